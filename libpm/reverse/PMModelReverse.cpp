/*
 * Reads a database's objects into the model. The public slots check the connection, collect the
 * chosen names per kind and start a PMThreadControl run, which then drives the model through
 * events arriving in customEvent(). A create event makes and loads one object, a Finished event
 * closes its kind and requests the next, and the done event ends the run in doFinishRun(). Once
 * the tables are in, doLoadReferences() rebuilds their foreign keys. Flags in Private keep
 * cancel() and completion from cutting into object creation, the rebuild or each other.
 */
#include "PMModelPrivate.h"

#include "DDiagramEditor.h"
#include "Diagnostics.h"
#include "MVCEditor.h"
#include "PMColumn.h"
#include "PMDomain.h"
#include "PMFunction.h"
#include "PMKey.h"
#include "PMProcedure.h"
#include "PMRefExpression.h"
#include "PMReference.h"
#include "PMSequence.h"
#include "PMTableNormal.h"
#include "PMThreadControl.h"
#include "PMThreadReverse.h"
#include "PMTrigger.h"
#include "PMTsan.h"
#include "PMView.h"
#include "QTODBCConnection.h"
#include "QTODBCStatement.h"
#include "SQLConnection.h"
#include "VTLMultiSelect.h"
#include "VTLTabDialog.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QSet>

#include <memory>

namespace {

char const* const sourceName = "PMModel";

QString const busyText = QStringLiteral("A reverse engineering is already running.");

// Texts for one kind: tab and icon serve the choice dialog, label the progress dialog, kindName
// and suffix the messages. The suffix starts with a space because it is appended straight to the
// count, as in "12 tables loaded".
struct KindText {
    char const* tab;
    char const* icon;
    char const* label;
    char const* kindName;
    char const* suffix;
};

// Per kind, in ObjectType order.
KindText const kindTexts[PMModel::Private::kindCount] = {
    {"Tables", ":/Table16x16.png", "Loading table information...", "table", " tables loaded"},
    {"Views", ":/View16x16.png", "Loading view information...", "view", " views loaded"},
    {"Procedures", ":/Procedure16x16.png", "Loading procedure information...", "procedure", " procedures loaded "},
    {"Functions", ":/Function16x16.png", "Loading function information...", "function", " functions loaded "},
    {"Sequences", ":/Sequence16x16.png", "Loading sequence information...", "sequence", " sequences loaded "},
    {"Triggers", ":/Trigger16x16.png", "Loading trigger information...", "trigger", " triggers loaded "},
    {"Domains", ":/Domain_pm_16x16.png", "Loading domain information...", "domain", " domains loaded "},
};

// The kind requested after each kind's Finished event.
ObjectType const nextKind[PMModel::Private::kindCount] = {ObjectView,     ObjectProcedure, ObjectFunction, ObjectSequence,
                                                          ObjectTrigger,  ObjectFinish,    ObjectTable};

// Both slots use this test, so a kind the database does not support enters the run with an empty
// list. Any value outside the listed kinds gives false.
bool isOffered(PMModel* model, int kind)
{
    switch (kind) {
    case ObjectTable:
        return true;
    case ObjectView:
        return model->getSupportsViews();
    case ObjectProcedure:
        return model->getSupportsProcedures();
    case ObjectFunction:
        return model->getSupportsFunctions();
    case ObjectSequence:
        return model->getSupportsSequences();
    case ObjectTrigger:
        return model->getSupportsTriggers();
    case ObjectDomain:
        return model->getSupportsDomains();
    default:
        return false;
    }
}

// Rows of a tables or procedures catalogue call as qualified names.
QStringList readNames(QTODBCStatement& statement, short code)
{
    QStringList names;
    // A failed call gives the same empty list as a database without such objects.
    if (!QTODBCStatement::isSuccess(code))
        return names;
    while (QTODBCStatement::isSuccess(statement.doFetch())) {
        QString const catalogue = statement.getText(1);
        QString const schema = statement.getText(2);
        QString const name = statement.getText(3);
        if (name.isEmpty())
            continue;
        // Parts db, dbo and orders give "db.dbo.orders"; without a catalogue the result is
        // "dbo.orders". With a catalogue but no schema it is "db..orders", where the double dot
        // holds the schema's place so that db is not taken for a schema.
        QString text = name;
        if (!schema.isEmpty())
            text = schema + QLatin1Char('.') + name;
        if (!catalogue.isEmpty())
            text = schema.isEmpty() ? catalogue + QStringLiteral("..") + name : catalogue + QLatin1Char('.') + text;
        names.append(text);
    }
    return names;
}

QStringList readTables(QTODBCConnection* connection, QString const& type)
{
    if (!connection)
        return {};
    QTODBCStatement statement(connection);
    return readNames(statement, statement.doTables(QString(), QString(), QString(), type));
}

// The name up to its second backquote when it begins with one.
QString unquoted(QString const& name)
{
    if (!name.startsWith(QLatin1Char('`')))
        return name;
    // Splitting "`order`" at the backquotes gives an empty part, "order" and another empty part,
    // and part 1 is the name. Without a closing backquote, everything after the first one is
    // returned.
    return name.section(QLatin1Char('`'), 1, 1);
}

void deleteProgress(QPointer<QProgressDialog>& progress)
{
    // This can run inside the dialog's own canceled signal, by way of cancel() and doCleanUp(),
    // where deleting the sender at once would be fatal. Clearing the pointer straight away makes
    // later code treat the dialog as gone.
    if (progress)
        progress->deleteLater();
    progress = nullptr;
}

// Steps shared by completion and cancel: painter, dialogs, counters, busy
// flag and the canvas.
void doCleanUp(PMModel* model, PMModel::Private* d)
{
    // doReverseStart() makes a painter only when the pointer is null, so dropping it here makes
    // the next run pick up the canvas's font and zoom afresh.
    delete d->ppainter;
    d->ppainter = nullptr;
    for (auto& progress : d->pprogress)
        deleteProgress(progress);
    // The counts feed the progress dialogs and the "loaded" messages, so each run has to start
    // from zero.
    for (int& count : d->nCount)
        count = 0;
    model->setBusy(false);
    if (model->getDiagramEditor()) {
        if (DDiagramEditorCanvas* canvas = model->getEditorContainer()) {
            canvas->setSize();
            canvas->ensurePages();
        }
        model->update();
        model->setModified(true);
    }
}

} // namespace

