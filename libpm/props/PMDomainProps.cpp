#include "PMDomain.h"

#include "PMPropDomain.h"

// The domain's property dialog.

QWidget* PMDomain::getPropertiesWidget(QWidget* parent)
{
    return new PMPropDomain(this, parent);
}
