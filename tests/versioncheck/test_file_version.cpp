/*
 * Checks the version-check layer from the bottom up. It covers reading a version out of a library
 * file name and reading a file's version texts through TfwVersionInfo (link target, a side
 * .version note, Qt plugin metadata). Then it covers comparing versions part by part, finding bare
 * names in the system directories and then PATH, and CheckFile, ReadVersionList and
 * StartupProblems, which build on these. Most tests create fake libraries in a TFakeLibDir and
 * point PATH at it with a TPathGuard, so what is found depends on the directories each test sets
 * up. The last test reads the lists shipped in the program directory, so it passes only on a
 * machine that has every listed library.
 */
#include "version_test_support.h"

#include "versioncheck/file_version.h"
#include "versioncheck/version_list.h"

#include "common/app_paths.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>

#include <gtest/gtest.h>

namespace {

// Turns the UTF-8 literals of the case tables into QString, so the Polish problem texts compare
// equal to what the code returns.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// ---- reading versions ----

TEST(VersionFromFileName, TakesTheDottedNumbersAfterSo)
{
    // Each case pairs a file name with the version VersionFromFileName should return. The version
    // is the run of dot-separated numbers after ".so." and must reach the end of the name. A
    // ".debug" tail, an empty part as in "1..2", numbers only before ".so", or no ".so." at all
    // each give an empty text.
    const struct
    {
        const char *name;
        const char *version;
    } cases[] = {
        {"libQt6Core.so.6.4.2", "6.4.2"},
        {"/usr/lib/libzint.so.2.11.1.0", "2.11.1.0"},
        {"libgcab-1.0.so.0.2.0", "0.2.0"},
        {"libstdc++.so.6", "6"},
        {"libfoo.so", ""},
        {"libfoo-1.2.so", ""},
        {"libfoo.so.1.2.debug", ""},
        {"libfoo.so.1..2", ""},
        {"readme.txt", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TfwVersionInfo::VersionFromFileName(S(c.name)), S(c.version)) << c.name;
}

// The link name carries only the major number, while the full 1.2.3 comes from the file the link
// points to. That file's name becomes OriginalFileName, and InternalName keeps the link's own
// name. FileMajorMinorRelease and FileBuildNumber split 1.2.3 at its last dot into 1.2 and 3.
TEST(TfwVersionInfo, FollowsTheLinkToTheFullVersion)
{
    TFakeLibDir libs;
    const QString link = libs.add(QStringLiteral("libfoo.so.1.2.3"), QStringLiteral("libfoo.so.1"));
    TfwVersionInfo info;
    info.setFileName(link);
    EXPECT_TRUE(info.HasVersionInfo());
    EXPECT_EQ(info.FileVersion(), QStringLiteral("1.2.3"));
    EXPECT_EQ(info.ProductVersion(), QStringLiteral("1.2.3"));
    EXPECT_EQ(info.InternalName(), QStringLiteral("libfoo.so.1"));
    EXPECT_EQ(info.OriginalFileName(), QStringLiteral("libfoo.so.1.2.3"));
    EXPECT_EQ(info.FileMajorMinorRelease(), QStringLiteral("1.2"));
    EXPECT_EQ(info.FileBuildNumber(), QStringLiteral("3"));
    // The published names answer through the property system as well.
    EXPECT_EQ(info.property("FileVersion").toString(), QStringLiteral("1.2.3"));
    // property() gives an invalid QVariant for a name it does not know, whose toBool() is false,
    // so this line passes only when HasVersionInfo is readable by name.
    EXPECT_EQ(info.property("HasVersionInfo").toBool(), true);
}

// A file with no version in its name gets its texts from a side file named after it plus
// ".version". That file is in INI form, with a [StringFileInfo] group and CRLF line ends. Keys it
// leaves out, such as LegalCopyright, come back empty.
TEST(TfwVersionInfo, VersionNoteGivesEveryText)
{
    TFakeLibDir libs;
    const QString file = libs.add(QStringLiteral("helper.dat"));
    QFile note(file + QStringLiteral(".version"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("[StringFileInfo]\r\nCompanyName=Zelto\r\nFileDescription=Pomocnik\r\nFileVersion=6.0.2900.2180\r\n"
               "ProductName=Papyra\r\nComments=opis\r\n");
    note.close();

    TfwVersionInfo info;
    info.setFileName(file);
    EXPECT_TRUE(info.HasVersionInfo());
    EXPECT_EQ(info.CompanyName(), QStringLiteral("Zelto"));
    EXPECT_EQ(info.ProductName(), QStringLiteral("Papyra"));
    EXPECT_EQ(info.Comments(), QStringLiteral("opis"));
    EXPECT_EQ(info.LegalCopyright(), QString());
    // FileVersionStr joins FileDescription with all but the last part of FileVersion: "Pomocnik"
    // and "6.0.2900". The Build form adds the last part, 2180, in parentheses.
    EXPECT_EQ(info.FileVersionStr(), QStringLiteral("Pomocnik 6.0.2900"));
    EXPECT_EQ(info.FileVersionBuildStr(), QStringLiteral("Pomocnik 6.0.2900 (Build 2180)"));
}

// Qt plugins carry their own metadata. Only major.minor of the running Qt is pinned, through the
// trailing dot in the prefix, so any patch level passes. The description is the plugin's class
// name.
TEST(TfwVersionInfo, QtPluginSaysItsQtVersion)
{
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/sqldrivers/libqsqlite.so");
    if (!QFileInfo::exists(plugin))
        SKIP_FOR_MISSING_PACKAGE() << "no SQLite driver plugin here";
    TfwVersionInfo info;
    info.setFileName(plugin);
    EXPECT_TRUE(info.HasVersionInfo());
    EXPECT_TRUE(info.FileVersion().startsWith(QStringLiteral("%1.%2.").arg(QT_VERSION_MAJOR).arg(QT_VERSION_MINOR)))
        << info.FileVersion().toStdString();
    EXPECT_EQ(info.FileDescription(), QStringLiteral("QSQLiteDriverPlugin"));
    // A file that only looks like a library says nothing.
    TFakeLibDir libs;
    // The same object is reused, so HasVersionInfo turning false shows that setFileName drops what
    // the plugin gave. A name ending in ".so" with no numbers after it and no metadata has no
    // version.
    info.setFileName(libs.add(QStringLiteral("libqfake.so")));
    EXPECT_FALSE(info.HasVersionInfo());
}

// A single-part version has no build, so FileMajorMinorRelease is the whole "7" and
// FileBuildNumber is empty. With no FileDescription the Build text starts with an empty
// description and a space, which gives " 7 (Build )".
TEST(TfwVersionInfo, DerivedTextsOfShortVersions)
{
    TFakeLibDir libs;
    TfwVersionInfo info;
    info.setFileName(libs.add(QStringLiteral("libbar.so.7")));
    EXPECT_EQ(info.FileVersion(), QStringLiteral("7"));
    EXPECT_EQ(info.FileMajorMinorRelease(), QStringLiteral("7"));
    EXPECT_EQ(info.FileBuildNumber(), QString());
    EXPECT_EQ(info.FileVersionBuildStr(), QStringLiteral(" 7 (Build )"));
}

// Setting the FileName property reloads just as setFileName does, and the reload clears every
// text, so nothing from libfoo.so.2.0.1 survives.
TEST(TfwVersionInfo, FileWithoutVersionAndReload)
{
    TFakeLibDir libs;
    const QString plain = libs.add(QStringLiteral("plain.txt"));
    const QString versioned = libs.add(QStringLiteral("libfoo.so.2.0.1"));
    TfwVersionInfo info;
    info.setFileName(versioned);
    ASSERT_EQ(info.FileVersion(), QStringLiteral("2.0.1"));
    // A different name clears what the previous file said.
    info.setProperty("FileName", plain);
    EXPECT_FALSE(info.HasVersionInfo());
    EXPECT_EQ(info.FileVersion(), QString());
    EXPECT_EQ(info.OriginalFileName(), QString());
    // Although this name ends in a version, the file does not exist, so no version is taken from
    // the name alone.
    info.setFileName(libs.file(QStringLiteral("no-such.so.1.0")));
    EXPECT_FALSE(info.HasVersionInfo());
    EXPECT_EQ(info.FileVersion(), QString());
}

// ---- comparison ----

TEST(VersionAtLeast, ComparesAsManyPartsAsRequired)
{
    // Each case gives the current version, the required one and whether VersionAtLeast accepts it.
    // Parts are compared as numbers, and a missing part counts as 0, so "6.0" fails "6.0.2600"
    // while "1" meets "1.0.0". An empty requirement always passes, even against an empty current
    // version. A part that is not a number, or is too big for an integer, counts as 0.
    const struct
    {
        const char *current;
        const char *required;
        bool ok;
    } cases[] = {
        {"5.82", "5.81", true},
        {"5.82", "6.0", false},
        {"6.0", "6.0.2600", false},            // the missing third part counts as 0
        {"6.0.2900.2180", "6.0.2900", true},   // only three parts are compared
        {"6.0.2900.2180 (xpsp.080413-2105)", "6.0.2900", true},
        {"6.0.2899.9999", "6.0.2900", false},
        {"6.4.2", "6.4", true},
        {"6.10", "6.9", true},                 // parts are numbers, not texts
        {"6.4.2", "6.4.2", true},
        {"1.2", "", true},                     // no requirement
        {"", "", true},
        {"", "1.0", false},
        {"", "0", true},
        {"x.5", "0.5", true},                  // a part that is no number counts as 0
        {"1. 3 .0", "1.3", true},              // parts are trimmed
        {"2", "1.9", true},
        {"1", "1.0.0", true},
        {"99999999999999999999", "1", false},  // too big to be a whole number: 0
    };
    for (const auto &c : cases)
        EXPECT_EQ(TFileVersionChecker::VersionAtLeast(S(c.current), S(c.required)), c.ok)
            << c.current << " vs " << c.required;
}

// ---- locating ----

TEST(SearchDirectories, WindowsThenSystemThenPath)
{
    // SplitPathList accepts both ':' and ';' as separators, trims each entry and drops empty ones.
    // So "/c::  ;" yields only /c, and "/d " loses its trailing space. An empty text gives an
    // empty list.
    EXPECT_EQ(TFileVersionChecker::SplitPathList(QStringLiteral("/a:/b;/c::  ;/d ")),
              QStringList({QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c"), QStringLiteral("/d")}));
    EXPECT_TRUE(TFileVersionChecker::SplitPathList(QString()).isEmpty());

    // The windows and system directories come ahead of every PATH entry, and PATH entries keep
    // their own order.
    const TPathGuard path(QStringLiteral("/p1:/p2;/p3"));
    EXPECT_EQ(TFileVersionChecker::SearchDirectories(),
              QStringList({WindowsDir(), SystemDir(), QStringLiteral("/p1"), QStringLiteral("/p2"), QStringLiteral("/p3")}));
}

// Both fake directories are on PATH with first ahead of second, so libboth.so.2, which is in both,
// is found in first. passwd and libstdc++.so.6 are also placed in first, but the expected results
// are the copies in WindowsDir and SystemDir, which are searched before PATH.
TEST(LocateFile, FindsInTheFirstPlaceInOrder)
{
    TFakeLibDir first;
    TFakeLibDir second;
    first.add(QStringLiteral("libonly1.so.1.0"));
    second.add(QStringLiteral("libonly2.so.3.1.4"), QStringLiteral("libonly2.so.3"));
    second.add(QStringLiteral("libboth.so.2"));
    first.add(QStringLiteral("libboth.so.2"));
    // Names the system directories hold as well: they win over PATH.
    first.add(QStringLiteral("passwd"));
    first.add(QStringLiteral("libstdc++.so.6"));
    const TPathGuard path(first.path() + QStringLiteral(":") + second.path());

    TFileVersionChecker checker;
    EXPECT_EQ(checker.LocateFile(QStringLiteral("libonly1.so.1.0")), first.file(QStringLiteral("libonly1.so.1.0")));
    EXPECT_EQ(checker.LocateFile(QStringLiteral("libonly2.so.3")), second.file(QStringLiteral("libonly2.so.3")));
    EXPECT_EQ(checker.LocateFile(QStringLiteral("libboth.so.2")), first.file(QStringLiteral("libboth.so.2")));
    EXPECT_EQ(checker.LocateFile(QStringLiteral("passwd")), WindowsDir() + QStringLiteral("passwd"));
    EXPECT_EQ(checker.LocateFile(QStringLiteral("libstdc++.so.6")), SystemDir() + QStringLiteral("libstdc++.so.6"));
    // Only the bare name counts; the directory given is not searched.
    EXPECT_EQ(checker.LocateFile(QStringLiteral("/nowhere/libonly1.so.1.0")), first.file(QStringLiteral("libonly1.so.1.0")));
    // A name found nowhere and an empty name both give an empty path rather than an error.
    EXPECT_EQ(checker.LocateFile(QStringLiteral("libnothere.so.1")), QString());
    EXPECT_EQ(checker.LocateFile(QString()), QString());
}

// After Check, a bare name is replaced by the full path where it was found on PATH. A name that
// includes a directory is kept as written, even though a file of the same name exists in libs,
// which is on PATH.
TEST(TFileVersionChecker, BareNamesAreLocatedPathsTakenAsWritten)
{
    TFakeLibDir libs;
    TFakeLibDir elsewhere;
    libs.add(QStringLiteral("libfoo.so.1.2.3"), QStringLiteral("libfoo.so.1"));
    const QString other = elsewhere.add(QStringLiteral("libfoo.so.1.0.0"), QStringLiteral("libfoo.so.1"));
    const TPathGuard path(libs.path());

    TFileVersionChecker checker;
    checker.setFileName(QStringLiteral("libfoo.so.1"));
    checker.setRequiredVersion(QStringLiteral("1.2"));
    checker.Check();
    EXPECT_EQ(checker.FileName(), libs.file(QStringLiteral("libfoo.so.1")));
    EXPECT_FALSE(checker.Missing());
    EXPECT_EQ(checker.CurrentVersion(), QStringLiteral("1.2.3"));
    EXPECT_TRUE(checker.VersionOk());

    checker.setFileName(other);
    checker.Check();
    EXPECT_EQ(checker.FileName(), other);
    EXPECT_EQ(checker.CurrentVersion(), QStringLiteral("1.0.0"));
    EXPECT_FALSE(checker.VersionOk());
}

// Check reads the file again each time. Replacing the link's target between two checks therefore
// moves CurrentVersion from 1.0 to 1.1.5 and VersionOk from false to true.
TEST(TFileVersionChecker, ReadsTheFileAgainOnEachCheck)
{
    TFakeLibDir libs;
    libs.add(QStringLiteral("libup.so.1.0"));
    const QString link = libs.add(QStringLiteral("libup.so.1.0"), QStringLiteral("libup.so.1"));
    TFileVersionChecker checker;
    checker.setFileName(link);
    checker.setRequiredVersion(QStringLiteral("1.1"));
    checker.Check();
    EXPECT_FALSE(checker.VersionOk());
    // An update replaces the link while the program keeps running.
    libs.add(QStringLiteral("libup.so.1.1.5"));
    // The link is recreated with a relative target, which resolves against the link's own
    // directory inside libs.
    QFile::remove(link);
    QFile::link(QStringLiteral("libup.so.1.1.5"), link);
    checker.Check();
    EXPECT_EQ(checker.CurrentVersion(), QStringLiteral("1.1.5"));
    EXPECT_TRUE(checker.VersionOk());
}

// ---- CheckFile ----

TEST(CheckFile, ProblemTexts)
{
    TFakeLibDir libs;
    libs.add(QStringLiteral("libfoo.so.5.82"), QStringLiteral("libfoo.so.5"));
    libs.add(QStringLiteral("notes.dat"));
    // The directory that does not exist comes first on PATH, so each lookup must pass over it to
    // reach libs.
    const TPathGuard path(QStringLiteral("/nonexistent-dir:") + libs.path());

    // Each case gives file, requirement, expected result, problem text and current version. The
    // problem is empty on a pass and "Nie znaleziono" when the file is not found; otherwise it is
    // the "Niewłaściwa wersja: " prefix followed by the current version. A file with no version
    // fails any non-empty requirement, even "0", although VersionAtLeast accepts an empty version
    // against "0".
    const struct
    {
        const char *file;
        const char *required;
        bool ok;
        const char *problem;
        const char *current;
    } cases[] = {
        {"libfoo.so.5", "5.81", true, "", "5.82"},
        {"libfoo.so.5", "6.0", false, "Niewłaściwa wersja: 5.82", "5.82"},
        {"libfoo.so.5", "", true, "", "5.82"},
        {"libmissing.so.1", "1.0", false, "Nie znaleziono", ""},
        {"", "1.0", false, "Nie znaleziono", ""},
        // A file that says nothing about its version is too old when a version is required.
        {"notes.dat", "1.0", false, "Niewłaściwa wersja: ", ""},
        {"notes.dat", "0", false, "Niewłaściwa wersja: ", ""},
        {"notes.dat", "", true, "", ""},
    };
    for (const auto &c : cases) {
        // Both outputs start as "stale", so each case proves CheckFile overwrites them, with empty
        // text as well.
        QString problem = QStringLiteral("stale");
        QString current = QStringLiteral("stale");
        EXPECT_EQ(CheckFile(S(c.file), S(c.required), problem, current), c.ok) << c.file << " " << c.required;
        EXPECT_EQ(problem, S(c.problem)) << c.file << " " << c.required;
        EXPECT_EQ(current, S(c.current)) << c.file << " " << c.required;
    }
    QString problem;
    QString current;
    // The file on disk is lower-case, and the upper-case name still resolves and passes against
    // "5".
    EXPECT_TRUE(CheckFile(libs.file(QStringLiteral("LIBFOO.SO.5")), QStringLiteral("5"), problem, current))
        << "a path with a directory matches without regard to case";
}

// ---- lists ----

TEST(StartupProblems, SkipsBrokenLinesAndReportsFailures)
{
    // The broken_startup.ini fixture yields five usable entries among lines the reader skips.
    // StartupProblems returns only the failing ones, in list order: the old library, the missing
    // one and the file without a version.
    TFakeLibDir libs;
    libs.add(QStringLiteral("libvcgood.so.1.4.0"), QStringLiteral("libvcgood.so.1"));
    libs.add(QStringLiteral("libvcold.so.2.9.1"), QStringLiteral("libvcold.so.2"));
    libs.add(QStringLiteral("vcnoversion.dat"));
    const TPathGuard path(libs.path());

    const QString list = FixturePath(QStringLiteral("versioncheck/broken_startup.ini"));
    const TVersionList read = ReadVersionList(list);
    ASSERT_TRUE(read.Exists);
    ASSERT_EQ(read.Entries.size(), 5);
    EXPECT_EQ(read.Entries[1].FileName, QStringLiteral("libvcold.so.2"));
    EXPECT_EQ(read.Entries[1].RequiredVersion, QStringLiteral("3.0"));
    EXPECT_EQ(read.Entries[1].DisplayText, QStringLiteral("Biblioteka przestarzała"));

    const QList<TVersionProblem> problems = StartupProblems(list);
    ASSERT_EQ(problems.size(), 3);
    EXPECT_EQ(problems[0].DisplayText, QStringLiteral("Biblioteka przestarzała"));
    EXPECT_EQ(problems[0].Problem, QStringLiteral("Niewłaściwa wersja: 2.9.1"));
    EXPECT_EQ(problems[1].DisplayText, QStringLiteral("Biblioteka której brak"));
    EXPECT_EQ(problems[1].Problem, QStringLiteral("Nie znaleziono"));
    EXPECT_EQ(problems[2].DisplayText, QStringLiteral("Plik bez wersji"));
    EXPECT_EQ(problems[2].Problem, QStringLiteral("Niewłaściwa wersja: "));
}

// A list that does not exist, an empty name, an empty file and bytes that form no usable entry all
// give no problems, so start-up goes on. Only Exists tells a missing list apart.
TEST(StartupProblems, MissingOrEmptyListMeansGo)
{
    TTestDir dir;
    EXPECT_TRUE(StartupProblems(dir.file(QStringLiteral("startup.ini"))).isEmpty());
    EXPECT_TRUE(StartupProblems(QString()).isEmpty());
    EXPECT_FALSE(ReadVersionList(dir.file(QStringLiteral("startup.ini"))).Exists);
    EXPECT_TRUE(StartupProblems(dir.write(QStringLiteral("empty.ini"), "")).isEmpty());
    // The length is passed explicitly so the embedded zero byte and everything after it stay in
    // the file.
    EXPECT_TRUE(StartupProblems(dir.write(QStringLiteral("binary.ini"), QByteArray("\0\xff\xfe[VERSION\n=,,\n", 18))).isEmpty());
}

// ExamineEntry gives one report line per entry. It is Ok with the located path and version when
// the requirement is met, Old when it is not, and Missing with an empty located path when the file
// does not exist. VersionStateText gives the lower-case word for a state.
TEST(ExamineEntry, States)
{
    TFakeLibDir libs;
    const QString good = libs.add(QStringLiteral("libg.so.3.1"), QStringLiteral("libg.so.3"));
    const TVersionReportLine ok = ExamineEntry({good, QStringLiteral("3.0"), QStringLiteral("G")});
    EXPECT_EQ(ok.State, TVersionState::Ok);
    EXPECT_EQ(ok.LocatedFile, good);
    EXPECT_EQ(ok.CurrentVersion, QStringLiteral("3.1"));
    EXPECT_EQ(ExamineEntry({good, QStringLiteral("3.2"), QString()}).State, TVersionState::Old);
    const TVersionReportLine missing = ExamineEntry({libs.file(QStringLiteral("libx.so.1")), QStringLiteral("1"), QString()});
    EXPECT_EQ(missing.State, TVersionState::Missing);
    EXPECT_EQ(missing.LocatedFile, QString());
    EXPECT_EQ(VersionStateText(TVersionState::Old), QStringLiteral("old"));
}

// The lists shipped beside the program name the libraries the program is built against;
// on a machine prepared by scripts/install-deps every one of them passes.
TEST(ShippedLists, EveryListedLibraryPassesHere)
{
    // Both shipped lists must exist beside the program and name at least 11 libraries. Every entry
    // must pass on this machine, both entry by entry and through StartupProblems.
    for (const char *name : {"startup.ini", "version.ini"}) {
        const QString list = AppDir() + QString::fromLatin1(name);
        const TVersionList read = ReadVersionList(list);
        ASSERT_TRUE(read.Exists) << name;
        EXPECT_GE(read.Entries.size(), 11) << name;
        for (const TVersionListEntry &entry : read.Entries) {
            const TVersionReportLine line = ExamineEntry(entry);
            EXPECT_EQ(line.State, TVersionState::Ok) << name << ": " << entry.FileName.toStdString() << " "
                                                     << line.CurrentVersion.toStdString();
        }
        EXPECT_TRUE(StartupProblems(list).isEmpty()) << name;
    }
    EXPECT_EQ(ReadVersionList(AppDir() + QStringLiteral("version.ini")).ContactEmail, QStringLiteral("pomoc@papyra.example"));
}
