#include "MVCContainer.h"
#include "PMModel.h"
#include "SQLiteModelFactory.h"

#include <QApplication>

#include <cstdio>

// Makes a model through the module's factory and prints its database type.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SQLiteModelFactory factory;
    MVCContainer project(nullptr, "Project");
    PMModel* model = factory.getNewModel(&project);
    if (!model)
        return 1;
    std::printf("%s\n", qPrintable(model->getDatabaseType()));
    return 0;
}
