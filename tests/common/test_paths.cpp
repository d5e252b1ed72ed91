/*
 * Exercises the path helpers against files in temporary folders. It covers resolving Windows-style
 * paths, case-insensitively, to the names on disk, copying into a folder, and deciding whether a
 * path lies inside a folder once links are followed. It also covers reading only bounded regular
 * files, locating the program, configuration and system directories, and choosing where a save
 * dialog starts. Tests that touch files build their own tree with TTestDir. The save-dialog test
 * changes HOME, XDG_DOCUMENTS_DIR and PAPYRA_CONFIG_DIR and puts them back when it ends.
 */
#include "common/app_paths.h"
#include "common/path_resolver.h"
#include "common/regular_file.h"
#include "test_support.h"
#include "common/shared_routines.h"
#include "common/user_interface.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

TEST(PathResolver, MatchesEachComponentWithoutCase)
{
    TTestDir dir;
    dir.write(QStringLiteral("Forms/Pit37.xml"), "x");
    // Backslashes and the wrong case in each component still reach the names on disk.
    const QString written = dir.path() + QStringLiteral("FORMS\\pit37.XML");
    EXPECT_EQ(ResolvePath(written), dir.path() + QStringLiteral("Forms/Pit37.xml"));
    EXPECT_EQ(ResolvePathIn(dir.path(), QStringLiteral("forms\\PIT37.xml")), dir.path() + QStringLiteral("Forms/Pit37.xml"));
    // Nothing answers: the path as written, with "/" separators, so it can be created.
    EXPECT_EQ(ResolvePath(dir.path() + QStringLiteral("FORMS\\New.xml")), dir.path() + QStringLiteral("Forms/New.xml"));
    // Nothing after the test folder exists, so the rest keeps its spelling.
    EXPECT_EQ(ResolvePath(dir.path() + QStringLiteral("no\\such")), dir.path() + QStringLiteral("no/such"));
}

TEST(PathResolver, AbsoluteAndDrivePaths)
{
    EXPECT_TRUE(IsAbsolutePath(QStringLiteral("/etc")));
    EXPECT_TRUE(IsAbsolutePath(QStringLiteral("C:\\ZELTO")));
    EXPECT_FALSE(IsAbsolutePath(QStringLiteral("Forms\\a.xml")));
    EXPECT_EQ(ToLinuxPath(QStringLiteral("a\\b\\c")), QStringLiteral("a/b/c"));
    TTestDir dir;
    dir.write(QStringLiteral("Dane/x.dat"), "1");
    // The "c:" drive prefix is dropped before the rest is resolved.
    EXPECT_EQ(ResolvePath(QStringLiteral("c:") + dir.path() + QStringLiteral("DANE\\X.DAT")), dir.path() + QStringLiteral("Dane/x.dat"));
}

TEST(CopyFileToDir, CopiesAndOverwritesTheNamesake)
{
    TTestDir dir;
    const QString source = dir.write(QStringLiteral("src/Firma.gdb"), "new");
    dir.write(QStringLiteral("dst/FIRMA.GDB"), "old");
    // The spaces around the source are trimmed, and "DST" finds the folder "dst".
    ASSERT_TRUE(CopyFileToDir(QStringLiteral(" ") + source + QStringLiteral(" "), dir.path() + QStringLiteral("DST")));
    QFile f(dir.file(QStringLiteral("dst/FIRMA.GDB")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    // Only one file remains, so "FIRMA.GDB" was overwritten rather than joined by a new
    // "Firma.gdb".
    EXPECT_EQ(QDir(dir.file(QStringLiteral("dst"))).entryList(QDir::Files).size(), 1);
    // A missing source and a missing target folder both return false.
    EXPECT_FALSE(CopyFileToDir(dir.file(QStringLiteral("src/none")), dir.file(QStringLiteral("dst"))));
    EXPECT_FALSE(CopyFileToDir(source, dir.file(QStringLiteral("nodir"))));
}

TEST(PathResolver, InsideAFolderOnceLinksAreFollowed)
{
    TTestDir dir, elsewhere;
    dir.write(QStringLiteral("Pomoc/strona.html"), "x");
    dir.write(QStringLiteral("Pomoc-stare/strona.html"), "x");
    const QString foreign = elsewhere.write(QStringLiteral("obca.html"), "x");
    // A link inside the folder points outside it, and a link elsewhere points to the folder; only
    // where a path finally leads decides.
    ASSERT_TRUE(QFile::link(foreign, dir.file(QStringLiteral("Pomoc/dowiazanie.html"))));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("Pomoc")), elsewhere.file(QStringLiteral("skrot"))));
    const QString folder = dir.file(QStringLiteral("Pomoc"));
    const struct
    {
        QString path;
        bool inside;
    } cases[] = {
        {dir.file(QStringLiteral("Pomoc/strona.html")), true},
        {elsewhere.file(QStringLiteral("skrot/strona.html")), true}, // a link to the folder leads into it
        {dir.file(QStringLiteral("Pomoc/../Pomoc-stare/strona.html")), false},
        {dir.file(QStringLiteral("Pomoc-stare/strona.html")), false}, // a name that only begins the same
        {dir.file(QStringLiteral("Pomoc/dowiazanie.html")), false},
        {dir.file(QStringLiteral("Pomoc/brak.html")), false},
        {folder, false},
    };
    // The folder itself, a missing file, a ".." that climbs out, and a sibling whose name merely
    // starts with "Pomoc" are all outside.
    for (const auto &c : cases)
        EXPECT_EQ(IsPathInside(c.path, folder), c.inside) << c.path.toStdString();
}

