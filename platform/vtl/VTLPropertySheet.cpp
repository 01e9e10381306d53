/*
 * Sets up a fixed two-column table and keeps its column widths in the settings under a class name.
 * A page fills the rows first and then calls doReadWidths(), since that fits column 0 to the
 * labels present at the time.
 */
#include "VTLPropertySheet.h"

#include "VTLSettings.h"

#include <QHeaderView>

VTLPropertySheet::VTLPropertySheet(int rows, QWidget* parent, QString const& label0, QString const& label1)
    : QTableWidget(rows, 2, parent)
{
    setHorizontalHeaderLabels({label0, label1});
    setSelectionMode(QAbstractItemView::NoSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    setSortingEnabled(false);
    setWordWrap(false);
    // The value widgets take the focus, the sheet shows no current cell.
    setFocusPolicy(Qt::NoFocus);
}

VTLPropertySheet::~VTLPropertySheet() = default;

void VTLPropertySheet::setRow(int row, QString const& label, QWidget* value)
{
    QTableWidgetItem* item = new QTableWidgetItem(label);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    setItem(row, 0, item);
    // A null widget leaves column 1 empty; otherwise the table takes ownership of the widget.
    if (value)
        setCellWidget(row, 1, value);
}

QString VTLPropertySheet::getWidthKey(QString const& className, int column)
{
    return QStringLiteral("/Vantorel/") + className + QStringLiteral("/Col") + QString::number(column)
           + QStringLiteral("/Width");
}

void VTLPropertySheet::doReadWidths(QString const& className)
{
    // Has to come before the loop, where columnWidth() is the fallback for an entry that is
    // missing or not a number.
    resizeColumnToContents(0);
    for (int column = 0; column < 2; ++column)
        setColumnWidth(column, VTLSettings::readNumEntry(getWidthKey(className, column), columnWidth(column)));
}

void VTLPropertySheet::doWriteWidths(QString const& className) const
{
    for (int column = 0; column < 2; ++column)
        VTLSettings::writeEntry(getWidthKey(className, column), columnWidth(column));
}
