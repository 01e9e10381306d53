/*
 * Checks the text editor: its creation through the manager, its colouring by a named scheme, and
 * cursor moves that are held inside the text. The colouring test sets the text first and the
 * scheme second, then reads the formats from the layout of each text block through formatAt, which
 * is where a Qt syntax highlighter leaves them.
 */
#include "VTLTextEditor.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextLayout>

namespace {

// The format at a position of a line, as the highlighter left it.
QTextCharFormat formatAt(tkwidgets::TextEditor const& editor, int line, int col)
{
    QTextBlock block = editor.document()->findBlockByNumber(line);
    // The end of a range is exclusive: start 0 with length 6 covers columns 0 to 5. A column in no
    // range gets an empty format.
    for (QTextLayout::FormatRange const& range : block.layout()->formats()) {
        if (col >= range.start && col < range.start + range.length)
            return range.format;
    }
    return QTextCharFormat();
}

TEST(TextEditorTest, TheManagerMakesChildEditors)
{
    QWidget parent;
    VTLTextEditorManager* manager = VTLTextEditorManager::manager();
    EXPECT_EQ(manager, tkwidgets::TextEditorManager::manager());
    tkwidgets::TextEditor* editor = manager->createEditor(&parent, nullptr, "sql");
    EXPECT_EQ(editor->parentWidget(), &parent);
    EXPECT_EQ(editor->objectName(), QStringLiteral("sql"));
    editor->setText(QStringLiteral("SELECT 1;\n"));
    EXPECT_EQ(editor->text(), QStringLiteral("SELECT 1;\n"));
}

TEST(TextEditorTest, ASchemeColoursKeywordsTextsAndComments)
{
    tkwidgets::TextEditor editor(nullptr);
    editor.setText(QStringLiteral("create table t ( -- note\n  a text default 'x' /* one\ntwo */ not null);"));
    editor.setHighlight(QStringLiteral("SQLite"));
    struct Case {
        int line;
        int col;
        char const* what;
        bool keyword;
        bool comment;
    };
    Case const cases[] = {
        {0, 0, "create", true, false},   {0, 7, "table", true, false},   {0, 13, "t", false, false},
        {0, 20, "line comment", false, true}, {1, 18, "quoted", false, false}, {1, 24, "block start", false, true},
        {2, 1, "block end", false, true}, {2, 7, "after block", true, false},
    };
    QColor const commentColour = formatAt(editor, 0, 20).foreground().color();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        QTextCharFormat const format = formatAt(editor, c.line, c.col);
        EXPECT_EQ(format.fontWeight() == QFont::Bold, c.keyword);
        // An unset foreground still answers a colour, so the property is tested before the colours
        // are compared.
        EXPECT_EQ(format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color() == commentColour,
                  c.comment);
    }
    EXPECT_TRUE(formatAt(editor, 1, 18).hasProperty(QTextFormat::ForegroundBrush));

    editor.setHighlight(QString());
    EXPECT_TRUE(editor.document()->firstBlock().layout()->formats().isEmpty());
}

TEST(TextEditorTest, MoveCursorStaysInsideTheText)
{
    struct Case {
        int line;
        int col;
        int position;
    };
    Case const cases[] = {{0, 0, 0}, {1, 2, 6}, {1, 99, 7}, {9, 0, 4}, {-3, -3, 0}};
    tkwidgets::TextEditor editor(nullptr);
    editor.setText(QStringLiteral("abc\nxyz"));
    for (Case const& c : cases) {
        editor.moveCursor(c.line, c.col);
        EXPECT_EQ(editor.textCursor().position(), c.position) << c.line << "," << c.col;
    }
}

} // namespace