TEST(RegularFile, OnlyARegularFileOfBoundedSizeIsRead)
{
    TTestDir dir;
    const QString small = dir.write(QStringLiteral("maly.png"), "12345");
    const QString sparse = dir.write(QStringLiteral("duzy.png"), "");
    // 64 << 20 is 67108864 bytes (64 MiB), far over the 1024 limit, so this is refused by its
    // size.
    ASSERT_TRUE(QFile::resize(sparse, qint64(64) << 20)); // sparse: it takes no disk
    dir.write(QStringLiteral("folder/x"), "");
    TFifo fifo(dir.file(QStringLiteral("rura.png")));
    const struct
    {
        QString path;
        qint64 limit;
        QByteArray read; // empty: refused
    } cases[] = {
        {small, 5, "12345"},
        {small, 4, QByteArray()},
        {sparse, 1024, QByteArray()},
        {QStringLiteral("/dev/zero"), 1024, QByteArray()},
        {fifo.path(), 1024, QByteArray()},
        {dir.file(QStringLiteral("folder")), 1024, QByteArray()},
        {dir.file(QStringLiteral("brak.png")), 1024, QByteArray()},
    };
    // The limit is inclusive: five bytes pass with limit 5 and fail with limit 4. A device, the
    // special file at rura.png, a folder and a missing path are refused even below the limit.
    for (const auto &c : cases) {
        QByteArray bytes;
        EXPECT_EQ(ReadRegularFile(c.path, c.limit, bytes), !c.read.isEmpty()) << c.path.toStdString();
        if (!c.read.isEmpty())
            EXPECT_EQ(bytes, c.read);
    }
}

TEST(AppPaths, DirectoriesEndWithASeparator)
{
    EXPECT_TRUE(AppDir().endsWith(QLatin1Char('/')));
    EXPECT_EQ(WindowsDir(), QStringLiteral("/etc/"));
    // SystemDir must be the folder that holds libc.so.6.
    EXPECT_TRUE(QFile::exists(SystemDir() + QStringLiteral("libc.so.6"))) << SystemDir().toStdString();
    EXPECT_TRUE(ConfigDir().endsWith(QLatin1Char('/')));
    // ConfigDir is the variable's value with a '/' appended.
    EXPECT_EQ(ConfigDir(), qEnvironmentVariable("PAPYRA_CONFIG_DIR") + QLatin1Char('/'));
}

TEST(AppPaths, ProgramDirectoryOfABuildTreeAndOfAnInstallation)
{
    TTestDir dir;
    dir.write(QStringLiteral("build/forms.xml"), "<forms/>");
    dir.write(QStringLiteral("build/share/papyra/forms.xml"), "<forms/>");
    dir.write(QStringLiteral("usr/share/papyra/forms.xml"), "<forms/>");
    dir.write(QStringLiteral("usr/bin/papyra"), "");
    dir.write(QStringLiteral("copy/papyra"), "");
    const QString fromBin = QStringLiteral("../share/papyra");
    struct Case
    {
        const char *exeDir;
        const char *expected;
        bool installed;
    } cases[] = {
        // The catalogue beside the program: a build tree, whatever else is around.
        {"build", "build/", false},
        {"usr/bin", "usr/share/papyra/", true},
        // Neither beside it nor installed: the program's own directory, as always.
        {"copy", "copy/", false},
    };
    for (const Case &c : cases) {
        // Seeding the flag with the opposite of the expected value proves that ProgramDirFor sets
        // it in every case.
        bool installed = !c.installed;
        // A forms.xml next to the program wins, even when "build/share/papyra" has one too.
        // Failing that, one found through "../share/papyra" gives that folder and marks the
        // program as installed.
        EXPECT_EQ(ProgramDirFor(dir.file(QString::fromLatin1(c.exeDir)), fromBin, &installed),
                  dir.file(QString::fromLatin1(c.expected)))
            << c.exeDir;
        EXPECT_EQ(installed, c.installed) << c.exeDir;
    }
}

