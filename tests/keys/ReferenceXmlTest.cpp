/*
 * Tests how a reference line is written to XML, read back, upgraded from older forms and connected
 * to its columns after loading. Whole models go through saveText and loadText, where saving a
 * loaded model must give the same text again; single elements go straight to doLoad or doSave. In
 * the current form the key holds the column pairs and the match, delete and update options. Older
 * files keep them on the line, and loading moves them to the key when the line is attached to a
 * table. Messages are captured from before each load, since several rules show only there.
 */
#include "ReferenceSupport.h"

#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace testcommon;
using reftest::Scene;

namespace {

// Returns null for no line as well as for several, so the caller's check for null also catches a
// line that was loaded twice.
PMReference* onlyLine(PMModel* model)
{
    ModelList const lines = model->getModels(QString(), QString(), QStringLiteral("PMReference"), -1);
    return lines.size() == 1 ? static_cast<PMReference*>(lines.first()) : nullptr;
}

// Takes the first reference in the text. If there is none, at(0) gives a null node and toElement()
// a null element, which callers test with isNull().
QDomElement lineElement(QString const& text)
{
    QDomDocument doc;
    doc.setContent(text);
    return doc.documentElement().elementsByTagName(QStringLiteral("PMReference")).at(0).toElement();
}

TEST(ReferenceXml, RoundTrip)
{
    QString text;
    {
        // The Scene lives only in this block. The model is gone before the text is loaded, so what
        // is checked later can come only from the text.
        Scene s;
        // The blanks around the name tell the two sources apart: the Child attribute is written
        // trimmed as "C", while the loaded line reports its table's real name " C ".
        s.child->setName(QStringLiteral(" C "));
        // Two pairs share one parent column, so a loader that looked pairs up by parent name alone
        // would lose one.
        s.link({{QStringLiteral("pid"), QStringLiteral("id")}, {QStringLiteral("name"), QStringLiteral("id")}});
        s.line->setDescription(QStringLiteral("why <this> \"line\""));
        s.line->setAnnotation(QStringLiteral("note"));
        s.line->setTextField(1);
        // Moves only the text, so its place has to be saved apart from the points of the line.
        s.line->moveHandleBy(s.line->getHandleText(), QPoint(5, -7));
        text = saveText(s.model);
    }
    ASSERT_FALSE(text.isEmpty());
    QDomElement const element = lineElement(text);
    ASSERT_FALSE(element.isNull()) << qPrintable(text);
    EXPECT_EQ(element.attribute(QStringLiteral("Child")), QStringLiteral("C"));
    EXPECT_EQ(element.attribute(QStringLiteral("Parent")), QStringLiteral("P"));
    // link() sets none of these options on the line, and an empty option must leave no attribute
    // behind.
    for (char const* absent : {"Match", "OnDelete", "OnUpdate"})
        EXPECT_FALSE(element.hasAttribute(QLatin1String(absent))) << absent;
    // The pairs are written with the key, so the line has no ColumnRef children.
    EXPECT_TRUE(childElements(element, QStringLiteral("ColumnRef")).isEmpty());

    Project back;
    Diagnostics::Capture capture;
    ASSERT_TRUE(loadText(&back, text)) << qPrintable(capture.texts().join(QLatin1Char('\n')));
    PMReference* line = onlyLine(back.model);
    ASSERT_NE(line, nullptr);
    PMKey* key = line->getKey();
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->getForeign());
    // The connection is checked in both directions: the line finds the key, and the key leads back
    // to the same line.
    EXPECT_EQ(key->getReference(), line);
    EXPECT_EQ(line->getChildTable(), QStringLiteral(" C "));
    EXPECT_EQ(line->getParentTable(), QStringLiteral("P"));
    // The loaded key must sit in the very table object that the line's child end is glued to.
    EXPECT_EQ(key->parent(), line->getChildTableObject());
    EXPECT_EQ(line->getDescription(), QStringLiteral("why <this> \"line\""));
    EXPECT_EQ(line->getAnnotation(), QStringLiteral("note"));
    EXPECT_EQ(line->getTextField(), 1);
    EXPECT_EQ(line->getArrowType(DLine::EndEnd), DLine::ArrowTriangle);
    // The text keeps its distance from the middle of the line. With ends at (99, 49) and (449, 29)
    // the middle is (274, 39), which puts the text at (279, 32).
    EXPECT_EQ(line->getHandleText()->getPosition(),
              (line->getPoints().first() + line->getPoints().last()) / 2 + QPoint(5, -7));
    // The key's pairs are linked to their columns by the line's post-load.
    ModelList const pairs = key->getRefExpressionColumns();
    ASSERT_EQ(pairs.size(), 2);
    PMRefExpression* first = static_cast<PMRefExpression*>(pairs.first());
    // Each linked pair uses two columns, the child column first and the parent column second.
    ASSERT_EQ(first->getListUses().size(), 2);
    EXPECT_EQ(first->getListUses().at(0), line->getChildTableObject()->getColumn(QStringLiteral("pid")));
    EXPECT_EQ(first->getListUses().at(1), line->getParentTableObject()->getColumn(QStringLiteral("id")));
    // Loading must not put a second copy of the key's pairs on the line.
    EXPECT_TRUE(line->getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1).isEmpty());
    EXPECT_FALSE(capture.contains(QStringLiteral("ASSERT FAILED")));
    EXPECT_FALSE(capture.contains(QStringLiteral("atached key")));

    // And the same text again.
    EXPECT_EQ(saveText(back.model), text);
}

