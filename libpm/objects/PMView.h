#pragma once

#include "PMExport.h"
#include "DRectangle.h"

#include "PMStoredLinks.h"

#include <QStringList>

#include <list>

class PMModel;
class PMView;
class QTODBCConnection;
class QTreeWidgetItem;
class PMReport;

// An output column of a view: a name and two notes.
class PM_EXPORT PMViewColumn : public MVCModel {
    Q_OBJECT

public:
    PMViewColumn(PMView* view, char const* name);
    ~PMViewColumn() override;

    QPixmap getIcon() const override;

    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }

    PMView* getView() const { return pview; }

private:
    PMView* pview;
    QString description;
    QString annotation;
};

// A view box of the diagram: its definition text, the names of the tables it
// reads and its PMViewColumn children. With the parse switch on, every
// definition set rebuilds tables and columns. The database module supplies
// its SQL.
class PM_EXPORT PMView : public DRectangle {
    Q_OBJECT

public:
    PMView(QPoint const& point, PMModel* model, char const* name);
    ~PMView() override;

    virtual void setTables(QStringList const& tables);
    // Replaces every column object by one per entry, entries as they stand.
    virtual void setColumns(QStringList const& columns);
    // Parses (switch on) or trims (switch off) the text, then formats it.
    virtual void setDef(QString const& text);
    virtual void setDefWithParse(QString const& text);
    virtual void setDefFormatted();
    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    virtual void setParse(bool on) { parse = on; }
    virtual QTreeWidgetItem* getDependencies(QTreeWidgetItem* parent);
    virtual QString getDef() { return definition; }
    virtual PMViewColumn* getNewColumn();
    virtual PMModel* getModel();
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }
    virtual QStringList getTables() { return tables; }
    virtual QStringList getColumns();
    virtual bool getParse() { return parse; }
    virtual bool doLoadTables(QDomElement* element);
    virtual bool doLoadColumns(QDomElement* element);

    QPixmap getIcon() const override;
    // The object's HTML page; unless textOnly, also written into the
    // export's directory with its pictures.
    QString getExportDescription(MVCExportHTML* exporter, bool textOnly) override;
    // The object's entry on the printed report.
    virtual void doPrint(PMReport* report);
    QWidget* getPropertiesWidget(QWidget* parent) override;
    QString getSQLCreate(bool forScript) override = 0;
    QString getSQLDrop(bool forScript) override = 0;

    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using DRectangle::doLoad;
    // Fills the view from the ODBC column catalogue: its name and a
    // definition listing the columns; false when the catalogue call fails.
    virtual bool doLoad(QTODBCConnection* connection, QString const& name);
    using DRectangle::doSave;
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;

    // Frame, title line, name, column rows, separator, table rows; "+"
    // below the box for the first row that does not fit.
    void doPaint(QPainter* painter) override;
    using DRectangle::doPaint;
    void doAdjustToText(QPainter* painter) override;
    // Resolves the "Uses" paths read from the file.
    void doPostLoad(bool pastedOnly) override;
    // "Code" after the box's own entries.
    QString getProperties(QDomDocument* doc) override;
    void doLoadDefaults() override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

public Q_SLOTS:
    void slotApplyProperties(QString xml) override;

protected:
    PMStoredLinks storedLinks;

private:
    QString definition;
    QStringList tables;
    QString description;
    QString annotation;
    bool parse = false;
};
