#pragma once

#include "PMToolkitExport.h"

#include <QString>

// Helpers for rich (HTML-like) text.
class PMTOOLKIT_EXPORT TKRichText {
public:
    // The text with every tag removed and the common entities resolved. A tag
    // is a start or end tag of a known HTML element whose attributes all have
    // values ("<b>", "</p>", "<span style=\"x\">", "<br/>"), a comment or a
    // document type; a style or script element goes with its content. Any
    // other "<" is text: "5 < 6" and "a<b and b>c" keep theirs.
    static QString deleteTags(QString const& text);
    // Whether the text holds a tag that deleteTags removes.
    static bool hasTags(QString const& text);
};
