/*
 * Opens the container's data connection with the stored string; an open connection is kept.
 */
#include "SQLConnection.h"

SQLConnection::SQLConnection(QObject* parent, char const* caption) : MVCContainer(parent, caption) {}

SQLConnection::~SQLConnection() = default;

bool SQLConnection::doConnect(bool)
{
    return connection.isOpen() || connection.open(stringConnection);
}
