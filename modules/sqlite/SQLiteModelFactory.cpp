/*
 * Makes an SQLite model in the given container and stamps it with the name getName returns, so
 * both stay equal.
 */
#include "SQLiteModelFactory.h"

#include "SQLiteModel.h"

SQLiteModelFactory::SQLiteModelFactory() = default;

SQLiteModelFactory::~SQLiteModelFactory() = default;

QString SQLiteModelFactory::getName()
{
    return QStringLiteral("sqlite");
}

PMModel* SQLiteModelFactory::getNewModel(MVCContainer* container)
{
    auto* model = new SQLiteModel(container);
    model->setModule(getName());
    return model;
}
