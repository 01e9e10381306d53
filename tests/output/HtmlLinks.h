#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

// Checks of an exported documentation folder: its links and its markup.
namespace htmllinks {

// The values of every href= and src= attribute of a page, quoted or not, in order.
inline QStringList links(QString const& html)
{
    QStringList found;
    QString const lower = html.toLower();
    for (QLatin1String attribute : {QLatin1String("href"), QLatin1String("src")}) {
        qsizetype from = 0;
        while ((from = lower.indexOf(attribute, from)) >= 0) {
            qsizetype i = from + attribute.size();
            bool const word = from == 0 || !lower.at(from - 1).isLetterOrNumber();
            from = i;
            while (i < html.size() && html.at(i).isSpace())
                ++i;
            if (!word || i >= html.size() || html.at(i) != QLatin1Char('='))
                continue;
            ++i;
            while (i < html.size() && html.at(i).isSpace())
                ++i;
            if (i >= html.size())
                break;
            QChar const quote = html.at(i);
            qsizetype end;
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                ++i;
                end = html.indexOf(quote, i);
            } else {
                end = i;
                while (end < html.size() && !html.at(end).isSpace() && html.at(end) != QLatin1Char('>'))
                    ++end;
            }
            if (end < 0)
                end = html.size();
            found << html.mid(i, end - i);
            from = end;
        }
    }
    return found;
}

// Problems of the links of every page under folder: "page: target (missing)"
// for a local target that does not exist, "page: target (outside)" for one
// that leaves the folder. Links with a scheme and fragments are not checked.
struct Report {
    QStringList problems;
    int checked = 0;
};

inline Report check(QString const& folder)
{
    Report report;
    QString const root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QDirIterator pages(root, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (pages.hasNext())
        files << pages.next();
    files.sort();
    for (QString const& page : files) {
        QFile file(page);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString const html = QString::fromUtf8(file.readAll());
        QString const pageName = QDir(root).relativeFilePath(page);
        for (QString target : links(html)) {
            target = target.section(QLatin1Char('#'), 0, 0).section(QLatin1Char('?'), 0, 0);
            if (target.isEmpty() || QUrl(target).scheme().size() > 1)
                continue;
            ++report.checked;
            QString const decoded = QUrl::fromPercentEncoding(target.toUtf8());
            QString const path =
                QDir::cleanPath(decoded.startsWith(QLatin1Char('/')) ? decoded
                                                                    : QFileInfo(page).absolutePath() + QLatin1Char('/') + decoded);
            if (!path.startsWith(root + QLatin1Char('/')))
                report.problems << pageName + QStringLiteral(": ") + target + QStringLiteral(" (outside)");
            else if (!QFileInfo::exists(path))
                report.problems << pageName + QStringLiteral(": ") + target + QStringLiteral(" (missing)");
        }
    }
    return report;
}

// The references that the fixed pages hold without a file: the favicon links
// (no favicon is written). A diagram without objects has no preview picture
// either.
inline QStringList danglingByDesign()
{
    return {QStringLiteral("allobjects-frame.html: favicon.ico (missing)"),
            QStringLiteral("allobjects-frame.html: /favicon.ico (outside)")};
}

// Markup that a page's own writer did not mean: a "<" that starts no known
// tag, a ">" or a double quote in text, an "&" that starts no entity.
inline QStringList unescapedMarkup(QString const& html)
{
    static QSet<QString> const tags = {
        QStringLiteral("!doctype"), QStringLiteral("html"),  QStringLiteral("head"),     QStringLiteral("link"),
        QStringLiteral("meta"),     QStringLiteral("title"), QStringLiteral("body"),     QStringLiteral("font"),
        QStringLiteral("b"),        QStringLiteral("br"),    QStringLiteral("table"),    QStringLiteral("tr"),
        QStringLiteral("td"),       QStringLiteral("th"),    QStringLiteral("a"),        QStringLiteral("img"),
        QStringLiteral("frameset"), QStringLiteral("frame"), QStringLiteral("h1"),       QStringLiteral("h2"),
        QStringLiteral("h3"),       QStringLiteral("p"),     QStringLiteral("pre"),      QStringLiteral("hr"),
        QStringLiteral("i"),        QStringLiteral("ul"),    QStringLiteral("li"),       QStringLiteral("center"),
        QStringLiteral("code"),     QStringLiteral("div"),   QStringLiteral("span"),     QStringLiteral("caption"),
    };
    QStringList problems;
    qsizetype i = 0;
    auto near = [&html](qsizetype at) { return html.mid(std::max<qsizetype>(0, at - 20), 40); };
    while (i < html.size()) {
        QChar const c = html.at(i);
        if (c == QLatin1Char('<')) {
            qsizetype j = i + 1;
            if (j < html.size() && html.at(j) == QLatin1Char('/'))
                ++j;
            qsizetype const nameStart = j;
            while (j < html.size() && (html.at(j).isLetterOrNumber() || html.at(j) == QLatin1Char('!')))
                ++j;
            QString const name = html.mid(nameStart, j - nameStart).toLower();
            if (!tags.contains(name))
                problems << QStringLiteral("unknown tag '<%1' near %2").arg(name, near(i));
            // Skip the tag, its quoted values whole.
            while (j < html.size() && html.at(j) != QLatin1Char('>')) {
                if (html.at(j) == QLatin1Char('"')) {
                    qsizetype const close = html.indexOf(QLatin1Char('"'), j + 1);
                    j = close < 0 ? html.size() : close;
                } else if (html.at(j) == QLatin1Char('<')) {
                    problems << QStringLiteral("'<' inside a tag near %1").arg(near(j));
                }
                ++j;
            }
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('"'))
            problems << QStringLiteral("'%1' in text near %2").arg(c).arg(near(i));
        if (c == QLatin1Char('&')) {
            qsizetype j = i + 1;
            if (j < html.size() && html.at(j) == QLatin1Char('#'))
                ++j;
            qsizetype const start = j;
            while (j < html.size() && html.at(j).isLetterOrNumber())
                ++j;
            if (j == start || j >= html.size() || html.at(j) != QLatin1Char(';'))
                problems << QStringLiteral("'&' that starts no entity near %1").arg(near(i));
        }
        ++i;
    }
    return problems;
}

} // namespace htmllinks
