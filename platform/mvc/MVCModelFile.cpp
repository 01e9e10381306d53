/*
 * Saves a model document to an XML file and reads it back. While doWriteFile runs, the writer, its
 * buffer and the device are held in members, so doSaveDocument can stream finished elements
 * through doWriteStart, doWriteSaved and doWriteEnd instead of building the whole tree first. The
 * first text that XML cannot hold is kept in stringWriteError and stops the later steps.
 * doSaveFile wraps this in a temporary file that takes the old name at the end. Reading goes
 * through MVCModelFileReader into a DOM document, and slotOpen tries that on a fresh document
 * before it touches this one.
 */
#include "MVCModelFile.h"

#include "MVCModelFileReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVarLengthArray>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString const MVCModelFile::rootTag = QStringLiteral("ModelFile");
QString const MVCModelFile::moduleAttribute = QStringLiteral("Module");

namespace {

// The leading space keeps this name apart from every attribute a parsed file can hold, since no
// XML name contains a space.
QString const positionAttribute = QStringLiteral(" position");

// Checks a text before it is written: XML 1.0 cannot hold every character.
// what() names the text in the message.
template <typename What>
bool checkWritable(QStringView text, What what, QString const& tag, QString* error)
{
    qsizetype const at = MVCModelFileReader::indexOfInvalid(text);
    // The index returned is that of the first bad character, or -1 when there is none. error is
    // written without a null check, so callers must pass a real string.
    if (at < 0)
        return true;
    *error = QStringLiteral("%1 of <%2> holds a character that XML cannot hold (%3)")
                 .arg(what(), tag, MVCModelFileReader::getCodePointText(text[at]));
    return false;
}

// Takes a fixed word instead of a callable. The QString is built only when the check fails, so the
// usual case allocates nothing for the message.
bool checkWritable(QStringView text, char const* what, QString const& tag, QString* error)
{
    return checkWritable(text, [what] { return QString::fromLatin1(what); }, tag, error);
}

// Attributes in name order: the DOM keeps them in hash order, which changes
// from one run to the next.
bool writeStartTag(QXmlStreamWriter& writer, QDomElement const& element, QString* error)
{
    QString const tag = element.tagName();
    if (!checkWritable(tag, "the name", tag, error))
        return false;
    QDomNamedNodeMap const attributes = element.attributes();
    int const count = attributes.count();
    struct Attribute {
        QString name;
        QString value;
    };
    // Most elements have a few attributes: no allocation for those.
    QVarLengthArray<Attribute, 32> sorted;
    sorted.reserve(count);
    for (int i = 0; i < count; ++i) {
        QDomAttr const attribute = attributes.item(i).toAttr();
        sorted.append({attribute.name(), attribute.value()});
    }
    std::sort(sorted.begin(), sorted.end(), [](Attribute const& a, Attribute const& b) { return a.name < b.name; });
    // The tag is opened before the attributes are checked, so a failure below leaves half a start
    // tag in the output. Such output can only be thrown away, as doSaveFile does with
    // cancelWriting.
    writer.writeStartElement(tag);
    for (Attribute const& attribute : std::as_const(sorted)) {
        if (!checkWritable(attribute.name, "an attribute name", tag, error) ||
            !checkWritable(attribute.value, [&] { return QStringLiteral("attribute %1").arg(attribute.name); }, tag,
                           error))
            return false;
        writer.writeAttribute(attribute.name, attribute.value);
    }
    return true;
}

// Writes a node and, by recursion, what is below it. A false answer passes straight up through all
// levels without closing the open elements, because the whole write is given up then.
bool writeNode(QXmlStreamWriter& writer, QDomNode const& node, QString* error)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        QDomElement element = node.toElement();
        if (!writeStartTag(writer, element, error))
            return false;
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            if (!writeNode(writer, child, error))
                return false;
        writer.writeEndElement();
        break;
    }
    case QDomNode::TextNode:
        if (!checkWritable(node.nodeValue(), "the text", node.parentNode().nodeName(), error))
            return false;
        writer.writeCharacters(node.nodeValue());
        break;
    case QDomNode::CDATASectionNode:
        if (!checkWritable(node.nodeValue(), "the text", node.parentNode().nodeName(), error))
            return false;
        // The section is written as CDATA again, so its markup characters are not turned into
        // entities as writeCharacters would do.
        writer.writeCDATA(node.nodeValue());
        break;
    case QDomNode::CommentNode:
        if (!checkWritable(node.nodeValue(), "a comment", node.parentNode().nodeName(), error))
            return false;
        writer.writeComment(node.nodeValue());
        break;
    // Other kinds of node, such as processing instructions, leave no trace in the output and do
    // not fail the write.
    default:
        break;
    }
    return true;
}

