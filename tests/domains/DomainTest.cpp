/*
 * Follows a domain through its life in a model: defaults, the type text made from type and
 * arguments, saving and loading as XML, links to rules and columns, validation findings, and
 * finally the dependency row and dialog. Most tests take the domain from the model of a fresh
 * Project, and load into a second project or from hand-written XML. Two orders matter throughout.
 * Arguments must be set before the type, because the type text is built when the type is set, and
 * used objects are linked only in the step after loading.
 */
#include "TestModel.h"

#include "Diagnostics.h"

#include "Diagnostics.h"
#include "MVCControllerListViewItem.h"
#include "PMColumn.h"
#include "PMTableBase.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDomDocument>
#include <QTreeWidget>

using namespace testcommon;

namespace {

// Without a name setName is not called at all, which leaves the domain as the model made it; even
// a repeated name would mark the model modified.
PMDomain* newDomain(PMModel* model, QString const& name = QString())
{
    PMDomain* domain = model->getNewDomain();
    if (!name.isEmpty())
        domain->setName(name);
    return domain;
}

// The domain's element read back from a document made of its text.
QDomElement reparsed(QDomDocument* doc, QDomElement const& element)
{
    // The element is copied into a document of its own, so the saved tree keeps its place, and is
    // then parsed from text. That way escaping and white space go through real XML and not just
    // through nodes in memory.
    QDomDocument scratch;
    scratch.appendChild(scratch.importNode(element, true));
    // The caller owns the document because the returned element points into its tree.
    doc->setContent(scratch.toString());
    return doc->documentElement();
}

// QDomNamedNodeMap promises no order, so the names are sorted to give the same list in each run.
QStringList attributeNames(QDomElement const& element)
{
    QStringList names;
    QDomNamedNodeMap const attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    names.sort();
    return names;
}

} // namespace

TEST(Domain, NewDomainIsEmptyWithItsScriptSwitchesAndIcon)
{
    Project project;
    // Set before the domain is created, since a new domain takes over the model's highlight.
    project.model->setHighlight(QStringLiteral("sqlite"));
    PMDomain* domain = newDomain(project.model);
    EXPECT_EQ(domain->getClassName(), QStringLiteral("PMDomain"));
    EXPECT_EQ(domain->parent(), project.model);
    EXPECT_EQ(domain->getModel(), project.model);
    for (QString const& text :
         {domain->getDataType(), domain->getDataTypeWithArgs(), domain->getLength(), domain->getPrecision1(),
          domain->getPrecision2(), domain->getScale(), domain->getMinimum(), domain->getMaximum(),
          domain->getDefault(), domain->getFormat(), domain->getUnit(), domain->getServerCheck(),
          domain->getClientCheck(), domain->getDescription(), domain->getAnnotation()})
        EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(domain->getForceUpperCase() || domain->getForceLowerCase() || domain->getRestrictModify() ||
                 domain->isMandatory());
    EXPECT_TRUE(domain->getValues().isEmpty());
    EXPECT_TRUE(domain->getIsCreateSQLCreate());
    EXPECT_FALSE(domain->getIsCreateSQLDrop());
    EXPECT_FALSE(domain->getIsCreateSQLCreateManual() || domain->getIsCreateSQLDropManual());
    EXPECT_EQ(domain->getHighlight(), QStringLiteral("sqlite"));
    EXPECT_FALSE(domain->getIcon().isNull());
    // Equal cache keys mean that the domain shares the cached pixmap instead of holding one that
    // merely looks the same.
    EXPECT_EQ(domain->getIcon().cacheKey(), MVCModel::getPixmapFromCache(QStringLiteral("domainIcon")).cacheKey());
    MVCControllerListView view;
    EXPECT_EQ(domain->getListViewItem(&view), nullptr);
    // The cast selects the overload that loads from a database connection. It answers true without
    // a connection and leaves the domain empty, as the next two checks show.
    EXPECT_TRUE(domain->doLoad(static_cast<QTODBCConnection*>(nullptr), QStringLiteral("money")));
    EXPECT_TRUE(domain->getDataType().isEmpty());
    EXPECT_TRUE(domain->getSQLCreate(true).isEmpty());
}

