/*
 * Sets up a SQLite model and makes the objects that belong in it. The constructor declares the
 * supported features and fills the list of data types from a static table. Each factory method for
 * a supported kind creates the SQLite class with this model and lists it under the matching
 * folder, while those for stored code and sequences return null. Trigger names are read straight
 * from the database's schema table.
 */
#include "SQLiteModel.h"

#include "PMDataType.h"
#include "SQLiteDomain.h"
#include "SQLiteReference.h"
#include "SQLiteTable.h"
#include "SQLiteTableDerived.h"
#include "SQLiteTrigger.h"
#include "SQLiteView.h"
#include "SQLCatalogue.h"
#include "SQLText.h"

namespace {

// The closing nullptr marks the end, because getDefaultKeywords returns a bare pointer without a
// count. A new keyword has to go before it.
char const* defaultKeywords[] = {"CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "NULL", nullptr};

// Plain literals that the constructor turns into PMDataType objects, so supporting another type
// takes just one more row.
struct DataTypeRow {
    char const* name;
    char const* alias; // null when the type has one name
    // Letters in brackets stand for arguments, as in NUMERIC(p,s) or VARCHAR(n).
    char const* syntax;
    char const* description;
};

// SQLite stores by affinity (INTEGER, REAL, NUMERIC, TEXT, BLOB); the other
// names are the declared types it maps onto them.
DataTypeRow const dataTypes[] = {
    {"INTEGER", nullptr, "INTEGER",
     "Signed integer of up to 8 bytes (INTEGER affinity); an INTEGER PRIMARY KEY is the row id"},
    {"INT", nullptr, "INT", "Signed integer (INTEGER affinity)"},
    {"BIGINT", nullptr, "BIGINT", "Signed 8-byte integer (INTEGER affinity)"},
    {"SMALLINT", nullptr, "SMALLINT", "Signed 2-byte integer (INTEGER affinity)"},
    {"TINYINT", nullptr, "TINYINT", "Signed 1-byte integer (INTEGER affinity)"},
    {"REAL", nullptr, "REAL", "8-byte IEEE floating point number (REAL affinity)"},
    {"DOUBLE", "DOUBLE PRECISION", "DOUBLE", "8-byte IEEE floating point number (REAL affinity)"},
    {"FLOAT", nullptr, "FLOAT", "8-byte IEEE floating point number (REAL affinity)"},
    {"NUMERIC", nullptr, "NUMERIC(p,s)",
     "Exact number with precision p and scale s, kept as integer or real where exact (NUMERIC affinity)"},
    {"DECIMAL", nullptr, "DECIMAL(p,s)", "Exact number with precision p and scale s (NUMERIC affinity)"},
    {"BOOLEAN", nullptr, "BOOLEAN", "Truth value stored as the integer 0 or 1 (NUMERIC affinity)"},
    {"TEXT", nullptr, "TEXT", "Character string of any length in the database encoding (TEXT affinity)"},
    {"CHAR", nullptr, "CHAR(n)", "Character string of length n; the length is not enforced (TEXT affinity)"},
    {"VARCHAR", "CHARACTER VARYING", "VARCHAR(n)",
     "Character string of up to n characters; the length is not enforced (TEXT affinity)"},
    {"NCHAR", nullptr, "NCHAR(n)", "National character string of length n (TEXT affinity)"},
    {"NVARCHAR", nullptr, "NVARCHAR(n)", "National character string of up to n characters (TEXT affinity)"},
    {"CLOB", nullptr, "CLOB", "Character large object (TEXT affinity)"},
    {"BLOB", nullptr, "BLOB", "Binary data stored exactly as given (BLOB affinity)"},
    {"DATE", nullptr, "DATE", "Calendar date, by convention text 'YYYY-MM-DD' (NUMERIC affinity)"},
    {"DATETIME", nullptr, "DATETIME", "Date and time, by convention text 'YYYY-MM-DD HH:MM:SS' (NUMERIC affinity)"},
    {"TIMESTAMP", nullptr, "TIMESTAMP", "Date and time, as text, Julian day or Unix time (NUMERIC affinity)"},
};

} // namespace

SQLiteModel::SQLiteModel(MVCContainer* container) : PMModel(container)
{
    // Triggers and views but no stored code or sequences; domains and
    // inheritance exist at design level and are flattened in the script. No
    // COMMENT ON: descriptions cannot be stored in the database.
    setFeatures(PMFlags::FeatureViews | PMFlags::FeatureTriggers | PMFlags::FeatureDomains |
                PMFlags::FeatureInheritance | PMFlags::FeatureReferences);
    // Types enter the list in the order of the rows. A null alias becomes an empty string, which
    // doAddDataType reads as no second name. The texts are converted as Latin-1, so the rows must
    // keep to that character set.
    for (DataTypeRow const& row : dataTypes)
        doAddDataType(QString::fromLatin1(row.name), row.alias ? QString::fromLatin1(row.alias) : QString(),
                      QString::fromLatin1(row.syntax), QString::fromLatin1(row.description));
}

SQLiteModel::~SQLiteModel() = default;

// Puts the main name first in names and the alias, if there is one, second. DOUBLE ends up with
// DOUBLE and DOUBLE PRECISION, while INT has a single name.
void SQLiteModel::doAddDataType(QString const& name, QString const& alias, QString const& syntax,
                                QString const& description)
{
    auto* type = new PMDataType;
    type->names << name;
    if (!alias.isEmpty()) {
        type->names << alias;
        // Must agree with the number of names, so it is set only where the second one is added.
        type->hasTwoNames = true;
    }
    type->syntax = syntax;
    type->description = description;
    // The list receives the pointer itself, so the object has to outlive this call and is not
    // deleted here.
    getDataTypeList().append(type);
}

QString SQLiteModel::getDatabaseType()
{
    return QStringLiteral("SQLite");
}

char const** SQLiteModel::getDefaultKeywords()
{
    // Hands out the static array itself, not a copy, so the caller must not free it.
    return defaultKeywords;
}

QString SQLiteModel::getQuotedIdentifier(QString const& name) const
{
    // A plain name is returned untouched, and any other goes to the base's quoting.
    return SQLText::isPlainIdentifier(name, false) ? name : PMModel::getQuotedIdentifier(name);
}

// The result of doListUnder is passed on as the library type, so callers work with the SQLite
// table through PMTableNormal. The other factory methods follow the same pattern.
PMTableNormal* SQLiteModel::getNewTable(QPoint const& point)
{
    return doListUnder(new SQLiteTable(point, this), getFolderTables());
}

PMTableDerived* SQLiteModel::getNewTableDerived(QPoint const& point)
{
    // Derived tables have no folder of their own and are listed with the ordinary ones.
    return doListUnder(new SQLiteTableDerived(point, this), getFolderTables());
}

PMReference* SQLiteModel::getNewReference(QPoint const& point)
{
    return doListUnder(new SQLiteReference(point, this), getFolderReferences());
}

PMView* SQLiteModel::getNewView(QPoint const& point)
{
    return doListUnder(new SQLiteView(point, this), getFolderViews());
}

PMDomain* SQLiteModel::getNewDomain()
{
    return doListUnder(new SQLiteDomain(this), getFolderDomains());
}

PMTrigger* SQLiteModel::getNewTrigger()
{
    return doListUnder(new SQLiteTrigger(this), getFolderTriggers());
}

PMProcedure* SQLiteModel::getNewProcedure()
{
    // Null matches the features set in the constructor, which include neither stored code nor
    // sequences. Callers must test for it, here and in the next two methods.
    return nullptr;
}

PMFunction* SQLiteModel::getNewFunction()
{
    return nullptr;
}

PMSequence* SQLiteModel::getNewSequence()
{
    return nullptr;
}

QStringList SQLiteModel::getTriggerNames(QTODBCConnection* connection)
{
    // The sqlite_master table also describes tables, indexes and views, hence the bound type.
    // Sorting by rowid keeps the order of the schema table instead of the alphabet. A database
    // without triggers has no matching rows.
    return SQLCatalogue::getNames(connection,
                                  QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? ORDER BY rowid"),
                                  {QStringLiteral("trigger")});
}
