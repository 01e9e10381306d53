/*
 * Builds a domain's HTML page by joining head, heading, a section of type details and, for a full
 * page, a footer, then hands the text to doWritePage and returns its answer.
 */
#include "PMDomain.h"

#include "MVCExportHTML.h"
#include "PMExportPage.h"

QString PMDomain::getExportDescription(MVCExportHTML* exporter, bool textOnly)
{
    auto const escape = &MVCExportHTML::escape;
    PMExportPage::doWriteClassIcon(exporter, this, textOnly);
    QString const indent = QStringLiteral("       ");
    // Name and detail values pass through escape, since a default such as a<b would otherwise be
    // read as markup.
    QString text = PMExportPage::getHead(this, textOnly) +
                   PMExportPage::getHeading(indent, QStringLiteral("Domain ") + escape(getName()), getComment(),
                                            getAnnotation(), getDescription()) +
                   PMExportPage::getHeadingEnd(indent) + PMExportPage::getSectionStart(QStringLiteral("Domain Details")) +
                   PMExportPage::getSectionRow(QStringLiteral("Data Type"), escape(getDataType())) +
                   PMExportPage::getSectionRow(QStringLiteral("Length"), escape(getLength())) +
                   PMExportPage::getSectionRow(QStringLiteral("Decimals"), escape(getScale())) +
                   PMExportPage::getSectionRow(QStringLiteral("Default"), escape(getDefault())) +
                   PMExportPage::getSectionEnd();
    // A textOnly result ends after the details section, without the page's footer.
    if (!textOnly)
        text += PMExportPage::getFooter();
    return PMExportPage::doWritePage(exporter, this, text, textOnly);
}
