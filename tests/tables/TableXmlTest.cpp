/*
 * Checks that a model survives being written to XML and read back, and how loading treats unusual
 * input. The larger tests build a model, save it to text, load that into a second project and look
 * the objects up again by class; others feed a hand-written element straight to doLoad, or call
 * doSave, doPreSave or doPostLoad on one object. Reading happens in two steps that the tests keep
 * apart: doLoad takes the fields and children, and links to other objects are resolved afterwards,
 * when all objects and the file's grammar are there. Object ids given before writing are what
 * those links rely on.
 */
#include "TestModel.h"

#include "Diagnostics.h"

#include "Diagnostics.h"
#include "PMColumn.h"
#include "PMDomain.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMInherit.h"
#include "PMKey.h"
#include "PMRefExpression.h"
#include "PMReference.h"
#include "PMRule.h"

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

// Answers null both when nothing is found and when several objects are, so a null check on the
// result also catches duplicates made by loading. The cast is unchecked: className has to name T
// or a class derived from it.
template <typename T>
T* only(MVCModel* owner, char const* className, QString const& name = QString())
{
    const ModelList found = owner->getModels(name, QString(), QString::fromLatin1(className), -1);
    return found.size() == 1 ? static_cast<T*>(found.first()) : nullptr;
}

// A column element read into a new column of a new table.
PMColumn* readColumn(PMModel* model, QString const& xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    QDomElement element = doc.documentElement();
    PMTableNormal* table = addTable(model, QStringLiteral("R"));
    PMColumn* column = table->getNewColumn();
    // Calls only the element reader and no doPostLoad. Each call adds another table "R" to the
    // model, so cases sharing a project still get a column of their own.
    column->doLoad(&element);
    return column;
}

