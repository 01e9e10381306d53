/*
 * Builds the HTML documentation of a model: a frame set, a style sheet, a summary, a list of
 * objects and the pages of the objects themselves. doExportHTML() runs the whole export with one
 * MVCExportHTML, which writes the files and counts the failures, so a failed page does not stop
 * the later ones. The methods for the summary, the list and the details also return their HTML,
 * and with textOnly set the summary and the list write no file; the printed report takes its pages
 * that way. File names, frame names and picture paths are repeated in several strings here and
 * have to stay in step.
 */
#include "PMModel.h"

#include "DDiagramEditor.h"
#include "MVCExportHTML.h"
#include "MVCGui.h"
#include "VTLReport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The head that the frame set, the summary and the object list share.
QString pageHead(QString const& description, QString const& title, bool favicons, bool styleSheet)
{
    // Description and title go into the markup unescaped, which suits the fixed texts that the
    // callers here pass; text from a model would have to be escaped first.
    QString head = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                                  "<html>\n"
                                  "<head>\n");
    // Only the object list asks for the icons; the frame set does without the style sheet as well.
    if (favicons)
        head += QStringLiteral("    <link rel=\"icon\" href=\"favicon.ico\" type=\"image/ico\" />\n"
                               "    <link rel=\"shortcut icon\" href=\"/favicon.ico\" type=\"image/ico\" />\n");
    head += QStringLiteral("    <meta NAME=\"keywords\" CONTENT=\"Quillmere\">\n"
                           "    <meta NAME=\"description\" CONTENT=\"") +
            description +
            QStringLiteral("\">\n"
                           "    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf8\" /> \n"
                           "    <title> ") +
            title + QStringLiteral(" </title>\n");
    if (styleSheet)
        head += QStringLiteral(
            "    <LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"stylesheet.css\" TITLE=\"Style\">\n");
    head += QStringLiteral("</head>\n");
    return head;
}

// The two sources are the file names that getExportObjectsList() and getExportModelDetails()
// write. The frame name "classFrame" is the target of each link in the object list, so that a
// click there replaces the summary on the right; renaming it on one side only would open the pages
// elsewhere.
QString frameSet()
{
    return pageHead(QStringLiteral("Documentation page"), QStringLiteral("Documentation"), false, false) +
           QStringLiteral("<FRAMESET cols=\"20%,80%\" title=\"\">\n"
                          "<FRAME src=\"allobjects-frame.html\" name=\"objectsFrame\" title=\"All objects\">\n"
                          "<FRAME src=\"summary.html\" name=\"classFrame\" title=\"Summary objects\" "
                          "scrolling=\"yes\">\n"
                          "</FRAMESET>\n"
                          "</html>");
}

// Written once per export as stylesheet.css, the name that pageHead() links to. Classes such as
// TableRowColor and FrameItemFont are set in the markup below, so rename them in both places.
QString const styleSheet = QStringLiteral(
    "/* Quillmere style sheet */\n"
    "\n"
    "/* Define colors, fonts and other style attributes here to override the defaults */\n"
    "\n"
    "/* Page background color */\n"
    "body { background-color: #FFFFFF }\n"
    "\n"
    "/* Headings */\n"
    "h1 { font-size: 145% }\n"
    "\n"
    "/* Table colors */\n"
    ".TableHeadingColor     { background: #CCCCFF } /* Dark mauve */\n"
    ".TableSubHeadingColor  { background: #EEEEFF } /* Light mauve */\n"
    ".TableRowColor         { background: #FFFFFF } /* White */\n"
    "\n"
    "/* Font used in left-hand frame lists */\n"
    ".FrameTitleFont   { font-size: 100%; font-family: Helvetica, Arial, sans-serif }\n"
    ".FrameHeadingFont { font-size:  90%; font-family: Helvetica, Arial, sans-serif }\n"
    ".FrameItemFont    { font-size:  90%; font-family: Helvetica, Arial, sans-serif }\n"
    "\n"
    "/* Navigation bar fonts and colors */\n"
    ".NavBarCell1    { background-color:#EEEEFF;} /* Light mauve */\n"
    ".NavBarCell1Rev { background-color:#00008B;} /* Dark Blue */\n"
    ".NavBarFont1    { font-family: Arial, Helvetica, sans-serif; color:#000000;}\n"
    ".NavBarFont1Rev { font-family: Arial, Helvetica, sans-serif; color:#FFFFFF;}\n"
    "\n"
    ".NavBarCell2    { font-family: Arial, Helvetica, sans-serif; background-color:#FFFFFF;}\n"
    ".NavBarCell3    { font-family: Arial, Helvetica, sans-serif; background-color:#FFFFFF;}\n");

