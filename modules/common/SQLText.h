#pragma once

#include <QString>
#include <QStringList>

class PMColumn;
class PMIndex;
class PMKey;
class PMModel;
class PMTableBase;

// Statement texts that the database modules share. Each module says how its
// database differs through a Dialect; names go through the model's
// getQuotedIdentifier.
namespace SQLText {

struct Dialect {
    // Columns of a domain are declared with the domain's name (false: with
    // the domain's type, default, mandatory flag and checks).
    bool domainTypes = false;
    // Foreign keys are always written inside CREATE TABLE (SQLite).
    bool foreignKeysInside = false;
    // Array columns take "[size]" after the type.
    bool arrays = false;
    // CASCADE after the drops of tables, views, sequences and domains.
    bool dropCascade = false;
    // The parents of a derived table go into an INHERITS clause.
    bool inherits = false;
    // A sequence that a column default takes nextval of is made before the
    // table when it does not exist yet (the table's default needs it).
    bool sequenceDefaults = false;
};

// Whether name can stand unquoted: a letter or "_" first, then letters,
// digits and "_", not a reserved word; lowerOnly also asks for no capitals
// (an unquoted name is folded to lower case there).
bool isPlainIdentifier(QString const& name, bool lowerOnly);

// The name through the model's quoting (the name itself without a model).
QString name(PMModel* model, QString const& name);

// The name of a table, view, sequence or stored code object. In a model
// with schemas (a default schema) "schema.name" is written as a qualified
// name, each part through the model's quoting; a catalogue part in front
// ("catalogue.schema.name") is left out. Anything else as name() writes it.
QString objectName(PMModel* model, QString const& name);

// The object's own name without its schema, through the model's quoting (a
// trigger or index name, which cannot be qualified).
QString localName(PMModel* model, QString const& name);

// A column's type with the arguments that the column create options let
// through, or the domain's name or type.
QString columnType(PMModel* model, PMColumn* column, Dialect const& dialect);

// A column's definition as CREATE TABLE writes it (name, type, default,
// NOT NULL and checks), without the keys that stand on its line there.
QString columnDefinition(PMColumn* column, Dialect const& dialect);

// CREATE TABLE with its columns and in-table constraints, then CREATE INDEX
// for each index that no key owns.
QString createTable(PMTableBase* table, Dialect const& dialect);
QString dropTable(PMTableBase* table, Dialect const& dialect);
QString createIndex(PMIndex* index);

// "FOREIGN KEY (...) REFERENCES parent (...)" with the key's options.
QString foreignKeyClause(PMKey* key, bool withOptions);

// COMMENT ON the table and its columns for those with a description, when
// the model stores descriptions in the database.
QString tableComments(PMTableBase* table);

// A text as an SQL literal: numbers and quoted texts as given.
QString literal(QString const& value);

// A stored definition ending with a semicolon and a line feed, or empty.
QString statement(QString const& definition);

} // namespace SQLText