TEST(TableXmlTest, RoundTripKeepsEveryField)
{
    Project first;
    PMModel* model = first.model;
    // A rule is built directly, while the other objects here come from factory methods of the
    // model or the table.
    PMRule* rule = new PMRule(model);
    rule->setName(QStringLiteral("positive"));
    PMDomain* domain = model->getNewDomain();
    domain->setName(QStringLiteral("Money"));
    domain->setDataType(QStringLiteral("numeric"));

    PMTableNormal* table = addTable(model, QStringLiteral("orders"), {}, QPoint(10, 20));
    table->setCode(QStringLiteral("ORD"));
    table->setServerCheckName(QStringLiteral("ck_orders"));
    // Line break, quotes, angle brackets and "%" are all characters that could be damaged: the
    // first ones by XML attribute handling, the last because stored texts use "%" to introduce a
    // character code.
    table->setServerCheck(QStringLiteral("total >= 0 AND\n\"quoted\" <> '%'"));
    table->setClientCheckName(QStringLiteral("cl_orders"));
    table->setClientCheck(QStringLiteral("client"));
    table->setDescription(QStringLiteral("Orders <b>placed</b>\tby customers"));
    table->setAnnotation(QStringLiteral("note"));
    // The link between table and rule is entered on both sides by hand here; after loading both
    // sides are expected again.
    table->doUsesAdd(rule);
    rule->doUsedByAdd(table);

    PMColumn* id = table->getNewColumn();
    id->setName(QStringLiteral("id"));
    id->setDataType(QStringLiteral("int"));
    id->setPrimaryKey(true);
    id->setMandatory(true);

    PMColumn* full = table->getNewColumn();
    full->setName(QStringLiteral("amount"));
    // Nearly every field gets a value that differs from its neighbours, so that two swapped
    // attributes would be noticed.
    full->setLength(QStringLiteral("8"));
    full->setPrecision1(QStringLiteral("10"));
    full->setPrecision2(QStringLiteral("4"));
    full->setScale(QStringLiteral("2"));
    full->setVector(QStringLiteral("3"));
    full->setDataType(QStringLiteral("numeric"));
    full->setMinimum(QStringLiteral("0"));
    full->setMaximum(QStringLiteral("99"));
    full->setDefault(QStringLiteral("1"));
    full->setFormat(QStringLiteral("#.##"));
    full->setUnit(QStringLiteral("EUR"));
    // Upper and lower case are both forced, which is no sensible column but proves that each flag
    // is stored by itself.
    full->setForceUpperCase(true);
    full->setForceLowerCase(true);
    full->setRestrictModify(true);
    full->setUniqueKey(true);
    full->setForeignKey(true);
    full->setHidden(true);
    full->setValues({QStringLiteral("1"), QStringLiteral("2 & 3")});
    full->setServerCheckName(QStringLiteral("sc"));
    full->setServerCheck(QStringLiteral("amount > 0"));
    full->setClientCheckName(QStringLiteral("cc"));
    full->setClientCheck(QStringLiteral("amount < 100"));
    full->setDescription(QStringLiteral("line1\nline2"));
    full->setAnnotation(QStringLiteral("ann"));
    full->setCode(QStringLiteral("AMT"));
    full->setComment(QStringLiteral("money"));

    PMColumn* typed = table->getNewColumn();
    typed->setName(QStringLiteral("price"));
    // This column gets a domain and no type text, to test that the link is found again on loading.
    typed->setDomain(domain);

    PMIndex* index = table->getNewIndex();
    index->setName(QStringLiteral("pk_orders"));
    index->setUnique(true);
    PMIndexColumn* indexColumn = index->getNewIndexColumn();
    // Only the name is set; the link to the column "id" is checked after loading.
    indexColumn->setName(QStringLiteral("id"));
    indexColumn->setOrder(QStringLiteral("DESC"));
    // The key has the same name as the index above, which is how the two are brought together on
    // loading. It has no reference, hence the null.
    PMKey* key = table->getNewKey(QStringLiteral("pk_orders"), 1, nullptr);
    key->getNewRefExpression()->setChildColumn(QStringLiteral("id"));

    QString const text = saveText(model);
    Project second;
    ASSERT_TRUE(loadText(&second, text)) << text.toStdString();
    PMModel* loaded = second.model;

    PMTableNormal* back = only<PMTableNormal>(loaded, "PMTableNormal");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), QStringLiteral("orders"));
    EXPECT_EQ(back->getCode(), QStringLiteral("ORD"));
    // The rectangle is compared with that of the first table, so position and size are covered
    // without fixed numbers.
    EXPECT_EQ(back->boundingRect(), table->boundingRect());
    EXPECT_EQ(back->getServerCheckName(), table->getServerCheckName());
    EXPECT_EQ(back->getServerCheck(), table->getServerCheck());
    EXPECT_EQ(back->getClientCheckName(), table->getClientCheckName());
    EXPECT_EQ(back->getClientCheck(), table->getClientCheck());
    EXPECT_EQ(back->getDescription(), table->getDescription());
    EXPECT_EQ(back->getAnnotation(), table->getAnnotation());
    // Also pins the order of the columns, not just their presence.
    EXPECT_EQ(back->getColumnNames(0), (QStringList{"id", "amount", "price"}));

    PMColumn* amount = back->getColumn(QStringLiteral("amount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getLength(), QStringLiteral("8"));
    EXPECT_EQ(amount->getPrecision1(), QStringLiteral("10"));
    EXPECT_EQ(amount->getPrecision2(), QStringLiteral("4"));
    EXPECT_EQ(amount->getScale(), QStringLiteral("2"));
    EXPECT_EQ(amount->getVector(), QStringLiteral("3"));
    EXPECT_EQ(amount->getDataType(), QStringLiteral("numeric"));
    // Built from the first precision 10 and the scale 2; the length 8 and the second precision 4
    // do not show up in it. The stored type stays in lower case while this text is in upper case.
    EXPECT_EQ(amount->getDataTypeWithArgs(), QStringLiteral("NUMERIC(10,2)"));
    EXPECT_EQ(amount->getMinimum(), QStringLiteral("0"));
    EXPECT_EQ(amount->getMaximum(), QStringLiteral("99"));
    EXPECT_EQ(amount->getDefault(), QStringLiteral("1"));
    EXPECT_EQ(amount->getFormat(), QStringLiteral("#.##"));
    EXPECT_EQ(amount->getUnit(), QStringLiteral("EUR"));
    EXPECT_TRUE(amount->getForceUpperCase());
    EXPECT_TRUE(amount->getForceLowerCase());
    EXPECT_TRUE(amount->getRestrictModify());
    // Primary key and mandatory were left unset on this column and set on "id", so the false
    // values here and the true ones below show that flags do not leak between columns.
    EXPECT_FALSE(amount->getPrimaryKey());
    EXPECT_TRUE(amount->getUniqueKey());
    EXPECT_TRUE(amount->getForeignKey());
    EXPECT_FALSE(amount->getMandatory());
    EXPECT_TRUE(amount->getHidden());
    EXPECT_EQ(amount->getValues(), full->getValues());
    EXPECT_EQ(amount->getServerCheckName(), QStringLiteral("sc"));
    EXPECT_EQ(amount->getServerCheck(), QStringLiteral("amount > 0"));
    EXPECT_EQ(amount->getClientCheckName(), QStringLiteral("cc"));
    EXPECT_EQ(amount->getClientCheck(), QStringLiteral("amount < 100"));
    EXPECT_EQ(amount->getDescription(), QStringLiteral("line1\nline2"));
    EXPECT_EQ(amount->getAnnotation(), QStringLiteral("ann"));
    EXPECT_EQ(amount->getCode(), QStringLiteral("AMT"));
    EXPECT_EQ(amount->getComment(), QStringLiteral("money"));

    PMColumn* idBack = back->getColumn(QStringLiteral("id"));
    EXPECT_TRUE(idBack->getPrimaryKey());
    EXPECT_TRUE(idBack->getMandatory());

    // Uses: the column's domain and the table's rule are linked both ways.
    PMDomain* domainBack = only<PMDomain>(loaded, "PMDomain");
    PMRule* ruleBack = only<PMRule>(loaded, "PMRule");
    ASSERT_NE(domainBack, nullptr);
    ASSERT_NE(ruleBack, nullptr);
    PMColumn* price = back->getColumn(QStringLiteral("price"));
    EXPECT_EQ(price->getDomain(), domainBack);
    EXPECT_TRUE(domainBack->getListUsedBy().contains(price));
    EXPECT_EQ(back->getListUses(), ModelList{ruleBack});
    EXPECT_TRUE(ruleBack->getListUsedBy().contains(back));

    // Index with its column, and the key linked to the index of its name.
    PMIndex* indexBack = back->getIndex(QStringLiteral("pk_orders"));
    ASSERT_NE(indexBack, nullptr);
    EXPECT_TRUE(indexBack->getUnique());
    PMIndexColumn* indexColumnBack = only<PMIndexColumn>(indexBack, "PMIndexColumn");
    ASSERT_NE(indexColumnBack, nullptr);
    EXPECT_EQ(indexColumnBack->getName(), QStringLiteral("id"));
    EXPECT_EQ(indexColumnBack->getOrder(), QStringLiteral("DESC"));
    // The index column was written with a name only, and the loaded one points to the loaded
    // column of that name.
    EXPECT_EQ(indexColumnBack->getListUses(), ModelList{idBack});
    PMKey* keyBack = back->getKey(1);
    ASSERT_NE(keyBack, nullptr);
    EXPECT_EQ(keyBack->getIndex(), indexBack);
    EXPECT_TRUE(indexBack->getListUsedBy().contains(keyBack));
    // Linking objects while loading must not count as an edit, or a file would seem changed as
    // soon as it was opened.
    EXPECT_FALSE(loaded->isModified());

    // Written again and read back, nothing more changes.
    QString const again = saveText(loaded);
    Project third;
    ASSERT_TRUE(loadText(&third, again));
    // Compares the second save with the third, so it states that saving a loaded model is stable,
    // not that the first text is reproduced.
    EXPECT_EQ(saveText(third.model), again);
}

TEST(TableXmlTest, ColumnElementHasOnlyTheFieldsSet)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("T"));
    PMColumn* column = table->getNewColumn();
    column->setName(QStringLiteral("n"));
    column->setDataType(QStringLiteral("int"));
    column->setServerCheck(QStringLiteral("n > 0"));
    column->setForeignKeyRemote(true);
    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("T"));
    // Writes the single column into an element, without a file or a pre-save step, so the
    // attributes can be looked at directly.
    QDomElement element = column->doSave(&doc, &parent);
    EXPECT_EQ(element.tagName(), QStringLiteral("PMColumn"));
    EXPECT_EQ(element.attribute(QStringLiteral("DataType")), QStringLiteral("int"));
    // The size is the number of characters in the text: "n > 0" has 5.
    EXPECT_EQ(element.attribute(QStringLiteral("ServerCheckSize")), QStringLiteral("5"));
    // Most of these were never set and must leave no attribute behind. ForeignKeyRemote was set to
    // true above and is still not written, and DataTypeWithArgs can be rebuilt from the stored
    // parts.
    for (char const* absent : {"Length", "Array", "PrimaryKey", "Hidden", "ServerCheckName", "ClientCheck",
                               "Description", "ForeignKeyRemote", "DataTypeWithArgs"})
        EXPECT_FALSE(element.hasAttribute(QString::fromLatin1(absent))) << absent;
    EXPECT_TRUE(element.firstChildElement(QStringLiteral("ValueList")).isNull());
}

