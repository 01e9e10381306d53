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
    // a safe distinct file instead. One object keeps one file per export.
    QString getPageFileName(MVCModel const* object);
    // The object's picture: "pics/" + the base of its page file + ".png".
    QString getPictureFileName(MVCModel const* object);

    // Writes text (UTF-8) to directory + "/" + fileName. When the file cannot
    // be written it reports "ERROR", "Export...", "Failed to write " + path
    // and counts the failure.
    bool doWritePage(QString const& fileName, QString const& text);
    // Saves a picture as PNG under the directory; failures are not reported.
    bool doWritePicture(QString const& fileName, QPixmap const& pixmap);
    // Pages that could not be written in this export.
    int getFailureCount() const { return nFailures; }

    // Plain text as HTML: & < > " ' become entities.
    static QString escape(QString const& text);
    // A rich text's plain text (tags removed, entities decoded), escaped.
    static QString escapeRichText(QString const& richText);
    // A relative file name as a link target (href, src): percent-encoded,
    // "/" kept.
    static QString encodeLink(QString const& fileName);

private:
    QString getFileBase(MVCModel const* object);

    QString stringDirectory;
    QHash<MVCModel const*, QString> hashBases;
    // The bases handed out, lower-cased.
    QSet<QString> setTaken;
    // The next suffix to try per lower-cased base, so that many names alike
    // cost one look-up each.
    QHash<QString, int> hashNextSuffix;
    int nFailures = 0;
};