// Opens a row that the user of this text must close; summaryRow() does so after its two cells.
QString const rowStart = QStringLiteral("       <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n");
// This indent and the next one shape only the source text of the page; a browser shows the rows
// alike.
QString const wideIndent = QString(13, QLatin1Char(' '));
QString const tabIndent = QStringLiteral("        \t");

// One summary row: label and value as given (the value is HTML already).
QString summaryRow(QString const& indent, QString const& label, QString const& value)
{
    return rowStart + indent + QStringLiteral("<TD> ") + label + QStringLiteral(" </TD>\n <TD> ") + value +
           QStringLiteral(" </TD>\n       </TR>\n");
}

QString dateText(QDateTime const& date)
{
    // A null date leaves its cell in the summary blank.
    return date.isNull() ? QString() : date.toString(Qt::TextDate);
}

// The objects of a kind in the model's order, at any depth.
ModelList objectsOf(PMModel const* model, char const* className)
{
    return model->getModels(QString(), QString(), QLatin1String(className), -1);
}

// Collects one entry per object, in the order of objectsOf(), even if an object returns an empty
// text. Whether a file is written is decided in the object's own getExportDescription(), which
// gets exporter and textOnly unchanged.
QStringList pagesOf(PMModel const* model, char const* className, MVCExportHTML* exporter, bool textOnly)
{
    QStringList pages;
    for (MVCModel* object : objectsOf(model, className))
        pages.append(object->getExportDescription(exporter, textOnly));
    return pages;
}

} // namespace

// Writes the general pages and returns an empty text in either case, so success can be read only
// from the exporter's failure count. Without an exporter nothing happens.
QString PMModel::getExportDescription(MVCExportHTML* exporter)
{
    if (!exporter)
        return QString();
    getExportModelDetails(exporter, false);
    getExportObjectsList(exporter, false);
    // The style sheet is tried only once index.html has been written; the summary and the object
    // list have had their turn by then.
    if (exporter->doWritePage(QStringLiteral("index.html"), frameSet()))
        exporter->doWritePage(QStringLiteral("stylesheet.css"), styleSheet);
    return QString();
}

