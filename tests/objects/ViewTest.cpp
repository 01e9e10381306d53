/*
 * Checks the view object itself: how a definition is split into columns and tables and stored in
 * formatted form, how the lists behave when set directly, and what the view reports to the
 * dependency tree and to validation. Setting the definition always formats the text, but fills the
 * lists only while the view's parse switch is on, so most tests choose the switch first. The
 * validation tests load a level's rules into the model, build views and compare the findings as
 * ordered texts.
 */
#include "TestModel.h"

#include "PMFlags.h"
#include "PMView.h"
#include "PMViewDefinition.h"

#include <gtest/gtest.h>

#include <QTreeWidgetItem>

#include <functional>

using namespace testcommon;

namespace {

// Sets the switch explicitly, because a new view otherwise takes it from the model's create
// options.
PMView* newView(PMModel* model, bool parse)
{
    PMView* view = model->getNewView(QPoint(0, 0));
    view->setParse(parse);
    return view;
}

// The table and the definition's pieces are the parse's; the stored text is
// the formatter's.
TEST(ViewDefinition, ParseAndFormatWithTheSwitchOn)
{
    struct Case {
        char const* what;
        QString text;
        QStringList columns;
        QStringList tables;
        // What getDef returns afterwards, which differs from the input wherever the formatter
        // moved a line or changed the case of a word.
        QString stored;
    };
    // Exactly at the limit for a table piece. One more character and the parse leaves the table
    // out of the list, though the stored text still has it.
    QString const x32(32, QLatin1Char('x'));
    // The formatter starts a new line after a comma and before from, where, join and and, and
    // writes these words in lower case; SELECT keeps its case. The lists come from the text as it
    // was given: "t1 JOIN t2" stays in capitals in the table piece while the stored text has
    // "join". Literals, quoted names and comments are passed over whole, so commas and keywords in
    // them neither split nor break a line.
    Case const cases[] = {
        {"empty", "", {}, {}, ""},
        {"no SELECT, even with a FROM", "UPDATE x FROM t", {}, {}, "UPDATE x \nfrom t"},
        {"columns, tables and a WHERE", "select a, b from t1, t2 where x = 1", {"a", "b"}, {"t1", "t2"},
         "select a,\n b \nfrom t1,\n t2 \nwhere x = 1"},
        {"the four words in any case", "SELECT a, b FROM t WHERE x = 1 AND y = 2", {"a", "b"}, {"t"},
         "SELECT a,\n b \nfrom t \nwhere x = 1 \nand y = 2"},
        {"no FROM: the rest is columns", "SELECT a, b + 1,, c", {"a", "b + 1", "c"}, {}, "SELECT a,\n b + 1,\n ,\n c"},
        {"a JOIN stays in the table piece", "SELECT a FROM t1 JOIN t2 ON t1.id = t2.id", {"a"},
         {"t1 JOIN t2 ON t1.id = t2.id"}, "SELECT a \nfrom t1 \njoin t2 ON t1.id = t2.id"},
        {"a table piece of 32 characters", "SELECT a FROM " + x32, {"a"}, {x32}, "SELECT a \nfrom " + x32},
        {"one of 33 is dropped", "SELECT a FROM " + x32 + "y", {"a"}, {}, "SELECT a \nfrom " + x32 + "y"},
        {"the asterisk", "SELECT * FROM t", {"*"}, {"t"}, "SELECT * \nfrom t"},
        {"keywords inside names are letters", "SELECT a, fromdate, valid_from, brand FROM t", {"a", "fromdate", "valid_from", "brand"},
         {"t"}, "SELECT a,\n fromdate,\n valid_from,\n brand \nfrom t"},
        {"brand keeps its and", "SELECT brand FROM t", {"brand"}, {"t"}, "SELECT brand \nfrom t"},
        {"qualified names", "SELECT t.from, x.and FROM t, x", {"t.from", "x.and"}, {"t", "x"},
         "SELECT t.from,\n x.and \nfrom t,\n x"},
        {"words against marks are whole", "SELECT (a)and(b) FROM(t)WHERE(c)", {"(a)and(b)"}, {"(t)"},
         "SELECT (a) \nand(b) \nfrom(t) \nwhere(c)"},
        {"commas and words inside literals", "SELECT 'a, from b' AS x, n FROM t WHERE y = 'and, join  where'",
         {"'a, from b' AS x", "n"}, {"t"}, "SELECT 'a, from b' AS x,\n n \nfrom t \nwhere y = 'and, join  where'"},
        {"a doubled quote stays inside the literal", "SELECT 'it''s, from' FROM t", {"'it''s, from'"}, {"t"},
         "SELECT 'it''s, from' \nfrom t"},
        {"quoted identifiers of three kinds", "SELECT \"from\", [select, and], `a,b` FROM [t, u] WHERE \"x\"\"y\" = 1",
         {"\"from\"", "[select, and]", "`a,b`"}, {"[t, u]"},
         "SELECT \"from\",\n [select, and],\n `a,b` \nfrom [t, u] \nwhere \"x\"\"y\" = 1"},
        {"white space inside a literal is kept", "SELECT  'a   b\tc\nd'\t\nFROM   t", {"'a   b\tc\nd'"}, {"t"},
         "SELECT 'a   b\tc\nd' \nfrom t"},
        {"an unclosed literal runs to the end", "SELECT 'a, from t", {"'a, from t"}, {}, "SELECT 'a, from t"},
        {"non-ASCII names", "SELECT prix_été, größe, éand FROM tëst", {"prix_été", "größe", "éand"}, {"tëst"},
         "SELECT prix_été,\n größe,\n éand \nfrom tëst"},
        {"a comma without a blank gets one", "SELECT a,b FROM t,u", {"a", "b"}, {"t", "u"},
         "SELECT a,\n b \nfrom t,\n u"},
        {"a word after a comma", "SELECT a, from t", {"a"}, {"t"}, "SELECT a,\nfrom t"},
        {"SELECT alone", "SELECT", {}, {}, "SELECT"},
        {"SELECT and FROM alone", "SELECT FROM", {}, {}, "SELECT \nfrom"},
        {"a FROM before the SELECT", "x FROM y SELECT a FROM t", {"a"}, {"t"}, "x \nfrom y SELECT a \nfrom t"},
        {"WHERE without tables", "SELECT a FROM WHERE", {"a"}, {}, "SELECT a \nfrom \nwhere"},
        {"a trailing comma", "SELECT a, FROM t,", {"a"}, {"t"}, "SELECT a,\nfrom t,"},
        {"SELECT as part of a word", "SELECTED a FROM t", {}, {}, "SELECTED a \nfrom t"},
        {"a line comment ends its line", "SELECT a, -- first, from\n b FROM t -- last  \n WHERE x = 1", {"a", "b"},
         {"t"}, "SELECT a,\n -- first, from\nb \nfrom t -- last\nwhere x = 1"},
        {"a quote or keyword inside a block comment", "SELECT a /* don't, from */, b FROM t WHERE x=1", {"a", "b"},
         {"t"}, "SELECT a /* don't, from */,\n b \nfrom t \nwhere x=1"},
        {"a comment line of its own first", "-- header\nSELECT a FROM t", {"a"}, {"t"}, "-- header\nSELECT a \nfrom t"},
        {"an unclosed block comment runs to the end", "SELECT a /* b, from t", {"a"}, {}, "SELECT a /* b, from t"},
    };
    Project project;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new view, so no list can carry over from the case before, even though
        // the project is shared.
        PMView* view = newView(project.model, true);
        view->setDef(c.text);
        EXPECT_EQ(view->getColumns(), c.columns);
        EXPECT_EQ(view->getTables(), c.tables);
        EXPECT_EQ(view->getDef(), c.stored);
        // The stored form is a fixed point of the formatting.
        EXPECT_EQ(PMViewDefinition::format(c.stored), c.stored);
        // Formatting on request finds the text already in its final form and must leave it alone.
        view->setDefFormatted();
        EXPECT_EQ(view->getDef(), c.stored);
        // The same text again gives the same view.
        view->setDef(c.text);
        // The lists are replaced and not extended: for "SELECT a, b FROM t" a second call must
        // still give two columns, not four.
        EXPECT_EQ(view->getColumns(), c.columns);
        EXPECT_EQ(view->getTables(), c.tables);
        EXPECT_EQ(view->getDef(), c.stored);
    }
}

