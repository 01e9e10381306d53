#include "PMViewDefinition.h"

#include <QStringView>

namespace PMViewDefinition {

namespace {

enum class Kind { Space, Comma, Word, Quoted, LineComment, BlockComment, Other };

struct Token {
    Kind kind = Kind::Other;
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Letters and digits of any script, and what names and qualified names are
// made of: a keyword inside such a run is part of a name.
bool isWordChar(QChar c)
{
    char16_t const u = c.unicode();
    return c.isLetterOrNumber() || c.isSurrogate() || u == u'_' || u == u'$' || u == u'#' || u == u'@' || u == u'.';
}

// The closing character of a quote that c opens, or 0.
char16_t closerOf(QChar c)
{
    switch (c.unicode()) {
    case u'\'':
        return u'\'';
    case u'"':
        return u'"';
    case u'`':
        return u'`';
    case u'[':
        return u']';
    default:
        return 0;
    }
}

// Splits a text into runs of white space, commas, words, quoted parts (a
// doubled closing character stays inside; an unclosed quote runs to the end),
// comments ("--" to the end of its line, without the blanks before the line
// break; "/*" to "*/" or the end) and single other characters.
class Scanner {
public:
    explicit Scanner(QStringView text) : s(text) {}

    bool next(Token* token)
    {
        qsizetype const n = s.size();
        if (pos >= n)
            return false;
        token->begin = pos;
        QChar const c = s.at(pos);
        if (c.isSpace()) {
            while (pos < n && s.at(pos).isSpace())
                ++pos;
            token->kind = Kind::Space;
        } else if (c == QLatin1Char('-') && pos + 1 < n && s.at(pos + 1) == QLatin1Char('-')) {
            while (pos < n && s.at(pos) != QLatin1Char('\n'))
                ++pos;
            while (pos > token->begin + 2 && s.at(pos - 1).isSpace())
                --pos;
            token->kind = Kind::LineComment;
        } else if (c == QLatin1Char('/') && pos + 1 < n && s.at(pos + 1) == QLatin1Char('*')) {
            qsizetype const close = s.indexOf(QLatin1String("*/"), pos + 2);
            pos = close < 0 ? n : close + 2;
            token->kind = Kind::BlockComment;
        } else if (c == QLatin1Char(',')) {
            ++pos;
            token->kind = Kind::Comma;
        } else if (char16_t const close = closerOf(c)) {
            ++pos;
            while (pos < n) {
                if (s.at(pos).unicode() != close) {
                    ++pos;
                } else if (pos + 1 < n && s.at(pos + 1).unicode() == close) {
                    pos += 2;
                } else {
                    ++pos;
                    break;
                }
            }
            token->kind = Kind::Quoted;
        } else if (isWordChar(c)) {
            while (pos < n && isWordChar(s.at(pos)))
                ++pos;
            token->kind = Kind::Word;
        } else {
            ++pos;
            token->kind = Kind::Other;
        }
        token->end = pos;
        return true;
    }

private:
    QStringView s;
    qsizetype pos = 0;
};

// Whether word is the lower-case ASCII keyword in any letter case.
bool isKeyword(QStringView word, QLatin1String keyword)
{
    if (word.size() != keyword.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        char16_t c = word.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        if (c != char16_t(keyword.at(i).unicode()))
            return false;
    }
    return true;
}

// The keyword before which the formatted text breaks its line, or an empty one.
QLatin1String breakingKeyword(QStringView word)
{
    static QLatin1String const keywords[] = {QLatin1String("from"), QLatin1String("where"), QLatin1String("join"),
                                             QLatin1String("and")};
    for (QLatin1String const& keyword : keywords)
        if (isKeyword(word, keyword))
            return keyword;
    return QLatin1String();
}

bool isWord(Token const& token, QStringView text, QLatin1String keyword)
{
    return token.kind == Kind::Word && isKeyword(text.mid(token.begin, token.end - token.begin), keyword);
}

} // namespace

// The text of a list piece: its tokens without comments, trimmed.
class Piece {
public:
    explicit Piece(QStringView text) : s(text) {}
    void add(Token const& token)
    {
        if (token.kind == Kind::LineComment || token.kind == Kind::BlockComment) {
            // A comment parts what stands around it.
            text += QLatin1Char(' ');
            return;
        }
        text += s.mid(token.begin, token.end - token.begin);
    }
    QString take()
    {
        QString const piece = text.trimmed();
        text.clear();
        return piece;
    }

private:
    QStringView s;
    QString text;
};

Parsed parse(QString const& text)
{
    Parsed parsed;
    QStringView const s(text);
    Scanner scanner(s);
    Token token;
    bool found = false;
    while (!found && scanner.next(&token))
        found = isWord(token, s, QLatin1String("select"));
    if (!found)
        return parsed;

    Piece piece(s);
    auto column = [&] {
        QString const name = piece.take();
        if (!name.isEmpty())
            parsed.columns.append(name);
    };
    found = false;
    while (!found && scanner.next(&token)) {
        if (token.kind == Kind::Comma)
            column();
        else if (!(found = isWord(token, s, QLatin1String("from"))))
            piece.add(token);
    }
    column();
    if (!found)
        return parsed;

    auto table = [&] {
        QString const name = piece.take();
        if (!name.isEmpty() && name.size() <= 32)
            parsed.tables.append(name);
    };
    found = false;
    while (!found && scanner.next(&token)) {
        if (token.kind == Kind::Comma)
            table();
        else if (!(found = isWord(token, s, QLatin1String("where"))))
            piece.add(token);
    }
    table();
    return parsed;
}

QString format(QString const& text)
{
    enum class Atom { Text, Comma, Keyword, LineComment };
    QStringView const s(text);
    QString out;
    out.reserve(text.size() + text.size() / 8 + 8);
    Scanner scanner(s);
    Token token;
    bool first = true;
    bool space = false;
    Atom previous = Atom::Text;
    while (scanner.next(&token)) {
        if (token.kind == Kind::Space) {
            space = true;
            continue;
        }
        QStringView const piece = s.mid(token.begin, token.end - token.begin);
        Atom atom = Atom::Text;
        QLatin1String keyword;
        if (token.kind == Kind::Comma) {
            atom = Atom::Comma;
        } else if (token.kind == Kind::LineComment) {
            atom = Atom::LineComment;
        } else if (token.kind == Kind::Word) {
            keyword = breakingKeyword(piece);
            if (keyword.size() > 0)
                atom = Atom::Keyword;
        }
        // The blanks around a line break do not depend on the blanks that
        // stood there, so that a formatted text formats to itself.
        if (!first) {
            // A line comment ends its line, whatever follows it.
            if (previous == Atom::LineComment)
                out += QLatin1Char('\n');
            else if (previous == Atom::Comma)
                out += atom == Atom::Keyword ? QLatin1String("\n") : QLatin1String("\n ");
            else if (atom == Atom::Keyword)
                out += QLatin1String(" \n");
            else if (space)
                out += QLatin1Char(' ');
        }
        if (atom == Atom::Keyword)
            out += keyword;
        else
            out += piece;
        first = false;
        space = false;
        previous = atom;
    }
    return out;
}

} // namespace PMViewDefinition
