/*
 * Caches the ordinary table's icon at construction and returns it by the same key, which must
 * match in both places.
 */
#include "PMTableNormal.h"

#include "PMModel.h"

PMTableNormal::PMTableNormal(QPoint const& point, PMModel* model, char const* name) : PMTableBase(point, model, name)
{
    doCachePixmap(QStringLiteral("tableIcon"), QStringLiteral(":/Table16x16.png"));
}

PMTableNormal::~PMTableNormal() = default;

QPixmap PMTableNormal::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("tableIcon"));
}

