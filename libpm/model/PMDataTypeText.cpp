/*
 * Turns a data type's syntax pattern into the text for given arguments, in one pass over the
 * characters. Text outside parentheses is copied; inside them, letters choose the values and
 * closeGroup writes the result at the closing parenthesis.
 */
#include "PMDataTypeText.h"

#include <QStringList>

namespace PMDataTypeText {

QString getSyntaxWithArguments(QString const& syntax, QString const& length, QString const& precision1,
                               QString const& precision2, QString const& scale)
{
    QString result;
    QStringList values;
    bool inside = false;
    // For "NUMERIC(p,s)", 10 and 2 give "NUMERIC(10,2)", an empty scale gives "NUMERIC(10)", and
    // an empty precision with scale 2 gives "NUMERIC(0,2)".
    auto closeGroup = [&]() {
        if (values.size() == 1) {
            if (!values.at(0).isEmpty())
                result += QLatin1Char('(') + values.at(0) + QLatin1Char(')');
        } else if (values.size() == 2) {
            QString const& first = values.at(0);
            QString const& second = values.at(1);
            if (!second.isEmpty())
                result += QLatin1Char('(') + (first.isEmpty() ? QStringLiteral("0") : first) + QLatin1Char(',') +
                          second + QLatin1Char(')');
            else if (!first.isEmpty())
                result += QLatin1Char('(') + first + QLatin1Char(')');
        }
    };
    for (QChar const c : syntax) {
        if (c.isNull())
            break;
        if (c == QLatin1Char('(')) {
            // Each group starts with one empty place, so values.last() below has an element to
            // fill.
            values = QStringList{QString()};
            inside = true;
        } else if (c == QLatin1Char(')')) {
            closeGroup();
            values.clear();
            inside = false;
        } else if (!inside) {
            // Outside a group the letters n, p, q and s are ordinary text, as in a type name.
            result += c;
        } else if (c == QLatin1Char(',')) {
            values.append(QString());
        } else if (c == QLatin1Char('n')) {
            values.last() = length;
        } else if (c == QLatin1Char('p')) {
            values.last() = precision1;
        } else if (c == QLatin1Char('q')) {
            values.last() = precision2;
        } else if (c == QLatin1Char('s')) {
            values.last() = scale;
        }
    }
    return result;
}

} // namespace PMDataTypeText