PMModel::Private::~Private()
{
    // The thread has to end before the data it works with goes away. Waiting in short slices and
    // delivering posted events in between avoids a deadlock with a reader that is itself waiting
    // for one of its events to be handled.
    if (pthreadControl) {
        pthreadControl->stop();
        while (!pthreadControl->wait(20))
            QCoreApplication::sendPostedEvents();
        delete pthreadControl;
        pthreadControl = nullptr;
    }
    delete ppainter;
    // A dialog already destroyed by its parent leaves a null pointer, and deleting null does
    // nothing.
    for (auto& progress : pprogress)
        delete progress.data();
}

// ---- catalogue name readers ---------------------------------------------------------

QStringList PMModel::getTableNames(QTODBCConnection* connection)
{
    return readTables(connection, QStringLiteral("TABLE"));
}

QStringList PMModel::getViewNames(QTODBCConnection* connection)
{
    return readTables(connection, QStringLiteral("VIEW"));
}

QStringList PMModel::getProcedureNames(QTODBCConnection* connection)
{
    if (!connection)
        return {};
    QTODBCStatement statement(connection);
    return readNames(statement, statement.doProcedures());
}

// These four kinds give no names and do not touch the connection.
QStringList PMModel::getFunctionNames(QTODBCConnection*) { return {}; }
QStringList PMModel::getSequenceNames(QTODBCConnection*) { return {}; }
QStringList PMModel::getTriggerNames(QTODBCConnection*) { return {}; }
QStringList PMModel::getDomainNames(QTODBCConnection*) { return {}; }

// Lets the dialog loop in slotReverseEngineer() fill its tabs by kind number; a value that is no
// kind gives an empty list.
QStringList PMModel::getNames(ObjectType kind, QTODBCConnection* connection)
{
    switch (kind) {
    case ObjectTable:
        return getTableNames(connection);
    case ObjectView:
        return getViewNames(connection);
    case ObjectProcedure:
        return getProcedureNames(connection);
    case ObjectFunction:
        return getFunctionNames(connection);
    case ObjectSequence:
        return getSequenceNames(connection);
    case ObjectTrigger:
        return getTriggerNames(connection);
    case ObjectDomain:
        return getDomainNames(connection);
    default:
        return {};
    }
}

