/*
 * Builds a two-column table from a list of records and writes edits back into them. The
 * constructor picks an editor for each record's type and connects it to doSetValue(), which stores
 * the new value and then emits propertyChanged(). A row number is the index into listProperties,
 * so rows must keep their order. The records are neither copied nor deleted here and must outlive
 * the table.
 */
#include "VTLProperties.h"

#include "VTLProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>

VTLProperties::VTLProperties(std::list<VTLProperty*>* properties, QWidget* parent) : QTableWidget(0, 2, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::NoSelection);
    setSortingEnabled(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(true);
    if (properties) {
        for (VTLProperty* property : *properties) {
            // Null entries are dropped before the rows are counted, so row numbers can differ from
            // positions in the caller's list.
            if (property)
                listProperties.append(property);
        }
    }
    setRowCount(int(listProperties.size()));
    for (int row = 0; row < listProperties.size(); ++row) {
        VTLProperty* property = listProperties.at(row);
        QTableWidgetItem* name = new QTableWidgetItem(property->getName());
        name->setFlags(Qt::ItemIsEnabled);
        setItem(row, 0, name);
        switch (property->getType()) {
        case VTLProperty::PropertyBool: {
            QCheckBox* box = new QCheckBox(this);
            box->setChecked(property->getValue() == QLatin1String("true"));
            connect(box, &QCheckBox::toggled, this, [this, row](bool on) {
                doSetValue(row, on ? QStringLiteral("true") : QStringLiteral("false"));
            });
            setCellWidget(row, 1, box);
            break;
        }
        case VTLProperty::PropertyChoice: {
            QComboBox* combo = new QComboBox(this);
            combo->addItems(property->getChoices());
            int const index = combo->findText(property->getValue());
            // A value outside the choices is added so that the combo can show it: with choices a
            // and b and value c, c becomes index 2. An empty value that is not a choice leaves the
            // combo without a selection.
            if (index < 0 && !property->getValue().isEmpty())
                combo->addItem(property->getValue());
            combo->setCurrentIndex(index >= 0 ? index : combo->findText(property->getValue()));
            connect(combo, &QComboBox::currentTextChanged, this,
                    [this, row](QString const& text) { doSetValue(row, text); });
            setCellWidget(row, 1, combo);
            break;
        }
        case VTLProperty::PropertyText:
            setItem(row, 1, new QTableWidgetItem(property->getValue()));
            break;
        }
    }
    // Connected after the rows are filled, so filling them does not reach this handler. It serves
    // the text rows, as the other types have a cell widget and no item in column 1.
    connect(this, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (col == 1 && item(row, 1))
            doSetValue(row, item(row, 1)->text());
    });
    resizeColumnToContents(0);
}

VTLProperties::~VTLProperties() = default;

VTLProperty* VTLProperties::getProperty(int row) const
{
    return row >= 0 && row < listProperties.size() ? listProperties.at(row) : nullptr;
}

void VTLProperties::doSetValue(int row, QString const& value)
{
    VTLProperty* property = getProperty(row);
    // An unchanged value stops here, so no signal is sent for it.
    if (!property || property->getValue() == value)
        return;
    property->setValue(value);
    Q_EMIT propertyChanged(property);
}
