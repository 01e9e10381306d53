/*
 * Checks how an index is written to XML and read back. The tests either send a whole model through
 * saveText and loadText or call doSave and doLoad on single elements, to control the attributes
 * exactly. Reading has two steps: doLoad takes names, ids and texts and links index columns by
 * name, while a reference to a rule is resolved later by doPostLoad. The older lower-case form is
 * read too, but saved again in the current one.
 */
#include "TestModel.h"

#include "Diagnostics.h"
#include "PMColumn.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMRule.h"

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

// The cast holds because the list is filtered by class name. The tests rely on the list keeping
// the order in which the columns were added.
QList<PMIndexColumn*> indexColumns(PMIndex* index)
{
    QList<PMIndexColumn*> columns;
    for (MVCModel* column : index->getModels(QString(), QString(), QStringLiteral("PMIndexColumn"), -1))
        columns.append(static_cast<PMIndexColumn*>(column));
    return columns;
}

TEST(IndexXmlTest, RoundTripKeepsOrderUniqueTextsAndNextId)
{
    Project first;
    PMTableNormal* table = addTable(first.model, QStringLiteral("T"), {"a", "b", "c"});
    PMIndex* index = table->getNewIndex();
    index->setName(QStringLiteral("ix"));
    index->setCode(QStringLiteral("IX"));
    index->setComment(QStringLiteral("note"));
    index->setUnique(true);
    index->setDescription(QStringLiteral("first line\nsecond \"quoted\" <line>"));
    index->setAnnotation(QStringLiteral("a & b"));
    // Not the table's order a, b, c, so columns sorted by table or by name on loading would be
    // noticed.
    for (char const* name : {"c", "a", "b"})
        index->getNewIndexColumn()->setName(QString::fromLatin1(name));
    indexColumns(index).at(0)->setOrder(QStringLiteral("DESC"));
    indexColumns(index).at(2)->setDescription(QStringLiteral("last"));
    // A dropped column leaves its id taken.
    saveText(first.model);
    delete indexColumns(index).at(2);
    // The first save gave the three columns their ids. If these were 1, 2 and 3, the next id stays
    // 4 after b is deleted, and the file has to carry it; counting up from the columns left would
    // give 3 again.
    int const next = index->getNextOID(false);
    QString const text = saveText(first.model);

    Project second;
    Diagnostics::Capture messages;
    ASSERT_TRUE(loadText(&second, text));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    // value(0) gives null for an empty list and the cast passes null on, so a missing table stops
    // at the assertion.
    auto* back = qobject_cast<PMTableBase*>(
        second.model->getModels(QStringLiteral("T"), QString(), QStringLiteral("PMTableNormal"), -1).value(0));
    ASSERT_NE(back, nullptr);
    PMIndex* indexBack = back->getIndex(QStringLiteral("ix"));
    ASSERT_NE(indexBack, nullptr);
    EXPECT_TRUE(indexBack->getUnique());
    EXPECT_EQ(indexBack->getCode(), QStringLiteral("IX"));
    EXPECT_EQ(indexBack->getComment(), QStringLiteral("note"));
    EXPECT_EQ(indexBack->getDescription(), index->getDescription());
    EXPECT_EQ(indexBack->getAnnotation(), QStringLiteral("a & b"));
    EXPECT_EQ(indexBack->getNextOID(false), next);
    QStringList names;
    QStringList orders;
    for (PMIndexColumn* column : indexColumns(indexBack)) {
        names.append(column->getName());
        orders.append(column->getOrder());
        // The link must lead to the column of the loaded table, not to that of the first model.
        EXPECT_EQ(column->getListUses(), ModelList{back->getColumn(column->getName())});
    }
    EXPECT_EQ(names, (QStringList{"c", "a"}));
    EXPECT_EQ(orders, (QStringList{"DESC", ""}));
    // Saving once more also catches what the checks above do not name, such as the ids of the
    // columns.
    EXPECT_EQ(saveText(second.model), text);
}

