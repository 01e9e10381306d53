/*
 * Paints tables and an inheritance line into an image in memory and probes the pixels; it also
 * checks the size a table works out for itself, its default colours and its property panel. The
 * drawing tests add tables, call adjust() to size them from their texts, paint the whole model and
 * look at places computed from font heights, because fonts differ between machines. Before each
 * test the settings are reset and the image is made white, since the colours come from the
 * settings and dark pixels are counted. After a change to columns or keys the tests call adjust()
 * again.
 */
#include "TestModel.h"

#include "PMColumn.h"
#include "PMInherit.h"
#include "PMKey.h"
#include "PMRefExpression.h"
#include "VTLSettings.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

// The pen and fill colours a table gets from doLoadDefaults() after a reset of the settings.
QColor const blue(0, 0, 255);
QColor const green(0, 255, 0);

// Meant for text, whose smoothed edges are not pure black. The blue pen and the green fill each
// have one channel at 255, so neither counts as dark.
bool isDark(QRgb pixel)
{
    return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// Pixels in the rectangle that pass the test.
int count(QImage const& image, QRect const& rect, bool (*test)(QRgb))
{
    int found = 0;
    // Clipped because pixel() is not valid outside the image. If nothing is left, the loops do not
    // run and the count is 0.
    QRect const area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y)))
                ++found;
    return found;
}

// Allows for smoothing around the pen's (0, 0, 255); white fails on its red and green.
bool isBlue(QRgb pixel)
{
    return qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) > 200;
}

// The height of the table's font (normal weight) on a painter of the image.
int fontHeight(QImage& image, PMTableBase* table)
{
    // Measured on the image itself, so the metrics match what is painted there. The painter ends
    // on return, since an image takes only one active painter at a time.
    QPainter painter(&image);
    painter.setFont(table->getFont());
    return painter.fontMetrics().height();
}

class TableDrawingTest : public ::testing::Test {
protected:
    Project project;
    PMModel* model = project.model;
    // A format without alpha, so pixelColor() can be compared directly with the opaque colours
    // above.
    QImage image{420, 360, QImage::Format_RGB32};

    void SetUp() override
    {
        // Settings outlive a single test, and one test below writes a red pen into them.
        VTLSettings::reset();
        image.fill(Qt::white);
    }

    void adjust(PMTableBase* table)
    {
        QPainter painter(&image);
        table->doAdjustToText(&painter);
    }

    void paintAll()
    {
        // Wipes the previous picture, which would otherwise add to the pixel counts.
        image.fill(Qt::white);
        QPainter painter(&image);
        model->doPaintObjects(&painter);
    }
};

