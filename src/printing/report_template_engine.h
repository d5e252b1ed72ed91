#pragma once
// The report engine of templates: report variables, the user functions, preparation (every
// expression of the template evaluated into a prepared report) and the output of a prepared
// report through the page engine of print scripts, so that preview, printing and PDF are the
// same for both kinds of layout.

#include "printing/print_engine.h"
#include "printing/print_setup.h"
#include "printing/report_template.h"
#include "printing/template_reports.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

class TExpression;

// One object of a prepared page: its template object with the evaluated text and what its
// expressions decided.
struct TPreparedObject
{
    const TTemplateObject *source = nullptr;
    QString text;  // the text with its expressions replaced by their values
    bool checked = false;
    QImage image;  // picture or bar code
};

struct TPreparedPage
{
    const TTemplatePage *source = nullptr;
    std::vector<TPreparedObject> objects;
};

class TReportTemplateEngine
{
public:
    explicit TReportTemplateEngine(const TPrintSetup &setup = TPrintSetup{});

    // ---- template ----
    bool LoadFromFile(const QString &file);
    void SetTemplate(const TReportTemplate &report);
    const TReportTemplate &Template() const { return m_template; }
    // The template's report name, else the file name.
    QString ReportName() const;
    // The name the template declares; empty when it declares none.
    QString DeclaredName() const { return m_template.name; }
    // The Polish message of the last failure.
    QString lastError() const { return m_error; }

    // ---- report variables ----
    void ClearVariables();
    // The value is an expression text as report variables are given: 'text' (apostrophes
    // doubled inside), a number, True or False. Names are matched without regard to case.
    void SetVariable(const QString &name, const QString &valueExpression);
    bool HasVariable(const QString &name) const;
    // The text a zero arrives as ("Zera drukuj jako:"). A numbered variable holding it is a
    // zero: it prints as the text, counts as 0 in arithmetic and comparisons with numbers,
    // and FORMAT prints it as it is.
    void SetZeroText(const QString &text);
    // The value as its text; empty for an unknown variable.
    QString VariableText(const QString &name) const;

    // ---- preparation and output ----
    bool PrepareReport();
    bool prepared() const { return m_prepared; }
    const std::vector<TPreparedPage> &PreparedPages() const { return m_pages; }
    // The prepared pages a print with these options takes, 1-based, in print order.
    std::vector<int> SelectPages(const TTemplatePrintOptions &options) const;
    // Every duplex mode of the template's pages becomes this one (Default: each page keeps
    // its own).
    void SetDuplex(TTemplatePrintOptions::Duplex duplex);
    // The paper, orientation, margins and duplex mode of settings become every page's (the
    // preview's page set-up); the prepared report stays, and is recorded anew with them.
    void SetPageSetup(const TTemplatePage &settings);

    // Records the pages on a page engine between its BeginDocument and EndDocument.
    bool Record(TMWPrintObject &engine, const std::vector<int> &pages);
    // The pages of the options in the print setup's template preview (TPrintUi); nothing
    // without a print setup.
    bool ShowPreview(const TTemplatePrintOptions &options = {});
    // The pages of the options in the page engine's preview window.
    bool ShowPagePreview(const TTemplatePrintOptions &options);
    // The pages of the options on the printer, without a print dialog.
    bool Print(const TTemplatePrintOptions &options);
    bool ExportPdf(const QString &file, const TTemplatePrintOptions &options = {});
    // One JPEG image per page: prefix + page number + ".jpg". The files written are added
    // to written.
    bool ExportJpeg(const QString &prefix, const TTemplatePrintOptions &options = {}, QStringList *written = nullptr,
                    double dpi = 150);
    // The recorded commands of the pages, as papyra-cli print --dump shows them.
    QStringList Dump(const TTemplatePrintOptions &options = {});

    // ---- user functions ----
    // The declarations the engine registers, category "WJ".
    struct TUserFunctionInfo
    {
        QString name;
        QString declaration;
        QString description;
    };
    static const std::vector<TUserFunctionInfo> &UserFunctions();
    static QString UserFunctionCategory() { return QStringLiteral("WJ"); }
    // The result of a user function (name in any case); nullopt for no value, or for an
    // unknown function (known then false).
    static std::optional<QString> CallUserFunction(const QString &name, const QString &argument, bool *known = nullptr);

private:
    struct TVariable
    {
        QString name;
        QString expression;
        int kind = 0; // ValueKind
        QString text;
        double number = 0;
        bool flag = false;
        bool zero = false; // a numbered field holding the zero text
        QString error;
    };

    bool fail(const QString &message);
    bool holdsZeroText(const TVariable &v) const;
    bool evaluateText(const QString &text, QString &out, QString &error) const;
    bool evaluate(const QString &expression, QString &out, bool &truth, QString &error) const;
    std::unique_ptr<TExpression> parse(const QString &expression) const;
    bool prepareObject(const TTemplateObject &object, TPreparedObject &out, QString &error);
    bool startDocument(TMWPrintObject &engine) const;
    void recordPage(TMWPrintObject &engine, const TPreparedPage &page) const;

    TPrintSetup m_setup;
    TReportTemplate m_template;
    std::map<QString, TVariable> m_variables; // by upper-case name
    std::vector<TPreparedPage> m_pages;
    bool m_prepared = false;
    QString m_error;
    QString m_zeroText;
    // Set while a page is prepared, for PAGE and TOTALPAGES.
    int m_currentPage = 0;
};
