#include "MVCExportHTML.h"

#include "MVCModel.h"

#include "TKRichText.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QUrl>

namespace {

// The UTF-8 size of the longest base a file name gets, so that with a
// suffix and an extension it stays below the file systems' 255 bytes.
constexpr int maxBaseBytes = 200;

// A name that can stand as a file name of its own inside the directory.
bool isPlainFileName(QString const& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        QChar const c = name[i];
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
        // A lone surrogate has no UTF-8 form.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// The name's longest start whose UTF-8 form has at most maxBaseBytes bytes,
// cut between code points.
QString cutToFileNameSize(QString const& name)
{
    int bytes = 0;
    for (qsizetype i = 0; i < name.size();) {
        char16_t const c = name[i].unicode();
        bool const pair = QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        int const size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + size > maxBaseBytes)
            return name.left(i);
        bytes += size;
        i += pair ? 2 : 1;
    }
    return name;
}

// Removes a symbolic link at path, so that writing there makes a file in
// its place instead of following the link. False when the link stays.
bool removeLink(QString const& path)
{
    return !QFileInfo(path).isSymLink() || QFile::remove(path);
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
    base = cutToFileNameSize(base);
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
    // Without a directory the path would name a file at the root.
    if (stringDirectory.isEmpty())
        return doFail(fileName);
    QString const path = stringDirectory + QLatin1Char('/') + fileName;
    if (!removeLink(path))
        return doFail(path);
    QFile file(path);
    QByteArray const data = text.toUtf8();
    bool const written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() &&
                         file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        return doFail(path);
    return true;
}

bool MVCExportHTML::doFail(QString const& path)
{
    ++nFailures;
    MVCModel::doMessageBox(nullptr, QStringLiteral("ERROR"), QStringLiteral("Export..."),
                           QStringLiteral("Failed to write ") + path);
    return false;
}

bool MVCExportHTML::doWritePicture(QString const& fileName, QPixmap const& pixmap)
{
    if (stringDirectory.isEmpty())
        return doFail(fileName);
    if (pixmap.isNull())
        return false;
    QString const path = stringDirectory + QLatin1Char('/') + fileName;
    return removeLink(path) && pixmap.save(path, "PNG");
}

bool MVCExportHTML::doWriteIcon(QString const& fileName, QPixmap const& pixmap)
{
    auto const found = hashIcons.constFind(fileName);
    if (found != hashIcons.constEnd())
        return found.value();
    QFileInfo const existing(stringDirectory + QLatin1Char('/') + fileName);
    bool const inPlace = (!stringDirectory.isEmpty() && !existing.isSymLink() && existing.exists()) ||
                         doWritePicture(fileName, pixmap);
    hashIcons.insert(fileName, inPlace);
    return inPlace;
}

QString MVCExportHTML::escape(QString const& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

QString MVCExportHTML::escapeRichText(QString const& richText)
{
    return escape(TKRichText::hasTags(richText) ? TKRichText::deleteTags(richText) : richText);
}

QString MVCExportHTML::encodeLink(QString const& fileName)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName, "/-._~"));
}
