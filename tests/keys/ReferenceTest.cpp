/*
 * Tests the reference line in memory: how it glues to two tables, flips, finds its key, hands SQL
 * and dialog requests on to that key, and reports validation findings. Most tests take a fresh
 * Scene, call link() when a complete line is needed, and then look at the line, the tables' glue
 * handles and the key together. Expected reports are read through a Diagnostics::Capture that must
 * exist before the call being tested. The validation tests load the rules into the model first,
 * since doValidate works from that list.
 */
#include "ReferenceSupport.h"

#include "Diagnostics.h"
#include "ExceptionHandler.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTreeWidgetItem>

#include <memory>

using namespace testcommon;
using reftest::Scene;

namespace {

// A key whose texts tell which flag it was asked with.
class EchoKey : public PMKey {
public:
    using PMKey::PMKey;
    // The digit echoes the flag, so a caller that passes its own argument on can be told from one
    // that always passes false.
    QString getSQLCreate(bool forScript) override { return forScript ? QStringLiteral("c1") : QStringLiteral("c0"); }
    QString getSQLDrop(bool forScript) override { return forScript ? QStringLiteral("d1") : QStringLiteral("d0"); }
};

// Right and bottom of a QRect lie one short of left + width and top + height, so a box at (0, 0)
// of 200 x 100 has its centre at (99, 49). The integer division cuts toward zero, which matters
// for boxes at negative positions.
QPoint centre(QRect const& r)
{
    return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
}

TEST(Reference, ANewLineShowsItsExpressionAndGoesIntoTheCreateScriptOnly)
{
    Project project;
    PMReference* line = project.model->getNewReference(QPoint(0, 0));
    EXPECT_EQ(line->getTextField(), 3);
    EXPECT_TRUE(line->getIsCreateSQLCreate());
    EXPECT_FALSE(line->getIsCreateSQLDrop());
    EXPECT_FALSE(line->getIsCreateSQLCreateManual());
    EXPECT_FALSE(line->getIsCreateSQLDropManual());
    EXPECT_EQ(line->getLineMode(), 2);
    EXPECT_TRUE(line->getGlueBegin());
    EXPECT_TRUE(line->getGlueEnd());
    EXPECT_EQ(line->getHighlight(), project.model->getHighlight());
    EXPECT_TRUE(line->getModels(QString(), QString(), QStringLiteral("PMRefExpression"), -1).isEmpty());
    EXPECT_TRUE(line->getOnDelete().isEmpty() && line->getOnUpdate().isEmpty() && line->getMatch().isEmpty());
    // Both ends free.
    EXPECT_EQ(line->getChildTable(), QString());
    EXPECT_EQ(line->getParentTable(), QString());
    EXPECT_EQ(line->getChildTableObject(), nullptr);
    // Without a key there is nothing to take SQL from, so both texts below are empty even when the
    // script flag is true.
    EXPECT_EQ(line->getKey(), nullptr);
    EXPECT_EQ(line->getSQLCreate(true), QString());
    EXPECT_EQ(line->getSQLDrop(true), QString());
}

TEST(Reference, SetUpBetweenTwoTablesGluesCentreToCentre)
{
    Scene s;
    s.link();
    EXPECT_EQ(s.line->getPoints().first(), centre(s.child->boundingRect()));
    EXPECT_EQ(s.line->getPoints().last(), centre(s.parent->boundingRect()));
    EXPECT_EQ(s.line->getChildTableObject(), s.child);
    EXPECT_EQ(s.line->getParentTableObject(), s.parent);
    EXPECT_EQ(s.line->getChildTable(), QStringLiteral("C"));
    EXPECT_EQ(s.line->getParentTable(), QStringLiteral("P"));
    EXPECT_EQ(s.line->getKey(), s.key);

    // Moving a table drags its end along.
    s.parent->moveBy(QPoint(0, 300));
    // The centre is computed again from the moved box, so this fails if the end keeps its old
    // place.
    EXPECT_EQ(s.line->getPoints().last(), centre(s.parent->boundingRect()));
}

TEST(Reference, SetUpCentresTruncateTowardZero)
{
    Scene s;
    // The box is given by its corners, so the sums are -5 and -9. Halved toward zero they give -2
    // and -4; rounding down would give -3 and -5, and the negative odd sums are what makes the two
    // differ.
    PMTableNormal* left = s.table(QStringLiteral("L"), {}, QRect(QPoint(-5, -9), QPoint(0, 0)));
    PMReference* line = s.model->getNewReference(QPoint(7, 7));
    line->doSetUp(left, s.parent);
    EXPECT_EQ(line->getPoints().first(), QPoint(-2, -4));
}

TEST(Reference, SelfReferenceLoopsBelowItsTable)
{
    Scene s;
    PMReference* line = s.model->getNewReference(QPoint(0, 0));
    line->doSetUp(s.child, s.child); // 200 x 100
    QPoint const c = centre(s.child->boundingRect());
    QPolygon const points = line->getPoints();
    // Two ends and one bend; the indexes below rely on this count.
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points.at(0), c + QPoint(90, 0));
    EXPECT_EQ(points.at(2), c - QPoint(90, 0));
    // The bend starts half-way between the ends and goes 150 down.
    EXPECT_EQ(points.at(1), c + QPoint(0, 150));
    // The text handle sits 30 below the bend, not between the two ends as on a straight line.
    EXPECT_EQ(line->getHandleText()->getPosition(), points.at(1) + QPoint(0, 30));
    EXPECT_EQ(line->getChildTableObject(), s.child);
    EXPECT_EQ(line->getParentTableObject(), s.child);
    // Both ends are glued to the same table, so it holds one handle for each of them.
    EXPECT_EQ(s.child->getGlueHandles().size(), 2);
}

