// Report templates headless: a template prepared with a document's print data as the print
// manager prepares it, its report variables, and the user functions templates call.

#include "check_report.h"
#include "command_registry.h"

#include "common/code_page.h"
#include "printing/report_template_engine.h"
#include "printing/print_data.h"

using namespace Qt::StringLiterals;

namespace {

const QString kTemplateUsage = u"template FILE.fr3 [--values FILE] [--zero-as TEXT] [--caps] [--graphics 0|1] "
                               u"[--pages LIST] [--order first|last] [--parity all|odd|even] "
                               u"(--pdf OUT.pdf | --jpeg PREFIX | --dump)"_s;
const QString kVarsUsage = u"template-vars [--values FILE] [--zero-as TEXT] [--caps] [--graphics 0|1]"_s;
const QString kFuncUsage = u"template-func NAME ARGUMENT"_s;
struct TVariableArgs
{
    QString valuesFile;
    bool graphics = true;
    bool capitals = false;
    QString zeroAs = u"-,--"_s;
};

// One of the options shared by both commands; false when the argument is none of them.
// usageError is set when it is one of them but badly written.
bool variableOption(const QStringList &args, int &i, TVariableArgs &out, bool &usageError)
{
    const QString a = args[i];
    auto value = [&](QString &v) {
        if (i + 1 >= args.size()) {
            usageError = true;
            return false;
        }
        v = args[++i];
        return true;
    };
    QString v;
    if (a == "--values"_L1) {
        value(out.valuesFile);
    } else if (a == "--zero-as"_L1) {
        value(out.zeroAs);
    } else if (a == "--caps"_L1) {
        out.capitals = true;
    } else if (a == "--graphics"_L1) {
        if (value(v)) {
            if (v != "0"_L1 && v != "1"_L1)
                usageError = true;
            out.graphics = v == "1"_L1;
        }
    } else {
        return false;
    }
    return true;
}

// The variables the print manager sets, in its order.
bool variables(TCliContext &c, const TVariableArgs &args, QList<TReportVariable> &out)
{
    QString data;
    if (!args.valuesFile.isEmpty() && !ReadValuesFile(args.valuesFile, data)) {
        c.err << "papyra-cli: cannot read the values file " << args.valuesFile << '\n';
        return false;
    }
    out = TPrintData(data).ReportVariables(args.capitals, args.graphics, args.zeroAs);
    return true;
}

int runTemplate(TCliContext &c)
{
    TVariableArgs vars;
    TTemplatePrintOptions print;
    QString file;
    QString pdf;
    QString jpeg;
    bool dump = false;
    for (int i = 0; i < c.args.size(); ++i) {
        bool usage = false;
        if (variableOption(c.args, i, vars, usage)) {
            if (usage)
                return CliUsageError(c, kTemplateUsage);
            continue;
        }
        const QString a = c.args[i];
        auto value = [&](QString &v) {
            if (i + 1 >= c.args.size())
                return false;
            v = c.args[++i];
            return true;
        };
        QString v;
        if (a == "--pages"_L1) {
            if (!value(print.pages))
                return CliUsageError(c, kTemplateUsage);
        } else if (a == "--order"_L1) {
            if (!value(v) || (v != "first"_L1 && v != "last"_L1))
                return CliUsageError(c, kTemplateUsage);
            print.reverseOrder = v == "last"_L1;
        } else if (a == "--parity"_L1) {
            if (!value(v) || (v != "all"_L1 && v != "odd"_L1 && v != "even"_L1))
                return CliUsageError(c, kTemplateUsage);
            print.parity = v == "odd"_L1    ? TTemplatePrintOptions::Parity::Odd
                           : v == "even"_L1 ? TTemplatePrintOptions::Parity::Even
                                            : TTemplatePrintOptions::Parity::All;
        } else if (a == "--pdf"_L1) {
            if (!value(pdf))
                return CliUsageError(c, kTemplateUsage);
        } else if (a == "--jpeg"_L1) {
            if (!value(jpeg))
                return CliUsageError(c, kTemplateUsage);
        } else if (a == "--dump"_L1) {
            dump = true;
        } else if (a.startsWith("--"_L1) || !file.isEmpty()) {
            return CliUsageError(c, kTemplateUsage);
        } else {
            file = a;
        }
    }
    if (file.isEmpty() || int(dump) + int(!pdf.isEmpty()) + int(!jpeg.isEmpty()) != 1)
        return CliUsageError(c, kTemplateUsage);

    QList<TReportVariable> values;
    if (!variables(c, vars, values))
        return 1;
    TReportTemplateEngine engine;
    if (!engine.LoadFromFile(file)) {
        c.err << "papyra-cli: " << engine.lastError() << '\n';
        return 1;
    }
    engine.ClearVariables();
    engine.SetZeroText(vars.zeroAs);
    for (const TReportVariable &v : std::as_const(values))
        engine.SetVariable(v.name, v.expression());
    if (!engine.PrepareReport()) {
        c.err << "papyra-cli: " << engine.lastError() << '\n';
        return 1;
    }
    if (engine.SelectPages(print).empty()) {
        c.err << "papyra-cli: no page of the template is selected\n";
        return 1;
    }
    bool ok = true;
    if (dump) {
        for (const QString &line : engine.Dump(print))
            c.out << line << '\n';
    } else if (!pdf.isEmpty()) {
        ok = engine.ExportPdf(pdf, print);
    } else {
        QStringList written;
        ok = engine.ExportJpeg(jpeg, print, &written);
        for (const QString &f : std::as_const(written))
            c.out << f << '\n';
    }
    if (!ok) {
        c.err << "papyra-cli: " << engine.lastError() << '\n';
        return 1;
    }
    return 0;
}

int runTemplateVars(TCliContext &c)
{
    TVariableArgs vars;
    for (int i = 0; i < c.args.size(); ++i) {
        bool usage = false;
        if (!variableOption(c.args, i, vars, usage) || usage)
            return CliUsageError(c, kVarsUsage);
    }
    QList<TReportVariable> values;
    if (!variables(c, vars, values))
        return 1;
    for (const TReportVariable &v : std::as_const(values))
        c.out << v.name << '=' << v.expression() << '\n';
    return 0;
}

int runTemplateFunc(TCliContext &c)
{
    if (c.args.size() != 2)
        return CliUsageError(c, kFuncUsage);
    bool known = false;
    const std::optional<QString> result = TReportTemplateEngine::CallUserFunction(c.args[0], c.args[1], &known);
    if (!known) {
        c.err << "papyra-cli: no user function " << c.args[0] << " (NIP3223, NIP3322, NRB)\n";
        return 1;
    }
    c.out << result.value_or(QString()) << '\n';
    return 0;
}

const TCliRegistrar templateCommand({u"template"_s, kTemplateUsage,
                                     u"prepare a report template with a document's values (PDF, JPEG or recorded commands)"_s,
                                     runTemplate});
const TCliRegistrar templateVars({u"template-vars"_s, kVarsUsage,
                                  u"the report variables a print hands to a template, NAME=VALUE"_s, runTemplateVars});
const TCliRegistrar templateFunc({u"template-func"_s, kFuncUsage,
                                  u"the result of a template user function (NIP3223, NIP3322, NRB)"_s, runTemplateFunc});

} // namespace
