/*
 * Builds object paths either from a stored text of ids or from a live object, by climbing its
 * parents and prepending each step so that the root ends up first.
 */
#include "PMObjectPath.h"

#include "MVCModel.h"

#include <QStringList>

namespace PMObjectPath {

VTLObjectPathList fromString(QString const& path)
{
    VTLObjectPathList items;
    const QStringList parts = path.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // "12, 34" gives 12 and 34; a part that is no number becomes id 0.
    for (QString const& part : parts)
        items.append(VTLObjectPathItem(VTLObjectPathItem::TypeOID, part.trimmed().toInt()));
    return items;
}

VTLObjectPathList fromObject(MVCModel* object, MVCModel const* root)
{
    VTLObjectPathList path;
    for (MVCModel* step = object; step; step = qobject_cast<MVCModel*>(step->parent())) {
        path.prepend(VTLObjectPathItem(VTLObjectPathItem::TypeObject, step, step->getClassName(), step->getName(),
                                       step->getOID()));
        if (step == root)
            break;
    }
    return path;
}

} // namespace PMObjectPath