// Gives the elements of copy, a copy of read, the positions the reader
// knows of read's, to keep once the reader is gone.
void keepPositions(QDomNode const& read, QDomNode const& copy)
{
    int line = 0;
    int column = 0;
    if (read.isElement() && MVCModelFileReader::findPosition(read.toElement(), &line, &column)) {
        QDomElement element = copy.toElement();
        MVCModelFile::setPosition(element, line, column);
    }
    // Both trees are walked in step. A deep import keeps the number and order of the children, so
    // the n-th child of one matches the n-th child of the other.
    for (QDomNode a = read.firstChild(), b = copy.firstChild(); !a.isNull() && !b.isNull();
         a = a.nextSibling(), b = b.nextSibling())
        keepPositions(a, b);
}

// The system's reason of the last failed call, when Qt has none of its own.
QString getReason(QFileDevice const& file, int savedErrno)
{
    QString reason = file.errorString();
    // Qt's own text wins when it says something. errno is used only if it is not zero, so callers
    // reset it before the call they want explained.
    if ((reason.isEmpty() || reason == QLatin1String("Unknown error")) && savedErrno != 0)
        reason = QString::fromLocal8Bit(std::strerror(savedErrno));
    return reason;
}

} // namespace

void MVCModelFile::setPosition(QDomElement& element, int line, int column)
{
    // "line:column", built in place: this runs for every element read.
    char16_t text[24];
    char16_t* end = std::end(text);
    char16_t* at = end;
    auto prepend = [&at](int value) {
        // The wider type lets the smallest int be negated without overflow.
        long long rest = value < 0 ? -static_cast<long long>(value) : value;
        do {
            *--at = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest);
        if (value < 0)
            *--at = u'-';
    };
    prepend(column);
    *--at = u':';
    prepend(line);
    element.setAttribute(positionAttribute, QString(reinterpret_cast<QChar const*>(at), end - at));
}

bool MVCModelFile::getPosition(QDomElement const& element, int* line, int* column)
{
    // Three sources are tried in turn: the line Qt's own DOM parser recorded, the table of a
    // reader still alive on this thread, and last the attribute setPosition left. An element made
    // with createElement has no line of its own, so it falls through to the other two.
    if (element.lineNumber() > 0) {
        *line = element.lineNumber();
        *column = element.columnNumber();
        return true;
    }
    if (MVCModelFileReader::findPosition(element, line, column))
        return true;
    QString const text = element.attribute(positionAttribute);
    qsizetype const colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    *line = text.left(colon).toInt();
    *column = text.mid(colon + 1).toInt();
    return true;
}

MVCModelFile::MVCModelFile(QObject* parent, char const* name) : MVCModel(parent, name) {}

MVCModelFile::~MVCModelFile() = default;

void MVCModelFile::setModified(bool modified)
{
    // The signal tells of a change, so setting the same state again emits nothing.
    if (bModified == modified)
        return;
    bModified = modified;
    Q_EMIT signalModified(modified);
}

bool MVCModelFile::doWriteStart(QDomElement const& element)
{
    if (!pwriter)
        return true;
    // Once a text has been refused, nothing more is written. The first reason stays in place for
    // doWriteFile to report.
    if (!stringWriteError.isEmpty())
        return false;
    return writeStartTag(*pwriter, element, &stringWriteError) && !pwriter->hasError();
}

bool MVCModelFile::doWriteSaved(QDomElement* element)
{
    if (!pwriter || !element)
        return true;
    if (!stringWriteError.isEmpty())
        return false;
    // The loop takes the first child anew each time because the one just written has been removed.
    // Dropping the children as they go out keeps the tree small during a large save, and a second
    // call does not write them twice.
    for (QDomNode child = element->firstChild(); !child.isNull(); child = element->firstChild()) {
        if (!writeNode(*pwriter, child, &stringWriteError))
            return false;
        element->removeChild(child);
        if (pwriter->hasError() || !doFlushWritten(false))
            return false;
    }
    return true;
}

bool MVCModelFile::doFlushWritten(bool all)
{
    constexpr qsizetype blockSize = 256 * 1024;
    QByteArray& data = pwriteBuffer->buffer();
    // A device failure is remembered, so every later call fails too. Below 256 KiB the data just
    // waits in the buffer: 200,000 bytes stay there, 262,144 are sent on, unless all is true.
    if (bWriteDeviceFailed || (!all && data.size() < blockSize))
        return !bWriteDeviceFailed;
    if (!data.isEmpty() && pwriteDevice->write(data) != data.size()) {
        bWriteDeviceFailed = true;
        return false;
    }
    data.resize(0);
    // Emptying the array does not move the buffer's write position. Without going back to 0, the
    // next text would land at the old offset, behind a gap.
    pwriteBuffer->seek(0);
    return true;
}

