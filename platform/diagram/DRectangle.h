#pragma once

#include "PMDiagramExport.h"
#include "DObject.h"

#include <QRect>

// A box on a diagram: tables, views, entities.
class PMDIAGRAM_EXPORT DRectangle : public DObject {
    Q_OBJECT

public:
    DRectangle(QPoint const& point, DDiagram* diagram, char const* name);
    ~DRectangle() override;

    // Normalised, edges inclusive (width = right - left + 1).
    QRect boundingRect() const override;
    void setGeometry(QRect const& rect);
    // The box becomes 50 x 50 at its top-left corner.
    void setDefaultSize();
    void moveBy(QPoint const& offset) override;

    // Dragging a handle; the resize handle moves the right and bottom edges.
    DHandle* getHandleResize() const;
    virtual void handleStart(DHandle* handle);
    virtual void handleStep(DHandle* handle, QPoint const& offset);
    virtual void handleStop(DHandle* handle);

    void doPaint(QPainter* painter) override;
    using DObject::doPaint;
    DObject* objectUnderPoint(QPoint const& point) override;
    QString getProperties(QDomDocument* doc) override;
    QPixmap getIcon() const override;

    void glue(DHandle* lineHandle) override;
    void unglue(DHandle* glueHandle, DHandle* lineHandle) override;
    // The glue handles of this box.
    QList<DHandle*> getGlueHandles() const;

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly) override;
    bool doLoad(QDomElement* element) override;
    // Copy the box (common fields and geometry) to or from another.
    void doSave(DRectangle* other);
    void doLoad(DRectangle* other);
    using DObject::doLoad;
    using DObject::doSave;

private:
    QRect rect;
    DHandle* phandleResize = nullptr;
};