// Domains and columns fill the grammar's syntax text alike: each lower-case
// letter in a group takes its field (n length, p precision 1, q precision 2,
// s scale), an empty field before a filled one gives 0, a group left without
// values is dropped, fixed and upper-case groups give nothing, text outside
// groups stays; the type is looked up without regard to case and by alias;
// an unknown or empty type gives no text.
TEST(TypeText, DomainsAndColumnsFillTheGrammarsArgumentPlaces)
{
    struct Case {
        char const* type;
        char const* length;
        char const* precision1;
        char const* precision2;
        char const* scale;
        char const* expected;
    };
    // In row two precision 1 is empty before a scale of 2, which gives NUMERIC(0,2); in row three
    // the scale is empty after a precision of 10, so the comma goes too and NUMERIC(10) is left. A
    // length of 7 finds no place in numeric and is ignored. For PAIRS the values 7 and 8 fill the
    // round brackets, while [n] lies outside the group and stays as text although the length is 4.
    Case const cases[] = {
        {"NUMERIC", "", "10", "", "2", "NUMERIC(10,2)"},
        {"numeric", "", "", "", "2", "NUMERIC(0,2)"},
        {"NUMERIC", "", "10", "", "", "NUMERIC(10)"},
        {"NUMERIC", "", "", "", "", "NUMERIC"},
        {"numeric", "7", "", "9", "", "NUMERIC"},
        {"VARCHAR", "20", "", "", "", "VARCHAR(20)"},
        {"character varying", "20", "", "", "", "VARCHAR(20)"},
        {"float", "", "", "53", "", "FLOAT(53)"},
        {"TIMESTAMP", "9", "9", "9", "9", "TIMESTAMP"},
        {"TIMETZ", "", "3", "", "", "TIME(3) WITH TIME ZONE"},
        {"TRIPLE", "1", "2", "", "3", "TRIPLE"},
        {"UPPER", "5", "", "", "", "X"},
        {"PAIRS", "4", "7", "8", "", "PAIRS(7,8)[n]"},
        {"INT", "5", "", "", "", "INTEGER"},
        {"MONEY", "5", "", "", "", ""},
        {"", "5", "", "", "", ""},
    };
    Project project;
    // One domain serves all rows while each row gets a new column. The domain must therefore
    // forget the arguments of the row before, which is why the empty ones are set as well.
    PMDomain* domain = newDomain(project.model);
    PMTableBase* table = project.model->getNewTable(QPoint(0, 0));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        PMColumn* column = table->getNewColumn();
        column->setLength(QString::fromLatin1(c.length));
        column->setPrecision1(QString::fromLatin1(c.precision1));
        column->setPrecision2(QString::fromLatin1(c.precision2));
        column->setScale(QString::fromLatin1(c.scale));
        // The type comes last because setting it builds the text from the arguments present at
        // that moment.
        column->setDataType(QString::fromLatin1(c.type));
        EXPECT_EQ(column->getDataTypeWithArgs(), QString::fromLatin1(c.expected)) << "column";
        // The type itself is kept as it was given: "numeric" stays in lower case and "character
        // varying" is not replaced by VARCHAR.
        EXPECT_EQ(column->getDataType(), QString::fromLatin1(c.type)) << "column";

        domain->setLength(QString::fromLatin1(c.length));
        domain->setPrecision1(QString::fromLatin1(c.precision1));
        domain->setPrecision2(QString::fromLatin1(c.precision2));
        domain->setScale(QString::fromLatin1(c.scale));
        domain->setDataType(QString::fromLatin1(c.type));
        EXPECT_EQ(domain->getDataTypeWithArgs(), QString::fromLatin1(c.expected)) << "domain";
        EXPECT_EQ(domain->getDataType(), QString::fromLatin1(c.type)) << "domain";
    }
}

