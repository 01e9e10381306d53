#include "DomainsTestModel.h"

#include "Diagnostics.h"

#include <gtest/gtest.h>

#include <QDomDocument>

using namespace domainstest;

namespace {

QStringList ruleNames(PMModel* model)
{
    QStringList names;
    for (VTLProperty const* rule : model->getValidationList())
        names.append(rule->getName());
    return names;
}

QStringList ruleValues(PMModel* model)
{
    QStringList values;
    for (VTLProperty const* rule : model->getValidationList())
        values.append(rule->getValue());
    return values;
}

// Each kind's first rule and where the gather puts it.
struct KindStart {
    int index;
    char const* rule;
};

KindStart const kindStarts[] = {
    {0, "Model name missing"},
    {7, "Reference name missing"},
    {15, "Rule name missing"},
    {22, "Domain name missing"},
    {31, "Sequence name missing"},
    {38, "Procedure name missing"},
    {45, "Function name missing"},
    {52, "Trigger name missing"},
    {59, "Table name missing"},
    {68, "View name missing"},
    {75, "Inherit name missing"},
    {79, "Column name missing"},
    {92, "Key name missing"},
    {99, "Index name missing"},
    {106, "Index Column name missing"},
    {108, "Reference Expression child column missing"},
    {109, "Reference Expression parent column missing"},
};

// Default severities at Low, Medium and High.
struct Defaults {
    char const* rule;
    char const* severity[3];
};

Defaults const defaults[] = {
    {"Model name missing", {"Information", "Warning", "Error"}},
    {"Model comment missing", {"", "Information", "Warning"}},
    {"Model description missing", {"", "", "Information"}},
    {"Model database type missing", {"Information", "Warning", "Error"}},
    {"Model database name missing", {"", "Information", "Warning"}},
    {"Model target missing", {"", "Information", "Warning"}},
    {"Model author missing", {"", "Information", "Warning"}},
    {"Reference child table missing", {"Information", "Warning", "Error"}},
    {"Reference comment missing", {"", "", "Information"}},
    {"Rule name missing", {"", "Information", "Warning"}},
    {"Rule comment missing", {"", "", "Information"}},
    {"Rule not used", {"", "Information", "Warning"}},
    {"Domain name missing", {"Information", "Warning", "Error"}},
    {"Domain code missing", {"", "Information", "Warning"}},
    {"Domain description missing", {"", "", "Information"}},
    {"Domain type unknown", {"Information", "Warning", "Error"}},
    {"Domain not used", {"", "Information", "Warning"}},
    {"Sequence name missing", {"", "Information", "Warning"}},
    {"Procedure definition missing", {"Information", "Warning", "Error"}},
    {"Table primary key missing", {"", "Information", "Warning"}},
    {"View definition missing", {"", "Information", "Warning"}},
    {"Inherit name missing", {"", "", "Information"}},
    {"Inherit base table missing", {"Information", "Warning", "Error"}},
    {"Column data type unknown", {"Information", "Warning", "Error"}},
    {"Column too large for data type", {"", "Information", "Warning"}},
    {"Key code missing", {"", "Information", "Warning"}},
    {"Index column missing", {"Information", "Warning", "Error"}},
    {"Index Column not in table", {"Information", "Warning", "Error"}},
};

} // namespace

TEST(ModelValidation, GatherAppendsEveryKindInItsOrderAtEachLevel)
{
    for (int level = 0; level <= 2; ++level) {
        SCOPED_TRACE(level);
        Project project;
        project.model->getValidations(MVCModel::enumValidationLevels(level));
        QStringList const names = ruleNames(project.model);
        ASSERT_EQ(names.size(), 110);
        for (KindStart const& start : kindStarts)
            EXPECT_EQ(names.at(start.index), QString::fromLatin1(start.rule));
        EXPECT_EQ(names.count(QStringLiteral("Domain name missing")), 1);
        EXPECT_EQ(names.mid(22, 9),
                  QStringList({"Domain name missing", "Domain code missing", "Domain comment missing",
                               "Domain description missing", "Domain name duplicate", "Domain code duplicate",
                               "Domain type missing", "Domain type unknown", "Domain not used"}));
        EXPECT_EQ(names.mid(15, 7),
                  QStringList({"Rule name missing", "Rule code missing", "Rule comment missing",
                               "Rule description missing", "Rule name duplicate", "Rule code duplicate",
                               "Rule not used"}));
        for (VTLProperty const* rule : project.model->getValidationList())
            EXPECT_EQ(rule->getType(), VTLProperty::PropertyChoice);
    }
}