// One element text with the two flags and the scale expected from it; an empty scale means that
// none was read.
struct FlagCase {
    char const* xml;
    bool primary;
    bool upper;
    char const* scale;
};

TEST(TableXmlTest, ColumnAttributesOfOlderAndOddFiles)
{
    Project project;
    // Flags are read as numbers: 1 and 2 give true, 0 gives false, and so do texts such as "yes"
    // that are no number. Decimal fills the scale when Scale is absent; with Decimal 3 and Scale 4
    // in one element the result is 4.
    FlagCase const cases[] = {
        {"<PMColumn Name='a' PrimaryKey='1' ForceUpperCase='1'/>", true, true, ""},
        {"<PMColumn Name='a' PrimaryKey='0' ForceUpperCase='0'/>", false, false, ""},
        {"<PMColumn Name='a' PrimaryKey='yes' ForceUpperCase='x'/>", false, false, ""},
        {"<PMColumn Name='a' PrimaryKey='2'/>", true, false, ""},
        {"<PMColumn Name='a' Decimal='3'/>", false, false, "3"},
        {"<PMColumn Name='a' Decimal='3' Scale='4'/>", false, false, "4"},
    };
    for (FlagCase const& c : cases) {
        PMColumn* column = readColumn(project.model, QString::fromLatin1(c.xml));
        EXPECT_EQ(column->getPrimaryKey(), c.primary) << c.xml;
        EXPECT_EQ(column->getForceUpperCase(), c.upper) << c.xml;
        EXPECT_EQ(column->getScale(), QString::fromLatin1(c.scale)) << c.xml;
    }
}