// Feeds the formatted text back in, as happens when a stored definition is set again. The text
// must stay the same, but the pieces are now cut from text with line breaks in it.
TEST(ViewDefinition, TheStoredTextParsesWithItsLineBreaks)
{
    struct Case {
        QString text;
        QStringList columns;
        QStringList tables;
    };
    // In the first case the break before join becomes part of the table piece, because white space
    // within a piece is kept. The last case shows that the parse does not count parentheses: the
    // comma in f(a, 'x') gives the two pieces "f(a" and "'x')".
    Case const cases[] = {
        {"SELECT a FROM t1 JOIN t2 ON t1.id = t2.id", {"a"}, {"t1 \njoin t2 ON t1.id = t2.id"}},
        {"SELECT brand FROM t", {"brand"}, {"t"}},
        {"SELECT f(a, 'x'), b FROM t WHERE a = 1 AND b = 2", {"f(a", "'x')", "b"}, {"t"}},
    };
    Project project;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PMView* view = newView(project.model, true);
        view->setDef(c.text);
        // A copy of the formatted text, needed for the comparison after it has been set a second
        // time.
        QString const stored = view->getDef();
        view->setDef(stored);
        EXPECT_EQ(view->getDef(), stored);
        EXPECT_EQ(view->getColumns(), c.columns);
        EXPECT_EQ(view->getTables(), c.tables);
    }
}

