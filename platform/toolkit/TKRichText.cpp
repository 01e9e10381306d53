#include "TKRichText.h"

QString TKRichText::deleteTags(QString const& text)
{
    QString result;
    result.reserve(text.size());
    bool inTag = false;
    for (QChar c : text) {
        if (inTag) {
            if (c == QLatin1Char('>'))
                inTag = false;
        } else if (c == QLatin1Char('<')) {
            inTag = true;
        } else {
            result.append(c);
        }
    }
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return result;
}
