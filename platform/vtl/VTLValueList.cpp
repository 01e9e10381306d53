/*
 * Puts an input line over a list, with a column of buttons beside them that add, remove and move
 * entries. The list widget itself holds the values, so getValues() also sees what was edited in
 * place.
 */
#include "VTLValueList.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

VTLValueList::VTLValueList(QStringList const& values, QWidget* parent, char const* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), plist(new QListWidget(this)), pline(new QLineEdit(this))
{
    if (name)
        setObjectName(QString::fromUtf8(name));
    QGridLayout* layout = new QGridLayout(this);
    layout->addWidget(pline, 0, 0);
    layout->addWidget(plist, 1, 0, 4, 1);
    struct Button {
        char const* text;
        void (VTLValueList::*slot)();
    };
    Button const buttons[] = {{"Add", &VTLValueList::slotAdd},
                              {"Remove", &VTLValueList::slotRemove},
                              {"Up", &VTLValueList::slotUp},
                              {"Down", &VTLValueList::slotDown}};
    int row = 0;
    for (Button const& b : buttons) {
        QPushButton* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.text).toLower());
        connect(button, &QPushButton::clicked, this, b.slot);
        layout->addWidget(button, row++, 1);
    }
    connect(pline, &QLineEdit::returnPressed, this, &VTLValueList::slotAdd);
    for (QString const& value : values)
        doAppend(value);
}

VTLValueList::~VTLValueList() = default;

void VTLValueList::doAppend(QString const& text)
{
    // Giving plist as the parent already appends the item and hands it to the list.
    QListWidgetItem* item = new QListWidgetItem(text, plist);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

QStringList VTLValueList::getValues() const
{
    QStringList values;
    values.reserve(plist->count());
    for (int row = 0; row < plist->count(); ++row)
        values << plist->item(row)->text();
    return values;
}

void VTLValueList::slotAdd()
{
    QString const text = pline->text();
    // Blank text is refused, but other text is stored as typed, outer spaces included, and
    // duplicates are accepted.
    if (text.trimmed().isEmpty())
        return;
    doAppend(text);
    plist->setCurrentRow(plist->count() - 1);
    pline->clear();
}

void VTLValueList::slotRemove()
{
    // Without a current row, takeItem(-1) answers null and delete does nothing. A taken item no
    // longer belongs to the list and has to be deleted here.
    delete plist->takeItem(plist->currentRow());
}

void VTLValueList::doMove(int step)
{
    int const row = plist->currentRow();
    int const target = row + step;
    // The row needs its own test: with no current row, -1 + 1 gives target 0, which the other
    // tests would let through.
    if (row < 0 || target < 0 || target >= plist->count())
        return;
    QListWidgetItem* item = plist->takeItem(row);
    plist->insertItem(target, item);
    // Keeps the moved entry current, so that repeated clicks carry the same one along.
    plist->setCurrentRow(target);
}

void VTLValueList::slotUp()
{
    doMove(-1);
}

void VTLValueList::slotDown()
{
    doMove(1);
}