// The type text is a stored result, not worked out on reading: 20 goes into VARCHAR(20), and a
// later length of 40 leaves that text alone until a type is set again.
TEST(Domain, ArgumentsSetAfterTheTypeWaitForTheNextType)
{
    Project project;
    PMDomain* domain = newDomain(project.model);
    domain->setLength(QStringLiteral("20"));
    domain->setDataType(QStringLiteral("VARCHAR"));
    domain->setLength(QStringLiteral("40"));
    EXPECT_EQ(domain->getDataTypeWithArgs(), QStringLiteral("VARCHAR(20)"));
    // Setting the type to its present value is enough to rebuild the text with the new length.
    domain->setDataType(domain->getDataType());
    EXPECT_EQ(domain->getDataTypeWithArgs(), QStringLiteral("VARCHAR(40)"));
    // An unknown type empties the text but keeps the arguments, so a later known type can still
    // use the 40.
    domain->setDataType(QStringLiteral("MONEY"));
    EXPECT_EQ(domain->getDataTypeWithArgs(), QString());
    EXPECT_EQ(domain->getLength(), QStringLiteral("40"));
}

// The type text needs the model's grammar, so a length of 20 with VARCHAR gives nothing here.
// Validation is silent as well, although the comment and description are missing, because the
// severities belong to the model.
TEST(Domain, WithoutModelNothingIsMarkedAndTheTypeTextStaysEmpty)
{
    TestDomain domain(nullptr);
    EXPECT_EQ(domain.getModel(), nullptr);
    domain.setName(QStringLiteral("loose"));
    domain.setLength(QStringLiteral("20"));
    domain.setDataType(QStringLiteral("VARCHAR"));
    EXPECT_EQ(domain.getName(), QStringLiteral("loose"));
    EXPECT_EQ(domain.getDataTypeWithArgs(), QString());
    FindingRecorder recorder(&domain);
    domain.doValidate(VTLObjectPathItem::TypeOID, VTLObjectPathList());
    EXPECT_TRUE(recorder.findings.empty());
}

TEST(Domain, RenamingMarksTheModelModifiedButOtherSettersDoNot)
{
    Project project;
    PMDomain* domain = newDomain(project.model);
    // Cleared after the creation, so that a flag seen below can come only from the setters.
    project.model->setModified(false);
    domain->setDataType(QStringLiteral("VARCHAR"));
    domain->setDescription(QStringLiteral("d"));
    domain->setValues({QStringLiteral("A")});
    domain->setMandatory(true);
    EXPECT_FALSE(project.model->isModified());
    domain->setName(QStringLiteral("money"));
    EXPECT_TRUE(project.model->isModified());
    project.model->setModified(false);
    domain->setName(QStringLiteral("money"));
    EXPECT_TRUE(project.model->isModified()) << "the same name marks the model too";
    // Naming the domain twice must leave one entry under that name, not two.
    EXPECT_EQ(project.model->getChildrenNamed(QStringLiteral("money")), ModelList({domain}));
}

