#pragma once

#include "PMVTLExport.h"

#include <QWidget>

class QPlainTextEdit;
class QTabWidget;

// An editor of titled text parts, numbered from 0 in the order added; one
// part is shown at a time.
class PMVTL_EXPORT VTLTextEdit : public QWidget {
    Q_OBJECT

public:
    explicit VTLTextEdit(QWidget* parent);
    ~VTLTextEdit() override;

    // Answers the new part's number.
    int addPart(QString const& title, QString const& text);
    // Out-of-range numbers are ignored.
    void showPart(int part);
    int getCurrentPart() const;
    int getPartCount() const;
    // The part's text as edited; empty for an unknown part.
    QString getPartText(int part) const;
    QPlainTextEdit* getPartEditor(int part) const;

private:
    QTabWidget* ptabs;
};
