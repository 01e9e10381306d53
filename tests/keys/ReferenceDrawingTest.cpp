/*
 * Paints a reference line and checks its label, clipped ends, arrow and colours, then checks how
 * the line's properties are written to and applied from XML. A Scene supplies the two tables and
 * the line. Most drawing tests paint the line alone on a RecordingDevice, which keeps polylines,
 * fills and texts, so geometry can be compared exactly. One test instead paints the whole model
 * into an image and counts coloured pixels around points computed from the boxes and the line. The
 * panel tests do not paint; they compare XML elements, the text field, the code and the captured
 * messages.
 */
#include "ReferenceSupport.h"

#include "Diagnostics.h"
#include "VTLSettings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <functional>

using namespace testcommon;
using reftest::RecordingDevice;
using reftest::Scene;

namespace {

// The scene's line painted alone in the mode on a recording device.
void record(PMReference* line, RecordingDevice& device, DObject::paintModeTypes mode = DObject::PaintNormal)
{
    // The painter ends with this function, which frees the device for the next one, as a device
    // takes one painter at a time. Repeated calls on one device add to what it has recorded.
    QPainter painter(&device);
    line->doPaint(&painter, mode);
}

// Distance between two label lines: the font height on this device plus 2, so a height of 14 gives
// 16. It has to match the spacing used when the label is drawn.
int lineHeight(RecordingDevice& device)
{
    QPainter painter(&device);
    return painter.fontMetrics().height() + 2;
}

class ReferenceDrawing : public ::testing::Test {
protected:
    // Settings are shared between tests, so they are put back before each drawing test.
    void SetUp() override { VTLSettings::reset(); }
};

TEST_F(ReferenceDrawing, LabelByTextField)
{
    struct Case {
        char const* title;
        // 0 draws no label, 1 the name, 2 the comment and 3 one text for each column pair; an
        // unknown number such as 7 draws nothing.
        int field;
        bool key;
        QString comment;
        QStringList expected;
    };
    std::vector<Case> const cases = {
        {"expression: one line per pair", 3, true, QString(), {"pid = id", "name = id"}},
        {"name", 1, true, QString(), {"fk"}},
        {"description is the comment", 2, true, QStringLiteral("why"), {"why"}},
        {"none", 0, true, QString(), {}},
        {"an unknown field", 7, true, QString(), {}},
        {"no key: no name", 1, false, QString(), {}},
        {"no key: no expression", 3, false, QString(), {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        Scene s;
        if (c.key) {
            s.link({{QStringLiteral("pid"), QStringLiteral("id")}, {QStringLiteral("name"), QStringLiteral("id")}});
        } else {
            // This line is set up between the tables without calling link, so it has no key. Its
            // own name "fk" is set, yet no label is expected.
            s.line = s.model->getNewReference(QPoint(0, 0));
            s.line->setName(QStringLiteral("fk"));
            s.line->doSetUp(s.child, s.parent);
        }
        s.line->setTextField(c.field);
        s.line->setComment(c.comment);
        RecordingDevice device;
        record(s.line, device);
        EXPECT_EQ(device.engine.textList(), c.expected);
        QPointF const at(s.line->getHandleText()->getPosition());
        int const height = lineHeight(device);
        // The first text sits at the text handle and text k lies k line heights below it, at the
        // same x.
        for (size_t k = 0; k < device.engine.texts.size(); ++k)
            EXPECT_EQ(device.engine.texts[k].at, at + QPointF(0, double(k) * height)) << k;
    }
}

TEST_F(ReferenceDrawing, EndsClippedAtTheBoxesExceptInFrameMode)
{
    Scene s;
    s.link();
    // Taken before painting, so the last check can show that clipping works on a copy and not on
    // the stored points.
    QPolygon const stored = s.line->getPoints(); // (99,49) to (449,29)

    RecordingDevice normal;
    record(s.line, normal);
    // This must stop the test on failure, because front() below needs an entry.
    ASSERT_EQ(normal.engine.polylines().size(), 1u);
    QPolygonF const clipped = normal.engine.polylines().front().points;
    ASSERT_EQ(clipped.size(), 2);
    // The tables lie side by side, so the line leaves through the child's right edge and enters
    // through the parent's left edge.
    EXPECT_EQ(clipped.first().x(), s.child->boundingRect().right());
    EXPECT_EQ(clipped.last().x(), s.parent->boundingRect().left());
    EXPECT_EQ(normal.engine.filledCount(), 1); // the end arrow
    EXPECT_EQ(normal.engine.textList(), QStringList({"pid = id"}));

    RecordingDevice frame;
    record(s.line, frame, DObject::PaintFrame);
    ASSERT_EQ(frame.engine.polylines().size(), 1u);
    // Frame mode keeps the full stored points and drops the label, but still fills the arrow.
    EXPECT_EQ(frame.engine.polylines().front().points, QPolygonF(stored));
    EXPECT_EQ(frame.engine.filledCount(), 1);
    EXPECT_TRUE(frame.engine.texts.empty());
    // Drawing leaves the points where they were.
    EXPECT_EQ(s.line->getPoints(), stored);
}

TEST_F(ReferenceDrawing, ASegmentInsideItsBoxIsNotClipped)
{
    Scene s;
    s.link();
    DHandle* bend = s.line->segmentAdd();
    ASSERT_NE(bend, nullptr);
    // The bend into the child box: the first segment lies inside it.
    s.line->moveHandleBy(bend, QPoint(150, 50) - bend->getPosition());
    RecordingDevice device;
    record(s.line, device);
    ASSERT_EQ(device.engine.polylines().size(), 1u);
    QPolygonF const drawn = device.engine.polylines().front().points;
    ASSERT_EQ(drawn.size(), 3);
    // The first segment never crosses the child's edge, so there is nothing to cut and the stored
    // point is drawn. The end at the parent is still clipped.
    EXPECT_EQ(drawn.first(), QPointF(s.line->getPoints().first()));
    EXPECT_EQ(drawn.last().x(), s.parent->boundingRect().left());
}

TEST_F(ReferenceDrawing, FewerThanTwoPointsDrawNoArrowAndNoClipping)
{
    // No point and one point: neither holds a segment, which both the arrow direction and the
    // clipping need.
    for (QPolygon const& points : {QPolygon(), QPolygon({QPoint(50, 50)})}) {
        SCOPED_TRACE(points.size());
        Scene s;
        s.link();
        s.line->setPoints(points);
        EXPECT_EQ(s.line->getPoints(), points);
        RecordingDevice device;
        record(s.line, device);
        // Both modes go to the same device, so the checks below cover them together.
        record(s.line, device, DObject::PaintFrame);
        EXPECT_EQ(device.engine.filledCount(), 0);
        for (auto const& shape : device.engine.polylines())
            EXPECT_EQ(shape.points, QPolygonF(points));
        // The line can still be moved, flipped, written and laid out.
        s.line->moveBy(QPoint(3, 3));
        s.line->slotFlip();
        QDomDocument doc;
        QDomElement parent = doc.createElement(QStringLiteral("x"));
        EXPECT_FALSE(s.line->doSave(&doc, &parent, false).isNull());
        // Setting the line up between its tables again must also work from too few points.
        s.line->doSetUp(s.child, s.parent);
    }
}

TEST_F(ReferenceDrawing, BrushTurnsBlackAndDefaultsAreBlue)
{
    Scene s;
    s.link();
    s.line->doLoadDefaults();
    EXPECT_TRUE(s.line->getDefaultsLoaded());
    // The blue brush has to be checked before painting, because painting changes the brush of the
    // line itself to black, as the checks after it show.
    EXPECT_EQ(s.line->getPen().color(), QColor(QStringLiteral("#0000ff")));
    EXPECT_EQ(s.line->getPen().style(), Qt::SolidLine);
    EXPECT_EQ(s.line->getBrush().color(), QColor(QStringLiteral("#0000ff")));
    EXPECT_EQ(s.line->getBrush().style(), Qt::SolidPattern);
    RecordingDevice device;
    record(s.line, device);
    EXPECT_EQ(s.line->getBrush().color(), QColor(Qt::black));
    EXPECT_EQ(s.line->getBrush().style(), Qt::SolidPattern);
}

// The limit of 110 lets smoothed grey edges of black shapes count as dark, while pure blue fails
// on its blue channel.
bool isDark(QRgb pixel)
{
    return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// White fails on red and green, and black fails on blue, so only the pen colour of the line
// passes.
bool isBlue(QRgb pixel)
{
    return qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) > 200;
}

// The area is cut to the image first, since pixels outside it cannot be read. The bottom and right
// of a QRect are inclusive, hence the <= in the loops; an empty area gives 0.
int count(QImage const& image, QRect const& rect, bool (*test)(QRgb))
{
    int found = 0;
    QRect const area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += test(image.pixel(x, y)) ? 1 : 0;
    return found;
}

TEST_F(ReferenceDrawing, TwoTablesWithAReferenceAndItsLabel)
{
    Scene s;
    // The boxes are placed before the line is linked, so that its ends are set up from these
    // positions.
    s.child->setGeometry(QRect(20, 120, 160, 80));
    s.parent->setGeometry(QRect(420, 20, 120, 60));
    s.link({{QStringLiteral("pid"), QStringLiteral("id")}, {QStringLiteral("name"), QStringLiteral("id")}});
    s.line->moveHandleBy(s.line->getHandleText(), QPoint(-30, 30));
    for (DObject* object : s.model->getObjects())
        object->doLoadDefaults();
    QImage image(600, 260, QImage::Format_RGB32);
    // A new image holds undefined pixels, so it needs a background before anything is counted.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved and read.
        QPainter painter(&image);
        s.model->doPaintObjects(&painter);
    }
    QString const file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("reference-drawing.png"));
    ASSERT_TRUE(image.save(file, "PNG")) << qPrintable(file);
    std::printf("reference drawing: %s\n", qPrintable(file));

    QRect const c = s.child->boundingRect();
    QRect const p = s.parent->boundingRect();
    // The line in its blue pen half-way between the boxes.
    QPoint const begin = s.line->getPoints().first();
    QPoint const end = s.line->getPoints().last();
    int const midX = (c.right() + p.left()) / 2;
    // Height of the line at midX, by linear interpolation between its ends. For a line from
    // (99,49) to (449,29) and midX 274 this is 49 + (-20 * 175) / 350 = 39. The ends must differ
    // in x.
    int const midY = begin.y() + (end.y() - begin.y()) * (midX - begin.x()) / (end.x() - begin.x());
    // The small area around the point allows for rounding and the width of the pen.
    EXPECT_GT(count(image, QRect(midX - 1, midY - 2, 3, 5), &isBlue), 0);
    // Nothing of the line inside the boxes, away from their texts.
    EXPECT_EQ(count(image, QRect(c.right() - 20, begin.y() - 14, 18, 4), &isBlue), 0);
    // The black arrow head at the parent's left edge.
    int const edgeY = begin.y() + (end.y() - begin.y()) * (p.left() - begin.x()) / (end.x() - begin.x());
    EXPECT_GT(count(image, QRect(p.left() - 14, edgeY - 8, 13, 16), &isDark), 10);
    // The strip from 40 to 21 pixels before the edge must hold nothing dark, which shows that the
    // head is short and the rest of the line is not black.
    EXPECT_EQ(count(image, QRect(p.left() - 40, edgeY - 12, 20, 24), &isDark), 0);
    // The two label lines below and left of the middle.
    QPoint const text = s.line->getHandleText()->getPosition();
    int const height = QFontMetrics(QFont()).height();
    // The handle marks the baseline of the first text, so that text lies above it. The second one
    // starts 2 pixels below, in line with the line spacing.
    EXPECT_GT(count(image, QRect(text.x(), text.y() - height, 60, height), &isDark), 20);
    EXPECT_GT(count(image, QRect(text.x(), text.y() + 2, 60, height), &isDark), 20);
}

// ---- property panel ------------------------------------------------------------------------

TEST(ReferencePanel, DocumentEndsWithCodeAndLabel)
{
    Scene s;
    s.link();
    s.line->setCode(QStringLiteral("FK1"));
    s.line->setTextField(2);
    QDomDocument doc(QStringLiteral("object"));
    QDomElement root = doc.createElement(QStringLiteral("properties"));
    doc.appendChild(root);
    // This placeholder has to be gone once the real properties are written.
    root.appendChild(doc.createElement(QStringLiteral("defaultText")));
    // The properties go into the given document, and the returned text is empty.
    EXPECT_EQ(s.line->getProperties(&doc), QString());
    QStringList const tags = childTags(doc.documentElement());
    EXPECT_FALSE(tags.contains(QStringLiteral("defaultText")));
    ASSERT_GE(tags.size(), 2);
    EXPECT_EQ(tags.mid(tags.size() - 2), QStringList({"Code", "Label"}));
    QDomElement const code = doc.documentElement().firstChildElement(QStringLiteral("Code"));
    EXPECT_EQ(code.attribute(QStringLiteral("type")), QStringLiteral("text"));
    EXPECT_EQ(code.attribute(QStringLiteral("value")), QStringLiteral("FK1"));
    QDomElement const label = doc.documentElement().firstChildElement(QStringLiteral("Label"));
    EXPECT_EQ(label.attribute(QStringLiteral("type")), QStringLiteral("list"));
    EXPECT_EQ(label.attribute(QStringLiteral("value")), QStringLiteral("Description"));
    QStringList options;
    for (QDomElement const& option : childElements(label, QStringLiteral("option")))
        options.append(option.attribute(QStringLiteral("value")));
    // The position of an option is its field number, so field 2 above appears as "Description".
    EXPECT_EQ(options, QStringList({"None", "Name", "Description", "Expression"}));

    // A field without a name has no value.
    s.line->setTextField(9);
    // This document has no root element yet, unlike the one above.
    QDomDocument other;
    s.line->getProperties(&other);
    EXPECT_FALSE(other.documentElement().firstChildElement(QStringLiteral("Label")).hasAttribute(QStringLiteral("value")));
}

TEST(ReferencePanel, Apply)
{
    struct Case {
        char const* title;
        char const* xml;
        int field;
        char const* code;
        // Null means that no message at all may appear.
        char const* warning;
    };
    std::vector<Case> const cases = {
        {"a label by its name", "<properties><Label value='Expression'/></properties>", 3, "FK1", nullptr},
        {"each name", "<properties><Label value='None'/></properties>", 0, "FK1", nullptr},
        {"an unknown label", "<properties><Label value='Bogus'/></properties>", 1, "FK1", nullptr},
        {"a code without a value empties it", "<properties><Code/><Other value='x'/></properties>", 1, "", nullptr},
        {"code and label", "<properties><Code value='C2'/><Label value='Description'/></properties>", 2, "C2",
         nullptr},
        {"no entries", "<properties/>", 1, "FK1", nullptr},
        {"another document element", "<object><Code value='C3'/></object>", 1, "FK1", "LMEntity: Invalid XML format.\n"},
        {"not XML", "<properties", 1, "FK1", "Could not find a document element."},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        Scene s;
        s.link();
        // These start values make a change visible: a case that must change nothing ends with
        // field 1 and code "FK1" again. An unknown label keeps the field, while a Code element
        // without a value empties the code.
        s.line->setCode(QStringLiteral("FK1"));
        s.line->setTextField(1);
        Diagnostics::Capture capture;
        s.line->slotApplyProperties(QString::fromLatin1(c.xml));
        EXPECT_EQ(s.line->getTextField(), c.field);
        EXPECT_EQ(s.line->getCode(), QLatin1String(c.code));
        if (c.warning)
            EXPECT_TRUE(capture.contains(QLatin1String(c.warning))) << qPrintable(capture.texts().join('\n'));
        else
            EXPECT_TRUE(capture.texts().isEmpty()) << qPrintable(capture.texts().join('\n'));
    }
}

} // namespace
