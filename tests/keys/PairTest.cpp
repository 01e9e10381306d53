/*
 * Checks how a column pair in a key gets its name, links to the column objects, follows a renamed
 * column, passes key flags on, is validated, and is read from and written to XML. The fixture
 * joins a child and a parent table by a reference line and a foreign key, and the tests add pairs
 * to that key or to keys of their own. A pair first holds plain column names; doPostLoad then
 * turns them into links, and renaming depends on those links. Diagnostics::Capture collects the
 * messages that wrong names or indexes cause, so tests can look for them.
 */
#include "TestModel.h"

#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "PMColumn.h"
#include "PMKey.h"
#include "PMRefExpression.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testcommon;

namespace {

// A child table C (pid, x) with a foreign key "fk" to a parent table P (id,
// x) through a reference line, and a pair "pid -> id" linked to both.
class PairTest : public ::testing::Test {
public:
    // Members are initialised in the order they are declared, and later ones use earlier ones:
    // newLine reads model, the key needs childTable and line, and the columns need their tables.
    // Moving one up would make it read a pointer that is not set yet.
    Project project;
    PMModel* model = project.model;
    PMTableNormal* parentTable = addTable(model, QStringLiteral("P"), {"id", "x"});
    PMTableNormal* childTable = addTable(model, QStringLiteral("C"), {"pid", "x"});
    PMReference* line = newLine(childTable, parentTable);
    PMKey* key = childTable->getNewKey(QStringLiteral("fk"), 4, line);
    PMColumn* id = parentTable->getColumn(QStringLiteral("id"));
    PMColumn* pid = childTable->getColumn(QStringLiteral("pid"));

    // The begin end is glued to the first table and the other end to the second, so the child
    // table comes first. Passing one table twice gives a line from that table to itself.
    PMReference* newLine(PMTableBase* from, PMTableBase* to)
    {
        PMReference* made = model->getNewReference(QPoint(0, 0));
        made->setName(QStringLiteral("fk"));
        made->doGlue(DLine::EndBegin, from);
        made->doGlue(DLine::EndEnd, to);
        return made;
    }

    // Both names must be set before doPostLoad, because that call looks the columns up by name. A
    // name that is not found is reported and leaves that side without a link, but the pair is
    // still returned.
    static PMRefExpression* addPair(PMKey* holder, QString const& child, QString const& parent)
    {
        PMRefExpression* pair = holder->getNewRefExpression();
        pair->setChildColumn(child);
        pair->setParentColumn(parent);
        pair->doPostLoad(false);
        return pair;
    }

