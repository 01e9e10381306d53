#pragma once

#include "PMToolkitExport.h"

#include <QString>

// Helpers for rich (HTML-like) text.
class PMTOOLKIT_EXPORT TKRichText {
public:
    // The text with every tag ("<...>") removed and the common entities resolved.
    static QString deleteTags(QString const& text);
};
