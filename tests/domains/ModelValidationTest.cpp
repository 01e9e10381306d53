/*
 * Checks the list of validation rules that a model holds: which rules each class declares, their
 * severity per level, their look-up and change by text, their effect on doValidate, and their way
 * through XML. The table kindRules is the expected truth; ruleCount() sums it, and ruleNames() and
 * ruleValues() turn a model's list into strings that can be compared whole. Tests usually build a
 * fresh Project, fill its list with getValidations, which appends, and then look up, change,
 * validate or save. The XML tests go either through doSaveValidation and doLoadValidation on one
 * element or through the text of a complete model file. An empty severity means that the rule is
 * held but switched off.
 */
#include "TestModel.h"

#include "Diagnostics.h"
#include "PMObjectPath.h"

#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMInherit.h"
#include "PMKey.h"
#include "PMRefExpression.h"
#include "PMTableBase.h"

#include "Diagnostics.h"

#include <gtest/gtest.h>

#include <QDomDocument>

#include <array>
#include <list>
#include <vector>

using namespace testcommon;

namespace {

QStringList ruleNames(PMModel* model)
{
    // Keeps list order and repeats, so a list gathered twice gives 220 names. Comparing two such
    // results therefore checks order and number as well as content.
    QStringList names;
    for (VTLProperty const* rule : model->getValidationList())
        names.append(rule->getName());
    return names;
}

QStringList ruleValues(PMModel* model)
{
    // Runs in step with ruleNames(): entry i here is the severity of name i there. Rules that are
    // off give an empty string rather than being skipped, which keeps the two lists aligned.
    QStringList values;
    for (VTLProperty const* rule : model->getValidationList())
        values.append(rule->getValue());
    return values;
}

// The default severities at Low, Medium and High ("" is off), named by the
// severity at High.
using Defaults = std::array<char const*, 3>;
// The index is the level, 0 for Low to 2 for High. "Model name missing" is thus Information at
// Low, Warning at Medium and Error at High.
Defaults const Err = {"Information", "Warning", "Error"};
// A rule of this group is still in the list at Low, with an empty severity; "Domain code missing"
// relies on that further down.
Defaults const Warn = {"", "Information", "Warning"};
Defaults const Info = {"", "", "Information"};

struct RuleRow {
    // The text is also the key for look-ups and the Name attribute in the file, so a changed
    // spelling here means a changed rule in saved models.
    char const* text;
    Defaults defaults;
};

using Gather = void (*)(MVCModel::enumValidationLevels, std::list<VTLProperty*>*);

// Every class that declares rules, in the model's gather order, with its
// rules in their order (the model's own are read through its gather only).
struct KindRules {
    char const* className;
    // Null for the model itself, whose gather is a member that fills its own list instead of one
    // passed in.
    Gather gather;
    // Order matters: the gather's output is compared with this row by row.
    std::vector<RuleRow> rules;
};

// Adding, removing or moving a rule in a class needs the same change here. The rows add up to 110
// rules, a number that some tests below also write out literally (110, 112 and 220), so those must
// follow too.
std::vector<KindRules> const kindRules = {
    {"PMModel",
     nullptr,
     {{"Model name missing", Err}, {"Model comment missing", Warn}, {"Model description missing", Info},
      {"Model database type missing", Err}, {"Model database name missing", Warn}, {"Model target missing", Warn},
      {"Model author missing", Warn}}},
    {"PMReference",
     &PMReference::getValidations,
     {{"Reference name missing", Warn}, {"Reference code missing", Warn}, {"Reference comment missing", Info},
      {"Reference description missing", Info}, {"Reference name duplicate", Warn}, {"Reference code duplicate", Warn},
      {"Reference child table missing", Err}, {"Reference parent table missing", Err}}},
    {"PMRule",
     &PMRule::getValidations,
     {{"Rule name missing", Warn}, {"Rule code missing", Warn}, {"Rule comment missing", Info},
      {"Rule description missing", Info}, {"Rule name duplicate", Warn}, {"Rule code duplicate", Warn},
      {"Rule not used", Warn}}},
    {"PMDomain",
     &PMDomain::getValidations,
     {{"Domain name missing", Err}, {"Domain code missing", Warn}, {"Domain comment missing", Warn},
      {"Domain description missing", Info}, {"Domain name duplicate", Err}, {"Domain code duplicate", Err},
      {"Domain type missing", Err}, {"Domain type unknown", Err}, {"Domain not used", Warn}}},
    {"PMSequence",
     &PMSequence::getValidations,
     {{"Sequence name missing", Warn}, {"Sequence code missing", Warn}, {"Sequence comment missing", Info},
      {"Sequence description missing", Info}, {"Sequence name duplicate", Warn}, {"Sequence code duplicate", Warn},
      {"Sequence not used", Warn}}},
    {"PMProcedure",
     &PMProcedure::getValidations,
     {{"Procedure name missing", Err}, {"Procedure code missing", Warn}, {"Procedure comment missing", Warn},
      {"Procedure description missing", Info}, {"Procedure name duplicate", Err}, {"Procedure code duplicate", Err},
      {"Procedure definition missing", Err}}},
    {"PMFunction",
     &PMFunction::getValidations,
     {{"Function name missing", Err}, {"Function code missing", Warn}, {"Function comment missing", Warn},
      {"Function description missing", Info}, {"Function name duplicate", Err}, {"Function code duplicate", Err},
      {"Function definition missing", Err}}},
    {"PMTrigger",
     &PMTrigger::getValidations,
     {{"Trigger name missing", Err}, {"Trigger code missing", Warn}, {"Trigger comment missing", Warn},
      {"Trigger description missing", Info}, {"Trigger name duplicate", Err}, {"Trigger code duplicate", Err},
      {"Trigger definition missing", Err}}},
    {"PMTableBase",
     &PMTableBase::getValidations,
     {{"Table name missing", Err}, {"Table code missing", Warn}, {"Table comment missing", Warn},
      {"Table description missing", Info}, {"Table name duplicate", Err}, {"Table code duplicate", Err},
      {"Table index missing", Warn}, {"Table column not really a foreign key", Warn},
      {"Table primary key missing", Warn}}},
    {"PMView",
     &PMView::getValidations,
     {{"View name missing", Warn}, {"View code missing", Warn}, {"View comment missing", Info},
      {"View description missing", Info}, {"View name duplicate", Warn}, {"View code duplicate", Warn},
      {"View definition missing", Warn}}},
    {"PMInherit",
     &PMInherit::getValidations,
     {{"Inherit name missing", Info}, {"Inherit description missing", Warn}, {"Inherit derived table missing", Err},
      {"Inherit base table missing", Err}}},
    {"PMColumn",
     &PMColumn::getValidations,
     {{"Column name missing", Err}, {"Column code missing", Warn}, {"Column comment missing", Warn},
      {"Column description missing", Info}, {"Column name duplicate", Err}, {"Column code duplicate", Err},
      {"Column is primary key but not mandatory", Err}, {"Column data type missing", Err},
      {"Column too large for data type", Warn}, {"Column scale too large for data type", Warn},
      {"Column scale too small for data type", Warn}, {"Column mandatory flag invalid for data type", Warn},
      {"Column data type unknown", Err}}},
    {"PMKey",
     &PMKey::getValidations,
     {{"Key name missing", Err}, {"Key code missing", Warn}, {"Key comment missing", Warn},
      {"Key description missing", Info}, {"Key name duplicate", Err}, {"Key code duplicate", Err},
      {"Key column missing", Err}}},
    {"PMIndex",
     &PMIndex::getValidations,
     {{"Index name missing", Err}, {"Index code missing", Warn}, {"Index comment missing", Warn},
      {"Index description missing", Info}, {"Index name duplicate", Err}, {"Index code duplicate", Err},
      {"Index column missing", Err}}},
    {"PMIndexColumn",
     &PMIndexColumn::getValidations,
     {{"Index Column name missing", Err}, {"Index Column not in table", Err}}},
    {"PMRefExpression",
     &PMRefExpression::getValidations,
     {{"Reference Expression child column missing", Err}, {"Reference Expression parent column missing", Err}}},
};

// The number of rules one gather appends.
std::size_t ruleCount()
{
    // Counts the model's own seven rules as well, because they end up in the same list.
    std::size_t count = 0;
    for (KindRules const& kind : kindRules)
        count += kind.rules.size();
    return count;
}

} // namespace

