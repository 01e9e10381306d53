#pragma once

#include "MVCContainer.h"
#include "PMColumn.h"
#include "PMModelDocument.h"
#include "PMTableNormal.h"
#include "SQLiteModel.h"
#include "SQLiteModelFactory.h"

#include <QDir>
#include <QPoint>
#include <QString>

#include <memory>

namespace iotest {

// The SQLite module, registered while it lives.
struct SQLiteModule {
    SQLiteModule() { PMModelDocument::registerModule(&factory); }
    ~SQLiteModule() { PMModelDocument::unregisterModule(factory.getName()); }
    SQLiteModelFactory factory;
};

// A model of tables tables with columns columns each, under its project.
struct Generated {
    explicit Generated(int tables, int columns = 3)
    {
        PMModelDocument::Result result;
        model = PMModelDocument::create(QStringLiteral("sqlite"), project.get(), &result);
        model->setName(QStringLiteral("generated"));
        for (int i = 0; i < tables; ++i) {
            PMTableNormal* table = model->getNewTable(QPoint((i % 50) * 200, (i / 50) * 200));
            table->setName(QStringLiteral("T%1").arg(i));
            for (int c = 0; c < columns; ++c) {
                PMColumn* column = table->getNewColumn();
                column->setName(QStringLiteral("c%1_%2").arg(i).arg(c));
                column->setDataType(QStringLiteral("INTEGER"));
            }
        }
    }
    std::unique_ptr<MVCContainer> project{new MVCContainer(nullptr, "Project")};
    PMModel* model = nullptr;
};

// The names of the files in a folder.
inline QStringList filesIn(QString const& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace iotest