TEST(Reference, SetUpWithoutATableReportsAndLeavesTheLine)
{
    Scene s;
    PMReference* line = s.model->getNewReference(QPoint(3, 4));
    // The points are kept to show that a refused call does not move the line.
    QPolygon const before = line->getPoints();
    struct Case {
        PMTableBase* child;
        PMTableBase* parent;
    };
    for (Case const& c : {Case{nullptr, s.parent}, Case{s.child, nullptr}, Case{nullptr, nullptr}}) {
        Diagnostics::Capture capture;
        // The failure count carries on from round to round, so each round compares with the value
        // it started from.
        int const failures = ExceptionHandler::getFailureCount();
        line->doSetUp(c.child, c.parent);
        EXPECT_EQ(ExceptionHandler::getFailureCount(), failures + 1);
        // The text is matched only up to the start of the first address, because pointer values
        // differ from run to run.
        EXPECT_TRUE(capture.contains(QStringLiteral("PMReference::doSetUp0: ptableChild && ptableParent (0x")))
            << "the two tables are reported with it";
        EXPECT_EQ(line->getPoints(), before);
        EXPECT_EQ(line->getChildTableObject(), nullptr);
        EXPECT_EQ(line->getParentTableObject(), nullptr);
    }
    // Two of the rounds passed one valid table. It must not be left with a glue handle from a call
    // that failed halfway.
    EXPECT_TRUE(s.child->getGlueHandles().isEmpty());
    EXPECT_TRUE(s.parent->getGlueHandles().isEmpty());
}

