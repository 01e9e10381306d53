#pragma once

#include "PMVTLExport.h"

#include <QPlainTextEdit>

class QSyntaxHighlighter;

namespace tkwidgets {

// A shared text an editor may show; editors are always made without one here.
class TextDocument;

// A plain text editor with syntax colouring chosen by a scheme name: an empty
// name colours nothing, any other colours SQL (keywords, quoted texts and
// comments).
class PMVTL_EXPORT TextEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextEditor(QWidget* parent);
    ~TextEditor() override;

    void setText(QString const& text);
    QString text() const;
    void setHighlight(QString const& scheme);
    QString getHighlight() const { return stringScheme; }
    // Line and column from 0, clamped to the text.
    void moveCursor(int line, int col);

private:
    QString stringScheme;
    QSyntaxHighlighter* phighlighter = nullptr;
};

// The application's one editor manager.
class PMVTL_EXPORT TextEditorManager {
public:
    static TextEditorManager* manager();
    // A new editor, a child of parent; document may be null.
    TextEditor* createEditor(QWidget* parent, TextDocument* document = nullptr, char const* name = nullptr);

private:
    TextEditorManager() = default;
};

} // namespace tkwidgets

using VTLTextEditorManager = tkwidgets::TextEditorManager;