// Builds the summary and then takes one of three ways. With textOnly it returns the page and
// writes no file; with neither textOnly nor an exporter it just returns the page; otherwise it
// writes summary.html and the pictures, and returns an empty text if the page could not be
// written.
QString PMModel::getExportModelDetails(MVCExportHTML* exporter, bool textOnly)
{
    using E = MVCExportHTML;
    QString page = pageHead(QStringLiteral("Summary page"), QStringLiteral("Summary"), false, true);
    page += QStringLiteral("<BODY BGCOLOR=\"white\">\n"
                           "<BR>\n"
                           " <BR>\n"
                           " <BR>\n"
                           "<TABLE BORDER=\"1\" WIDTH=\"100%\" CELLPADDING=\"3\" CELLSPACING=\"0\" SUMMARY=\"\">\n"
                           "       <TR BGCOLOR=\"#CCCCFF\" CLASS=\"TableHeadingColor\">\n"
                           "       <TH ALIGN=\"left\" COLSPAN=\"2\"><FONT SIZE=\"+2\">\n"
                           "       <B>Model Summary</B></FONT></TH></TR>\n");
    // Both paths are relative to summary.html and must match the names given to doWritePicture()
    // and VTLReport::setPixmap() below.
    page += summaryRow(tabIndent, QStringLiteral("Preview"),
                       QStringLiteral("<A HREF=pics/qm_diagram.png> <IMG SRC=pics/preview.png > </A>"));
    // summaryRow() inserts its value as it stands, so text from the model is escaped here, while
    // the preview above is passed as markup.
    page += summaryRow(wideIndent, QStringLiteral("Name"), E::escape(getName()));
    page += summaryRow(wideIndent, QStringLiteral("DataBase Type"), E::escape(getDatabaseType()));
    page += summaryRow(tabIndent, QStringLiteral("DataBase"), E::escape(getDatabaseName()));
    page += rowStart + QStringLiteral("  </TR>\n <TD> </TD>\n");
    page += summaryRow(tabIndent, QStringLiteral("Author"), E::escape(getAuthor()));
    page += summaryRow(tabIndent, QStringLiteral("Version"), E::escape(getModelVersion()));
    page += summaryRow(tabIndent, QStringLiteral("Created"), E::escape(dateText(getCreationDate())));
    page += summaryRow(tabIndent, QStringLiteral("Modification"), E::escape(dateText(getModificationDate())));
    page += QStringLiteral("</TABLE>\n</BODY>\n</html>");

    QImage const preview = getPreview();
    if (textOnly || !exporter) {
        // No picture file is made in this mode, so the preview is handed to VTLReport under the
        // same path that the IMG tag names.
        if (textOnly && !preview.isNull())
            VTLReport::setPixmap(QStringLiteral("pics/preview.png"), QPixmap::fromImage(preview));
        return page;
    }
    // Without a folder the page writer reports the failure; nothing is made
    // in the current directory. A "pics" that is a symbolic link is replaced
    // by a folder of the export's own, as its files are.
    if (!exporter->getDirectory().isEmpty()) {
        QDir directory(exporter->getDirectory());
        // This test has to come before exists(), which follows links: a link to some other folder
        // would pass for the export's own, and the pictures would land there. remove() deletes the
        // link, not its target.
        if (QFileInfo(directory.filePath(QStringLiteral("pics"))).isSymLink())
            directory.remove(QStringLiteral("pics"));
        // mkdir() makes a single level only, so the export folder must exist by now;
        // doExportHTML() sees to that with mkpath().
        if (!directory.exists(QStringLiteral("pics")))
            directory.mkdir(QStringLiteral("pics"));
    }
    // A summary that cannot be written also ends the work on its pictures.
    if (!exporter->doWritePage(QStringLiteral("summary.html"), page))
        return QString();
    // Pictures need a GUI application.
    if (!MVCGui::hasGui())
        return page;
    if (!preview.isNull())
        exporter->doWritePicture(QStringLiteral("pics/preview.png"), QPixmap::fromImage(preview));
    DDiagramEditorCanvas* canvas = getEditorContainer();
    // An open editor draws the diagram as it is now; without one the picture stored in the model
    // has to do.
    QPixmap const picture = canvas ? canvas->doCreatePixmap() : QPixmap::fromImage(getPicture());
    if (!picture.isNull())
        exporter->doWritePicture(QStringLiteral("pics/qm_diagram.png"), picture);
    return page;
}

// Builds the left-hand page from the table of sections, with a link for each object. Without an
// exporter, or with textOnly, the page is only returned; if writing it fails, the result is empty.
QString PMModel::getExportObjectsList(MVCExportHTML* exporter, bool textOnly)
{
    struct Section {
        char const* title;
        char const* className;
        // Null marks a kind that is listed without asking the model, and whose heading appears
        // even when it has no objects.
        bool (PMModel::*supported)();
        char const* lead;
        // Number of blanks before the opening tags of the section; like lead, it affects only the
        // source text.
        int indent;
    };
    // The order here is the order on the page. A kind added here also needs a details method that
    // doExportHTML() and doPrintReport() call, or its objects are listed without their details.
    static Section const sections[] = {
        {"Tables", "PMTableNormal", nullptr, "", 3},
        {"Views", "PMView", &PMModel::getSupportsViews, "", 6},
        {"Procedures", "PMProcedure", &PMModel::getSupportsProcedures, "", 2},
        {"Functions", "PMFunction", &PMModel::getSupportsFunctions, " ", 2},
        {"Sequences", "PMSequence", &PMModel::getSupportsSequences, "", 2},
        {"Triggers", "PMTrigger", &PMModel::getSupportsTriggers, "", 2},
        {"Domains", "PMDomain", &PMModel::getSupportsDomains, "", 2},
        {"Inheritances", "PMTableDerived", &PMModel::getSupportsInheritance, "", 2},
    };
    // The page writers name their files through the same context.
    MVCExportHTML local;
    MVCExportHTML* names = exporter ? exporter : &local;
    QString text = pageHead(QStringLiteral("All objects page"), QStringLiteral("All objects"), true, true);
    for (Section const& section : sections) {
        if (section.supported && !(this->*section.supported)())
            continue;
        ModelList const objects = objectsOf(this, section.className);
        // A model with neither tables nor views still gets the heading "All Tables", but no "All
        // Views", even if it supports views.
        if (section.supported && objects.isEmpty())
            continue;
        QString const n(section.indent, QLatin1Char(' '));
        text += QLatin1String(section.lead) + QStringLiteral("<BODY BGCOLOR=\"white\">\n");
        text += n + QStringLiteral("<FONT size=\"+1\" CLASS=\"FrameHeadingFont\">\n");
        text += n + QStringLiteral("<B>All ") + QLatin1String(section.title) + QStringLiteral("</B></FONT>\n");
        text += n + QStringLiteral("<BR>\n");
        text += n + QStringLiteral("<TABLE BORDER=\"0\" WIDTH=\"100%\" SUMMARY=\"\">\n");
        text += n + QStringLiteral("<TR>\n");
        text += n + QStringLiteral("<TD NOWRAP><FONT CLASS=\"FrameItemFont\">\n");
        // The file name is encoded for use in a link, the object's name is escaped for use as
        // text; the two are not interchangeable.
        for (MVCModel* object : objects)
            text += QStringLiteral("       <A HREF=\"") + MVCExportHTML::encodeLink(names->getPageFileName(object)) +
                    QStringLiteral("\" title=\"class in &lt;Unnamed&gt;\" target=\"classFrame\">") +
                    MVCExportHTML::escape(object->getName()) + QStringLiteral("</A><BR>\n");
        text += QStringLiteral("  </FONT></TD>\n  </TR>\n  </TABLE>\n");
    }
    text += QStringLiteral("</BODY>\n</html>");
    if (textOnly || !exporter)
        return text;
    if (!exporter->doWritePage(QStringLiteral("allobjects-frame.html"), text))
        return QString();
    return text;
}

