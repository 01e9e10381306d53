#pragma once

#include "PMVTLExport.h"

#include <QStringList>
#include <QWidget>

class QListWidget;
class QLineEdit;
class QPushButton;

// An editor of a list of texts: add the typed text, remove, move up and down,
// and edit an entry in place. Empty texts are not added.
class PMVTL_EXPORT VTLValueList : public QWidget {
    Q_OBJECT

public:
    VTLValueList(QStringList const& values, QWidget* parent, char const* name = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~VTLValueList() override;

    // The edited list, in its order.
    QStringList getValues() const;

    QListWidget* getListWidget() const { return plist; }
    QLineEdit* getLineEdit() const { return pline; }

public Q_SLOTS:
    void slotAdd();
    void slotRemove();
    void slotUp();
    void slotDown();

private:
    void doAppend(QString const& text);
    void doMove(int step);

    QListWidget* plist;
    QLineEdit* pline;
};