TEST(TableXmlTest, ColumnLongTextsThatDoNotMatchTheirSizeAreStillRead)
{
    Project project;
    // Started before the element is read, so that it would catch a message sent while reading.
    Diagnostics::Capture capture;
    PMColumn* column = readColumn(
        project.model, QStringLiteral("<PMColumn Name='a' Description='d%0041' DescriptionSize='abc' "
                                      "ServerCheck='a&gt;0' ServerCheckSize='9'/>"));
    EXPECT_EQ(column->getName(), QStringLiteral("a"));
    // The four hex digits after "%" are a character code: 0041 is "A", so "d%0041" becomes "dA".
    EXPECT_EQ(column->getDescription(), QStringLiteral("dA"));
    EXPECT_EQ(column->getServerCheck(), QStringLiteral("a>0"));
    QStringList const& warnings = project.model->getLoadWarnings();
    // One warning for each text: the size "abc" is no number, and "a>0" has 3 characters where 9
    // are announced. They go to the model's list of load warnings, and the capture stays empty.
    EXPECT_EQ(warnings.size(), 2) << qPrintable(warnings.join(QLatin1Char('\n')));
    EXPECT_TRUE(warnings.join(QLatin1Char('\n')).contains(QStringLiteral("attribute Description of <PMColumn>")));
    EXPECT_TRUE(capture.texts().isEmpty());
}

TEST(TableXmlTest, ColumnReadsValueListAndReportsStrangers)
{
    Project project;
    Diagnostics::Capture debug;
    PMColumn* column = readColumn(project.model,
                                  QStringLiteral("<PMColumn Name='v' ServerCheck='x' ClientCheckSize='1'>"
                                                 "<ValueList><Value Val='A'/><Value/><Item Val='C'/></ValueList>"
                                                 "<Strange/></PMColumn>"));
    // Of the three entries only the first counts: the second has no Val and the third is not a
    // Value element.
    EXPECT_EQ(column->getValues(), QStringList{QStringLiteral("A")});
    // A text without its size is dropped, and so is a size without its text, unlike a wrong size,
    // which still lets the text through.
    EXPECT_TRUE(column->getServerCheck().isEmpty());
    EXPECT_TRUE(column->getClientCheck().isEmpty());
    EXPECT_TRUE(debug.contains(QStringLiteral("Unknown XML element discarded (Strange)")));
}

