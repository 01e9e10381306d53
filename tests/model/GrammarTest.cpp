/*
 * Checks the grammar side of a physical model: the list of data type records, the feature bits
 * behind the getSupports getters, and how both survive saving and loading as XML. Most tests fill
 * a TestModel through addType, which appends to the same list that the look-ups, the parsed list
 * and doSaveGrammar read. Loading goes the other way, from a Grammar element into that list, and
 * replaces what was there. Saving and loading are also tried through text and through a whole
 * document. The last test leaves data types aside and looks up domains by name.
 */
#include "Diagnostics.h"
#include "TestModel.h"

#include "Diagnostics.h"
#include "PMDataType.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <type_traits>

using namespace testcommon;

namespace {

// Appends a new record straight to the model's own list, so it takes part in the next look-up
// without a further call. The returned pointer lets a test compare identity, which matters where
// two records share a name. The tests do not delete it.
PMDataType* addType(PMModel* model, QStringList const& names, QString const& syntax, bool twoNames,
                    QString const& description = QString())
{
    auto* type = new PMDataType;
    type->names = names;
    type->syntax = syntax;
    type->hasTwoNames = twoNames;
    type->description = description;
    model->getDataTypeList().append(type);
    return type;
}

TEST(Grammar, NewModelHasGrammarOneWithoutTypes)
{
    TestModel model;
    EXPECT_EQ(model.getGrammar(), 1);
    EXPECT_TRUE(model.getDataTypes().isEmpty());
    // With no records, a name and a null string both find nothing. LookUpByNameAndAlias shows the
    // other side: once a record with a null name exists, the null string finds it.
    EXPECT_EQ(model.getDataType(QStringLiteral("INTEGER")), nullptr);
    EXPECT_EQ(model.getDataType(QString()), nullptr);
    // The parsed list starts with an empty entry even when there are no types, so its size is one
    // more than the number of distinct texts.
    EXPECT_EQ(model.getDataTypesParsed(), QStringList{QString()});
}

TEST(Grammar, SetGrammarResetsFlagsAndTypes)
{
    TestModel model;
    addType(&model, {QStringLiteral("INT")}, QStringLiteral("INT"), false);
    model.setGrammar(2);
    EXPECT_EQ(model.getGrammar(), 2);
    EXPECT_TRUE(model.getDataTypes().isEmpty());
    // Pointers to member functions let the same nine getters be asked under both grammars. A new
    // feature getter has to be added here, or the counts below do not cover it.
    bool (PMModel::*const flags[])() = {
        &PMModel::getSupportsViews,      &PMModel::getSupportsProcedures, &PMModel::getSupportsFunctions,
        &PMModel::getSupportsSequences,  &PMModel::getSupportsTriggers,   &PMModel::getSupportsDomains,
        &PMModel::getSupportsInheritance, &PMModel::getSupportsReferences, &PMModel::getSupportsComments,
    };
    for (auto flag : flags)
        EXPECT_FALSE((model.*flag)());

    // The list was emptied by setGrammar(2). Without a fresh record, the check after setGrammar(1)
    // would pass even if that call cleared nothing.
    addType(&model, {QStringLiteral("INT")}, QStringLiteral("INT"), false);
    model.setGrammar(1);
    EXPECT_TRUE(model.getDataTypes().isEmpty());
    int set = 0;
    for (auto flag : flags)
        set += (model.*flag)() ? 1 : 0;
    // Nine getters less functions and triggers makes seven. The count together with the two checks
    // below pins down the state of all nine.
    EXPECT_EQ(set, 7);
    EXPECT_FALSE(model.getSupportsFunctions());
    EXPECT_FALSE(model.getSupportsTriggers());
}

// A module declares its features as one bit set; each getter answers its own bit.
TEST(Grammar, EachFeatureGetterAnswersItsBit)
{
    // The using declaration makes setFeatures callable from the test, without changing how the
    // model behaves.
    struct FeatureModel : TestModel {
        using PMModel::setFeatures;
    };
    struct Case {
        bool (PMModel::*getter)();
        unsigned int bit;
    };
    Case const cases[] = {
        {&PMModel::getSupportsViews, PMFlags::FeatureViews},
        {&PMModel::getSupportsProcedures, PMFlags::FeatureProcedures},
        {&PMModel::getSupportsFunctions, PMFlags::FeatureFunctions},
        {&PMModel::getSupportsSequences, PMFlags::FeatureSequences},
        {&PMModel::getSupportsTriggers, PMFlags::FeatureTriggers},
        {&PMModel::getSupportsDomains, PMFlags::FeatureDomains},
        {&PMModel::getSupportsInheritance, PMFlags::FeatureInheritance},
        {&PMModel::getSupportsReferences, PMFlags::FeatureReferences},
        {&PMModel::getSupportsComments, PMFlags::FeatureComments},
    };
    FeatureModel model;
    EXPECT_EQ(model.getFeatures(), unsigned(PMFlags::FeaturesGrammar1));
    // Sets one bit at a time and asks all nine getters, 81 answers in all. A getter that tests a
    // neighbour's bit, or more than its own, fails in some round, and the message gives both bits
    // in hexadecimal.
    for (Case const& set : cases) {
        model.setFeatures(set.bit);
        for (Case const& c : cases)
            EXPECT_EQ((model.*c.getter)(), c.bit == set.bit)
                << "bit 0x" << std::hex << set.bit << ", getter of 0x" << c.bit;
    }
    // The grammar replaces what the module declared.
    model.setGrammar(1);
    // The last round of the loop left FeatureComments as the sole bit, so the full set can come
    // from setGrammar alone.
    EXPECT_EQ(model.getFeatures(), unsigned(PMFlags::FeaturesGrammar1));
}

TEST(Grammar, LookUpByNameAndAlias)
{
    TestModel model;
    PMDataType* varchar =
        addType(&model, {QStringLiteral("varchar"), QStringLiteral("character varying")}, QStringLiteral("VARCHAR(n)"), true);
    // An alias in the list is not looked at without hasTwoNames.
    PMDataType* single = addType(&model, {QStringLiteral("INT"), QStringLiteral("INTEGER")}, QStringLiteral("INT"), false);
    // Equals the first name of varchar when case is ignored, but stands later in the list, so a
    // look-up must not reach it.
    PMDataType* again = addType(&model, {QStringLiteral("VARCHAR")}, QStringLiteral("VARCHAR(n)"), false);
    PMDataType* blank = addType(&model, {QString()}, QStringLiteral("X"), false);

    struct Case {
        QString name;
        PMDataType* expected;
    };
    // INTEGER finds nothing because it is the second name of a record whose hasTwoNames is false,
    // while CHARACTER VARYING is found because that record has it set. VARCHAR(n) is a syntax and
    // not a name, so it finds nothing either.
    Case const cases[] = {
        {QStringLiteral("CHARACTER VARYING"), varchar},
        {QStringLiteral("VarChar"), varchar}, // the earlier of two equal names
        {QStringLiteral("int"), single},
        {QStringLiteral("INTEGER"), nullptr},
        {QStringLiteral("VARCHAR(n)"), nullptr},
        {QString(), blank},
        {QStringLiteral("bigint"), nullptr},
    };
    for (Case const& c : cases)
        EXPECT_EQ(model.getDataType(c.name), c.expected) << qPrintable(c.name);
    // The list comes back in the order of appending, and the look-ups above have not rearranged
    // it.
    EXPECT_EQ(model.getDataTypes(), (QList<PMDataType const*>{varchar, single, again, blank}));
}

TEST(Grammar, LookUpStaysTrueToTheRecords)
{
    // What the look-ups hand out cannot change a record behind the index.
    TestModel model;
    // The inner parentheses keep the comma of the template arguments from splitting the macro's
    // argument. decltype does not evaluate its operand, so no look-up runs here.
    EXPECT_TRUE((std::is_same_v<decltype(model.getDataType(QString())), PMDataType const*>));
    EXPECT_TRUE((std::is_same_v<decltype(model.getDataTypes()), QList<PMDataType const*>>));

    // Changes go through the module's list and are seen by the next look-up.
    PMDataType* type = addType(&model, {QStringLiteral("TEXT")}, QStringLiteral("TEXT"), false);
    // This look-up has to come before the renaming: it gives an index the chance to be built,
    // which the change below then makes stale.
    ASSERT_EQ(model.getDataType(QStringLiteral("text")), type);
    // Renames in place, so the length of the list and the pointers in it stay the same. Watching
    // just those would not reveal the change, and TEXT would still be found.
    model.getDataTypeList().first()->names = QStringList{QStringLiteral("CLOB")};
    EXPECT_EQ(model.getDataType(QStringLiteral("TEXT")), nullptr);
    EXPECT_EQ(model.getDataType(QStringLiteral("clob")), type);
}

TEST(Grammar, ParseDataType)
{
    struct Case {
        char const* syntax;
        char const* bare;
    };
    // An opening parenthesis starts skipping and the first closing one ends it, with no count of
    // depth. In A(B(C)D)E the skipping stops after C, so D is kept and the result is ADE. A group
    // left open swallows the rest, as in BROKEN(n, and a lone closing parenthesis is just dropped,
    // so X)Y gives XY.
    Case const cases[] = {
        {"NUMERIC(p,s)", "NUMERIC"},
        {"CHAR", "CHAR"},
        {"TIMESTAMP(p) WITH TIME ZONE", "TIMESTAMP WITH TIME ZONE"},
        {"A(B(C)D)E", "ADE"},
        {"", ""},
        {"INTERVAL(6) DAY(p) TO SECOND", "INTERVAL DAY TO SECOND"},
        {"BROKEN(n", "BROKEN"},
        {"X)Y", "XY"},
    };
    TestModel model;
    for (Case const& c : cases) {
        // Kept in a variable so that the check after the call can prove the argument itself was
        // left unchanged.
        QString syntax = QString::fromLatin1(c.syntax);
        EXPECT_EQ(model.parseDataType(syntax), QString::fromLatin1(c.bare)) << c.syntax;
        EXPECT_EQ(syntax, QString::fromLatin1(c.syntax));
    }
}

TEST(Grammar, ParsedTypeListKeepsEachTextOnce)
{
    TestModel model;
    // Both CHAR(n) and CHAR reduce to CHAR, and both NUMERIC forms to NUMERIC. The lower-case
    // char(n) stays a separate text, since duplicates are compared with case here, unlike names in
    // getDataType. The order is that of first appearance.
    for (char const* syntax : {"CHAR(n)", "CHAR", "char(n)", "NUMERIC(p,s)", "NUMERIC"})
        addType(&model, {QString::fromLatin1(syntax)}, QString::fromLatin1(syntax), false);
    EXPECT_EQ(model.getDataTypesParsed(),
              (QStringList{QString(), QStringLiteral("CHAR"), QStringLiteral("char"), QStringLiteral("NUMERIC")}));
}

TEST(Grammar, SaveAndLoadRoundTrip)
{
    TestModel model;
    addType(&model, {QStringLiteral("INT")}, QStringLiteral("INT"), false);
    // The description holds markup, quotes, a line break, a CDATA end mark and a character beyond
    // the 16-bit range, all of which must come back unchanged from an XML attribute.
    addType(&model, {QStringLiteral("VARCHAR"), QStringLiteral("CHARACTER VARYING")}, QStringLiteral("VARCHAR(n)"), true,
            QStringLiteral("<b>text</b>\nof up to n \"characters\" ]]> \U0001F600"));
    QDomDocument doc;
    QDomElement element = doc.createElement(QStringLiteral("M"));
    EXPECT_TRUE(model.doSaveGrammar(&doc, &element));

    // doSaveGrammar puts its own Grammar element under the one it is given, and it is this child
    // that doLoadGrammar expects.
    QDomElement grammar = element.firstChildElement();
    ASSERT_EQ(grammar.tagName(), QStringLiteral("Grammar"));
    EXPECT_EQ(grammar.attributes().count(), 0);
    QList<QDomElement> types = childElements(grammar, QStringLiteral("PMDataType"));
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types[0].attribute(QStringLiteral("Name")), QStringLiteral("INT"));
    // Name2 is written for a record with two names and left out otherwise. Description is
    // different: it is present even without a text, with a size of 0.
    EXPECT_FALSE(types[0].hasAttribute(QStringLiteral("Name2")));
    EXPECT_EQ(types[0].attribute(QStringLiteral("Syntax")), QStringLiteral("INT"));
    EXPECT_TRUE(types[0].hasAttribute(QStringLiteral("Description")));
    EXPECT_EQ(types[0].attribute(QStringLiteral("DescriptionSize")), QStringLiteral("0"));
    EXPECT_EQ(types[1].attribute(QStringLiteral("Name2")), QStringLiteral("CHARACTER VARYING"));