TEST(ModelValidation, GatherGivesEachLevelsDefaults)
{
    for (int level = 0; level <= 2; ++level) {
        SCOPED_TRACE(level);
        Project project;
        project.model->getValidations(MVCModel::enumValidationLevels(level));
        for (Defaults const& row : defaults)
            EXPECT_EQ(project.model->getValidationPropertyValue(QString::fromLatin1(row.rule)),
                      QString::fromLatin1(row.severity[level]))
                << row.rule;
    }
}

TEST(ModelValidation, GatherOutsideTheLevelsAppendsNothingAndNeverEmptiesTheList)
{
    Project project;
    PMModel* model = project.model;
    model->getValidations(MVCModel::enumValidationLevels(5));
    model->getValidations(MVCModel::enumValidationLevels(-1));
    EXPECT_TRUE(model->getValidationList().empty());

    model->getValidations(MVCModel::ValidationLow);
    model->getValidations(MVCModel::ValidationHigh);
    ASSERT_EQ(model->getValidationList().size(), 220u);
    // The Low rules come first, so every look-up finds them.
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QStringLiteral("Information"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Domain code missing")), QString());
    model->setValidationPropertyValue(QStringLiteral("Domain code missing"), QStringLiteral("Error"));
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
    EXPECT_EQ(model->getValidationProperty(QStringLiteral("Model name missing")), nullptr);
    model->getValidations(MVCModel::ValidationMedium);

    VTLProperty* rule = model->getValidationProperty(QStringLiteral("Model name missing"));
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->getName(), QStringLiteral("Model name missing"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("model name missing")), QString());
    EXPECT_EQ(model->getValidationProperty(QStringLiteral("Model name missing ")), nullptr);

    QStringList const before = ruleValues(model);
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Table column missing")), QString());
    model->setValidationPropertyValue(QStringLiteral("Table column missing"), QStringLiteral("Error"));
    EXPECT_EQ(ruleValues(model), before);
    EXPECT_EQ(model->getValidationList().size(), 110u);

    model->setValidationPropertyValue(QStringLiteral("Model name missing"), QStringLiteral("Severe"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QStringLiteral("Severe"));
}

TEST(ModelValidation, ModelChecksFollowTheListsSeverities)
{
    Project project;
    PMModel* model = project.model;
    VTLObjectPathList const path{VTLObjectPathItem(VTLObjectPathItem::TypeOID, 7)};
    {
        FindingRecorder recorder(model);
        model->doValidate(VTLObjectPathItem::TypeOID, path);
        EXPECT_TRUE(recorder.findings.empty()) << "an empty list switches every check off";
    }
    model->getValidations(MVCModel::ValidationHigh);
    {
        FindingRecorder recorder(model);
        model->doValidate(VTLObjectPathItem::TypeOID, path);
        EXPECT_EQ(recorder.texts(),
                  QStringList({"Error: Model name missing", "Warning: Model comment missing ()",
                               "Information: Model description missing ()", "Warning: Model author missing ()"}));
        for (Finding const& finding : recorder.findings)
            EXPECT_EQ(finding.path, path);
    }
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
    EXPECT_EQ(recorder.texts(), QStringList({"Information: Model name missing"}));
}

TEST(ModelValidationXml, SaveWritesOneRulePerEntryInListOrder)
{
    Project project;
    PMModel* model = project.model;
    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("M"));
    ASSERT_TRUE(model->doSaveValidation(&doc, &parent));
    QDomElement empty = parent.firstChildElement(QStringLiteral("Validation"));
    ASSERT_FALSE(empty.isNull());
    EXPECT_FALSE(empty.hasChildNodes());
    EXPECT_EQ(empty.attributes().count(), 0);

    model->getValidations(MVCModel::ValidationLow);
    QDomElement parent2 = doc.createElement(QStringLiteral("M"));
    model->doSaveValidation(&doc, &parent2);
    QDomElement validation = parent2.firstChildElement(QStringLiteral("Validation"));
    QStringList names;
    for (QDomElement rule = validation.firstChildElement(); !rule.isNull(); rule = rule.nextSiblingElement()) {
        EXPECT_EQ(rule.tagName(), QStringLiteral("Rule"));
        EXPECT_TRUE(rule.hasAttribute(QStringLiteral("Value"))) << "an empty severity is written too";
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
    first.model->setValidationPropertyValue(QStringLiteral("Domain not used"), QStringLiteral("Error"));
    first.model->setValidationPropertyValue(QStringLiteral("Model name missing"), QString());
    QString const text = saveText(first.model);

    // A new model holds no rules: reading the file brings them all back.
    Project second;
    bool const ok = loadText(&second, text);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ruleNames(second.model), ruleNames(first.model));
    EXPECT_EQ(ruleValues(second.model), ruleValues(first.model));
    EXPECT_FALSE(second.model->isModified());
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
    QDomElement validation =
        saved.documentElement().firstChildElement().firstChildElement(QStringLiteral("Validation"));
    for (QDomElement rule = validation.firstChildElement(); !rule.isNull(); rule = rule.nextSiblingElement())
        rules.append({rule.attribute(QStringLiteral("Name")), rule.attribute(QStringLiteral("Value"))});
    return rules;
}