bool MVCModelFile::doWriteEnd()
{
    if (!pwriter)
        return true;
    if (!stringWriteError.isEmpty())
        return false;
    pwriter->writeEndElement();
    return !pwriter->hasError();
}

bool MVCModelFile::doWriteFile(QIODevice* device, QString* error)
{
    // The writer fills a buffer that goes on to the device in large blocks.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    // From here until the pointers are cleared, isWritingFile answers true and the doWrite methods
    // produce output.
    pwriter = &writer;
    pwriteBuffer = &buffer;
    pwriteDevice = device;
    bWriteDeviceFailed = false;
    stringWriteError.clear();

    QDomDocument doc;
    QDomElement root = doc.createElement(rootTag);
    root.setAttribute(QStringLiteral("Version"), QStringLiteral("1"));
    root.setAttribute(moduleAttribute, stringModule);
    doc.appendChild(root);
    QString saveError;
    // The root's start tag must be out before doSaveDocument runs, since that may already write
    // elements below it. What it leaves under root instead is written by doWriteSaved afterwards,
    // and then the root is closed.
    bool const written = doWriteStart(root);
    bool const saved = written && doSaveDocument(&doc, &root, &saveError);
    bool ok = saved && doWriteSaved(&root) && doWriteEnd();
    if (ok) {
        writer.writeEndDocument();
        // The last line break goes into the buffer directly, after the writer has finished. The
        // flush with true then sends the rest, however small it is.
        buffer.write("\n", 1);
        ok = !writer.hasError() && doFlushWritten(true);
    }
    // These point to local objects, so they are cleared on success and failure alike before the
    // function returns.
    pwriter = nullptr;
    pwriteBuffer = nullptr;
    pwriteDevice = nullptr;
    if (ok)
        return true;
    // A refused text is the most exact reason and comes first. The reason from doSaveDocument
    // counts only if neither the writer nor the device failed, because a broken device can make
    // the save stop as well. What remains is taken as a device error.
    if (error) {
        if (!stringWriteError.isEmpty())
            *error = stringWriteError;
        else if (written && !saved && !saveError.isEmpty() && !writer.hasError() && !bWriteDeviceFailed)
            *error = saveError;
        else
            *error = device->errorString();
    }
    return false;
}

bool MVCModelFile::doSaveFile(QString const& fileName, QString* error)
{
    auto fail = [&](QString const& reason) {
        if (error)
            *error = QStringLiteral("%1: cannot write: %2").arg(fileName, reason);
        return false;
    };
    QFileInfo const info(fileName);
    if (info.isDir())
        return fail(QStringLiteral("is a directory"));
    QSaveFile file(fileName);
    // Cleared so that getReason does not report an error left over from some earlier call.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fail(getReason(file, errno));
    // The new file keeps the old one's owner, group and mode where the process may.
    struct stat old {};
    if (::stat(QFile::encodeName(fileName).constData(), &old) == 0) {
        if (::fchown(file.handle(), old.st_uid, old.st_gid) != 0) {
            // Not the owner: the file becomes this user's, as any new file.
        }
        // The mode is set after the owner because changing the owner can clear the set-user-ID and
        // set-group-ID bits. The mask drops the file type: 0100644 becomes 0644.
        if (::fchmod(file.handle(), old.st_mode & 07777) != 0) {
            // The mode QSaveFile gave stands.
        }
    }
    QString reason;
    errno = 0;
    if (!doWriteFile(&file, &reason)) {
        // errno is copied at once, since the calls that follow may change it.
        int const saved = errno;
        if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
            reason = getReason(file, saved);
        file.cancelWriting();
        // A cancelled save answers its own reason.
        if (reason == QLatin1String("saving was cancelled")) {
            // The reason is matched by its exact words, so an override of doSaveDocument that
            // cancels must use this same text. It is then passed on without the file name and
            // "cannot write" in front.
            if (error)
                *error = reason;
            return false;
        }
        return fail(reason);
    }
    errno = 0;
    // This moves Qt's own buffer to the system. The fsync below covers only data that has already
    // got there.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        QString const why = getReason(file, errno);
        file.cancelWriting();
        return fail(why);
    }
    // The data reaches the disk before the name does; some file systems
    // report a full disk only here.
    if (::fsync(file.handle()) != 0) {
        QString const why = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return fail(why);
    }
    errno = 0;
    if (!file.commit())
        return fail(getReason(file, errno));
    // The rename reaches the disk with the folder.
    int const folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    // The new file is already in place at this point, so a folder that cannot be opened does not
    // fail the save.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    // The name and the modified state change only after the commit, so a failed save leaves the
    // document still marked as it was.
    stringFileName = fileName;
    setModified(false);
    return true;
}

