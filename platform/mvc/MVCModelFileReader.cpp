/*
 * Reads a model file piece by piece, so that its objects can be handled one at a time. readStart
 * must come first; it checks the root and takes the document element, then readObject hands out
 * one child subtree per call, and readEnd checks what is left. They all draw tokens through
 * readToken, which counts the depth and applies the limits. The first failure is kept in
 * stringError and ends the reading. Living readers form a list per thread, through which
 * findPosition looks up where an element stood in its file.
 */
#include "MVCModelFileReader.h"

#include "MVCModelFile.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// Counts the attributes of every start tag ('=' outside quotes) in one pass
// over the raw text, before the XML reader sees it: the reader's own check of
// repeated attributes takes time quadratic in their number. at(k) gives the
// k-th code unit (a byte of UTF-8, a 16-bit unit of UTF-16).
template <typename At>
bool countAttributes(At at, qsizetype size, int limit, int* line, int* column)
{
    enum State { Text, Tag, Comment, CData, Instruction, Declaration };
    // The bounds are checked for each unit, so a marker cut off by the end of the input simply
    // does not match.
    auto matches = [&](qsizetype from, char const* text) {
        for (qsizetype k = 0; text[k]; ++k)
            if (from + k >= size || at(from + k) != char16_t(uchar(text[k])))
                return false;
        return true;
    };
    State state = Text;
    char16_t quote = 0;
    int brackets = 0;
    int count = 0;
    int currentLine = 1;
    qsizetype lineStart = 0;
    int tagLine = 0;
    int tagColumn = 0;
    for (qsizetype i = 0; i < size; ++i) {
        char16_t const c = at(i);
        // Line breaks are counted in every state, also inside comments and quoted values, so that
        // the reported line is right. No marker searched for below contains one.
        if (c == u'\n') {
            ++currentLine;
            lineStart = i + 1;
            continue;
        }
        switch (state) {
        case Text:
            if (c != u'<')
                break;
            // The comment and CDATA openings are tested before the bare exclamation mark, because
            // they start with it too.
            if (matches(i + 1, "!--")) {
                state = Comment;
                // Together with the loop's own step this passes the whole marker: with the opening
                // at 10, i becomes 13 and reading goes on at 14. The opening dashes therefore
                // cannot count as part of the closing ones. The other jumps work the same way,
                // each one less than the marker's length.
                i += 3;
            } else if (matches(i + 1, "![CDATA[")) {
                state = CData;
                i += 8;
            } else if (matches(i + 1, "!")) {
                state = Declaration;
                brackets = 0;
                quote = 0;
            } else if (matches(i + 1, "?")) {
                state = Instruction;
            } else {
                // End tags come here as well. They hold no equals sign, so their count stays 0.
                state = Tag;
                quote = 0;
                count = 0;
                tagLine = currentLine;
                // Columns start at 1 and count code units: a tag opening at index 7 in a line that
                // starts at index 5 is in column 3.
                tagColumn = int(i - lineStart + 1);
            }
            break;
        case Comment:
            if (c == u'-' && matches(i, "-->")) {
                state = Text;
                i += 2;
            }
            break;
        case CData:
            if (c == u']' && matches(i, "]]>")) {
                state = Text;
                i += 2;
            }
            break;
        case Instruction:
            if (c == u'?' && matches(i, "?>")) {
                state = Text;
                i += 1;
            }
            break;
        case Declaration:
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'[') {
                // A DOCTYPE may hold declarations in brackets, each with its own closing sign. In
                // <!DOCTYPE a [<!ELEMENT a ANY>]> the inner one is met with brackets at 1 and
                // passed over, and only the last one ends the declaration.
                ++brackets;
            } else if (c == u']') {
                --brackets;
            } else if (c == u'>' && brackets <= 0) {
                state = Text;
            }
            break;
        case Tag:
            // Inside quotes, an equals or greater-than sign is part of the value and neither
            // counts nor ends the tag.
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'=') {
                // Exactly limit attributes still pass. With a limit of 3, the fourth equals sign
                // stops the scan, and the place reported is where the tag began.
                if (++count > limit) {
                    *line = tagLine;
                    *column = tagColumn;
                    return false;
                }
            } else if (c == u'>') {
                state = Text;
            }
            break;
        }
    }
    return true;
}

} // namespace

