/*
 * Lists the system's printers plus a fixed PDF entry, resolves an unset printer choice to the
 * system default or to PDF, and copies the chosen printer, paper, orientation and copy count onto
 * a QPrinter.
 */
#include "printing/printers.h"

#include <QPrinter>
#include <QPrinterInfo>

QString PdfPrinterName()
{
    return QStringLiteral("PDF file");
}

QStringList AvailablePrinters()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.append(PdfPrinterName());
    return names;
}

QString DefaultPrinterName()
{
    const QString def = QPrinterInfo::defaultPrinterName();
    // An empty default name, as on a machine with no printers, falls back to the PDF entry.
    return def.isEmpty() ? PdfPrinterName() : def;
}

QString TPrinterChoice::currentPrinter() const
{
    return m_settings.printer.isEmpty() ? DefaultPrinterName() : m_settings.printer;
}

void TPrinterChoice::setPaper(const QPageSize &paper, QPageLayout::Orientation orientation)
{
    m_settings.paper = paper;
    m_settings.orientation = orientation;
}

TPrinterSettings TPrinterChoice::settings() const
{
    TPrinterSettings s = m_settings;
    s.printer = currentPrinter();
    return s;
}

void TPrinterChoice::setSettings(const TPrinterSettings &settings)
{
    m_settings = settings;
    // Goes through setCopies so that a count below 1 coming in with the settings is stored as 1.
    setCopies(settings.copies);
}

void TPrinterChoice::setUp(QPrinter &device) const
{
    const QString name = currentPrinter();
    // The PDF entry is no real printer name, so it switches the device to PDF output instead.
    if (name == PdfPrinterName())
        device.setOutputFormat(QPrinter::PdfFormat);
    else
        device.setPrinterName(name);
    if (m_settings.paper.isValid())
        device.setPageSize(m_settings.paper);
    device.setPageOrientation(m_settings.orientation);
    device.setCopyCount(m_settings.copies);
}