TEST(TableXmlTest, TypeTextsAreBuiltAgainstTheFilesGrammar)
{
    // The file's grammar knows a type that the model's own does not; the
    // columns come before the "Grammar" element.
    Project first;
    // The letters p and s in the pattern are replaced by precision and scale, so 10 and 2 give
    // "MONEY(10,2)".
    first.model->addType(QStringLiteral("MONEY"), QString(), QStringLiteral("MONEY(p,s)"));
    PMTableNormal* table = addTable(first.model, QStringLiteral("T"));
    PMColumn* column = table->getNewColumn();
    column->setName(QStringLiteral("m"));
    column->setPrecision1(QStringLiteral("10"));
    column->setScale(QStringLiteral("2"));
    column->setDataType(QStringLiteral("money"));
    ASSERT_EQ(column->getDataTypeWithArgs(), QStringLiteral("MONEY(10,2)"));
    QString const text = saveText(first.model);
    // Secures the situation under test: if the grammar were written ahead of the columns, the
    // check at the end would pass without proving anything.
    ASSERT_LT(text.indexOf(QStringLiteral("<PMColumn")), text.indexOf(QStringLiteral("<Grammar")));

    Project second;
    ASSERT_TRUE(loadText(&second, text));
    PMColumn* back = only<PMColumn>(second.model, "PMColumn");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getDataType(), QStringLiteral("money"));
    // The column is read before its type is known, so this text can only be right if it is built
    // after the grammar has been loaded.
    EXPECT_EQ(back->getDataTypeWithArgs(), QStringLiteral("MONEY(10,2)"));
}

TEST(TableXmlTest, TypeTextNamingADomainStaysAsStoredOnLoading)
{
    // Opening a file changes no column: a kept type text that a domain of
    // the file happens to name is not bound to it.
    Project first;
    PMTableNormal* table = addTable(first.model, QStringLiteral("T"));
    PMColumn* column = table->getNewColumn();
    column->setName(QStringLiteral("c"));
    // Set while no domain exists, so it stays a plain type text. The domain made afterwards has
    // the same name apart from case, which is what could tempt a loader to link them.
    column->setDataType(QStringLiteral("Money"));
    ASSERT_EQ(column->getDataType(), QStringLiteral("Money"));
    PMDomain* domain = first.model->getNewDomain();
    domain->setName(QStringLiteral("money"));
    QString const text = saveText(first.model);

    Project second;
    ASSERT_TRUE(loadText(&second, text));
    PMColumn* back = only<PMColumn>(second.model, "PMColumn");
    PMDomain* domainBack = only<PMDomain>(second.model, "PMDomain");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(domainBack, nullptr);
    EXPECT_EQ(back->getDomain(), nullptr);
    EXPECT_EQ(back->getDataType(), QStringLiteral("Money"));
    // Here the text of the first save itself must come back, since a binding made on loading would
    // be written out.
    EXPECT_EQ(saveText(second.model), text);
}

TEST(TableXmlTest, PreSaveGivesEveryChildAnObjectId)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {"a", "b"});
    PMIndex* index = table->getNewIndex();
    index->setName(QStringLiteral("ix"));
    PMKey* key = table->getNewKey(QStringLiteral("k"), 2, nullptr);
    PMColumn* kept = table->getColumn(QStringLiteral("b"));
    // An id given beforehand must survive, and the new ids must not collide with it.
    kept->setOID(40);
    table->doPreSave();

    EXPECT_GT(table->getOID(), 0);
    QSet<int> ids;
    // The casts give all four pointers one type, which the braced list needs in a range loop.
    for (MVCModel* child : {static_cast<MVCModel*>(table->getColumn(QStringLiteral("a"))), static_cast<MVCModel*>(kept),
                            static_cast<MVCModel*>(index), static_cast<MVCModel*>(key)}) {
        EXPECT_GT(child->getOID(), 0);
        ids.insert(child->getOID());
    }
    // Four different values in the set mean that no id was given twice.
    EXPECT_EQ(ids.size(), 4);
    EXPECT_EQ(kept->getOID(), 40);
    // The child can be looked up by its new id right away.
    EXPECT_EQ(table->getChild(index->getOID()), index);
}

