#include "MVCExportHTML.h"

#include "MVCModel.h"

#include <QFile>
#include <QPixmap>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

namespace {

// A name that can stand as a file name of its own inside the directory.
bool isPlainFileName(QString const& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

} // namespace

MVCExportHTML::MVCExportHTML(QString const& directory) : stringDirectory(directory)
{
    // The fixed pages and pictures of the documentation, and the class icons
    // under "pics", are never an object's file.
    for (char const* name : {"index", "summary", "allobjects-frame", "preview", "qm_diagram", "PMTableNormal",
                             "PMTableDerived", "PMView", "PMProcedure", "PMFunction", "PMTrigger", "PMSequence",
                             "PMDomain", "PMColumn", "PMKey", "PMIndex", "PMReference"})
        setTaken.insert(QString::fromLatin1(name).toLower());
}

QString MVCExportHTML::getFileBase(MVCModel const* object)
{
    auto const found = hashBases.constFind(object);
    if (found != hashBases.constEnd())
        return found.value();
    QString const name = object ? object->getName() : QString();
    QString base = name;
    if (!isPlainFileName(name)) {
        base.clear();
        for (QChar c : name)
            base += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) ? c : QLatin1Char('_');
        if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
            base.prepend(QStringLiteral("object"));
    }
    // Pages of names alike up to case would overwrite each other on some file systems.
    QString candidate = base;
    if (setTaken.contains(candidate.toLower())) {
        int& next = hashNextSuffix[base.toLower()];
        if (next < 2)
            next = 2;
        do
            candidate = base + QLatin1Char('-') + QString::number(next++);
        while (setTaken.contains(candidate.toLower()));
    }
    setTaken.insert(candidate.toLower());
    hashBases.insert(object, candidate);
    return candidate;
}

QString MVCExportHTML::getPageFileName(MVCModel const* object)
{
    return getFileBase(object) + QStringLiteral(".html");
}

QString MVCExportHTML::getPictureFileName(MVCModel const* object)
{
    return QStringLiteral("pics/") + getFileBase(object) + QStringLiteral(".png");
}

bool MVCExportHTML::doWritePage(QString const& fileName, QString const& text)
{
    QString const path = stringDirectory + QLatin1Char('/') + fileName;
    QFile file(path);
    QByteArray const data = text.toUtf8();
    bool const written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() &&
                         file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        ++nFailures;
        MVCModel::doMessageBox(nullptr, QStringLiteral("ERROR"), QStringLiteral("Export..."),
                               QStringLiteral("Failed to write ") + path);
        return false;
    }
    return true;
}

bool MVCExportHTML::doWritePicture(QString const& fileName, QPixmap const& pixmap)
{
    return pixmap.save(stringDirectory + QLatin1Char('/') + fileName, "PNG");
}

QString MVCExportHTML::escape(QString const& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString MVCExportHTML::escapeRichText(QString const& richText)
{
    if (!Qt::mightBeRichText(richText))
        return escape(richText);
    return escape(QTextDocumentFragment::fromHtml(richText).toPlainText());
}

QString MVCExportHTML::encodeLink(QString const& fileName)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName, "/-._~"));
}
