/*
 * Builds the HTML fragments for indexes, index columns, reference lines and column pairs. The
 * getExportDescription methods each return one object's description followed by its details, and
 * getExportIndexBlocks joins the complete blocks for a table's indexes. Plain text is escaped
 * where it is inserted, while the row helper takes finished HTML.
 */
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMKey.h"
#include "PMRefExpression.h"
#include "PMReference.h"
#include "PMTableBase.h"

#include "MVCExportHTML.h"
#include "PMChildren.h"
#include "PMExportPage.h"
#include "PMTableExportParts.h"

namespace {

QString const checkMark = QStringLiteral("<img src=\"CheckMark.png\" border=0>");

// The value goes in as it is, so callers escape plain text first. That lets PMIndex pass real
// markup for its check mark.
QString getRow(char const* label, QString const& value)
{
    return QStringLiteral("  <TR><TD>") + QLatin1String(label) + QStringLiteral("</TD><TD>") + value +
           QStringLiteral("</TD></TR>\n");
}

// The description part of a fragment and the opening of its details table.
QString getFragmentStart(QString const& description)
{
    // The table opened here stays open: a caller adds its rows and then has to append the closing
    // TABLE tag itself.
    return QStringLiteral("<B>Description</B>\n<BR><BR>\n") + MVCExportHTML::escapeRichText(description) +
           QStringLiteral("<BR><BR>\n<B>Details</B><BR><BR>\n<TABLE BORDER=\"1\">\n");
}

} // namespace

QString getExportIndexBlocks(PMTableBase* table)
{
    // Stays empty for a table without indexes, since headings are written per index and not once
    // for the table.
    QString text;
    for (PMIndex* index : childrenOf<PMIndex>(table, "PMIndex")) {
        text += QStringLiteral("       <H2> Index ") + MVCExportHTML::escape(index->getName()) +
                QStringLiteral("</H2>\n       <HR>\n       <DL>\n       <DT><PRE> Comment \n       <DT>") +
                MVCExportHTML::escape(index->getComment()) +
                QStringLiteral("</DT>\n       </PRE> \n       </DT>\n       </DL>\n       <P>\n       <P>\n"
                               "       <HR>\n       <P>\n") +
                PMExportPage::getSectionStart(QStringLiteral("Index Structure"));
        // Uniqueness belongs to the whole index, so the text is worked out once and repeated in
        // the row of each column.
        QString const unique = index->getUnique() ? QStringLiteral("Unique") : QString();
        for (PMIndexColumn* column : childrenOf<PMIndexColumn>(index, "PMIndexColumn"))
            text += QStringLiteral("<TR BGCOLOR=\"white\" CLASS=\"TableRowColor\">\n<TD>") +
                    MVCExportHTML::escape(column->getName() + QLatin1Char(' ') + column->getOrder()) +
                    QStringLiteral("</TD>\n<TD>") + unique + QStringLiteral("</TD>\n</TR>\n");
        text += PMExportPage::getSectionEnd();
    }
    return text;
}

QString PMReference::getExportDescription(MVCExportHTML*)
{
    // The options live in the key; a line of an older file that has no key
    // yet still carries its own.
    PMKey* const key = getKey();
    QString const onDeleteText = key ? key->getOnDelete() : getOnDelete();
    QString const onUpdateText = key ? key->getOnUpdate() : getOnUpdate();
    QString const matchText = key ? key->getMatch() : getMatch();
    // The options were chosen above from the key or the line, but both sources deliver plain text
    // and are escaped alike.
    return getFragmentStart(getDescription()) + getRow("Child Table", MVCExportHTML::escape(getChildTable())) +
           getRow("Parent Table", MVCExportHTML::escape(getParentTable())) +
           getRow("On Delete", MVCExportHTML::escape(onDeleteText)) +
           getRow("On Update", MVCExportHTML::escape(onUpdateText)) + getRow("Match", MVCExportHTML::escape(matchText)) +
           QStringLiteral("</TABLE>\n");
}

QString PMIndex::getExportDescription(MVCExportHTML*)
{
    // An index that is not unique keeps the row and leaves its centred cell without an image.
    return getFragmentStart(getDescription()) +
           getRow("Unique", QStringLiteral("<CENTER>") + (getUnique() ? checkMark : QString()) +
                                QStringLiteral("</CENTER>")) +
           QStringLiteral("</TABLE>\n");
}

QString PMIndexColumn::getExportDescription(MVCExportHTML*)
{
    return getFragmentStart(getDescription()) + getRow("Order", MVCExportHTML::escape(getOrder())) +
           QStringLiteral("</TABLE>\n");
}

QString PMRefExpression::getExportDescription(MVCExportHTML*)
{
    // Written out instead of using getFragmentStart, because the expression is a single line of
    // text and needs no table. The joined text is escaped as a whole: columns A and B give "A =
    // B", and a pair without a parent column gives just "A = ".
    return QStringLiteral("<B>Description</B>\n<BR><BR>\n") + MVCExportHTML::escapeRichText(getDescription()) +
           QStringLiteral("<BR><BR>\n<B>Expression</B><BR><BR>\n") +
           MVCExportHTML::escape(getChildColumn() + QStringLiteral(" = ") + getParentColumn()) + QLatin1Char('\n');
}
