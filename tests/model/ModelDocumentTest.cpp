/*
 * Checks a physical model as a live object, without files: its start values, its option bits, the
 * objects and folders it makes, and its destruction. A draw mode set beforehand decides what
 * getNewObject creates, while folders appear when first asked for and are kept until the data is
 * cleared. Objects are children of the model itself, but their list view items hang under the item
 * of a folder, so both trees are checked. Fields of TestModel steer the factories, for example to
 * give null or a fixed number. The last tests cover the control thread, the private record and the
 * plugin factory.
 */
#include "TestModel.h"

#include "MVCControllerListViewItem.h"
#include "PMInherit.h"
#include "PMModelFactory.h"
#include "PMModelPrivate.h"
#include "PMRule.h"
#include "PMThreadControl.h"

#include <QDialog>
#include <QPainter>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ModelDocument, NewModelDefaults)
{
    TestModel model;
    EXPECT_TRUE(model.getSupportsViews());
    EXPECT_TRUE(model.getSupportsProcedures());
    EXPECT_TRUE(model.getSupportsSequences());
    EXPECT_TRUE(model.getSupportsDomains());
    EXPECT_TRUE(model.getSupportsInheritance());
    EXPECT_TRUE(model.getSupportsReferences());
    EXPECT_TRUE(model.getSupportsComments());
    EXPECT_FALSE(model.getSupportsFunctions());
    EXPECT_FALSE(model.getSupportsTriggers());
    // The start value 0x38 is the three bits 0x20, 0x10 and 0x08. OptionBitsAndDisplayFlags starts
    // from this value and from the display flags 7, so changing either default changes its sums as
    // well.
    EXPECT_EQ(model.getCreateOption(), 0x38u);
    EXPECT_EQ(model.getColumnCreateOption(), 15u);
    EXPECT_EQ(model.getDisplayFlags(), 7);
    EXPECT_FALSE(model.getScriptCreateComments());
    EXPECT_TRUE(model.getScriptCreateScriptComments());
    EXPECT_TRUE(model.getDescription().isEmpty());
    EXPECT_TRUE(model.getAnnotation().isEmpty());
    EXPECT_TRUE(model.getDatabaseName().isEmpty());
    EXPECT_EQ(model.getGrammar(), 1);
    EXPECT_TRUE(model.getValidationList().empty());
    // isNull is stricter than isEmpty: it also tells a text that was not set from one that was set
    // to nothing.
    EXPECT_TRUE(model.getDefaultSchema().isNull());
    EXPECT_TRUE(model.getAliasDomain().isNull());
    EXPECT_FALSE(model.isModified());
    // No folders until first use.
    EXPECT_TRUE(model.getModels(QString(), QString(), QStringLiteral("MVCContainer"), 1).isEmpty());
    EXPECT_STREQ(model.metaObject()->superClass()->className(), "PMModel");
    EXPECT_FALSE(model.getIcon().isNull());
}

TEST(ModelDocument, OptionBitsAndDisplayFlags)
{
    TestModel model;
    // The two-argument form switches bits and leaves the others alone: 0x38 with bit 1 gives 0x39,
    // and taking away 0x10 leaves 0x29.
    model.setCreateOption(true, 1);
    EXPECT_EQ(model.getCreateOption(), 0x39u);
    model.setCreateOption(false, 0x10);
    EXPECT_EQ(model.getCreateOption(), 0x29u);
    // The getter returns a reference, so this writes into the model: 0x29 with 0x40 gives 0x69.
    // The column options are changed in the same way below.
    model.getCreateOption() |= 0x40;
    EXPECT_EQ(model.getCreateOption(), 0x69u);
    // With one argument the whole value is replaced, not just some bits of it.
    model.setCreateOption(0);
    EXPECT_EQ(model.getCreateOption(), 0u);
    model.getColumnCreateOption() = 31;
    EXPECT_EQ(model.getColumnCreateOption(), 31u);

    // 7 without 2 leaves 5, and adding 16 gives 21.
    model.doClearDisplayFlag(2);
    EXPECT_EQ(model.getDisplayFlags(), 5);
    model.setDisplayFlag(16);
    EXPECT_EQ(model.getDisplayFlags(), 21);
    // Accessors do not mark the model modified.
    model.setDescription(QStringLiteral("x"));
    model.setDatabaseName(QStringLiteral("db"));
    EXPECT_FALSE(model.isModified());
}