TEST(ModelValidationXml, StoredRulesThatNoClassDeclaresAreCarriedButNeverLive)
{
    QString const file = QStringLiteral(
        "<ModelFile><DomainsTestModel OID=\"1\" Name=\"M\"><Validation>"
        "<Rule Name=\"Legacy check gone\" Value=\"Warning\"/>"
        "<Rule Name=\"Table column missing\" Value=\"Error\"/>"
        "<Rule Name=\"Model name missing\" Value=\"Error\"/>"
        "</Validation></DomainsTestModel></ModelFile>");
    QList<QPair<QString, QString>> const carried = {{"Legacy check gone", "Warning"}, {"Table column missing", "Error"}};
    Project project;
    ASSERT_TRUE(loadText(&project, file));
    PMModel* model = project.model;
    EXPECT_EQ(ruleNames(model), QStringList({"Model name missing"}));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QStringLiteral("Error"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Legacy check gone")), QString());
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Table column missing")), QString());
    EXPECT_EQ(savedRules(model), (QList<QPair<QString, QString>>{{"Model name missing", "Error"}} + carried));

    // Read again, and with a level's rules: still once each, still not live.
    QString const saved = saveText(model);
    Project again;
    ASSERT_TRUE(loadText(&again, saved));
    ASSERT_TRUE(loadText(&again, saved));
    EXPECT_EQ(saveText(again.model), saved);
    again.model->doApplyValidationLevel(MVCModel::ValidationMedium);
    EXPECT_EQ(again.model->getValidationList().size(), 110u);
    EXPECT_EQ(again.model->getValidationPropertyValue(QStringLiteral("Table column missing")), QString());
    QList<QPair<QString, QString>> const rules = savedRules(again.model);
    ASSERT_EQ(rules.size(), 112);
    EXPECT_EQ(rules.mid(110), carried);

    // So a table without columns reports its missing primary key, not the undeclared rule.
    PMTableNormal* table = again.model->getNewTable(QPoint(0, 0));
    table->setName(QStringLiteral("T"));
    FindingRecorder recorder(table);
    table->doValidate(VTLObjectPathItem::TypeObject, again.model->getObjectPath(table));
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
    first.model->setValidationPropertyValue(QStringLiteral("Domain not used"), QStringLiteral("Error"));
    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("M"));
    first.model->doSaveValidation(&doc, &parent);
    QDomElement validation = parent.firstChildElement(QStringLiteral("Validation"));

    // An empty list, the Medium rules, and a list holding every rule twice.
    struct Case {
        char const* label;
        int gathers;
        std::size_t size;
    };
    Case const cases[] = {{"empty", 0, 220u}, {"Medium", 1, 220u}, {"twice", 2, 220u}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        Project project;
        for (int i = 0; i < c.gathers; ++i)
            project.model->getValidations(MVCModel::ValidationMedium);
        project.model->doLoadValidation(&validation);
        QStringList const values = ruleValues(project.model);
        project.model->doLoadValidation(&validation);
        project.model->doLoadValidation(&validation);
        EXPECT_EQ(project.model->getValidationList().size(), c.size);
        EXPECT_EQ(ruleValues(project.model), values);
        EXPECT_EQ(project.model->getValidationPropertyValue(QStringLiteral("Domain not used")), QStringLiteral("Error"));
    }
}