// This method and the seven after it differ only in the class name. They do not ask whether the
// model supports the kind, as the object list does. Their signatures must stay alike, since
// doPrintReport() calls them through one type of member pointer.
QStringList PMModel::getExportTablesDetails(MVCExportHTML* exporter, bool textOnly)
{
    return pagesOf(this, "PMTableNormal", exporter, textOnly);
}

QStringList PMModel::getExportInheritancesDetails(MVCExportHTML* exporter, bool textOnly)
{
    return pagesOf(this, "PMTableDerived", exporter, textOnly);
}

QStringList PMModel::getExportViewsDetails(MVCExportHTML* exporter, bool textOnly)
{
    return pagesOf(this, "PMView", exporter, textOnly);
}

QStringList PMModel::getExportProceduresDetails(MVCExportHTML* exporter, bool textOnly)
{
    return pagesOf(this, "PMProcedure", exporter, textOnly);
}

QStringList PMModel::getExportFunctionsDetails(MVCExportHTML* exporter, bool textOnly)
{
    return pagesOf(this, "PMFunction", exporter, textOnly);
}

QStringList PMModel::getExportTriggersDetails(MVCExportHTML* exporter, bool textOnly)
{
    return pagesOf(this, "PMTrigger", exporter, textOnly);
}

QStringList PMModel::getExportSequencesDetails(MVCExportHTML* exporter, bool textOnly)
{
    return pagesOf(this, "PMSequence", exporter, textOnly);
}

QStringList PMModel::getExportDomainsDetails(MVCExportHTML* exporter, bool textOnly)
{
    return pagesOf(this, "PMDomain", exporter, textOnly);
}

// Returns true only if the exporter counted no failure; an empty directory is refused before
// anything is created.
bool PMModel::doExportHTML(QString const& directory)
{
    if (directory.isEmpty())
        return false;
    // Makes missing parent folders too, and accepts a folder that is already there.
    QDir().mkpath(directory);
    // One exporter serves the whole run: its failure count covers all the steps below, and the
    // links in the object list get their file names from the same object that the detail pages
    // receive.
    MVCExportHTML exporter(directory);
    getExportDescription(&exporter);
    getExportTablesDetails(&exporter, false);
    getExportInheritancesDetails(&exporter, false);
    getExportViewsDetails(&exporter, false);
    getExportProceduresDetails(&exporter, false);
    getExportFunctionsDetails(&exporter, false);
    getExportTriggersDetails(&exporter, false);
    getExportSequencesDetails(&exporter, false);
    getExportDomainsDetails(&exporter, false);
    return exporter.getFailureCount() == 0;
}

void PMModel::slotExportHTML()
{
    // The dialog needs a widget application.
    if (!MVCGui::hasWidgets())
        return;
    QString const directory =
        QFileDialog::getExistingDirectory(nullptr, QString(), QString(), QFileDialog::ShowDirsOnly);
    // The dialog returns an empty text when the user cancels it.
    if (directory.isEmpty())
        return;
    doExportHTML(directory);
}
