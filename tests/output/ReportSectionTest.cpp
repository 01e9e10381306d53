/*
 * Checks the text lines that the sections of a model's report and the entries of its objects
 * print. Each test builds a small model, runs one printing method against a recording report and
 * compares the recorded lines with the full expected list, so order, empty lines and trimming all
 * count. Recorded lines start with "B:" or "N:", some end in "/w", and a picture is recorded as
 * its size or kept for looking at its pixels. Most tests go through the fixture's print helper,
 * which makes a fresh report for each call.
 */
#include <gtest/gtest.h>

#include "ReportSupport.h"
#include "TestModel.h"

#include "PMIndex.h"
#include "PMIndexColumn.h"

#include <functional>

using reporttest::RecordingReport;

namespace {

// A title block is three "B:" lines with the title between two empty ones, so "VIEWS" gives "B:",
// "B:VIEWS", "B:".
QStringList const titleOf(QString const& title)
{
    return {QStringLiteral("B:"), QStringLiteral("B:") + title, QStringLiteral("B:")};
}

// A column whose definition text is its name and a type, as a module's is.
class SqlColumn : public PMColumn {
public:
    // Passing the table to the base class is what attaches the column, so the tests can create one
    // and find it again through the table.
    explicit SqlColumn(PMTableBase* table) : PMColumn(table) {}
    // The flag is ignored, so the text does not depend on how the report calls it. A column named
    // "c" gives "c INTEGER".
    QString getSQLCreate(bool) override { return getName() + QStringLiteral(" INTEGER"); }
};

class ReportSectionTest : public ::testing::Test {
protected:
    testcommon::Project project;
    // Taken from the project, which therefore has to be declared before it.
    TestModel* model = project.model;
    QTemporaryDir folder;

