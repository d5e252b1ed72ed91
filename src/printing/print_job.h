#pragma once
// One document on its way through the print manager: what the form handed over, the pages
// and options the user chose, and what that means for the script printer or the report
// template. The print manager window shows and edits a TPrintJob; papyra-cli uses the same
// rules without a window.

#include "printing/print_data.h"
#include "printing/template_reports.h"

#include <QList>
#include <QString>
#include <QStringList>

class TScriptPrinter;

class TPrintJob
{
public:
    // The options remembered between runs of the program.
    struct TOptions
    {
        bool capitals = false;  // "Drukuj DUŻYMI literami"
        bool graphics = true;   // "Drukuj wypełnienia i grafikę"
        QString zeroAs = QStringLiteral("-,--"); // "Zera drukuj jako:"
        bool operator==(const TOptions &) const = default;
    };

    // The entries of "Zera drukuj jako:" (free text is allowed too).
    static QStringList zeroTexts();
    // The settings file and its section.
    static QString settingsFile(); // ConfigDir() + "zeltovarko.ini"
    static QString settingsSection() { return QStringLiteral("printmanager"); }
    // Defaults for what was never stored.
    static TOptions LoadOptions(const QString &iniFile = settingsFile());
    static bool SaveOptions(const TOptions &options, const QString &iniFile = settingsFile());

    void SetDescription(const QString &text) { m_description = text; }
    QString description() const { return m_description; }
    // Every page starts checked.
    void SetPageCount(int pages);
    int pageCount() const { return int(m_pages.size()); }
    void SetPrintData(const QString &fieldValues) { m_data.setText(fieldValues); }
    const TPrintData &printData() const { return m_data; }
    void SetLayoutFile(const QString &path) { m_layoutFile = path; }
    QString layoutFile() const { return m_layoutFile; }

    TOptions &options() { return m_options; }
    const TOptions &options() const { return m_options; }
    // The " Opcje zaawansowane" choices (order, pages, duplex and the hidden two).
    TTemplatePrintOptions &templateOptions() { return m_templateOptions; }
    const TTemplatePrintOptions &templateOptions() const { return m_templateOptions; }

    // 1-based; a page outside the count is never checked.
    void setPageChecked(int page, bool checked);
    bool pageChecked(int page) const;
    // The checked pages joined by "," ("1,3"); "" when none is checked.
    QString selectedPages() const;

    // A report template: the extension ".fr3" in any case.
    bool isTemplate() const { return IsTemplateFile(m_layoutFile); }
    static bool IsTemplateFile(const QString &path);
    // The layout file as found on disk (case-insensitively); "" when it does not exist.
    QString existingLayoutFile() const;
    // The warning shown when the layout file does not exist.
    QString missingLayoutText() const;

    // When the dialog opens: script, description, title "Drukowanie", no data or parameters
    // file, and the print data as numbered parameters (capitals applied).
    void PrepareScriptPrinter(TScriptPrinter &printer) const;
    // F8/F9 for a script: the checked pages, graphics and zero text, then the run.
    bool RunScript(TScriptPrinter &printer, bool preview) const;

    // Loads the template and sets its variables; false with the engine's message in error.
    bool PrepareTemplate(ITemplateReports &reports, QString *error) const;
    // The print options of a template run on printerName.
    TTemplatePrintOptions TemplatePrintOptions(const QString &printerName) const;

private:
    QString m_description;
    QString m_layoutFile;
    TPrintData m_data;
    QList<bool> m_pages;
    TOptions m_options;
    TTemplatePrintOptions m_templateOptions;
};
