/*
 * Defines the virtual destructor that makes deleting through the interface pointer work.
 */
#include "KoreInterface.h"

kore::Interface::~Interface() = default;
