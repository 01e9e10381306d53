/*
 * Tests that links between model objects survive a save and a load, and that a stored link which
 * cannot be bound is reported instead of being bound to the wrong object. The helpers build a
 * model with links of many kinds, or supply small XML texts whose ids clash or lead nowhere. The
 * texts are loaded into a Project, after which the tests look objects up by class and name and
 * examine the ends of their links. Where messages matter, the capture has to exist before the
 * load, since loading issues them.
 */
#include "TestModel.h"

#include "Diagnostics.h"
#include "PMColumn.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMKey.h"
#include "PMRefExpression.h"
#include "PMRule.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testcommon;

namespace {


// Gives the first match, or null when there is none, because value(0) on an empty list returns a
// default pointer. Names need to be unique only within a class: the column "id" and the index
// column "id" are told apart by className.
MVCModel* findObject(PMModel* model, char const* className, char const* name)
{
    return model->getModels(QString::fromLatin1(name), QString(), QString::fromLatin1(className), -1).value(0);
}

// The cast is unchecked, so className must name T or a class derived from it. A null result stays
// null.
template <typename T>
T* find(PMModel* model, char const* className, char const* name)
{
    return static_cast<T*>(findObject(model, className, name));
}

// Records both ends of a link, as the tests compare getListUses() on one side with getListUsedBy()
// on the other.
void link(MVCModel* user, MVCModel* used)
{
    user->doUsesAdd(used);
    used->doUsedByAdd(user);
}

// One object of every kind that stores links, each using the rule "R";
// the kinds with a link of their own make it too.
void build(PMModel* model)
{
    PMRule* rule = model->getNewRule();
    rule->setName(QStringLiteral("R"));
    PMDomain* domain = model->getNewDomain();
    domain->setName(QStringLiteral("D"));
    link(domain, rule);

    PMTableNormal* table = model->getNewTable(QPoint(0, 0));
    table->setName(QStringLiteral("T"));
    link(table, rule);
    PMColumn* id = table->getNewColumn();
    id->setName(QStringLiteral("id"));
    link(id, rule);
    // The column's own link goes through setDomain() and not link(); after loading, the domain
    // must list this column as its one user.
    id->setDomain(domain);
    PMIndex* index = table->getNewIndex();
    index->setName(QStringLiteral("ix_t"));
    link(index, rule);
    // Shares its name with the table's column "id"; after loading, the index column is expected to
    // use that column.
    index->getNewIndexColumn()->setName(QStringLiteral("id"));
    // Named apart from the index, so only the stored link joins them.
    PMKey* key = table->getNewKey(QStringLiteral("pk_t"), 1, nullptr);
    link(key, rule);
    link(key, index);

    PMTableNormal* child = model->getNewTable(QPoint(300, 0));
    child->setName(QStringLiteral("C"));
    // Not called "id", so that a lookup of the column "id" has one match in the whole model.
    child->getNewColumn()->setName(QStringLiteral("tid"));
    PMReference* line = model->getNewReference(QPoint(0, 0));
    line->setName(QStringLiteral("fk_c_t"));
    // The line begins at the child table and ends at the parent, which agrees with the pair below:
    // child column "tid", parent column "id".
    line->doGlue(DLine::EndBegin, child);
    line->doGlue(DLine::EndEnd, table);
    link(line, rule);
    // The key takes the line's name and is tied to the line by the last argument. It gets no link
    // to the rule, hence the false in its row of the case table.
    PMKey* foreign = child->getNewKey(line->getName(), 4, line);
    PMRefExpression* pair = foreign->getNewRefExpression();
    pair->setChildColumn(QStringLiteral("tid"));
    pair->setParentColumn(QStringLiteral("id"));

    PMView* view = model->getNewView(QPoint(0, 300));
    view->setName(QStringLiteral("V"));
    // Runs parallel to names below: the procedure becomes "P", the trigger "G". A new entry needs
    // a place in both arrays, a higher loop bound and a row in the case table.
    MVCModel* others[] = {view, model->getNewProcedure(), model->getNewFunction(), model->getNewTrigger(),
                          model->getNewSequence()};
    char const* names[] = {"V", "P", "F", "G", "S"};
    for (int i = 0; i < 5; ++i) {
        others[i]->setName(QString::fromLatin1(names[i]));
        link(others[i], rule);
    }
}

TEST(StoredLinks, EveryKindSavesAndResolvesItsLinks)
{
    Project first;
    build(first.model);
    saveText(first.model); // the first save settles the index's next id
    // This text is both the input of the second project and the reference for the final
    // comparison.
    QString const text = saveText(first.model);

    Project second;
    Diagnostics::Capture messages;
    ASSERT_TRUE(loadText(&second, text));
    EXPECT_FALSE(messages.contains(QStringLiteral("Could not find"))) << qPrintable(messages.texts().join('\n'));
    PMModel* model = second.model;
    PMRule* rule = find<PMRule>(model, "PMRule", "R");
    ASSERT_NE(rule, nullptr);

    struct Case {
        char const* className;
        char const* name;
        bool usesRule;
        // The kind's own link, checked on both sides (may be empty).
        std::function<void(MVCModel*)> special;
    };
    // One row for each object to look up. Eleven rows use the rule, matching the eleven calls in
    // build() that link an object to it; the index column and the foreign key do not.
    Case const cases[] = {
        {"PMDomain", "D", true, {}},
        {"PMTableNormal", "T", true, {}},
        {"PMColumn", "id", true,
         [model](MVCModel* object) {
             auto* domain = find<PMDomain>(model, "PMDomain", "D");
             EXPECT_EQ(static_cast<PMColumn*>(object)->getDomain(), domain);
             // Comparing whole lists also fails on a duplicate or an additional user, where
             // contains() would pass.
             EXPECT_EQ(domain->getListUsedBy(), ModelList{object});
         }},
        {"PMIndex", "ix_t", true, {}},
        {"PMIndexColumn", "id", false,
         [model](MVCModel* object) {
             MVCModel* column = findObject(model, "PMColumn", "id");
             EXPECT_EQ(object->getListUses(), ModelList{column});
             EXPECT_TRUE(column->getListUsedBy().contains(object));
         }},
        {"PMKey", "pk_t", true,
         [model](MVCModel* object) {
             auto* index = find<PMIndex>(model, "PMIndex", "ix_t");
             EXPECT_EQ(static_cast<PMKey*>(object)->getIndex(), index);
             EXPECT_EQ(index->getListUsedBy(), ModelList{object});
         }},
        {"PMKey", "fk_c_t", false,
         [model](MVCModel* object) {
             auto* line = find<PMReference>(model, "PMReference", "fk_c_t");
             EXPECT_EQ(static_cast<PMKey*>(object)->getReference(), line);
             EXPECT_EQ(line->getKey(), object);
         }},
        {"PMReference", "fk_c_t", true, {}},
        {"PMView", "V", true, {}},
        {"PMProcedure", "P", true, {}},
        {"PMFunction", "F", true, {}},
        {"PMTrigger", "G", true, {}},
        {"PMSequence", "S", true, {}},
    };
    int users = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.name);
        MVCModel* object = findObject(model, c.className, c.name);
        ASSERT_NE(object, nullptr);
        // Counting, rather than testing for presence, catches a link that was added twice during
        // loading.
        EXPECT_EQ(object->getListUses().count(rule), c.usesRule ? 1 : 0);
        EXPECT_EQ(rule->getListUsedBy().count(object), c.usesRule ? 1 : 0);
        users += c.usesRule ? 1 : 0;
        if (c.special)
            c.special(object);
    }
    // With eleven users counted, a larger list would mean that the rule has a user missing from
    // the table above.
    EXPECT_EQ(rule->getListUsedBy().size(), users);
    // The links read back are saved again as they were read.
    EXPECT_EQ(saveText(model), text);
}

