#pragma once

#include "TestModel.h"

#include "MVCExportHTML.h"
#include "PMFlags.h"

#include <QPixmap>

#include <utility>

// An object whose page is a small page of its own: its name, and a picture
// under pics that the page shows, written where the export context says.
template <typename Base>
class Paged : public Base {
public:
    template <typename... Args>
    explicit Paged(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }
    QString getExportDescription(MVCExportHTML* exporter, bool textOnly) override
    {
        QString const picture = exporter->getPictureFileName(this);
        QString const page = QStringLiteral("<html><body>") + MVCExportHTML::escape(this->getName()) +
                             QStringLiteral("<IMG SRC=\"") + MVCExportHTML::encodeLink(picture) +
                             QStringLiteral("\"></body></html>");
        if (!textOnly) {
            QPixmap pixmap(4, 4);
            pixmap.fill(Qt::gray);
            exporter->doWritePicture(picture, pixmap);
            exporter->doWritePage(exporter->getPageFileName(this), page);
        }
        return page;
    }
};

// A view whose statements are not asked for.
class HtmlView : public PMView {
public:
    HtmlView(QPoint const& point, PMModel* model) : PMView(point, model, nullptr) {}
    QString getSQLCreate(bool) override { return QString(); }
    QString getSQLDrop(bool) override { return QString(); }
};

// A test model whose objects of every documented kind write such pages, with
// the kinds the test sets (all of them at first).
class HtmlExportModel : public TestModel {
public:
    static constexpr unsigned int allKinds = PMFlags::FeatureViews | PMFlags::FeatureProcedures |
                                             PMFlags::FeatureFunctions | PMFlags::FeatureSequences |
                                             PMFlags::FeatureTriggers | PMFlags::FeatureDomains |
                                             PMFlags::FeatureInheritance | PMFlags::FeatureReferences;

    explicit HtmlExportModel(MVCContainer* container = nullptr) : TestModel(container) { setFeatures(allKinds); }

    void setKinds(unsigned int features) { setFeatures(features); }

    PMTableNormal* getNewTable(QPoint const& point) override { return new Paged<TestTable>(point, this); }
    PMTableDerived* getNewTableDerived(QPoint const& point) override
    {
        return new Paged<TestTableDerived>(point, this);
    }
    PMView* getNewView(QPoint const& point) override { return new Paged<HtmlView>(point, this); }
    PMProcedure* getNewProcedure() override { return new Paged<PMProcedure>(this); }
    PMFunction* getNewFunction() override { return new Paged<PMFunction>(this); }
    PMDomain* getNewDomain() override { return new Paged<TestDomain>(this); }
    PMSequence* getNewSequence() override { return new Paged<PMSequence>(this); }
    PMTrigger* getNewTrigger() override { return new Paged<PMTrigger>(this); }
};
