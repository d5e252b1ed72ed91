#pragma once
// Report templates (".fr3" files) as the print manager drives them. The print manager knows
// templates only through ITemplateReports; the template engine registers a factory at
// start-up (TemplateReports::SetFactory). Until one is registered the print manager says so
// in Polish when a template is chosen and prints nothing.
//
// How the print manager uses a report component, in order, for F8 (print) and F9 (preview):
//
//   1. LoadFromFile(template)           -- false: the print manager shows LastError() and stops.
//   2. ClearVariables(), SetZeroText(zero text), then SetVariable() for every entry of ReportVariables()
//      (report_variables.h) in that order: "shaddows", "wer", "wer1", then the numbered
//      print-data variables.
//   3. PrepareReport()                  -- false: LastError() is shown, nothing is printed.
//   4. F9: ShowPreparedReport(parent, options) -- the template preview window, modal: the
//      pages the options select, in their order, with a page list, zoom, search and export;
//      its print button prints those pages with the options, without a print dialog.
//      F8: PrintPreparedReport(options) -- no print dialog of its own.
//
// F6 on a template: ClearVariables(), then DesignReport(parent, template) -- the designer,
// modal; it may not preview a report itself. F5 never reaches the engine.
// The print menu of a form asks ReportName() after LoadFromFile().
//
// The engine's expressions know the user functions of category "WJ", names without regard
// to case, the argument taken as text (characters beyond its end simply missing):
//   NIP3223(s) "Formatuje NIP do postaci ###-##-##-###": s[1..3]-s[4..5]-s[6..7]-s[8..10]
//   NIP3322(s) "Formatuje NIP do postaci ###-###-##-##": s[1..3]-s[4..6]-s[7..8]-s[9..10]
//   NRB(s)     "Formatuje numer rachunku bankowego": 26 characters give 2+4+4+4+4+4+4
//              separated by single blanks; any other length gives no value.

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The " Opcje zaawansowane" group of the print manager and its page check boxes.
struct TTemplatePrintOptions
{
    enum class Parity { All, Odd, Even };            // "Wszystkie strony" / "Nieparzyste" / "Parzyste"
    enum class Duplex { Default, Vertical, Horizontal, None }; // "Domyślny" / "Pionowy" / "Poziomy" / "Brak"
    enum class Mode { Default, SplitLarge, MergeSmall, FitToFormat }; // hidden combo, "Domyślny" unless changed

    // The checked page boxes joined by "," ("1,3"); "" prints every page. Page numbers are
    // those of the prepared report; a number beyond its last page is passed over.
    QString pages;
    // The program's current printer (TPrinterChoice); "" the system's default printer.
    QString printerName;
    Mode mode = Mode::Default;
    // The hidden format combo ("A4" or "A3"), used by the modes that scale pages.
    QString format = QStringLiteral("A4");
    // "od ostatniej (9-1)": the selected pages leave the printer last page first.
    bool reverseOrder = false;
    // Applied after the page numbers: Odd keeps the 1st, 3rd... page of the report.
    Parity parity = Parity::All;
    // Set on every page of the template before printing; Default leaves each page's own.
    Duplex duplex = Duplex::Default;
    int copies = 1;
};

class ITemplateReports
{
public:
    virtual ~ITemplateReports() = default;

    // Reads and checks a template (plain or compressed XML). False, with a Polish message in
    // LastError(), for a missing, empty, damaged or hostile file; never a crash or a hang.
    virtual bool LoadFromFile(const QString &fileName) = 0;
    // The Polish text of the last failure ("" after a success).
    virtual QString LastError() const = 0;
    // The report name the loaded template declares ("" when it declares none; the caller
    // then falls back to the file name).
    virtual QString ReportName() const = 0;

    // Report variables. expression is the text handed to the expression engine as it
    // stands: "'text'" for a text (an apostrophe inside doubled), "12.5" for a number,
    // "True"/"False" for a Boolean (TReportVariable::expression gives it).
    virtual void ClearVariables() = 0;
    virtual void SetVariable(const QString &name, const QString &expression) = 0;
    // The text a zero arrives as ("Zera drukuj jako:"): a numbered variable holding it counts
    // as 0 in the template's arithmetic.
    virtual void SetZeroText(const QString &) {}

    // Lays the loaded template out into pages with the variables set. An expression that
    // fails (or a picture or bar code that cannot be drawn) stops the preparation: false,
    // with LastError() naming the object and the page, so that no form leaves the printer
    // silently missing a value. A numbered variable the print data lacks is an empty text.
    virtual bool PrepareReport() = 0;
    // Prints the prepared pages with the options, without a print dialog.
    virtual bool PrintPreparedReport(const TTemplatePrintOptions &options) = 0;
    // Shows the pages of the options in the template preview window, modally.
    virtual void ShowPreparedReport(QWidget *parent, const TTemplatePrintOptions &options) = 0;
    // The prepared pages as one PDF file / one JPEG image per page (prefix + "1.jpg", ...).
    virtual bool ExportPdf(const QString &fileName) = 0;
    virtual bool ExportJpeg(const QString &prefix) = 0;

    // The designer, modally, on fileName (a missing file starts an empty A4 portrait page,
    // Arial, 10 mm margins); it writes the file itself. False when the user left it without
    // saving.
    virtual bool DesignReport(QWidget *parent, const QString &fileName) = 0;
};

using TTemplateReportsFactory = std::function<std::unique_ptr<ITemplateReports>()>;

namespace TemplateReports {

// An empty function unregisters.
void SetFactory(TTemplateReportsFactory factory);
bool Registered();
// None while nothing is registered.
std::unique_ptr<ITemplateReports> Create();
// What the print manager shows when a template is chosen and no engine is registered.
QString MissingEngineText();

} // namespace TemplateReports