    // What the section printed; the report's font on entry is a normal one.
    QStringList print(std::function<void(PMReport*)> const& section)
    {
        // A new report per call starts with no lines, so one section's output cannot run into the
        // next. The file is only a place to print to, and its name is used again for each call.
        RecordingReport report(model, folder.filePath(QStringLiteral("section.pdf")));
        // An EXPECT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(report.Begin());
        section(&report);
        return report.lines;
    }
};

TEST_F(ReportSectionTest, ModelDetailsAreFivePairsAndTheTrimmedComment)
{
    model->setName(QStringLiteral("shop"));
    model->setDatabaseName(QStringLiteral("shopdb"));
    model->setAuthor(QStringLiteral("pm team"));
    // The blanks and the newline around the text must be gone in the output, which ends in
    // "N:Orders and stock/w".
    model->setComment(QStringLiteral("  Orders and stock \n"));
    // Each pair is a label, an empty line and a value, with another empty line before the next
    // label. The comment comes last and has no empty line after it.
    QStringList const expected = titleOf(QStringLiteral("MODEL")) + QStringList{
        QStringLiteral("N:Name:"), QStringLiteral("N:"), QStringLiteral("N:shop"), QStringLiteral("N:"),
        QStringLiteral("N:Database Type:"), QStringLiteral("N:"), QStringLiteral("N:TestDB"), QStringLiteral("N:"),
        QStringLiteral("N:Database:"), QStringLiteral("N:"), QStringLiteral("N:shopdb"), QStringLiteral("N:"),
        QStringLiteral("N:Author:"), QStringLiteral("N:"), QStringLiteral("N:pm team"), QStringLiteral("N:"),
        QStringLiteral("N:Comment:"), QStringLiteral("N:"), QStringLiteral("N:Orders and stock/w")};
    EXPECT_EQ(print([this](PMReport* r) { model->doPrintModelDetails(r); }), expected);

    // In the model's details an empty comment keeps its label and prints an empty text. The
    // entries of single objects leave the whole block out instead.
    model->setComment(QString());
    QStringList const empty = print([this](PMReport* r) { model->doPrintModelDetails(r); });
    // Guards the mid() call below, whose start would be negative for a shorter list.
    ASSERT_GE(empty.size(), 3);
    EXPECT_EQ(empty.mid(empty.size() - 3),
              (QStringList{QStringLiteral("N:Comment:"), QStringLiteral("N:"), QStringLiteral("N:/w")}));
}

TEST_F(ReportSectionTest, ListsNameEveryObjectOfTheirKindAndUnknownForAnEmptyName)
{
    testcommon::addTable(model, QStringLiteral("orders"));
    testcommon::addTable(model, QString());
    // A derived table must not appear in the table list, which expects the normal tables only.
    testcommon::addDerived(model, QStringLiteral("derived"));
    model->getNewView(QPoint())->setName(QStringLiteral("v_orders"));
    PMTableNormal* customers = testcommon::addTable(model, QStringLiteral("customers"));
    // Found by name and class, so the cast fits the object and first() has something to return.
    PMTableNormal* orders = static_cast<PMTableNormal*>(model->getModels(QStringLiteral("orders"), QString(),
                                                                           QStringLiteral("PMTableNormal"), -1)
                                                            .first());
    PMReference* glued = model->getNewReference(QPoint());
    glued->setName(QStringLiteral("fk_orders_customers"));
    // Set up between two tables, the reference is attached and gets listed. The last one below is
    // never set up and must be missing from the list.
    glued->doSetUp(orders, customers);
    PMReference* unnamed = model->getNewReference(QPoint());
    unnamed->doSetUp(customers, orders);
    model->getNewReference(QPoint())->setName(QStringLiteral("loose"));

    struct Case {
        char const* label;
        // Takes the model and the report as arguments, so the table of cases needs no captures.
        std::function<void(PMModel*, PMReport*)> section;
        QStringList expected;
    };
    Case const cases[] = {
        {"tables", [](PMModel* m, PMReport* r) { m->doPrintTableList(r); },
         titleOf(QStringLiteral("TABLES")) +
             QStringList{QStringLiteral("N:orders"), QStringLiteral("N:unknown"), QStringLiteral("N:customers")}},
        {"views", [](PMModel* m, PMReport* r) { m->doPrintViewList(r); },
         titleOf(QStringLiteral("VIEWS")) + QStringList{QStringLiteral("N:v_orders")}},
        // Once per line glued at its begin; a loose line is not attached.
        {"references", [](PMModel* m, PMReport* r) { m->doPrintReferenceList(r); },
         titleOf(QStringLiteral("REFERENCES")) +
             QStringList{QStringLiteral("N:fk_orders_customers"), QStringLiteral("N:unknown")}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(print([&](PMReport* r) { c.section(model, r); }), c.expected) << c.label;
    }
}

TEST_F(ReportSectionTest, AnEmptyModelPrintsTitleBlocksOnly)
{
    std::function<void(PMModel*, PMReport*)> const sections[] = {
        [](PMModel* m, PMReport* r) { m->doPrintTableList(r); },
        [](PMModel* m, PMReport* r) { m->doPrintViewList(r); },
        [](PMModel* m, PMReport* r) { m->doPrintReferenceList(r); },
        [](PMModel* m, PMReport* r) { m->doPrintTableDetails(r); },
        [](PMModel* m, PMReport* r) { m->doPrintViewDetails(r); },
    };
    // Runs parallel to the sections above: the same index must name the same section, and the loop
    // is bounded by this list.
    QStringList const titles = {QStringLiteral("TABLES"), QStringLiteral("VIEWS"), QStringLiteral("REFERENCES"),
                                QStringLiteral("TABLE DETAILS"), QStringLiteral("VIEW DETAILS")};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(print([&](PMReport* r) { sections[i](model, r); }), titleOf(titles.at(i))) << titles.at(i).toStdString();
}

TEST_F(ReportSectionTest, TheListAndModelSectionsLeaveTheFontTheyFound)
{
    testcommon::addTable(model, QStringLiteral("orders"));
    std::function<void(PMModel*, PMReport*)> const sections[] = {
        [](PMModel* m, PMReport* r) { m->doPrintModelDetails(r); },
        [](PMModel* m, PMReport* r) { m->doPrintTableList(r); },
        [](PMModel* m, PMReport* r) { m->doPrintViewList(r); },
        [](PMModel* m, PMReport* r) { m->doPrintReferenceList(r); },
    };
    // Family, size and style are all set, so a section that puts back some fixed font instead of
    // the one it found would be noticed.
    QFont entry(QStringLiteral("DejaVu Serif"), 13);
    entry.setItalic(true);
    for (auto const& section : sections) {
        QFont after;
        print([&](PMReport* r) {
            // Set inside the callback because the report exists only while print() runs. The font
            // must also be read there, while the painter is active.
            r->setFont(entry);
            section(model, r);
            after = r->getPainter()->font();
        });
        EXPECT_EQ(after, entry);
    }
}

TEST_F(ReportSectionTest, DetailSectionsPrintEachObjectsEntryAfterTheTitle)
{
    PMTableNormal* table = testcommon::addTable(model, QStringLiteral("orders"));
    table->setComment(QStringLiteral("Placed orders"));
    new SqlColumn(table);
    // The column was created without keeping a pointer, so it is looked up here. It is found under
    // the class name PMColumn even though its type is a subclass.
    table->getModels(QString(), QString(), QStringLiteral("PMColumn"), -1).first()->setName(QStringLiteral("id"));
    PMView* view = model->getNewView(QPoint(300, 0));
    view->setName(QStringLiteral("v_orders"));
    view->setDef(QStringLiteral("select id from orders"));

    QStringList const tables = print([this](PMReport* r) { model->doPrintTableDetails(r); });
    // The picture's size is taken from the table's own box, so the test does not depend on font
    // metrics.
    QRect const box = table->boundingRect().normalized();
    // The order within a table's entry is name, comment, picture, columns and then the heading of
    // the index list, which is printed even without an index. The three blanks after INTEGER are
    // the places of the absent key marks.
    QStringList const expectedTables = titleOf(QStringLiteral("TABLE DETAILS")) + QStringList{
        QStringLiteral("B:"), QStringLiteral("B:orders"),
        QStringLiteral("N:"), QStringLiteral("N:Comment:"), QStringLiteral("N:"), QStringLiteral("N:Placed orders/w"),
        QStringLiteral("picture %1x%2").arg(box.width()).arg(box.height()),
        QStringLiteral("N:id INTEGER   /w"),
        QStringLiteral("N:"), QStringLiteral("N:INDEXS (orders)"), QStringLiteral("N:")};
    EXPECT_EQ(tables, expectedTables);

    QStringList const expectedViews = titleOf(QStringLiteral("VIEW DETAILS")) + QStringList{
                  QStringLiteral("B:"), QStringLiteral("B:v_orders"),
                  QStringLiteral("N:"), QStringLiteral("N:Definition:"), QStringLiteral("N:"),
                  QStringLiteral("N:") + view->getDef().trimmed() + QStringLiteral("/w")};
    EXPECT_EQ(print([this](PMReport* r) { model->doPrintViewDetails(r); }), expectedViews);
}

// ---- the objects' entries -------------------------------------------------------------

TEST_F(ReportSectionTest, EntriesOfDomainsSequencesViewsAndStoredCode)
{
    struct Case {
        char const* label;
        QString name;
        QString comment;
        // Used for views and stored code only. The domain and sequence cases leave it empty
        // because their branches do not set it.
        QString definition;
        QStringList expected;
    };
    QStringList const heading = {QStringLiteral("B:"), QStringLiteral("B:item")};
    QStringList const commentBlock = {QStringLiteral("N:"), QStringLiteral("N:Comment:"), QStringLiteral("N:"),
                                      QStringLiteral("N:A note/w")};
    QStringList const definitionBlock = {QStringLiteral("N:"), QStringLiteral("N:Definition:"), QStringLiteral("N:"),
                                         QStringLiteral("N:begin end/w")};
    // A block is printed only when its text is not empty, so the expected entry is the heading
    // plus whichever blocks apply. The procedure case has both and also shows that blanks and
    // newlines around the definition are trimmed.
    Case const cases[] = {
        {"domain", QStringLiteral("item"), QStringLiteral("  A note\n"), QString(), heading + commentBlock},
        {"domain", QString(), QString(), QString(), {QStringLiteral("B:"), QStringLiteral("B:unknown")}},
        // Blanks are a comment: the test comes before the trimming.
        {"domain", QStringLiteral("item"), QStringLiteral("   "), QString(),
         heading + QStringList{QStringLiteral("N:"), QStringLiteral("N:Comment:"), QStringLiteral("N:"),
                               QStringLiteral("N:/w")}},
        {"sequence", QStringLiteral("item"), QStringLiteral("A note"), QString(), heading + commentBlock},
        {"sequence", QString(), QString(), QString(), {QStringLiteral("B:"), QStringLiteral("B:unknown")}},
        {"procedure", QStringLiteral("item"), QStringLiteral("A note"), QStringLiteral("\n begin end \n"),
         heading + commentBlock + definitionBlock},
        {"function", QStringLiteral("item"), QString(), QStringLiteral("begin end"), heading + definitionBlock},
        {"trigger", QString(), QString(), QString(), {QStringLiteral("B:"), QStringLiteral("B:unknown")}},
        {"view", QStringLiteral("item"), QStringLiteral("A note"), QString(), heading + commentBlock},
    };
    for (Case const& c : cases) {
        QString const kind = QLatin1String(c.label);
        // Name and comment are set through this common base after the branches, while setDef and
        // doPrint go through the concrete type inside them.
        MVCModel* object = nullptr;
        std::function<void(PMReport*)> entry;
        if (kind == QLatin1String("domain")) {
            PMDomain* domain = model->getNewDomain();
            entry = [domain](PMReport* r) { domain->doPrint(r); };
            object = domain;
        } else if (kind == QLatin1String("sequence")) {
            PMSequence* sequence = model->getNewSequence();
            entry = [sequence](PMReport* r) { sequence->doPrint(r); };
            object = sequence;
        } else if (kind == QLatin1String("view")) {
            PMView* view = model->getNewView(QPoint());
            view->setDef(c.definition);
            entry = [view](PMReport* r) { view->doPrint(r); };
            object = view;
        } else {
            // The casts give the three results one type, which the conditional operator needs.
            PMStoredCode* code = kind == QLatin1String("procedure")  ? static_cast<PMStoredCode*>(model->getNewProcedure())
                                 : kind == QLatin1String("function") ? static_cast<PMStoredCode*>(model->getNewFunction())
                                                                     : static_cast<PMStoredCode*>(model->getNewTrigger());
            code->setDef(c.definition);
            entry = [code](PMReport* r) { code->doPrint(r); };
            object = code;
        }
        // Set after the entry was built, which works because the lambda keeps a pointer and runs
        // only when print() calls it.
        object->setName(c.name);
        object->setComment(c.comment);
        EXPECT_EQ(print(entry), c.expected) << c.label << " '" << c.name.toStdString() << "'";
    }
}

TEST_F(ReportSectionTest, ColumnLinesCarryTheDefinitionTheKeyMarksAndTheComment)
{
    struct Case {
        bool primary;
        bool unique;
        bool foreign;
        char const* comment;
        char const* expected;
    };
    // Each key mark has its own place after a blank, even when it is absent, so "uk" alone stands
    // after two blanks. A comment adds one more blank before itself, and an empty one adds
    // nothing. The last case holds %1 and %2, which must come out as written and not be filled in
    // as place markers.
    Case const cases[] = {
        {false, false, false, "", "N:c INTEGER   /w"},
        {true, false, false, "", "N:c INTEGER pk  /w"},
        {false, true, false, "", "N:c INTEGER  uk /w"},
        {false, false, true, "", "N:c INTEGER   fk/w"},
        {true, true, true, "", "N:c INTEGER pk uk fk/w"},
        {true, false, true, "  the key \n", "N:c INTEGER pk  fk the key/w"},
        {false, false, false, "100%1 of %2", "N:c INTEGER    100%1 of %2/w"},
    };
    PMTableNormal* table = testcommon::addTable(model, QStringLiteral("t"));
    // The columns share one table and one name, so the lines are told apart by their order, which
    // must be the order of creation.
    for (Case const& c : cases) {
        auto* column = new SqlColumn(table);
        column->setName(QStringLiteral("c"));
        column->setPrimaryKey(c.primary);
        column->setUniqueKey(c.unique);
        column->setForeignKey(c.foreign);
        column->setComment(QString::fromUtf8(c.comment));
    }
    QStringList expected;
    for (Case const& c : cases)
        expected << QString::fromUtf8(c.expected);
    EXPECT_EQ(print([table](PMReport* r) { table->doPrintColumnDetails(r); }), expected);
}

TEST_F(ReportSectionTest, IndexListAndBlocks)
{
    // The table has no name at first, so the heading and the index blocks can show how each treats
    // an empty one.
    PMTableNormal* table = testcommon::addTable(model, QString(), {QStringLiteral("name"), QStringLiteral("created")});
    PMIndex* plain = table->getNewIndex();
    // Left without comment, columns or the unique flag, so its block goes straight from the
    // heading to the options and says "Unique - No".
    plain->setName(QStringLiteral("ix_plain"));
    PMIndex* unique = table->getNewIndex();
    // This index has no name but has the other parts, so its block shows their order: comment,
    // columns with their sort order, options.
    unique->setUnique(true);
    unique->setComment(QStringLiteral(" by name "));
    PMIndexColumn* first = unique->getNewIndexColumn();
    first->setName(QStringLiteral("name"));
    first->setOrder(QStringLiteral("ASC"));
    PMIndexColumn* second = unique->getNewIndexColumn();
    second->setName(QStringLiteral("created"));
    second->setOrder(QStringLiteral("DESC"));

    // The heading keeps the empty name; the blocks say "unknown".
    EXPECT_EQ(print([table](PMReport* r) { table->doPrintIndexList(r); }),
              (QStringList{QStringLiteral("N:"), QStringLiteral("N:INDEXS ()"), QStringLiteral("N:"),
                           QStringLiteral("N:ix_plain"), QStringLiteral("N:unknown")}));
    // Expected in both blocks, whatever else they hold.
    QStringList const options = {QStringLiteral("N:"), QStringLiteral("N:Options:"), QStringLiteral("N:")};
    QStringList const expectedBlocks = QStringList{QStringLiteral("B:"), QStringLiteral("B:unknown - ix_plain")} + options +
                  QStringList{QStringLiteral("N:Unique - No"), QStringLiteral("B:"), QStringLiteral("B:unknown - unknown"),
                              QStringLiteral("N:"), QStringLiteral("N:Comment:"), QStringLiteral("N:"),
                              QStringLiteral("N:by name/w"), QStringLiteral("N:"), QStringLiteral("N:name ASC"),
                              QStringLiteral("N:created DESC")} +
                  options + QStringList{QStringLiteral("N:Unique - Yes")};
    EXPECT_EQ(print([table](PMReport* r) { table->doPrintIndexDetails(r); }), expectedBlocks);

    // Named only now, after the checks on the empty name. The column added next has no name and
    // must be listed as "unknown" after the two named ones.
    table->setName(QStringLiteral("orders"));
    new SqlColumn(table);
    EXPECT_EQ(print([table](PMReport* r) { table->doPrintColumnList(r); }),
              (QStringList{QStringLiteral("N:"), QStringLiteral("N:COLUMNS (orders)"), QStringLiteral("N:"),
                           QStringLiteral("N:name"), QStringLiteral("N:created"), QStringLiteral("N:unknown")}));
}

TEST_F(ReportSectionTest, TheTablePictureIsTheBoxOnWhite)
{
    PMTableNormal* table = testcommon::addTable(model, QStringLiteral("orders"), {QStringLiteral("id")},
                                                QPoint(40, 30));
    QRect const box = table->boundingRect().normalized();
    // Made here instead of through print(), which hands back the lines only, while this test needs
    // the recorded pictures.
    RecordingReport report(model, folder.filePath(QStringLiteral("picture.pdf")));
    ASSERT_TRUE(report.Begin());
    table->doPrint(&report);
    ASSERT_EQ(report.pictures.size(), 1);
    QImage const picture = report.pictures.first().toImage();
    // QRect::right() is left + width - 1, so the + 1 gives the full width. A box from 40 to 139 is
    // 100 pixels wide.
    EXPECT_EQ(picture.size(), QSize(box.right() - box.left() + 1, box.bottom() - box.top() + 1));
    // Drawn from its own corner: the frame's pixels are at the picture's edge.
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                ++dark;
    EXPECT_GT(dark, 0);
    // The corner is dark only if the drawing starts at the box's own corner. Drawn at the table's
    // place in the diagram, (40, 30), the frame would be shifted inwards and the corner left
    // white.
    EXPECT_LT(qGray(picture.pixel(0, 0)), 128);
}

} // namespace
