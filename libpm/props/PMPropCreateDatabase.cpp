/*
 * Lets the user edit a model's script options through check boxes in a property sheet. The
 * constructor copies the options into the boxes, slotApply() copies them back, and the column
 * widths are read on building and stored on destruction. Without a model the sheet is empty, and
 * both applying and storing widths are skipped.
 */
#include "PMPropCreateDatabase.h"

#include "Diagnostics.h"
#include "PMFlags.h"
#include "PMModel.h"
#include "VTLPropertySheet.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

QCheckBox* newCheckBox(QWidget* parent, bool on, QString const& tip)
{
    QCheckBox* box = new QCheckBox(parent);
    box->setChecked(on);
    box->setToolTip(tip);
    return box;
}

} // namespace

PMPropCreateDatabase::PMPropCreateDatabase(QWidget* parent, PMModel* model)
    : VTLPropWidget(parent), pmodel(model), ptable(nullptr)
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    if (!pmodel) {
        Diagnostics::report(Diagnostics::Severity::Error, "PMPropCreateDatabase", __LINE__,
                            QStringLiteral("ERROR: no model for the script options"));
        ptable = new VTLPropertySheet(0, this);
        layout->addWidget(ptable);
        return;
    }
    bool const comments = pmodel->getSupportsComments();
    ptable = new VTLPropertySheet(comments ? 3 : 2, this);
    layout->addWidget(ptable);

    // Counting the rows keeps the sheet free of gaps: with comments the boxes take rows 0, 1 and
    // 2, without them rows 0 and 1.
    int row = 0;
    if (comments) {
        pcheckBoxComments = newCheckBox(
            this, pmodel->getScriptCreateComments(),
            QStringLiteral("check this if you want the descriptions to be attached as comments to the database objects"));
        ptable->setRow(row++, QStringLiteral("Store descriptions in database"), pcheckBoxComments);
    }
    pcheckBoxScriptComments =
        newCheckBox(this, pmodel->getScriptCreateScriptComments(),
                    QStringLiteral("check this if you want to have comments automatically added to\nthe script - "
                                   "some data sources (i.e. DB2) do not accept comments"));
    ptable->setRow(row++, QStringLiteral("Create script comments"), pcheckBoxScriptComments);
    pcheckBoxForeignKeys =
        newCheckBox(this, (pmodel->getCreateOption() & PMFlags::CreateForeignKeysOutside) != 0,
                    QStringLiteral("Foreign Key definition should be created after table definition"));
    ptable->setRow(row++, QStringLiteral("Include FK outside table definition"), pcheckBoxForeignKeys);

    ptable->doReadWidths(QString::fromLatin1(metaObject()->className()));
}

PMPropCreateDatabase::~PMPropCreateDatabase()
{
    // The sheet is a child widget and still exists here, as children are deleted later by the base
    // destructor. The class name is the same key the constructor read the widths with.
    if (pmodel)
        ptable->doWriteWidths(QString::fromLatin1(metaObject()->className()));
}

void PMPropCreateDatabase::slotApply()
{
    if (!pmodel)
        return;
    // This box exists only if the database supports comments; the other two are made whenever
    // there is a model.
    if (pcheckBoxComments)
        pmodel->setScriptCreateComments(pcheckBoxComments->isChecked());
    pmodel->setScriptCreateScriptComments(pcheckBoxScriptComments->isChecked());
    // The option word is read, changed in one flag and written back, so its other bits survive.
    unsigned int options = pmodel->getCreateOption();
    if (pcheckBoxForeignKeys->isChecked())
        options |= PMFlags::CreateForeignKeysOutside;
    else
        options &= ~unsigned(PMFlags::CreateForeignKeysOutside);
    pmodel->setCreateOption(options);
}