// A model file whose table "T" has the id 1 and whose domain "D" has the
// given id; the column's link names the domain by class, by the path given.
QString wrongClassFile(int domainOID, char const* path)
{
    // The arguments fill the lowest marker first, so domainOID goes to %1 although %2 stands
    // earlier in the text.
    return QStringLiteral("<ModelFile><TestModel OID=\"1\" Name=\"m\">"
                          "<PMTableNormal OID=\"1\" Name=\"T\"><PMColumn OID=\"1\" Name=\"c\">"
                          "<Uses Path=\"%2\" Class=\"PMDomain\" Name=\"D\"/></PMColumn></PMTableNormal>"
                          "<PMDomain OID=\"%1\" Name=\"D\"/>"
                          "</TestModel></ModelFile>")
        .arg(domainOID)
        .arg(QLatin1String(path));
}

TEST(StoredLinks, ALinkIsMadeOnlyToAnObjectOfItsClass)
{
    Project project;
    Diagnostics::Capture messages;
    // Path "1" leads to the table, while the domain has the id 2. The name "D" would fit the
    // domain, yet the link must stay unmade and not fall back on the name.
    ASSERT_TRUE(loadText(&project, wrongClassFile(2, "1")));
    auto* column = find<PMColumn>(project.model, "PMColumn", "c");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->getDomain(), nullptr);
    EXPECT_TRUE(column->getListUses().isEmpty());
    EXPECT_TRUE(findObject(project.model, "PMTableNormal", "T")->getListUsedBy().isEmpty());
    ASSERT_EQ(messages.texts().filter(QStringLiteral("Could not find")).size(), 1)
        << qPrintable(messages.texts().join('\n'));
    QString const text = messages.texts().filter(QStringLiteral("Could not find")).first();
    EXPECT_TRUE(text.startsWith(QStringLiteral("[PMColumn][")));
    EXPECT_TRUE(text.contains(QStringLiteral("(Path \"1\", Class \"PMDomain\", Name \"D\")"))) << qPrintable(text);
    // The message also names the object that the path did lead to.
    EXPECT_TRUE(text.contains(QStringLiteral("PMTableNormal \"T\""))) << qPrintable(text);
}

