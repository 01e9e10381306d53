/*
 * Loads views and stored code by catalogue name and checks what the load leaves in the object. The
 * fixture opens an SQLite database in a temporary folder through the ODBC classes and creates one
 * table and three views in it. The tests then hand doLoad this connection while open, after
 * closing it, or a null pointer instead. For views they compare name, box, columns and definition
 * text; stored code takes nothing but its name from the call.
 */
#include "TestModel.h"

#include "QTODBCConnection.h"
#include "QTODBCStatement.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

// A view that keeps the texts its definition is set to.
class RecordingView : public PMView {
public:
    explicit RecordingView(PMModel* model) : PMView(QPoint(0, 0), model, nullptr) {}
    QString getSQLCreate(bool) override { return QString(); }
    QString getSQLDrop(bool) override { return QString(); }
    // Records first and then forwards, so the base class holds the definition just as an ordinary
    // view would.
    void setDef(QString const& text) override
    {
        texts.append(text);
        PMView::setDef(text);
    }
    // One entry per setDef call, in call order, so a definition set twice during a load would show
    // as a second entry.
    QStringList texts;
};

class ObjectsCatalogueTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on the views
    // being there.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The ODBC driver manager must know a driver named SQLite3; otherwise the open fails and
        // its last error becomes the test's message.
        ASSERT_TRUE(connection.open(QStringLiteral("Driver=SQLite3;Database=") +
                                    folder.filePath(QStringLiteral("objects.db"))))
            << connection.getLastError().toStdString();
        QTODBCStatement statement(&connection);
        // The names v_x and vxx differ only where the underscore of an SQL pattern would match any
        // character. A lookup that took v_x as a pattern would also find vxx and add its column id
        // to born.
        for (QString const& sql : {QStringLiteral("CREATE TABLE people (id INTEGER, name TEXT, born TEXT)"),
                                   QStringLiteral("CREATE VIEW v AS SELECT id, name FROM people"),
                                   QStringLiteral("CREATE VIEW \"v_x\" AS SELECT born FROM people"),
                                   QStringLiteral("CREATE VIEW \"vxx\" AS SELECT id FROM people")}) {
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doPrepare(sql))) << sql.toStdString();
            ASSERT_TRUE(QTODBCStatement::isSuccess(statement.doExecute())) << sql.toStdString();
        }
    }

    // Members are destroyed in reverse order, so the connection goes before the folder with its
    // database file is deleted.
    QTemporaryDir folder;
    QTODBCConnection connection;
    Project project;
    // Initialised from project, which therefore has to be declared before it.
    TestModel* model = project.model;
};

