/*
 * Runs the built command-line tool as a child process on the example model and judges it from
 * outside, by exit code, output streams and the files it leaves. One test follows a good export
 * through the link checker, one feeds bad targets and arguments, and one renders exported pages in
 * Chromium and counts dark pixels. Each test exports into a folder of its own, so no test depends
 * on another having run.
 */
#include <gtest/gtest.h>

#include "HtmlLinks.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using testsupport::ProcessResult;

ProcessResult pmtool(QStringList const& arguments)
{
    // QStringLiteral needs a literal at compile time, so the build has to define PM_PMTOOL as a
    // quoted string.
    return testsupport::run(QStringLiteral(PM_PMTOOL), arguments);
}

QString example()
{
    return QStringLiteral(PM_FIXTURES_DIR "/../../examples/shop-sqlite.pmx");
}

QString const tables[] = {QStringLiteral("customers"), QStringLiteral("products"), QStringLiteral("orders"),
                          QStringLiteral("order_lines")};

// The object pages are written by the objects; until they write any, only
// the fixed pages' links can resolve.
bool objectPagesWritten(QString const& folder)
{
    // One table's page stands for all the object pages, so customers must remain a table of the
    // example model.
    return QFileInfo::exists(folder + QStringLiteral("/customers.html"));
}

TEST(HtmlExportToolTest, ExampleExportsIntoANewFolderWithResolvingLinks)
{
    QTemporaryDir temp;
    // Neither "new" nor "doc" exists yet, so the tool has to create both levels.
    QString const folder = temp.path() + QStringLiteral("/new/doc");
    ProcessResult const result = pmtool({QStringLiteral("html"), example(), folder});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(result.out, QByteArray());
    for (char const* file : {"index.html", "stylesheet.css", "summary.html", "allobjects-frame.html",
                             "pics/qm_diagram.png"})
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(file))) << file;
    QString const list = QString::fromUtf8(testsupport::readFile(folder + QStringLiteral("/allobjects-frame.html")));
    // arg() replaces both %1 marks, so customers must appear as the link target customers.html and
    // again as the link text.
    for (QString const& table : tables)
        EXPECT_TRUE(list.contains(QStringLiteral("<A HREF=\"%1.html\" title=\"class in &lt;Unnamed&gt;\" "
                                                 "target=\"classFrame\">%1</A><BR>")
                                      .arg(table)))
            << table.toStdString();
    // These three entries are matched only by the end of the link, which leaves their targets and
    // titles open.
    EXPECT_TRUE(list.contains(QLatin1String(">order_totals</A>")));
    EXPECT_TRUE(list.contains(QLatin1String(">orders_number</A>")));
    EXPECT_TRUE(list.contains(QLatin1String(">price</A>")));

    htmllinks::Report const report = htmllinks::check(folder);
    QStringList problems = report.problems;
    if (!objectPagesWritten(folder)) {
        // Every object of the list lacks its page, and nothing else.
        problems.removeIf([](QString const& problem) {
            // Drops "allobjects-frame.html: customers.html (missing)" but keeps
            // "allobjects-frame.html: favicon.ico (missing)", which ends in ".ico (missing)" and
            // is expected below.
            return problem.startsWith(QLatin1String("allobjects-frame.html: ")) &&
                   problem.endsWith(QLatin1String(".html (missing)"));
        });
    }
    // The lists are compared in order, so an additional problem, a lost one or a swapped pair
    // fails.
    EXPECT_EQ(problems, htmllinks::danglingByDesign());
    // The count includes missing and outside targets. The minimum keeps a check that found hardly
    // any links from passing.
    EXPECT_GE(report.checked, 14);

    // Into the same, existing folder again.
    EXPECT_EQ(pmtool({QStringLiteral("html"), example(), folder}).exitCode, 0);
}