TEST(StoredLinks, TwoObjectsOfOneIdNeverBindTheWrongClass)
{
    Project project;
    // Table and domain now share the id 1, so the path alone is ambiguous and the class has to
    // decide.
    ASSERT_TRUE(loadText(&project, wrongClassFile(1, "1")));
    auto* column = find<PMColumn>(project.model, "PMColumn", "c");
    ASSERT_NE(column, nullptr);
    // An empty list passes too: the test rules out a wrong binding but does not demand a right
    // one.
    for (MVCModel* used : column->getListUses())
        EXPECT_TRUE(used->inherits("PMDomain")) << qPrintable(used->getClassName());
    EXPECT_TRUE(findObject(project.model, "PMTableNormal", "T")->getListUsedBy().isEmpty());
}

TEST(StoredLinks, LinksWithoutAClassResolveByPathAlone)
{
    Project project;
    // The procedure comes before the rule it uses, so the link can be bound only once the later
    // element has been read.
    ASSERT_TRUE(loadText(&project, QStringLiteral("<ModelFile><TestModel OID=\"1\" Name=\"m\">"
                                                  "<PMProcedure OID=\"3\" Name=\"P\"><Uses Path=\"2\"/></PMProcedure>"
                                                  "<PMRule OID=\"2\" Name=\"R\"/></TestModel></ModelFile>")));
    MVCModel* rule = findObject(project.model, "PMRule", "R");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->getListUsedBy(), ModelList{findObject(project.model, "PMProcedure", "P")});
}

TEST(StoredLinks, WhatCannotBeFoundIsReportedOnceAndTheBufferEmptied)
{
    Project project;
    Diagnostics::Capture messages;
    ASSERT_TRUE(loadText(&project, QStringLiteral("<ModelFile><TestModel OID=\"1\" Name=\"m\">"
                                                  "<PMSequence OID=\"3\" Name=\"S\">"
                                                  "<Uses Path=\"4,99\" Class=\"PMRule\" Name=\"gone\"/></PMSequence>"
                                                  "<PMReference OID=\"5\" Name=\"L\" GlueBegin=\"99\"/>"
                                                  "</TestModel></ModelFile>")));
    project.model->doPostLoad();
    // A second post-load pass finds nothing left to resolve.
    QStringList const missing = messages.texts().filter(QStringLiteral("Could not find"));
    // One message for the sequence's link and one for the line's end. Had the buffers kept their
    // entries, the extra pass would have raised the count.
    ASSERT_EQ(missing.size(), 2) << qPrintable(messages.texts().join('\n'));
    // With no match, value(0) gives an empty string, so the check below fails instead of reading
    // past the list.
    QString const uses = missing.filter(QStringLiteral("[PMSequence][")).value(0);
    EXPECT_TRUE(uses.endsWith(
        QStringLiteral("ERROR: Could not find Used object (Path \"4,99\", Class \"PMRule\", Name \"gone\").")))
        << qPrintable(uses);
    // The lost end is reported under DLine, though the element is a PMReference.
    QString const glue = missing.filter(QStringLiteral("[DLine][")).value(0);
    EXPECT_TRUE(glue.contains(QStringLiteral("(GlueBegin \"99\") of line \"L\""))) << qPrintable(glue);
}

TEST(StoredLinks, KeyOfAnOlderFileTurnsColumnLinksIntoPairs)
{
    Project project;
    // Each path gives the table's id and then the column's: "2,2" is column "b" in table 2, "2,1"
    // is column "a". The second link has no class and must be converted as well.
    ASSERT_TRUE(loadText(&project, QStringLiteral("<ModelFile><TestModel OID=\"1\" Name=\"m\">"
                                                  "<PMTableNormal OID=\"2\" Name=\"T\">"
                                                  "<PMColumn OID=\"1\" Name=\"a\"/><PMColumn OID=\"2\" Name=\"b\"/>"
                                                  "<PMKey OID=\"3\" Name=\"pk\" Primary=\"1\">"
                                                  "<Uses Path=\"2,2\" Class=\"PMColumn\" Name=\"b\"/>"
                                                  "<Uses Path=\"2,1\" Name=\"a\"/></PMKey>"
                                                  "</PMTableNormal></TestModel></ModelFile>")));
    auto* key = find<PMKey>(project.model, "PMKey", "pk");
    ASSERT_NE(key, nullptr);
    // The links are replaced by the pairs, not kept beside them.
    EXPECT_TRUE(key->getListUses().isEmpty());
    QStringList columns;
    for (MVCModel* pair : key->getRefExpressionColumns())
        columns << static_cast<PMRefExpression*>(pair)->getChildColumn();
    // The pairs follow the order of the stored links, "b" before "a", and not the order of the
    // columns in the table.
    EXPECT_EQ(columns, (QStringList{"b", "a"}));
    auto* table = find<PMTableNormal>(project.model, "PMTableNormal", "T");
    // Both columns must also count as primary after the conversion.
    EXPECT_TRUE(table->getColumn(QStringLiteral("a"))->getPrimaryKey());
    EXPECT_TRUE(table->getColumn(QStringLiteral("b"))->getPrimaryKey());
}

} // namespace