TEST(DomainXml, EveryFieldSurvivesSaveAndLoad)
{
    Project project;
    PMDomain* domain = newDomain(project.model, QStringLiteral("amount"));
    domain->setCode(QStringLiteral("AMT"));
    domain->setComment(QStringLiteral("money & more"));
    // The arguments go in before the type, as on the screenless path everywhere in these tests;
    // the loaded copy has to reach the same NUMERIC(10,2).
    domain->setLength(QStringLiteral("12"));
    domain->setPrecision1(QStringLiteral("10"));
    domain->setPrecision2(QStringLiteral("4"));
    domain->setScale(QStringLiteral("2"));
    domain->setDataType(QStringLiteral("NUMERIC"));
    domain->setMinimum(QStringLiteral("0"));
    domain->setMaximum(QStringLiteral("1e9"));
    domain->setDefault(QStringLiteral("'0.00'"));
    domain->setFormat(QStringLiteral("#,##0.00"));
    domain->setUnit(QStringLiteral("EUR"));
    domain->setMandatory(true);
    domain->setForceUpperCase(true);
    domain->setForceLowerCase(true);
    domain->setRestrictModify(true);
    // Markup, an empty entry, quotes and outer spaces must each come back unchanged, and the empty
    // entry must keep its position in the list.
    domain->setValues({QStringLiteral("<a>"), QStringLiteral(""), QStringLiteral("b \"c\""), QStringLiteral("  d ")});
    domain->setServerCheck(QStringLiteral("amount >= 0\nAND amount < 100 -- 50%"));
    // An XML parser turns raw tabs and line breaks within attributes into spaces, so this text
    // survives only if it is written in an encoded form. The percent signs in the neighbouring
    // texts must likewise return as typed.
    domain->setClientCheck(QStringLiteral("\tvalue > 0\r\n"));
    domain->setDescription(QStringLiteral("Geldbetrag \u00e4\u00f6 \U0001F4B0 <b>bold</b>"));
    domain->setAnnotation(QStringLiteral("line 1\n\nline 3%"));

    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("M"));
    QDomElement saved = domain->doSave(&doc, &parent);
    // doSave hangs the new element under the parent it is given, besides returning it.
    EXPECT_EQ(saved.parentNode(), parent);
    EXPECT_EQ(saved.tagName(), QStringLiteral("PMDomain"));
    QDomDocument readDoc;
    QDomElement element = reparsed(&readDoc, saved);

    Project other;
    PMDomain* copy = newDomain(other.model);
    // Cleared so that the flag checked after the load can be set only by the load itself.
    other.model->setModified(false);
    ASSERT_TRUE(copy->doLoad(&element));
    EXPECT_FALSE(other.model->isModified()) << "loading marks nothing modified";
    EXPECT_EQ(copy->getName(), QStringLiteral("amount"));
    EXPECT_EQ(copy->getCode(), QStringLiteral("AMT"));
    EXPECT_EQ(copy->getComment(), domain->getComment());
    EXPECT_EQ(copy->getDataType(), QStringLiteral("NUMERIC"));
    // The copy builds this text anew while loading. Length 12 and precision 2 of 4 are restored as
    // fields but have no place in NUMERIC, so they do not show.
    EXPECT_EQ(copy->getDataTypeWithArgs(), QStringLiteral("NUMERIC(10,2)"));
    EXPECT_EQ(copy->getLength(), QStringLiteral("12"));
    EXPECT_EQ(copy->getPrecision1(), QStringLiteral("10"));
    EXPECT_EQ(copy->getPrecision2(), QStringLiteral("4"));
    EXPECT_EQ(copy->getScale(), QStringLiteral("2"));
    EXPECT_EQ(copy->getMinimum(), QStringLiteral("0"));
    // Limits are plain text: 1e9 must not come back rewritten as a number.
    EXPECT_EQ(copy->getMaximum(), QStringLiteral("1e9"));
    EXPECT_EQ(copy->getDefault(), QStringLiteral("'0.00'"));
    EXPECT_EQ(copy->getFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(copy->getUnit(), QStringLiteral("EUR"));
    EXPECT_TRUE(copy->isMandatory());
    EXPECT_TRUE(copy->getForceUpperCase());
    EXPECT_TRUE(copy->getForceLowerCase());
    EXPECT_TRUE(copy->getRestrictModify());
    EXPECT_EQ(copy->getValues(), domain->getValues());
    EXPECT_EQ(copy->getServerCheck(), domain->getServerCheck());
    EXPECT_EQ(copy->getClientCheck(), domain->getClientCheck());
    EXPECT_EQ(copy->getDescription(), domain->getDescription());
    EXPECT_EQ(copy->getAnnotation(), domain->getAnnotation());
}

TEST(DomainXml, OnlyGivenFieldsAreWritten)
{
    Project project;
    PMDomain* domain = newDomain(project.model, QStringLiteral("counter"));
    domain->setDataType(QStringLiteral("int"));
    QDomDocument doc;
    // A null parent is allowed: the element is made in the document and returned without being
    // attached.
    QDomElement element = domain->doSave(&doc, nullptr);
    QStringList const own = attributeNames(element);
    // Empty texts and switches that are off leave no attribute behind, and a text's size attribute
    // is left out along with its text.
    for (char const* attribute :
         {"Length", "Precision1", "Precision2", "Scale", "Minimum", "Maximum", "Default", "Format", "Unit",
          "Mandatory", "ForceUpperCase", "ForceLowerCase", "RestrictModify", "ServerCheck", "ServerCheckSize",
          "ClientCheck", "ClientCheckSize", "Description", "DescriptionSize", "Annotation", "AnnotationSize"})
        EXPECT_FALSE(own.contains(QString::fromLatin1(attribute))) << attribute;
    // The type is saved as it was typed, not as the INTEGER of its type text.
    EXPECT_EQ(element.attribute(QStringLiteral("DataType")), QStringLiteral("int"));
    // No values and no uses means no child elements, not even an empty list.
    EXPECT_FALSE(element.hasChildNodes());

    domain->setMandatory(true);
    domain->setServerCheck(QStringLiteral("x > 0"));
    QDomElement flagged = domain->doSave(&doc, nullptr);
    EXPECT_EQ(flagged.attribute(QStringLiteral("Mandatory")), QStringLiteral("1"));
    // The size counts the characters of the original text, five in "x > 0", and not those of its
    // escaped form.
    EXPECT_EQ(flagged.attribute(QStringLiteral("ServerCheckSize")), QStringLiteral("5"));
}

