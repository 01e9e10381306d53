#pragma once

#include <QString>
#include <QStringList>

#include <sql.h>

// The diagnostic records of a handle, "SQLSTATE: message" a line.
QString getODBCDiagnostics(SQLSMALLINT type, SQLHANDLE handle);

// A QString as the SQLWCHAR text unixODBC takes (both are UTF-16).
inline SQLWCHAR* toSQLWCHAR(QString const& text)
{
    return const_cast<SQLWCHAR*>(reinterpret_cast<SQLWCHAR const*>(text.utf16()));
}
