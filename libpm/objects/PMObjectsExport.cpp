/*
 * Builds the HTML pages of views, stored code and sequences as one string each and hands it to
 * PMExportPage to write. Stored code and sequences share getCodePage: heading, notes and CREATE
 * text. A view assembles its own page, because a picture and a column table go between heading and
 * definition. The order of concatenation is the order on the page, and each opened heading or
 * section must be closed by its matching end call.
 */
#include "PMSequence.h"
#include "PMStoredCode.h"
#include "PMView.h"

#include "MVCExportHTML.h"
#include "PMExportPage.h"

namespace {

QString const blanks = QStringLiteral("       ");

// The section that shows an object's CREATE text.
QString getDefinitionSection(QString const& caption, QString const& sql)
{
    // The SQL is escaped because characters such as "<" in a comparison would otherwise be read as
    // markup.
    return PMExportPage::getSectionStart(caption) +
           QStringLiteral("\t    <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n\t    <TD>") + MVCExportHTML::escape(sql) +
           QStringLiteral("</TD>\n\t    </TR>\n") + PMExportPage::getSectionEnd();
}

// The page of an object that is not drawn: heading, notes and its CREATE text.
QString getCodePage(MVCExportHTML* exporter, MVCModel* object, bool textOnly, QString const& noun,
                    QString const& annotation, QString const& description)
{
    // The class icon is written by a call of its own, before the page text is put together.
    PMExportPage::doWriteClassIcon(exporter, object, textOnly);
    QString text = PMExportPage::getHead(object, textOnly) +
                   PMExportPage::getHeading(blanks, noun + QLatin1Char(' ') + MVCExportHTML::escape(object->getName()),
                                            object->getComment(), annotation, description) +
                   PMExportPage::getHeadingEnd(blanks) +
                   getDefinitionSection(noun + QStringLiteral(" Definition"), object->getSQLCreate(false));
    // The footer is left out of a text-only page; the same flag goes to the head, the icon and the
    // final write, so they must agree.
    if (!textOnly)
        text += PMExportPage::getFooter();
    return PMExportPage::doWritePage(exporter, object, text, textOnly);
}

} // namespace

QString PMView::getExportDescription(MVCExportHTML* exporter, bool textOnly)
{
    QString text = PMExportPage::getHead(this, textOnly) +
                   PMExportPage::getHeading(blanks, QStringLiteral("View ") + MVCExportHTML::escape(getName()),
                                            getComment(), getAnnotation(), getDescription()) +
                   PMExportPage::getHeadingEnd(blanks) +
                   PMExportPage::getBoxPicture(exporter, this, textOnly) +
                   QStringLiteral("       <HR>\n       <P>\n") +
                   PMExportPage::getSectionStart(QStringLiteral("View Structure"));
    // One table row per view column, in the order getModels lists them. Names and comments are
    // escaped here because they go straight into the markup.
    for (MVCModel* column : getModels(QString(), QString(), QStringLiteral("PMViewColumn"), -1)) {
        text += QStringLiteral("<TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n<TD>") +
                MVCExportHTML::escape(column->getName()) + QLatin1Char('\n');
        // The comment shares the cell with the name, on an indented second line. Without a comment
        // the break is omitted, so the row stays one line high.
        if (!column->getComment().isEmpty())
            text += QStringLiteral("<BR> &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;") +
                    MVCExportHTML::escape(column->getComment().trimmed()) + QLatin1Char('\n');
        text += QStringLiteral("</TD>\n</TR>\n");
    }
    // The structure section has to be closed before the definition section opens its own.
    text += PMExportPage::getSectionEnd() + getDefinitionSection(QStringLiteral("View Definition"), getSQLCreate(false));
    if (!textOnly)
        text += PMExportPage::getFooter();
    return PMExportPage::doWritePage(exporter, this, text, textOnly);
}

QString PMStoredCode::getExportDescription(MVCExportHTML* exporter, bool textOnly)
{
    // The noun comes from the kind record, so this one method serves procedures and functions
    // alike: it gives "Procedure Definition" for one and "Function Definition" for the other.
    return getCodePage(exporter, this, textOnly, QString::fromLatin1(getKind().noun), getAnnotation(),
                       getDescription());
}

QString PMSequence::getExportDescription(MVCExportHTML* exporter, bool textOnly)
{
    // A sequence has no kind record to ask, so its noun is given here.
    return getCodePage(exporter, this, textOnly, QStringLiteral("Sequence"), getAnnotation(), getDescription());
}