// Answers the index of the first code unit that XML 1.0 cannot hold, or -1 if there is none. Both
// directions use it: the reader for incoming text and the writer before it puts text out.
qsizetype MVCModelFileReader::indexOfInvalid(QStringView text)
{
    qsizetype const size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char16_t const c = text[i].unicode();
        // Nearly all text is settled by this one comparison. Only control characters and units
        // from 0xD800 up need a closer look.
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c < 0x20) {
            if (c == 0x09 || c == 0x0A || c == 0x0D)
                continue;
            return i;
        }
        if (QChar::isHighSurrogate(c)) {
            // A high surrogate is good only with a low one right behind it, and the pair is passed
            // over as one character. D83D followed by DE00 is accepted, while D83D at the end of
            // the text gives its own index.
            if (i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
                ++i;
                continue;
            }
            return i;
        }
        if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            return i;
    }
    return -1;
}

namespace {

// The newest living reader of the thread; each links to the one before it.
thread_local MVCModelFileReader* newestReader = nullptr;

// The node an element handle stands for, as a key.
struct NodeKey : QDomNode {
    explicit NodeKey(QDomNode const& node) : QDomNode(node) {}
    void const* get() const { return impl; }
};

// Two handles to the same node give the same key. The key is an address, so it means something
// only while that node lives; a later node may get the same one.
void const* keyOf(QDomNode const& node)
{
    return NodeKey(node).get();
}

} // namespace

MVCModelFileReader::MVCModelFileReader(QByteArray const& bytes, QString const& source)
    : data(bytes), stringSource(source), pouter(newestReader)
{
    // Names are kept as written, prefix included, and a prefix needs no declaration.
    reader.setNamespaceProcessing(false);
    reader.addData(data);
    newestReader = this;
}

MVCModelFileReader::~MVCModelFileReader()
{
    // Readers need not end in the reverse order of their creation, so the whole list is searched.
    // Walking over the links rather than the readers lets the first and a middle entry be taken
    // out by the same code. The list belongs to the thread, so a reader must be destroyed on the
    // thread that made it.
    for (MVCModelFileReader** link = &newestReader; *link; link = &(*link)->pouter) {
        if (*link == this) {
            *link = pouter;
            break;
        }
    }
}

bool MVCModelFileReader::findPosition(QDomElement const& element, int* line, int* column)
{
    // A null element has no node to look up.
    if (element.isNull())
        return false;
    void const* const key = keyOf(element);
    // The search runs from the newest reader to the oldest. line and column are left untouched
    // when no reader knows the element.
    for (MVCModelFileReader const* r = newestReader; r; r = r->pouter) {
        auto const found = r->hashPositions.constFind(key);
        if (found != r->hashPositions.constEnd()) {
            *line = found->first;
            *column = found->second;
            return true;
        }
    }
    return false;
}