TEST(IndexXmlTest, ElementsWriteOnlyWhatIsSet)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {"a"});
    PMIndex* index = table->getNewIndex();
    index->setName(QStringLiteral("ix"));
    index->getNewIndexColumn();
    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("T"));
    QDomElement element = index->doSave(&doc, &parent);
    EXPECT_EQ(element.parentNode(), parent);
    for (char const* absent : {"Unique", "Description", "DescriptionSize", "Annotation", "AnnotationSize"})
        EXPECT_FALSE(element.hasAttribute(QString::fromLatin1(absent))) << absent;
    EXPECT_TRUE(element.hasAttribute(QStringLiteral("NextOID")));
    QList<QDomElement> columns = childElements(element, QStringLiteral("PMIndexColumn"));
    ASSERT_EQ(columns.size(), 1);
    EXPECT_FALSE(columns[0].hasAttribute(QStringLiteral("Name")));
    EXPECT_FALSE(columns[0].hasAttribute(QStringLiteral("Code")));
    // Order is written even when empty. attribute() returns an empty string for a missing
    // attribute too, so hasAttribute is needed to tell the two apart.
    EXPECT_TRUE(columns[0].hasAttribute(QStringLiteral("Order")));
    EXPECT_EQ(columns[0].attribute(QStringLiteral("Order")), QString());
    EXPECT_GT(columns[0].attribute(QStringLiteral("OID")).toInt(), 0);
}

TEST(IndexXmlTest, ReadingCurrentAndOlderElements)
{
    struct Case {
        char const* xml;
        // The older attribute gives way to the current one: Name='new' name='old' gives new.
        char const* name;
        // Unique counts by being there, so Unique='0' gives true. The older unique is passed over
        // when the element has a Name, as the second case shows.
        bool unique;
        QStringList columns;
        // An index column prefers the current attributes as well: Order='ASC' beats order='DESC'.
        // Without either the order is empty.
        QStringList orders;
        // A description counts only together with its size, as with kept and 4; without
        // DescriptionSize the text is dropped.
        char const* description;
        // Null means no message at all. The XML comment is skipped silently, while the unknown
        // element Other is reported and the column after it is still read.
        char const* message;
    };
    Case const cases[] = {
        {"<PMIndex name='old' unique='1'><indexcolumn name='a' order='DESC'/></PMIndex>", "old", true, {"a"},
         {"DESC"}, "", nullptr},
        {"<PMIndex Name='new' name='old' unique='1'/>", "new", false, {}, {}, "", nullptr},
        {"<PMIndex Name='ix' Unique='0'/>", "ix", true, {}, {}, "", nullptr},
        {"<PMIndex Name='ix' Description='lost'/>", "ix", false, {}, {}, "", nullptr},
        {"<PMIndex Name='ix' Description='kept' DescriptionSize='4'/>", "ix", false, {}, {}, "kept", nullptr},
        {"<PMIndex Name='ix'><PMIndexColumn Name='b' name='a' order='DESC' Order='ASC'/></PMIndex>", "ix", false,
         {"b"}, {"ASC"}, "", nullptr},
        {"<PMIndex Name='ix'><!-- note --><Other/><PMIndexColumn Name='a'/></PMIndex>", "ix", false, {"a"}, {""},
         "", "Unknown XML element discarded (Other)"},
        {"<PMIndex Name='ix'><PMIndexColumn Name='zz'/></PMIndex>", "ix", false, {"zz"}, {""}, "",
         "Unable to find column (zz) in table (T)"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.xml);
        Project project;
        PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {"a", "b"});
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(QString::fromLatin1(c.xml)));
        QDomElement element = doc.documentElement();
        PMIndex* index = table->getNewIndex();
        Diagnostics::Capture messages;
        index->doLoad(&element);
        EXPECT_EQ(index->getName(), QString::fromLatin1(c.name));
        EXPECT_EQ(index->getUnique(), c.unique);
        EXPECT_EQ(index->getDescription(), QString::fromLatin1(c.description));
        QStringList names;
        QStringList orders;
        for (PMIndexColumn* column : indexColumns(index)) {
            names.append(column->getName());
            orders.append(column->getOrder());
            // The elements carry no OID, so loading has to give each column one.
            EXPECT_GT(column->getOID(), 0);
        }
        EXPECT_EQ(names, c.columns);
        EXPECT_EQ(orders, c.orders);
        EXPECT_EQ(messages.texts().size(), c.message ? 1 : 0) << qPrintable(messages.texts().join('\n'));
        if (c.message) {
            EXPECT_TRUE(messages.contains(QString::fromLatin1(c.message)));
        }
        // An older element is written back in the current form.
        QDomElement saved = index->doSave(&doc, &element);
        // The new element is appended to the loaded one, which still holds any old indexcolumn, so
        // the search is limited to saved.
        EXPECT_TRUE(childElements(saved, QStringLiteral("indexcolumn")).isEmpty());
        EXPECT_EQ(childElements(saved, QStringLiteral("PMIndexColumn")).size(), c.columns.size());
    }
}