// The attribute names and child tags of the model's reference elements, by line name.
QStringList referenceParts(QString const& text, QString const& name)
{
    QDomDocument doc;
    doc.setContent(text);
    QDomNodeList const lines = doc.elementsByTagName(QStringLiteral("PMReference"));
    for (int i = 0; i < lines.size(); ++i) {
        QDomElement const line = lines.at(i).toElement();
        // Lines with another name are passed over; the first match is used.
        if (line.attribute(QStringLiteral("Name")) != name)
            continue;
        // Child tags and attribute names go into one list, so a single contains() covers both
        // kinds.
        QStringList parts = childTags(line);
        QDomNamedNodeMap const attributes = line.attributes();
        for (int a = 0; a < attributes.size(); ++a)
            parts.append(attributes.item(a).nodeName());
        return parts;
    }
    // Stands for a line that was not found, which an empty list could not tell from a line without
    // parts.
    return {QStringLiteral("(no line)")};
}

TEST(ReferenceXml, OlderFileIsUpgradedIntoForeignKeys)
{
    Project project;
    // Lives to the end of the test, because messages from the load are still checked after the
    // loop over the lines.
    Diagnostics::Capture capture;
    ASSERT_TRUE(loadText(&project, QString::fromUtf8(testsupport::readFile(testsupport::fixture(
                                        QStringLiteral("legacy-references.pmx"))))));
    PMModel* model = project.model;
    // Gives null unless exactly one table has the name.
    auto table = [model](char const* name) {
        ModelList const found = model->getModels(QLatin1String(name), QString(), QStringLiteral("PMTableBase"), 1);
        return found.size() == 1 ? static_cast<PMTableBase*>(found.first()) : nullptr;
    };
    // Gives null if the object with this number is missing or is not a reference.
    auto line = [model](int oid) { return qobject_cast<PMReference*>(model->getChild(oid)); };
    PMTableBase* orderLine = table("ORDERLINE");
    ASSERT_NE(orderLine, nullptr);

    struct Pair {
        char const* child;
        char const* parent;
        // Whether the parent table really has the named column. If not, the pair keeps the name
        // but is linked on the child side only.
        bool parentLinked;
    };
    struct Case {
        int oid;
        char const* key;
        char const* childTable;
        std::vector<Pair> pairs;
        // The three options are the values expected on the key after loading; those on the line
        // must then be empty.
        char const* match;
        char const* onDelete;
        char const* onUpdate;
    };
    std::vector<Case> const cases = {
        {11, "ref_item", "ORDERLINE", {{"ITEM_ID", "ID", true}, {"ITEM_VARIANT", "VARIANT", true}}, "FULL", "CASCADE", ""},
        // The oldest form: no name, lower-case options, the current names win.
        {12, "", "ORDERLINE", {{"ORDER_ID", "NUMBER", false}}, "PARTIAL", "SET NULL", "NO ACTION"},
        // A key already there: only the option moves, the key's own stays.
        {14, "fk_customer", "ORDERS", {{"CUSTOMER_ID", "ID", true}}, "", "RESTRICT", "CASCADE"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.oid);
        PMReference* reference = line(c.oid);
        ASSERT_NE(reference, nullptr);
        PMKey* key = reference->getKey();
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->getName(), QLatin1String(c.key));
        EXPECT_TRUE(key->getForeign());
        EXPECT_EQ(key->parent(), table(c.childTable));
        EXPECT_EQ(key->getMatch(), QLatin1String(c.match));
        EXPECT_EQ(key->getOnDelete(), QLatin1String(c.onDelete));
        EXPECT_EQ(key->getOnUpdate(), QLatin1String(c.onUpdate));
        // The options have moved, not been copied: whatever the key has received is cleared on the
        // line.
        EXPECT_TRUE(reference->getMatch().isEmpty());
        EXPECT_TRUE(reference->getOnDelete().isEmpty());
        EXPECT_TRUE(reference->getOnUpdate().isEmpty());
        // The same holds for the pairs.
        EXPECT_TRUE(reference->getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1).isEmpty());
        ModelList const pairs = key->getRefExpressionColumns();
        ASSERT_EQ(pairs.size(), qsizetype(c.pairs.size()));
        for (size_t i = 0; i < c.pairs.size(); ++i) {
            PMRefExpression* pair = static_cast<PMRefExpression*>(pairs.at(qsizetype(i)));
            EXPECT_EQ(pair->getChildColumn(), QLatin1String(c.pairs[i].child));
            EXPECT_EQ(pair->getParentColumn(), QLatin1String(c.pairs[i].parent));
            // Looked up through the key's own child table, so the pair is compared with the column
            // object it should be linked to.
            PMColumn* column = key->getChildTableObject()->getColumn(QLatin1String(c.pairs[i].child));
            ASSERT_NE(column, nullptr);
            // The upgraded keys; a stored key's flags are its own post-load's.
            if (c.oid != 14) {
                EXPECT_TRUE(column->getForeignKey());
            }
            ASSERT_FALSE(pair->getListUses().isEmpty());
            // The child column comes first, which holds even when the parent column was not found.
            EXPECT_EQ(pair->getListUses().first(), column);
            // For example, ORDER_ID finds its column but NUMBER does not exist in ORDERS, so that
            // pair has one use instead of two.
            EXPECT_EQ(pair->getListUses().size(), c.pairs[i].parentLinked ? 2 : 1);
        }
    }
    EXPECT_TRUE(capture.contains(QStringLiteral("Unable to find parent column (NUMBER) in table (ORDERS) for key ()")));

    // A line glued to no table keeps its legacy data.
    PMReference* loose = line(13);
    ASSERT_NE(loose, nullptr);
    // Without a table there is nowhere to put a key, so none is made, and the option and the pair
    // checked below stay on the line.
    EXPECT_EQ(loose->getKey(), nullptr);
    EXPECT_EQ(loose->getOnUpdate(), QStringLiteral("CASCADE"));
    EXPECT_EQ(loose->getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1).size(), 1);
    EXPECT_TRUE(capture.contains(
        QStringLiteral("PMReference: unable to get table object (reference is not attached to table)(ref_loose)")));
    EXPECT_FALSE(capture.contains(QStringLiteral("ASSERT FAILED")));

    // Written again, the legacy data stays only on the loose line, and the
    // text reads back to itself.
    QString const text = saveText(model);
    for (char const* name : {"ref_item", "fk_customer"}) {
        SCOPED_TRACE(name);
        QStringList const parts = referenceParts(text, QLatin1String(name));
        // Old and current spellings are both looked for, since neither may be written for a line
        // whose data has moved to a key.
        for (char const* gone : {"ColumnRef", "columnref", "Match", "OnDelete", "OnUpdate", "match", "ondelete"})
            EXPECT_FALSE(parts.contains(QLatin1String(gone))) << gone << " in " << qPrintable(parts.join(' '));
    }
    QStringList const kept = referenceParts(text, QStringLiteral("ref_loose"));
    EXPECT_TRUE(kept.contains(QStringLiteral("ColumnRef")));
    EXPECT_TRUE(kept.contains(QStringLiteral("OnUpdate")));
    Project again;
    ASSERT_TRUE(loadText(&again, text));
    // The upgrade is finished after one load: loading its result and saving again changes nothing.
    EXPECT_EQ(saveText(again.model), text);
    EXPECT_EQ(again.model->getModels(QString(), QString(), QStringLiteral("PMKey"), -1).size(), 3);
}