TEST_F(TableDrawingTest, TwoTablesAndAnInheritanceLine)
{
    PMTableNormal* person = addTable(model, QStringLiteral("Person"), {"id", "name"}, QPoint(40, 20));
    person->getColumn(QStringLiteral("id"))->setDataType(QStringLiteral("int"));
    person->getColumn(QStringLiteral("id"))->setPrimaryKey(true);
    PMColumn* name = person->getColumn(QStringLiteral("name"));
    name->setLength(QStringLiteral("40"));
    name->setDataType(QStringLiteral("varchar"));
    // The key makes a third row in the box, under the two columns.
    PMKey* key = person->getNewKey(QStringLiteral("pk_person"), 1, nullptr);
    key->getNewRefExpression()->setChildColumn(QStringLiteral("id"));
    // Further right than Person, so the line between the centres runs at a slant, and low enough
    // to leave a gap for it.
    PMTableDerived* employee = addDerived(model, QStringLiteral("Employee"), {"salary"}, QPoint(60, 220));
    PMColumn* salary = employee->getColumn(QStringLiteral("salary"));
    salary->setPrecision1(QStringLiteral("10"));
    salary->setScale(QStringLiteral("2"));
    salary->setDataType(QStringLiteral("numeric"));
    PMInherit* line = model->getNewInherit(QPoint(0, 0));
    line->doGlue(DLine::EndBegin, employee);
    line->doGlue(DLine::EndEnd, person);
    // Gives every object, the line included, its colours before anything is painted.
    for (DObject* object : model->getObjects())
        object->doLoadDefaults();
    // Both boxes must have their final size first, as the line is clipped at their edges.
    adjust(person);
    adjust(employee);
    paintAll();

    // Set this variable to a file path to keep the picture for viewing; otherwise it goes into a
    // folder that is removed with the test.
    QString keep = qEnvironmentVariable("PM_RENDER_PNG");
    QTemporaryDir dir;
    if (keep.isEmpty())
        keep = dir.filePath(QStringLiteral("tables.png"));
    ASSERT_TRUE(image.save(keep, "PNG"));
    ASSERT_FALSE(QImage(keep).isNull());

    int const h = fontHeight(image, person);
    // Height of one row: the font height plus 2 pixels.
    int const lh = h + 2;
    QRect const p = person->boundingRect();
    QRect const e = employee->boundingRect();
    // Fatal, because the checks on the line need a gap between the boxes.
    ASSERT_LT(p.bottom(), e.top());

    // Frames and title separators in the blue pen.
    for (QRect const& r : {p, e}) {
        EXPECT_EQ(image.pixelColor(r.left(), r.center().y()), blue);
        EXPECT_EQ(image.pixelColor(r.right(), r.center().y()), blue);
        EXPECT_EQ(image.pixelColor(r.center().x(), r.top()), blue);
        EXPECT_EQ(image.pixelColor(r.center().x(), r.bottom()), blue);
        EXPECT_TRUE(isBlue(image.pixel(r.right() - 2, r.top() + lh)));
        // The green fill inside, right of the texts.
        EXPECT_EQ(image.pixelColor(r.right() - 2, r.bottom() - 2), green);
        // The bold title in the title band.
        EXPECT_GT(count(image, QRect(r.left() + 2, r.top() + 1, r.width() - 4, lh - 2), &isDark), 20);
    }
    // The sized box is as wide as its rows and as high as title, three
    // rows (two columns and a key) and the margins.
    QFont bold = person->getFont();
    // The title is drawn bold and may be taller than the rows, so it is measured on its own.
    bold.setWeight(QFont::Bold);
    int boldHeight = 0;
    {
        QPainter painter(&image);
        painter.setFont(bold);
        boldHeight = painter.fontMetrics().height();
    }
    // With both heights at 16, for example, lh is 18 and the box is 16 + 8 + 3 * 18 = 78 pixels
    // high.
    EXPECT_EQ(p.height(), boldHeight + 8 + 3 * lh);
    // Column rows below the title, the key row below its separator.
    EXPECT_GT(count(image, QRect(p.left() + 2, p.top() + 3 + lh, p.width() / 2, lh), &isDark), 10);
    EXPECT_GT(count(image, QRect(p.left() + 2, p.top() + 3 + 2 * lh, p.width() / 2, lh), &isDark), 10);
    // Top margin of 3, then one row height for the title and two for the columns.
    int const keyTop = p.top() + 3 + 3 * lh;
    // Over half of a strip one pixel high must be blue, which only a drawn separator can give.
    EXPECT_GT(count(image, QRect(p.left() + 1, keyTop, p.width() - 2, 1), &isBlue), p.width() / 2);
    EXPECT_GT(count(image, QRect(p.left() + 2, keyTop + 1, p.width() / 2, lh - 1), &isDark), 10);
    // The derived table's second title line, one pixel under the separator.
    EXPECT_GT(count(image, QRect(e.left() + 1, e.top() + h + 3, e.width() - 2, 1), &isDark), e.width() / 2);

    // The line runs between the boxes, clipped at their edges, with its
    // arrow at the base table.
    QPoint const begin = e.center();
    QPoint const end = p.center();
    int const midY = (p.bottom() + e.top()) / 2;
    // The x at height midY on the straight line between the centres. From (100, 250) to (80, 60)
    // with midY 150 this is 100 + (-20) * (-100) / (-190) = 90. The divisor is not zero, since the
    // boxes do not overlap in height.
    int const midX = begin.x() + (end.x() - begin.x()) * (midY - begin.y()) / (end.y() - begin.y());
    // A small window rather than one pixel, to allow for rounding.
    EXPECT_GT(count(image, QRect(midX - 2, midY - 1, 5, 3), &isBlue), 0);
    EXPECT_GT(count(image, QRect(p.left(), p.bottom() + 2, p.width(), 10), &isBlue), 8);
    // The arrow head is hollow: white inside its blue outline.
    EXPECT_EQ(line->getBrush().color(), QColor(Qt::white));
}

