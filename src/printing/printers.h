#pragma once
// The printers documents can go to: the system's (CUPS) printers plus a "PDF file"
// printer that always exists, so preview and printing work on a machine without printers.

#include <QString>
#include <QStringList>

QString PdfPrinterName(); // "PDF file"
QStringList AvailablePrinters();
// The system's default printer, else the "PDF file" printer.
QString DefaultPrinterName();

// The printer chosen in the printer set-up. The program keeps one for all its windows, so
// that a printer chosen once is where every later print goes.
class TPrinterChoice
{
public:
    // The chosen printer; until one is chosen, the default printer.
    QString currentPrinter() const;
    void setCurrentPrinter(const QString &name) { m_name = name; }

private:
    QString m_name;
};