TEST(ModelDocument, FoldersAreMadeOnceUntilDataClear)
{
    // Declared before the model, so it is destroyed after it and the model's items do not outlive
    // their view.
    MVCControllerListView view;
    TestModel model;
    // Gives the model its item in the view. The items of the folders made below are expected
    // directly under it.
    model.getListViewItem(&view);

    struct Case {
        MVCContainer* (PMModel::*getter)();
        char const* caption;
    };
    Case const cases[] = {
        {&PMModel::getFolderTables, "Tables"},         {&PMModel::getFolderViews, "Views"},
        {&PMModel::getFolderProcedures, "Procedures"}, {&PMModel::getFolderFunctions, "Functions"},
        {&PMModel::getFolderTriggers, "Triggers"},     {&PMModel::getFolderReferences, "References"},
        {&PMModel::getFolderInheritances, "Inheritances"}, {&PMModel::getFolderDomains, "Domains"},
        {&PMModel::getFolderRules, "Business Rules"},  {&PMModel::getFolderSequences, "Sequences"},
    };
    for (Case const& c : cases) {
        MVCContainer* folder = (model.*c.getter)();
        ASSERT_NE(folder, nullptr) << c.caption;
        EXPECT_EQ(folder->getName(), QString::fromLatin1(c.caption));
        EXPECT_EQ(folder->parent(), &model);
        // A second call must return the same folder. Otherwise the ten getters would leave more
        // than the ten containers counted below.
        EXPECT_EQ((model.*c.getter)(), folder) << c.caption;
        ASSERT_NE(folder->getListViewItem(), nullptr);
        EXPECT_EQ(folder->getListViewItem()->parent(), model.getListViewItem()) << c.caption;
    }
    EXPECT_EQ(model.getModels(QString(), QString(), QStringLiteral("MVCContainer"), 1).size(), 10);

    // A QPointer turns null when its object is deleted, which makes the effect of doDataClear
    // visible without touching freed memory.
    QPointer<MVCContainer> rules = model.getFolderRules();
    PMRule* rule = model.getNewRule();
    ASSERT_NE(rule, nullptr);
    // The rule belongs to the model, not to the folder. Just its list view item is placed under
    // Business Rules.
    EXPECT_EQ(rule->parent(), &model);
    EXPECT_EQ(rule->getListViewItem()->parent(), rules->getListViewItem());

    EXPECT_TRUE(model.doDataClear());
    EXPECT_TRUE(rules.isNull());
    EXPECT_TRUE(model.getModels(QString(), QString(), QString(), 1).isEmpty());
    // The getter must notice that its remembered folder is gone and make a new one. A pointer kept
    // past doDataClear would dangle.
    MVCContainer* fresh = model.getFolderRules();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getName(), QStringLiteral("Business Rules"));
    EXPECT_EQ(model.getModels(QString(), QString(), QStringLiteral("MVCContainer"), 1).size(), 1);
}

TEST(ModelDocument, SequenceFolderTakesTheDatabaseWord)
{
    struct Case {
        QString alias;
        QString caption;
    };
    Case const cases[] = {
        {QString(), QStringLiteral("Sequences")},
        {QStringLiteral("Generators"), QStringLiteral("Generators")},
        {QString(""), QString("")},
    };
    for (Case const& c : cases) {
        TestModel model;
        // Has to be set before the first getFolderSequences call, since the folder takes its
        // caption when it is made and is then kept.
        model.aliasSequence = c.alias;
        EXPECT_EQ(model.getFolderSequences()->getName(), c.caption) << qPrintable(c.alias);
    }
}

TEST(ModelDocument, NewObjectByDrawMode)
{
    struct Case {
        int mode;
        char const* className; // null: no object
    };
    // Modes 0 and 1 both give a DText. Values outside 0 to 12, on either side, give no object.
    Case const cases[] = {
        {-1, nullptr},           {0, "DText"},         {1, "DText"},     {2, "DTitle"},
        {3, "DLine"},            {4, "DRectangle"},    {5, "DEllipse"},  {6, "DImage"},
        {7, "DArc"},             {8, "PMTableNormal"}, {9, "PMView"},    {10, "PMReference"},
        {11, "PMTableDerived"},  {12, "PMInherit"},    {13, nullptr},    {1000, nullptr},
    };
    for (Case const& c : cases) {
        TestModel model;
        // getNewObject takes just a position; the kind comes from the draw mode stored here.
        model.setDrawMode(c.mode);
        MVCModel* object = model.getNewObject(QPoint(30, 40));
        if (!c.className) {
            EXPECT_EQ(object, nullptr) << c.mode;
            // Returning null is not enough: no half-made shape may stay behind in the model.
            EXPECT_TRUE(model.getModels(QString(), QString(), QStringLiteral("DObject"), 1).isEmpty()) << c.mode;
            continue;
        }
        ASSERT_NE(object, nullptr) << c.mode;
        EXPECT_STREQ(object->metaObject()->className(), c.className) << c.mode;
        EXPECT_EQ(object->parent(), &model) << c.mode;
    }
}

