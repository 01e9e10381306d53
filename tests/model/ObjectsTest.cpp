#include "Diagnostics.h"
#include "TestModel.h"

#include "PMFunction.h"
#include "PMProcedure.h"
#include "PMRule.h"
#include "PMSequence.h"
#include "PMTrigger.h"
#include "PMView.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

using namespace modeltest;

namespace {

using Gather = void (*)(MVCModel::enumValidationLevels, std::list<VTLProperty*>*);

struct Rule {
    char const* text;
    char const* low;
    char const* medium;
    char const* high;
};

// Severities: E information/warning/error, W off/information/warning, C off/off/information.
#define E "Information", "Warning", "Error"
#define W "", "Information", "Warning"
#define C "", "", "Information"

std::vector<Rule> storedCode(char const* kind)
{
    static std::list<std::string> texts;
    auto text = [&](char const* what) {
        texts.push_back(std::string(kind) + " " + what);
        return texts.back().c_str();
    };
    return {{text("name missing"), E},     {text("code missing"), W},   {text("comment missing"), W},
            {text("description missing"), C}, {text("name duplicate"), E}, {text("code duplicate"), E},
            {text("definition missing"), E}};
}

TEST(ObjectRules, TablesOfTextsAndDefaults)
{
    struct Case {
        char const* className;
        Gather gather;
        std::vector<Rule> rules;
    };
    Case const cases[] = {
        {"PMSequence", &PMSequence::getValidations,
         {{"Sequence name missing", W}, {"Sequence code missing", W}, {"Sequence comment missing", C},
          {"Sequence description missing", C}, {"Sequence name duplicate", W}, {"Sequence code duplicate", W},
          {"Sequence not used", W}}},
        {"PMProcedure", &PMProcedure::getValidations, storedCode("Procedure")},
        {"PMFunction", &PMFunction::getValidations, storedCode("Function")},
        {"PMTrigger", &PMTrigger::getValidations, storedCode("Trigger")},
        {"PMView", &PMView::getValidations,
         {{"View name missing", W}, {"View code missing", W}, {"View comment missing", C},
          {"View description missing", C}, {"View name duplicate", W}, {"View code duplicate", W},
          {"View definition missing", W}}},
    };
    for (Case const& c : cases) {
        for (int level = 0; level < 3; ++level) {
            VTLProperty* kept = new VTLProperty(VTLProperty::PropertyChoice, QStringLiteral("kept"));
            std::list<VTLProperty*> list{kept};
            c.gather(MVCModel::enumValidationLevels(level), &list);
            ASSERT_EQ(list.size(), c.rules.size() + 1) << c.className;
            EXPECT_EQ(list.front(), kept);
            auto it = std::next(list.begin());
            for (Rule const& rule : c.rules) {
                char const* expected = level == 0 ? rule.low : level == 1 ? rule.medium : rule.high;
                EXPECT_EQ((*it)->getName(), QString::fromLatin1(rule.text)) << c.className;
                EXPECT_EQ((*it)->getType(), VTLProperty::PropertyChoice);
                EXPECT_EQ((*it)->getValue(), QString::fromLatin1(expected)) << rule.text << " level " << level;
                ++it;
            }
            for (VTLProperty* p : list)
                delete p;
        }
        for (int level : {-1, 3}) {
            std::list<VTLProperty*> list;
            c.gather(MVCModel::enumValidationLevels(level), &list);
            EXPECT_TRUE(list.empty()) << c.className << " level " << level;
        }
    }
}

#undef E
#undef W
#undef C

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
        ASSERT_TRUE(doc.setContent(QStringLiteral("<%1 OID=\"3\" Name=\"n\" Code=\"C\"><Definition/><Uses Path=\"1\"/></%1>")
                                       .arg(QLatin1String(tag))));
        QDomElement element = doc.documentElement();
        MVCModel* object = nullptr;
        bool reused = false;
        Diagnostics::Capture debug;
        ASSERT_TRUE(model.doLoadObject(&object, &reused, &element, false)) << tag;
        EXPECT_EQ(object->getCode(), QStringLiteral("C"));
        ASSERT_EQ(debug.texts().size(), 1) << tag;
        EXPECT_TRUE(debug.texts().first().startsWith(QStringLiteral("[%1][").arg(QLatin1String(tag))));
        EXPECT_TRUE(debug.texts().first().endsWith(QStringLiteral("] Unknown XML element discarded (Definition)")));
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
    view->doUsesAdd(rule);
    rule->doUsedByAdd(view);

    QDomDocument doc;
    QDomElement element = saveDocument(&model, &doc);
    TestModel loaded;
    QString error;
    ASSERT_TRUE(loaded.doLoadDocument(&element, &error)) << qPrintable(error);
    const ModelList views = loaded.getModels(QStringLiteral("V"), QString(), QStringLiteral("PMView"), 1);
    ASSERT_EQ(views.size(), 1);
    auto* v = static_cast<PMView*>(views.first());
    EXPECT_EQ(v->boundingRect(), QRect(10, 20, 80, 40));
    ASSERT_EQ(v->getListUses().size(), 1);
    EXPECT_EQ(v->getListUses().first()->getName(), QStringLiteral("R"));
}

} // namespace
