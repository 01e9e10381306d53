/*
 * Compares the HTML that getExportDescription returns for indexes, index columns, reference lines
 * and their column pairs with the full expected text. Outside the pair test that text is put
 * together from start, the description, details, one row for each property and the end of the
 * table, so a changed blank or line break fails too. Names and values are expected escaped, while
 * tags inside a description are expected to be gone.
 */
#include "ReferenceSupport.h"

#include "PMIndex.h"
#include "PMIndexColumn.h"

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

QString const start = QStringLiteral("<B>Description</B>\n<BR><BR>\n");
QString const details = QStringLiteral("<BR><BR>\n<B>Details</B><BR><BR>\n<TABLE BORDER=\"1\">\n");
QString const mark = QStringLiteral("<img src=\"CheckMark.png\" border=0>");

// value goes in as it is, so callers pass text that is already escaped.
QString row(char const* label, QString const& value)
{
    return QStringLiteral("  <TR><TD>") + QLatin1String(label) + QStringLiteral("</TD><TD>") + value +
           QStringLiteral("</TD></TR>\n");
}

TEST(KeyFragmentTest, IndexAndIndexColumn)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {QStringLiteral("a")});
    PMIndex* index = table->getNewIndex();
    PMIndexColumn* column = index->getNewIndexColumn();
    column->setName(QStringLiteral("a"));
    column->setOrder(QStringLiteral("DESC"));
    column->setDescription(QStringLiteral("<i>newest</i> first"));
    // An index that is not unique still has the row, with nothing between the CENTER tags.
    EXPECT_EQ(index->getExportDescription(nullptr),
              start + details + row("Unique", QStringLiteral("<CENTER></CENTER>")) + QStringLiteral("</TABLE>\n"));
    index->setUnique(true);
    // A bare ampersand in a description is escaped, whereas the tags in the column's description
    // vanish and leave "newest first".
    index->setDescription(QStringLiteral("a & b"));
    EXPECT_EQ(index->getExportDescription(nullptr), start + QStringLiteral("a &amp; b") + details +
                                                        row("Unique", QStringLiteral("<CENTER>") + mark +
                                                                          QStringLiteral("</CENTER>")) +
                                                        QStringLiteral("</TABLE>\n"));
    EXPECT_EQ(column->getExportDescription(nullptr), start + QStringLiteral("newest first") + details +
                                                         row("Order", QStringLiteral("DESC")) +
                                                         QStringLiteral("</TABLE>\n"));
}

TEST(KeyFragmentTest, PairShowsItsExpression)
{
    struct Case {
        // The pair %1 and %2 shows that names are not taken for placeholders: filling "%1 = %2" by
        // two chained arg calls would turn %1 into itself and then into %2, giving "%2 = %2".
        char const* child;
        // An empty parent leaves the equals sign and the blank after it.
        char const* parent;
        char const* description;
        char const* expected;
    } const cases[] = {
        {"pid", "id", "", "<B>Description</B>\n<BR><BR>\n<BR><BR>\n<B>Expression</B><BR><BR>\npid = id\n"},
        {"a<b", "", "x <b>y</b>", "<B>Description</B>\n<BR><BR>\nx y<BR><BR>\n<B>Expression</B><BR><BR>\na&lt;b = \n"},
        {"%1", "%2", "", "<B>Description</B>\n<BR><BR>\n<BR><BR>\n<B>Expression</B><BR><BR>\n%1 = %2\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.expected);
        reftest::Scene scene;
        scene.link({{QString::fromLatin1(c.child), QString::fromLatin1(c.parent)}});
        // first() needs a filled list, so link has to make the pair before this.
        auto* pair = static_cast<PMRefExpression*>(
            scene.key->getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1).first());
        pair->setDescription(QString::fromLatin1(c.description));
        EXPECT_EQ(pair->getExportDescription(nullptr), QString::fromLatin1(c.expected));
    }
}

TEST(ReferencePageTest, BodyShowsTheTablesAndTheKeysOptions)
{
    struct Case {
        char const* onDelete;
        char const* onUpdate;
        char const* match;
    } const cases[] = {
        {"", "", ""},
        {"CASCADE", "SET NULL", "FULL"},
        {"RESTRICT", "NO ACTION", "SIMPLE"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.onDelete);
        reftest::Scene scene;
        scene.link();
        scene.line->setDescription(QStringLiteral("Orders <b>of</b> a customer"));
        scene.key->setOnDelete(QString::fromLatin1(c.onDelete));
        scene.key->setOnUpdate(QString::fromLatin1(c.onUpdate));
        scene.key->setMatch(QString::fromLatin1(c.match));
        // The line's own options are those of older files; the key's win.
        scene.line->setOnDelete(QStringLiteral("LEGACY"));
        // LEGACY must not show even in the first case, where the key's option is empty: the row
        // stays empty and does not fall back to the line.
        EXPECT_EQ(scene.line->getExportDescription(nullptr),
                  start + QStringLiteral("Orders of a customer") + details + row("Child Table", QStringLiteral("C")) +
                      row("Parent Table", QStringLiteral("P")) + row("On Delete", QString::fromLatin1(c.onDelete)) +
                      row("On Update", QString::fromLatin1(c.onUpdate)) + row("Match", QString::fromLatin1(c.match)) +
                      QStringLiteral("</TABLE>\n"));
    }
}

TEST(ReferencePageTest, ALineWithoutKeyShowsItsOwnOptionsAndEscapesNames)
{
    reftest::Scene scene;
    scene.child->setName(QStringLiteral("<C>"));
    scene.parent->setName(QStringLiteral("P&Q"));
    // Set up straight from the two tables, with no key added, so the options can come only from
    // the line itself.
    PMReference* line = scene.model->getNewReference(QPoint(0, 0));
    line->doSetUp(scene.child, scene.parent);
    line->setOnDelete(QStringLiteral("CASCADE"));
    line->setMatch(QStringLiteral("\"FULL\""));
    // On Update was never set and still gets its row, with an empty value.
    EXPECT_EQ(line->getExportDescription(nullptr),
              start + details + row("Child Table", QStringLiteral("&lt;C&gt;")) +
                  row("Parent Table", QStringLiteral("P&amp;Q")) + row("On Delete", QStringLiteral("CASCADE")) +
                  row("On Update", QString()) + row("Match", QStringLiteral("&quot;FULL&quot;")) +
                  QStringLiteral("</TABLE>\n"));
}

} // namespace
