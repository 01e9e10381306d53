/*
 * Checks four sets of static calls: stored settings, the pixmap cache, the removal of tags from
 * rich text, and the count of failed assertions. The settings tests write an entry, call reset so
 * that the next read comes from the file, and compare the result with what was written. Settings,
 * cache and count are state that outlives a single call, so the tests use keys of their own and
 * compare the count with an earlier reading.
 */
#include "ExceptionHandler.h"
#include "MVCModel.h"
#include "PlatformTestTypes.h"
#include "TKRichText.h"
#include "VTLSettings.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

// The first two reads of a key expect the defaults, so the store must not hold these keys when the
// test starts.
TEST(VTLSettingsTest, LineAndFillPreferencesDefaultThenStored)
{
    struct Case {
        char const* key;
        QPen pen;
        QBrush brush;
    };
    Case const cases[] = {
        {"/Test/Platform/Solid/", QPen(QColor(200, 10, 20), 2, Qt::DashLine), QBrush(QColor(250, 240, 0), Qt::SolidPattern)},
        {"/Test/Platform/Alpha/", QPen(QColor(0, 0, 255, 128), 0, Qt::DotLine), QBrush(QColor(0, 128, 0, 60), Qt::Dense4Pattern)},
        {"/Test/Platform/None/", QPen(Qt::NoPen), QBrush(Qt::NoBrush)},
    };
    // The defaults differ from the stored pens and brushes in colour, width and style, so a read
    // that wrongly falls back to them fails.
    QPen const defPen(QColor(1, 2, 3), 7, Qt::DashDotLine);
    QBrush const defBrush(QColor(4, 5, 6), Qt::CrossPattern);
    for (Case const& k : cases) {
        SCOPED_TRACE(k.key);
        QString key = QString::fromLatin1(k.key);
        EXPECT_EQ(VTLSettings::readLinePrefEntry(key, defPen), defPen);
        EXPECT_EQ(VTLSettings::readFillPrefEntry(key, defBrush), defBrush);

        VTLSettings::writeLinePrefEntry(key, k.pen);
        VTLSettings::writeFillPrefEntry(key, k.brush);
        VTLSettings::reset(); // read back from the file, not the open store
        QPen pen = VTLSettings::readLinePrefEntry(key, defPen);
        // rgba includes the alpha channel, which the second case sets to 128 for the pen and 60
        // for the brush. That case also has width 0, which must come back as 0.
        EXPECT_EQ(pen.color().rgba(), k.pen.color().rgba());
        EXPECT_EQ(pen.width(), k.pen.width());
        EXPECT_EQ(pen.style(), k.pen.style());
        QBrush brush = VTLSettings::readFillPrefEntry(key, defBrush);
        EXPECT_EQ(brush.color().rgba(), k.brush.color().rgba());
        EXPECT_EQ(brush.style(), k.brush.style());
    }
}

TEST(VTLSettingsTest, NumEntryDefault)
{
    QString const key = QStringLiteral("/Test/Platform/Number");
    // Two different defaults for one absent key: if the first read stored its 17, the second would
    // not answer -3.
    EXPECT_EQ(VTLSettings::readNumEntry(key, 17), 17);
    EXPECT_EQ(VTLSettings::readNumEntry(key, -3), -3);
    VTLSettings::writeEntry(key, 42);
    VTLSettings::reset();
    EXPECT_EQ(VTLSettings::readNumEntry(key, 17), 42);
    // Text that is no number gives the default 17, neither 0 nor the 42 stored before it.
    VTLSettings::writeEntry(key, QStringLiteral("not a number"));
    EXPECT_EQ(VTLSettings::readNumEntry(key, 17), 17);
    VTLSettings::removeEntry(key);
    EXPECT_EQ(VTLSettings::readNumEntry(key, 5), 5);
}

namespace {

QPixmap filled(int side, QColor const& colour)
{
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return pixmap;
}

QRgb topLeft(QPixmap const& pixmap)
{
    // QPixmap gives no access to its pixels, so the colour is read from an image copy.
    return pixmap.toImage().pixel(0, 0);
}

} // namespace

TEST(MVCModelPixmapCache, InsertReplacesAndCacheLoadsOnce)
{
    MVCModel::insertPixmapIntoCache(QStringLiteral("test.replace"), new QPixmap(filled(4, Qt::red)));
    MVCModel::insertPixmapIntoCache(QStringLiteral("test.replace"), new QPixmap(filled(8, Qt::blue)));
    QPixmap replaced = MVCModel::getPixmapFromCache(QStringLiteral("test.replace"));
    EXPECT_EQ(replaced.size(), QSize(8, 8));
    EXPECT_EQ(topLeft(replaced), QColor(Qt::blue).rgb());

    // Deletes the directory and both files when the test ends, so the files exist while they are
    // cached.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString first = dir.filePath(QStringLiteral("first.png"));
    QString second = dir.filePath(QStringLiteral("second.png"));
    ASSERT_TRUE(filled(3, Qt::red).save(first));
    ASSERT_TRUE(filled(5, Qt::green).save(second));
    // The second call finds the key taken and changes nothing: the 3x3 red pixmap stays, not the
    // 5x5 green one. insertPixmapIntoCache above replaces instead.
    MVCModel::doCachePixmap(QStringLiteral("test.once"), first);
    MVCModel::doCachePixmap(QStringLiteral("test.once"), second);
    QPixmap cached = MVCModel::getPixmapFromCache(QStringLiteral("test.once"));
    EXPECT_EQ(cached.size(), QSize(3, 3));
    EXPECT_EQ(topLeft(cached), QColor(Qt::red).rgb());

    EXPECT_TRUE(MVCModel::getPixmapFromCache(QStringLiteral("test.never")).isNull());
}

TEST(TKRichTextTest, DeleteTags)
{
    struct Case {
        char const* html;
        char const* plain;
    };
    // In the paragraph case the newline comes from the source text. Neither the closing tag nor
    // the line break tag adds one, so "two" and "three" run together.
    Case const cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"<b>bold</b> and <i>it</i>", "bold and it"},
        {"<p style=\"margin:0\">one</p>\n<p>two<br/>three</p>", "one\ntwothree"},
        {"1 &lt; 2 &amp;&amp; 3 &gt; 2", "1 < 2 && 3 > 2"},
        {"&quot;q&quot;&nbsp;x", "\"q\" x"},
        {"&lt;b&gt;kept&lt;/b&gt;", "<b>kept</b>"}, // entities are text, not tags
        {"&amp;lt;", "&lt;"},                       // decoded once
        {"<html><body><p>x</p></body></html>", "x"},
    };
    for (Case const& k : cases)
        EXPECT_EQ(TKRichText::deleteTags(QString::fromLatin1(k.html)), QString::fromLatin1(k.plain)) << k.html;
}

TEST(ExceptionHandlerTest, AssertFailedReturnsAndCounts)
{
    int before = ExceptionHandler::getFailureCount();
    ExceptionHandler::AssertFailed(__FILE__, __LINE__, "ExceptionHandlerTest", "value > 0");
    ExceptionHandler::AssertFailed(nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(ExceptionHandler::getFailureCount(), before + 2);
}
