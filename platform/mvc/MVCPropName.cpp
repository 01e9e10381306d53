/*
 * Copies an object's name, code and comment into three edit fields and, on slotApply(), back into
 * the object. Between those two moments the fields stand apart from the object: setName() and
 * setComment() change only what is shown, and a later change of the object does not reach the
 * page. Without an object the fields start empty and applying does nothing.
 */
#include "MVCPropName.h"

#include "MVCModel.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTextEdit>

MVCPropName::MVCPropName(MVCModel* object, QWidget* parent)
    : VTLPropWidget(parent), pmodel(object), plineEditName(new QLineEdit(this)), plineEditCode(new QLineEdit(this)),
      ptextEditComment(new QTextEdit(this))
{
    QFormLayout* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Name:"), plineEditName);
    layout->addRow(QStringLiteral("Code:"), plineEditCode);
    layout->addRow(QStringLiteral("Comment:"), ptextEditComment);
    // Pasted formatting is dropped, since the comment is read back as plain text.
    ptextEditComment->setAcceptRichText(false);
    if (pmodel) {
        plineEditName->setText(pmodel->getName());
        plineEditCode->setText(pmodel->getCode());
        ptextEditComment->setPlainText(pmodel->getComment());
    }
}

MVCPropName::~MVCPropName() = default;

QString MVCPropName::getNameText() const
{
    return plineEditName->text();
}

QString MVCPropName::getCodeText() const
{
    return plineEditCode->text();
}

QString MVCPropName::getCommentText() const
{
    return ptextEditComment->toPlainText();
}

void MVCPropName::slotApply()
{
    if (!pmodel)
        return;
    pmodel->setCode(getCodeText().trimmed());
    pmodel->setComment(getCommentText().trimmed());
    // Last: renaming may tell the owner and mark the model modified.
    pmodel->setName(getNameText().trimmed());
}

void MVCPropName::setName(QString const& name)
{
    plineEditName->setText(name);
}

void MVCPropName::setComment(QString const& comment)
{
    ptextEditComment->setPlainText(comment);
}
