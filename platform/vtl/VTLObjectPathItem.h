#pragma once

#include "PMVTLExport.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>

class QObject;

// One step of an object's path from its model: either an object id
// (TypeOID) or the object itself with its class name and name (TypeObject).
class PMVTL_EXPORT VTLObjectPathItem {
public:
    enum enumValueTypes { TypeNone = 0, TypeObject = 1, TypeName = 2, TypeOID = 3 };

    VTLObjectPathItem() = default;
    VTLObjectPathItem(enumValueTypes type, int oid);
    VTLObjectPathItem(enumValueTypes type, QObject* object, QString const& className, QString const& name, int oid);

    enumValueTypes getType() const { return type; }
    int getOID() const { return oid; }
    QObject* getObject() const { return pobject.data(); }
    QString const& getClassName() const { return className; }
    QString const& getName() const { return name; }

    bool operator==(VTLObjectPathItem const& other) const;

private:
    enumValueTypes type = TypeNone;
    int oid = -1;
    QPointer<QObject> pobject;
    QString className;
    QString name;
};

using VTLObjectPathList = QList<VTLObjectPathItem>;

Q_DECLARE_METATYPE(VTLObjectPathItem)
