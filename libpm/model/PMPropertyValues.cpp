/*
 * Converts between property entries and the panel's XML: one function appends an entry to a
 * document, the other parses the answer and hands each child's tag and value to a callback.
 */
#include "PMPropertyValues.h"

#include "MVCModel.h"

#include <QCoreApplication>
#include <QDomDocument>

namespace PMPropertyValues {

QDomElement doAppendEntry(QDomDocument* doc, QString const& tag, QString const& type, QString const& value)
{
    QDomElement entry = doc->createElement(tag);
    entry.setAttribute(QStringLiteral("type"), type);
    // A null value leaves the attribute out, while an empty one is written as value="".
    if (!value.isNull())
        entry.setAttribute(QStringLiteral("value"), value);
    // The document must already have its root element; without one the entry is attached to
    // nothing.
    doc->documentElement().appendChild(entry);
    return entry;
}

bool doApply(QString const& xml, Apply const& apply)
{
    QDomDocument doc(QStringLiteral("object"));
    doc.setContent(xml);
    QDomElement root = doc.documentElement();
    QString const title = QCoreApplication::translate("PMPropertyValues", "LMEntity");
    if (root.isNull()) {
        MVCModel::doMessageBox(nullptr, QStringLiteral("WARNING"), title,
                               QCoreApplication::translate(
                                   "PMPropertyValues", "Invalid XML format.\nCould not find a document element.\n"));
        return false;
    }
    if (root.tagName() != QLatin1String("properties")) {
        MVCModel::doMessageBox(nullptr, QStringLiteral("WARNING"), title,
                               QCoreApplication::translate("PMPropertyValues", "Invalid XML format.\n"));
        return false;
    }
    // Both checks on the root come before the first call, so a rejected text changes nothing. A
    // child without the attribute passes an empty value.
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        apply(child.tagName(), child.attribute(QStringLiteral("value")));
    return true;
}

} // namespace PMPropertyValues
