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

// The first direct child named name that is a T (by the name index), or, for
// an empty name, the first unnamed object of class className under owner.
template <typename T>
T* childNamed(MVCModel const* owner, char const* className, QString const& name)
{
    if (name.isEmpty()) {
        for (T* child : childrenOf<T>(owner, className))
            if (child->getName().isEmpty())
                return child;
        return nullptr;
    }
    const ModelList named = owner->getChildrenNamed(name);
    for (MVCModel* object : named)
        if (T* child = qobject_cast<T*>(object))
            return child;
    return nullptr;
}