TEST(ReferenceXml, ReadingAnElement)
{
    struct Case {
        char const* title;
        char const* element;
        char const* match;
        char const* onDelete;
        QString description;
        // Number of pairs the line itself holds after reading.
        int pairs;
        // A message that must appear, or null when reading must stay silent.
        char const* message;
    };
    // The presence of Name decides which attributes count. Without it the lower-case options are
    // read first and the current names after them, so SET NULL replaces CASCADE in the first case.
    // With a name the lower-case options are ignored, but the child tag columnref is still read,
    // which is why the case with both pair tags gives two pairs.
    std::vector<Case> const cases = {
        {"no name: the lower-case names, then the current ones",
         "<PMReference ondelete='CASCADE' OnDelete='SET NULL' match='FULL'/>", "FULL", "SET NULL", QString(), 0,
         nullptr},
        {"no name, only the lower-case name", "<PMReference ondelete='CASCADE'/>", "", "CASCADE", QString(), 0,
         nullptr},
        {"a name: lower-case names ignored", "<PMReference Name='r' ondelete='CASCADE' match='FULL'/>", "", "",
         QString(), 0, nullptr},
        {"a description without its size is not read", "<PMReference Name='r' Description='text'/>", "", "",
         QString(), 0, nullptr},
        {"a description with its size", "<PMReference Name='r' Description='text' DescriptionSize='4'/>", "", "",
         QStringLiteral("text"), 0, nullptr},
        {"both pair tags, the line's own points passed over",
         "<PMReference Name='r'><ColumnRef Child='a' Parent='b'/><columnref child='c' parent='d'/>"
         "<point/><TextHandle X='1' Y='2'/><texthandle/></PMReference>",
         "", "", QString(), 2, nullptr},
        {"an unknown child", "<PMReference Name='r'><Bogus/><ColumnRef Child='a'/></PMReference>", "", "", QString(), 1,
         "Unknown XML element discarded (Bogus)"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        // A new project for each case, so no pair or option from an earlier element is counted.
        Project project;
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(QByteArray(c.element)));
        QDomElement element = doc.documentElement();
        PMReference* line = project.model->getNewReference(QPoint(0, 0));
        // Starts after the line has been created, so the silent cases are judged only by what
        // doLoad reports.
        Diagnostics::Capture capture;
        // True is expected for the unknown child as well: it is reported and dropped, and the
        // ColumnRef behind it is still read.
        EXPECT_TRUE(line->doLoad(&element));
        EXPECT_EQ(line->getMatch(), QLatin1String(c.match));
        EXPECT_EQ(line->getOnDelete(), QLatin1String(c.onDelete));
        EXPECT_EQ(line->getDescription(), c.description);
        EXPECT_EQ(line->getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1).size(), c.pairs);
        if (c.message)
            EXPECT_TRUE(capture.contains(QLatin1String(c.message))) << qPrintable(capture.texts().join('\n'));
        else
            EXPECT_TRUE(capture.texts().isEmpty()) << qPrintable(capture.texts().join('\n'));
    }
}

