#pragma once

#include "TestModel.h"

#include "PMFlags.h"

#include <optional>
#include <utility>

// The texts an object of the script tests answers: "create NAME;\n" and
// "drop NAME;\n" unless set.
struct FixedTexts {
    std::optional<QString> create;
    std::optional<QString> drop;
};

template <typename Base>
class Scripted : public Base, public FixedTexts {
public:
    template <typename... Args>
    explicit Scripted(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }
    QString getSQLCreate(bool) override
    {
        return create ? *create : QStringLiteral("create %1;\n").arg(this->getName());
    }
    QString getSQLDrop(bool) override
    {
        return drop ? *drop : QStringLiteral("drop %1;\n").arg(this->getName());
    }
};

// A test model whose objects of every script kind answer fixed texts and
// whose features are set by the test (all of them at first).
class ScriptModel : public TestModel {
public:
    static constexpr unsigned int allFeatures =
        PMFlags::FeatureViews | PMFlags::FeatureProcedures | PMFlags::FeatureFunctions | PMFlags::FeatureSequences |
        PMFlags::FeatureTriggers | PMFlags::FeatureDomains | PMFlags::FeatureInheritance | PMFlags::FeatureReferences;

    explicit ScriptModel(MVCContainer* container) : TestModel(container) { setFeatures(allFeatures); }

    void setKinds(unsigned int features) { setFeatures(features); }

    PMTableNormal* getNewTable(QPoint const& point) override { return new Scripted<TestTable>(point, this); }
    PMTableDerived* getNewTableDerived(QPoint const& point) override
    {
        return new Scripted<TestTableDerived>(point, this);
    }
    PMView* getNewView(QPoint const& point) override { return new Scripted<PMView>(point, this, nullptr); }
    PMReference* getNewReference(QPoint const& point) override
    {
        return new Scripted<PMReference>(point, this, nullptr);
    }
    PMProcedure* getNewProcedure() override { return new Scripted<PMProcedure>(this); }
    PMFunction* getNewFunction() override { return new Scripted<PMFunction>(this); }
    PMDomain* getNewDomain() override { return new Scripted<TestDomain>(this); }
    PMSequence* getNewSequence() override { return new Scripted<PMSequence>(this); }
    PMTrigger* getNewTrigger() override { return new Scripted<PMTrigger>(this); }
};

// The texts of an object that the script model made.
inline FixedTexts* textsOf(MVCModel* object)
{
    return dynamic_cast<FixedTexts*>(object);
}
