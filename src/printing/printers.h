#pragma once
// The printers documents can go to: the system's (CUPS) printers plus a "PDF file"
// printer that always exists, so preview and printing work on a machine without printers.

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

class QPrinter;

QString PdfPrinterName(); // "PDF file"
QStringList AvailablePrinters();
// The system's default printer, else the "PDF file" printer.
QString DefaultPrinterName();

// What a printer set-up decides: where prints go, on which paper, how many times.
struct TPrinterSettings
{
    QString printer;                                              // empty: the default printer
    QPageSize paper;                                              // invalid: the printer's own paper
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
    bool operator==(const TPrinterSettings &) const = default;
};

// The printer chosen in the printer set-up. The program keeps one for all its windows, so
// that a printer, paper and copy count chosen once are what every later print uses.
class TPrinterChoice
{
public:
    // The chosen printer; until one is chosen, the default printer.
    QString currentPrinter() const;
    void setCurrentPrinter(const QString &name) { m_settings.printer = name; }
    // Invalid until a paper is chosen: documents that bring no paper of their own then get
    // whatever the printer is loaded with.
    QPageSize paper() const { return m_settings.paper; }
    QPageLayout::Orientation orientation() const { return m_settings.orientation; }
    void setPaper(const QPageSize &paper, QPageLayout::Orientation orientation);
    int copies() const { return m_settings.copies; }
    void setCopies(int copies) { m_settings.copies = copies < 1 ? 1 : copies; }

    // Everything at once, the printer filled in with the default when none was chosen.
    TPrinterSettings settings() const;
    void setSettings(const TPrinterSettings &settings);

    // A device for the chosen printer with the chosen paper, orientation and copies. For the
    // "PDF file" printer it is a PDF writer still needing its output file name.
    void setUp(QPrinter &device) const;

private:
    TPrinterSettings m_settings;
};
