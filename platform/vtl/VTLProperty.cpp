/*
 * Starts a record with an empty value and no choices.
 */
#include "VTLProperty.h"

VTLProperty::VTLProperty(PropertyType propertyType, QString const& propertyName)
    : type(propertyType), name(propertyName)
{
}
