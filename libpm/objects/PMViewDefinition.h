#pragma once

#include "PMExport.h"

#include <QString>
#include <QStringList>

// The text scan of a view's definition: the words SELECT, FROM and WHERE cut
// out its columns and tables, and the formatted form breaks its lines before
// FROM, WHERE, JOIN and AND and after each comma. Words match whole and in
// any letter case; string literals ('...') and quoted identifiers ("...",
// [...], `...`) are passed over and kept as they stand.
namespace PMViewDefinition {

// Both lists are empty for a text without SELECT.
struct Parsed {
    // The trimmed, non-empty pieces between SELECT and FROM.
    QStringList columns;
    // The trimmed pieces of 1 to 32 characters between FROM and WHERE.
    QStringList tables;
};

PM_EXPORT Parsed parse(QString const& text);

// White space outside quotes simplified to single blanks, then a line break
// after each comma and before each of the four words, written in lower case.
// Formatting a formatted text gives the same text.
PM_EXPORT QString format(QString const& text);

} // namespace PMViewDefinition
