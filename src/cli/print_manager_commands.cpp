// What the print manager does with a document, without its window: the parameters it
// hands to the script printer, and the offset calibration of a script.

#include "check_report.h"
#include "command_registry.h"

#include "common/code_page.h"
#include "common/path_resolver.h"
#include "common/shared_routines.h"
#include "printing/print_data.h"
#include "printing/script_calibration.h"

namespace {

const QString kParamsUsage = QStringLiteral("print-params --values FILE [--caps]");
const QString kCalibrateUsage = QStringLiteral("calibrate SCRIPT [--move PAGE:DX:DY]... [--save]");

int runPrintParams(TCliContext &c)
{
    QString valuesFile;
    bool caps = false;
    for (int i = 0; i < c.args.size(); ++i) {
        const QString &a = c.args[i];
        if (a == QLatin1String("--values") && i + 1 < c.args.size() && valuesFile.isEmpty())
            valuesFile = c.args[++i];
        else if (a == QLatin1String("--caps"))
            caps = true;
        else
            return CliUsageError(c, kParamsUsage);
    }
    if (valuesFile.isEmpty())
        return CliUsageError(c, kParamsUsage);
    QString values;
    if (!ReadValuesFile(valuesFile, values)) {
        c.err << "papyra-cli: cannot read the field-values file " << valuesFile << '\n';
        return 1;
    }
    for (const TPrintParam &param : TPrintData(values).ScriptParams(caps))
        c.out << param.number << '=' << param.value << '\n';
    return 0;
}

struct TMove
{
    int page = 0;
    double dx = 0;
    double dy = 0;
};

bool parseMove(const QString &text, TMove &move)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    move.page = parts[0].toInt(&ok);
    return ok && TextToFloat(parts[1], move.dx) && TextToFloat(parts[2], move.dy);
}

int runCalibrate(TCliContext &c)
{
    QString script;
    QList<TMove> moves;
    bool save = false;
    for (int i = 0; i < c.args.size(); ++i) {
        const QString &a = c.args[i];
        if (a == QLatin1String("--move")) {
            TMove move;
            if (i + 1 >= c.args.size() || !parseMove(c.args[++i], move))
                return CliUsageError(c, kCalibrateUsage);
            moves << move;
        } else if (a == QLatin1String("--save")) {
            save = true;
        } else if (a.startsWith(QLatin1String("--")) || !script.isEmpty()) {
            return CliUsageError(c, kCalibrateUsage);
        } else {
            script = a;
        }
    }
    if (script.isEmpty())
        return CliUsageError(c, kCalibrateUsage);
    TScriptCalibration calibration;
    if (!calibration.LoadScript(script)) {
        c.err << "papyra-cli: cannot read the print script " << script << '\n';
        return 1;
    }
    for (const TMove &move : std::as_const(moves)) {
        if (!calibration.Shift(move.page, move.dx, move.dy)) {
            c.err << "papyra-cli: the script has no page " << move.page << " (it has "
                  << calibration.entries().size() << ")\n";
            return 1;
        }
    }
    const auto &entries = calibration.entries();
    for (int i = 0; i < entries.size(); ++i) {
        const auto &e = entries.at(i);
        c.out << (i + 1) << '\t' << TScriptCalibration::gridNumber(e.x) << '\t' << TScriptCalibration::gridNumber(e.y)
              << '\t' << TScriptCalibration::gridNumber(e.dx) << '\t' << TScriptCalibration::gridNumber(e.dy) << '\n';
    }
    if (save && !calibration.SaveScript()) {
        c.err << "papyra-cli: Błąd zapisu formularza! (" << script << ")\n";
        return 1;
    }
    return 0;
}

const TCliRegistrar printParams({QStringLiteral("print-params"), kParamsUsage,
                                 QStringLiteral("the parameters the print manager hands to the script printer"),
                                 runPrintParams});
const TCliRegistrar calibrate({QStringLiteral("calibrate"), kCalibrateUsage,
                               QStringLiteral("page offsets of a print script: show, shift, write back"), runCalibrate});

} // namespace
