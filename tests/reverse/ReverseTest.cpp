/*
 * Tests reading a database catalogue into model objects, layer by layer: first the threads and
 * their events against a recording receiver, then whole runs on a temporary SQLite file, the
 * rebuild of references, and the selection dialog. In a run the reader posts an event for each
 * name and a Finished event for its kind; the receiver answers that by requesting the next kind,
 * until DoneAllEvents closes the run. The receivers need a turning event loop, so the tests wait
 * with qWaitFor() and block on a thread only when its last event has arrived.
 */
#include "TestModel.h"

#include "Diagnostics.h"
#include "PMKey.h"
#include "PMModelPrivate.h"
#include "PMRefExpression.h"
#include "PMThreadControl.h"
#include "PMThreadReverse.h"
#include "PMTsan.h"
#include "QTODBCStatement.h"
#include "SQLConnection.h"
#include "VTLMultiSelect.h"
#include "VTLTabDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An upper limit in milliseconds. qWaitFor() returns as soon as its condition holds, so only a
// failing test takes this long.
int const waitMs = 20000;

// A receiver that records the events of the threads and, when chained,
// requests the next kind as the model does.
class EventSink : public QObject {
public:
    // Not owned. While it is null, or chain is false, the sink records events but requests
    // nothing, and the test has to move the run on itself.
    PMThreadControl* control = nullptr;
    bool chain = true;
    QList<int> types;
    QStringList names;

    int count(int type) const { return int(types.count(type)); }

protected:
    void customEvent(QEvent* event) override
    {
        pmTakeOver(event);
        types.append(event->type());
        if (int(event->type()) == CreateObjectEventType) {
            auto* create = static_cast<CreateObjectEvent*>(event);
            names.append(create->stringName);
            // Gives back the semaphore permit that the reader waits for before it goes on. A
            // create event asks for no further kind, hence the return.
            create->release();
            return;
        }
        // Each Finished event leads to the next kind, for example the one for domains to
        // go(ObjectTable). Domains are not requested here because startRun() begins with them, and
        // DoneAllEvents has no entry, so the chain stops there.
        static QMap<int, ObjectType> const next = {
            {FinishedDomainEventType, ObjectTable},     {FinishedTableEventType, ObjectView},
            {FinishedViewEventType, ObjectProcedure},   {FinishedProcedureEventType, ObjectFunction},
            {FinishedFunctionEventType, ObjectSequence}, {FinishedSequenceEventType, ObjectTrigger},
            {FinishedTriggerEventType, ObjectFinish}};
        if (chain && control && next.contains(event->type()))
            control->go(next.value(event->type()));
    }
};

// The events of a run without any names: seven Finished events in the order of the requests, then
// DoneAllEvents.
QList<int> const fullChain = {FinishedDomainEventType,    FinishedTableEventType,    FinishedViewEventType,
                              FinishedProcedureEventType, FinishedFunctionEventType, FinishedSequenceEventType,
                              FinishedTriggerEventType,   DoneAllEventsType};

} // namespace

// ---- threads and events ----------------------------------------------------------------

TEST(ReverseThreads, ReaderPostsEachNameThenItsKindsFinishedEvent)
{
    struct Case {
        ObjectType kind;
        QStringList names;
        int finished;
    };
    // An empty list must still give the Finished event, or the chain of requests would stall. The
    // repeated D1 shows that equal names are passed on and not merged.
    Case const cases[] = {
        {ObjectTable, {}, FinishedTableEventType},
        {ObjectView, {QStringLiteral("V")}, FinishedViewEventType},
        {ObjectProcedure, {QStringLiteral("P1"), QStringLiteral("P2")}, FinishedProcedureEventType},
        {ObjectFunction, {}, FinishedFunctionEventType},
        {ObjectSequence, {QStringLiteral("S")}, FinishedSequenceEventType},
        {ObjectTrigger, {}, FinishedTriggerEventType},
        {ObjectDomain, {QStringLiteral("D1"), QStringLiteral("D1")}, FinishedDomainEventType},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.kind));
        EventSink sink;
        PMThreadReverse reader(&sink, c.kind, c.names);
        reader.start();
        // The event loop has to turn until the Finished event is here. Blocking in wait() first
        // would keep the sink from releasing the reader, and the two would wait for each other.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sink.count(c.finished) > 0; }, waitMs));
        ASSERT_TRUE(reader.wait(waitMs));
        // Delivers whatever is still queued, so that a surplus event is counted below: two
        // procedures must give exactly three events.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(sink.names, c.names);
        EXPECT_EQ(sink.types.size(), c.names.size() + 1);
        EXPECT_EQ(sink.types.last(), c.finished);
    }
}

TEST(ReverseThreads, ReaderOfNoKindPostsNothing)
{
    EventSink sink;
    PMThreadReverse reader(&sink, ObjectFinish, {});
    reader.start();
    // No event can be awaited here, so the thread's own state is polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.isFinished(); }, waitMs));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(sink.types.isEmpty());
}

TEST(ReverseThreads, ADroppedCreateEventStillReleasesItsReader)
{
    QSemaphore semaphore(1);
    // Takes the only permit, as a reader does before it posts. The count then goes 0, 1 when the
    // unhandled event is destroyed, 0 at the next acquire and 1 at the first release(); the second
    // release() must add nothing, or a reader could run ahead of the receiver.
    semaphore.acquire();
    {
        CreateObjectEvent event(ObjectTable, QStringLiteral("T"), &semaphore);
    }
    EXPECT_EQ(semaphore.available(), 1);
    CreateObjectEvent handled(ObjectTable, QStringLiteral("T"), &semaphore);
    semaphore.acquire();
    handled.release();
    handled.release();
    EXPECT_EQ(semaphore.available(), 1);
}

