#include "MVCModelFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

QString const MVCModelFile::rootTag = QStringLiteral("ModelFile");
QString const MVCModelFile::moduleAttribute = QStringLiteral("Module");

namespace {

void writeNode(QXmlStreamWriter& writer, QDomNode const& node)
{
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        QDomElement element = node.toElement();
        writer.writeStartElement(element.tagName());
        // Attributes in name order: the DOM keeps them in hash order, which
        // changes from one run to the next.
        QDomNamedNodeMap attributes = element.attributes();
        QList<QDomAttr> sorted;
        sorted.reserve(attributes.count());
        for (int i = 0; i < attributes.count(); ++i)
            sorted.append(attributes.item(i).toAttr());
        std::sort(sorted.begin(), sorted.end(),
                  [](QDomAttr const& a, QDomAttr const& b) { return a.name() < b.name(); });
        for (QDomAttr const& attribute : std::as_const(sorted))
            writer.writeAttribute(attribute.name(), attribute.value());
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            writeNode(writer, child);
        writer.writeEndElement();
        break;
    }
    case QDomNode::TextNode:
        writer.writeCharacters(node.nodeValue());
        break;
    case QDomNode::CDATASectionNode:
        writer.writeCDATA(node.nodeValue());
        break;
    case QDomNode::CommentNode:
        writer.writeComment(node.nodeValue());
        break;
    default:
        break;
    }
}

} // namespace

QByteArray MVCModelFile::toXml(QDomDocument const& doc)
{
    QByteArray data;
    QXmlStreamWriter writer(&data);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    for (QDomNode node = doc.firstChild(); !node.isNull(); node = node.nextSibling())
        writeNode(writer, node);
    writer.writeEndDocument();
    data.append('\n');
    return data;
}

MVCModelFile::MVCModelFile(QObject* parent, char const* name) : MVCModel(parent, name) {}

MVCModelFile::~MVCModelFile() = default;

void MVCModelFile::setModified(bool modified)
{
    if (bModified == modified)
        return;
    bModified = modified;
    Q_EMIT signalModified(modified);
}

bool MVCModelFile::doSaveFile(QString const& fileName, QString* error)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(rootTag);
    root.setAttribute(QStringLiteral("Version"), QStringLiteral("1"));
    root.setAttribute(moduleAttribute, stringModule);
    doc.appendChild(root);
    if (!doSaveDocument(&doc, &root, error))
        return false;

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1: cannot write: %2").arg(fileName, file.errorString());
        return false;
    }
    QByteArray data = toXml(doc);
    if (file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: cannot write: %2").arg(fileName, file.errorString());
        file.cancelWriting();
        return false;
    }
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
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile())
        return fail(QStringLiteral("%1: no such file").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: cannot read: %2").arg(fileName, file.errorString()));
    QString message;
    int line = 0;
    int column = 0;
    QDomDocument parsed;
    if (!parsed.setContent(&file, &message, &line, &column))
        return fail(QStringLiteral("%1:%2:%3: not a well-formed XML file: %4")
                        .arg(fileName)
                        .arg(line)
                        .arg(column)
                        .arg(message));
    QDomElement root = parsed.documentElement();
    if (root.tagName() != rootTag)
        return fail(QStringLiteral("%1:%2:%3: not a model file (root element <%4>, expected <%5>)")
                        .arg(fileName)
                        .arg(root.lineNumber())
                        .arg(root.columnNumber())
                        .arg(root.tagName(), rootTag));
    if (getDocumentElement(parsed).isNull())
        return fail(QStringLiteral("%1:%2:%3: the model file holds no model")
                        .arg(fileName)
                        .arg(root.lineNumber())
                        .arg(root.columnNumber()));
    if (module)
        *module = root.attribute(moduleAttribute);
    if (doc)
        *doc = parsed;
    return true;
}

QDomElement MVCModelFile::getDocumentElement(QDomDocument const& doc)
{
    return doc.documentElement().firstChildElement();
}

bool MVCModelFile::doLoadDocument(QDomElement* element, QString* error)
{
    listLoadErrors.clear();
    bool ok = doLoad(element) && listLoadErrors.isEmpty();
    bLoadedFromFile = true;
    setModified(false);
    if (!ok && error)
        *error = listLoadErrors.join(QLatin1Char('\n'));
    return ok;
}

bool MVCModelFile::doSaveDocument(QDomDocument* doc, QDomElement* root, QString*)
{
    doSave(doc, root, false);
    return true;
}

bool MVCModelFile::slotOpen(QString const& fileName)
{
    QDomDocument doc;
    QString error;
    if (!doReadFile(fileName, &doc, nullptr, &error)) {
        doMessageBox(nullptr, QStringLiteral("ERROR"), QStringLiteral("Open..."), error);
        return false;
    }
    QDomElement element = getDocumentElement(doc);
    if (!doLoadDocument(&element, &error)) {
        doMessageBox(nullptr, QStringLiteral("ERROR"), QStringLiteral("Open..."), error);
        return false;
    }
    stringFileName = fileName;
    return true;
}
