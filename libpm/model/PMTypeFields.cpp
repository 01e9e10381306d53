/*
 * Moves the shared type fields between memory and XML by way of three tables, each pairing an
 * attribute name with a pointer to a member. doSave and doLoad walk the same tables, so an entry
 * added to one is both written and read. Two fields stay outside: the value list, which doSave
 * writes as a child element and doLoadValueList reads on a separate call, and the text with
 * arguments, which is derived by setDataTypeWithArgs and never stored.
 */
#include "PMTypeFields.h"

#include "MVCModel.h"
#include "PMDataType.h"
#include "PMDataTypeText.h"
#include "PMModel.h"

#include <QDomDocument>

namespace {

struct TextField {
    QString attribute;
    QString PMTypeFields::*field;
};

struct FlagField {
    QString attribute;
    bool PMTypeFields::*field;
};

TextField const textFields[] = {
    {QStringLiteral("DataType"), &PMTypeFields::dataType},
    {QStringLiteral("Length"), &PMTypeFields::length},
    {QStringLiteral("Precision1"), &PMTypeFields::precision1},
    {QStringLiteral("Precision2"), &PMTypeFields::precision2},
    {QStringLiteral("Scale"), &PMTypeFields::scale},
    {QStringLiteral("Minimum"), &PMTypeFields::minimum},
    {QStringLiteral("Maximum"), &PMTypeFields::maximum},
    {QStringLiteral("Default"), &PMTypeFields::defaultValue},
    {QStringLiteral("Format"), &PMTypeFields::format},
    {QStringLiteral("Unit"), &PMTypeFields::unit},
};

FlagField const flagFields[] = {
    {QStringLiteral("Mandatory"), &PMTypeFields::mandatory},
    {QStringLiteral("ForceUpperCase"), &PMTypeFields::forceUpperCase},
    {QStringLiteral("ForceLowerCase"), &PMTypeFields::forceLowerCase},
    {QStringLiteral("RestrictModify"), &PMTypeFields::restrictModify},
};

// Kept apart from textFields because these go through the long text functions of MVCModel in both
// directions, not through plain attributes.
TextField const longTextFields[] = {
    {QStringLiteral("ServerCheck"), &PMTypeFields::serverCheck},
    {QStringLiteral("ClientCheck"), &PMTypeFields::clientCheck},
    {QStringLiteral("Description"), &PMTypeFields::description},
    {QStringLiteral("Annotation"), &PMTypeFields::annotation},
};

} // namespace

PMDataType const* PMTypeFields::getDataTypeRecord(PMModel* model) const
{
    return model && !dataType.isEmpty() ? model->getDataType(dataType) : nullptr;
}

// The result is a snapshot: after a change to length, a precision or scale it stays stale until
// this is called again.
void PMTypeFields::setDataTypeWithArgs(PMDataType const* type)
{
    dataTypeWithArgs =
        type ? PMDataTypeText::getSyntaxWithArguments(type->syntax, length, precision1, precision2, scale) : QString();
}

void PMTypeFields::doSave(QDomDocument* doc, QDomElement& element) const
{
    for (TextField const& text : textFields)
        if (!(this->*text.field).isEmpty())
            element.setAttribute(text.attribute, this->*text.field);
    // A false flag leaves no attribute, and doLoad skips absent ones, so loading over a flag that
    // is already true does not clear it.
    for (FlagField const& flag : flagFields)
        if (this->*flag.field)
            element.setAttribute(flag.attribute, 1);
    for (TextField const& text : longTextFields)
        MVCModel::setLongTextAttribute(element, text.attribute, this->*text.field);

    // Only the value list needs doc, to create its elements; the attributes above are written
    // without it.
    if (listValues.isEmpty() || !doc)
        return;
    QDomElement list = doc->createElement(QStringLiteral("ValueList"));
    for (QString const& value : listValues) {
        QDomElement entry = doc->createElement(QStringLiteral("Value"));
        entry.setAttribute(QStringLiteral("Val"), value);
        list.appendChild(entry);
    }
    element.appendChild(list);
}

void PMTypeFields::doLoad(MVCModel* owner, QDomElement* element)
{
    if (!element)
        return;
    for (TextField const& text : textFields) {
        QString const value = element->attribute(text.attribute);
        if (!value.isEmpty())
            this->*text.field = value;
    }
    for (FlagField const& flag : flagFields) {
        QString const value = element->attribute(flag.attribute);
        // "1" sets the flag and "0" clears it; text that is no number converts to 0 and clears it
        // too.
        if (!value.isEmpty())
            this->*flag.field = value.toInt() != 0;
    }
    if (owner)
        for (TextField const& text : longTextFields)
            owner->getLongTextAttribute(element, text.attribute, &(this->*text.field));
}

// Adds to listValues without clearing it, so a second call for the same element doubles the
// values. The test is for the attribute's presence, which keeps a value that is an empty string.
void PMTypeFields::doLoadValueList(QDomElement const& element)
{
    for (QDomElement child = element.firstChildElement(QStringLiteral("Value")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Value")))
        if (child.hasAttribute(QStringLiteral("Val")))
            listValues.append(child.attribute(QStringLiteral("Val")));
}