TEST(ReverseThreads, TheChainOfRequestsWalksEveryKindAndEndsOnceRepeatedly)
{
    TestModel model;
    EventSink sink;
    PMThreadControl control(&sink);
    sink.control = &control;
    // The second pass uses the same control object, so state left behind by the first run would
    // show as a missing or an extra event.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        sink.types.clear();
        control.startRun();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sink.count(DoneAllEventsType) > 0; }, waitMs));
        ASSERT_TRUE(control.wait(waitMs));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(sink.types, fullChain);
    }
}

TEST(ReverseThreads, ARequestAboveFinishChangesNothing)
{
    EventSink sink;
    // Without the chain nobody asks for tables after the domains, and the control thread stays
    // idle until the test calls go().
    sink.chain = false;
    PMThreadControl control(&sink);
    control.startRun();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.count(FinishedDomainEventType) > 0; }, waitMs));
    control.go(static_cast<ObjectType>(8));
    // A request that is ignored gives no event to wait for, so a fixed pause leaves time for a
    // wrong one to arrive. The ObjectFinish request afterwards proves that the thread still
    // listens.
    QTest::qWait(400);
    EXPECT_EQ(sink.types, QList<int>{FinishedDomainEventType});
    EXPECT_TRUE(control.isRunning());
    control.go(ObjectFinish);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.count(DoneAllEventsType) > 0; }, waitMs));
    EXPECT_EQ(sink.types, (QList<int>{FinishedDomainEventType, DoneAllEventsType}));
}

// The model's map feeds the reader; a stop while names are being handed over
// handles the pending one, ends the reader with its Finished event and the
// control loop with one DoneAllEvents.
class MapSink : public TestModel {
public:
    // Must be set before a run starts, since events are forwarded without a test for null.
    EventSink* sink = nullptr;

protected:
    // sendEvent() delivers within the call, so the sink has handled the event and released the
    // reader before this handler returns. It does not take ownership of the event.
    void customEvent(QEvent* event) override { QCoreApplication::sendEvent(sink, event); }
};

TEST(ReverseThreads, StopWhileTheReaderWaitsEndsEverythingOnce)
{
    EventSink sink;
    // With no request for a next kind, the stop is the only thing that can end this run.
    sink.chain = false;
    MapSink model;
    model.sink = &sink;
    (*model.getObjectsListForReverse())[ObjectDomain] = {QStringLiteral("D1"), QStringLiteral("D2"),
                                                         QStringLiteral("D3")};
    PMThreadControl control(&model);
    sink.control = &control;
    control.startRun();
    // At this point D1 has been handled and two names are still to come, so the stop hits the
    // reader in the middle of its list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.names.size() == 1; }, waitMs));
    control.stop();
    // The Finished event is delivered before stop() returns.
    EXPECT_EQ(sink.count(FinishedDomainEventType), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.count(DoneAllEventsType) > 0; }, waitMs));
    ASSERT_TRUE(control.wait(waitMs));
    QCoreApplication::sendPostedEvents();
    // Of the three names at most two may arrive: D1 and the one that was pending when the stop
    // came.
    EXPECT_LT(sink.names.size(), 3);
    EXPECT_EQ(sink.count(DoneAllEventsType), 1);
    EXPECT_EQ(sink.types.last(), DoneAllEventsType);
}

TEST(ReverseThreads, AStopRightAfterTheStartIsNeverLost)
{
    // How far the thread has got when the stop arrives differs from round to round, so the race is
    // tried several times.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        EventSink sink;
        PMThreadControl control(&sink);
        sink.control = &control;
        control.startRun();
        control.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sink.count(DoneAllEventsType) > 0; }, waitMs));
        ASSERT_TRUE(control.wait(waitMs));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(sink.count(DoneAllEventsType), 1);
        // Without names, one Finished event at most may come before DoneAllEvents. A longer list
        // would mean that the chain went on after the stop.
        EXPECT_LE(sink.types.size(), 2);
    }
}

// ---- the command on a live SQLite database -------------------------------------------

