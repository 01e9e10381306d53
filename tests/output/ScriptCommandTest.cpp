/*
 * Checks the dialog that a model's getSQL opens and the script it answers for OK and Cancel. Since
 * getSQL does not return until the dialog is closed, a test first queues its answer with
 * answerDialog and then calls getSQL; the queued timer runs in the dialog's event loop, applies
 * the step and clicks a button. The fixture records messages and create options during generation.
 * A second, parameterised suite builds its own model and compares the tab titles with the features
 * set.
 */
#include <gtest/gtest.h>

#include "ScriptModel.h"

#include "PMCreateSelect.h"
#include "PMPropCreateDatabase.h"
#include "VTLTabDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

// Tries the active modal widget first, then visible top-level dialogs named CreateDatabase. Null
// means no such dialog is up, which answerDialog takes as "not yet" and the Cancel test as
// "closed".
VTLTabDialog* openDialog()
{
    if (auto* dialog = qobject_cast<VTLTabDialog*>(QApplication::activeModalWidget()))
        return dialog;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<VTLTabDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->objectName() == QLatin1String("CreateDatabase"))
            return dialog;
    }
    return nullptr;
}

// Once the dialog runs, hands it to the step and presses OK or Cancel.
void answerDialog(bool ok, std::function<void(VTLTabDialog*)> step)
{
    // The timer fires once an event loop runs, so answerDialog has to be called before getSQL. The
    // arguments are captured by value because the call has returned by then.
    QTimer::singleShot(0, [ok, step]() {
        VTLTabDialog* dialog = openDialog();
        if (!dialog) {
            // Queues another try instead of waiting here, which would keep the event loop from
            // opening the dialog.
            answerDialog(ok, step);
            return;
        }
        if (step)
            step(dialog);
        (ok ? dialog->getOkButton() : dialog->getCancelButton())->click();
    });
}

