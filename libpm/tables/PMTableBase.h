#pragma once

#include "PMExport.h"
#include "DRectangle.h"
#include "PMStoredLinks.h"
#include "PMFlags.h"

#include <QStringList>

#include <list>

class MVCContainer;
class PMColumn;
class PMIndex;
class PMKey;
class PMModel;
class PMReference;
class QTODBCConnection;
class QTreeWidgetItem;
class PMReport;

// A table box of the physical model: its columns, indexes and keys are its
// children, listed in the object tree under its own three folders.
// Abstract: the database module supplies the column and index factories.
class PM_EXPORT PMTableBase : public DRectangle {
    Q_OBJECT

public:
    PMTableBase(QPoint const& point, PMModel* model, char const* name);
    ~PMTableBase() override;

    static void getValidations(MVCModel::enumValidationLevels level, std::list<VTLProperty*>* list);

    QWidget* getPropertiesWidget(QWidget* parent) override;
    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly = false) override;
    bool doLoad(QDomElement* element) override;
    using DRectangle::doLoad;
    // Fills the table from the ODBC catalogue of a live database: the name
    // (schema + "." + name), then columns, indexes, primary key and check
    // constraints, stopping at the first reader that fails.
    virtual bool doLoad(QTODBCConnection* connection, QString const& name);
    virtual bool doLoadColumns(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                               QString const& table);
    virtual bool doLoadIndexs(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                              QString const& table);
    virtual bool doLoadPrimaryKeys(QTODBCConnection* connection, QString const& catalogue, QString const& schema,
                                   QString const& table);
    // Nothing in the base; a database module reads its check constraints.
    virtual bool doLoadCheckConstraints(QTODBCConnection* connection, QString const& catalogue,
                                        QString const& schema, QString const& table);
    // A key read from the catalogue, without kind: named, using the table's
    // index of that name, with one pair per child column linked to the
    // column (a missing column is reported and its pair kept).
    PMKey* doLoadKey(QString const& name, QStringList const& columns);
    using DRectangle::doSave;
    void doValidate(VTLObjectPathItem::enumValueTypes type, VTLObjectPathList path) override;
    void doPaint(QPainter* painter) override;
    using DRectangle::doPaint;
    void doAdjustToText(QPainter* painter) override;
    // The table's HTML page; unless textOnly, also written into the export's
    // directory with its pictures. The column-detail section of the page.
    QString getExportDescription(MVCExportHTML* exporter, bool textOnly) override;
    virtual QString getExportColumnDetail();
    // The table's sections of the printed report.
    virtual void doPrint(PMReport* report);
    virtual void doPrintColumnList(PMReport* report);
    virtual void doPrintColumnDetails(PMReport* report);
    virtual void doPrintIndexList(PMReport* report);
    virtual void doPrintIndexDetails(PMReport* report);
    void doPreSave() override;
    void doPostLoad(bool pastedOnly) override;
    QString getProperties(QDomDocument* doc) override;
    MVCModel* getProxyUses(DObject const* line) override;
    // Normal and derived tables are compared with each other for duplicates.
    QMetaObject const* getDuplicateKind() const override { return &PMTableBase::staticMetaObject; }

    virtual void setServerCheck(QString const& text) { serverCheck = text; }
    virtual void setClientCheck(QString const& text) { clientCheck = text; }
    virtual void setServerCheckName(QString const& text) { serverCheckName = text; }
    virtual void setClientCheckName(QString const& text) { clientCheckName = text; }
    virtual void setDescription(QString const& text) { description = text; }
    virtual void setAnnotation(QString const& text) { annotation = text; }
    virtual void setCreateOption(unsigned int options) { createOption = options; }
    // A schema text of the table's own (not the framework's schema field).
    virtual QString getSchema() const { return schema; }
    virtual QWidget* getOptionsWidget(QWidget* parent);
    // Adds the table's row and the rows of what it depends on under parent;
    // null when the table is already on that branch.
    virtual QTreeWidgetItem* getDependencies(QTreeWidgetItem* parent);
    virtual PMColumn* getNewColumn() = 0;
    virtual PMIndex* getNewIndex() = 0;
    // A new key under the "Keys" folder, without name or kind.
    virtual PMKey* getNewKey();
    // A named key of a PMFlags::KeyKind: primary, unique or foreign (with its line).
    virtual PMKey* getNewKey(QString const& name, int type, PMReference* preference);
    // Names of the columns: PMFlags::KeyAll, else those of the combined key kinds.
    virtual QStringList getColumnNames(int filter);
    virtual PMColumn* getColumn(QString const& name);
    virtual PMIndex* getIndex(QString const& name);
    // The first key of a PMFlags::KeyKind (primary, unique or foreign).
    virtual PMKey* getKey(int type);
    virtual QString getServerCheck() { return serverCheck; }
    virtual QString getClientCheck() { return clientCheck; }
    virtual QString getServerCheckName() { return serverCheckName; }
    virtual QString getClientCheckName() { return clientCheckName; }
    virtual PMModel* getModel();
    virtual QString getDescription() { return description; }
    virtual QString getAnnotation() { return annotation; }
    virtual unsigned int getCreateOption() const { return createOption; }
    // Widths of the name, type and key columns of the box, measured with
    // the painter's font.
    virtual void getColumnWidths(QPainter* painter, int* wn, int* wt, int* wk);
    virtual MVCContainer* getFolderColumns();
    virtual MVCContainer* getFolderIndexs();
    virtual MVCContainer* getFolderKeys();

public Q_SLOTS:
    void slotGoToView(VTLObjectPathList listObjectPathItems, unsigned int nDepth) override;
    void slotApplyProperties(QString xml) override;
    void doLoadDefaults() override;

protected:
    // Gives a column read from the catalogue its length, scale and type
    // (each already trimmed; empty length and scale are left alone). A
    // database module maps its driver's type names here.
    virtual void setCatalogueDataType(PMColumn* column, QString const& typeName, QString const& size,
                                      QString const& digits);
    // The lines of kind className (a "PMReference" or "PMInherit") whose
    // begin is glued to this table, in handle order.
    QList<DObject*> getLinesBeginningHere(char const* className) const;
    // Draws "+" just under the box.
    static void drawMoreMark(QPainter* painter, QRect const& r, int lineHeight);

    PMStoredLinks storedLinks;

private:
    MVCContainer* getFolder(MVCContainer*& folder, char const* caption);

    QString serverCheck;
    QString clientCheck;
    QString serverCheckName;
    QString clientCheckName;
    QString description;
    QString annotation;
    MVCContainer* pfolderColumns = nullptr;
    MVCContainer* pfolderIndexs = nullptr;
    MVCContainer* pfolderKeys = nullptr;
    QString schema;
    unsigned int createOption = 0;
};
