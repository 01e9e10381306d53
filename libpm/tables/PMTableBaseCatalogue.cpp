#include "PMTableBase.h"

#include "PMColumn.h"

bool PMTableBase::doLoad(QTODBCConnection*, QString const&) { return false; }
bool PMTableBase::doLoadColumns(QTODBCConnection*, QString const&, QString const&, QString const&) { return false; }
bool PMTableBase::doLoadIndexs(QTODBCConnection*, QString const&, QString const&, QString const&) { return false; }
bool PMTableBase::doLoadPrimaryKeys(QTODBCConnection*, QString const&, QString const&, QString const&) { return false; }
bool PMTableBase::doLoadCheckConstraints(QTODBCConnection*, QString const&, QString const&, QString const&) { return true; }

void PMTableBase::setCatalogueDataType(PMColumn* column, QString const& typeName, QString const& size,
                                       QString const& digits)
{
    if (!column)
        return;
    if (!size.isEmpty())
        column->setLength(size);
    if (!digits.isEmpty())
        column->setScale(digits);
    column->setDataType(typeName);
}