QStringList tabTitles(VTLTabDialog* dialog)
{
    QStringList titles;
    QTabWidget* tabs = dialog->getTabWidget();
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// Unticks every row of every selection page and flips every option.
void changeEverything(VTLTabDialog* dialog)
{
    for (PMCreateSelect* page : dialog->findChildren<PMCreateSelect*>()) {
        page->doSelectDropNone();
        page->doSelectCreateNone();
    }
    // Flipping rather than clearing makes the options differ from their start, so a change that
    // survives Cancel shows up in the comparison.
    for (QCheckBox* box : dialog->findChildren<PMPropCreateDatabase*>().value(0)->findChildren<QCheckBox*>())
        box->setChecked(!box->isChecked());
}

class ScriptCommandTest : public ::testing::Test {
protected:
    ScriptCommandTest()
    {
        model->setName(QStringLiteral("shop"));
        model->getNewTable(QPoint())->setName(QStringLiteral("t1"));
        model->getNewView(QPoint())->setName(QStringLiteral("v"));
        model->getNewSequence()->setName(QStringLiteral("seq"));
        model->getNewTrigger()->setName(QStringLiteral("trg"));
        QObject::connect(model, &MVCModel::signalMessageGeneral, &context,
                         [this](QString const& severity, QString const& message) {
                             general << severity + QStringLiteral(": ") + message;
                         });
        // Samples the options while a generation message is sent, since the running bit is
        // expected to be gone again once getSQL returns.
        QObject::connect(model, &PMModel::signalMessageGeneration, &context, [this](QString const&, QString const&) {
            optionsDuringGeneration << model->getCreateOption();
        });
    }

    // Include flags of the objects made here, drop then create.
    QList<bool> flags() const
    {
        // Holds eight values in the order t1, v, seq, trg. The names must match those set in the
        // constructor, as the first match is used directly.
        QList<bool> result;
        for (char const* name : {"t1", "v", "seq", "trg"}) {
            MVCModel* object = model->getModels(QString::fromLatin1(name), QString(), QString(), -1).value(0);
            result << object->getIsCreateSQLDrop() << object->getIsCreateSQLCreate();
        }
        return result;
    }

    std::unique_ptr<MVCContainer> folder{new MVCContainer(nullptr, "Project")};
    ScriptModel* model = new ScriptModel(folder.get());
    // Receiver of both connections. It is destroyed before folder, so the lambdas can't run once
    // the lists below are gone.
    QObject context;
    QStringList general;
    QList<unsigned int> optionsDuringGeneration;
};

TEST_F(ScriptCommandTest, CancelAnswersNullAndChangesNothing)
{
    QList<bool> const before = flags();
    unsigned int const options = model->getCreateOption();
    bool const comments = model->getScriptCreateComments();
    bool const scriptComments = model->getScriptCreateScriptComments();

    answerDialog(false, changeEverything);
    QString const script = model->getSQL();

    // Null stands for Cancel; an OK that yields no text is told apart by a non-null answer.
    EXPECT_TRUE(script.isNull());
    EXPECT_EQ(flags(), before);
    EXPECT_EQ(model->getCreateOption(), options);
    EXPECT_EQ(model->getScriptCreateComments(), comments);
    EXPECT_EQ(model->getScriptCreateScriptComments(), scriptComments);
    EXPECT_TRUE(general.isEmpty());
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(ScriptCommandTest, OkAnswersTheScriptOfTheTickedObjects)
{
    QString title;
    unsigned int optionsInDialog = 0;
    // Capturing locals by reference works because the step runs inside getSQL, before this scope
    // ends.
    answerDialog(true, [&](VTLTabDialog* dialog) {
        title = dialog->windowTitle();
        optionsInDialog = model->getCreateOption();
    });
    QString const script = model->getSQL();

    EXPECT_EQ(title, QStringLiteral("Create Database (shop)"));
    EXPECT_EQ(optionsInDialog & PMFlags::CreateScriptRunning, 0u);
    EXPECT_EQ(script, model->getSQLScript());
    EXPECT_TRUE(script.contains(QStringLiteral("create t1;\n")));
    EXPECT_TRUE(script.contains(QStringLiteral("create v;\n")));
}

TEST_F(ScriptCommandTest, OkWithEverythingOffAnswersEmptyNonNullText)
{
    unsigned int const options = model->getCreateOption();
    answerDialog(true, changeEverything);
    QString const script = model->getSQL();

    EXPECT_FALSE(script.isNull());
    EXPECT_TRUE(script.isEmpty());
    for (bool on : flags())
        EXPECT_FALSE(on);
    EXPECT_FALSE(model->getScriptCreateScriptComments());
    // XOR because changeEverything flips the tick box: a set bit ends up clear and a clear one
    // set, while the other option bits stay.
    EXPECT_EQ(model->getCreateOption(), options ^ PMFlags::CreateForeignKeysOutside);
    EXPECT_EQ(general, QStringList({QStringLiteral("INFO: Create script generation started..."),
                                    QStringLiteral("INFO: Create script generation done.")}));
}

TEST_F(ScriptCommandTest, RunningBitIsOnOnlyWhileTheScriptIsProduced)
{
    model->setCreateOption(PMFlags::CreateOptionsDefault);
    answerDialog(true, [](VTLTabDialog* dialog) {
        // Foreign keys inside the table definition.
        QCheckBox* box = dialog->findChildren<PMPropCreateDatabase*>().value(0)->findChildren<QCheckBox*>().last();
        // Unticking the last check box must clear CreateForeignKeysOutside, as the final check
        // confirms, and leave the running bit to the generation.
        box->setChecked(false);
    });
    model->getSQL();

    ASSERT_FALSE(optionsDuringGeneration.isEmpty());
    for (unsigned int options : optionsDuringGeneration)
        EXPECT_NE(options & PMFlags::CreateScriptRunning, 0u);
    EXPECT_EQ(model->getCreateOption() & PMFlags::CreateScriptRunning, 0u);
    EXPECT_EQ(model->getCreateOption() & PMFlags::CreateForeignKeysOutside, 0u);
}

struct TabCase {
    char const* label;
    unsigned int features;
    char const* alias; // null: the model has no word for sequences
    QStringList tabs;
};

class ScriptCommandTabsTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(ScriptCommandTabsTest, TabsFollowTheFeatures)
{
    TabCase const& c = GetParam();
    MVCContainer folder(nullptr, "Project");
    auto* model = new ScriptModel(&folder);
    model->setKinds(c.features);
    // A null alias leaves aliasSequence as the model has it, and the tab is then expected to read
    // "Sequences".
    if (c.alias)
        model->aliasSequence = QString::fromLatin1(c.alias);

    QStringList tabs;
    answerDialog(false, [&](VTLTabDialog* dialog) { tabs = tabTitles(dialog); });
    model->getSQL();
    EXPECT_EQ(tabs, c.tabs);
}

// Titles are listed in tab order, with Tables first and Advanced last whatever the features: views
// and triggers alone give Tables, Views, Triggers, Advanced. The label becomes part of the test
// name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Features, ScriptCommandTabsTest,
    ::testing::Values(
        TabCase{"All", ScriptModel::allFeatures, nullptr,
                {"Tables", "Tables Derived", "Views", "References", "Sequences", "Domains", "Procedures", "Functions",
                 "Triggers", "Advanced"}},
        TabCase{"None", 0, nullptr, {"Tables", "Advanced"}},
        TabCase{"ViewsAndTriggers", PMFlags::FeatureViews | PMFlags::FeatureTriggers, nullptr,
                {"Tables", "Views", "Triggers", "Advanced"}},
        TabCase{"InheritanceAndFunctions", PMFlags::FeatureInheritance | PMFlags::FeatureFunctions, nullptr,
                {"Tables", "Tables Derived", "Functions", "Advanced"}},
        TabCase{"SequenceWord", PMFlags::FeatureSequences, "Generators", {"Tables", "Generators", "Advanced"}},
        TabCase{"EmptySequenceWord", PMFlags::FeatureSequences, "", {"Tables", "", "Advanced"}},
        TabCase{"SequencesWithoutWord", PMFlags::FeatureSequences | PMFlags::FeatureDomains, nullptr,
                {"Tables", "Sequences", "Domains", "Advanced"}}),
    [](::testing::TestParamInfo<TabCase> const& info) { return std::string(info.param.label); });

} // namespace
