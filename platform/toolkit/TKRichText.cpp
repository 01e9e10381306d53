/*
 * Strips HTML-like markup from text and detects whether there is any. deleteTags walks the text
 * once, asking TagScanner at each "<" and entityAt at each "&"; a length of 0 from either means
 * the character is ordinary text and is copied. hasTags uses the same scanner, so both agree on
 * what a tag is. One scanner serves a whole text, because it remembers searches that failed.
 */
#include "TKRichText.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace {

QSet<QString> const& knownElements()
{
    // Built once, on first use. The names are lower case, so a name must be lowered before the
    // lookup.
    static QSet<QString> const names = [] {
        QSet<QString> set;
        for (char const* name :
             {"a",      "abbr",   "address", "b",      "big",    "blockquote", "body",     "br",    "caption",
              "center", "cite",   "code",    "col",    "colgroup", "dd",       "del",      "dfn",   "div",
              "dl",     "dt",     "em",      "font",   "h1",     "h2",         "h3",       "h4",    "h5",
              "h6",     "head",   "hr",      "html",   "i",      "img",        "ins",      "kbd",   "li",
              "link",   "meta",   "nobr",    "ol",     "p",      "pre",        "q",        "qt",    "s",
              "samp",   "script", "small",   "span",   "strike", "strong",     "style",    "sub",   "sup",
              "table",  "tbody",  "td",      "tfoot",  "th",     "thead",      "title",    "tr",    "tt",
              "u",      "ul",     "var"})
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return names;
}

bool isAsciiLetter(QChar c)
{
    // Limited to ASCII on purpose of the lookup: QChar::isLetter would also accept letters of
    // other scripts.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAttributeChar(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == QLatin1Char('-') || c == QLatin1Char('_') ||
           c == QLatin1Char(':') || c == QLatin1Char('.');
}

bool isUnquotedValueChar(QChar c)
{
    // "/" is allowed, so in "<a href=x/>" the value is "x/" and the tag ends at the plain ">".
    return !c.isSpace() && c != QLatin1Char('"') && c != QLatin1Char('\'') && c != QLatin1Char('<') &&
           c != QLatin1Char('>') && c != QLatin1Char('=') && c != QLatin1Char('`');
}

// Finds tags in one text. Searches that ran to the end without a match are
// remembered, so that many unclosed comments cost one pass.
class TagScanner {
public:
    explicit TagScanner(QString const& text) : text(text), size(int(text.size())) {}

    struct Tag {
        int length = 0; // 0: no tag here
        bool closing = false;
        QString name; // lower case; empty for comments and declarations
    };

    Tag tagAt(int from)
    {
        Tag tag;
        if (from >= size || text[from] != QLatin1Char('<'))
            return tag;
        if (QStringView(text).mid(from, 4) == QLatin1String("<!--")) {
            // The search starts after the four opening characters, so "<!---->" is a whole comment
            // of length 7. Without an end the length stays 0 and the "<" remains text.
            int const end = find(QStringLiteral("-->"), from + 4, noCommentEndFrom);
            if (end >= 0)
                tag.length = end + 3 - from;
            return tag;
        }
        if (QStringView(text).mid(from, 9).compare(QLatin1String("<!doctype"), Qt::CaseInsensitive) == 0) {
            int const end = find(QStringLiteral(">"), from + 9, noDeclarationEndFrom);
            if (end >= 0)
                tag.length = end + 1 - from;
            return tag;
        }
        int i = from + 1;
        if (i < size && text[i] == QLatin1Char('/')) {
            tag.closing = true;
            ++i;
        }
        int const nameStart = i;
        if (i >= size || !isAsciiLetter(text[i]))
            return tag;
        // The longest known name, "blockquote", has 10 characters. Up to 11 are read, so a longer
        // name fails the lookup, and a long run of letters is never copied whole.
        while (i < size && i - nameStart <= 10 && (isAsciiLetter(text[i]) || isAsciiDigit(text[i])))
            ++i;
        QString const name = text.mid(nameStart, i - nameStart).toLower();
        if (!knownElements().contains(name))
            return tag;
        // An end tag takes no attributes, only space before ">". The name is filled in together
        // with the length, so a rejected tag has neither.
        if (tag.closing) {
            i = skipSpace(i);
            if (i < size && text[i] == QLatin1Char('>')) {
                tag.length = i + 1 - from;
                tag.name = name;
            }
            return tag;
        }
        // Attributes, each with a value, then ">" or "/>".
        for (;;) {
            int const afterSpace = skipSpace(i);
            if (afterSpace < size && text[afterSpace] == QLatin1Char('>')) {
                i = afterSpace + 1;
                break;
            }
            if (afterSpace + 1 < size && text[afterSpace] == QLatin1Char('/') && text[afterSpace + 1] == QLatin1Char('>')) {
                i = afterSpace + 2;
                break;
            }
            // An attribute needs space before it: afterSpace == i means something else follows the
            // name or the last value directly, and the "<" is then text.
            if (afterSpace == i || afterSpace >= size || !(isAsciiLetter(text[afterSpace]) || text[afterSpace] == QLatin1Char('_')))
                return tag;
            i = afterSpace;
            while (i < size && isAttributeChar(text[i]))
                ++i;
            i = skipSpace(i);
            // A bare word is not accepted as an attribute. In "a<b and b>c" the scan reads "and",
            // finds "b" where "=" should be, and leaves the text alone.
            if (i >= size || text[i] != QLatin1Char('='))
                return tag;
            i = skipSpace(i + 1);
            if (i >= size)
                return tag;
            QChar const quote = text[i];
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                // Looking for the matching quote lets a value contain ">", as in "<a
                // title='x>y'>".
                int const end = int(text.indexOf(quote, i + 1));
                if (end < 0)
                    return tag;
                i = end + 1;
            } else {
                int const valueStart = i;
                while (i < size && isUnquotedValueChar(text[i]))
                    ++i;
                if (i == valueStart)
                    return tag;
            }
        }
        tag.length = i - from;
        tag.name = name;
        return tag;
    }

    // The position after the end tag of the element whose content starts at
    // from, or -1 when it has none.
    int endOfElement(QString const& name, int from)
    {
        QString const end = QStringLiteral("</") + name;
        // Each of the two element names has its own memory of failed searches; name must be
        // "style" or "script".
        int& noEndFrom = name == QLatin1String("style") ? noStyleEndFrom : noScriptEndFrom;
        for (int at = from;;) {
            at = find(end, at, noEndFrom, Qt::CaseInsensitive);
            if (at < 0)
                return -1;
            // The text found may only begin like the end tag: "</stylex>" is rejected by its name
            // and the search goes on behind the match. Letter case is ignored, since name is lower
            // case but the text may hold "</STYLE>".
            Tag const tag = tagAt(at);
            if (tag.length > 0 && tag.name == name)
                return at + tag.length;
            at += int(end.size());
        }
    }

private:
    int skipSpace(int i) const
    {
        while (i < size && text[i].isSpace())
            ++i;
        return i;
    }

    // noneFrom is the lowest start from which a search failed. After a failure at 40, a call from
    // 90 answers -1 at once, as the rest holds no match either. Each search text needs its own
    // noneFrom.
    int find(QString const& what, int from, int& noneFrom, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        if (from >= noneFrom)
            return -1;
        int const at = int(text.indexOf(what, from, cs));
        if (at < 0)
            noneFrom = from;
        return at;
    }

    // Only a reference is kept, so the text must outlive the scanner and stay unchanged.
    QString const& text;
    int const size;
    // The largest int stands for no failed search yet.
    int noCommentEndFrom = std::numeric_limits<int>::max();
    int noDeclarationEndFrom = std::numeric_limits<int>::max();
    int noStyleEndFrom = std::numeric_limits<int>::max();
    int noScriptEndFrom = std::numeric_limits<int>::max();
};