// The lists are filled with names that do not occur in the definition, so any parsing would show
// at once.
TEST(ViewDefinition, WithTheSwitchOffTheListsStayAndTheTextIsFormatted)
{
    Project project;
    PMView* view = newView(project.model, false);
    view->setTables({QStringLiteral("t9")});
    view->setColumns({QStringLiteral("c9")});
    // The blanks at both ends disappear and the breaks are put in, so formatting and trimming do
    // not depend on the switch.
    view->setDef(QStringLiteral("  select a,b from t  "));
    EXPECT_EQ(view->getDef(), QStringLiteral("select a,\n b \nfrom t"));
    EXPECT_EQ(view->getTables(), QStringList{"t9"});
    EXPECT_EQ(view->getColumns(), QStringList{"c9"});
}

TEST(ViewDefinition, TheSwitchStartsFromTheModelsCreateOption)
{
    Project project;
    // A reference into the model, so that changing the bits here changes what the next new view
    // reads.
    unsigned int& options = project.model->getCreateOption();
    options |= PMFlags::CreateParseViews;
    EXPECT_TRUE(project.model->getNewView(QPoint(0, 0))->getParse());
    // The flag is made unsigned before it is inverted, so the mask has the type of the options and
    // clears this one bit only.
    options &= ~unsigned(PMFlags::CreateParseViews);
    PMView* view = project.model->getNewView(QPoint(0, 0));
    EXPECT_FALSE(view->getParse());
    // The other two switches have their own starting values: creating is on and dropping is off.
    EXPECT_TRUE(view->getIsCreateSQLCreate());
    EXPECT_FALSE(view->getIsCreateSQLDrop());
}

TEST(ViewLists, ColumnsAreTakenAsTheyStandAndReplacedAsAWhole)
{
    Project project;
    PMView* view = newView(project.model, false);
    // Longer than the 32 characters the parse accepts, to show that the limit belongs to the parse
    // and not to setTables. Blanks and duplicates are kept as well.
    QString const longName(40, QLatin1Char('t'));
    view->setTables({longName, QStringLiteral(" t "), longName});
    EXPECT_EQ(view->getTables(), QStringList({longName, " t ", longName}));

    view->setColumns({QStringLiteral("a"), QString(), QStringLiteral(" b")});
    EXPECT_EQ(view->getColumns(), QStringList({"a", "", " b"}));
    view->setColumns({QStringLiteral("z")});
    EXPECT_EQ(view->getColumns(), QStringList{"z"});
    // The columns are objects of their own below the view. After three names were replaced by one,
    // a single object may be left.
    EXPECT_EQ(view->getModels(QString(), QString(), QStringLiteral("PMViewColumn"), -1).size(), 1);
    auto* column = static_cast<PMViewColumn*>(view->getModels(QString(), QString(), QStringLiteral("PMViewColumn"), -1).first());
    EXPECT_EQ(column->getView(), view);
    // The view is the column's QObject parent, so the column is deleted together with it.
    EXPECT_EQ(column->parent(), view);
}

// The view has columns and a table, yet they add no rows below its own.
TEST(ViewDependencies, OneRowWithoutChildren)
{
    Project project;
    PMView* view = newView(project.model, true);
    view->setName(QStringLiteral("v"));
    view->setOID(7);
    view->setDef(QStringLiteral("SELECT a, b FROM t"));
    // Lives on the stack and owns the row that is added to it, so the row is released when the
    // test ends.
    QTreeWidgetItem root;
    QTreeWidgetItem* row = view->getDependencies(&root);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parent(), &root);
    EXPECT_EQ(row->text(0), QStringLiteral("v"));
    EXPECT_EQ(row->text(1), QStringLiteral("PMView"));
    // The third text is the object's address written as a signed decimal number, followed by its
    // id in the fourth.
    EXPECT_EQ(row->text(2), QString::asprintf("%ld", reinterpret_cast<long>(view)));
    EXPECT_EQ(row->text(3), QStringLiteral("7"));
    EXPECT_EQ(row->childCount(), 0);
}

