#pragma once

// The shared part (a header of the same name in the common folder).
#include "../common/TestModel.h"

#include "PMFunction.h"
#include "PMProcedure.h"
#include "PMSequence.h"
#include "SQLiteDomain.h"
#include "SQLiteReference.h"
#include "SQLiteTable.h"
#include "SQLiteTableDerived.h"
#include "SQLiteTrigger.h"
#include "SQLiteView.h"

// A database model for the tests: its factories make the SQLite module's
// classes or the library's own, and each can be made to answer null.
class TestModel : public testcommon::TestModelBase {
    Q_OBJECT

public:
    explicit TestModel(MVCContainer* container = nullptr) : TestModelBase(container) {}

    // Tags of the kinds whose factory answers null ("PMTrigger" uses the
    // library's own trigger factory).
    QSet<QString> nullKinds;
    QString aliasSequence;
    // Object id given to new reference lines (0: none).
    int referenceOID = 0;

    QString getAliasSequence() override { return aliasSequence; }

    PMTableNormal* getNewTable(QPoint const& point) override
    {
        return listed(nullKinds.contains(QStringLiteral("PMTableNormal")) ? nullptr : new SQLiteTable(point, this),
                      &PMModel::getFolderTables);
    }
    PMView* getNewView(QPoint const& point) override
    {
        return listed(nullKinds.contains(QStringLiteral("PMView")) ? nullptr : new SQLiteView(point, this),
                      &PMModel::getFolderViews);
    }
    PMReference* getNewReference(QPoint const& point) override
    {
        if (nullKinds.contains(QStringLiteral("PMReference")))
            return nullptr;
        SQLiteReference* reference = new SQLiteReference(point, this);
        if (referenceOID > 0)
            reference->setOID(referenceOID);
        return listed(reference, &PMModel::getFolderReferences);
    }
    PMTableDerived* getNewTableDerived(QPoint const& point) override
    {
        return listed(nullKinds.contains(QStringLiteral("PMTableDerived")) ? nullptr
                                                                           : new SQLiteTableDerived(point, this),
                      &PMModel::getFolderTables);
    }
    PMProcedure* getNewProcedure() override
    {
        return listed(nullKinds.contains(QStringLiteral("PMProcedure")) ? nullptr : new PMProcedure(this),
                      &PMModel::getFolderProcedures);
    }
    PMFunction* getNewFunction() override
    {
        return listed(nullKinds.contains(QStringLiteral("PMFunction")) ? nullptr : new PMFunction(this),
                      &PMModel::getFolderFunctions);
    }
    PMDomain* getNewDomain() override
    {
        return listed(nullKinds.contains(QStringLiteral("PMDomain")) ? nullptr : new SQLiteDomain(this),
                      &PMModel::getFolderDomains);
    }
    PMSequence* getNewSequence() override
    {
        return listed(nullKinds.contains(QStringLiteral("PMSequence")) ? nullptr : new PMSequence(this),
                      &PMModel::getFolderSequences);
    }
    PMTrigger* getNewTrigger() override
    {
        if (nullKinds.contains(QStringLiteral("PMTrigger")))
            return PMModel::getNewTrigger();
        return listed(new SQLiteTrigger(this), &PMModel::getFolderTriggers);
    }
};

namespace modeltest {

using namespace testcommon;

// The direct children of element with the tag, in document order.
inline QList<QDomElement> childElements(QDomElement const& element, QString const& tag)
{
    QList<QDomElement> found;
    for (QDomElement child = element.firstChildElement(tag); !child.isNull(); child = child.nextSiblingElement(tag))
        found.append(child);
    return found;
}

// The names of the child elements, in document order.
inline QStringList childTags(QDomElement const& element)
{
    QStringList tags;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        tags.append(child.tagName());
    return tags;
}

} // namespace modeltest