bool MVCModelFile::doReadFile(QString const& fileName, QDomDocument* doc, QString* module, QString* error)
{
    auto fail = [&](QString const& message) {
        if (error)
            *error = message;
        return false;
    };
    QByteArray data;
    QString message;
    if (!MVCModelFileReader::doReadFile(fileName, &data, &message))
        return fail(message);
    MVCModelFileReader reader(data, fileName);
    if (!reader.readStart())
        return fail(reader.getError());
    QDomDocument parsed;
    QDomElement root = parsed.createElement(rootTag);
    root.setAttribute(moduleAttribute, reader.getModule());
    if (!reader.getVersion().isNull())
        root.setAttribute(QStringLiteral("Version"), reader.getVersion());
    parsed.appendChild(root);
    // The reader's elements belong to its own scratch document, so they are copied into this one.
    // A copy is a different node that the reader's table does not know, which is why its position
    // is carried over by hand.
    QDomElement element = parsed.importNode(reader.getDocumentAttributes(), true).toElement();
    keepPositions(reader.getDocumentAttributes(), element);
    root.appendChild(element);
    QDomElement object;
    // Positions must be copied before the next readObject, because that call forgets those of the
    // object handed out last.
    while (reader.readObject(&object)) {
        QDomNode const copy = element.appendChild(parsed.importNode(object, true));
        keepPositions(object, copy);
    }
    if (!reader.readEnd())
        return fail(reader.getError());
    if (module)
        *module = reader.getModule();
    // The caller's document is assigned only after readEnd has accepted the rest of the file.
    if (doc)
        *doc = parsed;
    return true;
}

QDomElement MVCModelFile::getDocumentElement(QDomDocument const& doc)
{
    // Asking for the first child element passes over comments and text that stand before it.
    return doc.documentElement().firstChildElement();
}

bool MVCModelFile::doLoadDocument(QDomElement* element, QString* error)
{
    clearLoadErrors();
    // A load counts as good only if doLoad says so and no error was reported on the way. Warnings
    // do not matter here.
    bool ok = doLoad(element) && listLoadErrors.isEmpty();
    bLoadedFromFile = true;
    setModified(false);
    if (!ok && error)
        *error = listLoadErrors.join(QLatin1Char('\n'));
    return ok;
}

bool MVCModelFile::doSaveDocument(QDomDocument* doc, QDomElement* root, QString*)
{
    // This version cannot be cancelled and gives no reason. An override may answer false and fill
    // the last argument, which doWriteFile then reports.
    doSave(doc, root, false);
    return true;
}

MVCModelFile* MVCModelFile::getNewDocument()
{
    // With null, slotOpen refuses to load, so a kind of document that should be opened this way
    // must override this.
    return nullptr;
}

bool MVCModelFile::slotOpen(QString const& fileName)
{
    auto refuse = [](QString const& error) {
        doMessageBox(nullptr, QStringLiteral("ERROR"), QStringLiteral("Open..."), error);
        return false;
    };
    QDomDocument doc;
    QString error;
    if (!doReadFile(fileName, &doc, nullptr, &error))
        return refuse(error);
    QDomElement element = getDocumentElement(doc);
    // Checked before anything is loaded, so a file of another kind is turned down with both names
    // in the message.
    if (element.tagName() != getClassName())
        return refuse(QStringLiteral("%1: the model element <%2> is not a <%3>")
                          .arg(fileName, element.tagName(), getClassName()));
    // A load that fails leaves this document as it was.
    std::unique_ptr<MVCModelFile> trial(getNewDocument());
    if (!trial)
        return refuse(QStringLiteral("%1: this document cannot be read again from a file").arg(fileName));
    if (!trial->doLoadDocument(&element, &error))
        return refuse(QStringLiteral("%1: %2").arg(fileName, error));
    // The trial document has done its work and is freed before this one is filled from the same
    // element. That element is loaded twice, so loading must leave it unchanged.
    trial.reset();
    doDataClear();
    if (!doLoadDocument(&element, &error))
        return refuse(QStringLiteral("%1: %2").arg(fileName, error));
    stringFileName = fileName;
    return true;
}
