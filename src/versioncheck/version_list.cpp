/*
 * Turns a version-list INI file into entries and checks them in two ways. ReadVersionList parses
 * the "VERSION" section and the contact address. StartupProblems runs CheckFile on each entry and
 * keeps only the failures, which feed the start-up dialog. ExamineEntry uses TFileVersionChecker
 * to build one report line with its state, and VersionStateText gives that state as a word.
 */
#include "version_list.h"

#include "file_version.h"

#include "common/ini_file.h"
#include "common/path_resolver.h"
#include "common/shared_routines.h"

#include <QFileInfo>

TVersionList ReadVersionList(const QString &iniFileName)
{
    TVersionList list;
    // A blank name, or a path that is not an existing file, gives an empty list with Exists left
    // false.
    if (iniFileName.trimmed().isEmpty())
        return list;
    const QString path = ResolvePath(iniFileName);
    if (!QFileInfo(path).isFile())
        return list;
    TIniFile ini(path);
    // Exists records whether load succeeded; the contact and entries are still read afterwards.
    list.Exists = ini.load();
    list.ContactEmail = ini.readString(QStringLiteral("CONTACT"), QStringLiteral("EMAIL")).trimmed();
    for (const QString &line : ini.sectionValues(QStringLiteral("VERSION"))) {
        // Only the text after the first "=" is used, and the key before it is ignored. Per the
        // header's format, "1=a.dll,2.0,Library" gives file "a.dll", version "2.0" and display
        // text "Library".
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const TStringSplitter parts(line.mid(eq + 1));
        const QString file = parts[0].trimmed();
        // Nothing to look for: no file at all, or only a directory ("C:\WINDOWS\SYSTEM\").
        if (ToLinuxPath(file).section(QLatin1Char('/'), -1).trimmed().isEmpty())
            continue;
        list.Entries.append({file, parts[1].trimmed(), parts[2]});
    }
    return list;
}

QList<TVersionProblem> StartupProblems(const QString &iniFileName)
{
    QList<TVersionProblem> problems;
    for (const TVersionListEntry &entry : ReadVersionList(iniFileName).Entries) {
        QString problem;
        QString current;
        // CheckFile fills problem when it returns false. Only failing entries become rows, and
        // each row is labelled by the entry's display text.
        if (!CheckFile(entry.FileName, entry.RequiredVersion, problem, current))
            problems.append({entry.DisplayText, problem});
    }
    return problems;
}

TVersionReportLine ExamineEntry(const TVersionListEntry &entry)
{
    TVersionReportLine line;
    line.Entry = entry;
    TFileVersionChecker checker;
    checker.setFileName(entry.FileName);
    checker.setRequiredVersion(entry.RequiredVersion);
    checker.Check();
    // A missing file returns the line as it was initialised: State Missing and an empty
    // LocatedFile.
    if (checker.Missing())
        return line;
    // The file name is taken from the checker after Check, not the entry's as-written name.
    line.LocatedFile = checker.FileName();
    line.CurrentVersion = checker.CurrentVersion();
    line.State = checker.VersionOk() ? TVersionState::Ok : TVersionState::Old;
    return line;
}

QString VersionStateText(TVersionState state)
{
    switch (state) {
    case TVersionState::Ok:
        return QStringLiteral("ok");
    case TVersionState::Old:
        return QStringLiteral("old");
    case TVersionState::Missing:
        break;
    }
    // Missing, and any value outside the three listed, is reported as "missing".
    return QStringLiteral("missing");
}
