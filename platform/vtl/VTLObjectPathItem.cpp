/*
 * Stores one step of an object path as plain values and compares steps field by field.
 */
#include "VTLObjectPathItem.h"

#include <QObject>

VTLObjectPathItem::VTLObjectPathItem(enumValueTypes valueType, int objectId) : type(valueType), oid(objectId)
{
}

VTLObjectPathItem::VTLObjectPathItem(enumValueTypes valueType, QObject* object, QString const& objectClass,
                                     QString const& objectName, int objectId)
    : type(valueType), oid(objectId), pobject(object), className(objectClass), name(objectName)
{
}

bool VTLObjectPathItem::operator==(VTLObjectPathItem const& other) const
{
    // pobject becomes null once its object is destroyed, so two items that were equal stay equal,
    // while items for different objects may then differ only by their other fields.
    return type == other.type && oid == other.oid && pobject == other.pobject && className == other.className &&
           name == other.name;
}