// The whole rule list, one table: each class's gather appends exactly its
// rules with the level's defaults after what the list holds, the model's
// gather appends every class's in the table's order, and a level outside
// Low..High appends nothing.
TEST(ModelValidation, EveryRuleWithItsDefaultsInGatherOrder)
{
    // Runs one step past both ends, so -1 and 3 cover the unknown levels and 0 to 2 the known
    // ones.
    for (int level = -1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        bool const known = level >= 0 && level <= 2;
        QStringList names;
        QStringList values;
        for (KindRules const& kind : kindRules) {
            for (RuleRow const& rule : kind.rules) {
                names.append(QString::fromLatin1(rule.text));
                // For an unknown level only a placeholder is stored: indexing defaults with -1 or
                // 3 would leave the array, and the values are not compared in that case.
                values.append(known ? QString::fromLatin1(rule.defaults[std::size_t(level)]) : QString());
            }
            // The skip comes after the rows were added to names and values, so the model's rules
            // still count in the comparison of the whole list below.
            if (!kind.gather)
                continue;
            // An entry that is there before the gather shows that the gather appends behind it and
            // neither clears the list nor inserts in front.
            auto* kept = new VTLProperty(VTLProperty::PropertyChoice, QStringLiteral("kept"));
            std::list<VTLProperty*> list{kept};
            kind.gather(MVCModel::enumValidationLevels(level), &list);
            EXPECT_EQ(list.front(), kept) << kind.className;
            // Must be an ASSERT: the loop below moves through the list and the table rows
            // together, and with a longer list it would run past the last row. The extra 1 is the
            // kept entry; for an unknown level that entry is alone, so the loop body never runs.
            ASSERT_EQ(list.size(), known ? kind.rules.size() + 1 : 1u) << kind.className;
            auto rule = kind.rules.begin();
            // Starts behind the kept entry, which has no row in the table.
            for (auto it = std::next(list.begin()); it != list.end(); ++it, ++rule) {
                EXPECT_EQ((*it)->getName(), QString::fromLatin1(rule->text)) << kind.className;
                EXPECT_EQ((*it)->getValue(), QString::fromLatin1(rule->defaults[std::size_t(level)])) << rule->text;
                EXPECT_EQ((*it)->getType(), VTLProperty::PropertyChoice) << rule->text;
            }
            // The properties are plain heap objects that the list does not delete, so the test
            // frees the gathered ones together with its own.
            for (VTLProperty* property : list)
                delete property;
        }
        // A new project for each level, because a second gather into the same model would append
        // to the first.
        Project project;
        project.model->getValidations(MVCModel::enumValidationLevels(level));
        if (!known) {
            EXPECT_TRUE(project.model->getValidationList().empty());
            continue;
        }
        // At this point names holds all 110 texts, so this also proves that the model calls the
        // gathers in the table's order.
        EXPECT_EQ(ruleNames(project.model), names);
        EXPECT_EQ(ruleValues(project.model), values);
        for (VTLProperty const* rule : project.model->getValidationList())
            EXPECT_EQ(rule->getType(), VTLProperty::PropertyChoice) << qPrintable(rule->getName());
    }
}

