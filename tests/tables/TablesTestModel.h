#pragma once

#include "MVCContainer.h"
#include "PMDataType.h"
#include "PMModel.h"
#include "SQLiteColumn.h"
#include "SQLiteDomain.h"
#include "SQLiteReference.h"
#include "SQLiteTable.h"
#include "SQLiteTableDerived.h"

#include <QDomDocument>
#include <QSet>
#include <QStringList>

#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(QString const& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(QStringList const& list, std::ostream* out)
{
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

// A database model for the table tests: tables, derived tables, references
// and domains of the SQLite module, and a grammar of its own.
class TablesTestModel : public PMModel {
    Q_OBJECT

public:
    explicit TablesTestModel(MVCContainer* container = nullptr) : PMModel(container)
    {
        addType(QStringLiteral("VARCHAR"), QStringLiteral("CHARACTER VARYING"), QStringLiteral("VARCHAR(n)"));
        addType(QStringLiteral("NUMERIC"), QString(), QStringLiteral("NUMERIC(p,s)"));
        addType(QStringLiteral("DECIMAL"), QString(), QStringLiteral("DECIMAL(p,s)"));
        addType(QStringLiteral("FLOAT"), QString(), QStringLiteral("FLOAT(q)"));
        addType(QStringLiteral("CHAR"), QString(), QStringLiteral("CHAR(n)"));
        addType(QStringLiteral("TIMESTAMP"), QString(), QStringLiteral("TIMESTAMP(6)"));
        addType(QStringLiteral("TIMETZ"), QString(), QStringLiteral("TIME(p) WITH TIME ZONE"));
        addType(QStringLiteral("TRIPLE"), QString(), QStringLiteral("TRIPLE(n,p,s)"));
        addType(QStringLiteral("UPPER"), QString(), QStringLiteral("X(N)"));
        addType(QStringLiteral("int"), QString(), QStringLiteral("INTEGER"));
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
    PMTableNormal* getNewTable(QPoint const& point) override { return new SQLiteTable(point, this); }
    PMTableDerived* getNewTableDerived(QPoint const& point) override { return new SQLiteTableDerived(point, this); }
    PMReference* getNewReference(QPoint const& point) override { return new SQLiteReference(point, this); }
    PMDomain* getNewDomain() override { return new SQLiteDomain(this); }
    PMView* getNewView(QPoint const&) override { return nullptr; }
    PMProcedure* getNewProcedure() override { return nullptr; }
    PMFunction* getNewFunction() override { return nullptr; }
    PMSequence* getNewSequence() override { return nullptr; }
};

namespace tablestest {

// A model inside its project folder; deleting the project deletes the model.
struct Project {
    std::unique_ptr<MVCContainer> folder{new MVCContainer(nullptr, "Project")};
    TablesTestModel* model = new TablesTestModel(folder.get());
};

// A normal table named so, with columns of the given names.
inline PMTableNormal* addTable(PMModel* model, QString const& name, QStringList const& columns = {},
                               QPoint const& point = QPoint(0, 0))
{
    PMTableNormal* table = model->getNewTable(point);
    table->setName(name);
    for (QString const& column : columns)
        table->getNewColumn()->setName(column);
    return table;
}

inline PMTableDerived* addDerived(PMModel* model, QString const& name, QStringList const& columns = {},
                                  QPoint const& point = QPoint(0, 0))
{
    PMTableDerived* table = model->getNewTableDerived(point);
    table->setName(name);
    for (QString const& column : columns)
        table->getNewColumn()->setName(column);
    return table;
}

// One validation finding as the signal carries it.
struct Finding {
    QString severity;
    QString message;
    VTLObjectPathList path;
};

// Findings that an object reports while the recorder lives.
class FindingRecorder {
public:
    void listen(MVCModel* object)
    {
        if (listened.contains(object))
            return;
        listened.insert(object);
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
    QSet<MVCModel*> listened;
    QObject context;
};

// The debug-channel messages written while it lives.
class DebugCapture {
public:
    DebugCapture() : previous(qInstallMessageHandler(&DebugCapture::handler)) { messages().clear(); }
    ~DebugCapture() { qInstallMessageHandler(previous); }
    QStringList const& getMessages() const { return messages(); }
    bool contains(QString const& part) const
    {
        for (QString const& message : messages())
            if (message.contains(part))
                return true;
        return false;
    }

private:
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }
    static void handler(QtMsgType, QMessageLogContext const&, QString const& message) { messages().append(message); }
    QtMessageHandler previous;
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

// Reads a model file's text into the project's model; answers whether it
// parsed and loaded without error.
inline bool loadText(Project* project, QString const& text)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        return false;
    QDomElement element = doc.documentElement().firstChildElement();
    QString error;
    return project->model->doLoadDocument(&element, &error);
}

} // namespace tablestest
