/*
 * Supplies the out-of-line destructor and a default factoryFP that answers true.
 */
#include "PMModelFactory.h"

PMModelFactory::~PMModelFactory() = default;

bool PMModelFactory::factoryFP()
{
    return true;
}