TEST(TableXmlTest, AFreshModelSavesTheSameTextTwice)
{
    // Index columns take their ids before their index writes "NextOID".
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {"a", "b"});
    PMIndex* index = table->getNewIndex();
    index->setName(QStringLiteral("ix"));
    index->getNewIndexColumn()->setName(QStringLiteral("a"));
    index->getNewIndexColumn()->setName(QStringLiteral("b"));
    PMKey* key = table->getNewKey(QStringLiteral("fk"), 4, nullptr);
    PMRefExpression* pair = key->getNewRefExpression();
    pair->setChildColumn(QStringLiteral("a"));
    QString const first = saveText(project.model);
    // The pair sits two levels below the model, inside a key of the table, and saving must reach
    // it too. If ids were given only while writing, the second save could differ from the first.
    EXPECT_GT(pair->getOID(), 0);
    EXPECT_EQ(saveText(project.model), first);

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(first));
    QDomElement saved = doc.elementsByTagName(QStringLiteral("PMIndex")).item(0).toElement();
    ASSERT_FALSE(saved.isNull());
    // NextOID is the number the index would hand out next, so each id already used inside it has
    // to be smaller. A value written too early would be handed out again after loading.
    int const next = saved.attribute(QStringLiteral("NextOID")).toInt();
    QSet<int> ids;
    for (QDomElement child = saved.firstChildElement(QStringLiteral("PMIndexColumn")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("PMIndexColumn"))) {
        int const id = child.attribute(QStringLiteral("OID")).toInt();
        EXPECT_LT(id, next);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 2);
}

TEST(TableXmlTest, DerivedTableKeepsItsKeys)
{
    Project first;
    PMTableNormal* parent = addTable(first.model, QStringLiteral("P"), {"id"});
    // A derived table takes the child side here, to show that keys are not kept for normal tables
    // only.
    PMTableDerived* derived = addDerived(first.model, QStringLiteral("D"), {"pid"});
    PMReference* line = first.model->getNewReference(QPoint(0, 0));
    line->setName(QStringLiteral("fk_d_p"));
    line->doGlue(DLine::EndBegin, derived);
    line->doGlue(DLine::EndEnd, parent);
    // The key takes the name of the line and is also given the line itself. After loading, key and
    // line must refer to each other again.
    PMKey* key = derived->getNewKey(line->getName(), 4, line);
    PMRefExpression* pair = key->getNewRefExpression();
    pair->setChildColumn(QStringLiteral("pid"));
    pair->setParentColumn(QStringLiteral("id"));
    QString const text = saveText(first.model);

    Project second;
    ASSERT_TRUE(loadText(&second, text));
    PMTableDerived* back = only<PMTableDerived>(second.model, "PMTableDerived");
    ASSERT_NE(back, nullptr);
    PMKey* keyBack = back->getKey(4);
    ASSERT_NE(keyBack, nullptr);
    EXPECT_EQ(keyBack->getName(), QStringLiteral("fk_d_p"));
    PMReference* lineBack = only<PMReference>(second.model, "PMReference");
    ASSERT_NE(lineBack, nullptr);
    EXPECT_EQ(keyBack->getReference(), lineBack);
    EXPECT_EQ(lineBack->getKey(), keyBack);
    PMRefExpression* pairBack = only<PMRefExpression>(keyBack, "PMRefExpression");
    ASSERT_NE(pairBack, nullptr);
    // No name was ever set on the pair; it is put together from its child and parent column.
    EXPECT_EQ(pairBack->getName(), QStringLiteral("pid -> id"));
    EXPECT_TRUE(lineBack->getChildColumnExists(QStringLiteral("pid")));
    EXPECT_TRUE(lineBack->getParentColumnExists(QStringLiteral("id")));
    // The pair follows the columns after loading.
    ASSERT_EQ(pairBack->getListUses().size(), 2);
    // The child column comes first in the list, the parent column second.
    EXPECT_EQ(pairBack->getListUses().at(0), back->getColumn(QStringLiteral("pid")));
}

// A table whose column factory answers null, as a database without that
// kind would.
class NoColumnTable : public PMTableNormal {
public:
    explicit NoColumnTable(PMModel* model) : PMTableNormal(QPoint(0, 0), model, nullptr) {}
    PMColumn* getNewColumn() override { return nullptr; }
    // Indexes are still made, so the test can tell a skipped column from a load that stopped at
    // it.
    PMIndex* getNewIndex() override { return new PMIndex(this); }
};

