/*
 * Builds the HTML text of an object page from fixed pieces, with title, class name, caption and
 * picture size filled in, and gives tests a temporary folder with an exporter on it. The pieces
 * join in order: head, navigation, sections that sectionEnd closes, then footer, which closes the
 * elements head and navigation leave open. ExportFolder reads back what was written to the folder,
 * and hostileNames pairs raw names with their text in a page.
 */
#pragma once

#include "Diagnostics.h"
#include "TestSupport.h"
#include "MVCExportHTML.h"
#include "VTLReport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

// The fixed pieces of an object page, written out as a browser receives
// them, and an export folder to write pages into.
namespace pagesupport {

// The title goes in as given, with a blank on either side; nothing is escaped here, so an expected
// page needs the escaped form passed in.
inline QString head(QString const& title)
{
    return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                          "<html>\n"
                          "<head>\n"
                          "    <meta NAME=\"keywords\" CONTENT=\"Quillmere\">\n"
                          "    <meta NAME=\"description\" CONTENT=\"Documentation page\">\n"
                          "    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf8\" /> \n"
                          "    <LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"stylesheet.css\" TITLE=\"Style\">\n"
                          "    <title> ") +
           title + QStringLiteral(" </title>\n</head>\n");
}

// className is the base name of a picture in the pics folder: PMView gives pics/PMView.png.
inline QString navigation(QString const& className)
{
    return QStringLiteral("<BODY BGCOLOR=\"white\">\n"
                          "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">\n"
                          "<tr bgcolor=\"#E5E5E5\" CLASS=\"TableRowColor\">\n"
                          "<td valign=center>\n"
                          "<a href=\"summary.html\">\n"
                          "<font color=\"#004faf\">Home</font></a>\n"
                          "</td>\n"
                          "<td align=\"right\" valign=\"center\"><img src=\"pics/") +
           className +
           QStringLiteral(".png\" align=\"right\"  border=\"0\"></td>\n"
                          "</tr>\n"
                          "</table>\n"
                          "<br>\n");
}

inline QString const footer = QStringLiteral(
    "<P>\n<br>\n<HR>\n<P>\n"
    "  <table width=100% cellspacing=0 border=0>\n"
    "   <tr><td align=right><div align=right> created using Quillmere Software</div></td></tr>\n"
    "  </table>\n"
    "</body>\n"
    "</html>");

// Opens a table and writes a caption row spanning two columns; the table stays open for further
// rows until sectionEnd.
inline QString section(QString const& caption)
{
    return QStringLiteral("       <BR>\n"
                          "       <TABLE BORDER=\"1\" WIDTH=\"100%\" CELLPADDING=\"3\" CELLSPACING=\"0\" SUMMARY=\"\">\n"
                          "       <TR BGCOLOR=\"#CCCCFF\" CLASS=\"TableHeadingColor\">\n"
                          "       <TH ALIGN=\"left\" COLSPAN=\"2\">\n"
                          "       <B>") +
           caption + QStringLiteral("</B></TH></TR>\n");
}

inline QString const sectionEnd = QStringLiteral("       </TABLE>\n");

inline QString picture(QString const& file, int width, int height)
{
    return QStringLiteral("<div style=\"text-align: right;\"><img src=\"") + file +
           QStringLiteral("\" title=\"\"alt=\"\" style=\"width: ") + QString::number(width) +
           QStringLiteral("px; height: ") + QString::number(height) +
           QStringLiteral("px;\" align=\"middle\"><br></div>\n");
}

// A folder with its "pics" subfolder, as the export makes it before the
// object pages, and the export context on it.
struct ExportFolder {
    ExportFolder() { QDir(dir.path()).mkpath(QStringLiteral("pics")); }
    // Declared before exporter, which is built from its path. Members are destroyed in reverse, so
    // the folder is removed after the exporter is gone.
    QTemporaryDir dir;
    MVCExportHTML exporter{dir.path()};
    QString path(QString const& name) const { return dir.path() + QLatin1Char('/') + name; }
    bool exists(QString const& name) const { return QFile::exists(path(name)); }
    QString read(QString const& name) const
    {
        QFile file(path(name));
        // A file that cannot be opened reads as an empty string, as an empty file does; exists()
        // tells a missing file from an empty one.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Every file below the folder, relative to it, sorted.
    QStringList files() const
    {
        QStringList list;
        QDir const root(dir.path());
        // Top-level names come first and those in pics after, each group sorted by itself: z.html
        // stands before pics/a.png.
        for (QString const& name : root.entryList(QDir::Files, QDir::Name))
            list << name;
        for (QString const& name : QDir(path(QStringLiteral("pics"))).entryList(QDir::Files, QDir::Name))
            list << QStringLiteral("pics/") + name;
        return list;
    }
};

// Names that must reach a page only escaped, with the escaped form.
struct HostileName {
    char const* name;
    char const* escaped;
};
// The last three rows have no character that HTML escaping changes, so both forms are equal. A %1
// would be replaced if the name became part of a string on which QString::arg is called later.
inline HostileName const hostileNames[] = {
    {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"say \"hi\"", "say &quot;hi&quot;"},
    {"R&D", "R&amp;D"},
    {"%1 %2", "%1 %2"},
    {"../x", "../x"},
    {"a/b", "a/b"},
};

} // namespace pagesupport