bool MVCModelFileReader::doReadFile(QString const& fileName, QByteArray* bytes, QString* error)
{
    QFileInfo const info(fileName);
    if (info.isDir()) {
        *error = QStringLiteral("%1: is a directory, not a model file").arg(fileName);
        return false;
    }
    if (!info.exists()) {
        *error = QStringLiteral("%1: no such file").arg(fileName);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: cannot read: %2").arg(fileName, file.errorString());
        return false;
    }
    *bytes = file.readAll();
    // readAll returns whatever it got and does not tell of a failure itself, so the file's error
    // state is checked afterwards.
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1: cannot read: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

QString MVCModelFileReader::getMessage(int line, int column, QString const& text) const
{
    return QStringLiteral("%1:%2:%3: %4").arg(stringSource).arg(line).arg(column).arg(text);
}

bool MVCModelFileReader::failAt(int line, int column, QString const& text)
{
    // Only the first failure is kept, because later ones are usually its consequences. The answer
    // is false each time, so callers can return it directly.
    if (stringError.isEmpty())
        stringError = getMessage(line, column, text);
    return false;
}

bool MVCModelFileReader::fail(QString const& text)
{
    return failAt(int(reader.lineNumber()), int(reader.columnNumber()), text);
}

bool MVCModelFileReader::doPreScan()
{
    auto const* bytes = reinterpret_cast<uchar const*>(data.constData());
    qsizetype const size = data.size();
    int line = 0;
    int column = 0;
    bool ok = true;
    bool const bomLE = size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    bool const bomBE = size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    // Without a byte order mark, the place of the zero byte gives the order away. A file that
    // begins with an opening angle bracket starts with 3C 00 in little-endian UTF-16 and with 00
    // 3C in big-endian.
    bool const bareLE = !bomLE && !bomBE && size >= 2 && bytes[0] != 0 && bytes[1] == 0;
    bool const bareBE = !bomLE && !bomBE && size >= 2 && bytes[0] == 0 && bytes[1] != 0;
    if (bomLE || bomBE || bareLE || bareBE) {
        bool const little = bomLE || bareLE;
        qsizetype const skip = (bomLE || bomBE) ? 2 : 0;
        auto at = [&](qsizetype k) -> char16_t {
            uchar const a = bytes[skip + 2 * k];
            uchar const b = bytes[skip + 2 * k + 1];
            return little ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
        };
        // An odd last byte is left out by the division. For 11 bytes with a mark, (11 - 2) / 2
        // gives 4 units, and the last of them reads bytes 8 and 9.
        ok = countAttributes(at, (size - skip) / 2, maxAttributes, &line, &column);
    } else {
        // Single bytes are enough for UTF-8: all bytes of a longer character are 0x80 or above and
        // cannot be mistaken for markup.
        auto at = [&](qsizetype k) -> char16_t { return bytes[k]; };
        ok = countAttributes(at, size, maxAttributes, &line, &column);
    }
    if (!ok)
        return failAt(line, column,
                      QStringLiteral("a start tag with more than %1 attributes; refused").arg(maxAttributes));
    return true;
}

QString MVCModelFileReader::getCodePointText(QChar c)
{
    // The number is padded to four digits, so the control character 1 is shown as U+0001.
    return QStringLiteral("U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

bool MVCModelFileReader::checkText(QStringView text, QString const& attribute, QString const& tag)
{
    qsizetype const at = indexOfInvalid(text);
    if (at < 0)
        return true;
    // An empty attribute name means that the text belongs to the element itself.
    QString const where = attribute.isEmpty() ? QStringLiteral("the text of <%1>").arg(tag)
                                              : QStringLiteral("attribute %1 of <%2>").arg(attribute, tag);
    return fail(QStringLiteral("text that XML cannot hold (%1) in %2").arg(getCodePointText(text[at]), where));
}

// Moves on by one token. False means either a failure or the regular end of the document, so
// callers must ask hasError to tell the two apart.
bool MVCModelFileReader::readToken()
{
    if (hasError())
        return false;
    reader.readNext();
    if (reader.hasError())
        return fail(QStringLiteral("not a well-formed XML file: %1").arg(reader.errorString()));
    switch (reader.tokenType()) {
    case QXmlStreamReader::DTD:
        // A DOCTYPE that declares neither entities nor notations is let through.
        if (!reader.entityDeclarations().isEmpty() || !reader.notationDeclarations().isEmpty() ||
            reader.text().contains(QLatin1String("<!ENTITY")))
            return fail(QStringLiteral("the DOCTYPE declares entities; a model file takes no DTD"));
        break;
    case QXmlStreamReader::StartElement:
        // The depth is 1 after the root's start tag, 2 after the document element's and 3 after an
        // object's. An end tag takes one off, so after the document element's end it is 1 again.
        if (++nDepth > maxDepth)
            return fail(QStringLiteral("elements nested deeper than %1 levels; refused").arg(maxDepth));
        if (reader.attributes().size() > maxAttributes)
            return fail(
                QStringLiteral("a start tag with more than %1 attributes; refused").arg(maxAttributes));
        break;
    case QXmlStreamReader::EndElement:
        --nDepth;
        break;
    case QXmlStreamReader::EndDocument:
        return false;
    default:
        break;
    }
    return true;
}

QString MVCModelFileReader::getName(QStringView name)
{
    // Names repeat a lot, so each is kept in a slot chosen by its hash and its string is shared by
    // the elements that use it. Two names that fall into the same slot push each other out, which
    // costs a new string but never gives a wrong name, since the content is compared.
    QString& known = arrayNames[qHash(name) % arrayNames.size()];
    if (QStringView(known) != name)
        known = name.toString();
    return known;
}

QDomElement MVCModelFileReader::getStartElement()
{
    QDomElement element = scratch.createElement(getName(reader.qualifiedName()));
    // The position is the one the XML reader has reached once the start tag is read. It must be
    // stored before any other token is taken.
    hashPositions.insert(keyOf(element), qMakePair(int(reader.lineNumber()), int(reader.columnNumber())));
    QString const tag = element.tagName();
    const QXmlStreamAttributes attributes = reader.attributes();
    for (QXmlStreamAttribute const& attribute : attributes) {
        QString const name = getName(attribute.qualifiedName());
        // The failure is already recorded by checkText. The null element is no sign by itself, so
        // callers look at hasError.
        if (!checkText(attribute.value(), name, tag))
            return QDomElement();
        element.setAttribute(name, attribute.value().toString());
    }
    return element;
}

bool MVCModelFileReader::readStart()
{
    if (!doPreScan())
        return false;
    // The root element.
    while (readToken() && !reader.isStartElement()) {
    }
    if (hasError())
        return false;
    if (!reader.isStartElement())
        return fail(QStringLiteral("not a well-formed XML file: no root element"));
    // Kept because the reader will have moved on by the time a missing model is noticed, and that
    // is reported at the root.
    int const rootLine = int(reader.lineNumber());
    int const rootColumn = int(reader.columnNumber());
    QString const rootTag = reader.qualifiedName().toString();
    if (rootTag != MVCModelFile::rootTag)
        return failAt(rootLine, rootColumn,
                      QStringLiteral("not a model file (root element <%1>, expected <%2>)")
                          .arg(rootTag, MVCModelFile::rootTag));
    stringModule = reader.attributes().value(MVCModelFile::moduleAttribute).toString();
    stringVersion = reader.attributes().value(QLatin1String("Version")).toString();
    // The document element: the root's first child element.
    while (readToken()) {
        if (reader.isStartElement())
            break;
        // A depth of 0 means that the root itself was closed. An empty root goes from 1 to 0 with
        // no start tag in between.
        if (reader.isEndElement() && nDepth == 0)
            return failAt(rootLine, rootColumn, QStringLiteral("the model file holds no model"));
    }
    if (hasError())
        return false;
    if (!reader.isStartElement())
        return failAt(rootLine, rootColumn, QStringLiteral("the model file holds no model"));
    // The tag is needed later for the message about a file that ends early, and the position for
    // putting the document element back into the table in readObject.
    stringDocumentTag = reader.qualifiedName().toString();
    nDocumentLine = int(reader.lineNumber());
    nDocumentColumn = int(reader.columnNumber());
    elementDocument = getStartElement();
    return !hasError();
}

bool MVCModelFileReader::readObject(QDomElement* element)
{
    if (bDocumentEnded || hasError())
        return false;
    // The elements handed out before are done with: only the document
    // element's position is kept.
    if (hashPositions.size() > 1) {
        // Earlier objects may be freed by now and their addresses used again, so old entries could
        // answer for the wrong element. Clearing also keeps the table as small as one object. The
        // caller must therefore fetch positions before it calls again.
        hashPositions.clear();
        if (!elementDocument.isNull())
            hashPositions.insert(keyOf(elementDocument), qMakePair(nDocumentLine, nDocumentColumn));
    }
    // Depth 2 is inside the document element.
    while (readToken()) {
        if (reader.isEndElement() && nDepth < 2) {
            bDocumentEnded = true;
            return false;
        }
        // Text and comments that stand directly in the document element are skipped; only elements
        // are objects.
        if (!reader.isStartElement())
            continue;
        QDomElement top = getStartElement();
        if (hasError())
            return false;
        // The stack holds the elements not yet closed, the innermost last, and takes the place of
        // recursion. For <a><b/></a> it goes from a to a, b, back to a, and then empty. Because
        // emptiness is tested before the next token is read, the reader stops right behind the
        // object.
        std::vector<QDomElement> open{top};
        while (!open.empty() && readToken()) {
            switch (reader.tokenType()) {
            case QXmlStreamReader::StartElement: {
                QDomElement child = getStartElement();
                if (hasError())
                    return false;
                open.back().appendChild(child);
                open.push_back(child);
                break;
            }
            case QXmlStreamReader::EndElement:
                open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                // Text of white space alone is dropped, so the indentation of the file does not
                // turn into nodes.
                if (reader.isWhitespace())
                    break;
                if (!checkText(reader.text(), QString(), open.back().tagName()))
                    return false;
                if (reader.isCDATA())
                    open.back().appendChild(scratch.createCDATASection(reader.text().toString()));
                else
                    open.back().appendChild(scratch.createTextNode(reader.text().toString()));
                break;
            case QXmlStreamReader::Comment:
                open.back().appendChild(scratch.createComment(reader.text().toString()));
                break;
            default:
                break;
            }
        }
        if (hasError())
            return false;
        // readToken also stops at the end of the document, and elements still open then mean that
        // the object is incomplete.
        if (!open.empty())
            return fail(QStringLiteral("not a well-formed XML file: the file ends inside <%1>").arg(top.tagName()));
        *element = top;
        return true;
    }
    if (!hasError())
        fail(QStringLiteral("not a well-formed XML file: the file ends inside <%1>").arg(stringDocumentTag));
    return false;
}

bool MVCModelFileReader::readEnd()
{
    QDomElement ignored;
    // Objects the caller did not take are still read, so that a fault further down is found even
    // if it stopped early. After a failure this ends at once.
    while (readObject(&ignored)) {
    }
    // What follows the document element passes through the same checks in readToken but is not
    // kept.
    while (readToken()) {
    }
    if (!hasError() && reader.tokenType() != QXmlStreamReader::EndDocument)
        fail(QStringLiteral("not a well-formed XML file: the file ends early"));
    return !hasError();
}