// ---- the command ----------------------------------------------------------------------

QMap<ObjectType, QStringList>* PMModel::getObjectsListForReverse()
{
    // This is the live map, not a copy, and it stays owned by the model. doReverseStart() fills it
    // before startRun(), so it is complete when the run begins.
    return &d->mapObjects;
}

bool PMModel::isReverseRunning() const
{
    // bRunning holds from doReverseStart() to the end of doFinishRun(), so a cancelled run still
    // counts as running until its done event has been handled. A live thread counts as well.
    return d && (d->bRunning || (d->pthreadControl && d->pthreadControl->isRunning()));
}

namespace {

// Busy test and steps 1 to 4: true when the run may go on.
bool doReverseCheck(PMModel* model, PMModel::Private* d)
{
    if (d->bClosing)
        return false;
    // The busy test comes before the output is cleared, so a refused second start does not wipe
    // the messages of the run in progress.
    if (model->isReverseRunning()) {
        Q_EMIT model->signalMessageReverse(QStringLiteral("ERROR"), busyText);
        return false;
    }
    Q_EMIT model->signalOutputReverseClear();
    Q_EMIT model->signalOutputReverseShow();
    QObject* parent = model->parent();
    if (!parent) {
        Q_EMIT model->signalMessageReverse(QStringLiteral("ERROR"), QStringLiteral("No parent (and no data connection)."));
        return false;
    }
    auto* project = qobject_cast<SQLConnection*>(parent);
    if (!project) {
        Q_EMIT model->signalMessageReverse(QStringLiteral("ERROR"),
                                           QStringLiteral("Parent does not have data connection capabilities. Use a Project!"));
        return false;
    }
    // The connection belongs to the project. It is kept in d because the name readers, the object
    // loaders and the reference rebuild use it long after this check.
    d->pconnection = project->getConnection();
    // One attempt is made to connect, and the open state is then asked again, since that is what
    // decides whether the run can go on.
    if (!d->pconnection->isOpen()) {
        project->doConnect(false);
        if (!d->pconnection->isOpen()) {
            Q_EMIT model->signalMessageReverse(QStringLiteral("ERROR"), QStringLiteral("Please connect first."));
            return false;
        }
    }
    return true;
}

// Steps 8 to 13, once listNames holds the chosen names.
void doReverseStart(PMModel* model, PMModel::Private* d)
{
    Q_EMIT model->signalMessageGeneral(QStringLiteral("INFO"), QStringLiteral("Reverse engineer start..."));

    DDiagramEditorCanvas* canvas = model->getDiagramEditor() ? model->getEditorContainer() : nullptr;
    bool const hasBoxes = !model->getModels(QString(), QString(), QStringLiteral("PMTableBase"), -1).isEmpty() ||
                          !model->getModels(QString(), QString(), QStringLiteral("PMView"), -1).isEmpty();
    // A model without tables and views is laid out from its top left corner. If boxes exist and
    // nMaxBottom has moved on from 20, the position reached earlier is kept and the new boxes
    // carry on from there.
    if (!hasBoxes) {
        d->nX = d->nY = d->nMaxBottom = d->nGap;
    } else if (d->nMaxBottom == 20) {
        // Below the drawing area: the canvas, or without one the boxes.
        d->nY = d->nMaxBottom = canvas ? canvas->height() : model->getObjectsRect().bottom() + 1 + d->nGap;
    }

    if (!d->ppainter) {
        // Text is measured on an image, with the canvas's font and zoom when
        // an editor is open.
        if (d->imageMeasure.isNull())
            d->imageMeasure = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
        d->ppainter = new QPainter(&d->imageMeasure);
        if (canvas) {
            d->ppainter->setFont(canvas->font());
            double const zoom = canvas->getZoom();
            d->ppainter->scale(zoom, zoom);
        }
    }

    // Each kind is written, empty lists included, so no names of an earlier run stay behind in the
    // map.
    for (int kind = 0; kind < PMModel::Private::kindCount; ++kind)
        d->mapObjects[static_cast<ObjectType>(kind)] = d->listNames[kind];

    QWidget* parentWidget = model->getEditor();
    for (int kind = 0; kind < PMModel::Private::kindCount; ++kind) {
        deleteProgress(d->pprogress[kind]);
        auto* progress = new QProgressDialog(QString::fromLatin1(kindTexts[kind].label), QStringLiteral("Cancel"), 0,
                                             int(d->listNames[kind].size()), parentWidget);
        // The Cancel button of any kind's dialog halts the whole run, not just that kind.
        QObject::connect(progress, &QProgressDialog::canceled, model, &PMModel::cancel);
        // Without this, Qt holds the dialog back for a while and does not show it for short jobs.
        progress->setMinimumDuration(0);
        d->pprogress[kind] = progress;
    }

    // The list and flags must be in place before startRun(), because the events of the run are
    // handled by code that reads them.
    d->listTablesMade.clear();
    d->bHalted = false;
    d->bRunning = true;
    // The thread object is made once and reused by later runs; the destructor of Private deletes
    // it.
    if (!d->pthreadControl)
        d->pthreadControl = new PMThreadControl(model);
    model->setBusy(true);
    d->pthreadControl->startRun();
}

} // namespace

