#pragma once

#include "MVCContainer.h"
#include "MVCModelFile.h"
#include "PMDataType.h"
#include "PMModel.h"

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

namespace testcommon {

// What the tests' database models share. Each area's model adds its own
// meta-object (the model element is named after it) and the factories of the
// kinds it makes; the others answer null.
class TestModelBase : public PMModel {
public:
    explicit TestModelBase(MVCContainer* container) : PMModel(container) {}

    QString databaseType = QStringLiteral("TestDB");

    QString getDatabaseType() override { return databaseType; }
    char const** getDefaultKeywords() override
    {
        static char const* keywords[] = {"NULL", nullptr};
        return keywords;
    }

    PMTableNormal* getNewTable(QPoint const&) override { return nullptr; }
    PMView* getNewView(QPoint const&) override { return nullptr; }
    PMReference* getNewReference(QPoint const&) override { return nullptr; }
    PMProcedure* getNewProcedure() override { return nullptr; }
    PMFunction* getNewFunction() override { return nullptr; }
    PMDomain* getNewDomain() override { return nullptr; }
    PMTableDerived* getNewTableDerived(QPoint const&) override { return nullptr; }
    PMSequence* getNewSequence() override { return nullptr; }

    // Adds a data type to the grammar; an alias makes it a type of two names.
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

protected:
    // The object (when there is one) listed under the folder's tree item.
    template <typename T>
    T* listed(T* object, MVCContainer* (PMModel::*folder)())
    {
        if (object)
            object->setListViewItem((this->*folder)()->getListViewItem());
        return object;
    }
};

// A model inside its project folder; deleting the project deletes the model.
template <typename Model>
struct ModelProject {
    std::unique_ptr<MVCContainer> folder{new MVCContainer(nullptr, "Project")};
    Model* model = new Model(folder.get());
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
    QDomDocument doc;
    saveDocument(model, &doc);
    return QString::fromUtf8(MVCModelFile::toXml(doc));
}

// Reads a model file's text into the project's model; answers whether it
// parsed and loaded without error.
template <typename Model>
bool loadText(ModelProject<Model>* project, QString const& text)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        return false;
    QDomElement element = doc.documentElement().firstChildElement();
    QString error;
    return project->model->doLoadDocument(&element, &error);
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
