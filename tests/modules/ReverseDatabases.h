#pragma once

#include "ScriptSupport.h"

#include <QString>

namespace moduletest {

// The two databases that reading a catalogue back is tested on, made from
// tests/fixtures/reverse-sqlite.sql and reverse-postgresql.sql. Each answers
// the ODBC connection string, or the empty text with *problem saying why.

// A new SQLite database file in folder.
QString makeReverseSQLite(QString const& folder, QString* problem);
// A new database of that name on the server (dropped first if it exists).
QString makeReversePostgreSQL(PostgreSQLServer const& server, QString const& database, QString* problem);

// The fixture file's path.
QString reverseFixture(QString const& fileName);

} // namespace moduletest