namespace {

// A table whose box is 300 wide and 80 high and whose catalogue read names it.
class FixedTable : public TestTable {
public:
    FixedTable(QPoint const& point, PMModel* model) : TestTable(point, model) {}
    // Does not touch the connection, so names that are missing from the database file load as
    // well, and a test can ask for T1 to T5 with only T1 created. The name is set before a failure
    // is reported, so an unreadable table still has one.
    bool doLoad(QTODBCConnection*, QString const& name) override
    {
        setName(name);
        return !unreadable.contains(name);
    }
    // Records the painter and gives the box a fixed size where the text would be measured. With
    // 300 by 80 the positions in the tests do not depend on fonts.
    void doAdjustToText(QPainter* painter) override
    {
        painters.append(painter);
        setGeometry(QRect(boundingRect().topLeft(), QSize(300, 80)));
    }
    // Static because the model creates the tables itself and a test has no hold on them
    // beforehand. The list is shared by all tests, so one that reads it clears it first.
    static QList<QPainter*> painters;
    // Names whose catalogue read fails.
    static QStringList unreadable;
};
QList<QPainter*> FixedTable::painters;
QStringList FixedTable::unreadable;

class FixedModel : public TestModel {
public:
    explicit FixedModel(MVCContainer* container) : TestModel(container) {}
    // A run gets its tables through this factory, so overriding it puts a FixedTable in the place
    // of each real one.
    PMTableNormal* getNewTable(QPoint const& point) override
    {
        auto* table = new FixedTable(point, this);
        return doListUnder(static_cast<PMTableNormal*>(table), getFolderTables());
    }
    QString defaultSchema;
    QString getDefaultSchema() const override { return defaultSchema; }
};

class CountingConnection : public SQLConnection {
public:
    using SQLConnection::SQLConnection;
    // The prompt argument of each connect attempt, in order, so a test sees both how often a
    // connection was tried and whether the user would have been asked.
    QList<bool> calls;
    bool doConnect(bool prompt) override
    {
        calls.append(prompt);
        return SQLConnection::doConnect(prompt);
    }
};

// Keeps the messages of both signals in one list, so that their order across the two can be
// checked. "R" marks the reverse engineering signal and "G" the general one, as in "R INFO T1".
// The connections hold the address of this object, so it must stay in place while a model can
// still send.
struct Messages {
    QStringList lines;
    void listen(PMModel* model)
    {
        QObject::connect(model, &PMModel::signalMessageReverse, [this](QString severity, QString message) {
            lines.append(QStringLiteral("R ") + severity + QLatin1Char(' ') + message);
        });
        QObject::connect(model, &MVCModel::signalMessageGeneral, [this](QString const& severity, QString const& message) {
            lines.append(QStringLiteral("G ") + severity + QLatin1Char(' ') + message);
        });
    }
    int count(QString const& line) const { return int(lines.count(line)); }
    int index(QString const& line) const { return int(lines.indexOf(line)); }
};

class ReverseRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("db.sqlite"));
        // The models are created with this project as their parent, and it must offer a connection
        // for a run to start. Here only the connection string is set; opening it is left to the
        // run or the test.
        project = std::make_unique<CountingConnection>(nullptr, "Project");
        project->setConnectionString(QStringLiteral("Driver=SQLite3;Database=") + path);
    }

    // Runs the statements, separated by ";", in the database file.
    void makeDatabase(QString const& sql)
    {
        // A connection of its own, closed at the end of the method, so that the project is still
        // unconnected when the test begins.
        QTODBCConnection connection;
        ASSERT_TRUE(connection.open(QStringLiteral("Driver=SQLite3;Database=") + path))
            << connection.getLastError().toStdString();
        // The split is made at every semicolon, so a statement must not contain one itself, for
        // example inside a string. The empty piece after a closing semicolon is skipped.
        for (QString const& text : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QTODBCStatement statement(&connection);
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(text))) << text.toStdString();
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute())) << statement.getLastError().toStdString();
        }
    }

    FixedModel* newModel()
    {
        // Replaces the member without deleting the former model, which stays alive under the
        // project. Messages of both then go to the same list.
        model = new FixedModel(project.get());
        messages.listen(model);
        return model;
    }

    // Starts a run of the chosen names and waits for its end.
    bool runToEnd(QMap<ObjectType, QStringList> const& chosen, bool* halted = nullptr)
    {
        // The spy must exist before the run starts, or an early end could be missed. A refused
        // start and a timeout both give false, and halted is written only when the run has ended.
        QSignalSpy finished(model, &PMModel::signalReverseEngineerFinished);
        if (!model->slotReverseEngineer(chosen))
            return false;
        if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, waitMs))
            return false;
        if (halted)
            *halted = finished.first().first().toBool();
        return true;
    }

    QList<PMTableBase*> tables() const
    {
        QList<PMTableBase*> list;
        // The class name filter is what makes the static_cast valid. Callers take the last entry
        // for the table made last.
        for (MVCModel* object : model->getModels(QString(), QString(), QStringLiteral("PMTableNormal"), -1))
            list.append(static_cast<PMTableBase*>(object));
        return list;
    }

    // Declared before the project, so it is destroyed after it: the database connection is gone
    // before the directory is removed.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<CountingConnection> project;
    // Owned by the project through the parent link. A test that lets the model die early must not
    // use this pointer afterwards.
    FixedModel* model = nullptr;
    Messages messages;
};

} // namespace

TEST(ReverseCommand, AModelWithoutAFittingParentIsRefused)
{
    struct Case {
        bool parent;
        QString error;
    };
    Case const cases[] = {
        {false, QStringLiteral("R ERROR No parent (and no data connection).")},
        {true, QStringLiteral("R ERROR Parent does not have data connection capabilities. Use a Project!")},
    };
    for (Case const& c : cases) {
        MVCContainer folder(nullptr, "Folder");
        auto* model = new TestModel(c.parent ? &folder : nullptr);
        // With a parent, the folder deletes the model; without one, this pointer does. Holding it
        // in both cases would delete it twice.
        std::unique_ptr<TestModel> owned(c.parent ? nullptr : model);
        Messages messages;
        messages.listen(model);
        EXPECT_FALSE(model->slotReverseEngineer(QMap<ObjectType, QStringList>()));
        EXPECT_EQ(messages.lines, QStringList{c.error});
        EXPECT_FALSE(model->isBusy());
    }
}

TEST_F(ReverseRun, AClosedConnectionIsConnectedOnceBeforeTheRefusal)
{
    // An unknown driver makes the connect fail whatever the file holds. The run must try exactly
    // once, without a prompt, and then give up.
    project->setConnectionString(QStringLiteral("Driver=NoSuchDriver;Database=") + path);
    newModel();
    EXPECT_FALSE(model->slotReverseEngineer(QMap<ObjectType, QStringList>()));
    EXPECT_EQ(project->calls, QList<bool>{false});
    EXPECT_EQ(messages.lines, QStringList{QStringLiteral("R ERROR Please connect first.")});
}