TEST(Reference, FlipSwapsTheTablesAndTwiceRestoresTheLine)
{
    Scene s;
    s.link();
    // A segment has to be selected before segmentAdd can work on it. The added point gives the
    // line an inner point, so the test sees the whole list reversed and not just the two ends
    // exchanged.
    s.line->setSelectedSegment(0);
    ASSERT_NE(s.line->segmentAdd(), nullptr);
    QPolygon const before = s.line->getPoints();
    // A legacy pair held by the line swaps its sides; the key's do not.
    PMRefExpression* legacy = s.line->getNewRefExpression();
    legacy->setChildColumn(QStringLiteral("a"));
    legacy->setParentColumn(QStringLiteral("b"));

    s.line->slotFlip();
    QPolygon reversed = before;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(s.line->getPoints(), reversed);
    // The handles are checked as well as the points, since they must agree with the new order.
    EXPECT_EQ(s.line->getHandleBegin()->getPosition(), reversed.first());
    EXPECT_EQ(s.line->getHandleEnd()->getPosition(), reversed.last());
    EXPECT_EQ(s.line->getChildTableObject(), s.parent);
    EXPECT_EQ(s.line->getParentTableObject(), s.child);
    EXPECT_EQ(legacy->getChildColumn(), QStringLiteral("b"));
    EXPECT_EQ(legacy->getParentColumn(), QStringLiteral("a"));
    // The key still belongs to C and still maps pid to id: flipping changes the drawn line and the
    // pairs held by the line, not the key.
    PMRefExpression* own = static_cast<PMRefExpression*>(s.key->getRefExpressionColumns().first());
    EXPECT_EQ(own->getChildColumn(), QStringLiteral("pid"));
    EXPECT_EQ(s.key->parent(), s.child);
    // One handle on each table shows that the glue was exchanged; glue added without removing the
    // old would leave two.
    EXPECT_EQ(s.child->getGlueHandles().size(), 1);
    EXPECT_EQ(s.parent->getGlueHandles().size(), 1);

    s.line->slotFlip();
    EXPECT_EQ(s.line->getPoints(), before);
    EXPECT_EQ(s.line->getChildTableObject(), s.child);
    EXPECT_EQ(s.line->getParentTableObject(), s.parent);
    // The ends stay where they were on the boxes when a box moves.
    s.child->moveBy(QPoint(10, 0));
    EXPECT_EQ(s.line->getPoints().first(), before.first() + QPoint(10, 0));
}

TEST(Reference, FlipOfAFreeLineOnlyReversesIt)
{
    Scene s;
    PMReference* line = s.model->getNewReference(QPoint(5, 5));
    line->slotFlip();
    // A new line starts at the given point and runs 100 to the right, from (5, 5) to (105, 5).
    // Flipped, the same two points come in the opposite order.
    EXPECT_EQ(line->getPoints(), QPolygon({QPoint(105, 5), QPoint(5, 5)}));
    EXPECT_EQ(line->getChildTableObject(), nullptr);
}

TEST(Reference, ContextMenuEndsWithFlip)
{
    Scene s;
    s.link();
    // The caller owns the returned menu, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(s.line->getContextMenu(QPoint(200, 40), nullptr));
    ASSERT_NE(menu, nullptr);
    QList<QAction*> const actions = menu->actions();
    // Guards the index size() - 2 below.
    ASSERT_GE(actions.size(), 2);
    EXPECT_TRUE(actions.at(actions.size() - 2)->isSeparator());
    EXPECT_EQ(actions.last()->text(), QStringLiteral("Flip"));
    // Triggering the action shows that the entry is connected: P becomes the child end.
    actions.last()->trigger();
    EXPECT_EQ(s.line->getChildTableObject(), s.parent);
}

TEST(Reference, KeyIsTheFirstUserOnly)
{
    Scene s;
    s.link();
    PMReference* other = s.model->getNewReference(QPoint(0, 0));
    other->setName(QStringLiteral("odd"));
    // A line first used by something that is not a key has no key.
    other->doUsedByAdd(s.child);
    // A real key comes second. Finding it would mean that the line searches its users, while the
    // rule is that only the first one counts.
    other->doUsedByAdd(s.key);
    Diagnostics::Capture capture;
    EXPECT_EQ(other->getKey(), nullptr);
    EXPECT_TRUE(capture.contains(QStringLiteral("First used by element for reference (odd) is of type PMTableNormal")));
    EXPECT_EQ(other->getSQLCreate(false), QString());
    // The test takes its two extra users off again before the Scene is destroyed.
    other->doUsedByRemove(s.child, false);
    other->doUsedByRemove(s.key, false);
}