TEST(TableXmlTest, NullFactorySkipsTheChildAndLoadingMarksNothing)
{
    Project project;
    project.model->setModified(false);
    NoColumnTable* table = new NoColumnTable(project.model);
    QDomDocument doc;
    doc.setContent(QStringLiteral("<PMTableNormal Name='T' OID='3'><PMColumn Name='a'/>"
                                  "<PMIndex Name='ix'/><Uses/><Other/></PMTableNormal>"));
    QDomElement element = doc.documentElement();
    // Loading succeeds although the column cannot be made, the Uses element is empty and Other is
    // not a known element.
    EXPECT_TRUE(table->doLoad(&element));
    EXPECT_TRUE(table->getColumnNames(0).isEmpty());
    // The index stands after the refused column, so finding it shows that reading went on.
    EXPECT_NE(table->getIndex(QStringLiteral("ix")), nullptr);

    PMTableNormal* normal = addTable(project.model, QString());
    // Cleared again after adding the table, so that the last check answers for doLoad alone.
    project.model->setModified(false);
    doc.setContent(QStringLiteral("<PMTableNormal Name='N'><PMColumn Name='a' ServerCheck='a &gt; 0'"
                                  " ServerCheckSize='5'/><PMKey Name='k' Primary='1'/></PMTableNormal>"));
    element = doc.documentElement();
    normal->doLoad(&element);
    EXPECT_EQ(normal->getColumnNames(0), QStringList{QStringLiteral("a")});
    EXPECT_EQ(normal->getColumn(QStringLiteral("a"))->getServerCheck(), QStringLiteral("a > 0"));
    // The attribute Primary='1' makes this key the one returned for kind 1.
    EXPECT_NE(normal->getKey(1), nullptr);
    EXPECT_FALSE(project.model->isModified());
}

TEST(TableXmlTest, PostLoadReportsUnknownAndSkipsReferenceUses)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("T"));
    PMReference* line = project.model->getNewReference(QPoint(0, 0));
    // Gives the line the id that the second Uses element names as its path, so that this one is
    // found while 99 is not.
    line->setOID(7);
    QDomDocument doc;
    doc.setContent(QStringLiteral("<PMTableNormal Name='T'><Uses Path='99' Class='PMRule' Name='gone'/>"
                                  "<Uses Path='7' Class='PMReference' Name='r'/></PMTableNormal>"));
    QDomElement element = doc.documentElement();
    table->doLoad(&element);
    // Started after doLoad, so the messages checked below come from doPostLoad, which resolves the
    // stored paths to objects.
    Diagnostics::Capture debug;
    table->doPostLoad(false);
    EXPECT_TRUE(debug.contains(QStringLiteral("Could not find Used object (Path \"99\"")));
    EXPECT_TRUE(debug.contains(QStringLiteral("skip reference Used object")));
    // Neither entry ends up as a link: the first has no target, and the second is a reference,
    // which is skipped even though it exists.
    EXPECT_TRUE(table->getListUses().isEmpty());
}

TEST(TableXmlTest, ProxyUsesFindsOrMakesTheKeyOfALine)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("T"));
    PMKey* existing = table->getNewKey(QStringLiteral("fk1"), 2, nullptr);
    PMReference* line = project.model->getNewReference(QPoint(0, 0));
    line->setName(QStringLiteral("fk1"));
    // The key is matched by the name of the line; it was made without a reference.
    EXPECT_EQ(table->getProxyUses(line), existing);
    // No key has the new name, so asking again makes one, named after the line and marked as
    // foreign.
    line->setName(QStringLiteral("fk2"));
    PMKey* made = qobject_cast<PMKey*>(table->getProxyUses(line));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), QStringLiteral("fk2"));
    EXPECT_TRUE(made->getForeign());

    PMTableDerived* derived = addDerived(project.model, QStringLiteral("D"));
    PMInherit* inherit = project.model->getNewInherit(QPoint(0, 0));
    // For an inherit line no key is involved and the table answers with itself.
    EXPECT_EQ(derived->getProxyUses(inherit), derived);
}

} // namespace

