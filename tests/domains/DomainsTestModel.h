#pragma once

#include "MVCContainer.h"
#include "PMDataType.h"
#include "PMDomain.h"
#include "PMModel.h"
#include "PMRule.h"
#include "SQLiteDomain.h"
#include "SQLiteTable.h"

#include <QDomDocument>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <ostream>
#include <unistd.h>

inline void PrintTo(QString const& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A database model for the domain tests: tables and domains of the SQLite
// module, no other kinds, and a grammar of its own.
class DomainsTestModel : public PMModel {
    Q_OBJECT

public:
    explicit DomainsTestModel(MVCContainer* container = nullptr) : PMModel(container)
    {
        addType(QStringLiteral("NUMERIC"), QString(), QStringLiteral("NUMERIC(p,s)"));
        addType(QStringLiteral("VARCHAR"), QStringLiteral("CHARACTER VARYING"), QStringLiteral("VARCHAR(n)"));
        addType(QStringLiteral("TIMESTAMP"), QString(), QStringLiteral("TIMESTAMP(6)"));
        addType(QStringLiteral("TIMETZ"), QString(), QStringLiteral("TIME(p) WITH TIME ZONE"));
        addType(QStringLiteral("TRIPLE"), QString(), QStringLiteral("TRIPLE(n,p,s)"));
        addType(QStringLiteral("UPPER"), QString(), QStringLiteral("X(N)"));
        addType(QStringLiteral("PAIRS"), QString(), QStringLiteral("PAIRS(p,q)[n]"));
        addType(QStringLiteral("INT"), QString(), QStringLiteral("INTEGER"));
    }

    void addType(QString const& name, QString const& alias, QString const& syntax)
    {
        auto* type = new PMDataType;
        type->names << name;
        if (!alias.isEmpty()) {
            type->names << alias;
            type->hasTwoNames = true;
        }
        type->syntax = syntax;
        getDataTypeList().append(type);
    }

    QString getDatabaseType() override { return QStringLiteral("TestDB"); }
    char const** getDefaultKeywords() override
    {
        static char const* keywords[] = {"NULL", nullptr};
        return keywords;
    }
    PMTableNormal* getNewTable(QPoint const& point) override
    {
        auto* table = new SQLiteTable(point, this);
        table->setListViewItem(getFolderTables()->getListViewItem());
        return table;
    }
    PMDomain* getNewDomain() override
    {
        auto* domain = new SQLiteDomain(this);
        domain->setListViewItem(getFolderDomains()->getListViewItem());
        return domain;
    }
    PMView* getNewView(QPoint const&) override { return nullptr; }
    PMReference* getNewReference(QPoint const&) override { return nullptr; }
    PMProcedure* getNewProcedure() override { return nullptr; }
    PMFunction* getNewFunction() override { return nullptr; }
    PMTableDerived* getNewTableDerived(QPoint const&) override { return nullptr; }
    PMSequence* getNewSequence() override { return nullptr; }
};

namespace domainstest {

// A model inside its project folder; deleting the project deletes the model.
struct Project {
    std::unique_ptr<MVCContainer> folder{new MVCContainer(nullptr, "Project")};
    DomainsTestModel* model = new DomainsTestModel(folder.get());
};

// One validation finding as the signal carries it.
struct Finding {
    QString severity;
    QString message;
    VTLObjectPathList path;
};

// Findings that object reports while it lives.
class FindingRecorder {
public:
    explicit FindingRecorder(MVCModel* object)
    {
        QObject::connect(object, &MVCModel::signalMessageValidate, &context,
                         [this](VTLObjectPathList path, QString const& severity, QString const& message) {
                             findings.push_back({severity, message, path});
                         });
    }
    // "severity: message" per finding.
    QStringList texts() const
    {
        QStringList list;
        for (Finding const& finding : findings)
            list.append(finding.severity + QStringLiteral(": ") + finding.message);
        return list;
    }
    std::vector<Finding> findings;

private:
    QObject context;
};

// Every severity of the model's list set to the text.
inline void setAllSeverities(PMModel* model, QString const& severity)
{
    for (VTLProperty* rule : model->getValidationList())
        rule->setValue(severity);
}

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

// The model written as a model file's text, as the framework saves it.
inline QString saveText(PMModel* model)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(MVCModelFile::rootTag);
    doc.appendChild(root);
    QString error;
    model->doSaveDocument(&doc, &root, &error);
    return doc.toString(1);
}

// A new model read from a model file's text; ok tells whether it parsed
// and loaded without error.
inline DomainsTestModel* loadText(Project* project, QString const& text, bool* ok = nullptr)
{
    QDomDocument doc;
    bool parsed = static_cast<bool>(doc.setContent(text));
    QDomElement element = doc.documentElement().firstChildElement();
    QString error;
    bool loaded = parsed && project->model->doLoadDocument(&element, &error);
    if (ok)
        *ok = loaded;
    return project->model;
}

} // namespace domainstest