TEST(ModelDocument, NewReferenceIsNumberedAndNamed)
{
    TestModel model;
    model.setDrawMode(10);
    MVCModel* first = model.getNewObject(QPoint(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->getOID(), 0);
    // The number is assigned during creation, because the name is built from it. With the number 7
    // the name is ref7, as checked below.
    EXPECT_EQ(first->getName(), QStringLiteral("ref") + QString::number(first->getOID()));
    MVCModel* second = model.getNewObject(QPoint(0, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getOID(), first->getOID());
    EXPECT_EQ(second->getName(), QStringLiteral("ref") + QString::number(second->getOID()));

    TestModel numbered;
    numbered.referenceOID = 7;
    numbered.setDrawMode(10);
    MVCModel* seven = numbered.getNewObject(QPoint(0, 0));
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->getOID(), 7);
    EXPECT_EQ(seven->getName(), QStringLiteral("ref7"));
}

TEST(ModelDocument, NullFactoriesGiveNoObject)
{
    TestModel model;
    // Names the classes for which the factories of TestModel return null. The first four are
    // reached through draw modes 8 to 11, the trigger through its own method.
    model.nullKinds = {QStringLiteral("PMTableNormal"), QStringLiteral("PMView"), QStringLiteral("PMReference"),
                       QStringLiteral("PMTableDerived"), QStringLiteral("PMTrigger")};
    for (int mode : {8, 9, 10, 11}) {
        model.setDrawMode(mode);
        EXPECT_EQ(model.getNewObject(QPoint(0, 0)), nullptr) << mode;
    }
    EXPECT_EQ(model.getNewTrigger(), nullptr);
    EXPECT_TRUE(model.getModels(QString(), QString(), QString(), 1).isEmpty());
}

TEST(ModelDocument, InheritanceLineIsListedUnderItsFolder)
{
    MVCControllerListView view;
    TestModel model;
    model.getListViewItem(&view);
    PMInherit* inherit = model.getNewInherit(QPoint(5, 5));
    ASSERT_NE(inherit, nullptr);
    EXPECT_EQ(inherit->parent(), &model);
    EXPECT_TRUE(inherit->getName().isEmpty());
    ASSERT_NE(inherit->getListViewItem(), nullptr);
    // No folder was asked for before, so creating the line must also have created its folder.
    EXPECT_EQ(inherit->getListViewItem()->parent(), model.getFolderInheritances()->getListViewItem());
}

TEST(ModelDocument, PropertiesDialogIsTitledWithTheModelName)
{
    TestModel model;
    model.setName(QStringLiteral("Orders"));
    // The dialog has no parent that would delete it, so the test owns it.
    std::unique_ptr<QWidget> widget(model.getPropertiesWidget(nullptr));
    ASSERT_NE(qobject_cast<QDialog*>(widget.get()), nullptr);
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Physical Model (Orders)"));
}

TEST(ModelDocument, DestructorStopsTheControlThreadFirst)
{
    // Made with new so that the destructor runs at a chosen point, between the checks on the
    // thread.
    auto* model = new TestModel;
    auto* thread = new PMThreadControl(model);
    QPointer<PMThreadControl> guard(thread);
    // Puts the thread and the painter where the model's destructor finds them. The test deletes
    // neither of them itself.
    model->getPrivate()->pthreadControl = thread;
    model->getPrivate()->ppainter = new QPainter;
    thread->start();
    // Without a running thread, the deletion below would show nothing about stopping one.
    ASSERT_TRUE(thread->isRunning());
    delete model;
    EXPECT_TRUE(guard.isNull());
}

TEST(ModelDocument, PrivateRecordStartValues)
{
    TestModel model;
    PMModel::Private* d = model.getPrivate();
    ASSERT_NE(d, nullptr);
    // The positions nX and nY and the lower edge nMaxBottom all start at the value of nGap, 20.
    EXPECT_EQ(d->nGap, 20);
    EXPECT_EQ(d->nX, 20);
    EXPECT_EQ(d->nY, 20);
    EXPECT_EQ(d->nMaxX, 1000);
    EXPECT_EQ(d->nMaxBottom, 20);
    EXPECT_EQ(d->ppainter, nullptr);
    EXPECT_EQ(d->pconnection, nullptr);
    EXPECT_TRUE(d->mapObjects.isEmpty());
    EXPECT_EQ(d->pthreadControl, nullptr);
    for (int kind = 0; kind < PMModel::Private::kindCount; ++kind) {
        EXPECT_TRUE(d->listNames[kind].isEmpty());
        EXPECT_TRUE(d->pprogress[kind].isNull());
        EXPECT_EQ(d->nCount[kind], 0);
    }
}

// The smallest working factory. It passes the container on as parent, so the new model belongs to
// the caller's tree.
class TestFactory : public PMModelFactory {
public:
    QString getName() override { return QStringLiteral("test"); }
    PMModel* getNewModel(MVCContainer* container) override { return new TestModel(container); }
};

TEST(ModelDocument, PluginFactory)
{
    std::unique_ptr<kore::Interface> plugin(new TestFactory);
    // The factory is held by its base interface, so this cast is what shows that the
    // PMModelFactory part can be reached from there.
    auto* factory = dynamic_cast<PMModelFactory*>(plugin.get());
    ASSERT_NE(factory, nullptr);
    EXPECT_TRUE(factory->factoryFP());
    EXPECT_EQ(factory->getName(), QStringLiteral("test"));
    // Declared after the factory, so the project and the model under it are destroyed while the
    // factory still exists.
    MVCContainer project(nullptr, "Project");
    PMModel* model = factory->getNewModel(&project);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->parent(), &project);
}

} // namespace