TEST(TableXmlTest, KeyCommentsRoundTripWhateverTheyHold)
{
    // The last three would not survive being written as they are: "]]>" ends a CDATA section, XML
    // parsers turn "\r\n" into "\n", and the bell character is not allowed in XML 1.0 at all.
    QString const comments[] = {QStringLiteral("plain"), QStringLiteral("two\nlines"), QStringLiteral("x]]>y\r\nz"),
                                QStringLiteral("bell\x07")};
    for (QString const& comment : comments) {
        Project first;
        PMTableNormal* table = addTable(first.model, QStringLiteral("T"));
        PMKey* key = table->getNewKey(QStringLiteral("k"), 2, nullptr);
        key->setComment(comment);
        QString const text = saveText(first.model);

        Project second;
        ASSERT_TRUE(loadText(&second, text)) << text.toStdString();
        PMKey* back = only<PMKey>(second.model, "PMKey");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getComment(), comment);
    }
}

TEST(TableXmlTest, OlderReferencePairsMoveIntoAForeignKeyOnLoading)
{
    Project first;
    PMTableNormal* child = addTable(first.model, QStringLiteral("C"), {QStringLiteral("pid")});
    PMTableNormal* parent = addTable(first.model, QStringLiteral("P"), {QStringLiteral("id")});
    PMReference* line = first.model->getNewReference(QPoint(0, 0));
    line->setName(QStringLiteral("r1"));
    line->doGlue(DLine::EndBegin, child);
    line->doGlue(DLine::EndEnd, parent);
    // The pair hangs on the line itself and no key is made, which is the older layout that loading
    // has to convert.
    PMRefExpression* pair = line->getNewRefExpression();
    pair->setChildColumn(QStringLiteral("pid"));
    pair->setParentColumn(QStringLiteral("id"));

    Project second;
    ASSERT_TRUE(loadText(&second, saveText(first.model)));
    auto* back = static_cast<PMTableNormal*>(
        second.model->getModels(QStringLiteral("C"), QString(), QStringLiteral("PMTableNormal"), 1).value(0));
    ASSERT_NE(back, nullptr);
    // The key was never created above, so it can only come from loading, and it has to sit in the
    // child table.
    PMKey* key = back->getKey(4);
    ASSERT_NE(key, nullptr);
    // The flag was not set before saving either; it is set together with the move.
    EXPECT_TRUE(back->getColumn(QStringLiteral("pid"))->getForeignKey());
    ASSERT_EQ(key->getRefExpressionColumns().size(), 1);
    // Linked once to the child column and once to the parent column.
    EXPECT_EQ(key->getRefExpressionColumns().first()->getListUses().size(), 2);
}

TEST(TableXmlTest, ForeignKeyPairsLinkWhereverTheLineStands)
{
    for (bool lineFirst : {true, false}) {
        Project first;
        // Creates the line before the tables in one round and after them in the other, so that the
        // pair's columns are there in one order and still to come in the other.
        PMReference* early = lineFirst ? first.model->getNewReference(QPoint(0, 0)) : nullptr;
        PMTableNormal* child = addTable(first.model, QStringLiteral("C"), {QStringLiteral("pid")});
        PMTableNormal* parent = addTable(first.model, QStringLiteral("P"), {QStringLiteral("id")});
        PMReference* line = early ? early : first.model->getNewReference(QPoint(0, 0));
        line->setName(QStringLiteral("r1"));
        line->doGlue(DLine::EndBegin, child);
        line->doGlue(DLine::EndEnd, parent);
        PMKey* key = child->getNewKey(QStringLiteral("r1"), 4, line);
        PMRefExpression* pair = key->getNewRefExpression();
        pair->setChildColumn(QStringLiteral("pid"));
        pair->setParentColumn(QStringLiteral("id"));

        Project second;
        ASSERT_TRUE(loadText(&second, saveText(first.model)));
        auto* back = static_cast<PMTableNormal*>(
            second.model->getModels(QStringLiteral("C"), QString(), QStringLiteral("PMTableNormal"), 1).value(0));
        ASSERT_NE(back, nullptr);
        PMKey* keyBack = back->getKey(4);
        ASSERT_NE(keyBack, nullptr);
        // The method value answers null for an empty list, so a lost pair fails the check below
        // instead of reading past the end.
        auto* pairBack = static_cast<PMRefExpression*>(keyBack->getRefExpressionColumns().value(0));
        ASSERT_NE(pairBack, nullptr);
        // One link to the child column and one to the parent column, in both rounds; a third would
        // mean that they were linked twice.
        EXPECT_EQ(pairBack->getListUses().size(), 2) << (lineFirst ? "line first" : "tables first");
    }
}
