#include "PMTableBase.h"

bool PMTableBase::doLoad(QTODBCConnection*, QString const&) { return false; }
bool PMTableBase::doLoadColumns(QTODBCConnection*, QString const&, QString const&, QString const&) { return false; }
bool PMTableBase::doLoadIndexs(QTODBCConnection*, QString const&, QString const&, QString const&) { return false; }
bool PMTableBase::doLoadPrimaryKeys(QTODBCConnection*, QString const&, QString const&, QString const&) { return false; }
bool PMTableBase::doLoadCheckConstraints(QTODBCConnection*, QString const&, QString const&, QString const&) { return true; }
