#include "printing/ui/print_user_interface.h"

#include "printing/printers.h"
#include "printing/ui/preview_window.h"
#include "printing/ui/print_progress_window.h"
#include "printing/ui/script_editor_window.h"
#include "printing/ui/template_preview_window.h"
#include "widgets/window_helpers.h"

#include <QApplication>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>

namespace {

// OK and Cancel under a small form; true when accepted.
bool execWithButtons(QDialog &dialog, QFormLayout *form)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

TPrintUiImpl::~TPrintUiImpl()
{
    delete m_bar;
}

void TPrintUiImpl::showPreview(TMWPrintObject &engine)
{
    TPreviewForm form(engine);
    MaximizeWindow(&form);
    form.exec();
}

bool TPrintUiImpl::askPageRange(TMWPrintObject &engine, TPrintRequest &request)
{
    const int total = std::max(1, engine.totalPages());
    if (request.printer != PdfPrinterName()) {
        QPrinter printer(QPrinterInfo::printerInfo(request.printer));
        printer.setCopyCount(request.copies);
        QPrintDialog dialog(&printer);
        dialog.setMinMax(1, total);
        dialog.setFromTo(1, total);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        if (printer.printRange() == QPrinter::PageRange) {
            request.first = printer.fromPage();
            request.last = printer.toPage();
        } else {
            request.first = 1;
            request.last = total;
        }
        // The system dialog offers its own "print to file"; that is our PDF printer.
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            request.printer = PdfPrinterName();
            request.pdfFileName = printer.outputFileName();
        } else {
            request.printer = printer.printerName();
        }
        request.copies = printer.copyCount();
        engine.setOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape
                                                                                            : poPortrait);
        return true;
    }
    // The PDF file printer has no system dialog; the range, printer and copies are asked here.
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Drukowanie"));
    auto *form = new QFormLayout(&dialog);
    auto *printers = new QComboBox(&dialog);
    printers->addItems(AvailablePrinters());
    printers->setCurrentText(request.printer);
    auto *from = new QSpinBox(&dialog);
    auto *to = new QSpinBox(&dialog);
    auto *copies = new QSpinBox(&dialog);
    from->setRange(1, total);
    to->setRange(1, total);
    from->setValue(1);
    to->setValue(total);
    copies->setRange(1, 999);
    copies->setValue(request.copies);
    form->addRow(QStringLiteral("Drukarka:"), printers);
    form->addRow(QStringLiteral("Od strony:"), from);
    form->addRow(QStringLiteral("Do strony:"), to);
    form->addRow(QStringLiteral("Liczba kopii:"), copies);
    if (!execWithButtons(dialog, form))
        return false;
    request.first = std::min(from->value(), to->value());
    request.last = std::max(from->value(), to->value());
    request.printer = printers->currentText();
    request.copies = copies->value();
    return true;
}

void TPrintUiImpl::showProgress(TMWPrintObject &engine, const QString &caption, bool cancelButton)
{
    if (!m_bar)
        m_bar = new TPrintBarForm;
    m_bar->start(engine, caption, cancelButton, 100);
}

void TPrintUiImpl::setProgress(int position)
{
    if (m_bar)
        m_bar->setPosition(position);
}

void TPrintUiImpl::hideProgress()
{
    if (m_bar)
        m_bar->hide();
}

bool TPrintUiImpl::setupPrinter(TPrinterSettings &settings)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Ustaw drukarkę"));
    auto *form = new QFormLayout(&dialog);
    auto *printers = new QComboBox(&dialog);
    printers->addItems(AvailablePrinters());
    printers->setCurrentText(settings.printer);
    // The papers forms are printed on; "as loaded" leaves the printer's own.
    auto *papers = new QComboBox(&dialog);
    papers->addItem(QStringLiteral("jak w drukarce"), QVariant());
    for (const QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A5, QPageSize::A3, QPageSize::B5, QPageSize::Letter,
                                           QPageSize::Legal}) {
        papers->addItem(QPageSize::name(id), int(id));
        if (settings.paper.isValid() && settings.paper.id() == id)
            papers->setCurrentIndex(papers->count() - 1);
    }
    auto *orientation = new QComboBox(&dialog);
    orientation->addItems({QStringLiteral("pionowa"), QStringLiteral("pozioma")});
    orientation->setCurrentIndex(settings.orientation == QPageLayout::Landscape ? 1 : 0);
    auto *copies = new QSpinBox(&dialog);
    copies->setRange(1, 999);
    copies->setValue(settings.copies);
    form->addRow(QStringLiteral("Drukarka:"), printers);
    form->addRow(QStringLiteral("Papier:"), papers);
    form->addRow(QStringLiteral("Orientacja:"), orientation);
    form->addRow(QStringLiteral("Liczba kopii:"), copies);
    if (!execWithButtons(dialog, form))
        return false;
    settings.printer = printers->currentText();
    const QVariant paper = papers->currentData();
    settings.paper = paper.isValid() ? QPageSize(QPageSize::PageSizeId(paper.toInt())) : QPageSize();
    settings.orientation = orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    settings.copies = copies->value();
    return true;
}

bool TPrintUiImpl::editScript(const QString &fileName)
{
    TfrmEditScript editor(QApplication::activeWindow());
    editor.setFileName(fileName);
    return editor.exec() == QDialog::Accepted;
}

void TPrintUiImpl::showTemplatePreview(TReportTemplateEngine &engine, const TTemplatePrintOptions &options)
{
    TTemplatePreviewWindow window(engine, options, QApplication::activeWindow());
    window.exec();
}