TEST(Reference, SqlTextsAreTheKeysAskedWithFalse)
{
    Scene s;
    PMReference* line = s.model->getNewReference(QPoint(0, 0));
    // The link between key and line is made by hand from both sides: the key uses the line, and
    // the line is used by the key. With this as its first user, the line answers with the key's
    // texts.
    EchoKey* key = new EchoKey(s.child);
    key->doUsesAdd(line);
    line->doUsedByAdd(key);
    // Asked with true, the line still returns the text ending in 0, so it passes false to the key
    // whatever its own argument is.
    EXPECT_EQ(line->getSQLCreate(true), QStringLiteral("c0"));
    EXPECT_EQ(line->getSQLDrop(true), QStringLiteral("d0"));
    EXPECT_EQ(line->getSQLCreate(false), QStringLiteral("c0"));
}

TEST(Reference, DialogIsTheKeysOrTheLinesOwnPage)
{
    Scene s;
    PMReference* free = s.model->getNewReference(QPoint(0, 0));
    // A line without a user has no dialog to offer, and callers must be ready for null.
    EXPECT_EQ(free->getPropertiesWidget(nullptr), nullptr);
    s.link();
    std::unique_ptr<QWidget> page(s.line->getPropertiesWidget(nullptr));
    ASSERT_NE(page, nullptr);
    // The title names the key, which shows that the page comes from the key and not from the line.
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Key (fk)"));

    // Two users: reported, then the first user's dialog.
    PMKey* second = s.child->getNewKey();
    // The second user is added on the line's side only, which is enough to break the expected
    // count of one.
    s.line->doUsedByAdd(second);
    Diagnostics::Capture capture;
    std::unique_ptr<QWidget> again(s.line->getPropertiesWidget(nullptr));
    EXPECT_TRUE(capture.contains(QStringLiteral("PMReference::getPropertiesWidget0: listUsedBy.size() == 1")));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("Key (fk)"));
    // Removes the extra user, so the line ends with the single key that link() gave it.
    s.line->doUsedByRemove(second, false);
}

TEST(Reference, DependencyRowsShowBothTablesOnce)
{
    Scene s;
    PMReference* free = s.model->getNewReference(QPoint(0, 0));
    QTreeWidgetItem root;
    QTreeWidgetItem* row = free->getDependencies(&root);
    ASSERT_NE(row, nullptr);
    // With both ends free there are no tables to list, so the row has no children.
    EXPECT_EQ(row->childCount(), 0);
    EXPECT_EQ(row->text(1), QStringLiteral("PMReference"));
    EXPECT_EQ(row->text(3), QString::number(free->getOID()));
    // Under its own row the line adds nothing.
    EXPECT_EQ(free->getDependencies(row), nullptr);

    s.link();
    QTreeWidgetItem* linked = s.line->getDependencies(&root);
    ASSERT_NE(linked, nullptr);
    ASSERT_EQ(linked->childCount(), 2);
    // The parent table comes first and the child table second; the order is part of what is
    // checked.
    EXPECT_EQ(linked->child(0)->text(0), QStringLiteral("P"));
    EXPECT_EQ(linked->child(1)->text(0), QStringLiteral("C"));
}