TEST(ModelValidation, GatherOutsideTheLevelsAppendsNothingAndNeverEmptiesTheList)
{
    Project project;
    PMModel* model = project.model;
    // Values outside the enumeration on both sides, tried on an empty list so that a single
    // appended rule would show.
    model->getValidations(MVCModel::enumValidationLevels(5));
    model->getValidations(MVCModel::enumValidationLevels(-1));
    EXPECT_TRUE(model->getValidationList().empty());

    model->getValidations(MVCModel::ValidationLow);
    model->getValidations(MVCModel::ValidationHigh);
    // 2 * 110 = 220 entries: the second gather neither replaces the Low rules nor merges with
    // them.
    ASSERT_EQ(model->getValidationList().size(), 2 * ruleCount());
    // The Low rules come first, so every look-up finds them.
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QStringLiteral("Information"));
    // The Low entry is off and the High one says Warning; the empty answer shows that the look-up
    // stops at the first match even when that match is switched off.
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Domain code missing")), QString());
    model->setValidationPropertyValue(QStringLiteral("Domain code missing"), QStringLiteral("Error"));
    // Counts entries with the new severity. No default of this rule is Error, so a hit can only
    // come from the setter; 2 would mean that it also changed the High entry.
    int changed = 0;
    for (VTLProperty const* rule : model->getValidationList())
        if (rule->getName() == QLatin1String("Domain code missing"))
            changed += rule->getValue() == QLatin1String("Error") ? 1 : 0;
    EXPECT_EQ(changed, 1) << "only the first of the pair changes";
}

