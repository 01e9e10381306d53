#pragma once

#include "PMSQLAccessExport.h"
#include "MVCContainer.h"
#include "QTODBCConnection.h"

// A project that holds a data connection: the container under which a model
// that reads a live database lives. The connection string is kept in memory
// only, for doConnect, and never shown.
class PMSQLACCESS_EXPORT SQLConnection : public MVCContainer {
    Q_OBJECT

public:
    SQLConnection(QObject* parent, char const* caption);
    ~SQLConnection() override;

    void setConnectionString(QString const& connectionString) { stringConnection = connectionString; }
    QTODBCConnection* getConnection() { return &connection; }

    // Opens the connection with the stored string; bPrompt asks the user for
    // what is missing where a window can do so. False on failure, with the
    // driver's message in getConnection()->getLastError().
    virtual bool doConnect(bool bPrompt);

private:
    QString stringConnection;
    QTODBCConnection connection;
};
