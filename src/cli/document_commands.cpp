// Calculated forms without a window on screen: builds a form from its layout description,
// loads its expression file, applies a field-values file and prints the field-values text
// after one recalculation, so form authors can check their rules.

#include "check_report.h"
#include "command_registry.h"

#include "common/code_page.h"
#include "common/path_resolver.h"
#include "documents/calculated_form.h"
#include "forms/control_value_setter.h"
#include "forms/form_creator.h"
#include "forms/standard_classes.h"

#include <QFileInfo>

namespace {

// CRLF from the form's texts becomes LF for stdout; a lone CR stays as it is.
QString lines(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

int runCalc(TCliContext &c)
{
    const QString usage = QStringLiteral("calc --layout FILE.xml --expressions FILE [--values FILE] [--errors] [--hints]");
    QString layoutFile;
    QString expressionFile;
    QString valuesFile;
    bool errors = false;
    bool hints = false;
    // Each of --layout, --expressions and --values takes the next word and may stand once; a
    // second one, one at the end with no value, a repeated --errors or --hints, or any other word
    // is a usage error.
    for (int i = 0; i < c.args.size(); ++i) {
        const QString &a = c.args[i];
        QString *target = a == QLatin1String("--layout")        ? &layoutFile
                          : a == QLatin1String("--expressions") ? &expressionFile
                          : a == QLatin1String("--values")      ? &valuesFile
                                                                : nullptr;
        if (target) {
            if (i + 1 >= c.args.size() || !target->isEmpty())
                return CliUsageError(c, usage);
            *target = c.args[++i];
        } else if (a == QLatin1String("--errors") && !errors) {
            errors = true;
        } else if (a == QLatin1String("--hints") && !hints) {
            hints = true;
        } else {
            return CliUsageError(c, usage);
        }
    }
    if (layoutFile.isEmpty() || expressionFile.isEmpty())
        return CliUsageError(c, usage);

    const QString layoutPath = ResolvePath(layoutFile);
    // Only the expression path is made absolute before the form gets it; the layout path goes to
    // the creator as resolved.
    const QString expressionPath = QFileInfo(ResolvePath(expressionFile)).absoluteFilePath();
    if (!QFileInfo(layoutPath).isFile()) {
        c.err << "papyra-cli: no such layout file: " << layoutFile << '\n';
        return 1;
    }
    if (!QFileInfo(expressionPath).isFile()) {
        c.err << "papyra-cli: no such expression file: " << expressionFile << '\n';
        return 1;
    }
    QString values;
    // The values file is read before any form is built, so an unreadable one fails with status 1
    // and nothing on stdout.
    if (!valuesFile.isEmpty() && !ReadValuesFile(valuesFile, values)) {
        c.err << "papyra-cli: cannot read " << valuesFile << '\n';
        return 1;
    }

    TCheckReport report(c.err);
    // A warning only, so the exit status stays as it is; the layout's encoding is not checked by
    // this command.
    report.checkEncoding(expressionFile, TCheckReport::Windows1250);
    RegisterStandardClasses();
    TZeltoCalculatedForm form;
    TFormCreator creator;
    creator.setFileName(layoutPath);
    if (!creator.BuildForm(&form)) {
        c.err << "papyra-cli: " << layoutFile << " is no layout description (it does not parse or has no root \"form\"; "
              << "papyra-cli layout says more)\n";
        return 1;
    }
    // Fields are reset before the expression file and the values are given, so the values file
    // lands on reset fields and the one Recalculate sees all of it.
    form.ResetFields();
    form.setExpressionFile(expressionPath);
    if (!values.isEmpty())
        form.ApplyFieldValues(values);
    // As showing the form does: find the hint and error controls, then one pass.
    form.FindMessageControls();
    form.Recalculate();
    // Each rule problem is an error at its line of the expression file: the exit status becomes 1,
    // yet the values are still printed.
    for (const TZeltoCalculatedForm::TRuleProblem &problem : form.CheckRules())
        report.error(expressionFile, problem.line, problem.text);

    const QString fieldValues = form.GetFieldValues();
    if (!fieldValues.isEmpty())
        c.out << lines(fieldValues) << '\n';
    // The ERRORS: heading is printed even when the form has no error control; a text without a
    // final newline gets one so the next section starts on its own line.
    if (errors) {
        c.out << "ERRORS:\n";
        if (form.ErrorControl()) {
            QString shown = lines(form.ControlValueSetter()->GetControlValue(form.ErrorControl()));
            if (!shown.isEmpty() && !shown.endsWith(QLatin1Char('\n')))
                shown += QLatin1Char('\n');
            c.out << shown;
        }
    }
    if (hints) {
        c.out << "HINTS:\n";
        // One line per hint, field then tab then text, its line ends written as \n so a hint never
        // spans lines.
        for (const auto &[field, text] : form.Hints())
            c.out << field << '\t' << lines(text).replace(QLatin1Char('\n'), QLatin1String("\\n")) << '\n';
    }
    return report.exitStatus();
}

const TCliRegistrar calc({QStringLiteral("calc"),
                          QStringLiteral("calc --layout FILE.xml --expressions FILE [--values FILE] [--errors] [--hints]"),
                          QStringLiteral("check an expression file, recalculate the form offscreen, print its values"),
                          runCalc});

} // namespace