TEST(ModelValidation, LookUpIsExactAndUnknownRulesAreOff)
{
    Project project;
    PMModel* model = project.model;
    // Before any gather the list is empty, and a look-up gives null rather than creating the rule.
    EXPECT_EQ(model->getValidationProperty(QStringLiteral("Model name missing")), nullptr);
    model->getValidations(MVCModel::ValidationMedium);

    VTLProperty* rule = model->getValidationProperty(QStringLiteral("Model name missing"));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->getName(), QStringLiteral("Model name missing"));
    // Differs only in the case of the first letter, and the next look-up only by a trailing space;
    // neither may match. The value look-up answers an unknown rule with an empty string, the same
    // answer as for a rule that is off.
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("model name missing")), QString());
    EXPECT_EQ(model->getValidationProperty(QStringLiteral("Model name missing ")), nullptr);

    QStringList const before = ruleValues(model);
    // No class declares this text, though it looks like one of the table's rules. Setting it must
    // neither change a neighbour nor add an entry, which the values and the size below confirm.
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Table column missing")), QString());
    model->setValidationPropertyValue(QStringLiteral("Table column missing"), QStringLiteral("Error"));
    EXPECT_EQ(ruleValues(model), before);
    EXPECT_EQ(model->getValidationList().size(), ruleCount());

    // The setter takes any text as it is. Severities are checked against the known ones when a
    // file is read, not here.
    model->setValidationPropertyValue(QStringLiteral("Model name missing"), QStringLiteral("Severe"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QStringLiteral("Severe"));
}

TEST(ModelValidation, ModelChecksFollowTheListsSeverities)
{
    Project project;
    PMModel* model = project.model;
    // An arbitrary path that is easy to recognise: doValidate has to hand it on unchanged to each
    // finding.
    VTLObjectPathList const path{VTLObjectPathItem(VTLObjectPathItem::TypeOID, 7)};
    {
        // Each run gets a recorder in its own block, so the findings of one run do not mix with
        // those of the next.
        FindingRecorder recorder(model);
        model->doValidate(VTLObjectPathItem::TypeOID, path);
        EXPECT_TRUE(recorder.findings.empty()) << "an empty list switches every check off";
    }
    model->getValidations(MVCModel::ValidationHigh);
    {
        FindingRecorder recorder(model);
        model->doValidate(VTLObjectPathItem::TypeOID, path);
        // Four of the model's seven rules report on a new model; the ones for database type,
        // database name and target give nothing here. The brackets hold the model's name, still
        // empty, and the finding about the name itself has none.
        EXPECT_EQ(recorder.texts(),
                  QStringList({"Error: Model name missing", "Warning: Model comment missing ()",
                               "Information: Model description missing ()", "Warning: Model author missing ()"}));
        for (Finding const& finding : recorder.findings)
            EXPECT_EQ(finding.path, path);
    }
    // Three findings are removed in two ways: the comment rule by an empty severity while the
    // comment is still missing, name and author by filling them in. Only the description is left,
    // now with the name in brackets.
    model->setValidationPropertyValue(QStringLiteral("Model comment missing"), QString());
    model->setName(QStringLiteral("Sales"));
    model->setAuthor(QStringLiteral("Ann"));
    {
        FindingRecorder recorder(model);
        model->doValidate(VTLObjectPathItem::TypeOID, path);
        EXPECT_EQ(recorder.texts(), QStringList({"Information: Model description missing (Sales)"}));
    }
}