TEST(HtmlExportToolTest, FailuresAndBadArguments)
{
    QTemporaryDir temp;
    QString const blocked = temp.path() + QStringLiteral("/blocked");
    // A folder that bears the page's name makes opening that page for writing fail, even for a
    // user whom file permissions would not stop.
    for (char const* page : {"summary.html", "allobjects-frame.html", "index.html"})
        QDir().mkpath(blocked + QLatin1Char('/') + QLatin1String(page));
    testsupport::writeFile(temp.path() + QStringLiteral("/file"), "x");
    // errorLines holds the first lines expected on stderr, in order. An empty list only asks that
    // something is printed there.
    struct Case {
        char const* what;
        QStringList arguments;
        QStringList errorLines;
    } const cases[] = {
        {"pages that cannot be written",
         {QStringLiteral("html"), example(), blocked},
         {QStringLiteral("ERROR: Export...: Failed to write %1/summary.html").arg(blocked),
          QStringLiteral("ERROR: Export...: Failed to write %1/allobjects-frame.html").arg(blocked),
          QStringLiteral("ERROR: Export...: Failed to write %1/index.html").arg(blocked),
          QStringLiteral("pmtool: html: some pages were not written")}},
        {"a file as the folder",
         {QStringLiteral("html"), example(), temp.path() + QStringLiteral("/file")},
         {QStringLiteral("pmtool: %1/file: is not a folder").arg(temp.path())}},
        {"an unreadable model",
         {QStringLiteral("html"), temp.path() + QStringLiteral("/none.pmx"), temp.path() + QStringLiteral("/out")},
         {}},
        {"no folder", {QStringLiteral("html"), example()}, {QStringLiteral("pmtool: html: give one model file and one folder")}},
    };
    for (Case const& c : cases) {
        ProcessResult const result = pmtool(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.what;
        // A final newline leaves an empty last element after the split. Cutting to the expected
        // length ignores it, along with any further lines.
        QStringList const lines = QString::fromUtf8(result.err).split(QLatin1Char('\n'));
        if (!c.errorLines.isEmpty())
            EXPECT_EQ(lines.mid(0, c.errorLines.size()), c.errorLines) << c.what << "\n" << result.err.constData();
        else
            EXPECT_FALSE(result.err.isEmpty()) << c.what;
    }
    // The model that cannot be read must not leave an output folder behind.
    EXPECT_FALSE(QFileInfo::exists(temp.path() + QStringLiteral("/out")));
    EXPECT_FALSE(QFileInfo::exists(blocked + QStringLiteral("/stylesheet.css")));

    ProcessResult const help = pmtool({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains("pmtool html FILE DIR")) << help.out.constData();
}

// The example's documentation in a real browser: the frame set with the
// object list and the summary, then a table page of the list.
TEST(HtmlExportToolTest, ExampleOpensInHeadlessChromium)
{
    QString const chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    // FAIL() returns from the test, so with CI set, even to an empty value, a missing browser is
    // an error and the skip is not reached.
    if (chromium.isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "chromium is missing (scripts/bootstrap installs it)";
        GTEST_SKIP() << "chromium is missing; scripts/bootstrap installs it";
    }
    // The output sits beside the test binary, not in a temporary folder, so the screenshots can be
    // viewed after the run. Removing it first keeps an old picture from passing for a new one.
    QString const out = QCoreApplication::applicationDirPath() + QStringLiteral("/html-screens");
    QDir(out).removeRecursively();
    QString const folder = out + QStringLiteral("/doc");
    ASSERT_EQ(pmtool({QStringLiteral("html"), example(), folder}).exitCode, 0);

    QString const list = QString::fromUtf8(testsupport::readFile(folder + QStringLiteral("/allobjects-frame.html")));
    QStringList const targets = htmllinks::links(list);
    // When the page is not listed, indexOf() gives -1 and value(-1) gives an empty string, which
    // the next assertion catches.
    QString const tablePage = targets.value(targets.indexOf(QStringLiteral("customers.html")));
    ASSERT_FALSE(tablePage.isEmpty()) << list.toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The browser inherits the rest of the environment, but files it puts under HOME land in the
    // output folder.
    environment.insert(QStringLiteral("HOME"), out);
    struct Shot {
        char const* png;
        QString page;
    } const shots[] = {{"index.png", QStringLiteral("index.html")}, {"table.png", tablePage}};
    for (Shot const& shot : shots) {
        if (shot.page != QLatin1String("index.html") && !objectPagesWritten(folder)) {
            std::printf("[  NOTE    ] %s not written by the objects yet: no screenshot\n", qPrintable(shot.page));
            continue;
        }
        QString const png = out + QLatin1Char('/') + QLatin1String(shot.png);
        ProcessResult const result = testsupport::run(
            chromium,
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
             QStringLiteral("--user-data-dir=") + out + QStringLiteral("/profile"),
             QStringLiteral("--screenshot=") + png, QStringLiteral("--window-size=1280,900"),
             QUrl::fromLocalFile(folder + QLatin1Char('/') + shot.page).toString()},
            environment);
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        // A missing or undecodable file gives a null image, so this also proves that the browser
        // wrote the picture.
        QImage const image(png);
        ASSERT_FALSE(image.isNull()) << png.toStdString();
        EXPECT_EQ(image.size(), QSize(1280, 900));
        // Not a blank page: the list's and the summary's texts draw dark pixels.
        int dark = 0;
        // Every second pixel in both directions gives 640 x 450 = 288000 samples, of which more
        // than 200 must be dark. Pure blue text counts too, since its qGray is 255 * 5 / 32 = 39.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (qGray(image.pixel(x, y)) < 100)
                    ++dark;
        EXPECT_GT(dark, 200) << shot.png;
        std::printf("[  NOTE    ] screenshot %s\n", qPrintable(png));
    }
}

} // namespace
