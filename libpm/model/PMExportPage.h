#pragma once

#include "PMExport.h"

#include <QPixmap>
#include <QString>

class DObject;
class MVCExportHTML;
class MVCModel;

// Pieces shared by the objects' documentation pages. Every text of the
// model that goes into a page is escaped here or by the caller.
namespace PMExportPage {

// The page head; in file mode followed by the navigation bar with the Home
// link and the object's class icon.
PM_EXPORT QString getHead(MVCModel const* object, bool textOnly);
// indent + "<H2> " + title + "</H2>", the rule, the list opening and the
// Comment block (comment trimmed), then the Annotation and Description
// blocks of the texts that are not empty. title is escaped by the caller.
PM_EXPORT QString getHeading(QString const& indent, QString const& title, QString const& comment,
                             QString const& annotation, QString const& description);
// indent + "</DL>", then two paragraph marks.
PM_EXPORT QString getHeadingEnd(QString const& indent);
// The opening of a section table with its caption row.
PM_EXPORT QString getSectionStart(QString const& caption);
PM_EXPORT QString getSectionEnd();
// One cell of label and value in a section table; value is HTML.
PM_EXPORT QString getSectionRow(QString const& label, QString const& value);
// The page's last lines in file mode.
PM_EXPORT QString getFooter();

// The picture of a diagram object as the diagram draws it: its bounding
// rectangle on white, from its top left corner, each side at most
// pictureLimit pixels and at most picturePixels pixels in all (64 MB).
// A null picture without a GUI application.
constexpr int pictureLimit = 8192;
constexpr int picturePixels = 16 * 1024 * 1024;
PM_EXPORT QPixmap getPicture(DObject* object);
// The right-aligned picture element of a page, ended by "</div>\n"; a null
// picture is given as 1 x 1 pixels.
PM_EXPORT QString getPictureElement(QString const& fileName, QPixmap const& picture);
// The file the page's picture of the object has, relative to the page.
PM_EXPORT QString getPictureFileName(MVCExportHTML* exporter, MVCModel const* object);
// File mode: writes the picture under its file name; text-only mode
// registers it for the printed report under the same name. Nothing for a
// null picture.
PM_EXPORT void doPublishPicture(MVCExportHTML* exporter, MVCModel const* object, QPixmap const& picture,
                                bool textOnly);
// File mode: writes the class icon as "pics/" + class name + ".png" unless
// that file exists, once per export (MVCExportHTML::doWriteIcon). Nothing in
// text-only mode or without a GUI application.
PM_EXPORT void doWriteClassIcon(MVCExportHTML* exporter, MVCModel const* object, bool textOnly);
// The picture block of a box's page: draws the box (getPicture), publishes
// the picture and writes the class icon, and answers the picture element.
PM_EXPORT QString getBoxPicture(MVCExportHTML* exporter, DObject* object, bool textOnly);
// File mode: writes the page under the object's page file name and answers
// it, or the empty text when it cannot be written (reported). Text-only
// mode answers the text.
PM_EXPORT QString doWritePage(MVCExportHTML* exporter, MVCModel const* object, QString const& text, bool textOnly);

} // namespace PMExportPage
