#pragma once

#include "PMMVCExport.h"

#include "VTLPropWidget.h"

class MVCModel;
class QLineEdit;
class QTextEdit;

// The "General" page: the object's name, code and comment. slotApply()
// writes the trimmed fields into the object.
class PMMVC_EXPORT MVCPropName : public VTLPropWidget {
    Q_OBJECT

public:
    MVCPropName(MVCModel* object, QWidget* parent);
    ~MVCPropName() override;

    MVCModel* getModel() const { return pmodel; }
    QLineEdit* getNameEdit() const { return plineEditName; }
    QLineEdit* getCodeEdit() const { return plineEditCode; }
    QTextEdit* getCommentEdit() const { return ptextEditComment; }
    // The fields' texts as typed.
    QString getNameText() const;
    QString getCodeText() const;
    QString getCommentText() const;

public Q_SLOTS:
    void slotApply() override;
    // Only put the text into the field.
    virtual void setName(QString const& name);
    virtual void setComment(QString const& comment);

protected:
    MVCModel* pmodel;
    QLineEdit* plineEditName;
    QLineEdit* plineEditCode;
    QTextEdit* ptextEditComment;
};