// The character of the entity at text[from] ('&') and the entity's length, or length 0.
QString entityAt(QString const& text, int from, int& length)
{
    length = 0;
    int end = from + 1;
    // Looks at no more than 11 characters after "&", so the name can have up to 10 before its ";"
    // and a lone "&" costs little.
    int const last = std::min(int(text.size()), from + 12);
    while (end < last && text[end] != QLatin1Char(';'))
        ++end;
    if (end >= last)
        return QString();
    QStringView const name = QStringView(text).mid(from + 1, end - from - 1);
    QString value;
    if (name == QLatin1String("lt"))
        value = QStringLiteral("<");
    else if (name == QLatin1String("gt"))
        value = QStringLiteral(">");
    else if (name == QLatin1String("amp"))
        value = QStringLiteral("&");
    else if (name == QLatin1String("quot"))
        value = QStringLiteral("\"");
    else if (name == QLatin1String("apos"))
        value = QStringLiteral("'");
    else if (name == QLatin1String("nbsp"))
        value = QStringLiteral(" ");
    else if (name.startsWith(QLatin1Char('#')) && name.size() > 1) {
        bool ok = false;
        bool const hex = name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X');
        // "#x41" is read from its third character in base 16 and "#65" from its second in base 10;
        // both give 65, the letter A.
        uint const code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // Zero, surrogates and codes above the Unicode range are no characters. The length is
        // still 0 here, so the entity stays in the text as written.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QString();
        char32_t const c = char32_t(code);
        value = QString::fromUcs4(&c, 1);
    } else {
        return QString();
    }
    length = end + 1 - from;
    return value;
}

} // namespace

QString TKRichText::deleteTags(QString const& text)
{
    QString result;
    result.reserve(text.size());
    TagScanner scanner(text);
    int const size = int(text.size());
    for (int i = 0; i < size;) {
        QChar const c = text[i];
        if (c == QLatin1Char('<')) {
            TagScanner::Tag const tag = scanner.tagAt(i);
            if (tag.length > 0) {
                i += tag.length;
                // A comment has an empty name and never gets here. If a style or script element
                // has no end tag, only its start tag is removed and the content stays as text.
                if (!tag.closing && (tag.name == QLatin1String("style") || tag.name == QLatin1String("script"))) {
                    int const end = scanner.endOfElement(tag.name, i);
                    if (end >= 0)
                        i = end;
                }
                continue;
            }
        } else if (c == QLatin1Char('&')) {
            int length = 0;
            QString const value = entityAt(text, i, length);
            if (length > 0) {
                // The resolved character goes straight to the result and is not scanned again, so
                // "&lt;b&gt;" becomes "<b>" and stays.
                result += value;
                i += length;
                continue;
            }
        }
        result += c;
        ++i;
    }
    return result;
}

bool TKRichText::hasTags(QString const& text)
{
    TagScanner scanner(text);
    // Stops at the first tag. Entities are not considered: "a &amp; b" has no tags, though
    // deleteTags would change it.
    for (int i = int(text.indexOf(QLatin1Char('<'))); i >= 0; i = int(text.indexOf(QLatin1Char('<'), i + 1)))
        if (scanner.tagAt(i).length > 0)
            return true;
    return false;
}