// A module that refines the setter sees every severity read.
class RefinedSetterModel : public DomainsTestModel {
public:
    using DomainsTestModel::DomainsTestModel;
    void setValidationPropertyValue(QString const& rule, QString const& severity) override
    {
        calls.append(rule + QLatin1Char('=') + severity);
        DomainsTestModel::setValidationPropertyValue(rule, severity);
    }
    QStringList calls;
};

TEST(ModelValidationXml, ReadingGoesThroughTheSetter)
{
    ModelProject<RefinedSetterModel> project;
    project.model->getValidations(MVCModel::ValidationMedium);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<Validation><Rule Name=\"Model name missing\" Value=\"\"/>"
                                              "<rule name=\"Model author missing\" value=\"Error\"/></Validation>")));
    QDomElement element = doc.documentElement();
    project.model->doLoadValidation(&element);
    EXPECT_EQ(project.model->calls, (QStringList{"Model name missing=", "Model author missing=Error"}));
    EXPECT_EQ(project.model->getValidationPropertyValue(QStringLiteral("Model author missing")), QStringLiteral("Error"));
}

TEST(ModelValidationXml, ASeverityThatIsNoneOfTheLevelsIsReportedOnceAndTheDefaultKept)
{
    Project project;
    PMModel* model = project.model;
    model->getValidations(MVCModel::ValidationMedium);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<Validation>"
                                              "<Rule Name=\"Model name missing\" Value=\"Bogus\"/>"
                                              "<Rule Name=\"Model author missing\" Value=\"error\"/>"
                                              "<Rule Name=\"Domain not used\" Value=\"Error\"/>"
                                              "</Validation>")));
    QDomElement element = doc.documentElement();
    Diagnostics::Capture capture;
    model->doLoadValidation(&element);
    ASSERT_EQ(capture.texts().size(), 2) << qPrintable(capture.texts().join(QLatin1Char('\n')));
    EXPECT_TRUE(capture.texts().at(0).startsWith(QStringLiteral("[PMModel][")));
    EXPECT_TRUE(capture.texts().at(0).contains(QStringLiteral("\"Model name missing\" has the severity \"Bogus\"")))
        << qPrintable(capture.texts().at(0));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QStringLiteral("Warning"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model author missing")), QStringLiteral("Information"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Domain not used")), QStringLiteral("Error"));

    // Choosing a level applies the file again, without a second report.
    model->doApplyValidationLevel(MVCModel::ValidationHigh);
    EXPECT_EQ(capture.texts().size(), 2);
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QStringLiteral("Error"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Domain not used")), QStringLiteral("Error"));
    for (auto const& [name, value] : savedRules(model))
        EXPECT_TRUE(MVCModel::getValidationSeverities().contains(value)) << qPrintable(name + "=" + value);
}

TEST(ModelValidationXml, ReadingChangesHeldRulesAndAcceptsTheOlderNames)
{
    Project project;
    PMModel* model = project.model;
    model->getValidations(MVCModel::ValidationMedium);
    QDomDocument doc;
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
    DebugCapture debug;
    model->doLoadValidation(&element);

    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QString());
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model author missing")), QStringLiteral("Error"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Domain not used")), QString())
        << "a missing value reads as empty";
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Rule not used")), QStringLiteral("Information"))
        << "\"rule\" takes the lower-case attributes only";
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Domain name missing")), QStringLiteral("Warning"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model comment missing")),
              QStringLiteral("Information"));
    EXPECT_EQ(model->getValidationList().size(), 110u) << "no rule without name is added";
    ASSERT_EQ(debug.getMessages().size(), 1);
    EXPECT_TRUE(debug.getMessages().at(0).startsWith(QStringLiteral("[PMModel][")));
    EXPECT_TRUE(debug.getMessages().at(0).endsWith(QStringLiteral("] Unknown XML tag (Setting)")));
}
