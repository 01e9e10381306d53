/*
 * Checks three behaviours of model objects: a filled validation list can be emptied again, loading
 * an object from XML reports an unknown child element once and still succeeds, and a view's
 * rectangle and its used rule survive a save followed by a load into a second model.
 */
#include "Diagnostics.h"
#include "TestModel.h"

#include "Diagnostics.h"
#include "PMFunction.h"
#include "PMProcedure.h"
#include "PMRule.h"
#include "PMSequence.h"
#include "PMTrigger.h"
#include "PMView.h"

#include <gtest/gtest.h>

#include <list>

using namespace testcommon;

namespace {

TEST(ObjectRules, ModelClearsItsRuleList)
{
    TestModel model;
    PMProcedure::getValidations(MVCModel::ValidationHigh, &model.getValidationList());
    EXPECT_EQ(model.getValidationList().size(), 7u);
    model.doClearValidations();
    EXPECT_TRUE(model.getValidationList().empty());
}

TEST(ObjectXml, UnknownChildrenAreReportedAndSkipped)
{
    for (char const* tag : {"PMProcedure", "PMFunction", "PMTrigger", "PMSequence", "PMView"}) {
        TestModel model;
        QDomDocument doc;
        // Extra is the unknown child and Uses an expected one, so the single message required
        // below also shows that Uses is accepted without complaint. Name and Code differ, so the
        // Code check cannot pass on the name.
        ASSERT_TRUE(doc.setContent(QStringLiteral("<%1 OID=\"3\" Name=\"n\" Code=\"C\"><Extra/><Uses Path=\"1\"/></%1>")
                                       .arg(QLatin1String(tag))));
        QDomElement element = doc.documentElement();
        MVCModel* object = nullptr;
        bool reused = false;
        Diagnostics::Capture debug;
        ASSERT_TRUE(model.doLoadObject(&object, &reused, &element, false)) << tag;
        EXPECT_EQ(object->getCode(), QStringLiteral("C"));
        ASSERT_EQ(debug.texts().size(), 1) << tag;
        EXPECT_TRUE(debug.texts().first().startsWith(QStringLiteral("[%1][").arg(QLatin1String(tag))));
        EXPECT_TRUE(debug.texts().first().endsWith(QStringLiteral("] Unknown XML element discarded (Extra)")));
    }
}

TEST(ObjectXml, ViewKeepsItsBoxAndUses)
{
    TestModel model;
    PMRule* rule = model.getNewRule();
    rule->setName(QStringLiteral("R"));
    PMView* view = model.getNewView(QPoint(10, 20));
    view->setName(QStringLiteral("V"));
    view->setGeometry(QRect(10, 20, 80, 40));
    // The link has two ends, each recorded by its own call.
    view->doUsesAdd(rule);
    rule->doUsedByAdd(view);

    QDomDocument doc;
    QDomElement element = saveDocument(&model, &doc);
    TestModel loaded;
    QString error;
    ASSERT_TRUE(loaded.doLoadDocument(&element, &error)) << qPrintable(error);
    // Asking for the class PMView by name is what justifies the static_cast below.
    const ModelList views = loaded.getModels(QStringLiteral("V"), QString(), QStringLiteral("PMView"), 1);
    ASSERT_EQ(views.size(), 1);
    auto* v = static_cast<PMView*>(views.first());
    EXPECT_EQ(v->boundingRect(), QRect(10, 20, 80, 40));
    ASSERT_EQ(v->getListUses().size(), 1);
    EXPECT_EQ(v->getListUses().first()->getName(), QStringLiteral("R"));
}

} // namespace
