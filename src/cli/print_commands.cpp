// Print scripts run headless: the recorded pages as text or as a PDF file.

#include "check_report.h"
#include "command_registry.h"

#include "common/code_page.h"
#include "printing/script_printer.h"

#include <QFileInfo>

namespace {

const QString kPrintUsage = QStringLiteral(
    "print SCRIPT [--param N=VALUE]... [--params FILE] [--data FILE] [--pages LIST] [--zero-as TEXT] "
    "[--graphics] [--caps] (--pdf OUT.pdf | --dump)");

// The runner reads a file it cannot open as an empty one, which prints a form with blanks
// where the values belong; automation must hear of it instead.
bool canRead(TCliContext &c, const QString &file, const char *what)
{
    QString text;
    if (file.isEmpty() || ReadCp1250File(file, text))
        return true;
    c.err << "papyra-cli: cannot read the " << what << " file " << file << '\n';
    return false;
}

// The files the script is read from: itself (as the runner names it) and its INCLUDE files.
QStringList scriptFiles(TPrintItems &items)
{
    QStringList files;
    for (const TPrintItem &item : std::as_const(items.items()))
        if (!item.SourceFile.isEmpty() && !files.contains(item.SourceFile))
            files << item.SourceFile;
    return files;
}

int runPrint(TCliContext &c)
{
    QString script;
    QString pdf;
    bool dump = false;
    bool caps = false;
    // Headless: no print windows, and a printer choice of this run's own.
    TScriptPrinter printer(TPrintSetup{});
    QStringList params;
    for (int i = 0; i < c.args.size(); ++i) {
        const QString a = c.args[i];
        auto value = [&](QString &out) {
            if (i + 1 >= c.args.size())
                return false;
            out = c.args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--param")) {
            if (!value(v))
                return CliUsageError(c, kPrintUsage);
            const qsizetype eq = v.indexOf(QLatin1Char('='));
            bool ok = false;
            const int n = v.left(eq).toInt(&ok);
            if (eq < 0 || !ok)
                return CliUsageError(c, kPrintUsage);
            params << QString::number(n) + QLatin1Char('=') + v.mid(eq + 1);
        } else if (a == QLatin1String("--params")) {
            if (!value(v))
                return CliUsageError(c, kPrintUsage);
            printer.setParamsFile(v);
        } else if (a == QLatin1String("--data")) {
            if (!value(v))
                return CliUsageError(c, kPrintUsage);
            printer.setDataFile(v);
        } else if (a == QLatin1String("--pages")) {
            if (!value(v))
                return CliUsageError(c, kPrintUsage);
            printer.SetPages(v);
        } else if (a == QLatin1String("--zero-as")) {
            if (!value(v))
                return CliUsageError(c, kPrintUsage);
            printer.setZeroAs(v);
        } else if (a == QLatin1String("--graphics")) {
            printer.setPrintGraphics(true);
        } else if (a == QLatin1String("--caps")) {
            caps = true;
        } else if (a == QLatin1String("--pdf")) {
            if (!value(pdf))
                return CliUsageError(c, kPrintUsage);
        } else if (a == QLatin1String("--dump")) {
            dump = true;
        } else if (a.startsWith(QLatin1String("--")) || !script.isEmpty()) {
            return CliUsageError(c, kPrintUsage);
        } else {
            script = a;
        }
    }
    if (script.isEmpty() || dump == !pdf.isEmpty())
        return CliUsageError(c, kPrintUsage);
    if (!canRead(c, printer.paramsFile(), "parameters") || !canRead(c, printer.dataFile(), "data"))
        return 1;

    if (!printer.paramsFile().isEmpty()) {
        // Read here rather than by the runner: what calc and import write (UTF-8) is taken
        // as well as the program's Windows-1250. Capitals apply to the whole line, as the
        // print dialog does it.
        QString text;
        ReadValuesFile(printer.paramsFile(), text);
        params.append(TScriptPrinter::ParseParams(text));
        printer.setParamsFile(QString());
    }
    for (const QString &p : std::as_const(params)) {
        const QString line = caps ? p.toUpper() : p;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        printer.AddParam(line.left(eq).toInt(), line.mid(eq + 1));
    }
    printer.setScriptFile(QFileInfo(script).absoluteFilePath());
    // A relative name on the command line means the current directory; the runner would
    // look for it beside the script and in the program directory instead.
    if (!printer.dataFile().isEmpty())
        printer.setDataFile(QFileInfo(printer.dataFile()).absoluteFilePath());
    printer.setDescription(QFileInfo(script).fileName());
    printer.Engine().setOutputMode(TMWPrintObject::omRecordOnly);
    printer.Engine().setShowProgress(false);
    printer.setWarnWhenCut(false);
    printer.Print();
    if (printer.loadFailed()) {
        c.err << "papyra-cli: cannot read the print script " << script << '\n';
        return 1;
    }
    // The program prints on without a missing INCLUDE file and says nothing; automation is
    // told, since the printout lacks whatever that file held.
    for (const QString &missing : std::as_const(printer.Items().MissingIncludes))
        c.err << "papyra-cli: warning: cannot read the INCLUDE file " << missing << '\n';
    // So are the lines the reader passed over, for the author to mend.
    TCheckReport report(c.err);
    const QString scriptPath = printer.scriptFile();
    auto shown = [&](const QString &file) { return file == scriptPath || file.isEmpty() ? script : file; };
    report.checkEncoding(script, TCheckReport::Windows1250);
    for (const QString &file : scriptFiles(printer.Items())) {
        if (file != scriptPath)
            report.checkEncoding(printer.Items().findFile(file), TCheckReport::Windows1250);
    }
    for (const TScriptProblem &problem : std::as_const(printer.Items().Problems))
        report.error(shown(problem.file), problem.line, problem.text);
    // A cut run still hands over what it printed, so the stop can be seen in place.
    if (dump) {
        for (const QString &line : printer.Engine().Dump())
            c.out << line << '\n';
    } else if (!printer.Engine().WritePdf(pdf)) {
        c.err << "papyra-cli: cannot write " << pdf << '\n';
        return 1;
    }
    if (printer.stopReason() != TScriptStop::None) {
        c.err << "papyra-cli: " << printer.stopText() << '\n';
        return 1;
    }
    return report.exitStatus();
}

int runScriptName(TCliContext &c)
{
    if (c.args.size() != 1)
        return CliUsageError(c, QStringLiteral("script-name FILE"));
    c.out << TScriptPrinter::GetScriptName(c.args[0]) << '\n';
    return 0;
}

const TCliRegistrar print({QStringLiteral("print"), kPrintUsage,
                           QStringLiteral("run a print script headless (PDF file or recorded commands)"), runPrint});
const TCliRegistrar scriptName({QStringLiteral("script-name"), QStringLiteral("script-name FILE"),
                                QStringLiteral("the title of a print script (its NAME= line)"), runScriptName});

} // namespace