// ---- validation ---------------------------------------------------------------------------

void useLevel(PMModel* model, MVCModel::enumValidationLevels level)
{
    // The list is emptied before it is filled, so that it holds the rules of the requested level
    // alone.
    model->doClearValidations();
    PMView::getValidations(level, &model->getValidationList());
}

QStringList validate(MVCModel* object)
{
    // Created before doValidate so that it is in place when the findings are reported; they are
    // returned in the order they came.
    FindingRecorder recorder(object);
    VTLObjectPathList const path{VTLObjectPathItem(VTLObjectPathItem::TypeOID, 1)};
    object->doValidate(VTLObjectPathItem::TypeObject, path);
    return recorder.texts();
}

// Sets the five fields that the high level asks for, so a test can take one away and expect just
// that finding. Parsing is off, as the lists play no part in it.
PMView* completeView(PMModel* model, QString const& name, QString const& code)
{
    PMView* view = newView(model, false);
    view->setName(name);
    view->setCode(code);
    view->setComment(QStringLiteral("c"));
    view->setDescription(QStringLiteral("d"));
    view->setDef(QStringLiteral("SELECT a FROM t"));
    return view;
}

TEST(ViewValidation, FindingsPerLevelAndCase)
{
    struct Case {
        char const* what;
        MVCModel::enumValidationLevels level;
        std::function<PMView*(PMModel*)> build;
        // Compared as a whole, so the order of the findings and the absence of others are checked
        // too.
        QStringList expected;
    };
    auto bare = [](PMModel* m) { return newView(m, false); };
    // The level decides both what is checked and how serious it is. A missing name is not reported
    // at low, is information at medium and a warning at high, while comment and description are
    // checked only at high. The name in parentheses stays empty when the view has none.
    Case const cases[] = {
        {"bare view, low", MVCModel::ValidationLow, bare, {}},
        {"bare view, medium", MVCModel::ValidationMedium, bare,
         {"Information: View name missing ()", "Information: View code missing ()",
          "Information: View definition missing ()"}},
        {"bare view, high", MVCModel::ValidationHigh, bare,
         {"Warning: View name missing ()", "Warning: View code missing ()", "Information: View comment missing ()",
          "Information: View description missing ()", "Warning: View definition missing ()"}},
        {"complete view", MVCModel::ValidationHigh,
         [](PMModel* m) { return completeView(m, QStringLiteral("v"), QStringLiteral("V")); }, {}},
        {"empty definition", MVCModel::ValidationHigh,
         [](PMModel* m) {
             PMView* view = completeView(m, QStringLiteral("orders_open"), QStringLiteral("OO"));
             // Formatting trims the three blanks to nothing, so the view counts as having no
             // definition.
             view->setDef(QStringLiteral("   "));
             return view;
         },
         {"Warning: View definition missing (orders_open)"}},
        {"name and code elsewhere: name first, both with the name", MVCModel::ValidationMedium,
         [](PMModel* m) {
             // This view stays in the model only as the one to collide with; the second is
             // returned and validated.
             completeView(m, QStringLiteral("v"), QStringLiteral("V"));
             return completeView(m, QStringLiteral("v"), QStringLiteral("V"));
         },
         {"Information: View name duplicate (v)", "Information: View code duplicate (v)"}},
        {"no name: only the code is probed", MVCModel::ValidationHigh,
         [](PMModel* m) {
             // Two empty names do not count as duplicates, so besides the missing name only the
             // shared code is reported.
             completeView(m, QString(), QStringLiteral("V"));
             return completeView(m, QString(), QStringLiteral("V"));
         },
         {"Warning: View name missing ()", "Warning: View code duplicate ()"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A project per case keeps views of earlier cases from turning up as duplicates.
        Project project;
        useLevel(project.model, c.level);
        EXPECT_EQ(validate(c.build(project.model)), c.expected);
    }
}

TEST(ViewValidation, ARuleSetToEmptyIsSkipped)
{
    Project project;
    useLevel(project.model, MVCModel::ValidationHigh);
    // Has to follow useLevel, which would otherwise fill the list anew and undo the change. An
    // empty value switches the rule off.
    project.model->getValidationProperty(QStringLiteral("View definition missing"))->setValue(QString());
    PMView* view = completeView(project.model, QStringLiteral("v"), QStringLiteral("V"));
    // At this level an empty definition normally gives a warning; the rest of the view is
    // complete, so an empty result shows that the rule was skipped.
    view->setDef(QString());
    EXPECT_EQ(validate(view), QStringList());
}

} // namespace