TEST(ModelValidation, LowLevelReportsOnlyTheMissingName)
{
    Project project;
    project.model->getValidations(MVCModel::ValidationLow);
    FindingRecorder recorder(project.model);
    project.model->doValidate(VTLObjectPathItem::TypeOID, VTLObjectPathList());
    // At Low only the rules that reach Error at High have a severity. The comment, description and
    // author are missing too, but their rules are off at this level.
    EXPECT_EQ(recorder.texts(), QStringList({"Information: Model name missing"}));
}

TEST(ModelValidationXml, SaveWritesOneRulePerEntryInListOrder)
{
    Project project;
    PMModel* model = project.model;
    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("M"));
    // Saving an empty list succeeds and still writes the element, without children or attributes.
    ASSERT_TRUE(model->doSaveValidation(&doc, &parent));
    QDomElement empty = parent.firstChildElement(QStringLiteral("Validation"));
    ASSERT_FALSE(empty.isNull());
    EXPECT_FALSE(empty.hasChildNodes());
    EXPECT_EQ(empty.attributes().count(), 0);

    model->getValidations(MVCModel::ValidationLow);
    // A second parent is needed: firstChildElement on the first one would find the empty element
    // written above.
    QDomElement parent2 = doc.createElement(QStringLiteral("M"));
    model->doSaveValidation(&doc, &parent2);
    QDomElement validation = parent2.firstChildElement(QStringLiteral("Validation"));
    QStringList names;
    for (QDomElement rule = validation.firstChildElement(); !rule.isNull(); rule = rule.nextSiblingElement()) {
        EXPECT_EQ(rule.tagName(), QStringLiteral("Rule"));
        // Needs its own check, since attribute() returns an empty string both for an empty and for
        // an absent attribute, and the comparison below could not tell them apart.
        EXPECT_TRUE(rule.hasAttribute(QStringLiteral("Value"))) << "an empty severity is written too";
        // Looking up by name is enough here because one gather holds each text once; after two
        // gathers the second entries would be compared with the first.
        EXPECT_EQ(rule.attribute(QStringLiteral("Value")),
                  model->getValidationPropertyValue(rule.attribute(QStringLiteral("Name"))));
        names.append(rule.attribute(QStringLiteral("Name")));
    }
    EXPECT_EQ(names, ruleNames(model));
}

TEST(ModelValidationXml, OpenAndSaveKeepEverySeverityOfTheFile)
{
    Project first;
    first.model->getValidations(MVCModel::ValidationMedium);
    // Both severities are chosen to differ from what any level gives these rules: "Domain not
    // used" is at most Warning, and "Model name missing" is never empty. A reader that filled in
    // defaults instead of the file's values would fail.
    first.model->setValidationPropertyValue(QStringLiteral("Domain not used"), QStringLiteral("Error"));
    first.model->setValidationPropertyValue(QStringLiteral("Model name missing"), QString());
    QString const text = saveText(first.model);

    // A new model holds no rules: reading the file brings them all back.
    Project second;
    bool const ok = loadText(&second, text);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ruleNames(second.model), ruleNames(first.model));
    EXPECT_EQ(ruleValues(second.model), ruleValues(first.model));
    // Reading uses the same setter as an edit, yet a model just opened must not count as changed.
    EXPECT_FALSE(second.model->isModified());
    // Equal text after a second save shows that nothing is lost, added or reordered on the way.
    EXPECT_EQ(saveText(second.model), text);
}

TEST(ModelValidationXml, ARuleHeldTwiceKeepsBothSeverities)
{
    // Two gathers hold every rule twice; look-ups answer the first entry.
    Project first;
    first.model->getValidations(MVCModel::ValidationLow);
    first.model->getValidations(MVCModel::ValidationHigh);
    QString const text = saveText(first.model);

    Project second;
    ASSERT_TRUE(loadText(&second, text));
    // Compares all 220 severities in order, so the second entry of each pair must come back with
    // its High value and not with a copy of the first. "Model name missing" has Information first
    // and Error 110 places later.
    EXPECT_EQ(ruleValues(second.model), ruleValues(first.model));
    EXPECT_EQ(second.model->getValidationPropertyValue(QStringLiteral("Model name missing")),
              QStringLiteral("Information"));
    EXPECT_EQ(saveText(second.model), text);
}

