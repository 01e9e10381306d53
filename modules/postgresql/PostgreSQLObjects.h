#pragma once

#include "PMColumn.h"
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

#include <QHash>

// PostgreSQL's objects. None has a meta-object of its own: each is written
// and found as its library class.

class PMPOSTGRESQL_EXPORT PostgreSQLColumn : public PMColumn {
public:
    explicit PostgreSQLColumn(PMTableBase* table);
    ~PostgreSQLColumn() override;

    // The column's definition as the table's CREATE TABLE writes it.
    QString getSQLCreate(bool forScript) override;
};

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
    // Reads the exact declared types of the table's columns (format_type)
    // for the hook above, then the base's columns.
    bool doLoadColumns(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                       QString const& table) override;
    // The primary key, then the UNIQUE constraints as unique keys that own
    // their index of the same name.
    bool doLoadPrimaryKeys(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                           QString const& table) override;

    // The server's declared types (format_type) of the table's columns by
    // column name, in one query; array columns are left out (the driver's
    // name for them, "_int4", is kept).
    static QHash<QString, QString> getDeclaredTypes(QTODBCConnection* connection, QString const& schema,
                                                    QString const& table, QString const& defaultSchema);
    // A declared type ("timestamp(3) without time zone") as the grammar's type and arguments.
    static void setDeclaredDataType(PMColumn* column, QString const& declared);

private:
    QHash<QString, QString> hashDeclaredTypes;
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
    // Reads the exact declared types of the table's columns (format_type)
    // for the hook above, then the base's columns.
    bool doLoadColumns(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                       QString const& table) override;

private:
    QHash<QString, QString> hashDeclaredTypes;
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

    // The base's name and columns, then the query from pg_get_viewdef.
    using PMView::doLoad;
    bool doLoad(QTODBCConnection* connection, QString const& name) override;
    // Sets the definition to the server's text of the view of that schema
    // and name. False when the server has no such view.
    bool doLoadDefinition(QTODBCConnection* connection, QString const& name);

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
