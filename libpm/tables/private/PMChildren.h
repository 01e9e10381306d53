#pragma once

#include "MVCModel.h"

// The objects of class className under owner, at any depth, as T.
template <typename T>
QList<T*> childrenOf(MVCModel const* owner, char const* className)
{
    QList<T*> result;
    const ModelList found = owner->getModels(QString(), QString(), QString::fromLatin1(className), -1);
    result.reserve(found.size());
    for (MVCModel* object : found)
        result.append(static_cast<T*>(object));
    return result;
}
