/*
 * Runs the same checks over procedures, functions and triggers, which share the base class
 * PMStoredCode. A table of kinds supplies the class name, noun, icon, factory and rule list of
 * each, and the tests loop over it, except the one for objects without a model, which builds its
 * three objects itself. Expected texts hold "%1" where the noun goes, so one set of cases serves
 * all three. Where validation is tested in a project, the severities of a level are loaded into
 * the model before doValidate is called.
 */
#include "TestModel.h"

#include "MVCControllerListViewItem.h"
#include "PMStoredCode.h"

#include <QTreeWidgetItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace testcommon;

namespace {

// Holds what differs between the kinds. A row added to the table below is picked up by each test
// that loops over it.
struct Kind {
    char const* tag;
    // Takes the place of "%1" in rule names, findings and dialog titles.
    char const* noun;
    char const* iconName;
    // Whether getListViewItem returns an item when it is given the list view itself.
    bool topLevelItem;
    std::function<PMStoredCode*(PMModel*)> make;
    // Appends the rules of a level to the list. The properties then belong to the caller, who has
    // to delete them.
    std::function<void(MVCModel::enumValidationLevels, std::list<VTLProperty*>*)> rules;
};

// The getValidations functions are static, so they are stored without an object, whereas each
// factory is a member of the model and needs a lambda around it.
std::vector<Kind> const kinds = {
    {"PMProcedure", "Procedure", "procedureIcon", false,
     [](PMModel* model) -> PMStoredCode* { return model->getNewProcedure(); }, &PMProcedure::getValidations},
    {"PMFunction", "Function", "functionIcon", false,
     [](PMModel* model) -> PMStoredCode* { return model->getNewFunction(); }, &PMFunction::getValidations},
    {"PMTrigger", "Trigger", "triggerIcon", true,
     [](PMModel* model) -> PMStoredCode* { return model->getNewTrigger(); }, &PMTrigger::getValidations},
};

// Fills in the noun: "%1 name missing" becomes "Trigger name missing" for a trigger.
QString nounText(Kind const& kind, char const* text)
{
    return QString::fromUtf8(text).arg(QLatin1String(kind.noun));
}

// The order of the rules is part of what is checked. An empty severity means that the rule is
// declared but switched off at that level, as "code missing" is at Low, so the list has the same
// length at all three levels.
TEST(StoredCode, DeclaresSevenRulesPerLevel)
{
    // "%1" is the kind's noun; severities are Low/Medium/High.
    char const* const expected[][4] = {
        {"%1 name missing", "Information", "Warning", "Error"},
        {"%1 code missing", "", "Information", "Warning"},
        {"%1 comment missing", "", "Information", "Warning"},
        {"%1 description missing", "", "", "Information"},
        {"%1 name duplicate", "Information", "Warning", "Error"},
        {"%1 code duplicate", "Information", "Warning", "Error"},
        {"%1 definition missing", "Information", "Warning", "Error"},
    };
    for (Kind const& kind : kinds) {
        for (int level = 0; level < 3; ++level) {
            std::list<VTLProperty*> list;
            kind.rules(MVCModel::enumValidationLevels(level), &list);
            // Must stop the test on a mismatch, because the loop below indexes expected by row and
            // a longer list would run past its end.
            ASSERT_EQ(list.size(), std::size(expected)) << kind.tag;
            int row = 0;
            for (VTLProperty* rule : list) {
                EXPECT_EQ(rule->getName(), nounText(kind, expected[row][0]));
                // Column 0 holds the rule's name, so the severity of level 0 is in column 1 and
                // that of level 2 in column 3.
                EXPECT_EQ(rule->getValue(), QString::fromLatin1(expected[row][level + 1]))
                    << kind.tag << " " << expected[row][0] << " level " << level;
                ++row;
                delete rule;
            }
        }
        std::list<VTLProperty*> none;
        // The value 3 lies beyond the last level; it adds nothing to the list instead of falling
        // back to some other level.
        kind.rules(MVCModel::enumValidationLevels(3), &none);
        EXPECT_TRUE(none.empty());
    }
}

// What an object holds before it is checked.
enum class Fill { Bare, AllButDefinition, BlankDefinition };

struct FindingCase {
    Fill fill;
    MVCModel::enumValidationLevels level;
    QStringList findings; // "severity: text", "%1" the noun
};

// A bare object is returned before any setter is called. The other two fills share name, code,
// comment and description and differ only in the definition.
PMStoredCode* filled(Kind const& kind, PMModel* model, Fill fill)
{
    PMStoredCode* object = kind.make(model);
    if (fill == Fill::Bare)
        return object;
    object->setName(QStringLiteral("n"));
    object->setCode(QStringLiteral("C"));
    object->setComment(QStringLiteral("c"));
    object->setDescription(QStringLiteral("d"));
    // Three blanks count as a definition: the case with this fill expects no finding even at High.
    if (fill == Fill::BlankDefinition)
        object->setDef(QStringLiteral("   "));
    return object;
}

TEST(StoredCode, FindingsFollowTheLevel)
{
    // Findings come in the order in which the rules are declared, and a rule with an empty
    // severity gives none. At Low a bare object lacks five things, yet only name and definition
    // are reported.
    FindingCase const cases[] = {
        {Fill::Bare, MVCModel::ValidationLow,
         {"Information: %1 name missing ()", "Information: %1 definition missing ()"}},
        {Fill::Bare, MVCModel::ValidationMedium,
         {"Warning: %1 name missing ()", "Information: %1 code missing ()", "Information: %1 comment missing ()",
          "Warning: %1 definition missing ()"}},
        {Fill::Bare, MVCModel::ValidationHigh,
         {"Error: %1 name missing ()", "Warning: %1 code missing ()", "Warning: %1 comment missing ()",
          "Information: %1 description missing ()", "Error: %1 definition missing ()"}},
        {Fill::AllButDefinition, MVCModel::ValidationLow, {"Information: %1 definition missing (n)"}},
        {Fill::AllButDefinition, MVCModel::ValidationMedium, {"Warning: %1 definition missing (n)"}},
        {Fill::AllButDefinition, MVCModel::ValidationHigh, {"Error: %1 definition missing (n)"}},
        {Fill::BlankDefinition, MVCModel::ValidationHigh, {}},
    };
    for (Kind const& kind : kinds) {
        for (FindingCase const& entry : cases) {
            Project project;
            // Each case has a project of its own, so neither severities nor objects of an earlier
            // case can affect it.
            project.model->getValidations(entry.level);
            PMStoredCode* object = filled(kind, project.model, entry.fill);
            FindingRecorder recorder(object);
            VTLObjectPathList const path = object->getPath(project.model);
            object->doValidate(VTLObjectPathItem::enumValueTypes(0), path);
            QStringList expected;
            for (QString const& finding : entry.findings)
                expected.append(finding.arg(QLatin1String(kind.noun)));
            EXPECT_EQ(recorder.texts(), expected) << kind.tag << " level " << int(entry.level);
            // Only the length of the path is compared here, not its items.
            for (Finding const& finding : recorder.findings)
                EXPECT_EQ(finding.path.size(), path.size());
        }
    }
}

// Two objects of a kind and the duplicate findings of the first.
struct DuplicateCase {
    // Index 0 is the object that is validated, index 1 the one it is compared with.
    char const* names[2];
    char const* codes[2];
    QStringList findings;
};

TEST(StoredCode, DuplicatesNameTheObject)
{
    // Name and code are judged separately: with the name shared and the codes X and Y, only the
    // name is reported. Two empty names or codes do not count as duplicates, so the fourth case
    // expects nothing.
    DuplicateCase const cases[] = {
        {{"a", "b"}, {"X", "X"}, {"Error: %1 code duplicate (a)"}},
        {{"a", "a"}, {"X", "Y"}, {"Error: %1 name duplicate (a)"}},
        {{"a", "a"}, {"X", "X"}, {"Error: %1 name duplicate (a)", "Error: %1 code duplicate (a)"}},
        {{"", ""}, {"", ""}, {}},
        {{"a", "b"}, {"X", "Y"}, {}},
    };
    for (Kind const& kind : kinds) {
        for (DuplicateCase const& entry : cases) {
            Project project;
            project.model->getValidations(MVCModel::ValidationHigh);
            // Switches off the rules for missing values, which would otherwise report the comment,
            // description and definition that stay unset here. The loop then turns just the two
            // duplicate rules back on.
            setAllSeverities(project.model, QString());
            for (char const* rule : {"%1 name duplicate", "%1 code duplicate"})
                project.model->setValidationPropertyValue(nounText(kind, rule), QStringLiteral("Error"));
            PMStoredCode* first = kind.make(project.model);
            PMStoredCode* second = kind.make(project.model);
            first->setName(QString::fromLatin1(entry.names[0]));
            second->setName(QString::fromLatin1(entry.names[1]));
            first->setCode(QString::fromLatin1(entry.codes[0]));
            second->setCode(QString::fromLatin1(entry.codes[1]));
            // Listens to the first object only, which is also the only one validated, so a
            // matching pair is reported once.
            FindingRecorder recorder(first);
            first->doValidate(VTLObjectPathItem::enumValueTypes(0), first->getPath(project.model));
            QStringList expected;
            for (QString const& finding : entry.findings)
                expected.append(finding.arg(QLatin1String(kind.noun)));
            EXPECT_EQ(recorder.texts(), expected) << kind.tag << " " << entry.names[0] << entry.codes[0];
        }
    }
}

// The three objects share the name "n" and the code "C", but each is compared only with objects of
// its own class. Their other fields are filled, so at this level any finding would point to a
// mix-up between kinds.
TEST(StoredCode, KindsDoNotDuplicateEachOther)
{
    Project project;
    project.model->getValidations(MVCModel::ValidationHigh);
    FindingRecorder recorder;
    for (Kind const& kind : kinds) {
        PMStoredCode* object = filled(kind, project.model, Fill::AllButDefinition);
        object->setDef(QStringLiteral("body"));
        recorder.listen(object);
    }
    // Starts only after all three objects exist, so each is checked with the other two present.
    for (Kind const& kind : kinds)
        for (MVCModel* object : project.model->getModels(QString(), QString(), QString::fromLatin1(kind.tag), 1))
            object->doValidate(VTLObjectPathItem::enumValueTypes(0), object->getPath(project.model));
    EXPECT_TRUE(recorder.texts().isEmpty()) << qPrintable(recorder.texts().join('\n'));
}

TEST(StoredCode, IdentityAndSetters)
{
    for (Kind const& kind : kinds) {
        Project project;
        project.model->setHighlight(QStringLiteral("sqlHighlight"));
        PMStoredCode* object = kind.make(project.model);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getClassName(), QLatin1String(kind.tag));
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(object->getKind().className, kind.tag);
        EXPECT_TRUE(object->inherits(kind.tag));
        EXPECT_EQ(object->parent(), project.model);
        EXPECT_EQ(object->getModel(), project.model);
        EXPECT_EQ(object->getHighlight(), QStringLiteral("sqlHighlight"));
        EXPECT_TRUE(object->getIsCreateSQLCreate());
        EXPECT_FALSE(object->getIsCreateSQLDrop());
        EXPECT_FALSE(object->getIsCreateSQLCreateManual());
        EXPECT_FALSE(object->getIsCreateSQLDropManual());
        EXPECT_FALSE(object->getIcon().isNull());
        // Pixmaps have equal cache keys when they share the same data, so this proves that the
        // icon is the cached one and not merely one that looks alike.
        EXPECT_EQ(object->getIcon().cacheKey(),
                  MVCModel::getPixmapFromCache(QString::fromLatin1(kind.iconName)).cacheKey());
        EXPECT_TRUE(object->getDef().isNull());

        // Definition, description and annotation leave the flag alone; the name set further down
        // raises it.
        project.model->setModified(false);
        object->setDef(QStringLiteral("  body\n"));
        object->setDescription(QStringLiteral("d"));
        object->setAnnotation(QStringLiteral("a"));
        EXPECT_FALSE(project.model->isModified()) << kind.tag;
        // Blanks and the line break come back exactly as set, unlike a view's definition, which
        // getDef may return changed.
        EXPECT_EQ(object->getDef(), QStringLiteral("  body\n"));
        object->setName(QStringLiteral("renamed"));
        EXPECT_TRUE(project.model->isModified()) << kind.tag;

        // Made after the renaming, since the title shows the current name. With no parent widget
        // the pointer has to delete the dialog.
        std::unique_ptr<QWidget> dialog(object->getPropertiesWidget(nullptr));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), nounText(kind, "%1 (renamed)"));

        MVCControllerListView view;
        MVCControllerListViewItem* item = object->getListViewItem(&view);
        // Null is a regular result for procedures and functions, so whoever asks for an item has
        // to check for it.
        EXPECT_EQ(item != nullptr, kind.topLevelItem) << kind.tag;
    }
}

