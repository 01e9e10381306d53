#pragma once

#include "PMVTLExport.h"

#include <QTableWidget>

#include <list>

class VTLProperty;

// An editor of name and value records, one row each: the name read-only, the
// value as a check box (bool), a combo of the record's choices (choice) or a
// text cell. A changed value is written into its record at once.
class PMVTL_EXPORT VTLProperties : public QTableWidget {
    Q_OBJECT

public:
    VTLProperties(std::list<VTLProperty*>* properties, QWidget* parent);
    ~VTLProperties() override;

    // The row's record, or null.
    VTLProperty* getProperty(int row) const;

Q_SIGNALS:
    void propertyChanged(VTLProperty* property);

private:
    void doSetValue(int row, QString const& value);

    QList<VTLProperty*> listProperties;
};
