/*
 * Gives the virtual slots empty bodies, so a page overrides just the ones it needs.
 */
#include "VTLPropWidget.h"

VTLPropWidget::VTLPropWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

VTLPropWidget::~VTLPropWidget() = default;

void VTLPropWidget::slotApply() {}

void VTLPropWidget::slotLoadDefault() {}

void VTLPropWidget::slotInsertMacros() {}