TEST(DomainXml, ReadingTakesTheArgumentsBeforeTheTypeAndSkipsWhatItDoesNotKnow)
{
    QDomDocument doc;
    // DataType stands before the arguments here, yet the result must be NUMERIC(10,2), so reading
    // may not simply follow the order of the attributes. The switches tell apart zero and other
    // numbers: "0" and "x" give false, "1" and "2" give true.
    ASSERT_TRUE(doc.setContent(QStringLiteral(
        "<PMDomain OID=\"3\" Name=\"price\" DataType=\"numeric\" Precision1=\"10\" Scale=\"2\""
        " Mandatory=\"0\" ForceUpperCase=\"1\" ForceLowerCase=\"x\" RestrictModify=\"2\""
        " ServerCheck=\"a&gt;0\" Description=\"desc\" DescriptionSize=\"4\">"
        "<Note/><![CDATA[ignored]]>"
        "<ValueList><Value Val=\"A\"/><Value/><Item Val=\"C\"/><Value Val=\"\"/></ValueList>"
        "<ValueList><Value Val=\"D\"/></ValueList>"
        "</PMDomain>")));
    QDomElement element = doc.documentElement();
    Project project;
    PMDomain* domain = newDomain(project.model);
    // Capturing starts before the load, because the message about the unknown element is issued
    // during it.
    Diagnostics::Capture debug;
    EXPECT_TRUE(domain->doLoad(&element));
    EXPECT_EQ(domain->getOID(), 3);
    EXPECT_EQ(domain->getDataTypeWithArgs(), QStringLiteral("NUMERIC(10,2)"));
    EXPECT_FALSE(domain->isMandatory());
    EXPECT_TRUE(domain->getForceUpperCase());
    EXPECT_FALSE(domain->getForceLowerCase());
    EXPECT_TRUE(domain->getRestrictModify());
    EXPECT_EQ(domain->getServerCheck(), QString()) << "a text without its size is not read";
    EXPECT_EQ(domain->getDescription(), QStringLiteral("desc"));
    // Both lists are joined in document order and the Item is passed over. The Value without Val
    // and the one with an empty Val together leave a single empty entry.
    EXPECT_EQ(domain->getValues(), QStringList({"A", "", "D"}));
    // Only Note is reported; the character data and the foreign Item are skipped without a
    // message.
    ASSERT_EQ(debug.texts().size(), 1);
    EXPECT_TRUE(debug.texts().at(0).startsWith(QStringLiteral("[PMDomain][")));
    EXPECT_TRUE(debug.texts().at(0).endsWith(QStringLiteral("] Unknown XML element discarded (Note)")));
}

