#pragma once

#include "PMExport.h"
#include "PMTableBase.h"

#include <QSet>

// A table that inherits the columns of its base tables along inheritance
// lines (begin glued here, end at the base). Abstract: the database module
// supplies the factories.
class PM_EXPORT PMTableDerived : public PMTableBase {
    Q_OBJECT

public:
    PMTableDerived(QPoint const& point, PMModel* model, char const* name);
    ~PMTableDerived() override;

    QPixmap getIcon() const override;
    // The object's HTML page; unless textOnly, also written into the
    // export's directory with its pictures.
    QString getExportDescription(MVCExportHTML* exporter, bool textOnly) override;
    void doPaint(QPainter* painter) override;
    using PMTableBase::doPaint;
    MVCModel* getProxyUses(DObject const* line) override;
    QTreeWidgetItem* getDependencies(QTreeWidgetItem* parent) override;

    // Names of the direct base tables, each once.
    virtual QStringList getInheritedTableNames();
    // list followed by the names of the inherited columns (all, primary-key
    // or foreign-key columns). A derived base adds what it inherits itself.
    virtual QStringList getInheritedColumnNames(QStringList list);
    virtual QStringList getInheritedPrimaryColumnNames(QStringList list);
    virtual QStringList getInheritedForeignColumnNames(QStringList list);

private:
    // The walk behind the three column queries: filter is the key kind bits
    // of getColumnNames; each derived table is entered once.
    void doCollectInherited(int filter, QStringList& list, QSet<PMTableDerived const*>& branch);
};
