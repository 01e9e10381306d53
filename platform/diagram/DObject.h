#pragma once

#include "PMDiagramExport.h"
#include "MVCModel.h"

#include <QPoint>
#include <QRect>

class DDiagram;
class DHandle;
class QPainter;

// An object drawn on a diagram.
class PMDIAGRAM_EXPORT DObject : public MVCModel {
    Q_OBJECT

public:
    // 1 draws the whole object (as for pictures), 2 only its frame.
    enum paintModeTypes { PaintNormal = 0, PaintWhole = 1, PaintFrame = 2 };
    // Coordinates and sizes read from a file are kept within +-this, where
    // no edge, centre or distance can overflow.
    static constexpr int geometryLimit = 1000000;

    DObject(DDiagram* diagram, char const* name);
    ~DObject() override;

    DDiagram* getDiagram() const;

    // The drawing entry: records the mode, then calls doPaint(QPainter*).
    void doPaint(QPainter* painter, paintModeTypes mode);
    virtual void doPaint(QPainter* painter);
    paintModeTypes getPaintMode() const { return paintMode; }
    // Sizes the object to its text; nothing by default.
    virtual void doAdjustToText(QPainter* painter);

    virtual QRect boundingRect() const;
    // The object (this or a part of it) under the point, or null.
    virtual DObject* objectUnderPoint(QPoint const& point);
    virtual void moveBy(QPoint const& offset);

    // Property panel: an XML document with the element "properties".
    virtual QString getProperties(QDomDocument* doc);

    // The object that a line glued here stands for when it records a use.
    virtual MVCModel* getProxyUses(DObject const* line);
    // A line end is glued to this object / released from it.
    virtual void glue(DHandle* lineHandle);
    virtual void unglue(DHandle* glueHandle, DHandle* lineHandle);

    bool isHidden() const { return bHidden; }
    void setHidden(bool hidden) { bHidden = hidden; }
    bool getDefaultsLoaded() const { return bDefaultsLoaded; }
    void setDefaultsLoaded(bool loaded) { bDefaultsLoaded = loaded; }
    bool isMinimized() const { return bMinimized; }
    void setMinimized(bool minimized) { bMinimized = minimized; }

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    using MVCModel::doSave;

protected:
    // Pen and brush of a new object from the settings under key (defaults
    // when nothing is stored there); the defaults count as loaded.
    void doLoadDefaultsFrom(QString const& key, QPen const& pen, QBrush const& brush);

public Q_SLOTS:
    virtual void slotApplyProperties(QString xml);
    virtual void doLoadDefaults();

private:
    paintModeTypes paintMode = PaintNormal;
    bool bHidden = false;
    bool bDefaultsLoaded = false;
    bool bMinimized = false;
};
