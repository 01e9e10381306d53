#pragma once

#include "PMExport.h"

#include "VTLObjectPathItem.h"

#include <QString>

class MVCModel;

// Object paths as the model file and the findings carry them.
namespace PMObjectPath {

// A stored path ("12,34") as object-id items; empty parts are dropped.
PM_EXPORT VTLObjectPathList fromString(QString const& path);

// The objects from root down to object, each with its class, name and id
// (from the top of the tree when root is not an ancestor).
PM_EXPORT VTLObjectPathList fromObject(MVCModel* object, MVCModel const* root);

} // namespace PMObjectPath