bool PMModel::slotReverseEngineer()
{
    if (!doReverseCheck(this, d))
        return false;

    // The dialog has no parent, so the unique_ptr is its only owner and frees it on each early
    // return.
    auto dialog = std::make_unique<VTLTabDialog>(nullptr, "ReverseEngineer", true);
    dialog->setWindowTitle(getDatabaseType() + QStringLiteral(" Reverse Engineering"));
    dialog->setCancelButton();
    // A kind that is not offered keeps a null entry here, which later gives it an empty name list.
    VTLMultiSelect* tabs[Private::kindCount] = {};
    for (int kind = 0; kind < Private::kindCount; ++kind) {
        if (!isOffered(this, kind))
            continue;
        QPixmap const icon(QString::fromLatin1(kindTexts[kind].icon));
        tabs[kind] = new VTLMultiSelect(dialog.get(), getNames(static_cast<ObjectType>(kind), d->pconnection), icon);
        dialog->addTab(tabs[kind], QString::fromLatin1(kindTexts[kind].tab));
    }
    if (!dialog->exec())
        return false;
    // A run may have been started while the dialog was open.
    if (isReverseRunning()) {
        Q_EMIT signalMessageReverse(QStringLiteral("ERROR"), busyText);
        return false;
    }
    // A kind without a tab reads nothing.
    for (int kind = 0; kind < Private::kindCount; ++kind)
        d->listNames[kind] = tabs[kind] && isOffered(this, kind) ? tabs[kind]->getSelected() : QStringList();
    // The selections have been copied to listNames by now; the tabs are destroyed along with the
    // dialog and must not be used below.
    dialog.reset();

    doReverseStart(this, d);
    return true;
}

// Starts a run without the dialog, from names supplied by the caller; a kind absent from the map
// gets an empty list. True means only that the run has started: its end is announced by
// signalReverseEngineerFinished().
bool PMModel::slotReverseEngineer(QMap<ObjectType, QStringList> const& chosen)
{
    if (!doReverseCheck(this, d))
        return false;
    // As in the dialog, a kind the database lacks reads nothing.
    for (int kind = 0; kind < Private::kindCount; ++kind)
        d->listNames[kind] = isOffered(this, kind) ? chosen.value(static_cast<ObjectType>(kind)) : QStringList();
    doReverseStart(this, d);
    return true;
}