TEST_F(ReverseRun, NothingChosenStartsAndEnds)
{
    makeDatabase(QStringLiteral("CREATE TABLE A (x INTEGER);"));
    newModel();
    // Starts as true, so that the false expected below proves the signal's value was passed on.
    bool halted = true;
    ASSERT_TRUE(runToEnd({}, &halted));
    EXPECT_FALSE(halted);
    EXPECT_EQ(messages.lines, (QStringList{QStringLiteral("G INFO Reverse engineer start..."),
                                           QStringLiteral("G INFO Reverse engineer done.")}));
    EXPECT_FALSE(model->isBusy());
    EXPECT_FALSE(model->isReverseRunning());
    EXPECT_TRUE(tables().isEmpty());
}

TEST_F(ReverseRun, NameReadersListTheCatalogue)
{
    // The two names differ only where one has an underscore, which catalogue search patterns read
    // as any single character. Each table must still be listed once.
    makeDatabase(QStringLiteral("CREATE TABLE A_B (x INTEGER); CREATE TABLE AXB (y INTEGER);"
                                "CREATE VIEW V1 AS SELECT x FROM A_B;"));
    newModel();
    ASSERT_TRUE(project->doConnect(false));
    QTODBCConnection* connection = project->getConnection();
    QStringList tableNames = model->getNames(ObjectTable, connection);
    // The order of the catalogue is not part of the check. After sorting, AXB comes first, as X
    // has a lower character code than the underscore.
    tableNames.sort();
    EXPECT_EQ(tableNames, (QStringList{QStringLiteral("AXB"), QStringLiteral("A_B")}));
    EXPECT_EQ(model->getNames(ObjectView, connection), QStringList{QStringLiteral("V1")});
    for (ObjectType kind : {ObjectFunction, ObjectSequence, ObjectTrigger, ObjectDomain, ObjectFinish})
        EXPECT_TRUE(model->getNames(kind, connection).isEmpty()) << int(kind);
}

TEST_F(ReverseRun, BoxesRunInRowsAndTheRunReportsInOrder)
{
    makeDatabase(QStringLiteral("CREATE TABLE T1 (x INTEGER);"));
    newModel();
    FixedTable::painters.clear();
    // T2 to T5 do not exist in the file; FixedTable accepts them, so five boxes can be placed with
    // one real table.
    QStringList const names = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4"),
                               QStringLiteral("T5")};
    ASSERT_TRUE(runToEnd({{ObjectTable, names}}));
    QList<PMTableBase*> const made = tables();
    ASSERT_EQ(made.size(), 5);
    // A box of width 300 and a gap of 20 give the x values 20, 340, 660 and 980. The fifth box
    // starts a new row at y = 20 + 80 + 20 = 120.
    QList<QPoint> const expected = {QPoint(20, 20), QPoint(340, 20), QPoint(660, 20), QPoint(980, 20),
                                    QPoint(20, 120)};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(made[i]->getName(), names[i]);
        EXPECT_EQ(made[i]->boundingRect().topLeft(), expected[i]) << i;
    }
    // No editor: the text is still measured, on the model's own image.
    ASSERT_EQ(FixedTable::painters.size(), 5);
    EXPECT_NE(FixedTable::painters.first(), nullptr);
    int const loaded = messages.index(QStringLiteral("R INFO 5 tables loaded"));
    int const references = messages.index(QStringLiteral("R INFO Processed 5 tables for references"));
    // The sums demand neighbours: the last table's line, the count and the reference line must
    // follow each other with nothing between.
    EXPECT_EQ(messages.index(QStringLiteral("R INFO T5")) + 1, loaded);
    EXPECT_EQ(loaded + 1, references);
    EXPECT_EQ(messages.lines.last(), QStringLiteral("G INFO Reverse engineer done."));
    EXPECT_FALSE(model->isModified());

    // A second run goes on from the first run's cursor.
    ASSERT_TRUE(runToEnd({{ObjectTable, {QStringLiteral("T6")}}}));
    ASSERT_EQ(tables().size(), 6);
    // The first run ended with a box at x = 20 in the second row, so the next one belongs at 20 +
    // 300 + 20 = 340 in that row.
    EXPECT_EQ(tables().last()->boundingRect().topLeft(), QPoint(340, 120));
}

TEST_F(ReverseRun, TheReferencesComeBeforeTheFirstViewAndKindsWithoutNamesStaySilent)
{
    makeDatabase(QStringLiteral("CREATE TABLE T1 (x INTEGER); CREATE VIEW V1 AS SELECT x FROM T1;"));
    newModel();
    ASSERT_TRUE(runToEnd({{ObjectTable, {QStringLiteral("T1")}}, {ObjectView, {QStringLiteral("V1")}}}));
    int const table = messages.index(QStringLiteral("R INFO 1 tables loaded"));
    int const references = messages.index(QStringLiteral("R INFO Processed 1 tables for references"));
    int const view = messages.index(QStringLiteral("R INFO V1"));
    // index() gives -1 for a line that is missing, and that would pass a less-than check. With
    // this first position confirmed, the chain of comparisons below proves the later lines are
    // present too.
    ASSERT_GE(table, 0);
    EXPECT_LT(table, references);
    EXPECT_LT(references, view);
    EXPECT_LT(view, messages.index(QStringLiteral("R INFO 1 views loaded")));
    for (QString const& line : messages.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("procedures loaded")) || line.contains(QStringLiteral("domains")))
            << line.toStdString();
}

