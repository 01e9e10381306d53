/*
 * Builds the HTML text of table, derived table and column pages by joining fragments in page
 * order. Both table pages have the same frame of head, heading, box picture and sections, with a
 * footer unless only text is wanted, and both hand the finished string to
 * PMExportPage::doWritePage and return its result. The row helpers escape names and SQL
 * themselves, so callers pass plain text. A column's description has no frame and is returned
 * directly as a fragment.
 */
#include "PMColumn.h"
#include "PMTableBase.h"
#include "PMTableDerived.h"

#include "MVCExportHTML.h"
#include "PMChildren.h"
#include "PMExportPage.h"
#include "PMTableExportParts.h"

namespace {

// Leaves both the row and its first cell open; whoever starts with it must close the TD and the
// TR, as getColumnRow does.
QString const rowStart = QStringLiteral("<TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n<TD>");

// A column's row of the "Table Structure" section: its SQL text and
// comment, then the keys it is in.
QString getColumnRow(PMColumn* column)
{
    // SQL text can hold characters such as <, as in a check a < 5, so it is escaped before it
    // joins the markup.
    QString text = rowStart + MVCExportHTML::escape(column->getSQLCreate(false)) + QLatin1Char('\n');
    if (!column->getComment().isEmpty())
        text += QStringLiteral("<BR> &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;") +
                MVCExportHTML::escape(column->getComment().trimmed()) + QLatin1Char('\n');
    // The second cell is written even for a column in no key, which keeps the row at two cells. A
    // column in several keys shows several words, in this fixed order.
    text += QStringLiteral("</TD>\n<TD> ") +
            (column->getPrimaryKey() ? QStringLiteral("Primary Key") : QString()) + QLatin1Char(' ') +
            (column->getUniqueKey() ? QStringLiteral("Unique Key") : QString()) + QLatin1Char(' ') +
            (column->getForeignKey() ? QStringLiteral("Foreign Key") : QString()) + QStringLiteral("</TD>\n</TR>\n");
    return text;
}

// A row of one cell holding a name.
QString getNameRow(QString const& name)
{
    return QStringLiteral("  <TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n  <TD>") + MVCExportHTML::escape(name) +
           QStringLiteral("</TD></TR>\n");
}

// Indentation for the heading helpers: the plain table page uses the tab, the derived page the
// blanks.
QString const tab = QStringLiteral("\t");
QString const blanks = QStringLiteral("       ");

} // namespace

QString PMTableBase::getExportDescription(MVCExportHTML* exporter, bool textOnly)
{
    QList<PMColumn*> const columns = childrenOf<PMColumn>(this, "PMColumn");
    // The title is escaped here because it is joined into markup; comment, annotation and
    // description go to getHeading as they are.
    QString text = PMExportPage::getHead(this, textOnly) +
                   PMExportPage::getHeading(tab, QStringLiteral("Table ") + MVCExportHTML::escape(getName()),
                                            getComment(), getAnnotation(), getDescription()) +
                   PMExportPage::getHeadingEnd(tab) +
                   PMExportPage::getBoxPicture(exporter, this, textOnly) +
                   QStringLiteral("\t<HR>\n\t<P>\n") + PMExportPage::getSectionStart(QStringLiteral("Table Structure"));
    for (PMColumn* column : columns)
        text += getColumnRow(column);
    // The structure section has to be closed before the detail part, which opens a table of its
    // own.
    text += PMExportPage::getSectionEnd() + getExportColumnDetail() + getExportIndexBlocks(this);
    if (!textOnly)
        text += PMExportPage::getFooter();
    return PMExportPage::doWritePage(exporter, this, text, textOnly);
}