bool PMModel::cancel()
{
    // With nothing to halt, or a halt already made, this returns at once. Repeated cancels,
    // whether from several dialogs or from the queued call below, therefore clean up only once.
    if (!d || d->bClosing || !d->bRunning || d->bHalted)
        return true;
    if (d->bCreating || d->bRebuilding) {
        // The reader waits for the object being made, or the rebuild runs
        // over this run's tables: stop afterwards.
        QMetaObject::invokeMethod(this, &PMModel::cancel, Qt::QueuedConnection);
        return true;
    }
    // bHalted makes a nested cancel() return at the top. bCancelling covers the span up to the
    // halt message: a done event delivered meanwhile only sets bDoneDeferred, and the run is
    // finished below, so the message always comes before the finished signal. bRunning stays set
    // for doFinishRun() to clear.
    d->bHalted = true;
    d->bCancelling = true;
    if (d->pthreadControl)
        d->pthreadControl->stop();
    doCleanUp(this, d);
    Q_EMIT signalMessageGeneral(QStringLiteral("WARNING"), QStringLiteral("Reverse engineer halted before complete"));
    d->bCancelling = false;
    if (d->bDoneDeferred) {
        d->bDoneDeferred = false;
        doFinishRun();
    }
    return true;
}

void PMModel::doFinishRun()
{
    if (d->pthreadControl) {
        // The thread is waited for before the run is declared over. Posted events are delivered
        // between the waits, as the reader may still need one of them answered before it can stop.
        d->pthreadControl->stop();
        while (!d->pthreadControl->wait(20))
            QCoreApplication::sendPostedEvents();
    }
    // An event delivered during the wait may have ended the run through a nested call. Returning
    // here keeps the finished signal from being emitted twice.
    if (!d->bRunning)
        return;
    bool const halted = d->bHalted;
    // After a cancel, cancel() has already cleaned up and sent its own message.
    if (!halted) {
        doCleanUp(this, d);
        Q_EMIT signalMessageGeneral(QStringLiteral("INFO"), QStringLiteral("Reverse engineer done."));
    }
    // The flags are cleared before the signal so that a receiver can start a new run from its
    // slot; the outcome was copied beforehand for the same reason.
    d->bRunning = false;
    d->bHalted = false;
    Q_EMIT signalReverseEngineerFinished(halted);
}

// ---- object creation and completion ---------------------------------------------------