// The rule texts and severities of the "Validation" element of a saved model.
QList<QPair<QString, QString>> savedRules(PMModel* model)
{
    QDomDocument saved;
    EXPECT_TRUE(saved.setContent(saveText(model)));
    QList<QPair<QString, QString>> rules;
    // The steps follow the file's nesting: the root element, the model as its first child, then
    // the "Validation" element inside it.
    QDomElement validation =
        saved.documentElement().firstChildElement().firstChildElement(QStringLiteral("Validation"));
    for (QDomElement rule = validation.firstChildElement(); !rule.isNull(); rule = rule.nextSiblingElement())
        rules.append({rule.attribute(QStringLiteral("Name")), rule.attribute(QStringLiteral("Value"))});
    return rules;
}

TEST(ModelValidationXml, StoredRulesThatNoClassDeclaresAreCarriedButNeverLive)
{
    QString const file = QStringLiteral(
        "<ModelFile><TestModel OID=\"1\" Name=\"M\"><Validation>"
        "<Rule Name=\"Legacy check gone\" Value=\"Warning\"/>"
        "<Rule Name=\"Table column missing\" Value=\"Error\"/>"
        "<Rule Name=\"Model name missing\" Value=\"Error\"/>"
        "</Validation></TestModel></ModelFile>");
    // The two stored rules that no class declares, in file order. They stand before the declared
    // one in the file, which makes the change of order on saving visible.
    QList<QPair<QString, QString>> const carried = {{"Legacy check gone", "Warning"}, {"Table column missing", "Error"}};
    Project project;
    ASSERT_TRUE(loadText(&project, file));
    PMModel* model = project.model;
    // The list was empty, yet only the declared rule enters it; the other two are kept aside and
    // answer look-ups as unknown.
    EXPECT_EQ(ruleNames(model), QStringList({"Model name missing"}));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QStringLiteral("Error"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Legacy check gone")), QString());
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Table column missing")), QString());
    // Live rules are written first and the carried ones after them, whatever their order in the
    // file was.
    EXPECT_EQ(savedRules(model), (QList<QPair<QString, QString>>{{"Model name missing", "Error"}} + carried));

    // Read again, and with a level's rules: still once each, still not live.
    QString const saved = saveText(model);
    Project again;
    ASSERT_TRUE(loadText(&again, saved));
    // The second read into the same model is the point: carried rules must not pile up, or the
    // saved text would grow by two entries.
    ASSERT_TRUE(loadText(&again, saved));
    EXPECT_EQ(saveText(again.model), saved);
    // Choosing a level brings in the full set of 110 declared rules. The carried ones stay outside
    // the list, so the size is 110, while a save writes 110 + 2 = 112 entries.
    again.model->doApplyValidationLevel(MVCModel::ValidationMedium);
    EXPECT_EQ(again.model->getValidationList().size(), 110u);
    EXPECT_EQ(again.model->getValidationPropertyValue(QStringLiteral("Table column missing")), QString());
    QList<QPair<QString, QString>> const rules = savedRules(again.model);
    ASSERT_EQ(rules.size(), 112);
    // Everything from index 110 on must be just the two carried rules, each once and in their old
    // order.
    EXPECT_EQ(rules.mid(110), carried);

    // So a table without columns reports its missing primary key, not the undeclared rule.
    PMTableNormal* table = again.model->getNewTable(QPoint(0, 0));
    table->setName(QStringLiteral("T"));
    FindingRecorder recorder(table);
    table->doValidate(VTLObjectPathItem::TypeObject, PMObjectPath::fromObject(table, again.model));
    // contains() on a string list compares whole entries, so the text must match completely. The
    // severity is Information because the rule's Medium default applies.
    EXPECT_TRUE(recorder.texts().contains(QStringLiteral("Information: Table primary key missing")))
        << qPrintable(recorder.texts().join(QLatin1Char('\n')));
    for (QString const& text : recorder.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("Table column missing"))) << qPrintable(text);
}

