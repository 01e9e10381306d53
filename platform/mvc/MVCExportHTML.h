#pragma once

#include "PMMVCExport.h"

#include <QHash>
#include <QSet>
#include <QString>

class MVCModel;
class QPixmap;

// The context of one HTML export or printed report: the output directory
// and the file names handed out to the objects.
class PMMVC_EXPORT MVCExportHTML {
public:
    explicit MVCExportHTML(QString const& directory = QString());

    QString getDirectory() const { return stringDirectory; }
    void setDirectory(QString const& directory) { stringDirectory = directory; }

    // The object's page file, relative to the directory: its name + ".html"
    // for a name that is a plain file name. A name with "/", "\", NUL or
    // control characters, an empty name, "." or "..", and a name whose file
    // another object of this export already has (also alike up to case), get
    // a safe distinct file instead; a name longer than 200 UTF-8 bytes is cut
    // to them. One object keeps one file per export.
    QString getPageFileName(MVCModel const* object);
    // The object's picture: "pics/" + the base of its page file + ".png".
    QString getPictureFileName(MVCModel const* object);

    // Writes text (UTF-8) to directory + "/" + fileName; a symbolic link
    // there is replaced by the file. When the file cannot be written, or the
    // directory is empty, it reports "ERROR", "Export...", "Failed to write "
    // + path (fileName without a directory) and counts the failure.
    bool doWritePage(QString const& fileName, QString const& text);
    // Saves a picture as PNG under the directory, replacing a symbolic link
    // there; nothing for a null picture. Failures are not reported, except
    // that an empty directory is reported and counted as doWritePage does.
    bool doWritePicture(QString const& fileName, QPixmap const& pixmap);
    // A class icon, once per export: saved as doWritePicture does unless a
    // file (not a symbolic link) of that name exists, which is kept. Answers
    // whether the icon file is in place.
    bool doWriteIcon(QString const& fileName, QPixmap const& pixmap);
    // Files reported as not written in this export.
    int getFailureCount() const { return nFailures; }

    // Plain text as HTML: & < > " ' become entities.
    static QString escape(QString const& text);
    // A rich text's plain text, escaped: a text with tags
    // (TKRichText::hasTags) loses them and has its entities decoded; any
    // other text is escaped as it is.
    static QString escapeRichText(QString const& richText);
    // A relative file name as a link target (href, src): percent-encoded,
    // "/" kept.
    static QString encodeLink(QString const& fileName);

private:
    QString getFileBase(MVCModel const* object);
    bool doFail(QString const& path);

    QString stringDirectory;
    QHash<MVCModel const*, QString> hashBases;
    // The bases handed out, lower-cased.
    QSet<QString> setTaken;
    // The next suffix to try per lower-cased base, so that many names alike
    // cost one look-up each.
    QHash<QString, int> hashNextSuffix;
    // The class icons handled in this export, and whether each is in place.
    QHash<QString, bool> hashIcons;
    int nFailures = 0;
};
