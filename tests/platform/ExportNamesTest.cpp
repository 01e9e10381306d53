#include "MVCContainer.h"
#include "MVCExportHTML.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Objects named as given, in order, and the page files the context hands them.
QStringList pagesOf(QStringList const& names)
{
    std::vector<std::unique_ptr<MVCContainer>> objects;
    MVCExportHTML exporter(QStringLiteral("/unused"));
    QStringList pages;
    for (QString const& name : names) {
        objects.push_back(std::make_unique<MVCContainer>(nullptr, "object"));
        objects.back()->setName(name);
        pages << exporter.getPageFileName(objects.back().get());
    }
    return pages;
}

TEST(ExportNames, FixedPagesPicturesAndClassIconsAreNeverAnObjectsFile)
{
    EXPECT_EQ(pagesOf({QStringLiteral("index"), QStringLiteral("Summary"), QStringLiteral("allobjects-frame"),
                       QStringLiteral("qm_diagram"), QStringLiteral("preview"), QStringLiteral("PMTableNormal"),
                       QStringLiteral("orders")}),
              QStringList({QStringLiteral("index-2.html"), QStringLiteral("Summary-2.html"),
                           QStringLiteral("allobjects-frame-2.html"), QStringLiteral("qm_diagram-2.html"),
                           QStringLiteral("preview-2.html"), QStringLiteral("PMTableNormal-2.html"),
                           QStringLiteral("orders.html")}));
}

TEST(ExportNames, NamesAlikeUpToCaseTakeTheNextFreeSuffix)
{
    EXPECT_EQ(pagesOf({QStringLiteral("t"), QStringLiteral("T"), QStringLiteral("t-2"), QStringLiteral("t"),
                       QStringLiteral("")}),
              QStringList({QStringLiteral("t.html"), QStringLiteral("T-2.html"), QStringLiteral("t-2-2.html"),
                           QStringLiteral("t-3.html"), QStringLiteral("object.html")}));
}

} // namespace
