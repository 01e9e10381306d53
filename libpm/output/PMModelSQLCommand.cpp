/*
 * Lets the user pick objects and options in a modal tab dialog and then returns the SQL script of
 * the model. The choices reach the model side through slotApply(), called only after the dialog
 * was accepted, and getSQLScript() runs last so that it can use them. A cancelled dialog gives an
 * empty text.
 */
#include "PMModel.h"

#include "PMCreateSelect.h"
#include "PMPropCreateDatabase.h"
#include "VTLTabDialog.h"

#include <QIcon>

#include <memory>
#include <vector>

QString PMModel::getSQL()
{
    Q_EMIT signalOutputGenerationClear();
    Q_EMIT signalOutputGenerationShow();

    auto dialog = std::make_unique<VTLTabDialog>(nullptr, "CreateDatabase", true);
    dialog->setWindowTitle(QStringLiteral("Create Database (") + getName() + QLatin1Char(')'));
    dialog->setCancelButton();

    // The selection pages in tab order; the dialog owns them.
    std::vector<PMCreateSelect*> pages;
    auto addPage = [&](char const* className, char const* icon, QString const& title) {
        auto* page = new PMCreateSelect(dialog.get(), getModels(QString(), QString(), QString::fromLatin1(className), -1));
        dialog->addTab(page, QIcon(QString::fromLatin1(icon)), title);
        pages.push_back(page);
    };
    addPage("PMTableNormal", ":/Table16x16.png", QStringLiteral("Tables"));
    if (getSupportsInheritance())
        addPage("PMTableDerived", ":/TableDerived16x16.png", QStringLiteral("Tables Derived"));
    if (getSupportsViews())
        addPage("PMView", ":/View16x16.png", QStringLiteral("Views"));
    if (getSupportsReferences())
        addPage("PMReference", ":/Reference16x16.png", QStringLiteral("References"));
    if (getSupportsSequences()) {
        // Only a null alias falls back to the standard title; an empty one that is not null would
        // be used as it is.
        QString const alias = getAliasSequence();
        addPage("PMSequence", ":/Sequence16x16.png", alias.isNull() ? QStringLiteral("Sequences") : alias);
    }
    if (getSupportsDomains())
        addPage("PMDomain", ":/Domain_pm_16x16.png", QStringLiteral("Domains"));
    if (getSupportsProcedures())
        addPage("PMProcedure", ":/Procedure16x16.png", QStringLiteral("Procedures"));
    if (getSupportsFunctions())
        addPage("PMFunction", ":/Function16x16.png", QStringLiteral("Functions"));
    if (getSupportsTriggers())
        addPage("PMTrigger", ":/Trigger16x16.png", QStringLiteral("Triggers"));

    // Kept apart from the selection pages because it has another type and is applied after them.
    auto* options = new PMPropCreateDatabase(dialog.get(), this);
    dialog->addTab(options, QStringLiteral("Advanced"));

    // The options page writes the model only in slotApply(), so releasing a
    // cancelled dialog leaves the options alone.
    if (!dialog->exec())
        return QString();

    // Must happen before the dialog is released, which destroys the pages; from reset() on, these
    // pointers and options are dangling.
    for (PMCreateSelect* page : pages)
        page->slotApply();
    options->slotApply();
    dialog.reset();

    return getSQLScript();
}
