#pragma once

#include "MVCContainer.h"
#include "MVCModelFile.h"
#include "PMColumn.h"
#include "PMDataType.h"
#include "PMDomain.h"
#include "PMFunction.h"
#include "PMModel.h"
#include "PMModelDocument.h"
#include "PMProcedure.h"
#include "PMReference.h"
#include "PMRule.h"
#include "PMSequence.h"
#include "PMTableDerived.h"
#include "PMTableNormal.h"
#include "PMTrigger.h"
#include "PMView.h"

#include <QBuffer>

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

// The test model's own kinds for the library's abstract classes. No
// meta-object of their own: they are written and found as the library's
// classes, as a module's are.
class TestTable : public PMTableNormal {
public:
    TestTable(QPoint const& point, PMModel* model);
    PMColumn* getNewColumn() override;
    PMIndex* getNewIndex() override;
};

class TestTableDerived : public PMTableDerived {
public:
    TestTableDerived(QPoint const& point, PMModel* model);
    PMColumn* getNewColumn() override;
    PMIndex* getNewIndex() override;
};

class TestDomain : public PMDomain {
public:
    explicit TestDomain(PMModel* model);
    QString getSQLCreate(bool forScript) override;
    QString getSQLDrop(bool forScript) override;
};

// The database model of the library's tests. Its factories make every kind
// and list it under its folder; each can be made to answer null. A model made
// alone has the library's empty grammar; a Project's model has the test
// grammar (addTestGrammar).
class TestModel : public PMModel {
    Q_OBJECT

public:
    explicit TestModel(MVCContainer* container = nullptr);

    QString databaseType = QStringLiteral("TestDB");
    // Tags of the kinds whose factory answers null ("PMTrigger" uses the
    // library's own trigger factory).
    QSet<QString> nullKinds;
    QString aliasSequence;
    // Object id given to new reference lines (0: none).
    int referenceOID = 0;

    QString getDatabaseType() override { return databaseType; }
    char const** getDefaultKeywords() override;
    QString getAliasSequence() override { return aliasSequence; }

    PMTableNormal* getNewTable(QPoint const& point) override;
    PMView* getNewView(QPoint const& point) override;
    PMReference* getNewReference(QPoint const& point) override;
    PMProcedure* getNewProcedure() override;
    PMFunction* getNewFunction() override;
    PMDomain* getNewDomain() override;
    PMTableDerived* getNewTableDerived(QPoint const& point) override;
    PMSequence* getNewSequence() override;
    PMTrigger* getNewTrigger() override;

    // Adds a data type to the grammar; an alias makes it a type of two names.
    void addType(QString const& name, QString const& alias, QString const& syntax);
    // The types the domain and column tests rely on: every argument letter,
    // fixed and upper-case groups, an alias, a trailing group, a type
    // without arguments.
    void addTestGrammar();
};

namespace testcommon {

// A model with the test grammar inside its project folder; deleting the
// project deletes the model.
struct Project {
    Project() { model->addTestGrammar(); }
    std::unique_ptr<MVCContainer> folder{new MVCContainer(nullptr, "Project")};
    TestModel* model = new TestModel(folder.get());
};

// The model's element as the framework writes it into a model file.
inline QDomElement saveDocument(PMModel* model, QDomDocument* doc, bool* done = nullptr)
{
    QDomElement root = doc->createElement(MVCModelFile::rootTag);
    doc->appendChild(root);
    QString error;
    bool const ok = model->doSaveDocument(doc, &root, &error);
    if (done)
        *done = ok;
    return root.firstChildElement();
}

// The model written as a model file's text, as the framework saves it.
inline QString saveText(PMModel* model)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PMModelDocument::Result result;
    if (!PMModelDocument::write(model, &buffer, &result))
        return QString();
    return QString::fromUtf8(buffer.data());
}

// Reads a model file's text into the project's model; answers whether it
// parsed and loaded without error.
inline bool loadText(Project* project, QString const& text, PMModelDocument::Result* result = nullptr)
{
    PMModelDocument::Result local;
    return PMModelDocument::read(text.toUtf8(), QStringLiteral("text"), project->model, PMModelDocument::Options(),
                                 result ? result : &local);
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

// Findings that the objects listened to report while the recorder lives.
class FindingRecorder {
public:
    FindingRecorder() = default;
    explicit FindingRecorder(MVCModel* object) { listen(object); }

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

// Every severity of the model's list set to the text.
inline void setAllSeverities(PMModel* model, QString const& severity)
{
    for (VTLProperty* rule : model->getValidationList())
        rule->setValue(severity);
}

} // namespace testcommon
