#pragma once

#include "PMVTLExport.h"

#include <QTableWidget>

// The Property/Value sheet of option pages: two columns, one property per
// row, the label as read-only text in column 0 and a value widget in column 1.
// No selection, no row header, no sorting, no column moving.
class PMVTL_EXPORT VTLPropertySheet : public QTableWidget {
    Q_OBJECT

public:
    VTLPropertySheet(int rows, QWidget* parent, QString const& label0 = QStringLiteral("Property"),
                     QString const& label1 = QStringLiteral("Value"));
    ~VTLPropertySheet() override;

    // Fills a row: the label into column 0, the widget as cell widget of column 1.
    void setRow(int row, QString const& label, QWidget* value);

    // "/Vantorel/" + className + "/Col" + column + "/Width".
    static QString getWidthKey(QString const& className, int column);
    // Fits column 0 to its labels, then sets the widths of columns 0 and 1
    // from the settings; a missing key keeps the column's width.
    void doReadWidths(QString const& className);
    // Stores the current widths of columns 0 and 1.
    void doWriteWidths(QString const& className) const;
};
