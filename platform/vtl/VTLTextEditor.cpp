/*
 * Gives a plain text editor SQL colouring, and a single manager that makes such editors.
 * setHighlight attaches a highlighter to the editor's document or takes it away; while one is
 * attached, Qt calls highlightBlock for changed lines, and a line's block state tells the next
 * line whether a block comment is still open.
 */
#include "VTLTextEditor.h"

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>

namespace tkwidgets {

namespace {

// SQL colouring: keywords, quoted texts, line comments and block comments.
class SQLHighlighter : public QSyntaxHighlighter {
public:
    explicit SQLHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
    {
        keyword.setForeground(QColor(0, 0, 160));
        keyword.setFontWeight(QFont::Bold);
        quoted.setForeground(QColor(160, 0, 0));
        comment.setForeground(QColor(0, 128, 0));
    }

    QTextCharFormat keyword;
    QTextCharFormat quoted;
    QTextCharFormat comment;

protected:
    void highlightBlock(QString const& text) override
    {
        // The word boundaries keep part of a longer name from matching: ORDER is coloured, ORDERS
        // is not.
        static QRegularExpression const keywords(
            QStringLiteral("\\b(ADD|ALTER|AND|AS|ASC|BEGIN|BY|CASCADE|CHECK|COLUMN|COMMENT|CONSTRAINT|CREATE|"
                           "DEFAULT|DELETE|DESC|DOMAIN|DROP|EACH|END|EXISTS|FOREIGN|FROM|FUNCTION|GROUP|IF|IN|"
                           "INDEX|INSERT|INTO|IS|JOIN|KEY|NOT|NULL|ON|OR|ORDER|PRIMARY|PROCEDURE|REFERENCES|"
                           "RETURNS|ROW|SELECT|SEQUENCE|SET|TABLE|TRIGGER|UNIQUE|UPDATE|VALUES|VIEW|WHERE)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        // The closing quote is optional, so a text left open is coloured to the end of its line.
        static QRegularExpression const quotes(QStringLiteral("'[^']*'?"));
        static QRegularExpression const lineComment(QStringLiteral("--[^\\n]*"));
        // A later setFormat replaces an earlier one, so the order of the passes matters: SELECT
        // inside quotes loses the keyword colour, and after -- it takes the comment colour.
        for (QRegularExpression const* re : {&keywords, &quotes}) {
            QTextCharFormat const& format = re == &keywords ? keyword : quoted;
            for (auto it = re->globalMatch(text); it.hasNext();) {
                QRegularExpressionMatch const m = it.next();
                setFormat(int(m.capturedStart()), int(m.capturedLength()), format);
            }
        }
        for (auto it = lineComment.globalMatch(text); it.hasNext();) {
            QRegularExpressionMatch const m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), comment);
        }
        // Block comments may span lines: state 1 means inside one.
        setCurrentBlockState(0);
        // The first line has no predecessor and gets -1 from Qt, which counts as outside.
        bool inside = previousBlockState() == 1;
        int start = inside ? 0 : int(text.indexOf(QLatin1String("/*")));
        while (start >= 0) {
            int const end = int(text.indexOf(QLatin1String("*/"), inside ? start : start + 2));
            if (end < 0) {
                setCurrentBlockState(1);
                setFormat(start, int(text.length()) - start, comment);
                break;
            }
            setFormat(start, end + 2 - start, comment);
            inside = false;
            start = int(text.indexOf(QLatin1String("/*"), end + 2));
        }
    }
};

} // namespace

TextEditor::TextEditor(QWidget* parent) : QPlainTextEdit(parent) {}

TextEditor::~TextEditor() = default;

void TextEditor::setText(QString const& text)
{
    setPlainText(text);
}

QString TextEditor::text() const
{
    return toPlainText();
}

void TextEditor::setHighlight(QString const& scheme)
{
    stringScheme = scheme;
    // The old highlighter must go first, or two would format the same document. Destroying it also
    // clears its colours, which is all an empty scheme needs.
    delete phighlighter;
    phighlighter = scheme.isEmpty() ? nullptr : new SQLHighlighter(document());
    if (phighlighter)
        phighlighter->rehighlight(); // at once, not on the next event loop turn
}

void TextEditor::moveCursor(int line, int col)
{
    QTextBlock block = document()->findBlockByNumber(qBound(0, line, document()->blockCount() - 1));
    QTextCursor cursor(block);
    // A block's length counts its end mark, so length - 1 is the place after the last character:
    // in "abc" column 9 becomes 3.
    cursor.setPosition(block.position() + qBound(0, col, block.length() - 1));
    setTextCursor(cursor);
}

TextEditorManager* TextEditorManager::manager()
{
    static TextEditorManager one;
    return &one;
}

TextEditor* TextEditorManager::createEditor(QWidget* parent, TextDocument*, char const* name)
{
    TextEditor* editor = new TextEditor(parent);
    if (name)
        editor->setObjectName(QString::fromUtf8(name));
    return editor;
}

} // namespace tkwidgets
