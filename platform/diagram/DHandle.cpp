/*
 * Links a box's glue handle with a line's handle so that either side can find the other; the link
 * is a QPointer, so it turns null when the partner is deleted.
 */
#include "DHandle.h"

#include "DLine.h"
#include "DObject.h"

DHandle::DHandle(DObject* owner, int type, QPoint const& position) : MVCModel(owner, nullptr), nType(type), point(position)
{
}

DHandle::~DHandle() = default;

DObject* DHandle::getOwner() const
{
    return qobject_cast<DObject*>(parent());
}

void DHandle::doPair(DHandle* glueHandle, DHandle* lineHandle)
{
    if (glueHandle)
        glueHandle->ppartner = lineHandle;
    if (lineHandle)
        lineHandle->ppartner = glueHandle;
}

int DHandle::getPartnerPlace() const
{
    // HandleBegin and HandleEnd are 0 and 1, so the type doubles as the place.
    return ppartner ? ppartner->nType : -1;
}

DLine* DHandle::getPartnerLine() const
{
    return ppartner ? qobject_cast<DLine*>(ppartner->parent()) : nullptr;
}

DObject* DHandle::connector() const
{
    return ppartner ? ppartner->getOwner() : nullptr;
}
