/*
 * Checks the pictures made of a diagram: the small preview, the file or registered pixmap that the
 * summary makes of it, and the editor's own picture. Tables are placed at known geometry, so
 * expected sizes and positions follow from the boxes and a margin of 20. Where size alone proves
 * too little, dark pixels are counted to show that something was drawn.
 */
#include <gtest/gtest.h>

#include "HtmlExportModel.h"

#include "DDiagramEditor.h"
#include "VTLReport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace {

class DiagramPictureTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the model goes while the temporary folder
    // still exists.
    ~DiagramPictureTest() override { delete model; }

    PMTableNormal* addTable(QString const& name, QRect const& geometry)
    {
        PMTableNormal* table = model->getNewTable(geometry.topLeft());
        table->setName(name);
        table->setGeometry(geometry);
        return table;
    }

    QString dir() const { return temp.path() + QStringLiteral("/doc"); }

    HtmlExportModel* model = new HtmlExportModel();
    QTemporaryDir temp;
};

// Pixels darker than the white background.
int darkPixels(QImage const& image, QRect const& area, int below = 200)
{
    // Both bounds are inclusive, as QRect's right() and bottom() are the last pixels inside. The
    // area has to lie within the image.
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < below;
    return dark;
}

TEST_F(DiagramPictureTest, ThePreviewFitsItsBoxKeepsTheShapeAndIsNeverEnlarged)
{
    // A model without objects has no preview at all.
    EXPECT_TRUE(model->getPreview().isNull());

    // The box is 320 by 240. Wide: 1280 by 200 with margins, scaled by a quarter to 320 by 50.
    // Tall: 340 by 1920, scaled by an eighth to 42 by 240. Small: 200 by 100 fits already and
    // keeps its size.
    struct Case {
        char const* what;
        QRect objects;
        QSize size;
    } const cases[] = {
        // The objects and a margin of 20 on every side.
        {"small", QRect(100, 100, 160, 60), QSize(200, 100)},
        {"wide", QRect(0, 0, 1240, 160), QSize(320, 50)},
        {"tall", QRect(0, 0, 300, 1880), QSize(42, 240)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        PMTableNormal* table = addTable(QStringLiteral("t"), c.objects);
        QImage const preview = model->getPreview();
        EXPECT_EQ(preview.size(), c.size);
        // The box's frame still shows, if lighter.
        EXPECT_GT(darkPixels(preview, preview.rect(), 240), std::min(c.size.width(), c.size.height()));
        // The next case must measure its own table alone.
        delete table;
    }
}

TEST_F(DiagramPictureTest, TheSummaryWritesOrRegistersThePreviewOnlyWhenTheDiagramHasOne)
{
    // The pixmaps are registered in static state that outlives a test, so an empty one first
    // clears this name.
    VTLReport::setPixmap(QStringLiteral("pics/preview.png"), QPixmap());
    ASSERT_TRUE(model->doExportHTML(dir()));
    EXPECT_FALSE(QFile::exists(dir() + QStringLiteral("/pics/preview.png")));
    MVCExportHTML context;
    model->getExportModelDetails(&context, true);
    EXPECT_TRUE(VTLReport::getPixmap(QStringLiteral("pics/preview.png")).isNull());

    // From here the diagram has a preview: the export writes it as a file, the text-only call with
    // a context registers it.
    addTable(QStringLiteral("t"), QRect(20, 20, 200, 100));
    ASSERT_TRUE(model->doExportHTML(dir()));
    QImage const written(dir() + QStringLiteral("/pics/preview.png"));
    EXPECT_EQ(written.size(), model->getPreview().size());
    model->getExportModelDetails(&context, true);
    EXPECT_EQ(VTLReport::getPixmap(QStringLiteral("pics/preview.png")).size(), model->getPreview().size());
}

TEST_F(DiagramPictureTest, TheEditorsPictureHoldsObjectsOutsideItsSurface)
{
    addTable(QStringLiteral("left"), QRect(-300, 40, 120, 60));
    addTable(QStringLiteral("inside"), QRect(40, 40, 120, 60));
    // The editor gives the model its editor container, which the picture is made from.
    DDiagramEditor editor(model, nullptr, "editor");
    ASSERT_NE(model->getEditorContainer(), nullptr);
    QImage const picture = model->getEditorContainer()->doCreatePixmap().toImage();
    // From the left box's margin to the surface's right edge.
    ASSERT_GE(picture.width(), 320 + model->getEditorContainer()->width());
    // With the margin the picture starts at x = -320, so the left box at -300 lands at 20. Its top
    // stays at 40, because the surface already reaches up to 0.
    EXPECT_GT(darkPixels(picture, QRect(20, 40, 120, 60)), 200);
}

} // namespace