TEST(ModelValidationXml, ReadingTheSameElementAgainAddsNothing)
{
    Project first;
    first.model->getValidations(MVCModel::ValidationLow);
    first.model->getValidations(MVCModel::ValidationHigh);
    // Changes only the first entry of the pair, from empty to Error; the second keeps Warning from
    // High. The element thus holds two different severities for one rule.
    first.model->setValidationPropertyValue(QStringLiteral("Domain not used"), QStringLiteral("Error"));
    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("M"));
    first.model->doSaveValidation(&doc, &parent);
    QDomElement validation = parent.firstChildElement(QStringLiteral("Validation"));

    // An empty list, the Medium rules, and a list holding every rule twice.
    struct Case {
        char const* label;
        // How often the Medium rules are gathered before the first read, giving 0, 110 or 220
        // entries to start with.
        int gathers;
        std::size_t size;
    };
    // The file has each rule twice, so the first read fills up whatever is missing to 220 in each
    // case. A list that already holds both entries only has its severities changed.
    Case const cases[] = {{"empty", 0, 220u}, {"Medium", 1, 220u}, {"twice", 2, 220u}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        Project project;
        for (int i = 0; i < c.gathers; ++i)
            project.model->getValidations(MVCModel::ValidationMedium);
        project.model->doLoadValidation(&validation);
        // Taken after the first read, since that one may add and change entries; the two reads
        // that follow must change nothing more.
        QStringList const values = ruleValues(project.model);
        project.model->doLoadValidation(&validation);
        project.model->doLoadValidation(&validation);
        EXPECT_EQ(project.model->getValidationList().size(), c.size);
        EXPECT_EQ(ruleValues(project.model), values);
        EXPECT_EQ(project.model->getValidationPropertyValue(QStringLiteral("Domain not used")), QStringLiteral("Error"));
    }
}

// A module that refines the setter sees every severity read.
class RefinedSetterModel : public TestModel {
public:
    using TestModel::TestModel;
    void setValidationPropertyValue(QString const& rule, QString const& severity) override
    {
        // Records first and then passes the call on. Without the call to the base class the list
        // would keep its old severities and the look-up at the end of the test would fail.
        calls.append(rule + QLatin1Char('=') + severity);
        TestModel::setValidationPropertyValue(rule, severity);
    }
    QStringList calls;
};

TEST(ModelValidationXml, ReadingGoesThroughTheSetter)
{
    // Does the work of Project with the derived model. The folder must be declared before the
    // model, because members are initialised in that order and the model's constructor receives
    // the folder.
    struct {
        std::unique_ptr<MVCContainer> folder{new MVCContainer(nullptr, "Project")};
        RefinedSetterModel* model = new RefinedSetterModel(folder.get());
    } project;
    project.model->getValidations(MVCModel::ValidationMedium);
    QDomDocument doc;
    // One rule in each accepted spelling, capital and lower-case, so both ways of reading have to
    // reach the overridden setter.
    ASSERT_TRUE(doc.setContent(QStringLiteral("<Validation><Rule Name=\"Model name missing\" Value=\"\"/>"
                                              "<rule name=\"Model author missing\" value=\"Error\"/></Validation>")));
    QDomElement element = doc.documentElement();
    project.model->doLoadValidation(&element);
    // The entry ending in "=" shows that the setter is also called for an empty severity, which is
    // how a file switches a rule off.
    EXPECT_EQ(project.model->calls, (QStringList{"Model name missing=", "Model author missing=Error"}));
    EXPECT_EQ(project.model->getValidationPropertyValue(QStringLiteral("Model author missing")), QStringLiteral("Error"));
}

