/*
 * Supplies the model that the table tests run against, plus two helpers that fill a model with
 * named tables and columns. The model registers its types on construction and answers requests for
 * new objects with classes of the SQLite module. The helpers create tables through those same
 * factory methods, so the model passed in decides the concrete class.
 */
#pragma once

#include "TestModel.h"

#include "SQLiteColumn.h"
#include "SQLiteDomain.h"
#include "SQLiteReference.h"
#include "SQLiteTable.h"
#include "SQLiteTableDerived.h"

// A database model for the table tests: tables, derived tables, references
// and domains of the SQLite module, and a grammar of its own.
class TablesTestModel : public testcommon::TestModelBase {
    Q_OBJECT

public:
    // Types are registered here, so they exist before a test can ask the model for a table or
    // domain.
    explicit TablesTestModel(MVCContainer* container = nullptr) : TestModelBase(container)
    {
        // The third arguments differ in shape: none to three parameters, a literal number in
        // TIMESTAMP(6), and words after the parentheses for TIMETZ.
        addType(QStringLiteral("VARCHAR"), QStringLiteral("CHARACTER VARYING"), QStringLiteral("VARCHAR(n)"));
        addType(QStringLiteral("NUMERIC"), QString(), QStringLiteral("NUMERIC(p,s)"));
        addType(QStringLiteral("DECIMAL"), QString(), QStringLiteral("DECIMAL(p,s)"));
        addType(QStringLiteral("FLOAT"), QString(), QStringLiteral("FLOAT(q)"));
        addType(QStringLiteral("CHAR"), QString(), QStringLiteral("CHAR(n)"));
        addType(QStringLiteral("TIMESTAMP"), QString(), QStringLiteral("TIMESTAMP(6)"));
        addType(QStringLiteral("TIMETZ"), QString(), QStringLiteral("TIME(p) WITH TIME ZONE"));
        addType(QStringLiteral("TRIPLE"), QString(), QStringLiteral("TRIPLE(n,p,s)"));
        addType(QStringLiteral("UPPER"), QString(), QStringLiteral("X(N)"));
        addType(QStringLiteral("int"), QString(), QStringLiteral("INTEGER"));
    }

    // The new object receives this model as its second argument; callers see only the PM base
    // type.
    PMTableNormal* getNewTable(QPoint const& point) override { return new SQLiteTable(point, this); }
    PMTableDerived* getNewTableDerived(QPoint const& point) override { return new SQLiteTableDerived(point, this); }
    PMReference* getNewReference(QPoint const& point) override { return new SQLiteReference(point, this); }
    PMDomain* getNewDomain() override { return new SQLiteDomain(this); }
};

namespace tablestest {

using namespace testcommon;

using Project = ModelProject<TablesTestModel>;

// A normal table named so, with columns of the given names.
inline PMTableNormal* addTable(PMModel* model, QString const& name, QStringList const& columns = {},
                               QPoint const& point = QPoint(0, 0))
{
    PMTableNormal* table = model->getNewTable(point);
    table->setName(name);
    // One column is requested per entry, in list order: {"a", "a"} requests two, and the default
    // empty list requests none.
    for (QString const& column : columns)
        table->getNewColumn()->setName(column);
    return table;
}

// Works like addTable, but asks the model for a derived table.
inline PMTableDerived* addDerived(PMModel* model, QString const& name, QStringList const& columns = {},
                                  QPoint const& point = QPoint(0, 0))
{
    PMTableDerived* table = model->getNewTableDerived(point);
    table->setName(name);
    for (QString const& column : columns)
        table->getNewColumn()->setName(column);
    return table;
}

} // namespace tablestest