TEST(DomainXml, UsedRulesAreReferencedAndSavedOnceWithTheCascade)
{
    Project project;
    PMModel* model = project.model;
    PMRule* rule = model->getNewRule();
    rule->setName(QStringLiteral("positive"));
    PMDomain* first = newDomain(model, QStringLiteral("a"));
    PMDomain* second = newDomain(model, QStringLiteral("b"));
    for (PMDomain* domain : {first, second}) {
        // A use has two ends and each call enters only one, so both are needed for a complete
        // link.
        domain->doUsesAdd(rule);
        rule->doUsedByAdd(domain);
    }
    // Numbers the objects before saving. The references below store the rule's number as their
    // path, so it must be positive by then.
    model->doPreSave();
    ASSERT_GT(rule->getOID(), 0);

    QDomDocument doc;
    QDomElement used = doc.createElement(QStringLiteral("Used"));
    // Turns on the collecting of used objects and names the element that receives them. The marks
    // of objects already saved are cleared before the first domain is written, or the rule might
    // be taken for one that is done.
    model->setSaveUsed(true);
    model->setSaveUsedElement(used);
    model->doClearSaveUsed();
    QDomElement parent = doc.createElement(QStringLiteral("M"));
    QDomElement a = first->doSave(&doc, &parent);
    QDomElement b = second->doSave(&doc, &parent);
    model->setSaveUsed(false);

    // Each domain carries its own reference, while the rule's full element is written once, with
    // the first domain, and not repeated for the second.
    for (QDomElement const& element : {a, b}) {
        QDomElement uses = element.firstChildElement(QStringLiteral("Uses"));
        ASSERT_FALSE(uses.isNull());
        EXPECT_EQ(uses.attribute(QStringLiteral("Path")), QString::number(rule->getOID()));
        EXPECT_EQ(uses.attribute(QStringLiteral("Class")), QStringLiteral("PMRule"));
        EXPECT_EQ(uses.attribute(QStringLiteral("Name")), QStringLiteral("positive"));
    }
    QDomNodeList const rules = used.elementsByTagName(QStringLiteral("PMRule"));
    ASSERT_EQ(rules.count(), 1);
    EXPECT_EQ(rules.at(0).toElement().attribute(QStringLiteral("Name")), QStringLiteral("positive"));
}

TEST(DomainXml, UsesAreResolvedAfterTheWholeFileIsRead)
{
    Project project;
    PMModel* model = project.model;
    PMDomain* domain = newDomain(model, QStringLiteral("amount"));
    PMRule* rule = model->getNewRule();
    rule->setName(QStringLiteral("positive"));
    domain->doUsesAdd(rule);
    rule->doUsedByAdd(domain);
    // The text covers the whole model, so the test goes through the complete save and load and not
    // just through one element.
    QString const text = saveText(model);
    // Domains come before rules in the file: the paths wait for the last element.
    EXPECT_LT(text.indexOf(QStringLiteral("<PMDomain")), text.indexOf(QStringLiteral("<PMRule")));

    Project other;
    bool const ok = loadText(&other, text);
    ASSERT_TRUE(ok);
    ModelList const domains = other.model->getModels(QString(), QString(), QStringLiteral("PMDomain"), 1);
    ModelList const rules = other.model->getModels(QString(), QString(), QStringLiteral("PMRule"), 1);
    ASSERT_EQ(domains.size(), 1);
    ASSERT_EQ(rules.size(), 1);
    // The link must be restored at both ends, and restoring it must not count as a change to the
    // loaded model.
    EXPECT_EQ(domains.at(0)->getListUses(), ModelList({rules.at(0)}));
    EXPECT_EQ(rules.at(0)->getListUsedBy(), ModelList({domains.at(0)}));
    EXPECT_FALSE(other.model->isModified());
}

TEST(DomainXml, AUsesPathThatNamesNothingIsReportedAndDropped)
{
    QDomDocument doc;
    // The first Uses has no path and the second has a number that no object bears, so both must
    // fail to resolve.
    ASSERT_TRUE(doc.setContent(QStringLiteral("<PMDomain Name=\"d\"><Uses Class=\"PMRule\" Name=\"r\"/>"
                                              "<Uses Path=\"77\"/></PMDomain>")));
    QDomElement element = doc.documentElement();
    Project project;
    PMDomain* domain = newDomain(project.model);
    domain->doLoad(&element);
    EXPECT_TRUE(domain->getListUses().isEmpty()) << "nothing is linked before the post-load";
    // The count runs on across tests, so only the difference is compared.
    int const errorsBefore = Diagnostics::getCount(Diagnostics::Severity::Error);
    // Started after doLoad, so the two texts expected below come from the post-load alone.
    Diagnostics::Capture out;
    domain->doPostLoad(false);
    QString const text = out.texts().join(QLatin1Char('\n'));
    EXPECT_EQ(out.texts().size(), 2) << text.toStdString();
    // A missing path is read as 0 and appears so in the message, while class and name are repeated
    // as given.
    QString const noPath = QStringLiteral("ERROR: Could not find Used object (Path \"0\", Class \"PMRule\", Name \"r\").");
    EXPECT_EQ(text.count(noPath), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("ERROR: Could not find Used object (Path \"77\"")), 1) << text.toStdString();
    EXPECT_EQ(Diagnostics::getCount(Diagnostics::Severity::Error) - errorsBefore, 2) << "reported as errors";
    EXPECT_TRUE(text.startsWith(QStringLiteral("[PMDomain][")));
    EXPECT_TRUE(domain->getListUses().isEmpty());
}

