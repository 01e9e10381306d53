#pragma once

#include "PMMVCExport.h"

#include <QString>

// The context of an HTML export: the chosen output directory.
class PMMVC_EXPORT MVCExportHTML {
public:
    explicit MVCExportHTML(QString const& directory = QString()) : stringDirectory(directory) {}

    QString getDirectory() const { return stringDirectory; }
    void setDirectory(QString const& directory) { stringDirectory = directory; }

private:
    QString stringDirectory;
};
