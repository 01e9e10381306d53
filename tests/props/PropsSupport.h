#pragma once

#include "TestModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>

namespace propstest {

// The test model with the comment feature switched on or off.
class FeatureModel : public TestModel {
public:
    explicit FeatureModel(unsigned int features = 0, MVCContainer* container = nullptr) : TestModel(container)
    {
        setFeatures(features);
    }
};

// A press and release of the left button on the cell, as the user clicks it.
inline void clickCell(QTableWidget* table, int row, int col)
{
    QPoint const pos = table->visualRect(table->model()->index(row, col)).center();
    QPointF const local(pos);
    QPointF const global(table->viewport()->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &release);
}

} // namespace propstest
