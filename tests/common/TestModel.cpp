/*
 * Implements a database model whose factories build tables, views, references, procedures,
 * functions, domains, sequences and triggers for tests. Each factory first looks for its tag in
 * nullKinds, then creates the object and hands it with the matching folder to doListUnder, whose
 * result it returns. Both table classes make their columns and indexes through the same two
 * helpers. addTestGrammar fills the data type list through addType.
 */
#include "TestModel.h"

#include "PMFunction.h"
#include "PMIndex.h"
#include "PMProcedure.h"
#include "PMReference.h"
#include "PMSequence.h"
#include "PMTrigger.h"
#include "PMView.h"

namespace {

// A new column or index of the table, listed under the table's folder.
PMColumn* newColumn(PMTableBase* table)
{
    auto* column = new PMColumn(table);
    column->setListViewItem(table->getFolderColumns()->getListViewItem());
    return column;
}

PMIndex* newIndex(PMTableBase* table)
{
    auto* index = new PMIndex(table);
    index->setListViewItem(table->getFolderIndexs()->getListViewItem());
    return index;
}

// The test model's view; its statements are not asked for.
class TestView : public PMView {
public:
    TestView(QPoint const& point, PMModel* model) : PMView(point, model, nullptr) {}
    QString getSQLCreate(bool) override { return QString(); }
    QString getSQLDrop(bool) override { return QString(); }
};

} // namespace

TestTable::TestTable(QPoint const& point, PMModel* model) : PMTableNormal(point, model, nullptr) {}

PMColumn* TestTable::getNewColumn()
{
    return newColumn(this);
}

PMIndex* TestTable::getNewIndex()
{
    return newIndex(this);
}

TestTableDerived::TestTableDerived(QPoint const& point, PMModel* model) : PMTableDerived(point, model, nullptr) {}

PMColumn* TestTableDerived::getNewColumn()
{
    return newColumn(this);
}

PMIndex* TestTableDerived::getNewIndex()
{
    return newIndex(this);
}

TestDomain::TestDomain(PMModel* model) : PMDomain(model) {}

QString TestDomain::getSQLCreate(bool)
{
    return QString();
}

QString TestDomain::getSQLDrop(bool)
{
    return QString();
}

TestModel::TestModel(MVCContainer* container) : PMModel(container) {}

char const** TestModel::getDefaultKeywords()
{
    // Static, because the caller uses the pointer after this call has returned; the null entry
    // marks the end of the list.
    static char const* keywords[] = {"NULL", nullptr};
    return keywords;
}

PMTableNormal* TestModel::getNewTable(QPoint const& point)
{
    // Tested before anything is created, so a refused request leaves no object behind. With PMView
    // in the set, getNewView answers null while this factory still makes tables.
    if (nullKinds.contains(QStringLiteral("PMTableNormal")))
        return nullptr;
    // The explicit template argument makes doListUnder work with PMTableNormal instead of deducing
    // TestTable.
    return doListUnder<PMTableNormal>(new TestTable(point, this), getFolderTables());
}

PMTableDerived* TestModel::getNewTableDerived(QPoint const& point)
{
    if (nullKinds.contains(QStringLiteral("PMTableDerived")))
        return nullptr;
    // Derived tables go into the same folder as normal ones.
    return doListUnder<PMTableDerived>(new TestTableDerived(point, this), getFolderTables());
}

PMView* TestModel::getNewView(QPoint const& point)
{
    if (nullKinds.contains(QStringLiteral("PMView")))
        return nullptr;
    return doListUnder<PMView>(new TestView(point, this), getFolderViews());
}

PMReference* TestModel::getNewReference(QPoint const& point)
{
    if (nullKinds.contains(QStringLiteral("PMReference")))
        return nullptr;
    auto* reference = new PMReference(point, this, nullptr);
    // The value stays set, so two references made in a row get the same id unless the test changes
    // it in between. Zero or less leaves the id the object was constructed with.
    if (referenceOID > 0)
        reference->setOID(referenceOID);
    return doListUnder(reference, getFolderReferences());
}

PMProcedure* TestModel::getNewProcedure()
{
    if (nullKinds.contains(QStringLiteral("PMProcedure")))
        return nullptr;
    return doListUnder(new PMProcedure(this), getFolderProcedures());
}

PMFunction* TestModel::getNewFunction()
{
    if (nullKinds.contains(QStringLiteral("PMFunction")))
        return nullptr;
    return doListUnder(new PMFunction(this), getFolderFunctions());
}

PMDomain* TestModel::getNewDomain()
{
    if (nullKinds.contains(QStringLiteral("PMDomain")))
        return nullptr;
    return doListUnder<PMDomain>(new TestDomain(this), getFolderDomains());
}

PMSequence* TestModel::getNewSequence()
{
    if (nullKinds.contains(QStringLiteral("PMSequence")))
        return nullptr;
    return doListUnder(new PMSequence(this), getFolderSequences());
}

PMTrigger* TestModel::getNewTrigger()
{
    // Unlike for the other kinds, the tag does not give null directly: the base class makes the
    // answer.
    if (nullKinds.contains(QStringLiteral("PMTrigger")))
        return PMModel::getNewTrigger();
    return doListUnder(new PMTrigger(this), getFolderTriggers());
}

void TestModel::addType(QString const& name, QString const& alias, QString const& syntax)
{
    auto* type = new PMDataType;
    type->names << name;
    // VARCHAR with the alias CHARACTER VARYING gets two names and the flag; NUMERIC with an empty
    // alias gets one name and keeps the flag's default.
    if (!alias.isEmpty()) {
        type->names << alias;
        type->hasTwoNames = true;
    }
    type->syntax = syntax;
    // No search for an equal name is made, so adding NUMERIC twice appends two entries.
    getDataTypeList().append(type);
}

void TestModel::addTestGrammar()
{
    struct Row {
        char const* name;
        char const* alias;
        char const* syntax;
    };
    // Name and syntax may differ: INT is written INTEGER, and TIMETZ has its argument in the
    // middle, before WITH TIME ZONE.
    static Row const rows[] = {
        {"NUMERIC", "", "NUMERIC(p,s)"},
        {"DECIMAL", "", "DECIMAL(p,s)"},
        {"VARCHAR", "CHARACTER VARYING", "VARCHAR(n)"},
        {"CHAR", "", "CHAR(n)"},
        {"FLOAT", "", "FLOAT(q)"},
        {"TIMESTAMP", "", "TIMESTAMP(6)"},
        {"TIMETZ", "", "TIME(p) WITH TIME ZONE"},
        {"TRIPLE", "", "TRIPLE(n,p,s)"},
        {"UPPER", "", "X(N)"},
        {"PAIRS", "", "PAIRS(p,q)[n]"},
        {"INT", "", "INTEGER"},
    };
    for (Row const& row : rows)
        addType(QString::fromLatin1(row.name), QString::fromLatin1(row.alias), QString::fromLatin1(row.syntax));
}