    // Through text, as in a file.
    QDomDocument file;
    // The node belongs to another document, so it is imported first, with its children. Printing
    // and parsing again makes the escaping count, which handing over the DOM tree directly would
    // bypass.
    file.appendChild(file.importNode(grammar, true));
    QDomDocument reread;
    ASSERT_TRUE(reread.setContent(file.toString()));
    QDomElement again = reread.documentElement();

    TestModel loaded;
    loaded.doLoadGrammar(&again);
    QList<PMDataType const*> before = model.getDataTypes();
    QList<PMDataType const*> after = loaded.getDataTypes();
    // Stops the test on a wrong size, because the loop below indexes both lists in step.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i]->names, before[i]->names);
        EXPECT_EQ(after[i]->syntax, before[i]->syntax);
        EXPECT_EQ(after[i]->description, before[i]->description);
        EXPECT_EQ(after[i]->hasTwoNames, before[i]->hasTwoNames);
    }
}

TEST(Grammar, ThreeNamesAreReadBackAsFirstAndLast)
{
    TestModel model;
    // The format has room for two names, Name and Name2. The first and the last are stored, so B
    // is lost on the way.
    addType(&model, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, QStringLiteral("A"), true);
    QDomDocument doc;
    QDomElement element = doc.createElement(QStringLiteral("M"));
    model.doSaveGrammar(&doc, &element);
    QDomElement grammar = element.firstChildElement();
    // Loads into the model that still holds the original record. A size of 1 afterwards shows that
    // loading replaced it instead of adding to it.
    model.doLoadGrammar(&grammar);
    ASSERT_EQ(model.getDataTypes().size(), 1);
    EXPECT_EQ(model.getDataTypes().first()->names, (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
}

TEST(Grammar, LoadReplacesTheListAndSkipsOtherChildren)
{
    TestModel model;
    addType(&model, {QStringLiteral("OLD")}, QStringLiteral("OLD"), false);
    QDomDocument doc;
    // Five PMDataType records lie between a comment, a piece of text and a DataType element. The
    // three warnings come from the records with index 2 (no size), 3 (size x) and 4 (five
    // characters against a size of 3).
    ASSERT_TRUE(doc.setContent(QStringLiteral(
        "<Grammar><!-- a comment --><PMDataType Name=\"CHAR\" Name2=\"\" Syntax=\"CHAR(n)\" Description=\"fixed\" "
        "DescriptionSize=\"5\"/>text<DataType Name=\"X\"/><PMDataType Name=\"VARCHAR\" Name2=\"CHARACTER VARYING\"/>"
        "<PMDataType Syntax=\"BLOB\" Description=\"no size\"/><PMDataType Description=\"bad\" "
        "DescriptionSize=\"x\"/><PMDataType Name=\"H\" Description=\"hello\" DescriptionSize=\"3\"/></Grammar>")));
    QDomElement element = doc.documentElement();
    Diagnostics::Capture debug;
    model.doLoadGrammar(&element);
    // Each description that does not match its size is read as it stands, with a warning.
    EXPECT_EQ(model.getLoadWarnings().size(), 3) << qPrintable(model.getLoadWarnings().join(QLatin1Char('\n')));

    // The one message is about DataType. The comment and the text between the records are passed
    // over silently.
    ASSERT_EQ(debug.texts().size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[PMModel\\]\\[\\d+\\] Unknown XML tag \\(DataType\\)$"))
                    .match(debug.texts().first())
                    .hasMatch())
        << qPrintable(debug.texts().first());

    QList<PMDataType const*> types = model.getDataTypes();
    ASSERT_EQ(types.size(), 5);
    EXPECT_EQ(types[4]->description, QStringLiteral("hello"));
    EXPECT_EQ(types[0]->names, QStringList{QStringLiteral("CHAR")});
    EXPECT_FALSE(types[0]->hasTwoNames);
    EXPECT_EQ(types[0]->syntax, QStringLiteral("CHAR(n)"));
    EXPECT_EQ(types[0]->description, QStringLiteral("fixed"));
    EXPECT_EQ(types[1]->names, (QStringList{QStringLiteral("VARCHAR"), QStringLiteral("CHARACTER VARYING")}));
    EXPECT_TRUE(types[1]->hasTwoNames);
    EXPECT_TRUE(types[1]->syntax.isEmpty());
    EXPECT_TRUE(types[1]->description.isEmpty());
    // Missing names read as empty texts; a description without a usable size is still read.
    EXPECT_EQ(types[2]->names, QStringList{QString()});
    EXPECT_EQ(types[2]->description, QStringLiteral("no size"));
    EXPECT_EQ(types[3]->description, QStringLiteral("bad"));
    // hasTwoNames was worked out while loading, so the second name can be looked up just as for a
    // record built in code.
    EXPECT_EQ(model.getDataType(QStringLiteral("character varying")), types[1]);

    // A Grammar element without children must still clear the five records read above.
    QDomDocument empty;
    ASSERT_TRUE(empty.setContent(QStringLiteral("<Grammar/>")));
    QDomElement none = empty.documentElement();
    model.doLoadGrammar(&none);
    EXPECT_TRUE(model.getDataTypes().isEmpty());
}

TEST(Grammar, FileGrammarReplacesTheModulesTypes)
{
    TestModel model;
    addType(&model, {QStringLiteral("INT")}, QStringLiteral("INT"), false);
    QDomDocument doc;
    QDomElement element = saveDocument(&model, &doc);

    TestModel loaded;
    // Stands for a type the module supplied before the file was read. After the load just the
    // file's INT may be left.
    addType(&loaded, {QStringLiteral("MODULE")}, QStringLiteral("MODULE"), false);
    QString error;
    ASSERT_TRUE(loaded.doLoadDocument(&element, &error));
    ASSERT_EQ(loaded.getDataTypes().size(), 1);
    EXPECT_EQ(loaded.getDataTypes().first()->names.first(), QStringLiteral("INT"));
}

TEST(Grammar, DomainByName)
{
    TestModel model;
    // A table with the wanted name is made first, so a search that ignored the class would return
    // it in place of the domain.
    model.getNewTable(QPoint(0, 0))->setName(QStringLiteral("Money"));
    PMDomain* money = model.getNewDomain();
    money->setName(QStringLiteral("Money"));
    PMDomain* second = model.getNewDomain();
    second->setName(QStringLiteral("money"));
    // Without the exact flag, case is ignored and the earlier domain, Money, wins. With it, only
    // the second has the name money letter for letter, and MONEY finds nothing.
    EXPECT_EQ(model.getDomain(QStringLiteral("money"), false), money);
    EXPECT_EQ(model.getDomain(QStringLiteral("money"), true), second);
    EXPECT_EQ(model.getDomain(QStringLiteral("MONEY"), true), nullptr);
    EXPECT_EQ(model.getDomain(QStringLiteral("Other"), false), nullptr);
}

} // namespace
