/*
 * Checks the size, drawing and property panel of a view's box. The drawing tests first size the
 * box with doAdjustToText and then paint it, either on a RecordingDevice that keeps texts and
 * lines or on a real image whose pixels are counted. The expected sizes are worked out from font
 * metrics rather than written as fixed pixels, so they follow the font in use. The panel tests
 * read the view's properties as XML and apply changed XML back to it.
 */
#include "TestModel.h"

#include "../keys/ReferenceSupport.h"

#include "Diagnostics.h"
#include "PMView.h"
#include "VTLSettings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace testcommon;
using reftest::RecordingDevice;

namespace {

// Fills the column and table lists directly, so the drawing tests do not depend on parsing a
// definition.
PMView* newView(PMModel* model, QStringList const& columns, QStringList const& tables)
{
    PMView* view = model->getNewView(QPoint(10, 10));
    view->setName(QStringLiteral("orders_open"));
    view->setColumns(columns);
    view->setTables(tables);
    return view;
}

// The painter lives only for this call. Qt allows one active painter per device, so it has to end
// before the same device is painted on or measured again.
void adjust(PMView* view, RecordingDevice& device)
{
    QPainter painter(&device);
    view->doAdjustToText(&painter);
}

void paint(PMView* view, RecordingDevice& device, DObject::paintModeTypes mode = DObject::PaintNormal)
{
    QPainter painter(&device);
    view->doPaint(&painter, mode);
}

int lineHeight(RecordingDevice& device)
{
    QPainter painter(&device);
    // The height of one row: the font's height plus 2. It has to agree with the row spacing used
    // by the drawing, because the boxes below are cut in multiples of it.
    return painter.fontMetrics().height() + 2;
}

// Rows drawn and lines drawn (title line and separator) for boxes sized by
// the sizing rule or set lower by hand.
TEST(ViewDrawing, RowsSeparatorAndOverflowSign)
{
    struct Case {
        char const* what;
        QStringList columns;
        QStringList tables;
        bool minimized;
        // Rows of height to give the box instead of its sized height (-1: sized).
        int rows;
        // In drawing order, since the whole list is compared; "+" is the sign for rows that did
        // not fit.
        QStringList texts;
        // One line belongs to the title. The second is the separator, which appears only when at
        // least one table row is drawn.
        size_t lines;
    };
    QStringList const ab{"a", "b"};
    QStringList const tt{"t1", "t2"};
    Case const cases[] = {
        {"sized: everything, no sign", ab, tt, false, -1, {"orders_open", "a", "b", "t1", "t2"}, 2},
        {"no tables: no separator", ab, {}, false, -1, {"orders_open", "a", "b"}, 1},
        {"no columns", {}, tt, false, -1, {"orders_open", "t1", "t2"}, 2},
        {"too low for the second column", ab, tt, false, 1, {"orders_open", "a", "+"}, 1},
        {"too low for the second table", ab, tt, false, 4, {"orders_open", "a", "b", "t1", "+"}, 2},
        {"minimized with columns", ab, tt, true, -1, {"orders_open", "+"}, 1},
        {"minimized without columns", {}, tt, true, -1, {"orders_open"}, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        PMView* view = newView(project.model, c.columns, c.tables);
        view->setMinimized(c.minimized);
        RecordingDevice device;
        adjust(view, device);
        int const height = lineHeight(device);
        if (c.rows >= 0) {
            QRect box = view->boundingRect();
            // With a row height h, columns start 3 + h below the top and tables 6 + h plus the
            // column rows. For rows = 4 the box is 5h + 4 high, while the second table would end
            // at 5h + 6, so "+" takes its place. For rows = 1 the first column ends at 2h + 3 and
            // just fits into 2h + 4.
            box.setHeight(height + 4 + c.rows * height);
            view->setGeometry(box);
        }
        // Painting goes to a new device, so the recorded texts and lines come from doPaint alone
        // and not from the measuring before it.
        RecordingDevice drawn;
        paint(view, drawn);
        EXPECT_EQ(drawn.engine.textList(), c.texts);
        EXPECT_EQ(drawn.engine.polylines().size(), c.lines);
    }
}

// The same kind of box gives two lines and its texts in normal mode; in frame mode a single line
// is left, even though the view has a column and a table.
TEST(ViewDrawing, FrameModeDrawsNoText)
{
    Project project;
    PMView* view = newView(project.model, {"a"}, {"t"});
    RecordingDevice device;
    adjust(view, device);
    RecordingDevice drawn;
    paint(view, drawn, DObject::PaintFrame);
    EXPECT_TRUE(drawn.engine.texts.empty());
    EXPECT_EQ(drawn.engine.polylines().size(), 1u);
}

TEST(ViewDrawing, SizedToTitleAndRows)
{
    Project project;
    RecordingDevice device;
    // Bound to the device so that the widths and heights are measured at its resolution, like
    // those the view gets through its painter.
    QFontMetrics const metrics(QFont(), &device);
    int const height = metrics.height();
    QFont bold;
    bold.setWeight(QFont::Bold);
    // The title is measured in bold and the rows in the normal weight, so the two heights must not
    // be mixed up in the sums below.
    QFontMetrics const boldMetrics(bold, &device);

    PMView* empty = project.model->getNewView(QPoint(10, 10));
    adjust(empty, device);
    // With no name, columns or tables the text width falls back to 1, to which the usual 6 are
    // added; the height is that of the title part alone.
    EXPECT_EQ(empty->boundingRect(), QRect(10, 10, 1 + 6, boldMetrics.height() + 11));

    QString const wide = QStringLiteral("a_rather_long_column_name");
    PMView* view = newView(project.model, {"a", wide}, {"t"});
    adjust(view, device);
    EXPECT_EQ(view->boundingRect().topLeft(), QPoint(10, 10));
    // The widest text decides, here the long column name and not the title.
    EXPECT_EQ(view->boundingRect().width(), metrics.horizontalAdvance(wide) + 6);
    // Three rows are added to the title part, two columns and one table, each as high as the font
    // plus 2.
    EXPECT_EQ(view->boundingRect().height(), boldMetrics.height() + 11 + 3 * (height + 2));

    // Minimizing takes the rows out of both measures, so the width now comes from the bold title
    // and the box shrinks again.
    view->setMinimized(true);
    adjust(view, device);
    EXPECT_EQ(view->boundingRect().size(),
              QSize(boldMetrics.horizontalAdvance(QStringLiteral("orders_open")) + 6, boldMetrics.height() + 11));
}

// ---- picture ----------------------------------------------------------------------------

bool isDark(QRgb pixel)
{
    // The limit is well above pure black so that smoothed edges of letters still count. The blue
    // frame does not, because its blue channel is far over 110.
    return qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

bool isBlue(QRgb pixel)
{
    // White also has a high blue channel, so red and green must be low as well.
    return qRed(pixel) < 60 && qGreen(pixel) < 60 && qBlue(pixel) > 200;
}

int count(QImage const& image, QRect const& rect, bool (*test)(QRgb))
{
    int found = 0;
    // Clipping keeps pixel() inside the image. A rectangle wholly outside gives an empty area, the
    // loops do not run and the count is 0.
    QRect const area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += test(image.pixel(x, y)) ? 1 : 0;
    return found;
}

// Paints a table and a view side by side and checks the picture by counting coloured pixels in
// small areas, which tolerates differences between fonts.
TEST(ViewDrawing, AViewBoxBesideATable)
{
    VTLSettings::reset();
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("orders"), {"id", "customer", "status"},
                                    QPoint(20, 20));
    PMView* view = project.model->getNewView(QPoint(240, 20));
    // Must come before setDef, since the definition is taken apart only while the switch is on. It
    // yields the columns id and customer and the tables orders and customers; the comma and the
    // word from inside the literal split nothing.
    view->setParse(true);
    view->setName(QStringLiteral("orders_open"));
    view->setDef(QStringLiteral("SELECT id, customer FROM orders, customers WHERE status = 'open, from'"));
    QImage image(420, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved and its pixels are read. Inside it
        // the order matters too: defaults first, then the size, then the painting that uses both.
        QPainter painter(&image);
        for (DObject* object : project.model->getObjects()) {
            object->doLoadDefaults();
            object->doAdjustToText(&painter);
        }
        project.model->doPaintObjects(&painter);
    }
    QString const file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("view-drawing.png"));
    ASSERT_TRUE(image.save(file, "PNG")) << qPrintable(file);
    std::printf("view drawing: %s\n", qPrintable(file));

    QRect const box = view->boundingRect();
    EXPECT_GT(box.left(), table->boundingRect().right());
    // The blue frame at the middle of its left and bottom edges, white inside.
    EXPECT_GT(count(image, QRect(box.left() - 1, box.center().y() - 2, 3, 5), &isBlue), 0);
    EXPECT_GT(count(image, QRect(box.center().x() - 2, box.bottom() - 1, 5, 3), &isBlue), 0);
    // Black text in each of the five rows: title, two columns, two tables.
    int const height = QFontMetrics(QFont()).height() + 2;
    // Columns begin 3 below the title row. The separator adds another 3, hence the 6 for the two
    // table rows, which follow the title and two column rows.
    int const rowTops[] = {box.top(), box.top() + 3 + height, box.top() + 3 + 2 * height,
                           box.top() + 6 + 3 * height, box.top() + 6 + 4 * height};
    for (int top : rowTops)
        EXPECT_GT(count(image, QRect(box.left() + 2, top + 1, box.width() - 4, height - 2), &isDark), 10) << top;
    // Nothing below the box: no overflow sign.
    EXPECT_EQ(count(image, QRect(box.left(), box.bottom() + 2, box.width(), height), &isDark), 0);
}

// ---- defaults and property panel ----------------------------------------------------------

TEST(ViewPanel, DefaultsAndDocument)
{
    // Puts the settings back first, so that values left by another test cannot change the defaults
    // expected here.
    VTLSettings::reset();
    Project project;
    PMView* view = project.model->getNewView(QPoint(0, 0));
    view->doLoadDefaults();
    EXPECT_EQ(view->getPen().color(), QColor(QStringLiteral("#0000ff")));
    EXPECT_EQ(view->getBrush(), QBrush(Qt::white, Qt::SolidPattern));
    EXPECT_TRUE(view->getDefaultsLoaded());

    view->setCode(QStringLiteral("V1"));
    QDomDocument doc(QStringLiteral("object"));
    // getProperties adds its entries to an existing document element, so the caller creates it.
    // The answer is in the document; the returned string is expected to be empty.
    doc.appendChild(doc.createElement(QStringLiteral("properties")));
    EXPECT_EQ(view->getProperties(&doc), QString());
    QDomElement const last = doc.documentElement().lastChildElement();
    EXPECT_EQ(last.tagName(), QStringLiteral("Code"));
    EXPECT_EQ(last.attribute(QStringLiteral("type")), QStringLiteral("text"));
    EXPECT_EQ(last.attribute(QStringLiteral("value")), QStringLiteral("V1"));
}

// Unknown entries are passed over silently, while a wrong document element or broken XML leaves
// the view as it was and gives a message.
TEST(ViewPanel, Apply)
{
    struct Case {
        char const* what;
        char const* xml;
        char const* code;
        QStringList columns;
        // Null means that no message at all may appear, not merely that none is expected in
        // particular.
        char const* warning;
    };
    Case const cases[] = {
        {"a code", "<properties><Code value='V2'/></properties>", "V2", {"a"}, nullptr},
        {"a code without a value empties it", "<properties><Code/></properties>", "", {"a"}, nullptr},
        {"no entries", "<properties/>", "V1", {"a"}, nullptr},
        {"a definition is parsed", "<properties><Definition value='SELECT x, y, z FROM t'/><Other value='q'/></properties>",
         "V1", {"x", "y", "z"}, nullptr},
        {"another document element", "<object><Code value='V3'/></object>", "V1", {"a"}, "LMEntity: Invalid XML format.\n"},
        {"not XML", "<properties", "V1", {"a"}, "Could not find a document element."},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        PMView* view = project.model->getNewView(QPoint(0, 0));
        view->setParse(true);
        view->setCode(QStringLiteral("V1"));
        // The starting state is one column, a. Parsing is on, so a new Definition replaces it with
        // x, y and z, two rows more than the box was sized for.
        view->setDef(QStringLiteral("SELECT a FROM t"));
        RecordingDevice device;
        adjust(view, device);
        QRect const box = view->boundingRect();
        // Started after the setup, so only messages from applying the properties are counted.
        Diagnostics::Capture capture;
        view->slotApplyProperties(QString::fromLatin1(c.xml));
        EXPECT_EQ(view->getCode(), QLatin1String(c.code));
        EXPECT_EQ(view->getColumns(), c.columns);
        // Applying does not size the box again.
        EXPECT_EQ(view->boundingRect(), box);
        if (c.warning)
            EXPECT_TRUE(capture.contains(QLatin1String(c.warning))) << qPrintable(capture.texts().join('\n'));
        else
            EXPECT_TRUE(capture.texts().isEmpty()) << qPrintable(capture.texts().join('\n'));
    }
}

} // namespace
