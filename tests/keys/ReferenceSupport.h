/*
 * Builds the small model that the reference tests work on, and a paint device that records what is
 * drawn instead of showing it. A Scene begins with a project and two placed tables but no line;
 * calling link() adds the line, then the key that uses it, then the key's column pairs. For
 * painting, QPainter asks RecordingDevice for its engine, and RecordingEngine stores texts and
 * polygons in call order for later questions.
 */
#pragma once

#include "TestModel.h"

#include "DHandle.h"
#include "PMKey.h"
#include "PMRefExpression.h"
#include "PMReference.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <vector>

namespace reftest {

// Two tables (child "C" with "pid", parent "P" with "id") and a foreign key
// of C whose line runs from C to P, with one pair pid = id.
struct Scene {
    // Members are initialised in the order written: model is read from project, and table() uses
    // model, so these two must stay above the tables.
    testcommon::Project project;
    TestModel* model = project.model;
    PMTableNormal* child = table(QStringLiteral("C"), {"pid", "name"}, QRect(0, 0, 200, 100));
    PMTableNormal* parent = table(QStringLiteral("P"), {"id"}, QRect(400, 0, 100, 60));
    // Line and key stay null until link() runs, so a test can also work with two unconnected
    // tables.
    PMReference* line = nullptr;
    PMKey* key = nullptr;

    PMTableNormal* table(QString const& name, QStringList const& columns, QRect const& geometry)
    {
        // Only the top left corner goes in here; the size follows with setGeometry, which fixes
        // the box that the expected centres are computed from.
        PMTableNormal* t = testcommon::addTable(model, name, columns, geometry.topLeft());
        t->setGeometry(geometry);
        return t;
    }
    // The line glued from child to parent and its key with the pairs given.
    void link(QList<QPair<QString, QString>> const& pairs = {{QStringLiteral("pid"), QStringLiteral("id")}})
    {
        line = model->getNewReference(QPoint(0, 0));
        line->setName(QStringLiteral("fk"));
        line->doSetUp(child, parent);
        key = child->getNewKey(QStringLiteral("fk"), 4, line);
        for (auto const& pair : pairs) {
            PMRefExpression* expression = key->getNewRefExpression();
            expression->setChildColumn(pair.first);
            expression->setParentColumn(pair.second);
        }
        // The columns of the pairs take the key's flag.
        key->setForeign(true);
    }
};

// What a painter drew: the texts with their base points and the polygons
// (polylines included) with their points.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating what the engine would otherwise lack.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    struct Text {
        QPointF at;
        QString text;
    };
    struct Shape {
        QPolygonF points;
        bool polyline;
    };
    std::vector<Text> texts;
    std::vector<Shape> shapes;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(QPaintEngineState const&) override {}
    void drawPixmap(QRectF const&, QPixmap const&, QRectF const&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawTextItem(QPointF const& p, QTextItem const& item) override { texts.push_back({p, item.text()}); }
    void drawPolygon(QPointF const* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        shapes.push_back({polygon, mode == PolylineMode});
    }
    // QPainter may send integer or floating point corners. Both overloads store into the same list
    // as QPolygonF, so the order of drawing is kept.
    void drawPolygon(QPoint const* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << QPointF(points[i]);
        shapes.push_back({polygon, mode == PolylineMode});
    }
    QStringList textList() const
    {
        QStringList list;
        for (Text const& text : texts)
            list.append(text.text);
        return list;
    }
    std::vector<Shape> polylines() const
    {
        std::vector<Shape> found;
        for (Shape const& shape : shapes)
            if (shape.polyline)
                found.push_back(shape);
        return found;
    }
    // Filled polygons: the arrow heads.
    int filledCount() const { return int(shapes.size() - polylines().size()); }
};

class RecordingDevice : public QPaintDevice {
public:
    RecordingEngine engine;
    // Qt declares this method const yet wants a mutable engine, hence the cast. The device owns
    // the engine, and the recordings pile up as long as the device lives.
    QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&engine); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmWidthMM:
        case PdmHeightMM:
            // Matches 1000 pixels at 96 dpi: 1000 / 96 * 25.4 is about 264.6, cut to 264.
            return 264;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }
};

} // namespace reftest
