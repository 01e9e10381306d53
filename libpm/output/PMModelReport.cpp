/*
 * Prints a model in two separate ways. doPrintReport() takes the HTML pages of the export as text
 * and renders them one after another through a PMReport that it begins and ends itself. The other
 * methods print plain lines, each under a bold title, into a report that the caller supplies and
 * has to keep ready for printing. They share no state beyond that report, so the caller chooses
 * the sections and their order.
 */
#include "PMModel.h"

#include "DDiagramEditor.h"
#include "DHandle.h"
#include "Diagnostics.h"
#include "MVCExportHTML.h"
#include "PMReference.h"
#include "PMReport.h"
#include "PMTableNormal.h"
#include "PMView.h"

namespace {


// The title block of a section, in bold: an empty line, the title, an empty
// line; then the font the report had on entry.
void printTitle(PMReport* report, QString const& title)
{
    QFont const normal = report->getPainter()->font();
    QFont bold = normal;
    bold.setWeight(QFont::Bold);
    report->setFont(bold);
    report->PrintLine(QString(), true, false);
    report->PrintLine(title, true, false);
    report->PrintLine(QString(), true, false);
    report->setFont(normal);
}

} // namespace

// The printer belongs to the editor's canvas, so a model without an editor only leaves a warning.
// If PrintSetup() returns false, nothing is printed.
void PMModel::doPrintReport()
{
    DDiagramEditorCanvas* canvas = getEditorContainer();
    if (!canvas) {
        Diagnostics::report(Diagnostics::Severity::Warning, __FILE__, __LINE__,
                            QStringLiteral("The model %1 has no editor to print from").arg(getName()));
        return;
    }
    if (!canvas->PrintSetup())
        return;
    doPrintReport(canvas->getPrinter());
}

// Needs no editor, unlike the overload above: without a canvas the report just keeps the margins
// it has. False means that the report could not begin; nothing has been printed then.
bool PMModel::doPrintReport(QPrinter* printer)
{
    PMReport report(printer, this);
    if (!report.Begin()) {
        doMessageBox(nullptr, QStringLiteral("ERROR"), QStringLiteral("Quillmere"),
                     QStringLiteral("Could not begin printing."));
        return false;
    }
    if (DDiagramEditorCanvas* canvas = getEditorContainer()) {
        report.setMarginLeft(canvas->getMarginLeft());
        report.setMarginRight(canvas->getMarginRight());
        report.setMarginTop(canvas->getMarginTop());
        report.setMarginBottom(canvas->getMarginBottom());
    }
    Q_EMIT signalInitializeProgress(int(getModels(QString(), QString(), QString(), -1).size()));

    // Made without a folder, since each call below passes textOnly; it still supplies the file
    // names for the links in the object list.
    MVCExportHTML exporter;
    auto print = [this, &report](QString const& page) {
        report.printHTML(page, true, true);
        Q_EMIT signalUpdateProgress();
    };
    // The page is built before print() runs, so the preview picture is already registered with
    // VTLReport when printHTML() meets its path.
    print(getExportModelDetails(&exporter, true));
    print(getExportObjectsList(&exporter, true));
    using Pages = QStringList (PMModel::*)(MVCExportHTML*, bool);
    // The same order as in doExportHTML(), so that paper and files agree.
    Pages const kinds[] = {
        &PMModel::getExportTablesDetails,     &PMModel::getExportInheritancesDetails,
        &PMModel::getExportViewsDetails,      &PMModel::getExportProceduresDetails,
        &PMModel::getExportFunctionsDetails,  &PMModel::getExportTriggersDetails,
        &PMModel::getExportSequencesDetails,  &PMModel::getExportDomainsDetails,
    };
    // Pages are fetched kind by kind, so only the texts of one kind are held at a time.
    for (Pages kind : kinds) {
        QStringList const pages = (this->*kind)(&exporter, true);
        for (QString const& page : pages)
            print(page);
    }

    // One step was signalled per printed page: with three tables, one view and nothing else to
    // export, that is 2 + 4 = 6. The total announced at the start comes from getModels() instead,
    // so the end is signalled on its own.
    Q_EMIT signalDoneProgress();
    report.End();
    return true;
}

// The report's painter must exist already, because printTitle() reads the current font from it.
void PMModel::doPrintModelDetails(PMReport* report)
{
    printTitle(report, QStringLiteral("MODEL"));
    QString const pairs[][2] = {
        {QStringLiteral("Name:"), getName()},
        {QStringLiteral("Database Type:"), getDatabaseType()},
        {QStringLiteral("Database:"), getDatabaseName()},
        {QStringLiteral("Author:"), getAuthor()},
    };
    for (auto const& pair : pairs) {
        report->PrintLine(pair[0], true, false);
        report->PrintLine(QString(), true, false);
        report->PrintLine(pair[1], true, false);
        report->PrintLine(QString(), true, false);
    }
    // The comment is kept out of the pairs because its text is trimmed and its PrintLine() call
    // has a different last argument.
    report->PrintLine(QStringLiteral("Comment:"), true, false);
    report->PrintLine(QString(), true, false);
    report->PrintLine(getComment().trimmed(), true, true);
}

// Lists normal tables only; objects of class PMTableDerived are not asked for.
void PMModel::doPrintTableList(PMReport* report)
{
    printTitle(report, QStringLiteral("TABLES"));
    const ModelList tables = getModels(QString(), QString(), QStringLiteral("PMTableNormal"), -1);
    for (MVCModel* table : tables)
        report->PrintLine(PMReportText::getNameOrUnknown(table->getName()), true, false);
}

void PMModel::doPrintViewList(PMReport* report)
{
    printTitle(report, QStringLiteral("VIEWS"));
    const ModelList views = getModels(QString(), QString(), QStringLiteral("PMView"), -1);
    for (MVCModel* view : views)
        report->PrintLine(PMReportText::getNameOrUnknown(view->getName()), true, false);
}

void PMModel::doPrintReferenceList(PMReport* report)
{
    printTitle(report, QStringLiteral("REFERENCES"));
    // A reference once for each box handle glued to a line's begin.
    const ModelList handles = getModels(QString(), QString(), QStringLiteral("DHandle"), -1);
    for (MVCModel* object : handles) {
        // The unchecked cast rests on the class name passed to getModels() above; change the two
        // together.
        DHandle const* handle = static_cast<DHandle*>(object);
        if (handle->getHandleType() != DHandle::HandleGlue || !handle->getPartner() || handle->getPartnerPlace() != 0)
            continue;
        // The cast gives null for a line that has no owner or whose owner is not a reference, and
        // such a line is passed over. A reference whose line has no glued begin does not show up
        // at all.
        if (PMReference const* reference = qobject_cast<PMReference*>(handle->getPartner()->getOwner()))
            report->PrintLine(PMReportText::getNameOrUnknown(reference->getName()), true, false);
    }
}

void PMModel::doPrintTableDetails(PMReport* report)
{
    printTitle(report, QStringLiteral("TABLE DETAILS"));
    const ModelList tables = getModels(QString(), QString(), QStringLiteral("PMTableNormal"), -1);
    // Each table prints its own details; the cast relies on the class name in the query.
    for (MVCModel* table : tables)
        static_cast<PMTableNormal*>(table)->doPrint(report);
}

void PMModel::doPrintViewDetails(PMReport* report)
{
    printTitle(report, QStringLiteral("VIEW DETAILS"));
    const ModelList views = getModels(QString(), QString(), QStringLiteral("PMView"), -1);
    // As with the tables, the class name in the query must fit the type of this cast.
    for (MVCModel* view : views)
        static_cast<PMView*>(view)->doPrint(report);
}