TEST(Reference, ColumnChecksSeeTheKeysPairsAndTheLegacyOnes)
{
    Scene s;
    s.link();
    EXPECT_TRUE(s.line->getChildColumnExists(QStringLiteral("pid")));
    EXPECT_TRUE(s.line->getParentColumnExists(QStringLiteral("id")));
    // The name id exists only on the parent side, so a check that mixed the two sides would
    // wrongly find it.
    EXPECT_FALSE(s.line->getChildColumnExists(QStringLiteral("id")));
    // Column names are compared with their case.
    EXPECT_FALSE(s.line->getParentColumnExists(QStringLiteral("ID")));
    PMRefExpression* legacy = s.line->getNewRefExpression();
    legacy->setChildColumn(QStringLiteral("x"));
    legacy->setParentColumn(QStringLiteral("y"));
    // The pair held by the line itself is found too, although the line has a key with its own
    // pair.
    EXPECT_TRUE(s.line->getChildColumnExists(QStringLiteral("x")));
    EXPECT_TRUE(s.line->getParentColumnExists(QStringLiteral("y")));
}

TEST(Reference, ATableWithAGluedForeignKeyHasNoFalseForeignKeyFinding)
{
    Scene s;
    s.link();
    // The list is emptied and then filled with the table and column rules at the high level, so
    // that the finding looked for below would have a chance to appear.
    s.model->doClearValidations();
    PMTableBase::getValidations(MVCModel::ValidationHigh, &s.model->getValidationList());
    PMColumn::getValidations(MVCModel::ValidationHigh, &s.model->getValidationList());
    // Checked first because without the foreign key flag on pid the rule would have nothing to
    // judge, and the test would pass without proving anything.
    ASSERT_TRUE(s.child->getColumn(QStringLiteral("pid"))->getForeignKey());
    FindingRecorder recorder(s.child);
    s.child->doValidate(VTLObjectPathItem::TypeObject, {});
    for (QString const& text : recorder.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("not really a foreign key"))) << qPrintable(text);
}

// ---- validation ---------------------------------------------------------------------------

struct FindingCase {
    char const* title;
    MVCModel::enumValidationLevels level;
    // Makes the line to validate inside a fresh Scene, after the rules have been loaded.
    std::function<PMReference*(Scene&)> build;
    // Names of rules to switch off for this case.
    QStringList off;
    // The findings compared as a whole list, so order, severity and number all count.
    QStringList expected;
};