TEST_F(ReverseRun, ObjectsThatCannotBeMadeOrReadAreReportedAndSkipped)
{
    makeDatabase(QStringLiteral("CREATE TABLE T1 (x INTEGER);"));
    newModel();
    model->nullKinds.insert(QStringLiteral("PMView"));
    // A second model in the same project, heard by its own Messages, so that the two runs' lines
    // stay apart. Its run is written out below because runToEnd() works on the member model.
    auto* plain = new FixedModel(project.get());
    ASSERT_TRUE(runToEnd({{ObjectView, {QStringLiteral("V1")}}, {ObjectTable, {QStringLiteral("T1")}}}));
    EXPECT_EQ(messages.count(QStringLiteral("R WARNING No view could be made for V1; skipped.")), 1);
    EXPECT_EQ(messages.lines.last(), QStringLiteral("G INFO Reverse engineer done."));

    // A table whose catalogue read fails is reported; the run goes on.
    FixedTable::unreadable = {QStringLiteral("MISSING")};
    Messages plainMessages;
    plainMessages.listen(plain);
    QSignalSpy finished(plain, &PMModel::signalReverseEngineerFinished);
    ASSERT_TRUE(plain->slotReverseEngineer({{ObjectTable, {QStringLiteral("MISSING")}}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, waitMs));
    EXPECT_EQ(plainMessages.count(
                  QStringLiteral("R WARNING MISSING could not be read completely from the catalogue.")),
              1);
    EXPECT_EQ(plainMessages.lines.last(), QStringLiteral("G INFO Reverse engineer done."));
    // The list is static and would make the name unreadable for later tests as well.
    FixedTable::unreadable.clear();
}

TEST_F(ReverseRun, ACancelAfterTheFirstTableKeepsItsObjectsAndEndsOnce)
{
    makeDatabase(QStringLiteral("CREATE TABLE T1 (x INTEGER);"));
    newModel();
    QSignalSpy finished(model, &PMModel::signalReverseEngineerFinished);
    QStringList const names = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")};
    ASSERT_TRUE(model->slotReverseEngineer({{ObjectTable, names}}));
    // Stops waiting once the first table exists, so the cancel arrives while names are still
    // outstanding.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tables().size() == 1; }, waitMs));
    EXPECT_TRUE(model->cancel());
    // Counted after cancel(), as a name that was pending may still become a table inside that
    // call. From here on the number must not grow.
    int const made = int(tables().size());
    EXPECT_GE(made, 1);
    EXPECT_LT(made, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, waitMs));
    // Leaves time for a second finished signal or a late table to appear before both are counted.
    QTest::qWait(300);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(int(tables().size()), made);
    QString const halt = QStringLiteral("G WARNING Reverse engineer halted before complete");
    EXPECT_EQ(messages.count(halt), 1);
    EXPECT_EQ(messages.count(QStringLiteral("G INFO Reverse engineer done.")), 0);
    // A halted run still rebuilds the references of the tables it has made, and does so before it
    // reports the halt.
    EXPECT_LT(messages.index(QStringLiteral("R INFO Processed %1 tables for references").arg(made)),
              messages.index(halt));
    EXPECT_FALSE(model->isBusy());
}

TEST_F(ReverseRun, ASecondRunAtOnceAfterACancelIsRefusedUntilTheFirstHasEnded)
{
    makeDatabase(QStringLiteral("CREATE TABLE T1 (x INTEGER);"));
    newModel();
    QSignalSpy finished(model, &PMModel::signalReverseEngineerFinished);
    ASSERT_TRUE(model->slotReverseEngineer({{ObjectTable, {QStringLiteral("T1"), QStringLiteral("T2")}}}));
    model->cancel();
    // cancel() returns before the run has wound up, so a start at this point meets a run that is
    // still active and must be refused without disturbing it.
    EXPECT_FALSE(model->slotReverseEngineer({{ObjectTable, {QStringLiteral("T9")}}}));
    EXPECT_EQ(messages.count(QStringLiteral("R ERROR A reverse engineering is already running.")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, waitMs));
    // Once the finished signal has come, the model must accept a new run, and that run must not
    // inherit the halt.
    ASSERT_FALSE(model->isReverseRunning());
    bool halted = true;
    ASSERT_TRUE(runToEnd({{ObjectTable, {QStringLiteral("T9")}}}, &halted));
    EXPECT_FALSE(halted);
    EXPECT_EQ(tables().last()->getName(), QStringLiteral("T9"));
}

TEST_F(ReverseRun, DestroyingTheModelMidRunNeitherCrashesNorHangs)
{
    makeDatabase(QStringLiteral("CREATE TABLE T1 (x INTEGER);"));
    newModel();
    ASSERT_TRUE(model->slotReverseEngineer(
        {{ObjectTable, {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}}}));
    // One table is made and two names are open, so the threads are at work when the model is
    // deleted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tables().size() == 1; }, waitMs));
    QPointer<PMModel> guard(model);
    delete model;
    EXPECT_TRUE(guard.isNull());
    // Turns the event loop once more, so that anything still aimed at the deleted model would come
    // to light here.
    QTest::qWait(300);
}

// ---- reference rebuild -------------------------------------------------------------------

