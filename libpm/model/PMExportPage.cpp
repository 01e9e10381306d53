/*
 * Supplies the building blocks of the HTML documentation pages: head, headings, section tables,
 * pictures and the final write. The text builders only return strings, which the caller joins in
 * page order; an opened heading list, section table or page body is closed by a separate call. The
 * textOnly flag selects between a printed report, where pictures are registered with VTLReport,
 * and file export, where pages, pictures and icons go through the exporter. Picture files and the
 * elements that show them get their names from the same function, so the two match.
 */
#include "PMExportPage.h"

#include <algorithm>

#include "DObject.h"
#include "MVCExportHTML.h"
#include "MVCGui.h"
#include "MVCModel.h"
#include "VTLReport.h"

#include <QPainter>

namespace PMExportPage {

QString getHead(MVCModel const* object, bool textOnly)
{
    QString text = QStringLiteral(
                       "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                       "<html>\n"
                       "<head>\n"
                       "    <meta NAME=\"keywords\" CONTENT=\"Quillmere\">\n"
                       "    <meta NAME=\"description\" CONTENT=\"Documentation page\">\n"
                       "    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf8\" /> \n"
                       "    <LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"stylesheet.css\" TITLE=\"Style\">\n"
                       "    <title> ") +
                   MVCExportHTML::escape(object->getName()) + QStringLiteral(" </title>\n</head>\n");
    // Text-only output stops after the head and has no body tag; the body opened below is closed
    // by getFooter.
    if (textOnly)
        return text;
    text += QStringLiteral("<BODY BGCOLOR=\"white\">\n"
                           "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">\n"
                           "<tr bgcolor=\"#E5E5E5\" CLASS=\"TableRowColor\">\n"
                           "<td valign=center>\n"
                           "<a href=\"summary.html\">\n"
                           "<font color=\"#004faf\">Home</font></a>\n"
                           "</td>\n"
                           "<td align=\"right\" valign=\"center\"><img src=\"") +
            MVCExportHTML::encodeLink(QStringLiteral("pics/") + object->getClassName() + QStringLiteral(".png")) +
            QStringLiteral("\" align=\"right\"  border=\"0\"></td>\n"
                           "</tr>\n"
                           "</table>\n"
                           "<br>\n");
    return text;
}

QString getHeading(QString const& indent, QString const& title, QString const& comment, QString const& annotation,
                   QString const& description)
{
    // The Comment block is written even when the comment is empty, unlike the two below. The title
    // goes in as given, while the other texts are escaped here.
    QString text = indent + QStringLiteral("<H2> ") + title + QStringLiteral("</H2>\n") + indent +
                   QStringLiteral("<HR>\n") + indent + QStringLiteral("<DL>\n") + indent +
                   QStringLiteral("<PRE> Comment \n") + indent + MVCExportHTML::escape(comment.trimmed()) +
                   QStringLiteral("</PRE>\n");
    if (!annotation.isEmpty())
        text += QStringLiteral("       <PRE> Annotation \n       ") +
                MVCExportHTML::escapeRichText(annotation).trimmed() + QStringLiteral("</PRE>\n");
    if (!description.isEmpty())
        text += QStringLiteral("       <PRE> Description \n       ") +
                MVCExportHTML::escapeRichText(description).trimmed() + QStringLiteral("</PRE>");
    return text;
}

QString getHeadingEnd(QString const& indent)
{
    return indent + QStringLiteral("</DL>\n") + indent + QStringLiteral("<P>\n") + indent + QStringLiteral("<P>\n");
}

QString getSectionStart(QString const& caption)
{
    // Leaves the table open for getSectionRow calls and needs getSectionEnd after them. The
    // caption spans the two cells of a row and is inserted unescaped.
    return QStringLiteral("       <BR>\n"
                          "       <TABLE BORDER=\"1\" WIDTH=\"100%\" CELLPADDING=\"3\" CELLSPACING=\"0\" SUMMARY=\"\">\n"
                          "       <TR BGCOLOR=\"#CCCCFF\" CLASS=\"TableHeadingColor\">\n"
                          "       <TH ALIGN=\"left\" COLSPAN=\"2\">\n"
                          "       <B>") +
           caption + QStringLiteral("</B></TH></TR>\n");
}

QString getSectionEnd()
{
    return QStringLiteral("       </TABLE>\n");
}

QString getSectionRow(QString const& label, QString const& value)
{
    // Neither text is escaped here, so a plain label or value from the model has to be escaped
    // before the call.
    return QStringLiteral("       <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n           <TD>") + label +
           QStringLiteral("</TD><TD>") + value + QStringLiteral("</TD></TR>\n");
}

QString getFooter()
{
    return QStringLiteral("<P>\n<br>\n<HR>\n<P>\n"
                          "  <table width=100% cellspacing=0 border=0>\n"
                          "   <tr><td align=right><div align=right> created using Quillmere Software</div></td></tr>\n"
                          "  </table>\n"
                          "</body>\n"
                          "</html>");
}

QPixmap getPicture(DObject* object)
{
    // Pixmaps need a GUI application.
    if (!MVCGui::hasGui())
        return QPixmap();
    QRect const rect = object->boundingRect();
    // The width is settled first and the height then gets what the pixel budget leaves: at 8192
    // wide that is 16777216 / 8192 = 2048 rows, while at 2048 or less the side limit of 8192
    // applies. The lower bound of 1 also keeps the division from meeting a zero width.
    int const width = qBound(1, rect.width(), pictureLimit);
    int const height = qBound(1, rect.height(), std::min(pictureLimit, picturePixels / width));
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // Moves the object's top left corner to the picture's origin, since objects draw in diagram
    // coordinates. What lies beyond the limited size is cut off, not scaled.
    painter.translate(-rect.left(), -rect.top());
    object->doPaint(&painter, DObject::PaintWhole);
    painter.end();
    return picture;
}

QString getPictureElement(QString const& fileName, QPixmap const& picture)
{
    // A missing picture takes the place of an empty one.
    return QStringLiteral("<div style=\"text-align: right;\"><img src=\"") + MVCExportHTML::encodeLink(fileName) +
           QStringLiteral("\" title=\"\"alt=\"\" style=\"width: ") + QString::number(std::max(1, picture.width())) +
           QStringLiteral("px; height: ") + QString::number(std::max(1, picture.height())) +
           QStringLiteral("px;\" align=\"middle\"><br></div>\n");
}

QString getPictureFileName(MVCExportHTML* exporter, MVCModel const* object)
{
    if (exporter)
        return exporter->getPictureFileName(object);
    // A printed page without an export context names the picture as it is.
    return QStringLiteral("pics/") + object->getName() + QStringLiteral(".png");
}

void doPublishPicture(MVCExportHTML* exporter, MVCModel const* object, QPixmap const& picture, bool textOnly)
{
    // A null picture is what getPicture gives without a GUI, so such an export still produces its
    // pages, only without picture files.
    if (picture.isNull())
        return;
    QString const fileName = getPictureFileName(exporter, object);
    if (textOnly)
        VTLReport::setPixmap(fileName, picture);
    else if (exporter)
        exporter->doWritePicture(fileName, picture);
}

void doWriteClassIcon(MVCExportHTML* exporter, MVCModel const* object, bool textOnly)
{
    if (textOnly || !exporter || !MVCGui::hasGui())
        return;
    exporter->doWriteIcon(QStringLiteral("pics/") + object->getClassName() + QStringLiteral(".png"), object->getIcon());
}

QString getBoxPicture(MVCExportHTML* exporter, DObject* object, bool textOnly)
{
    // The picture is drawn once and used twice, for publishing and for the size in the element.
    // The element is returned even when the picture is null.
    QPixmap const picture = getPicture(object);
    doPublishPicture(exporter, object, picture, textOnly);
    doWriteClassIcon(exporter, object, textOnly);
    return getPictureElement(getPictureFileName(exporter, object), picture);
}

QString doWritePage(MVCExportHTML* exporter, MVCModel const* object, QString const& text, bool textOnly)
{
    if (textOnly)
        return text;
    // In file mode an empty result means failure, either because there is no exporter or because
    // the write did not succeed; callers can test for it.
    if (!exporter || !exporter->doWritePage(exporter->getPageFileName(object), text))
        return QString();
    return text;
}

} // namespace PMExportPage