// A file the user saves starts in the user's folders: the folder last used for that kind of
// file, else the documents folder, else home; never the program directory.
TEST(SaveDialogs, StartInTheFolderLastUsedForTheKindElseTheDocumentsFolder)
{
    TTestDir dir;
    // The environment is saved first, and the scope guard restores it when the test ends. The
    // guard uses isNull to tell an unset variable from an empty one, so an unset variable is unset
    // again.
    const QByteArray keepHome = qgetenv("HOME");
    const QByteArray keepDocuments = qgetenv("XDG_DOCUMENTS_DIR");
    const QByteArray keepConfig = qgetenv("PAPYRA_CONFIG_DIR");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", keepHome);
        qputenv("PAPYRA_CONFIG_DIR", keepConfig);
        if (keepDocuments.isNull())
            qunsetenv("XDG_DOCUMENTS_DIR");
        else
            qputenv("XDG_DOCUMENTS_DIR", keepDocuments);
    });
    QDir().mkpath(dir.file(QStringLiteral("home/Dokumenty")));
    QDir().mkpath(dir.file(QStringLiteral("faktury")));
    QDir().mkpath(dir.file(QStringLiteral("config")));
    // HOME and the configuration folder are pointed into the test tree, so the remembered folder
    // is written to config/registry.ini there.
    qputenv("HOME", dir.file(QStringLiteral("home")).toLocal8Bit());
    qputenv("PAPYRA_CONFIG_DIR", dir.file(QStringLiteral("config")).toLocal8Bit());
    const QString home = dir.file(QStringLiteral("home/"));
    const QString documents = dir.file(QStringLiteral("home/Dokumenty/"));
    // An empty preset name makes the dialog behave as cancelled. The helper returns only the start
    // path that was offered.
    const auto askPdf = [] {
        DialogSeam::presetFileName(QString());
        AskSaveFileName(QStringLiteral("Zapisz wydruk jako PDF"), QStringLiteral("wydruk.pdf"), QStringLiteral("pdf"),
                        QStringLiteral("Pliki PDF (*.pdf)"));
        return DialogSeam::lastSaveStart();
    };

    // No documents folder: home. The variable as user-dirs.dirs writes it, or a missing folder.
    qunsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(askPdf(), home + QStringLiteral("wydruk.pdf"));
    // The literal "$HOME" is expanded against HOME, as in user-dirs.dirs.
    qputenv("XDG_DOCUMENTS_DIR", "$HOME/Dokumenty");
    EXPECT_EQ(askPdf(), documents + QStringLiteral("wydruk.pdf"));
    // A documents folder that does not exist falls back to home.
    qputenv("XDG_DOCUMENTS_DIR", dir.file(QStringLiteral("nie-ma")).toLocal8Bit());
    EXPECT_EQ(askPdf(), home + QStringLiteral("wydruk.pdf"));
    qputenv("XDG_DOCUMENTS_DIR", documents.toLocal8Bit());

    // A PDF saved into another folder: the next PDF starts there, a note still in the
    // documents folder; a cancelled dialog changes nothing.
    DialogSeam::presetFileName(dir.file(QStringLiteral("faktury/marzec.pdf")));
    EXPECT_EQ(AskSaveFileName(QStringLiteral("Zapisz wydruk jako PDF"), QStringLiteral("wydruk.pdf"), QStringLiteral("pdf"),
                              QStringLiteral("Pliki PDF (*.pdf)")),
              dir.file(QStringLiteral("faktury/marzec.pdf")));
    // Asking twice gives the same start, because a cancelled dialog leaves the remembered folder
    // unchanged.
    EXPECT_EQ(askPdf(), dir.file(QStringLiteral("faktury/wydruk.pdf")));
    EXPECT_EQ(askPdf(), dir.file(QStringLiteral("faktury/wydruk.pdf")));
    DialogSeam::presetFileName(QString());
    // A note is another kind of file, so it ignores the folder remembered for PDFs.
    AskSaveFileName(QStringLiteral("Zapisz notatkę do pliku..."), QStringLiteral("notatka.rtf"), QStringLiteral("RTF"),
                    QStringLiteral("Pliki RTF (*.rtf)"));
    EXPECT_EQ(DialogSeam::lastSaveStart(), documents + QStringLiteral("notatka.rtf"));

    // The folder is kept in the configuration, for the next start of the program.
    QFile store(dir.file(QStringLiteral("config/registry.ini")));
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    // The remembered folder is saved in registry.ini, so it survives a restart.
    EXPECT_TRUE(QString::fromUtf8(store.readAll()).contains(dir.file(QStringLiteral("faktury"))));
    // A folder removed since starts in the documents folder again; a suggestion with a
    // folder of its own starts there.
    QDir(dir.file(QStringLiteral("faktury"))).removeRecursively();
    // A remembered folder that no longer exists gives way to the documents folder.
    EXPECT_EQ(askPdf(), documents + QStringLiteral("wydruk.pdf"));
    DialogSeam::presetFileName(QString());
    // A suggestion that already names a folder starts at that full path.
    AskSaveFileName(QStringLiteral("Zapisz"), dir.file(QStringLiteral("home/notatka.rtf")), QStringLiteral("rtf"), QString());
    EXPECT_EQ(DialogSeam::lastSaveStart(), dir.file(QStringLiteral("home/notatka.rtf")));
}