TEST_F(TableDrawingTest, SizeFollowsTitleRowsAndKeys)
{
    PMTableNormal* table = addTable(model, QStringLiteral("A_rather_long_table_name"));
    adjust(table);
    QFont bold = table->getFont();
    bold.setWeight(QFont::Bold);
    int boldWidth = 0, boldHeight = 0, normalHeight = 0;
    {
        QPainter painter(&image);
        painter.setFont(bold);
        boldWidth = painter.fontMetrics().horizontalAdvance(table->getName());
        boldHeight = painter.fontMetrics().height();
        painter.setFont(table->getFont());
        normalHeight = painter.fontMetrics().height();
    }
    // Sizing measures the title in bold but must leave the table's own font at normal weight.
    EXPECT_EQ(table->getFont().weight(), QFont::Normal);
    // 15 is the width of a box without rows: three texts counted as at least 1 pixel each, plus
    // 12. The title wins if it is wider, and 6 is added for the margins.
    EXPECT_EQ(table->boundingRect().width(), qMax(15, boldWidth) + 6);
    EXPECT_EQ(table->boundingRect().height(), boldHeight + 8);

    PMColumn* shown = table->getNewColumn();
    shown->setName(QStringLiteral("a"));
    adjust(table);
    // One visible column adds one row height.
    EXPECT_EQ(table->boundingRect().height(), boldHeight + 8 + normalHeight + 2);
    PMColumn* hidden = table->getNewColumn();
    hidden->setName(QStringLiteral("b"));
    hidden->setHidden(true);
    adjust(table);
    // A hidden column adds no row.
    EXPECT_EQ(table->boundingRect().height(), boldHeight + 8 + normalHeight + 2);
    table->getNewKey(QStringLiteral("k"), 2, nullptr);
    adjust(table);
    // A key takes up a row just as a column does.
    EXPECT_EQ(table->boundingRect().height(), boldHeight + 8 + 2 * (normalHeight + 2));

    // A key name longer than the column names does not cut the type texts.
    table->getNewKey(QStringLiteral("a_much_longer_key_name"), 1, nullptr);
    shown->setLength(QStringLiteral("40"));
    shown->setDataType(QStringLiteral("varchar"));
    adjust(table);
    {
        QPainter painter(&image);
        painter.setFont(table->getFont());
        int wn = 0, wt = 0, wk = 0;
        table->getColumnWidths(&painter, &wn, &wt, &wk);
        QRect const r = table->boundingRect();
        int const typeLeft = r.left() + 2 + wn - 1;
        // The room between the start of the type texts and the part reserved at the right must
        // hold the widest type.
        EXPECT_GE((r.right() - wk) - typeLeft, wt);
    }

    table->setMinimized(true);
    adjust(table);
    // A minimised table is sized by its title alone, whatever columns and keys it has.
    EXPECT_EQ(table->boundingRect().width(), boldWidth + 6);
    EXPECT_EQ(table->boundingRect().height(), boldHeight + 8);
}

TEST_F(TableDrawingTest, HiddenColumnsDoNotWidenTheBox)
{
    PMTableNormal* table = addTable(model, QStringLiteral("T"), {"a"});
    PMColumn* hidden = table->getNewColumn();
    hidden->setName(QStringLiteral("a_hidden_column_with_a_very_long_name"));
    hidden->setDataType(QStringLiteral("varchar"));
    hidden->setHidden(true);
    adjust(table);
    // t and k stay at 1 because the visible column has no type and the table no key; such widths
    // count as 1 pixel.
    int n = 0, t = 1, k = 1, titleW = 0;
    {
        QPainter painter(&image);
        QFont bold = table->getFont();
        bold.setWeight(QFont::Bold);
        painter.setFont(bold);
        titleW = painter.fontMetrics().horizontalAdvance(QStringLiteral("T"));
        painter.setFont(table->getFont());
        n = qMax(1, painter.fontMetrics().horizontalAdvance(QStringLiteral("a")));
        int wn = 0, wt = 0, wk = 0;
        table->getColumnWidths(&painter, &wn, &wt, &wk);
        // The name width includes 4 pixels of spacing and ignores the long hidden name.
        EXPECT_EQ(wn, n + 4);
    }
    // If "a" is 7 and the title 8 pixels wide, this gives max(7 + 1 + 1 + 12, 10, 8) + 6 = 27.
    EXPECT_EQ(table->boundingRect().width(), qMax(qMax(n + t + k + 12, 10), titleW) + 6);

    // With no column visible the width falls back to that of an empty table.
    table->getColumn(QStringLiteral("a"))->setHidden(true);
    adjust(table);
    EXPECT_EQ(table->boundingRect().width(), qMax(15, titleW) + 6) << "all columns hidden";
}