    // The recorder is attached before doValidate runs, so that it receives the findings raised
    // during the call. The result is empty when nothing was reported.
    static QStringList validate(MVCModel* object)
    {
        FindingRecorder recorder(object);
        object->doValidate(VTLObjectPathItem::TypeObject, VTLObjectPathList{});
        return recorder.texts();
    }
};

TEST_F(PairTest, NameIsDerivedFromTheColumns)
{
    struct Case {
        char const* child;
        char const* parent;
        char const* name;
    };
    Case const cases[] = {
        {"pid", "id", "pid -> id"},
        {"pid", "", "pid -> "},
        {"", "id", " -> id"},
        {"", "", " -> "},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        PMRefExpression* pair = key->getNewRefExpression();
        pair->setChildColumn(QString::fromLatin1(c.child));
        pair->setParentColumn(QString::fromLatin1(c.parent));
        // The name is computed from the columns, so this call must leave no trace in getName.
        pair->setName(QStringLiteral("ignored"));
        EXPECT_EQ(pair->getName(), QString::fromLatin1(c.name));
        // This constructor ties the pair to a line instead of a key, so getKey is null while the
        // name is built in the same way.
        PMRefExpression legacy(line, QString::fromLatin1(c.child), QString::fromLatin1(c.parent));
        EXPECT_EQ(legacy.getName(), QString::fromLatin1(c.name));
        EXPECT_EQ(legacy.getReference(), line);
        EXPECT_EQ(legacy.getKey(), nullptr);
    }

    PMRefExpression* pair = addPair(key, QStringLiteral("pid"), QStringLiteral("id"));
    // Index 1 is the parent column. Setting it by index changes the column but leaves the stored
    // name alone, and setting the child to the value it already has does not rebuild the name
    // either. Only the change from "pid" to "x" does, and it then picks up both columns: "x -> x".
    pair->setColumn(1, QStringLiteral("x"));
    EXPECT_EQ(pair->getParentColumn(), QStringLiteral("x"));
    EXPECT_EQ(pair->getName(), QStringLiteral("pid -> id"));
    pair->setChildColumn(QStringLiteral("pid"));
    EXPECT_EQ(pair->getName(), QStringLiteral("pid -> id"));
    pair->setChildColumn(QStringLiteral("x"));
    EXPECT_EQ(pair->getName(), QStringLiteral("x -> x"));

    Diagnostics::Capture messages;
    int const failures = ExceptionHandler::getFailureCount();
    // Index 2 is past the two columns. The write and the read below together add two failures to
    // the count, the read yields an empty string, and both columns keep their values.
    pair->setColumn(2, QStringLiteral("y"));
    EXPECT_EQ(pair->getColumn(2), QString());
    EXPECT_EQ(ExceptionHandler::getFailureCount(), failures + 2);
    EXPECT_EQ(pair->getChildColumn(), QStringLiteral("x"));
    EXPECT_EQ(pair->getParentColumn(), QStringLiteral("x"));
}

TEST_F(PairTest, PostLoadLinksTheChildColumnFirst)
{
    PMRefExpression* pair = addPair(key, QStringLiteral("pid"), QStringLiteral("id"));
    // The order matters here: child first, then parent. The link is also kept in the other
    // direction, in the used-by list of both columns.
    EXPECT_EQ(pair->getListUses(), (ModelList{pid, id}));
    EXPECT_TRUE(pid->getListUsedBy().contains(pair));
    EXPECT_TRUE(id->getListUsedBy().contains(pair));

    PMKey* primary = parentTable->getNewKey(QStringLiteral("pk"), 1, nullptr);
    // The key belongs to P and has no line, so its child name "id" is looked up in P itself. The
    // empty parent name adds no link.
    PMRefExpression* own = addPair(primary, QStringLiteral("id"), QString());
    EXPECT_EQ(own->getListUses(), ModelList{id});

    Diagnostics::Capture messages;
    PMRefExpression* missing = addPair(key, QStringLiteral("nope"), QStringLiteral("id"));
    // An unlinked child leaves no gap in the list, so the parent column moves to the first place.
    EXPECT_EQ(missing->getListUses(), ModelList{id});
    EXPECT_TRUE(messages.contains(QStringLiteral("Unable to find column (nope) in table (C)")));
}

// Neither the place in the use list nor the table alone tells which side a renamed column is on.
// With an unlinked child the parent column comes first, and in a table that references itself both
// columns have the same table.
TEST_F(PairTest, RenamedColumnGoesToTheSideOfItsTable)
{
    struct Case {
        char const* title;
        char const* child;
        char const* parent;
        bool renameParentColumn;
        char const* expectedChild;
        char const* expectedParent;
    };
    Case const cases[] = {
        {"parent column", "pid", "id", true, "pid", "renamed"},
        {"child column", "pid", "id", false, "renamed", "id"},
        // Only the parent column is linked, so it is the first entry.
        {"parent column, child unlinked", "nope", "id", true, "nope", "renamed"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        // A project for each case, because a rename would otherwise carry over to the next one.
        Project local;
        PMTableNormal* p = addTable(local.model, QStringLiteral("P"), {"id"});
        PMTableNormal* ch = addTable(local.model, QStringLiteral("C"), {"pid"});
        PMReference* l = local.model->getNewReference(QPoint(0, 0));
        l->doGlue(DLine::EndBegin, ch);
        l->doGlue(DLine::EndEnd, p);
        PMKey* k = ch->getNewKey(QStringLiteral("fk"), 4, l);
        Diagnostics::Capture quiet;
        PMRefExpression* pair = addPair(k, QString::fromLatin1(c.child), QString::fromLatin1(c.parent));
        PMColumn* column = c.renameParentColumn ? p->getColumn(QStringLiteral("id")) : ch->getColumn(QStringLiteral("pid"));
        column->setName(QStringLiteral("renamed"));
        // The new name reaches the pair when the column notifies its users. In the second case pid
        // of table C becomes "renamed", so the pair changes from (pid, id) to (renamed, id).
        column->doUsedByApply();
        EXPECT_EQ(pair->getChildColumn(), QString::fromLatin1(c.expectedChild));
        EXPECT_EQ(pair->getParentColumn(), QString::fromLatin1(c.expectedParent));
    }

    // A table that references itself: both columns are its own.
    PMTableNormal* self = addTable(model, QStringLiteral("S"), {"id", "up"});
    PMKey* selfKey = self->getNewKey(QStringLiteral("fk_s"), 4, newLine(self, self));
    PMRefExpression* pair = addPair(selfKey, QStringLiteral("up"), QStringLiteral("id"));
    self->getColumn(QStringLiteral("id"))->setName(QStringLiteral("key"));
    // The column has to be fetched by its new name, since the rename above has already taken
    // effect in the table.
    self->getColumn(QStringLiteral("key"))->doUsedByApply();
    EXPECT_EQ(pair->getChildColumn(), QStringLiteral("up"));
    EXPECT_EQ(pair->getParentColumn(), QStringLiteral("key"));

    Diagnostics::Capture messages;
    // A table is not something a pair can use, so the call only reports the name of the object it
    // was given.
    pair->doUsesApply(self);
    EXPECT_TRUE(messages.contains(QStringLiteral("PMRefExpression not using PMColumn: object name (S)")));
}

TEST_F(PairTest, KeyFlagsReachTheChildColumns)
{
    struct Case {
        char const* title;
        // Setter and getter are stored as a matching couple, so one loop can check the three flags
        // in the same way.
        std::function<void(PMKey*, bool)> set;
        std::function<bool(PMColumn*)> get;
    };
    Case const cases[] = {
        {"primary", [](PMKey* k, bool on) { k->setPrimary(on); }, [](PMColumn* c) { return c->getPrimaryKey(); }},
        {"unique", [](PMKey* k, bool on) { k->setUnique(on); }, [](PMColumn* c) { return c->getUniqueKey(); }},
        {"foreign", [](PMKey* k, bool on) { k->setForeign(on); }, [](PMColumn* c) { return c->getForeignKey(); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        PMKey* holder = childTable->getNewKey();
        Diagnostics::Capture quiet;
        addPair(holder, QStringLiteral("pid"), QString());
        PMColumn* other = childTable->getColumn(QStringLiteral("x"));
        c.set(holder, true);
        EXPECT_TRUE(c.get(pid));
        // The flag must reach just the child column named in the pair: neither another column of
        // the same table nor a column of the parent table.
        EXPECT_FALSE(c.get(other));
        EXPECT_FALSE(c.get(id));
        c.set(holder, false);
        EXPECT_FALSE(c.get(pid));
        // The key lasts for one case only, so keys of earlier flags do not pile up on the child
        // table.
        delete holder;
    }
}

TEST_F(PairTest, Findings)
{
    struct Case {
        char const* title;
        // The level decides the prefix of the expected texts: high gives "Error", medium "Warning"
        // and low "Information".
        MVCModel::enumValidationLevels level;
        QStringList off;
        std::function<PMRefExpression*(PairTest*)> build;
        QStringList expected;
    };
    std::vector<Case> const cases = {
        {"complete foreign pair", MVCModel::ValidationHigh, {},
         [](PairTest* t) { return addPair(t->key, QStringLiteral("pid"), QStringLiteral("id")); }, {}},
        {"empty foreign pair",
         MVCModel::ValidationMedium,
         {},
         [](PairTest* t) { return t->key->getNewRefExpression(); },
         {"Warning: Reference Expression child column missing",
          "Warning: Reference Expression parent column missing"}},
        {"rule off",
         MVCModel::ValidationHigh,
         {"Reference Expression child column missing"},
         [](PairTest* t) { return t->key->getNewRefExpression(); },
         {"Error: Reference Expression parent column missing"}},
        {"key without a line: model through the key",
         MVCModel::ValidationLow,
         {},
         [](PairTest* t) { return t->parentTable->getNewKey(QStringLiteral("pk"), 1, nullptr)->getNewRefExpression(); },
         {"Information: Reference Expression child column missing"}},
        {"primary pair has no parent side",
         MVCModel::ValidationHigh,
         {},
         [](PairTest* t) {
             // The parent name is empty, yet nothing is expected because this key has no line. The
             // same gap is an error in the pair built directly on a line below.
             return addPair(t->parentTable->getNewKey(QStringLiteral("pk"), 1, nullptr), QStringLiteral("id"),
                            QString());
         },
         {}},
        {"legacy pair of a line",
         MVCModel::ValidationHigh,
         {},
         [](PairTest* t) { return new PMRefExpression(t->line, QStringLiteral("pid"), QString()); },
         {"Error: Reference Expression parent column missing"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        // Rules of the previous case are cleared first, then the list is filled at the level of
        // this case, and only then are single rules switched off by giving them an empty value.
        // Filling the list later would bring those rules back.
        model->doClearValidations();
        PMRefExpression::getValidations(c.level, &model->getValidationList());
        for (QString const& rule : c.off)
            model->setValidationPropertyValue(rule, QString());
        Diagnostics::Capture quiet;
        EXPECT_EQ(validate(c.build(this)), c.expected);
    }

    // Neither a line nor a key with a model: nothing to report against.
    PMKey loose(nullptr);
    PMRefExpression* orphan = loose.getNewRefExpression();
    EXPECT_TRUE(validate(orphan).isEmpty());
    // The cast selects the constructor that takes a key, here with no key at all.
    PMRefExpression alone(static_cast<PMKey*>(nullptr));
    EXPECT_TRUE(validate(&alone).isEmpty());
}

// Attribute names must match the case style of the element: "columnref" reads "child" but not
// "Child". A description is read only together with its size, so 'lost' is dropped and 'kept' with
// size 4 survives. Saving writes "ColumnRef" and leaves out empty columns.
TEST_F(PairTest, ColumnRefElement)
{
    struct Case {
        char const* xml;
        char const* child;
        char const* parent;
        char const* description;
        char const* written;
    };
    Case const cases[] = {
        {"<ColumnRef OID='4' NextOID='2' Child='pid'/>", "pid", "", "", "OID NextOID Child"},
        {"<ColumnRef OID='4' Child='pid' Parent='id'/>", "pid", "id", "", "OID NextOID Child Parent"},
        {"<columnref OID='4' child='pid' parent='id'/>", "pid", "id", "", "OID NextOID Child Parent"},
        {"<columnref OID='4' Child='pid' Parent='id'/>", "", "", "", "OID NextOID"},
        {"<ColumnRef OID='4' Description='lost'/>", "", "", "", "OID NextOID"},
        {"<ColumnRef OID='4' Description='kept' DescriptionSize='4'/>", "", "", "kept",
         "OID NextOID Description DescriptionSize"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.xml);
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(QString::fromLatin1(c.xml)));
        QDomElement element = doc.documentElement();
        PMRefExpression* pair = key->getNewRefExpression();
        EXPECT_TRUE(pair->doLoad(&element));
        EXPECT_EQ(pair->getChildColumn(), QString::fromLatin1(c.child));
        EXPECT_EQ(pair->getParentColumn(), QString::fromLatin1(c.parent));
        EXPECT_EQ(pair->getDescription(), QString::fromLatin1(c.description));
        EXPECT_EQ(pair->getOID(), 4);
        QDomElement parent = doc.createElement(QStringLiteral("PMKey"));
        QDomElement saved = pair->doSave(&doc, &parent);
        EXPECT_EQ(saved.parentNode(), parent);
        EXPECT_EQ(saved.tagName(), QStringLiteral("ColumnRef"));
        QStringList names;
        QDomNamedNodeMap const attributes = saved.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            names.append(attributes.item(i).nodeName());
        // A node map gives its attributes in no fixed order, so both lists are sorted before they
        // are compared.
        names.sort();
        QStringList expected = QString::fromLatin1(c.written).split(QLatin1Char(' '));
        expected.sort();
        EXPECT_EQ(names, expected);
        delete pair;
    }

    // Without "OID" the pair takes its holder's next id; "NextOID" is read back.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<ColumnRef NextOID='7'/>")));
    QDomElement element = doc.documentElement();
    // The argument false reads the counter without advancing it. It has to be read before the pair
    // exists, because the pair takes this id.
    int const next = key->getNextOID(false);
    PMRefExpression* pair = key->getNewRefExpression();
    pair->doLoad(&element);
    EXPECT_EQ(pair->getOID(), next);
    EXPECT_EQ(pair->getNextOID(false), 7);
}

} // namespace