void PMModel::customEvent(QEvent* event)
{
    pmTakeOver(event);
    int const type = event->type();
    // The run's events are recognised by range, so their type numbers must lie between these two
    // with no foreign type among them.
    if (type < FinishedTableEventType || type > DoneAllEventsType) {
        DDiagram::customEvent(event);
        return;
    }
    if (!d || d->bClosing) {
        // A closing model makes no more objects but still has to release the event, because the
        // reader waits for that.
        if (type == CreateObjectEventType)
            static_cast<CreateObjectEvent*>(event)->release();
        return;
    }

    if (type == CreateObjectEventType) {
        auto* create = static_cast<CreateObjectEvent*>(event);
        Q_EMIT signalMessageReverse(QStringLiteral("INFO"), create->stringName);
        // The row is broken before a box is placed, not after measuring it, so the last box of a
        // row may reach beyond nMaxX. The next row starts below the lowest box so far.
        if (d->nX > d->nMaxX) {
            d->nX = d->nGap;
            d->nY = d->nMaxBottom;
        }
        int const kind = create->kind;
        if (kind >= 0 && kind < Private::kindCount) {
            // The value shown is the number handled before this object: five names give 0 to 4.
            // The maximum is not reached, which would make Qt reset and hide the dialog by itself.
            if (d->pprogress[kind])
                d->pprogress[kind]->setValue(d->nCount[kind]);
            ++d->nCount[kind];
            QPoint const at(d->nX, d->nY);
            MVCModel* object = nullptr;
            DRectangle* box = nullptr;
            bool loaded = false;
            QString const& name = create->stringName;
            // While this is set, cancel() only queues itself again. Otherwise a cancel arriving
            // during a load would delete the painter and the dialogs still needed below.
            d->bCreating = true;
            switch (kind) {
            case ObjectTable:
                if (PMTableNormal* table = getNewTable(at)) {
                    object = table;
                    box = table;
                    // The table is listed before it is loaded, so one that was read only in part
                    // still takes part in the reference rebuild.
                    d->listTablesMade.append(table);
                    loaded = table->doLoad(d->pconnection, name);
                }
                break;
            case ObjectView:
                if (PMView* view = getNewView(at)) {
                    object = view;
                    box = view;
                    loaded = view->doLoad(d->pconnection, name);
                }
                break;
            case ObjectProcedure:
                if (PMProcedure* procedure = getNewProcedure()) {
                    object = procedure;
                    loaded = procedure->doLoad(d->pconnection, name);
                }
                break;
            case ObjectFunction:
                if (PMFunction* function = getNewFunction()) {
                    object = function;
                    loaded = function->doLoad(d->pconnection, name);
                }
                break;
            case ObjectSequence:
                if (PMSequence* sequence = getNewSequence()) {
                    object = sequence;
                    loaded = sequence->doLoad(d->pconnection, name);
                }
                break;
            case ObjectTrigger:
                if (PMTrigger* trigger = getNewTrigger()) {
                    object = trigger;
                    loaded = trigger->doLoad(d->pconnection, name);
                }
                break;
            case ObjectDomain:
                if (PMDomain* domain = getNewDomain()) {
                    object = domain;
                    loaded = domain->doLoad(d->pconnection, name);
                }
                break;
            }
            // Without an object the layout position is left as it was, so a skipped name leaves no
            // hole in the row.
            if (!object) {
                Q_EMIT signalMessageReverse(QStringLiteral("WARNING"),
                                            QStringLiteral("No %1 could be made for %2; skipped.")
                                                .arg(QString::fromLatin1(kindTexts[kind].kindName), name));
            } else {
                // A partly read object stays in the model and is still laid out; the user only
                // gets a warning.
                if (!loaded)
                    Q_EMIT signalMessageReverse(QStringLiteral("WARNING"),
                                                QStringLiteral("%1 could not be read completely from the catalogue.")
                                                    .arg(name));
                if (box) {
                    // The box has to be fitted to its text first, since the next position is
                    // worked out from its final size. With a gap of 20, a box 100 wide and 60 high
                    // at (40, 20) moves nX to 160 and raises nMaxBottom to at least 100.
                    box->doAdjustToText(d->ppainter);
                    QRect const rect = box->boundingRect().normalized();
                    d->nX = d->nX + d->nGap + rect.width();
                    d->nMaxBottom = std::max(d->nMaxBottom, rect.top() + rect.height() + d->nGap);
                }
            }
            d->bCreating = false;
        }
        // This stands outside the kind test, so the reader is let go even for a kind number out of
        // range.
        create->release();
        return;
    }

    if (type == DoneAllEventsType) {
        // Here cancel() is still at work further up the call stack and will finish the run itself
        // once it is through.
        if (d->bCancelling)
            d->bDoneDeferred = true;
        else
            doFinishRun();
        return;
    }

    // A Finished event.
    int const kind = static_cast<FinishedEvent*>(event)->getKind();
    if (kind < 0 || kind >= Private::kindCount)
        return;
    // Kinds that brought in no object pass without a message.
    if (d->nCount[kind] > 0)
        Q_EMIT signalMessageReverse(QStringLiteral("INFO"),
                                    QString::number(d->nCount[kind]) + QString::fromLatin1(kindTexts[kind].suffix));
    deleteProgress(d->pprogress[kind]);
    if (kind == ObjectTable && !d->listNames[ObjectTable].isEmpty()) {
        // The rebuild lets events run: the model may be gone afterwards.
        QPointer<PMModel> const self(this);
        // While this is set, cancel() puts itself off, because the rebuild handles events and
        // works on the tables of this run.
        d->bRebuilding = true;
        doLoadReferences(d->pconnection, d->mapObjects.value(ObjectTable));
        if (!self)
            return;
        d->bRebuilding = false;
    }
    // Domains are followed by tables, then come views, procedures, functions, sequences and
    // triggers, after which ObjectFinish is requested.
    if (d->pthreadControl)
        d->pthreadControl->go(nextKind[kind]);
}

// ---- reference rebuild -----------------------------------------------------------------

