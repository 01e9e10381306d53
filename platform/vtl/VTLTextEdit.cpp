/*
 * Shows each text part in a plain text editor on its own tab, with the tab bar below the text. A
 * part's number is its tab index, so no separate list is kept.
 */
#include "VTLTextEdit.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

VTLTextEdit::VTLTextEdit(QWidget* parent) : QWidget(parent), ptabs(new QTabWidget(this))
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ptabs->setTabPosition(QTabWidget::South);
    layout->addWidget(ptabs);
}

VTLTextEdit::~VTLTextEdit() = default;

int VTLTextEdit::addPart(QString const& title, QString const& text)
{
    QPlainTextEdit* editor = new QPlainTextEdit(ptabs);
    editor->setPlainText(text);
    return ptabs->addTab(editor, title);
}

void VTLTextEdit::showPart(int part)
{
    if (part >= 0 && part < ptabs->count())
        ptabs->setCurrentIndex(part);
}

int VTLTextEdit::getCurrentPart() const
{
    return ptabs->currentIndex();
}

int VTLTextEdit::getPartCount() const
{
    return ptabs->count();
}

QPlainTextEdit* VTLTextEdit::getPartEditor(int part) const
{
    // QTabWidget::widget answers null for an index out of range and qobject_cast passes null on,
    // so callers must expect null for an unknown part.
    return qobject_cast<QPlainTextEdit*>(ptabs->widget(part));
}

QString VTLTextEdit::getPartText(int part) const
{
    QPlainTextEdit* editor = getPartEditor(part);
    return editor ? editor->toPlainText() : QString();
}
