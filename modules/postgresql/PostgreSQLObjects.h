#pragma once

#include "PMDomain.h"
#include "PMFunction.h"
#include "PMKey.h"
#include "PMPostgreSQLExport.h"
#include "PMProcedure.h"
#include "PMReference.h"
#include "PMSequence.h"
#include "PMTableDerived.h"
#include "PMTableNormal.h"
#include "PMTrigger.h"
#include "PMView.h"

// PostgreSQL's objects. None has a meta-object of its own: each is written
// and found as its library class.

class PMPOSTGRESQL_EXPORT PostgreSQLTable : public PMTableNormal {
public:
    PostgreSQLTable(QPoint const& point, PMModel* model);
    ~PostgreSQLTable() override;

    PMColumn* getNewColumn() override;
    PMIndex* getNewIndex() override;
    using PMTableBase::getNewKey;
    PMKey* getNewKey() override;
    // psqlODBC's internal type names (int4, varchar, bpchar, ...) as the
    // grammar's types, with the size and digits where the type takes them.
    void setCatalogueDataType(PMColumn* column, QString const& typeName, QString const& size,
                              QString const& digits) override;
    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};

class PMPOSTGRESQL_EXPORT PostgreSQLTableDerived : public PMTableDerived {
public:
    PostgreSQLTableDerived(QPoint const& point, PMModel* model);
    ~PostgreSQLTableDerived() override;

    PMColumn* getNewColumn() override;
    PMIndex* getNewIndex() override;
    using PMTableBase::getNewKey;
    PMKey* getNewKey() override;
    // psqlODBC's internal type names (int4, varchar, bpchar, ...) as the
    // grammar's types, with the size and digits where the type takes them.
    void setCatalogueDataType(PMColumn* column, QString const& typeName, QString const& size,
                              QString const& digits) override;
    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};

// A key whose options page offers match, actions and deferral.
class PMPOSTGRESQL_EXPORT PostgreSQLKey : public PMKey {
public:
    explicit PostgreSQLKey(PMTableBase* table);
    ~PostgreSQLKey() override;

    bool hasMatchOption() override { return true; }
    bool hasOnDeleteOption() override { return true; }
    bool hasOnUpdateOption() override { return true; }
    bool hasDeferrableOption() override { return true; }
};

// A foreign key added to its table after every table is made, when the model
// keeps foreign keys outside the table definition.
class PMPOSTGRESQL_EXPORT PostgreSQLReference : public PMReference {
public:
    PostgreSQLReference(QPoint const& point, PMModel* model);
    ~PostgreSQLReference() override;

    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};

class PMPOSTGRESQL_EXPORT PostgreSQLView : public PMView {
public:
    PostgreSQLView(QPoint const& point, PMModel* model);
    ~PostgreSQLView() override;

    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};

class PMPOSTGRESQL_EXPORT PostgreSQLDomain : public PMDomain {
public:
    explicit PostgreSQLDomain(PMModel* model);
    ~PostgreSQLDomain() override;

    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};

class PMPOSTGRESQL_EXPORT PostgreSQLSequence : public PMSequence {
public:
    explicit PostgreSQLSequence(PMModel* model);
    ~PostgreSQLSequence() override;

    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};

// Stored code: the create text is the stored definition.
class PMPOSTGRESQL_EXPORT PostgreSQLProcedure : public PMProcedure {
public:
    explicit PostgreSQLProcedure(PMModel* model);
    ~PostgreSQLProcedure() override;

    // The name as read ("schema.name"), then the definition from pg_get_functiondef
    // by schema and name. False when the database has no such procedure.
    using PMProcedure::doLoad;
    bool doLoad(QTODBCConnection* connection, QString const& name) override;

    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};

class PMPOSTGRESQL_EXPORT PostgreSQLFunction : public PMFunction {
public:
    explicit PostgreSQLFunction(PMModel* model);
    ~PostgreSQLFunction() override;

    // The name as read ("schema.name"), then the definition from pg_get_functiondef
    // by schema and name. False when the database has no such function.
    using PMFunction::doLoad;
    bool doLoad(QTODBCConnection* connection, QString const& name) override;

    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};

class PMPOSTGRESQL_EXPORT PostgreSQLTrigger : public PMTrigger {
public:
    explicit PostgreSQLTrigger(PMModel* model);
    ~PostgreSQLTrigger() override;

    // The name as read ("schema.name"), then the definition from pg_get_triggerdef
    // by schema and name. False when the database has no such trigger.
    using PMTrigger::doLoad;
    bool doLoad(QTODBCConnection* connection, QString const& name) override;

    QString getSQLCreate(bool forScript) override;
    // Names the trigger's table, read from the "ON table" of its definition.
    QString getSQLDrop(bool forScript) override;
};