bool PMModel::doLoadReferences(QTODBCConnection* connection, QStringList const& names)
{
    // Asks the catalogue for the foreign keys of each table made in this run and rebuilds each as
    // a key in the child table, a line to the parent and one expression per column pair. The
    // result is true even if the pass was cancelled or there is no connection; in the latter case
    // the tables are counted but nothing is read.
    std::unique_ptr<QTODBCStatement> statement(connection ? new QTODBCStatement(connection) : nullptr);

    // Each chosen name as the model names its table.
    QSet<QString> lookup;
    for (QString const& chosen : names) {
        QString catalogue, schema, name;
        QTODBCStatement::getParsedFilter(QTODBCFilter(chosen), &catalogue, &schema, &name);
        // A name with parts db, dbo and orders is looked up as "dbo.orders", and one with only db
        // and orders as "orders". A name without a catalogue is kept as chosen.
        if (catalogue.isEmpty())
            lookup.insert(chosen);
        else
            lookup.insert(schema.isEmpty() ? name : schema + QLatin1Char('.') + name);
    }

    // The tables of this run that are still there and were chosen.
    QList<QPointer<PMTableBase>> tables;
    for (QPointer<PMTableBase> const& table : std::as_const(d->listTablesMade))
        if (table && table->inherits("PMTableNormal") && lookup.contains(table->getName()))
            tables.append(table);
    int const total = int(tables.size());

    // Parents by name, built once for the pass.
    QHash<QString, QList<QPointer<PMTableBase>>> parents;
    // All normal tables of the model can be parents, not just those of this run. Tables of the
    // same name are collected in a list so that an ambiguous parent can be told from a unique one.
    for (MVCModel* object : getModels(QString(), QString(), QStringLiteral("PMTableNormal"), -1))
        if (auto* table = qobject_cast<PMTableBase*>(object))
            parents[table->getName()].append(table);

    QPointer<QProgressDialog> progress =
        new QProgressDialog(QStringLiteral("Loading table references..."), QStringLiteral("Cancel"), 0, total, getEditor());
    progress->setWindowModality(Qt::WindowModal);

    int done = 0;
    bool cancelled = false;
    QPointer<PMModel> const self(this);
    for (QPointer<PMTableBase> const& table : std::as_const(tables)) {
        if (progress)
            progress->setValue(done);
        // Gives the Cancel button a chance to work. Handling events may also destroy the model,
        // the dialog or a table, hence the checks that follow and the guarded pointers in both
        // collections.
        QCoreApplication::processEvents();
        if (!self) {
            // With the model gone, no member may be touched; only the dialog, held in a local
            // pointer, is left to delete.
            delete progress.data();
            return true;
        }
        // A dialog that has disappeared is treated like a pressed Cancel.
        if (!progress || progress->wasCanceled()) {
            cancelled = true;
            break;
        }
        // Tables skipped below are counted too, so the final message gives the tables taken up,
        // not those with references.
        ++done;
        if (!table || !statement)
            continue;
        QString schema, tableName;
        QTODBCStatement::getParsedFilter(QTODBCFilter(table->getName()), nullptr, &schema, &tableName);
        if (tableName.isEmpty())
            continue;
        // The parent side is left empty and the child side is filled in, so the rows describe the
        // keys this table holds, not those pointing at it.
        if (!QTODBCStatement::isSuccess(
                statement->doForeignKeys(QString(), QString(), QString(), QString(), schema, tableName)))
            continue;
        // These three live across rows: a key of several columns arrives as several rows, and the
        // later ones add to the key begun by the first.
        PMKey* key = nullptr;
        PMReference* line = nullptr;
        PMTableBase* parentTable = nullptr;
        while (QTODBCStatement::isSuccess(statement->doFetch())) {
            // Columns 2 to 4 describe the parent, 8 is the child column, 9 the position within the
            // key and 12 the key's name. A row lacking the parent table, either column or the
            // position is skipped.
            QString parentSchema = statement->getText(2);
            QString parentName = statement->getText(3);
            if (parentName.isEmpty())
                continue;
            QString parentColumn = statement->getText(4);
            if (parentColumn.isEmpty())
                continue;
            QString childColumn = statement->getText(8);
            if (childColumn.isEmpty())
                continue;
            bool null = true;
            short const sequence = statement->getShort(9, &null);
            if (null)
                continue;
            parentName = unquoted(parentName);
            parentColumn = unquoted(parentColumn);
            childColumn = unquoted(childColumn);
            // Position 1 opens a new key. Rows numbered 1, 2, 1 therefore give two keys, the first
            // with two column pairs.
            if (sequence == 1) {
                QString keyName = statement->getText(12);
                // A key whose name arrives as the text NULL gets one made from the child side:
                // table orders and column customer_id give "orders_customer_id_fk".
                if (keyName == QLatin1String("NULL"))
                    keyName = tableName + QLatin1Char('_') + childColumn + QStringLiteral("_fk");
                // The lookup goes by the model's table names, so a parent reported without a
                // schema gets the default one: customers becomes "dbo.customers" if the default is
                // dbo.
                if (parentSchema.isEmpty() && !getDefaultSchema().isEmpty())
                    parentSchema = getDefaultSchema();
                QString const parentKey =
                    parentSchema.isEmpty() ? parentName : parentSchema + QLatin1Char('.') + parentName;
                PMTableBase* found = nullptr;
                int count = 0;
                for (QPointer<PMTableBase> const& candidate : parents.value(parentKey))
                    if (candidate) {
                        found = candidate;
                        ++count;
                    }
                // Cleared before the match is judged, so if no parent is found, the key's further
                // rows are ignored instead of being added to the previous key.
                key = nullptr;
                line = nullptr;
                parentTable = nullptr;
                // Only a unique match is linked. With no such table, or with several of the same
                // name, the key is left out and no message is given.
                if (count == 1) {
                    line = getNewReference(QPoint(0, 0));
                    if (line) {
                        line->setName(keyName);
                        key = table->getNewKey();
                    }
                    if (key) {
                        key->setName(keyName);
                        // The link is recorded on both sides. PMReference::getPropertiesWidget()
                        // depends on the line's used-by list when it looks for the key to show.
                        key->doUsesAdd(line);
                        line->doUsedByAdd(key);
                        parentTable = found;
                        line->doSetUp(table, parentTable);
                    } else {
                        line = nullptr;
                    }
                }
            }
            if (key) {
                PMRefExpression* pair = key->getNewRefExpression();
                if (pair) {
                    // The names are stored whether or not the columns are found. A missing column
                    // costs only the link to it and leaves a debug report.
                    pair->setChildColumn(childColumn);
                    pair->setParentColumn(parentColumn);
                    if (PMColumn* column = table->getColumn(childColumn)) {
                        pair->doUsesAdd(column);
                        column->doUsedByAdd(pair);
                    } else {
                        Diagnostics::report(Diagnostics::Severity::Debug, sourceName, 2299,
                                            QStringLiteral("Could not find column %1 in table %2")
                                                .arg(childColumn, table->getName()));
                    }
                    // parentTable is set wherever key is kept, so it is not null inside this
                    // block.
                    if (PMColumn* column = parentTable->getColumn(parentColumn)) {
                        pair->doUsesAdd(column);
                        column->doUsedByAdd(pair);
                    } else {
                        Diagnostics::report(Diagnostics::Severity::Debug, sourceName, 2309,
                                            QStringLiteral("Could not find column %1 in table %2")
                                                .arg(parentColumn, parentTable->getName()));
                    }
                }
                key->setForeign(true);
            }
            if (line)
                doLoadReferencesOptions(connection, line, schema, tableName, parentSchema, parentName);
        }
    }

    if (cancelled) {
        // Cancel in this dialog is not tied to PMModel::cancel(): it ends the reference pass only,
        // and customEvent() then goes on to the next kind.
        QString const halt = QStringLiteral("Reverse engineer halted before complete");
        Q_EMIT signalMessageGeneral(QStringLiteral("WARNING"), halt);
        Q_EMIT signalMessageReverse(QStringLiteral("WARNING"), halt);
        Q_EMIT signalMessageGeneral(QStringLiteral("INFO"), QStringLiteral("Processed %1 of %2 tables for references")
                                                                .arg(done)
                                                                .arg(total));
    } else {
        Q_EMIT signalMessageReverse(QStringLiteral("INFO"), QStringLiteral("Processed %1 tables for references").arg(total));
    }
    statement.reset();
    // The pointer may already be null if the dialog went away during the pass, and deleting null
    // does nothing.
    delete progress.data();
    return true;
}

// Reads no options and leaves its arguments unchanged. The false it returns is ignored by
// doLoadReferences(), which calls it for each row of a key that has a line.
bool PMModel::doLoadReferencesOptions(QTODBCConnection*, PMReference*, QString&, QString&, QString&, QString&)
{
    return false;
}
