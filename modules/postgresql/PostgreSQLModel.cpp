#include "PostgreSQLModel.h"

#include "PMDataType.h"
#include "PostgreSQLObjects.h"
#include "SQLText.h"

namespace {

char const* defaultKeywords[] = {"CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "LOCALTIME",
                                 "LOCALTIMESTAMP", "NULL", "TRUE", "FALSE", "now()", nullptr};

struct DataTypeRow {
    char const* name;
    char const* alias; // null when the type has one name
    char const* syntax;
    char const* description;
};

DataTypeRow const dataTypes[] = {
    {"smallint", "int2", "smallint", "Signed 2-byte integer"},
    {"integer", "int4", "integer", "Signed 4-byte integer"},
    {"bigint", "int8", "bigint", "Signed 8-byte integer"},
    {"serial", "serial4", "serial", "4-byte integer filled from its own sequence"},
    {"bigserial", "serial8", "bigserial", "8-byte integer filled from its own sequence"},
    {"numeric", "decimal", "numeric(p,s)", "Exact number with precision p and scale s"},
    {"real", "float4", "real", "4-byte floating point number"},
    {"double precision", "float8", "double precision", "8-byte floating point number"},
    {"money", nullptr, "money", "Currency amount"},
    {"character varying", "varchar", "character varying(n)", "Character string of up to n characters"},
    {"character", "char", "character(n)", "Character string of exactly n characters, blank padded"},
    {"text", nullptr, "text", "Character string of any length"},
    {"bytea", nullptr, "bytea", "Binary string"},
    {"boolean", "bool", "boolean", "Truth value"},
    {"date", nullptr, "date", "Calendar date"},
    {"time", "time without time zone", "time(p)", "Time of day with p fractional digits of seconds"},
    {"timetz", "time with time zone", "timetz(p)", "Time of day with time zone"},
    {"timestamp", "timestamp without time zone", "timestamp(p)",
     "Date and time with p fractional digits of seconds"},
    {"timestamptz", "timestamp with time zone", "timestamptz(p)", "Date and time with time zone"},
    {"interval", nullptr, "interval(p)", "Time span with p fractional digits of seconds"},
    {"uuid", nullptr, "uuid", "Universally unique identifier"},
    {"json", nullptr, "json", "JSON text, checked and kept as given"},
    {"jsonb", nullptr, "jsonb", "JSON in a decomposed binary form"},
    {"xml", nullptr, "xml", "XML document or fragment"},
    {"inet", nullptr, "inet", "IPv4 or IPv6 host address"},
    {"cidr", nullptr, "cidr", "IPv4 or IPv6 network address"},
    {"bit", nullptr, "bit(n)", "Bit string of exactly n bits"},
    {"bit varying", "varbit", "bit varying(n)", "Bit string of up to n bits"},
};

} // namespace

PostgreSQLModel::PostgreSQLModel(MVCContainer* container) : PMModel(container)
{
    setFeatures(PMFlags::FeatureViews | PMFlags::FeatureProcedures | PMFlags::FeatureFunctions |
                PMFlags::FeatureTriggers | PMFlags::FeatureSequences | PMFlags::FeatureDomains |
                PMFlags::FeatureInheritance | PMFlags::FeatureReferences | PMFlags::FeatureComments);
    for (DataTypeRow const& row : dataTypes) {
        auto* type = new PMDataType;
        type->names << QString::fromLatin1(row.name);
        if (row.alias) {
            type->names << QString::fromLatin1(row.alias);
            type->hasTwoNames = true;
        }
        type->syntax = QString::fromLatin1(row.syntax);
        type->description = QString::fromLatin1(row.description);
        getDataTypeList().append(type);
    }
}

PostgreSQLModel::~PostgreSQLModel() = default;

QString PostgreSQLModel::getDatabaseType()
{
    return QStringLiteral("PostgreSQL");
}

char const** PostgreSQLModel::getDefaultKeywords()
{
    return defaultKeywords;
}

QString PostgreSQLModel::getDefaultSchema() const
{
    return QStringLiteral("public");
}

QString PostgreSQLModel::getQuotedIdentifier(QString const& name) const
{
    return SQLText::isPlainIdentifier(name, true) ? name : PMModel::getQuotedIdentifier(name);
}

PMTableNormal* PostgreSQLModel::getNewTable(QPoint const& point)
{
    return doListUnder(new PostgreSQLTable(point, this), getFolderTables());
}

PMTableDerived* PostgreSQLModel::getNewTableDerived(QPoint const& point)
{
    return doListUnder(new PostgreSQLTableDerived(point, this), getFolderTables());
}

PMReference* PostgreSQLModel::getNewReference(QPoint const& point)
{
    return doListUnder(new PostgreSQLReference(point, this), getFolderReferences());
}

PMView* PostgreSQLModel::getNewView(QPoint const& point)
{
    return doListUnder(new PostgreSQLView(point, this), getFolderViews());
}

PMDomain* PostgreSQLModel::getNewDomain()
{
    return doListUnder(new PostgreSQLDomain(this), getFolderDomains());
}

PMTrigger* PostgreSQLModel::getNewTrigger()
{
    return doListUnder(new PostgreSQLTrigger(this), getFolderTriggers());
}

PMProcedure* PostgreSQLModel::getNewProcedure()
{
    return doListUnder(new PostgreSQLProcedure(this), getFolderProcedures());
}

PMFunction* PostgreSQLModel::getNewFunction()
{
    return doListUnder(new PostgreSQLFunction(this), getFolderFunctions());
}

PMSequence* PostgreSQLModel::getNewSequence()
{
    return doListUnder(new PostgreSQLSequence(this), getFolderSequences());
}