// Writes a title bar and then one block per column. Empty texts still get their DD elements, so
// the blocks have the same shape whatever the column holds.
QString PMTableBase::getExportColumnDetail()
{
    QString text = QStringLiteral("<P>\n<TABLE BORDER=\"1\" WIDTH=\"100%\" CELLPADDING=\"3\" CELLSPACING=\"0\" SUMMARY=\"\">\n"
                                  "<TR BGCOLOR=\"#CCCCFF\" CLASS=\"TableHeadingColor\">\n"
                                  "<TH ALIGN=\"left\" COLSPAN=\"1\">\n"
                                  "<B>Structure Detail</B></TH></TR>\n"
                                  "</TABLE>\n");
    for (PMColumn* column : childrenOf<PMColumn>(this, "PMColumn")) {
        // Escaped once and used twice: as the anchor that links within the page can aim at, and as
        // the visible heading.
        QString const name = MVCExportHTML::escape(column->getName());
        text += QStringLiteral("<A NAME=\"") + name + QStringLiteral("\"><!-- --></A>\n<H3>") + name +
                QStringLiteral("</H3>\n<PRE>") + MVCExportHTML::escape(column->getSQLCreate(false)) +
                QStringLiteral("</PRE>\n<DL>\n<DD>") + MVCExportHTML::escape(column->getComment()) +
                QStringLiteral("<P><DD><DL></DL></DD>\n<DD>") + MVCExportHTML::escapeRichText(column->getAnnotation()) +
                QStringLiteral("<P><DD><DL></DL></DD>\n<DD>") + MVCExportHTML::escapeRichText(column->getDescription()) +
                QStringLiteral("<P><DD><DL></DL></DD>\n<DD><DL>\n</DL>\n</DD>\n</DL>\n<HR>\n");
    }
    return text;
}

// Unlike the plain table's page, this one has no column detail or index blocks; it lists the
// direct bases first.
QString PMTableDerived::getExportDescription(MVCExportHTML* exporter, bool textOnly)
{
    QList<PMColumn*> const columns = childrenOf<PMColumn>(this, "PMColumn");
    QString text = PMExportPage::getHead(this, textOnly) +
                   PMExportPage::getHeading(blanks, QStringLiteral("Table Derived ") + MVCExportHTML::escape(getName()),
                                            getComment(), getAnnotation(), getDescription()) +
                   PMExportPage::getHeadingEnd(blanks) +
                   PMExportPage::getBoxPicture(exporter, this, textOnly) +
                   QStringLiteral("\t<HR>\n\t<P>\n") + PMExportPage::getSectionStart(QStringLiteral("Inherited Tables"));
    for (QString const& name : getInheritedTableNames())
        text += getNameRow(name);
    text += PMExportPage::getSectionEnd() + PMExportPage::getSectionStart(QStringLiteral("Table Structure"));
    // Inherited columns are known here by name alone and so take one-cell rows, ahead of the
    // table's own two-cell rows. The empty list means that nothing but inherited names comes back.
    for (QString const& name : getInheritedColumnNames(QStringList()))
        text += getNameRow(name);
    for (PMColumn* column : columns)
        text += getColumnRow(column);
    text += PMExportPage::getSectionEnd();
    if (!textOnly)
        text += PMExportPage::getFooter();
    return PMExportPage::doWritePage(exporter, this, text, textOnly);
}

QString PMColumn::getExportDescription(MVCExportHTML*)
{
    QString const checkMark = QStringLiteral("<img src=\"CheckMark.png\" border=0>");
    // value is taken as finished markup, so that flag can pass an image through it. Plain text
    // must therefore be escaped by the caller, as the rows below do.
    auto const row = [](char const* label, QString const& value) {
        return QStringLiteral("  <TR><TD>") + QLatin1String(label) + QStringLiteral("</TD><TD>") + value +
               QStringLiteral("</TD></TR>\n");
    };
    // A flag that is off still gets its row, with an empty centred cell.
    auto const flag = [&](char const* label, bool on) {
        return row(label, QStringLiteral("<CENTER>") + (on ? checkMark : QString()) + QStringLiteral("</CENTER>"));
    };
    return QStringLiteral("<B>Description</B>\n<BR><BR>\n") + MVCExportHTML::escapeRichText(getDescription()) +
           QStringLiteral("<BR><BR>\n<B>Details</B><BR><BR>\n<TABLE BORDER=\"1\">\n") +
           row("Data Type", MVCExportHTML::escape(getDataType())) + row("Length", MVCExportHTML::escape(getLength())) +
           row("Decimals", MVCExportHTML::escape(getScale())) + row("Default", MVCExportHTML::escape(getDefault())) +
           flag("Primary Key", getPrimaryKey()) + flag("Foreign Key", getForeignKey()) +
           flag("Mandatory", getMandatory()) + QStringLiteral("</TABLE>\n");
}