namespace {

// P and C give a key of three columns, E refers to itself, and R has a plain key to Q. None of the
// foreign keys is named.
QString const referenceSchema = QStringLiteral(
    "CREATE TABLE P (a INTEGER, b INTEGER, c INTEGER, PRIMARY KEY (a, b, c));"
    "CREATE TABLE C (id INTEGER PRIMARY KEY, x INTEGER, y INTEGER, z INTEGER,"
    " FOREIGN KEY (x, y, z) REFERENCES P (a, b, c));"
    "CREATE TABLE E (id INTEGER PRIMARY KEY, boss INTEGER REFERENCES E (id));"
    "CREATE TABLE Q (id INTEGER PRIMARY KEY);"
    "CREATE TABLE R (id INTEGER PRIMARY KEY, q INTEGER REFERENCES Q (id));");

} // namespace

class ReverseReferences : public ReverseRun {
protected:
    // The base class must go first, as it creates the directory and the project. The connection is
    // opened by hand because these tests call doLoadReferences() directly, without a run that
    // would connect.
    void SetUp() override
    {
        ReverseRun::SetUp();
        makeDatabase(referenceSchema);
        newModel();
        ASSERT_TRUE(project->doConnect(false));
    }

    // A table as the catalogue names it, made as if by this run.
    PMTableNormal* made(QString const& name, QStringList const& columns)
    {
        PMTableNormal* table = testcommon::addTable(model, name, columns);
        // The rebuild works from this list. A table added with addTable() alone counts as one that
        // was there before the run.
        model->getPrivate()->listTablesMade.append(table);
        return table;
    }

    // Looks at direct children only and skips keys that are not foreign, such as a primary key.
    static QList<PMKey*> foreignKeys(PMTableBase* table)
    {
        QList<PMKey*> keys;
        for (QObject* child : table->children())
            if (auto* key = qobject_cast<PMKey*>(child))
                if (key->getForeign())
                    keys.append(key);
        return keys;
    }

    // Keeps the order in which the pairs were added to the key, on which the comparison of the
    // column pairs relies.
    static QList<PMRefExpression*> pairs(PMKey* key)
    {
        QList<PMRefExpression*> list;
        for (QObject* child : key->children())
            if (auto* pair = qobject_cast<PMRefExpression*>(child))
                list.append(pair);
        return list;
    }

    int lines() const
    {
        return int(model->getModels(QString(), QString(), QStringLiteral("PMReference"), -1).size());
    }
};

