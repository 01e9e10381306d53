#pragma once

#include "PMReport.h"
#include "TestSupport.h"

#include <QFont>
#include <QPixmap>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace reporttest {

// A report on a PDF file that records what it is asked to print: one entry
// per line, "B:" or "N:" for a bold or normal font, the text, and "/w" when
// the line wraps; lines that do not end with a new line are marked "/-".
struct PdfPrinter {
    explicit PdfPrinter(QString const& file) : printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
    {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
    }
    std::unique_ptr<QPrinter> printer;
};

class RecordingReport : private PdfPrinter, public PMReport {
public:
    RecordingReport(PMModel* model, QString const& file) : PdfPrinter(file), PMReport(printer.get(), model) {}
    ~RecordingReport() override { End(); }

    void PrintLine(QString const& text, bool newLine, bool wrap) override
    {
        lines << (getPainter()->font().bold() ? QStringLiteral("B:") : QStringLiteral("N:")) + text +
                     (wrap ? QStringLiteral("/w") : QString()) + (newLine ? QString() : QStringLiteral("/-"));
        PMReport::PrintLine(text, newLine, wrap);
    }
    void drawPixmap(QPixmap const& pixmap) override
    {
        lines << QStringLiteral("picture %1x%2").arg(pixmap.width()).arg(pixmap.height());
        pictures << pixmap;
        PMReport::drawPixmap(pixmap);
    }

    QStringList lines;
    QList<QPixmap> pictures;
};

// The text of a PDF file, pages apart (pdftotext's form feeds); empty when
// pdftotext is missing.
inline QStringList pdfPages(QString const& file)
{
    testsupport::ProcessResult const result =
        testsupport::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QStringList pages = QString::fromUtf8(result.out).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

inline bool hasPdfTools()
{
    return testsupport::run(QStringLiteral("pdftotext"), {QStringLiteral("-v")}).exitCode == 0;
}

} // namespace reporttest
