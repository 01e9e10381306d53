#pragma once

#include "PMExport.h"

#include <QString>
#include <QStringList>

class MVCModel;
class PMDataType;
class PMModel;
class QDomDocument;
class QDomElement;

// The fields that a domain and a column share: the data type with its
// arguments, value constraints, checks, value list and texts, with their
// XML attributes.
struct PM_EXPORT PMTypeFields {
    QString dataType;
    QString dataTypeWithArgs;
    QString length;
    QString precision1;
    QString precision2;
    QString scale;
    QString minimum;
    QString maximum;
    QString defaultValue;
    QString format;
    QString unit;
    bool forceUpperCase = false;
    bool forceLowerCase = false;
    bool restrictModify = false;
    bool mandatory = false;
    QStringList listValues;
    QString serverCheck;
    QString clientCheck;
    QString description;
    QString annotation;

    // The model's record of the data type, or null.
    PMDataType const* getDataTypeRecord(PMModel* model) const;
    // The text with arguments from type's syntax and the arguments; empty
    // without a type.
    void setDataTypeWithArgs(PMDataType const* type);

    // Sets the attributes of the fields that are set (flags as "1", long
    // texts encoded with their size) and appends the "ValueList" child when
    // there are values.
    void doSave(QDomDocument* doc, QDomElement& element) const;
    // Reads what doSave writes; an absent or empty attribute keeps its field
    // (the text with arguments is the owner's to rebuild). owner reports a
    // malformed long text.
    void doLoad(MVCModel* owner, QDomElement* element);
    // Appends the "Val" of each "Value" child of a "ValueList" element.
    void doLoadValueList(QDomElement const& element);
};