// Both directions are tried: a user that goes away must leave the used object's list, and a used
// object that goes away must leave its users' lists.
TEST(Domain, DeletingEitherSideLeavesNoDanglingLink)
{
    Project project;
    PMModel* model = project.model;
    PMTableBase* table = model->getNewTable(QPoint(0, 0));
    PMColumn* c1 = table->getNewColumn();
    PMColumn* c2 = table->getNewColumn();
    PMDomain* domain = newDomain(model, QStringLiteral("money"));
    PMRule* rule = model->getNewRule();
    c1->setDomain(domain);
    c2->setDomain(domain);
    domain->doUsesAdd(rule);
    rule->doUsedByAdd(domain);
    // setDomain enters both ends of the link itself, in the order of the calls, unlike the pair of
    // calls needed for the rule.
    ASSERT_EQ(domain->getListUsedBy(), ModelList({c1, c2}));

    delete c2;
    EXPECT_EQ(domain->getListUsedBy(), ModelList({c1}));
    // The domain stands in the middle: the column must lose its domain, and the rule must lose its
    // user.
    delete domain;
    EXPECT_EQ(c1->getDomain(), nullptr);
    // The entry has to be removed from the list, not just set to null, since code that walks the
    // list would meet the null pointer.
    EXPECT_FALSE(c1->getListUses().contains(static_cast<MVCModel*>(nullptr)));
    EXPECT_TRUE(c1->getListUses().isEmpty());
    EXPECT_TRUE(rule->getListUsedBy().isEmpty());

    // Now the used side goes first; a new domain is needed because the earlier one is gone.
    PMDomain* other = newDomain(model, QStringLiteral("other"));
    other->doUsesAdd(rule);
    rule->doUsedByAdd(other);
    delete rule;
    EXPECT_TRUE(other->getListUses().isEmpty());
}

TEST(DomainValidation, FindingsCarryTheRuleTextTheNameAndTheListsSeverity)
{
    Project project;
    PMModel* model = project.model;
    PMDomain* domain = newDomain(model);
    VTLObjectPathList const path{VTLObjectPathItem(VTLObjectPathItem::TypeOID, 4)};
    // Called for its effect on the model, as the result is dropped: it selects the set of
    // severities. With this set an unused domain is a warning, while the medium set used in the
    // next test makes it information.
    model->getValidations(MVCModel::ValidationHigh);
    {
        FindingRecorder recorder(domain);
        domain->doValidate(VTLObjectPathItem::TypeOID, path);
        // The domain has no name, so the brackets after each text are empty. The order of the
        // findings is part of the check.
        EXPECT_EQ(recorder.texts(),
                  QStringList({"Error: Domain name missing ()", "Warning: Domain code missing ()",
                               "Warning: Domain comment missing ()", "Information: Domain description missing ()",
                               "Error: Domain type missing ()", "Warning: Domain not used ()"}));
        // The path handed to doValidate must reach each finding unchanged, since it tells where
        // the object stands.
        for (Finding const& finding : recorder.findings)
            EXPECT_EQ(finding.path, path);
    }
    // An empty severity switches a check off, so the same faulty domain now yields nothing.
    setAllSeverities(model, QString());
    {
        // A new recorder in its own block starts without the findings gathered above.
        FindingRecorder recorder(domain);
        domain->doValidate(VTLObjectPathItem::TypeOID, path);
        EXPECT_TRUE(recorder.findings.empty());
    }
}

