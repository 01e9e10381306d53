/*
 * Makes PostgreSQL models and stamps each with the factory's own name, so the recorded module and
 * getName cannot differ.
 */
#include "PostgreSQLModelFactory.h"

#include "PostgreSQLModel.h"

PostgreSQLModelFactory::PostgreSQLModelFactory() = default;

PostgreSQLModelFactory::~PostgreSQLModelFactory() = default;

QString PostgreSQLModelFactory::getName()
{
    return QStringLiteral("postgresql");
}

PMModel* PostgreSQLModelFactory::getNewModel(MVCContainer* container)
{
    auto* model = new PostgreSQLModel(container);
    model->setModule(getName());
    return model;
}
