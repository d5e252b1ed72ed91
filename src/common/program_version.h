#pragma once
// The program's title, version and maker as it shows them (the main window's status line)
// and hands them to printed reports.

#include <QString>

inline QString ProgramTitle() { return QStringLiteral("Papyra"); }
inline QString ProgramVersion() { return QStringLiteral("4.00"); }
inline QString ProgramMaker() { return QStringLiteral("Zelto"); }

// " Wersja " and the version, followed by the lines of AppDir + "podwersja.ini" joined with
// line breaks when that file can be read.
QString ProgramVersionText();
