#include "printing/printers.h"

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
    return def.isEmpty() ? PdfPrinterName() : def;
}

QString TPrinterChoice::currentPrinter() const
{
    return m_name.isEmpty() ? DefaultPrinterName() : m_name;
}
