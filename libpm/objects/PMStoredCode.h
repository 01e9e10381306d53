#pragma once

#include "PMExport.h"
#include "MVCModel.h"

#include "PMStoredLinks.h"

#include <list>

class PMModel;
class QTODBCConnection;
class QTreeWidgetItem;

// What tells procedures, functions and triggers apart; everything else is
// PMStoredCode's.
struct PMStoredCodeKind {
    char const* className;  // meta-object name and element tag
    char const* noun;       // begins the rule texts and the dialog title
    char const* iconName;   // pixmap cache name
    char const* iconFile;   // icon resource
    char const* source;     // names the diagnostics
    char const* definitionMissing;
    bool topLevelItem;      // keeps the framework's item in a tree view
};
class PMReport;

// A stored code object of the model: a definition kept verbatim, two notes
// and the links to the rules it uses. The database module supplies its SQL.
class PM_EXPORT PMStoredCode : public MVCModel {
    Q_OBJECT

public:
    PMStoredCode(PMStoredCodeKind const& kind, PMModel* model, char const* name);
    ~PMStoredCode() override;

    PMStoredCodeKind const& getKind() const { return kindOf; }

    // Plain setters: they store the text unchanged and mark nothing modified.
    virtual void setDef(QString const& text) { definition = text; }
    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    // Adds the object's row under parent and answers it; nothing below it.
    virtual QTreeWidgetItem* getDependencies(QTreeWidgetItem* parent);
    virtual QString getDef() const { return definition; }
    // The nearest model above the object, or null.
    virtual PMModel* getModel() const;
    using MVCModel::getModel;
    virtual QString getDescription() const { return description; }
    virtual QString getAnnotation() const { return annotation; }

    // The element: the common fields, the notes encoded, a "Definition"
    // child and one "Uses" child per used object.
    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using MVCModel::doLoad;
    // Named from the catalogue: the object name part of the qualified name;
    // a database module reads the definition.
    virtual bool doLoad(QTODBCConnection* connection, QString const& name);
    using MVCModel::doSave;
    // Resolves the "Uses" paths read from the file.
    void doPostLoad(bool pastedOnly) override;

    // Renames and marks the model modified.
    void setName(QString const& name) override;
    QPixmap getIcon() const override;
    // The object's HTML page; unless textOnly, also written into the
    // export's directory with its pictures.
    QString getExportDescription(MVCExportHTML* exporter, bool textOnly) override;
    // The object's entry on the printed report.
    virtual void doPrint(PMReport* report);
    // Null for kinds that are listed only under their folder.
    MVCControllerListViewItem* getListViewItem(MVCControllerListView* view) override;
    using MVCModel::getListViewItem;
    QWidget* getPropertiesWidget(QWidget* parent) override;

    // The kind's seven rules with their defaults for the level.
    static void getValidations(PMStoredCodeKind const& kind, MVCModel::enumValidationLevels level,
                               std::list<VTLProperty*>* list);
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;

public Q_SLOTS:
    // Opens the property dialog; both arguments are ignored.
    void slotGoToView(VTLObjectPathList listObjectPathItems, unsigned int nDepth) override;

protected:
    PMStoredLinks storedLinks;

private:
    PMStoredCodeKind const& kindOf;
    QString definition;
    QString description;
    QString annotation;
    // Reading an element renames without marking the model modified.
    bool bLoading = false;
};