TEST(IndexXmlTest, IdsAreReadOrTakenFromTheHolder)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {"a", "b"});
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<PMIndex Name='ix' NextOID='12'><PMIndexColumn Name='a' OID='3'"
                                              " NextOID='5'/><PMIndexColumn Name='b'/></PMIndex>")));
    QDomElement element = doc.documentElement();
    PMIndex* index = table->getNewIndex();
    index->doLoad(&element);
    EXPECT_GT(index->getOID(), 0);
    QList<PMIndexColumn*> columns = indexColumns(index);
    ASSERT_EQ(columns.size(), 2);
    EXPECT_EQ(columns[0]->getOID(), 3);
    EXPECT_EQ(columns[0]->getNextOID(false), 5);
    // b has no OID and takes the index's NextOID, 12, which moves on to 13. The 3 read for a does
    // not touch that counter.
    EXPECT_EQ(columns[1]->getOID(), 12);
    EXPECT_EQ(index->getNextOID(false), 13);
}

TEST(IndexXmlTest, UsedRulesAreLinkedBackAndCarriedOnce)
{
    for (bool carry : {false, true}) {
        SCOPED_TRACE(carry ? "save-used on" : "save-used off");
        Project project;
        PMModel* model = project.model;
        PMRule* rule = model->getNewRule();
        rule->setName(QStringLiteral("R"));
        PMTableNormal* table = addTable(model, QStringLiteral("T"), {"a"});
        QList<PMIndex*> indexes;
        for (char const* name : {"ix1", "ix2"}) {
            PMIndex* index = table->getNewIndex();
            index->setName(QString::fromLatin1(name));
            index->doUsesAdd(rule);
            rule->doUsedByAdd(index);
            indexes.append(index);
        }
        model->doPreSave();

        QDomDocument doc;
        QDomElement used = doc.createElement(QStringLiteral("Used"));
        // These three calls come before the first doSave: the switch, the element that collects
        // the used objects, and the clearing of what was carried before.
        model->setSaveUsed(carry);
        model->setSaveUsedElement(used);
        model->doClearSaveUsed();
        QDomElement parent = doc.createElement(QStringLiteral("T"));
        for (PMIndex* index : indexes) {
            QDomElement element = index->doSave(&doc, &parent);
            QList<QDomElement> uses = childElements(element, QStringLiteral("Uses"));
            ASSERT_EQ(uses.size(), 1);
            EXPECT_EQ(uses[0].attribute(QStringLiteral("Path")), rule->getPathString(model));
            EXPECT_EQ(uses[0].attribute(QStringLiteral("Class")), QStringLiteral("PMRule"));
            EXPECT_EQ(uses[0].attribute(QStringLiteral("Name")), QStringLiteral("R"));
        }
        model->setSaveUsed(false);
        // Both indexes use R, yet it is carried once, not twice; each index still has its own Uses
        // element.
        EXPECT_EQ(used.elementsByTagName(QStringLiteral("PMRule")).count(), carry ? 1 : 0);

        // Read back into a fresh index of the same table and resolved.
        QDomElement element = parent.firstChildElement(QStringLiteral("PMIndex"));
        PMIndex* back = table->getNewIndex();
        back->doLoad(&element);
        Diagnostics::Capture messages;
        // doPostLoad finds the target of the reference in the same model, so the list holds the
        // very rule made above, not a copy.
        back->doPostLoad(false);
        EXPECT_EQ(back->getListUses(), ModelList{rule});
        EXPECT_TRUE(rule->getListUsedBy().contains(back));
        EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
    }
}

} // namespace
