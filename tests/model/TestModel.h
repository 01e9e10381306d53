#pragma once

#include "PMFunction.h"
#include "PMModel.h"
#include "PMProcedure.h"
#include "PMSequence.h"
#include "SQLiteDomain.h"
#include "SQLiteReference.h"
#include "SQLiteTable.h"
#include "SQLiteTableDerived.h"
#include "SQLiteTrigger.h"
#include "SQLiteView.h"

#include <QDomDocument>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// A database model for the tests: its factories make the SQLite module's
// classes or the library's own, and each can be made to answer null.
class TestModel : public PMModel {
    Q_OBJECT

public:
    explicit TestModel(MVCContainer* container = nullptr) : PMModel(container) {}

    // Tags of the kinds whose factory answers null ("PMTrigger" uses the
    // library's own trigger factory).
    QSet<QString> nullKinds;
    QString databaseType = QStringLiteral("TestDB");
    QString aliasSequence;
    // Object id given to new reference lines (0: none).
    int referenceOID = 0;

    QString getDatabaseType() override { return databaseType; }
    char const** getDefaultKeywords() override
    {
        static char const* keywords[] = {"NULL", nullptr};
        return keywords;
    }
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

private:
    template <typename T>
    T* listed(T* object, MVCContainer* (PMModel::*folder)())
    {
        if (object)
            object->setListViewItem((this->*folder)()->getListViewItem());
        return object;
    }
};

namespace modeltest {

// The debug-channel messages written while it lives.
class DebugCapture {
public:
    DebugCapture() : previous(qInstallMessageHandler(&DebugCapture::handler)) { messages().clear(); }
    ~DebugCapture() { qInstallMessageHandler(previous); }
    QStringList const& getMessages() const { return messages(); }

private:
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }
    static void handler(QtMsgType, QMessageLogContext const&, QString const& message) { messages().append(message); }
    QtMessageHandler previous;
};

// Standard output written while it lives.
class StdoutCapture {
public:
    StdoutCapture()
    {
        file.open();
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        ::dup2(file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() { restore(); }
    QString getText()
    {
        restore();
        file.seek(0);
        return QString::fromUtf8(file.readAll());
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        saved = -1;
    }
    QTemporaryFile file;
    int saved = -1;
};

// The model's element as the framework writes it into a model file.
inline QDomElement saveDocument(PMModel* model, QDomDocument* doc, bool* done = nullptr)
{
    QDomElement root = doc->createElement(QStringLiteral("ModelFile"));
    doc->appendChild(root);
    QString error;
    bool const ok = model->doSaveDocument(doc, &root, &error);
    if (done)
        *done = ok;
    return root.firstChildElement();
}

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
