/*
 * Keeps the program's parameters and a test-mode flag in function-local statics, so both exist on
 * first use whatever the order of static initialisation. Every switch query goes through
 * FindSwitch, which upper-cases each parameter and stops at the first one containing the asked
 * text.
 */
#include "switches.h"

#include <QFile>

#include "user_interface.h"

namespace {

QStringList &parameters()
{
    static QStringList p;
    return p;
}

bool &testModeFlag()
{
    static bool flag = false;
    return flag;
}

} // namespace

void SetCommandLineParameters(const QStringList &list)
{
    parameters() = list;
}

QStringList CommandLineParameters()
{
    return parameters();
}

QString FindSwitch(const QString &text)
{
    for (const QString &p : parameters()) {
        const QString upper = p.toUpper();
        if (upper.contains(text))
            return upper;
    }
    return QString();
}

bool SwitchPresent(const QString &sw)
{
    // The first containing parameter decides: with "/LDGX" before "/LDG", FindSwitch returns
    // "/LDGX" and the switch counts as absent.
    return FindSwitch(sw) == sw;
}

QString SwitchValue(const QString &sw)
{
    // The value is taken by position, as the old switches were: the parameter from just
    // past the switch's length on.
    const QString found = FindSwitch(sw);
    if (found.isEmpty())
        return QString();
    return found.mid(sw.size()).trimmed();
}

void SetTestMode(bool on)
{
    testModeFlag() = on;
}

bool TestMode()
{
    return testModeFlag();
}

void TraceState(const QString &state)
{
    const QString file = qEnvironmentVariable("PAPYRA_TRACE_FILE");
    // With the variable unset nothing is written; otherwise each call opens the file, appends one
    // UTF-8 line and closes it again when `out` goes out of scope.
    if (file.isEmpty())
        return;
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Append))
        out.write(state.toUtf8() + '\n');
}

void TraceStartup(const QString &message)
{
    TraceState(message);
    if (testModeFlag())
        ShowBox(0, message, QStringLiteral("PASSED SUCCESFULLY:"));
}
