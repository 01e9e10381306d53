#pragma once

#include "PMExport.h"
#include "KoreInterface.h"

#include <QString>

class MVCContainer;
class PMModel;

// The plug-in factory of physical models; a database module derives its
// model factory from it.
class PM_EXPORT PMModelFactory : public kore::Interface {
public:
    ~PMModelFactory() override;

    // The name of the database module ("sqlite").
    virtual QString getName() = 0;
    virtual bool factoryFP();
    // A new empty model of the module's database under the container.
    virtual PMModel* getNewModel(MVCContainer* container) = 0;
};