TEST_F(ReverseReferences, AThreeColumnKeyGivesOneLineOneKeyAndThreePairs)
{
    PMTableNormal* parent = made(QStringLiteral("P"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    PMTableNormal* child = made(QStringLiteral("C"), {QStringLiteral("id"), QStringLiteral("x"), QStringLiteral("y"),
                                                      QStringLiteral("z")});
    ASSERT_TRUE(model->doLoadReferences(project->getConnection(), {QStringLiteral("P"), QStringLiteral("C")}));
    EXPECT_EQ(lines(), 1);
    // The key belongs to the table that holds the reference, so the parent gets none although the
    // line touches both.
    EXPECT_TRUE(foreignKeys(parent).isEmpty());
    QList<PMKey*> const keys = foreignKeys(child);
    ASSERT_EQ(keys.size(), 1);
    QList<PMRefExpression*> const list = pairs(keys.first());
    ASSERT_EQ(list.size(), 3);
    QStringList got;
    for (PMRefExpression* pair : list) {
        got.append(pair->getChildColumn() + QLatin1Char('>') + pair->getParentColumn());
        // Each pair uses two columns, one on either side of the reference.
        EXPECT_EQ(pair->getUses(QString(), QString(), QStringLiteral("PMColumn"), 1).size(), 2);
    }
    EXPECT_EQ(got, (QStringList{QStringLiteral("x>a"), QStringLiteral("y>b"), QStringLiteral("z>c")}));
    EXPECT_EQ(messages.lines.last(), QStringLiteral("R INFO Processed 2 tables for references"));
}

TEST_F(ReverseReferences, WhichTablesArePassedOver)
{
    struct Case {
        char const* what;
        QStringList madeTables;
        QStringList chosen;
        QString child;
        int keys;
    };
    // A key needs both ends: C gets none because P is neither made nor chosen, and R gets none
    // when only Q is chosen. E is parent and child at once. In "cat..Q" the schema part is empty,
    // and the name must still lead to the table Q.
    Case const cases[] = {
        {"parent not chosen", {QStringLiteral("C")}, {QStringLiteral("C")}, QStringLiteral("C"), 0},
        {"self-reference", {QStringLiteral("E")}, {QStringLiteral("E")}, QStringLiteral("E"), 1},
        {"catalogue parts converted each for itself",
         {QStringLiteral("Q"), QStringLiteral("R")},
         {QStringLiteral("cat..Q"), QStringLiteral("R")},
         QStringLiteral("R"),
         1},
        {"made but not chosen", {QStringLiteral("Q"), QStringLiteral("R")}, {QStringLiteral("Q")}, QStringLiteral("R"), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case, since tables() and lines() count what the member model holds,
        // and objects of an earlier case would be added in.
        newModel();
        // The same generous set of columns serves all cases; E needs boss and R needs q.
        for (QString const& name : c.madeTables)
            made(name, {QStringLiteral("id"), QStringLiteral("x"), QStringLiteral("boss"), QStringLiteral("q")});
        ASSERT_TRUE(model->doLoadReferences(project->getConnection(), c.chosen));
        PMTableBase* child = nullptr;
        for (PMTableBase* table : tables())
            if (table->getName() == c.child)
                child = table;
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(foreignKeys(child).size(), c.keys);
        EXPECT_EQ(lines(), c.keys);
    }
}

TEST_F(ReverseReferences, TablesThatExistedBeforeTheRunAreUntouched)
{
    // Added without made(), so neither table is on the run's list and the count in the message
    // must be 0, although both names are chosen.
    testcommon::addTable(model, QStringLiteral("Q"), {QStringLiteral("id")});
    PMTableNormal* old = testcommon::addTable(model, QStringLiteral("R"), {QStringLiteral("id"), QStringLiteral("q")});
    ASSERT_TRUE(model->doLoadReferences(project->getConnection(), {QStringLiteral("Q"), QStringLiteral("R")}));
    EXPECT_TRUE(foreignKeys(old).isEmpty());
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(messages.lines.last(), QStringLiteral("R INFO Processed 0 tables for references"));
}

TEST_F(ReverseReferences, AMissingParentSchemaTakesTheDefaultSchema)
{
    // The parent comes from the catalogue as Q without a schema. Completed with the default it
    // becomes main.Q, which is the name the table was made and chosen under.
    model->defaultSchema = QStringLiteral("main");
    made(QStringLiteral("main.Q"), {QStringLiteral("id")});
    PMTableNormal* child = made(QStringLiteral("R"), {QStringLiteral("id"), QStringLiteral("q")});
    ASSERT_TRUE(model->doLoadReferences(project->getConnection(), {QStringLiteral("main.Q"), QStringLiteral("R")}));
    QList<PMKey*> const keys = foreignKeys(child);
    ASSERT_EQ(keys.size(), 1);
    // The driver has no key name: the line and the key stay unnamed.
    EXPECT_TRUE(keys.first()->getName().isEmpty());
    EXPECT_EQ(lines(), 1);
}

TEST_F(ReverseReferences, AColumnMissingOnOneSideKeepsThePairAndReportsIt)
{
    // Q is made without columns, so the id that R.q refers to cannot be found. The pair then uses
    // one column, the child's, where a complete one uses two.
    made(QStringLiteral("Q"), {});
    PMTableNormal* child = made(QStringLiteral("R"), {QStringLiteral("id"), QStringLiteral("q")});
    Diagnostics::Capture capture;
    ASSERT_TRUE(model->doLoadReferences(project->getConnection(), {QStringLiteral("Q"), QStringLiteral("R")}));
    QList<PMKey*> const keys = foreignKeys(child);
    ASSERT_EQ(keys.size(), 1);
    ASSERT_EQ(pairs(keys.first()).size(), 1);
    EXPECT_EQ(pairs(keys.first()).first()->getUses(QString(), QString(), QStringLiteral("PMColumn"), 1).size(), 1);
    EXPECT_TRUE(capture.contains(QStringLiteral("[PMModel][2309] Could not find column id in table Q")));
}

// ---- the selection dialog ---------------------------------------------------------------

namespace {

// Asks for a visible window as well as the name, so a dialog that is closed but still exists is
// not taken. Gives null when none is open.
VTLTabDialog* findSelectionDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("ReverseEngineer") && widget->isVisible())
            return qobject_cast<VTLTabDialog*>(widget);
    return nullptr;
}

} // namespace

TEST_F(ReverseRun, TheDialogOffersTheSupportedKindsAndItsCancelChangesNothing)
{
    makeDatabase(QStringLiteral("CREATE TABLE A (x INTEGER); CREATE TABLE B (y INTEGER)"));
    newModel();
    // A leftover from an earlier choice: Cancel must keep it, while OK must clear it because
    // triggers have no tab.
    model->getPrivate()->listNames[ObjectTrigger] = {QStringLiteral("OLD")};
    QStringList tabs;
    QStringList offered;
    QString title;
    // slotReverseEngineer() without names blocks in the dialog, so the inspection is queued first
    // and runs inside the dialog's event loop. The locals captured by reference are still alive
    // then, as the call has not returned.
    QTimer::singleShot(0, [&] {
        VTLTabDialog* dialog = findSelectionDialog();
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        for (int i = 0; i < dialog->getTabWidget()->count(); ++i)
            tabs.append(dialog->getTabWidget()->tabText(i));
        if (auto* select = qobject_cast<VTLMultiSelect*>(dialog->getTabWidget()->widget(0)))
            for (int i = 0; i < select->getListWidget()->count(); ++i)
                offered.append(select->getListWidget()->item(i)->text());
        // Closes the dialog and so ends the blocking call, which must then answer false.
        dialog->reject();
    });
    EXPECT_FALSE(model->slotReverseEngineer());
    EXPECT_EQ(title, QStringLiteral("TestDB Reverse Engineering"));
    // The test model supports neither functions nor triggers.
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("Tables"), QStringLiteral("Views"), QStringLiteral("Procedures"),
                                 QStringLiteral("Sequences"), QStringLiteral("Domains")}));
    offered.sort();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(model->getPrivate()->listNames[ObjectTrigger], QStringList{QStringLiteral("OLD")});
    EXPECT_EQ(messages.count(QStringLiteral("G INFO Reverse engineer start...")), 0);

    // OK with one table chosen: a kind without a tab forgets its old names.
    QTimer::singleShot(0, [&] {
        VTLTabDialog* dialog = findSelectionDialog();
        ASSERT_NE(dialog, nullptr);
        if (auto* select = qobject_cast<VTLMultiSelect*>(dialog->getTabWidget()->widget(0)))
            select->setSelected({QStringLiteral("B")});
        dialog->accept();
    });
    QSignalSpy finished(model, &PMModel::signalReverseEngineerFinished);
    ASSERT_TRUE(model->slotReverseEngineer());
    // Checked straight after the start: the names are replaced when the dialog is accepted, not
    // when the run ends.
    EXPECT_TRUE(model->getPrivate()->listNames[ObjectTrigger].isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, waitMs));
    ASSERT_EQ(tables().size(), 1);
    EXPECT_EQ(tables().first()->getName(), QStringLiteral("B"));
}