TEST(DomainValidation, DuplicatesTypesAndUse)
{
    Project project;
    PMModel* model = project.model;
    model->getValidations(MVCModel::ValidationMedium);
    // Each call uses a fresh recorder, so the results of one validation do not mix with those of
    // another.
    auto findings = [](PMDomain* domain) {
        FindingRecorder recorder(domain);
        domain->doValidate(VTLObjectPathItem::TypeOID, VTLObjectPathList());
        QStringList texts = recorder.texts();
        // The missing-field checks are not what these cases look at.
        texts.removeIf([](QString const& text) { return text.contains(QLatin1String(" missing (")); });
        return texts;
    };
    PMDomain* a = newDomain(model, QStringLiteral("money"));
    PMDomain* b = newDomain(model, QStringLiteral("money"));
    a->setCode(QStringLiteral("M"));
    b->setCode(QStringLiteral("M"));
    a->setDataType(QStringLiteral("numeric"));
    // The grammar knows numeric in any case but has no Money, so only b gets the finding about its
    // type. The name in brackets is the domain's, not the type's.
    b->setDataType(QStringLiteral("Money"));
    EXPECT_EQ(findings(a),
              QStringList({"Warning: Domain name duplicate (money)", "Warning: Domain code duplicate (money)",
                           "Information: Domain not used (money)"}));
    EXPECT_EQ(findings(b),
              QStringList({"Warning: Domain name duplicate (money)", "Warning: Domain code duplicate (money)",
                           "Warning: Domain type unknown (money)", "Information: Domain not used (money)"}));

    // Only this one check is switched off; the duplicate code is still reported.
    model->setValidationPropertyValue(QStringLiteral("Domain name duplicate"), QString());
    EXPECT_EQ(findings(a),
              QStringList({"Warning: Domain code duplicate (money)", "Information: Domain not used (money)"}));

    // Empty names and codes are never compared.
    model->setValidationPropertyValue(QStringLiteral("Domain name duplicate"), QStringLiteral("Error"));
    a->setName(QString());
    b->setName(QString());
    a->setCode(QString());
    b->setCode(QString());
    EXPECT_EQ(findings(a), QStringList({"Information: Domain not used ()"}));

    PMTableBase* table = model->getNewTable(QPoint(0, 0));
    PMColumn* column = table->getNewColumn();
    column->setDomain(a);
    EXPECT_TRUE(findings(a).isEmpty());
    // A column has one domain at a time: moving it to b must also take it off a's list, which
    // makes a unused again.
    column->setDomain(b);
    EXPECT_EQ(findings(a), QStringList({"Information: Domain not used ()"}));
}

TEST(Domain, DependencyRowAndDialog)
{
    Project project;
    PMDomain* domain = newDomain(project.model, QStringLiteral("money"));
    // Set by hand to have a known number for the last column, as no save has assigned one here.
    domain->setOID(12);
    QTreeWidget view;
    view.setColumnCount(4);
    QTreeWidgetItem* root = new QTreeWidgetItem(&view);
    QTreeWidgetItem* row = domain->getDependencies(root);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parent(), root);
    EXPECT_EQ(row->text(0), QStringLiteral("money"));
    EXPECT_EQ(row->text(1), QStringLiteral("PMDomain"));
    // The third column holds the object's address as a decimal number, which ties the row to this
    // very object.
    EXPECT_EQ(row->text(2), QString::number(reinterpret_cast<long>(domain)));
    EXPECT_EQ(row->text(3), QStringLiteral("12"));
    EXPECT_EQ(row->childCount(), 0);
    EXPECT_FALSE(row->icon(0).isNull());

    // Created without a parent widget, so nothing else would delete it and the test has to own it.
    std::unique_ptr<QWidget> dialog(domain->getPropertiesWidget(nullptr));
    ASSERT_NE(qobject_cast<QDialog*>(dialog.get()), nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Domain (money)"));
    // The slot is looked up by its signature in the meta-object, so it must remain declared as a
    // slot under this name.
    EXPECT_GE(dialog->metaObject()->indexOfSlot("slotApply()"), 0);
}