TEST(ReferenceXml, AWriteOncePassSkipsALineAlreadyWritten)
{
    Scene s;
    s.link();
    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("x"));
    // Marks the line as already written, without writing it.
    s.model->doAppendSaveUsed(s.line);
    // With true as last argument a marked line gives a null element, and the parent must stay
    // empty.
    EXPECT_TRUE(s.line->doSave(&doc, &parent, true).isNull());
    EXPECT_FALSE(parent.hasChildNodes());
    // With false the mark is ignored and the line is appended.
    EXPECT_FALSE(s.line->doSave(&doc, &parent, false).isNull());
    EXPECT_EQ(parent.childNodes().size(), 1);
    // Clears the marks, which are kept in the model and not in the document.
    s.model->doClearSaveUsed();
}

TEST(ReferenceXml, PostLoadOfALineWithoutAForeignKey)
{
    struct Case {
        char const* title;
        // Prepares the line named r in a fresh Scene; only what doPostLoad reports afterwards is
        // captured.
        std::function<void(Scene&, PMReference*)> build;
        char const* message;
    };
    std::vector<Case> const cases = {
        {"no key", [](Scene&, PMReference*) {}, "PMReference r doesn't have atached key. Column key update won't work!"},
        {"a key without a type",
         [](Scene& s, PMReference* line) {
             // The key is never made foreign, and that is what doPostLoad complains about. Its
             // pair names a column that does exist, so a pair left unlinked is due to the key and
             // not to a missing name.
             PMKey* key = s.child->getNewKey();
             key->getNewRefExpression()->setChildColumn(QStringLiteral("pid"));
             // Both directions are set, so the line finds this key through getKey().
             key->doUsesAdd(line);
             line->doUsedByAdd(key);
         },
         "PMReference::doPostLoad0: pkey->getForeign()"},
        {"a path that leads nowhere",
         [](Scene& s, PMReference* line) {
             QDomDocument doc;
             // The Uses entry names a rule that was never added to the Scene, so the search for it
             // after loading must fail with a message and not stop the program.
             doc.setContent(QByteArray("<PMReference Name='r'><Uses Class='PMRule' Name='x'/></PMReference>"));
             QDomElement element = doc.documentElement();
             line->doLoad(&element);
             // Adds a separate line fk with its own key; the line r under test is not touched by
             // it.
             s.link();
         },
         "Could not find Used object"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        Scene s;
        PMReference* line = s.model->getNewReference(QPoint(0, 0));
        // The name is needed because the first expected message contains it.
        line->setName(QStringLiteral("r"));
        c.build(s, line);
        Diagnostics::Capture capture;
        line->doPostLoad(false);
        EXPECT_TRUE(capture.contains(QLatin1String(c.message))) << qPrintable(capture.texts().join('\n'));
        // Entered only when the case has attached a key. Its pairs must have no uses, because
        // columns are linked for foreign keys only.
        if (PMKey* key = line->getKey()) {
            for (MVCModel* pair : key->getRefExpressionColumns())
                EXPECT_TRUE(pair->getListUses().isEmpty());
        }
    }
}

} // namespace
