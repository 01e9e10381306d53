/*
 * Checks which file names and texts an HTML export produces and how it writes its files. The
 * naming tests put a list of objects through one exporter in turn, because the suffix an object
 * gets depends on the names that exporter gave out before. The text test runs the same inputs
 * through the tag remover and the HTML escaper side by side. The last two tests call the write
 * methods for pages, pictures and icons, first without a folder and then over symbolic links in a
 * temporary one, and compare the results with the exporter's failure count.
 */
#include "Diagnostics.h"
#include "MVCContainer.h"
#include "MVCExportHTML.h"
#include "TKRichText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>
#include <vector>

namespace {

// Objects named as given, in order, and the page files the context hands them.
QStringList pagesOf(QStringList const& names)
{
    // The objects live until the function returns, so no two names are asked for with the same
    // pointer. Freeing one inside the loop could let the next object reuse its address.
    std::vector<std::unique_ptr<MVCContainer>> objects;
    // One exporter serves the whole list; a new one for each name would have no earlier names to
    // collide with.
    MVCExportHTML exporter(QStringLiteral("/unused"));
    QStringList pages;
    for (QString const& name : names) {
        objects.push_back(std::make_unique<MVCContainer>(nullptr, "object"));
        objects.back()->setName(name);
        pages << exporter.getPageFileName(objects.back().get());
    }
    return pages;
}

// The first six names get "-2" although no earlier object has taken them, so the exporter must
// hold them back from the start. "orders" shows that an ordinary name stays as it is.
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

// The comparison ignores case, but the file keeps the object's own spelling. "T" meets "t" and
// becomes "T-2"; "t-2" then meets "T-2" and becomes "t-2-2"; the second "t" finds both "t" and
// "t-2" taken and ends at "t-3". An empty name still gives a usable file.
TEST(ExportNames, NamesAlikeUpToCaseTakeTheNextFreeSuffix)
{
    EXPECT_EQ(pagesOf({QStringLiteral("t"), QStringLiteral("T"), QStringLiteral("t-2"), QStringLiteral("t"),
                       QStringLiteral("")}),
              QStringList({QStringLiteral("t.html"), QStringLiteral("T-2.html"), QStringLiteral("t-2-2.html"),
                           QStringLiteral("t-3.html"), QStringLiteral("object.html")}));
}

// The file of an object of each name, for names longer than a file name may be.
TEST(ExportNames, LongNamesAreCutBetweenCodePointsAndStayDistinct)
{
    QString const e = QStringLiteral("\u00e9");            // 2 bytes in UTF-8
    QString const smile = QString::fromUtf8("\xf0\x9f\x98\x80"); // 4 bytes, a surrogate pair
    // The base name is limited to 200 bytes of UTF-8, not 200 characters: 130 two-byte letters are
    // 260 bytes and are cut to 100 letters. A character that would cross the limit is dropped
    // whole, so 198 letters and a 4-byte pair leave 198 bytes. The suffix is added after the cut,
    // so names that become equal by cutting still differ. The order of the first three cases
    // matters, as they share one base and count up to "-3".
    struct Case {
        char const* what;
        QString name;
        // Expected name without folder and ending, shared by the page and the picture.
        QString base;
    } const cases[] = {
        {"130 two-byte letters", e.repeated(130), e.repeated(100)},
        {"the same name again", e.repeated(130), e.repeated(100) + QStringLiteral("-2")},
        {"alike up to the cut", e.repeated(100) + QStringLiteral("tail"), e.repeated(100) + QStringLiteral("-3")},
        {"200 bytes are kept", QString(200, QLatin1Char('a')), QString(200, QLatin1Char('a'))},
        {"201 bytes", QString(201, QLatin1Char('b')), QString(200, QLatin1Char('b'))},
        {"a pair across the limit", QString(198, QLatin1Char('c')) + smile, QString(198, QLatin1Char('c'))},
        {"a pair up to the limit", QString(196, QLatin1Char('d')) + smile, QString(196, QLatin1Char('d')) + smile},
        {"a sequence across the limit", QString(199, QLatin1Char('f')) + e, QString(199, QLatin1Char('f'))},
        {"a mapped name", QStringLiteral("x/") + QString(250, QLatin1Char('y')),
         QStringLiteral("x_") + QString(198, QLatin1Char('y'))},
        {"a short name", QStringLiteral("orders"), QStringLiteral("orders")},
    };
    // Kept beyond the loop because the first object is asked for again at the end and must still
    // get its name without a suffix.
    std::vector<std::unique_ptr<MVCContainer>> objects;
    MVCExportHTML exporter(QStringLiteral("/unused"));
    for (Case const& c : cases) {
        objects.push_back(std::make_unique<MVCContainer>(nullptr, "object"));
        objects.back()->setName(c.name);
        QString const page = exporter.getPageFileName(objects.back().get());
        EXPECT_EQ(page, c.base + QStringLiteral(".html")) << c.what;
        // Asked after the page, the picture must reuse the same base and not take another suffix.
        EXPECT_EQ(exporter.getPictureFileName(objects.back().get()), QStringLiteral("pics/") + c.base + QStringLiteral(".png"))
            << c.what;
        // The cut leaves room for suffix and ending: 200 bytes with "-2" and ".html" make 207.
        EXPECT_LE(page.toUtf8().size(), 255) << c.what;
        // Half a surrogate pair has no valid UTF-8 form, so a name cut inside a pair would not
        // survive this round trip.
        EXPECT_EQ(QString::fromUtf8(page.toUtf8()), page) << c.what;
    }
    // Stable per object.
    EXPECT_EQ(exporter.getPageFileName(objects.front().get()), e.repeated(100) + QStringLiteral(".html"));
}

// One tag rule for both: a text with tags loses them (entities decoded) and
// is escaped; a text without any keeps every character, escaped.
TEST(ExportNames, RichTextLosesItsTagsPlainTextIsEscapedAsItIs)
{
    // A "<" counts as a tag only if a known tag form follows: "<bold>" and "<b x>", whose
    // attribute has no value, stay as text, while "a<b>c" loses its "<b>". Comments and scripts go
    // together with their content. The two functions differ on "1 &lt; 2 & 3", which has no tag:
    // deleteTags still decodes the entity, but escapeRichText takes it literally and escapes its
    // ampersand. Entities that cannot be decoded, such as "&#0;", stay as written.
    struct Case {
        char const* text;
        char const* plain;   // deleteTags
        char const* escaped; // escapeRichText
    } const cases[] = {
        {"Line one\n<b>bold</b> text", "Line one\nbold text", "Line one\nbold text"},
        {"5 < 6 <i>it</i>", "5 < 6 it", "5 &lt; 6 it"},
        {"Kept for a<b and b>c tests", "Kept for a<b and b>c tests", "Kept for a&lt;b and b&gt;c tests"},
        {"5 < 6\nand 7 > 3", "5 < 6\nand 7 > 3", "5 &lt; 6\nand 7 &gt; 3"},
        {"x <bold> y", "x <bold> y", "x &lt;bold&gt; y"},
        {"if a<b>c", "if ac", "if ac"},
        {"1 &lt; 2 & 3", "1 < 2 & 3", "1 &amp;lt; 2 &amp; 3"},
        {"<p>1 &lt; 2 &amp; 3</p>", "1 < 2 & 3", "1 &lt; 2 &amp; 3"},
        {"<P ALIGN=center>x</P><br/>y<br />z", "xyz", "xyz"},
        {"<b title=\"a>b\" class='c'>x</b>", "x", "x"},
        {"<!-- note -->kept", "kept", "kept"},
        {"<script>alert(1)</script>safe", "safe", "safe"},
        {"<i>&#233;t&#xE9;</i> &#0; &bogus;", "\u00e9t\u00e9 &#0; &bogus;", "\u00e9t\u00e9 &amp;#0; &amp;bogus;"},
        {"<b>unclosed <i", "unclosed <i", "unclosed &lt;i"},
        {"<b x>bare attribute</b>", "<b x>bare attribute", "&lt;b x&gt;bare attribute"},
    };
    for (Case const& c : cases) {
        QString const text = QString::fromUtf8(c.text);
        EXPECT_EQ(TKRichText::deleteTags(text), QString::fromUtf8(c.plain)) << c.text;
        EXPECT_EQ(MVCExportHTML::escapeRichText(text), QString::fromUtf8(c.escaped)) << c.text;
    }
    // A text edit's document: its head and style sheet go, its paragraphs stay lines.
    QTextDocument document;
    // The entity passes through three forms: the document holds a plain "&", toHtml writes it as
    // an entity again, and the export decodes and escapes it once. Escaping without decoding would
    // give "&amp;amp;".
    document.setHtml(QStringLiteral("<p>Hello <b>world</b> &amp; you</p><p>second</p>"));
    EXPECT_EQ(MVCExportHTML::escapeRichText(document.toHtml()).trimmed(), QStringLiteral("Hello world &amp; you\nsecond"))
        << document.toHtml().toStdString();
}

// Without a folder nothing is opened: each file is reported by its own name.
TEST(ExportNames, AnEmptyFolderWritesNothing)
{
    // The process number keeps parallel runs apart, since a wrongly written file would land in the
    // shared root directory.
    QString const name = QStringLiteral("pm-export-names-%1.html").arg(QCoreApplication::applicationPid());
    MVCExportHTML exporter;
    QPixmap picture(2, 2);
    picture.fill(Qt::red);
    // Must exist before the first write, as its list is compared with the messages of all three
    // calls in order.
    Diagnostics::Capture capture;
    EXPECT_FALSE(exporter.doWritePage(name, QStringLiteral("x")));
    EXPECT_FALSE(exporter.doWritePicture(name + QStringLiteral(".png"), picture));
    EXPECT_FALSE(exporter.doWriteIcon(name + QStringLiteral(".icon.png"), picture));
    EXPECT_EQ(exporter.getFailureCount(), 3);
    QString const failed = QStringLiteral("ERROR: Export...: Failed to write ");
    EXPECT_EQ(capture.texts(), QStringList({failed + name, failed + name + QStringLiteral(".png"),
                                            failed + name + QStringLiteral(".icon.png")}));
    // An empty folder joined with "/" and the name would point at the root, so that is where a
    // stray file is looked for. The removal keeps a failed run from spoiling the next one.
    for (QString const& written : {name, name + QStringLiteral(".png"), name + QStringLiteral(".icon.png")}) {
        EXPECT_FALSE(QFileInfo::exists(QLatin1Char('/') + written)) << written.toStdString();
        QFile::remove(QLatin1Char('/') + written);
    }
}

// A symbolic link in the folder is replaced by the file written there; what
// it points at, outside the folder, stays as it was or is not made.
TEST(ExportNames, SymbolicLinksInTheFolderAreReplacedNotFollowed)
{
    // Selects which of the three write methods a case goes through.
    enum Write { Page, Picture, Icon };
    struct Case {
        char const* file;
        // False leaves the link dangling; writing through it would create the target.
        bool targetExists;
        Write write;
    } const cases[] = {
        {"orders.html", true, Page},           {"dangling.html", false, Page},
        {"pics/orders.png", true, Picture},    {"pics/dangling.png", false, Picture},
        {"pics/PMTableNormal.png", false, Icon}, {"pics/PMView.png", true, Icon},
    };
    QTemporaryDir temp;
    QDir(temp.path()).mkpath(QStringLiteral("doc/pics"));
    QDir(temp.path()).mkpath(QStringLiteral("outside"));
    QString const folder = temp.path() + QStringLiteral("/doc");
    MVCExportHTML exporter(folder);
    QPixmap picture(3, 3);
    picture.fill(Qt::blue);
    int n = 0;
    for (Case const& c : cases) {
        QString const file = QString::fromLatin1(c.file);
        // A separate target for each case, so one write cannot hide the effect of another.
        QString const target = temp.path() + QStringLiteral("/outside/") + QString::number(n++);
        if (c.targetExists)
            testsupport::writeFile(target, "outside");
        // Without the link the later checks would pass for an ordinary new file, so the test stops
        // here.
        ASSERT_TRUE(QFile::link(target, folder + QLatin1Char('/') + file)) << c.file;
        bool const written = c.write == Page      ? exporter.doWritePage(file, QStringLiteral("page"))
                             : c.write == Picture ? exporter.doWritePicture(file, picture)
                                                  : exporter.doWriteIcon(file, picture);
        EXPECT_TRUE(written) << c.file;
        QFileInfo const info(folder + QLatin1Char('/') + file);
        // Both checks are needed, because isFile follows a link and would also be true for one
        // that leads to a file.
        EXPECT_FALSE(info.isSymLink()) << c.file;
        EXPECT_TRUE(info.isFile()) << c.file;
        if (c.targetExists)
            EXPECT_EQ(testsupport::readFile(target), QByteArray("outside")) << c.file;
        else
            EXPECT_FALSE(QFileInfo::exists(target)) << c.file;
    }
    EXPECT_EQ(testsupport::readFile(folder + QStringLiteral("/orders.html")), QByteArray("page"));
    // Reading the image back shows that the replaced link now holds a real picture, with the 3 by
    // 3 size of the pixmap.
    EXPECT_EQ(QImage(folder + QStringLiteral("/pics/PMView.png")).size(), QSize(3, 3));
    EXPECT_EQ(exporter.getFailureCount(), 0);
}

} // namespace