TEST_F(TableDrawingTest, MoreMarkUnderTheBoxAndFrameOnlyMode)
{
    PMTableNormal* table = addTable(model, QStringLiteral("T"), {"a", "b"}, QPoint(20, 20));
    table->getColumn(QStringLiteral("b"))->setHidden(true);
    table->doLoadDefaults();
    adjust(table);
    paintAll();
    int const lh = fontHeight(image, table) + 2;
    QRect const r = table->boundingRect();
    // A strip one row high directly under the box, where the mark for rows not shown appears.
    QRect const under(r.left(), r.bottom() + 1, r.width(), lh);
    EXPECT_GT(count(image, under, &isDark), 0);

    // Without hidden columns nothing is drawn under a box that fits.
    table->getColumn(QStringLiteral("b"))->setHidden(false);
    // Makes room for the second row, so that nothing is left to mark.
    adjust(table);
    paintAll();
    QRect const fitted = table->boundingRect();
    EXPECT_EQ(count(image, QRect(fitted.left(), fitted.bottom() + 1, fitted.width(), lh), &isDark), 0);

    // A box made too small shows "+" under it instead of the last row.
    table->setGeometry(QRect(fitted.topLeft(), QSize(fitted.width(), fitted.height() - lh)));
    paintAll();
    QRect const small = table->boundingRect();
    EXPECT_GT(count(image, QRect(small.left(), small.bottom() + 1, small.width(), lh), &isDark), 0);

    // Paint mode 2: frame and separator only, no title.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        table->doPaint(&painter, DObject::PaintFrame);
    }
    EXPECT_EQ(image.pixelColor(small.left(), small.center().y()), blue);
    EXPECT_EQ(count(image, small.adjusted(1, 1, -1, -1), &isDark), 0);
}

TEST_F(TableDrawingTest, DefaultsComeFromTheSettings)
{
    PMTableNormal* table = addTable(model, QStringLiteral("T"));
    table->doLoadDefaults();
    EXPECT_EQ(table->getPen().color(), blue);
    EXPECT_EQ(table->getBrush().color(), green);
    EXPECT_EQ(table->getBrush().style(), Qt::SolidPattern);
    EXPECT_TRUE(table->getDefaultsLoaded());

    VTLSettings::writeLinePrefEntry(QStringLiteral("/Vantorel/PM/Defaults/Table/"), QPen(QColor(Qt::red)));
    PMTableNormal* other = addTable(model, QStringLiteral("U"));
    other->doLoadDefaults();
    // A table loading its defaults after the write picks up the stored pen.
    EXPECT_EQ(other->getPen().color(), QColor(Qt::red));
    // Removed so that the red pen does not reach later tests that read these settings without a
    // reset.
    VTLSettings::removeEntry(QStringLiteral("/Vantorel/PM/Defaults/Table/"));
}

TEST_F(TableDrawingTest, PropertyPanelCarriesTheCode)
{
    PMTableNormal* table = addTable(model, QStringLiteral("T"));
    table->setCode(QStringLiteral("OLD"));
    QDomDocument panel;
    // The panel data goes into the document; the returned string is empty.
    EXPECT_TRUE(table->getProperties(&panel).isEmpty());
    QDomElement code = panel.documentElement().firstChildElement(QStringLiteral("Code"));
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.attribute(QStringLiteral("type")), QStringLiteral("text"));
    EXPECT_EQ(code.attribute(QStringLiteral("value")), QStringLiteral("OLD"));

    // The values are applied only if the root element is properties, so this text changes nothing.
    table->slotApplyProperties(QStringLiteral("<object><Code value='X'/></object>"));
    EXPECT_EQ(table->getCode(), QStringLiteral("OLD"));
    table->slotApplyProperties(QStringLiteral("<properties><Code value='NEW'/><Name value='ignored'/></properties>"));
    EXPECT_EQ(table->getCode(), QStringLiteral("NEW"));
    // The panel sets the code but not the name, even when a Name element is sent.
    EXPECT_EQ(table->getName(), QStringLiteral("T"));
}

} // namespace
