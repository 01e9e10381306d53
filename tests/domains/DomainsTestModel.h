/*
 * Supplies a model for domain tests that need SQLite tables and domains. Its constructor fills the
 * grammar, after which the two overrides create objects with the model passed to them and hand
 * them to listed with the getter of the matching folder; Project wraps the model for use in tests.
 */
#pragma once

#include "TestModel.h"

#include "PMDomain.h"
#include "PMRule.h"
#include "SQLiteDomain.h"
#include "SQLiteTable.h"

// A database model for the domain tests: tables and domains of the SQLite
// module, no other kinds, and a grammar of its own.
class DomainsTestModel : public testcommon::TestModelBase {
    Q_OBJECT

public:
    // The entries cover different shapes: lower-case places as in NUMERIC(p,s), an alias for
    // VARCHAR, a fixed number, an upper-case letter, and text after the group.
    explicit DomainsTestModel(MVCContainer* container = nullptr) : TestModelBase(container)
    {
        addType(QStringLiteral("NUMERIC"), QString(), QStringLiteral("NUMERIC(p,s)"));
        addType(QStringLiteral("VARCHAR"), QStringLiteral("CHARACTER VARYING"), QStringLiteral("VARCHAR(n)"));
        addType(QStringLiteral("TIMESTAMP"), QString(), QStringLiteral("TIMESTAMP(6)"));
        addType(QStringLiteral("TIMETZ"), QString(), QStringLiteral("TIME(p) WITH TIME ZONE"));
        addType(QStringLiteral("TRIPLE"), QString(), QStringLiteral("TRIPLE(n,p,s)"));
        addType(QStringLiteral("UPPER"), QString(), QStringLiteral("X(N)"));
        addType(QStringLiteral("PAIRS"), QString(), QStringLiteral("PAIRS(p,q)[n]"));
        addType(QStringLiteral("INT"), QString(), QStringLiteral("INTEGER"));
    }

    PMTableNormal* getNewTable(QPoint const& point) override
    {
        return listed(new SQLiteTable(point, this), &PMModel::getFolderTables);
    }
    PMDomain* getNewDomain() override { return listed(new SQLiteDomain(this), &PMModel::getFolderDomains); }
};

namespace domainstest {

using namespace testcommon;

using Project = ModelProject<DomainsTestModel>;

} // namespace domainstest