TEST(ReferenceValidation, Findings)
{
    // A line with tables, name, code, comment and description, which gives no finding even at the
    // high level. The other cases start from it and spoil one thing, or leave it out to get
    // several findings.
    auto complete = [](Scene& s) {
        s.link();
        s.line->setCode(QStringLiteral("FK"));
        s.line->setComment(QStringLiteral("c"));
        s.line->setDescription(QStringLiteral("d"));
        return s.line;
    };
    std::vector<FindingCase> const cases = {
        {"a complete line", MVCModel::ValidationHigh, complete, {}, {}},
        {"nameless, medium: the bare rule, no duplicate test",
         MVCModel::ValidationMedium,
         [&](Scene& s) {
             PMReference* line = complete(s);
             // With an empty name the finding ends without the name in brackets that the other
             // texts carry.
             line->setName(QString());
             s.model->getNewReference(QPoint(0, 0)); // another nameless line
             return line;
         },
         {},
         {"Information: Reference name missing"}},
        {"no code, no comment, no description, high",
         MVCModel::ValidationHigh,
         [&](Scene& s) {
             // link() sets a name but no code, comment or description, so exactly these three
             // findings follow.
             s.link();
             return s.line;
         },
         {},
         {"Warning: Reference code missing (fk)", "Information: Reference comment missing (fk)",
          "Information: Reference description missing (fk)"}},
        {"a rule switched off is skipped",
         MVCModel::ValidationHigh,
         [&](Scene& s) {
             // The same line as in the case before. Two of its three findings disappear with their
             // rules, and the third must stay.
             s.link();
             return s.line;
         },
         {"Reference code missing", "Reference comment missing"},
         {"Information: Reference description missing (fk)"}},
        {"same name and code as another line",
         MVCModel::ValidationHigh,
         [&](Scene& s) {
             PMReference* line = complete(s);
             PMReference* other = s.model->getNewReference(QPoint(0, 0));
             other->setName(QStringLiteral("fk"));
             other->setCode(QStringLiteral("FK"));
             // The other line gets tables as well, in the opposite direction. Only name and code
             // are the same, so the duplicates do not depend on the tables.
             other->doSetUp(s.parent, s.child);
             return line;
         },
         {},
         {"Warning: Reference name duplicate (fk)", "Warning: Reference code duplicate (fk)"}},
        {"free ends, low",
         MVCModel::ValidationLow,
         [&](Scene& s) {
             // This line also lacks code, comment and description, yet only the two missing tables
             // are reported, because the other rules are off at the low level.
             PMReference* line = s.model->getNewReference(QPoint(0, 0));
             line->setName(QStringLiteral("r"));
             return line;
         },
         {},
         {"Information: Reference child table missing (r)", "Information: Reference parent table missing (r)"}},
        {"free end with the rule off",
         MVCModel::ValidationHigh,
         [&](Scene& s) {
             PMReference* line = complete(s);
             // Gluing to nullptr frees the end. The finding this would cause is left out because
             // its rule is off.
             line->doGlue(DLine::EndEnd, nullptr);
             return line;
         },
         {"Reference parent table missing"},
         {}},
        {"end glued to a view",
         MVCModel::ValidationHigh,
         [&](Scene& s) {
             PMReference* line = complete(s);
             // A view is not a table, so the parent counts as missing although the end is glued.
             // This is an Error, while a free end gives only Information.
             line->doGlue(DLine::EndEnd, s.model->getNewView(QPoint(700, 0)));
             return line;
         },
         {},
         {"Error: Reference parent table missing (fk)"}},
    };
    for (FindingCase const& c : cases) {
        SCOPED_TRACE(c.title);
        Scene s;
        s.model->doClearValidations();
        // The rules are loaded first at the level of the case, because the loop below can only
        // switch off a rule that is already in the list.
        PMReference::getValidations(c.level, &s.model->getValidationList());
        // Setting an empty value turns a rule off; RulesPerLevel counts rules by the same
        // convention.
        for (QString const& rule : c.off)
            s.model->setValidationPropertyValue(rule, QString());
        PMReference* line = c.build(s);
        FindingRecorder recorder(line);
        // The path starts with the line itself as its only item.
        VTLObjectPathList const path{VTLObjectPathItem(VTLObjectPathItem::TypeOID, line->getOID())};
        line->doValidate(VTLObjectPathItem::TypeObject, path);
        EXPECT_EQ(recorder.texts(), c.expected);
        // Findings must carry that one item, with nothing appended or lost on the way.
        for (testcommon::Finding const& finding : recorder.findings)
            EXPECT_EQ(finding.path.size(), 1);
    }
}

TEST(ReferenceValidation, RulesPerLevel)
{
    struct Case {
        int level;
        // All rules in the list, whether on or off.
        int rules;
        // Those with a value that is not empty.
        int on;
    };
    // Levels 0 to 2 deliver the same eight rules and differ only in how many are on: 2, 6 and 8.
    // Level 3 is outside that range and must deliver an empty list.
    for (Case const& c : {Case{0, 8, 2}, Case{1, 8, 6}, Case{2, 8, 8}, Case{3, 0, 0}}) {
        SCOPED_TRACE(c.level);
        std::list<VTLProperty*> list;
        PMReference::getValidations(static_cast<MVCModel::enumValidationLevels>(c.level), &list);
        EXPECT_EQ(int(list.size()), c.rules);
        int on = 0;
        for (VTLProperty* rule : list) {
            // The list holds plain pointers and the test owns the rules, so each is deleted once
            // its value has been read.
            on += rule->getValue().isEmpty() ? 0 : 1;
            delete rule;
        }
        EXPECT_EQ(on, c.on);
    }
}

} // namespace
