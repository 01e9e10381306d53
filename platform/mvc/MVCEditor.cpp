/*
 * A widget that refers to its model weakly, so getMVCModel returns null once the model is
 * destroyed.
 */
#include "MVCEditor.h"

#include "MVCModel.h"

MVCEditor::MVCEditor(MVCModel* model, QWidget* parent, char const* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), pmodel(model)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
}

MVCEditor::~MVCEditor() = default;

MVCModel* MVCEditor::getMVCModel() const
{
    return pmodel.data();
}