TEST(ModelValidationXml, ASeverityThatIsNoneOfTheLevelsIsReportedOnceAndTheDefaultKept)
{
    Project project;
    PMModel* model = project.model;
    model->getValidations(MVCModel::ValidationMedium);
    QDomDocument doc;
    // "Bogus" is no severity at all and "error" fails only by its case, so the match is
    // case-sensitive. The third rule is valid and shows that reading goes on after a refused one.
    ASSERT_TRUE(doc.setContent(QStringLiteral("<Validation>"
                                              "<Rule Name=\"Model name missing\" Value=\"Bogus\"/>"
                                              "<Rule Name=\"Model author missing\" Value=\"error\"/>"
                                              "<Rule Name=\"Domain not used\" Value=\"Error\"/>"
                                              "</Validation>")));
    QDomElement element = doc.documentElement();
    // Clears what was reported before, so that the count of 2 below belongs to this read alone.
    model->clearLoadErrors();
    model->doLoadValidation(&element);
    QStringList const& warnings = model->getLoadWarnings();
    ASSERT_EQ(warnings.size(), 2) << qPrintable(warnings.join(QLatin1Char('\n')));
    EXPECT_TRUE(warnings.at(0).contains(QStringLiteral("\"Model name missing\" has the severity \"Bogus\"")))
        << qPrintable(warnings.at(0));
    // The refused value leaves the Medium default in place: Warning for this rule and Information
    // for the author rule.
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QStringLiteral("Warning"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model author missing")), QStringLiteral("Information"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Domain not used")), QStringLiteral("Error"));

    // Choosing a level applies the file again, without a second report.
    model->doApplyValidationLevel(MVCModel::ValidationHigh);
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QStringLiteral("Error"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Domain not used")), QStringLiteral("Error"));
    // The refused texts must not reach the next saved file either, so each value written has to be
    // one of the known severities.
    for (auto const& [name, value] : savedRules(model))
        EXPECT_TRUE(MVCModel::getValidationSeverities().contains(value)) << qPrintable(name + "=" + value);
}

TEST(ModelValidationXml, ReadingChangesHeldRulesAndAcceptsTheOlderNames)
{
    Project project;
    PMModel* model = project.model;
    model->getValidations(MVCModel::ValidationMedium);
    QDomDocument doc;
    // Each child tests one case: a normal rule, nodes that are no elements, the lower-case form, a
    // rule without a name, one without a value, a lower-case tag with a capital "Name", and an
    // unknown tag.
    ASSERT_TRUE(doc.setContent(QStringLiteral(
        "<Validation>"
        "<Rule Name=\"Model name missing\" Value=\"\"/>"
        "<!-- a comment -->text"
        "<rule name=\"Model author missing\" value=\"Error\"/>"
        "<Rule Value=\"Error\"/>"
        "<Rule Name=\"Domain not used\"/>"
        "<rule Name=\"Rule not used\" value=\"Error\"/>"
        "<Setting Name=\"Domain name missing\" Value=\"Error\"/>"
        "</Validation>")));
    QDomElement element = doc.documentElement();
    // Must exist before the read, as it collects the messages that the read writes.
    Diagnostics::Capture debug;
    model->doLoadValidation(&element);

    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QString());
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model author missing")), QStringLiteral("Error"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Domain not used")), QString())
        << "a missing value reads as empty";
    // The capital "Name" does not count for the lower-case tag, so this entry has no name and the
    // Medium default stays, although its value says Error.
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Rule not used")), QStringLiteral("Information"))
        << "\"rule\" takes the lower-case attributes only";
    // The unknown tag carries the right attributes for a change to Error; the remaining Medium
    // default shows that the tag decides first.
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Domain name missing")), QStringLiteral("Warning"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model comment missing")),
              QStringLiteral("Information"));
    EXPECT_EQ(model->getValidationList().size(), ruleCount()) << "no rule without name is added";
    // Only the unknown tag is reported. The comment, the loose text and the two entries without a
    // usable name are passed over silently.
    ASSERT_EQ(debug.texts().size(), 1);
    EXPECT_TRUE(debug.texts().at(0).startsWith(QStringLiteral("[PMModel][")));
    EXPECT_TRUE(debug.texts().at(0).endsWith(QStringLiteral("] Unknown XML tag (Setting)")));
}
