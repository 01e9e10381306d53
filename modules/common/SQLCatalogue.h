#pragma once

#include <QString>
#include <QStringList>

class PMColumn;
class PMModel;
class PMTableBase;
class QTODBCConnection;

// Native catalogue queries that the database modules share. Every value goes
// to the driver as a bound parameter, never into the SQL text.
namespace SQLCatalogue {

// The rows of a query with its parameters bound in order: each row's first
// columns joined by "." (a qualified name when the query selects schema and
// name), rows with an empty last column left out. A failing query gives an
// empty list.
QStringList getNames(QTODBCConnection* connection, QString const& sql, QStringList const& parameters,
                     int columns = 1);

// Every row of the query, each as its columns' texts; false when the query
// or a fetch fails (the rows read so far are kept).
bool getRows(QTODBCConnection* connection, QString const& sql, QStringList const& parameters,
             QList<QStringList>* rows);

// The table's unique keys from rows of key name and column name, the
// columns of a key in order: each key is made unique.
void doLoadUniqueKeys(PMTableBase* table, QList<QStringList> const& rows);

// Column 1 of the query's first row; *found tells whether there was one.
QString getText(QTODBCConnection* connection, QString const& sql, QStringList const& parameters,
                bool* found = nullptr);

// Gives the column a type of the model's grammar: the record found for
// typeName (by its name or alias) takes its canonical name, and arguments
// fill the argument places of its syntax in order (n length, p precision 1,
// q precision 2, s scale). A name the grammar lacks stays as given, with its
// arguments in parentheses.
void setColumnType(PMModel* model, PMColumn* column, QString const& typeName, QStringList const& arguments);

// A declared type "NAME(a,b)" split into its name and arguments, trimmed.
QString splitDeclaredType(QString const& declared, QStringList* arguments);

} // namespace SQLCatalogue