TEST_F(ReverseRun, AModelThatHoldsBoxesStartsBelowThemAtItsOldX)
{
    makeDatabase(QStringLiteral("CREATE TABLE A (x INTEGER)"));
    newModel();
    testcommon::addTable(model, QStringLiteral("OLD"), {}, QPoint(500, 500));
    int const bottom = model->getObjectsRect().bottom();
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get below it and 20
    // for the gap. A box at y = 500 with a height of 80 has its bottom at 579, and the next one
    // would start at 600.
    ASSERT_TRUE(runToEnd({{ObjectTable, {QStringLiteral("A")}}}));
    // Without an editor canvas the new boxes start below the old ones.
    EXPECT_EQ(tables().last()->boundingRect().topLeft(), QPoint(20, bottom + 1 + 20));
}

namespace {

// A model whose reference rebuild takes a while, so that a cancel or a
// deletion can arrive while it runs.
class SlowRebuildModel : public FixedModel {
public:
    using FixedModel::FixedModel;
    // When set, the model deletes itself from a queued call, which can only run once the event
    // loop turns again after the sleep.
    bool deleteInside = false;
    bool doLoadReferences(QTODBCConnection* connection, QStringList const& names) override
    {
        // Blocks the calling thread, so no events reach it during the pause and they pile up until
        // the rebuild goes on.
        QThread::msleep(250);
        if (deleteInside)
            QTimer::singleShot(0, this, [this] { delete this; });
        return PMModel::doLoadReferences(connection, names);
    }
};

} // namespace

TEST_F(ReverseRun, ACancelEndsTheRunAfterItsHaltLineEvenWhenTheRebuildIsSlow)
{
    makeDatabase(QStringLiteral("CREATE TABLE T1 (x INTEGER);"));
    // Set by hand, as newModel() would create a plain FixedModel; so the messages have to be
    // connected here as well.
    model = new SlowRebuildModel(project.get());
    messages.listen(model);
    int finished = 0;
    bool haltBeforeFinished = false;
    bool busyAtFinished = true;
    QObject::connect(model, &PMModel::signalReverseEngineerFinished, model, [&](bool halted) {
        ++finished;
        EXPECT_TRUE(halted);
        // Read inside the handler, because the order matters: when the signal arrives, the halt
        // line must already be out and the model no longer busy, so that a listener can start the
        // next run.
        haltBeforeFinished = messages.count(QStringLiteral("G WARNING Reverse engineer halted before complete")) == 1;
        busyAtFinished = model->isBusy();
    });
    QStringList const names = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")};
    ASSERT_TRUE(model->slotReverseEngineer({{ObjectTable, names}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tables().size() == 1; }, waitMs));
    model->cancel();
    // The end must come later through the event loop and not from within cancel(), where the
    // caller would not expect it.
    EXPECT_EQ(finished, 0) << "the run ended inside cancel()";
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished > 0; }, waitMs));
    EXPECT_TRUE(haltBeforeFinished);
    EXPECT_FALSE(busyAtFinished);
    QTest::qWait(300);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(messages.count(QStringLiteral("G INFO Reverse engineer done.")), 0);
}

TEST_F(ReverseRun, ARunStartedWhenTheCancelledOneHasEndedRunsWhole)
{
    makeDatabase(QStringLiteral("CREATE TABLE T1 (x INTEGER);"));
    model = new SlowRebuildModel(project.get());
    messages.listen(model);
    int finished = 0;
    bool restarted = false;
    QObject::connect(model, &PMModel::signalReverseEngineerFinished, model, [&](bool) {
        // Starts the second run from inside the signal that ends the first. The count keeps the
        // end of the second run from starting a third.
        if (++finished == 1)
            restarted = model->slotReverseEngineer({{ObjectTable, {QStringLiteral("N1"), QStringLiteral("N2")}}});
    });
    ASSERT_TRUE(model->slotReverseEngineer({{ObjectTable, {QStringLiteral("T1"), QStringLiteral("T2")}}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tables().size() == 1; }, waitMs));
    model->cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished > 0; }, waitMs));
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(model->isBusy());
    FixedTable::painters.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, waitMs));
    EXPECT_FALSE(FixedTable::painters.contains(nullptr));
    // One measurement each for N1 and N2. A null entry would mean that a table of the new run was
    // measured without a painter.
    EXPECT_EQ(FixedTable::painters.size(), 2);
    EXPECT_EQ(messages.lines.last(), QStringLiteral("G INFO Reverse engineer done."));
}

TEST_F(ReverseRun, AModelDeletedDuringTheRebuildIsLeftAlone)
{
    makeDatabase(QStringLiteral("CREATE TABLE T1 (x INTEGER);"));
    // Kept as its own type for a moment, because deleteInside is not known to the member's type.
    auto* slow = new SlowRebuildModel(project.get());
    slow->deleteInside = true;
    model = slow;
    QPointer<PMModel> guard(model);
    ASSERT_TRUE(model->slotReverseEngineer({{ObjectTable, {QStringLiteral("T1")}}}));
    // The guard turns null when the model has deleted itself, and that is the only end to wait for
    // here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, waitMs));
    // The object is gone, so the fixture's pointer must not keep its address.
    model = nullptr;
    QTest::qWait(300);
}