TEST_F(ObjectsCatalogueTest, AViewListsItsCatalogueColumns)
{
    struct Case {
        bool parse;
        char const* name;
        char const* viewName;
        char const* definition;
        QStringList columns;
    };
    // For v the load sets "SELECT id,\nname\nFROM ", as the next test records, but getDef returns
    // it with name between spaces, a lower-case "from" and no blank at the end. The text is the
    // same with parsing on or off; only the column list depends on the switch.
    Case const cases[] = {
        {true, "v", "v", "SELECT id,\n name \nfrom", {QStringLiteral("id"), QStringLiteral("name")}},
        {false, "v", "v", "SELECT id,\n name \nfrom", {}},
        // "_" is no pattern: only the view of that name.
        {true, "v_x", "v_x", "SELECT born \nfrom", {QStringLiteral("born")}},
        {true, "C..v", "v", "SELECT id,\n name \nfrom", {QStringLiteral("id"), QStringLiteral("name")}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        PMView* view = model->getNewView(QPoint(7, 8));
        // Has to come before doLoad, which sets the definition that the columns are taken from.
        view->setParse(c.parse);
        ASSERT_TRUE(view->doLoad(&connection, QString::fromLatin1(c.name)));
        EXPECT_EQ(view->getName().toStdString(), c.viewName);
        EXPECT_EQ(view->boundingRect(), QRect(7, 8, 50, 50));
        EXPECT_EQ(view->getDef().toStdString(), c.definition);
        EXPECT_EQ(view->getColumns(), c.columns);
        EXPECT_TRUE(view->getTables().isEmpty());
    }
}

// A load builds the whole text first and calls setDef once. A name that matches no view is no
// failure: doLoad returns true and the text has an empty column list.
TEST_F(ObjectsCatalogueTest, AViewsDefinitionIsSetOnceFromTheColumnList)
{
    auto* view = new RecordingView(model);
    ASSERT_TRUE(view->doLoad(&connection, QStringLiteral("v")));
    EXPECT_EQ(view->texts, QStringList{QStringLiteral("SELECT id,\nname\nFROM ")});
    auto* empty = new RecordingView(model);
    ASSERT_TRUE(empty->doLoad(&connection, QStringLiteral("nothing")));
    EXPECT_EQ(empty->texts, QStringList{QStringLiteral("SELECT \nFROM ")});
}

TEST_F(ObjectsCatalogueTest, AViewWithASchemaIsNamedWithIt)
{
    // The driver knows no schemas: no columns, but the name and box are set.
    PMView* view = model->getNewView(QPoint(0, 0));
    view->setParse(true);
    // A schema that is given stays in the name, while the empty one in "C..v" above is dropped
    // together with the catalogue.
    ASSERT_TRUE(view->doLoad(&connection, QStringLiteral("s.v")));
    EXPECT_EQ(view->getName(), QStringLiteral("s.v"));
    EXPECT_EQ(view->boundingRect().size(), QSize(50, 50));
    EXPECT_TRUE(view->getColumns().isEmpty());
}

TEST_F(ObjectsCatalogueTest, AViewWhoseCatalogueCallFailsKeepsItsDefinition)
{
    PMView* view = model->getNewView(QPoint(3, 4));
    view->setParse(false);
    view->setDef(QStringLiteral("SELECT old FROM t"));
    // Read back instead of using the literal, because getDef may return a text other than the one
    // that was set.
    QString const before = view->getDef();
    // The closed connection makes doLoad return false. Name and box are set all the same, and the
    // old definition is not replaced by an empty column list.
    connection.close();
    EXPECT_FALSE(view->doLoad(&connection, QStringLiteral("s.v")));
    EXPECT_EQ(view->getName(), QStringLiteral("s.v"));
    EXPECT_EQ(view->boundingRect(), QRect(3, 4, 50, 50));
    EXPECT_EQ(view->getDef(), before);
    PMView* other = model->getNewView(QPoint(0, 0));
    EXPECT_FALSE(other->doLoad(nullptr, QStringLiteral("v")));
    EXPECT_EQ(other->getName(), QStringLiteral("v"));
}

TEST_F(ObjectsCatalogueTest, StoredCodeTakesTheNamePartOnly)
{
    struct Case {
        char const* name;
        char const* objectName;
    };
    // Whatever stands before the last dot is dropped, and an empty text gives an empty name, not a
    // failure.
    Case const cases[] = {{"C.S.N", "N"}, {"S.N", "N"}, {"C..N", "N"}, {"N", "N"}, {"", ""}};
    PMStoredCode* objects[] = {model->getNewProcedure(), model->getNewFunction(), model->getNewTrigger()};
    for (PMStoredCode* object : objects) {
        ASSERT_NE(object, nullptr);
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(object->metaObject()->className()) + " " + c.name);
            // Differs from every expected name, so each case proves that the load replaced it, the
            // empty name included.
            object->setName(QStringLiteral("before"));
            // Cleared after setName, which marks the model too; the flag checked below can then
            // only come from doLoad.
            model->setModified(false);
            // The connection is not used.
            EXPECT_TRUE(object->doLoad(nullptr, QString::fromLatin1(c.name)));
            EXPECT_EQ(object->getName().toStdString(), c.objectName);
            EXPECT_TRUE(model->isModified());
            EXPECT_TRUE(object->getDef().isEmpty());
        }
    }
}

} // namespace
