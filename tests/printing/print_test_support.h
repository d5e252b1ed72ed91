#pragma once
// Running print scripts in tests: the script is written as Windows-1250 into a temporary
// directory, run with the page engine keeping its recording, and the recorded commands
// come back in the dump form of papyra-cli print --dump.

#include "printing/script_printer.h"
#include "test_support.h"

#include <QStringList>

#include <functional>

struct TScriptRun
{
    QStringList dump;
    int pages = 0;
    TScriptStop stop = TScriptStop::None;
    QString stopText;
};

// The engine keeps its recording and shows no progress window.
void KeepRecording(TScriptPrinter &printer);
// Lines joined with CR LF, as the scripts are written.
QString ScriptText(const QStringList &lines);
TScriptRun RunScript(const QStringList &lines, const QStringList &params = {},
                     const std::function<void(TScriptPrinter &, TTestDir &)> &setup = {});
// A script file run with a data file, graphics on, its recording kept.
TScriptRun RunScriptFile(const QString &file, const QString &dataFile = {});
// The current directory and the program directory as one test needs them, put back
// whatever the test's outcome.
struct TScopedDirs
{
    TScopedDirs(const QString &current, const QString &appDir);
    ~TScopedDirs();
    QString savedCurrent;
    QString savedAppDir;
};
// Only the page starts and the texts of a dump.
QStringList TextsOf(const QStringList &dump);
// Only the lines of the dump that start with the word.
QStringList LinesOf(const QStringList &dump, const QString &word);
