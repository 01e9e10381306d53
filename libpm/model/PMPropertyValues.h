#pragma once

#include "PMExport.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <functional>

// The property panel's answer: a "properties" element whose children carry
// each property's new text in their "value" attribute.
namespace PMPropertyValues {

using Apply = std::function<void(QString const& tag, QString const& value)>;

// Calls apply for each child of the panel's element, in document order. A
// text without the element is shown in a warning box and applies nothing;
// answers whether it was applied.
PM_EXPORT bool doApply(QString const& xml, Apply const& apply);

// Appends the entry tag, of the type ("text", "list") and with the value, to
// the panel document's element; answers it.
PM_EXPORT QDomElement doAppendEntry(QDomDocument* doc, QString const& tag, QString const& type,
                                    QString const& value = QString());

} // namespace PMPropertyValues
