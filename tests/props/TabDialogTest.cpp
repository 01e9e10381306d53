/*
 * Runs the tab dialog through its modal loop with simulated button presses and checks its buttons,
 * its tabs and who owns the pages. The last test follows a whole script dialog: pages are created
 * on the dialog's tab widget, edited, and applied by the caller when exec() answers non-zero. The
 * press has to be queued before exec(), because that call does not return until the dialog closes.
 */
#include "PMCreateSelect.h"
#include "PMFlags.h"
#include "PMPropCreateDatabase.h"
#include "PropsSupport.h"
#include "VTLTabDialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace testcommon;

namespace {

enum class Press { Ok, Cancel };

// Runs the dialog; a timer presses the button once the dialog is shown.
int execPressing(VTLTabDialog* dialog, Press press)
{
    // A zero timer fires from the event loop that exec() turns. With the dialog as context object,
    // the call is dropped if the dialog dies first. If the button is missing the dialog is
    // rejected, since otherwise exec() would wait for ever.
    QTimer::singleShot(0, dialog, [dialog, press] {
        QPushButton* button = press == Press::Ok ? dialog->getOkButton() : dialog->getCancelButton();
        if (button)
            button->click();
        else
            dialog->reject();
    });
    return dialog->exec();
}

TEST(TabDialogTest, ExecAnswersNonZeroOnlyAfterOk)
{
    struct Case {
        Press press;
        bool accepted;
    };
    Case const cases[] = {{Press::Ok, true}, {Press::Cancel, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.accepted);
        VTLTabDialog dialog(nullptr, "dialog", true);
        dialog.setCancelButton();
        dialog.addTab(new QWidget, QStringLiteral("First"));
        EXPECT_EQ(execPressing(&dialog, c.press) != 0, c.accepted);
    }
}

TEST(TabDialogTest, CancelComesOnlyWithSetCancelButton)
{
    VTLTabDialog dialog(nullptr, "d", false);
    EXPECT_NE(dialog.getOkButton(), nullptr);
    EXPECT_EQ(dialog.getCancelButton(), nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("d"));
    EXPECT_FALSE(dialog.isModal());
    dialog.setCancelButton();
    // The second call must not add another button: OK and one Cancel make the two that are counted
    // below.
    dialog.setCancelButton();
    EXPECT_NE(dialog.getCancelButton(), nullptr);
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 2);
}

TEST(TabDialogTest, TabsKeepTheirOrderIconsAndDieWithTheDialog)
{
    QPointer<QWidget> first;
    QPointer<QWidget> second;
    {
        VTLTabDialog dialog(nullptr, nullptr, true);
        // The pages are made without a parent and nothing here deletes them. The QPointers turn
        // null only when the pages are destroyed, which shows that the dialog took them over.
        first = new QWidget;
        second = new QWidget;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        dialog.addTab(first, QStringLiteral("General"));
        dialog.addTab(second, QIcon(pixmap), QStringLiteral("Advanced"));
        QTabWidget* tabs = dialog.getTabWidget();
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("General"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("Advanced"));
        EXPECT_TRUE(tabs->tabIcon(0).isNull());
        EXPECT_FALSE(tabs->tabIcon(1).isNull());
        EXPECT_EQ(tabs->widget(1), second.data());
    }
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

// A create-database dialog of a selection page and the options page: after
// OK both pages are applied, after Cancel the dialog is deleted and neither
// the objects' flags nor the model's options change.
TEST(TabDialogTest, ScriptPagesChangeTheModelOnlyAfterOk)
{
    for (Press press : {Press::Cancel, Press::Ok}) {
        bool const ok = press == Press::Ok;
        SCOPED_TRACE(ok);
        // A new project for each press, so that the flags changed in one pass cannot decide the
        // other.
        Project project;
        PMTableNormal* table = addTable(project.model, QStringLiteral("t"));
        table->setCreateSQLDrop(true);
        table->setCreateSQLCreate(true);
        // 0x38 is 0x20 + 0x10 + 0x08. Unticking the foreign key box takes away the 0x08, which
        // leaves 0x30 after OK.
        project.model->setCreateOption(0x38);
        project.model->setScriptCreateScriptComments(true);

        auto* dialog = new VTLTabDialog(nullptr, nullptr, true);
        dialog->setCancelButton();
        auto* select = new PMCreateSelect(dialog->getTabWidget(), ModelList{table});
        auto* options = new PMPropCreateDatabase(dialog->getTabWidget(), project.model);
        dialog->addTab(select, QStringLiteral("Tables"));
        dialog->addTab(options, QStringLiteral("Advanced"));
        // All edits are made before the dialog runs, so after Cancel there are pending changes in
        // both pages that must be lost.
        select->doSelectDropNone();
        select->doSelectCreateNone();
        for (QCheckBox* box : options->findChildren<QCheckBox*>())
            box->setChecked(false);

        // Applying is the caller's task: the pages write to the table and the model in
        // slotApply().
        if (execPressing(dialog, press)) {
            select->slotApply();
            options->slotApply();
        }
        // Deleted before the checks, so that a write from a page's destructor would be noticed
        // too.
        delete dialog;

        EXPECT_EQ(table->getIsCreateSQLDrop(), !ok);
        EXPECT_EQ(table->getIsCreateSQLCreate(), !ok);
        EXPECT_EQ(project.model->getScriptCreateScriptComments(), !ok);
        EXPECT_EQ(project.model->getCreateOption(), ok ? 0x30u : 0x38u);
    }
}

} // namespace