TEST(StoredCode, DependencyRowHasNothingBelow)
{
    for (Kind const& kind : kinds) {
        Project project;
        PMRule* rule = project.model->getNewRule();
        PMStoredCode* object = kind.make(project.model);
        object->setName(QStringLiteral("obj"));
        object->setOID(12);
        // The object is given a link to a rule so that the check for no children means something:
        // the row does not list what the object uses.
        object->doUsesAdd(rule);
        rule->doUsedByAdd(object);
        QTreeWidgetItem root;
        QTreeWidgetItem* row = object->getDependencies(&root);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->parent(), &root);
        EXPECT_EQ(row->text(0), QStringLiteral("obj"));
        EXPECT_EQ(row->text(1), QLatin1String(kind.tag));
        EXPECT_EQ(row->text(2), QString::asprintf("%ld", reinterpret_cast<long>(object)));
        EXPECT_EQ(row->text(3), QStringLiteral("12"));
        // The columns after name, class, address and id stay empty.
        for (int column = 4; column < 8; ++column)
            EXPECT_TRUE(row->text(column).isEmpty());
        EXPECT_FALSE(row->icon(0).isNull());
        EXPECT_EQ(row->childCount(), 0);
    }
}

// Each call has a quiet way out: doSave returns a null element, doLoad returns false, doValidate
// reports no finding, and doPreSave leaves the id at 0, as there is no model to number from.
TEST(StoredCode, WithoutModelOrDocumentNothingBreaks)
{
    // No model owns these objects, so they can live on the stack.
    PMProcedure procedure(nullptr);
    PMFunction function(nullptr);
    PMTrigger trigger(nullptr);
    for (PMStoredCode* object : std::initializer_list<PMStoredCode*>{&procedure, &function, &trigger}) {
        EXPECT_EQ(object->getModel(), nullptr);
        object->setName(QStringLiteral("alone"));
        EXPECT_EQ(object->getName(), QStringLiteral("alone"));
        QDomElement parent;
        EXPECT_TRUE(object->doSave(nullptr, &parent).isNull());
        // The cast says that the overload reading XML is meant and not the one that takes a
        // connection and a name.
        EXPECT_FALSE(object->doLoad(static_cast<QDomElement*>(nullptr)));
        FindingRecorder recorder(object);
        object->doValidate(VTLObjectPathItem::enumValueTypes(0), {});
        EXPECT_TRUE(recorder.findings.empty());
        object->doPreSave();
        EXPECT_EQ(object->getOID(), 0);
    }
}

} // namespace
