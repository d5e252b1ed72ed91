// Backup and restore of a real database file: what lands where, and that no way a run can
// end loses the data the user had.

#include "backup_test_support.h"

#include "backup/cabinet_reader.h"
#include "backup/cabinet_writer.h"
#include "backup/database_backup.h"
#include "backup/database_file_check.h"
#include "backup/database_hold.h"
#include "backup/stream_cabinet_file_handler.h"
#include "backup/zelto_cabinet.h"
#include "backup/cabinet_errors.h"

#include "storage/document_database.h"

#include "common/configuration.h"
#include "common/user_interface.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &file)
{
    // Returns an empty array when the file cannot be opened, so a missing archive compares unequal
    // to any saved archive contents rather than failing the test outright.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The database file as a file: the same one (not replaced) with the same documents.
struct TDatabaseState
{
    // Comparing the inode as well as the documents tells an edit in place apart from a file that
    // was swapped for a new one by rename, even when the documents came out equal.
    ino_t inode = 0;
    QStringList documents;
    bool operator==(const TDatabaseState &o) const { return inode == o.inode && documents == o.documents; }
};

// The return value of stat is not checked, so for a missing file the inode stays 0 and only the
// document list can tell the states apart.
TDatabaseState stateOf(const QString &database)
{
    struct stat st {};
    ::stat(QFile::encodeName(database).constData(), &st);
    return {st.st_ino, DocumentValues(database)};
}

// The documents of the database an archive holds, unpacked into a directory of its own.
QStringList ArchivedDocuments(const QString &cabinet, const QString &into)
{
    // On failure the unpacking reports its reason here. It becomes a one-element list that starts
    // with "invalid: ", so a failed comparison prints why the archive was unusable instead of just
    // an empty list.
    QString why;
    const QString file = UnpackArchivedDatabase(cabinet, into, &why);
    return file.isEmpty() ? QStringList{QStringLiteral("invalid: ") + why} : DocumentValues(file);
}

// Clears part of a leaf page of one of the table FORMS' indexes, as a copy of a file being
// written may have it: the engine still reads every row, not every row through the index.
bool DamageAnIndexPageOfForms(const QString &database)
{
    // Edits the file in place through a separate handle, so the caller must not have the database
    // open while it is damaged.
    QFile file(database);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray head = file.read(64);
    // The page size is read from header bytes 16 and 17 as a little-endian number: bytes 0x00 and
    // 0x10 give 0 | (16 << 8) = 4096.
    const int pageSize = quint8(head[16]) | (quint8(head[17]) << 8);
    constexpr int kIndexPage = 7;
    constexpr int kFirstUserTable = 128;
    // Walks from the last whole page down to page 1 and never touches page 0, which holds the
    // header just read. The first page that qualifies is damaged, and the walk stops there.
    for (qint64 page = file.size() / pageSize - 1; page > 0; --page) {
        file.seek(page * pageSize);
        const QByteArray bytes = file.read(pageSize);
        const int relation = quint8(bytes[28]) | (quint8(bytes[29]) << 8);
        const int length = quint8(bytes[30]) | (quint8(bytes[31]) << 8);
        const int level = quint8(bytes[33]);
        // Only a page of type kIndexPage that belongs to a relation numbered kFirstUserTable or
        // higher qualifies, at level 0 and with a length field above 2400. The 200 cleared bytes
        // span offsets 2000 to 2199, which stays below that length.
        if (bytes[0] == kIndexPage && relation >= kFirstUserTable && level == 0 && length > 2400) {
            file.seek(page * pageSize + 2000);
            file.write(QByteArray(200, '\0'));
            return true;
        }
    }
    // False means no page qualified, for example when the table holds too few rows. The caller
    // asserts on it, so the test stops instead of validating an undamaged file.
    return false;
}

class DatabaseBackup : public TBackupFixture
{
protected:
    void SetUp() override
    {
        TBackupFixture::SetUp();
        // Every test starts from a database that holds exactly the one document "1=stare". The
        // tests compare against that value to tell restored data from data added later.
        ASSERT_GT(AddDocument(database, QStringLiteral("1=stare")), 0);
    }
    // Several tests pin the clock to get predictable safety-copy names. Handing SetNowForTesting a
    // null date-time after each test keeps that pinned time from reaching the next test.
    void TearDown() override { SetNowForTesting(QDateTime()); }

    TBackupResult backup(const QString &target)
    {
        // A fresh TDatabaseBackup for each call, so no setting or state carries over from one run
        // to the next.
        TDatabaseBackup b;
        b.setDatabaseFile(database);
        return b.Backup(target);
    }
    TBackupResult restore(const QString &source)
    {
        TDatabaseBackup b;
        b.setDatabaseFile(database);
        return b.Restore(source);
    }
};

} // namespace

TEST_F(DatabaseBackup, BackupWritesACabinetNamedAfterTheDatabaseHoldingIt)
{
    // The copy sits under a different name than the fixture's database, so the expected cabinet
    // name shows the archive is named after whichever file was set.
    const QString forms = dir.file(QStringLiteral("dane/forms.gdb"));
    ASSERT_TRUE(QFile::copy(database, forms));
    TDatabaseBackup b;
    b.setDatabaseFile(forms);
    // The target is given without its final separator.
    const TBackupResult result = b.Backup(dir.file(QStringLiteral("kopie")));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Archiwizacja danych zakończona!"));
    // The separator is added by Backup itself, and the cabinet takes the database's base name with
    // the .cab extension.
    EXPECT_EQ(result.cabinet, dir.file(QStringLiteral("kopie/forms.cab")));
    EXPECT_EQ(Leftovers(dir.file(QStringLiteral("kopie"))), QStringList());

    TStreamCabinetFileHandler handler;
    TCabinetReader reader;
    reader.setFileHandler(&handler);
    const auto contents = reader.Contents(result.cabinet);
    // Exactly one entry: the archive holds the database file alone, under its bare file name
    // without any directory.
    ASSERT_EQ(contents.size(), 1);
    EXPECT_EQ(contents[0].Name, QStringLiteral("forms.gdb"));
    const QString out = dir.file(QStringLiteral("out"));
    QDir().mkpath(out);
    reader.Extract(result.cabinet, out);
    // The database file as it was: a database of its own, the engine's backup mode left
    // behind in its header, with the documents.
    EXPECT_EQ(QFileInfo(out + QStringLiteral("/forms.gdb")).size(), QFileInfo(forms).size());
    EXPECT_EQ(ArchivedDocuments(result.cabinet, dir.file(QStringLiteral("out2"))), QStringList{QStringLiteral("1=stare")});
}

TEST_F(DatabaseBackup, RestoreBringsBackTheArchivedDocumentsAndKeepsTheCurrentOnesInASafetyCopy)
{
    // The trailing separator here, and its absence in the restore call below, show that both
    // spellings of the directory reach the same archive.
    ASSERT_TRUE(backup(dir.file(QStringLiteral("kopie/"))).ok);
    ASSERT_GT(AddDocument(database, QStringLiteral("1=nowe")), 0);
    // The pinned clock sets the safety copy's name below: the date and time are written as year,
    // month and day, a dash, then hours, minutes and seconds.
    SetNowForTesting(QDateTime(QDate(2026, 12, 12), QTime(23, 30, 5)));

    const TBackupResult result = restore(dir.file(QStringLiteral("kopie")));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Przywracanie danych zakończone!")));
    // The safety copy lies in the database's own directory, not in the directory the archive came
    // from.
    const QString safety = dir.file(QStringLiteral("dane/firma-kopia-20261212-233005.cab"));
    EXPECT_EQ(result.cabinet, safety);
    EXPECT_TRUE(result.message.contains(safety)) << result.message.toStdString();
    EXPECT_EQ(DocumentValues(database), QStringList{QStringLiteral("1=stare")});
    EXPECT_EQ(Leftovers(dir.file(QStringLiteral("dane"))), QStringList());

    // The safety copy holds the data as it was before the restore.
    TStreamCabinetFileHandler handler;
    TCabinetReader reader;
    reader.setFileHandler(&handler);
    const QString out = dir.file(QStringLiteral("safety"));
    QDir().mkpath(out);
    reader.Extract(safety, out);
    // The safety copy carries the database under its own file name, firma.gdb, with both
    // documents, including the one the restore removed from the live file.
    EXPECT_EQ(DocumentValues(out + QStringLiteral("/firma.gdb")), (QStringList{QStringLiteral("1=stare"), QStringLiteral("1=nowe")}));
}

TEST_F(DatabaseBackup, ARestoreFromTheDatabasesOwnDirectoryRestoresTheUsersBackupNotTheCurrentData)
{
    const QString dataDir = dir.file(QStringLiteral("dane"));
    // Backing up into the database's own directory puts the user's firma.cab right where the
    // restore will later create its safety copy.
    ASSERT_TRUE(backup(dataDir).ok);
    const QByteArray usersBackup = readAll(dir.file(QStringLiteral("dane/firma.cab")));
    ASSERT_GT(AddDocument(database, QStringLiteral("1=nowe")), 0);

    const TBackupResult result = restore(dataDir);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(DocumentValues(database), QStringList{QStringLiteral("1=stare")});
    // The user's archive must come out byte for byte unchanged, so the safety copy has to take a
    // name of its own rather than overwrite firma.cab.
    EXPECT_EQ(readAll(dir.file(QStringLiteral("dane/firma.cab"))), usersBackup);
    EXPECT_EQ(SafetyCopies(dataDir).size(), 1);
}

TEST_F(DatabaseBackup, ASourceThatHoldsNoUsableDatabaseLeavesTheCurrentOneUntouched)
{
    TStreamCabinetFileHandler handler;
    TCabinetWriter writer;
    writer.setFileHandler(&handler);
    // Builds a real cabinet from a name-to-contents map. Each file is first written under src/
    // with its archive name, then added with MSZIP compression. An empty map gives a cabinet with
    // no entries.
    auto cabinetOf = [&](const QString &cabinet, const QMap<QString, QByteArray> &files) {
        writer.Open(cabinet, QString(), 0, 900000, 2147483647);
        for (auto it = files.begin(); it != files.end(); ++it)
            writer.AddFile(dir.write(QStringLiteral("src/") + it.key(), it.value()), it.key(), TCabinetWriter::ctMSZIP, false);
        writer.FlushCabinet(false);
        writer.Close();
    };
    ASSERT_TRUE(backup(dir.file(QStringLiteral("kopie"))).ok);
    // A valid archive of the single-document database. The "cut short" case keeps only its first
    // half, so the failure comes from a truncated archive, not from unrelated bad contents.
    const QByteArray good = readAll(dir.file(QStringLiteral("kopie/firma.cab")));

    struct Case
    {
        const char *what;
        std::function<void(const QString &cabinet)> make;
        const char *says;
    };
    // Each case makes s/firma.cab in a different bad way and names a fragment its refusal message
    // must contain. "no archive" creates nothing at all, so the directory exists but the archive
    // does not.
    const Case cases[] = {
        {"no archive", [](const QString &) {}, "Nie znaleziono archiwum"},
        {"not a cabinet", [&](const QString &c) { dir.write(QFileInfo(c).fileName().prepend(QStringLiteral("s/")), "tekst"); },
         "nie jest archiwum"},
        {"empty cabinet", [&](const QString &c) { cabinetOf(c, {}); }, "jest puste"},
        {"other files only", [&](const QString &c) { cabinetOf(c, {{QStringLiteral("inne.gdb"), "x"}}); },
         "nie zawiera pliku bazy danych firma.gdb"},
        {"broken database", [&](const QString &c) { cabinetOf(c, {{QStringLiteral("firma.gdb"), QByteArray(300000, 'z')}}); },
         "nie jest poprawną bazą danych"},
        {"cut short", [&](const QString &c) { dir.write(QStringLiteral("s/firma.cab"), good.left(good.size() / 2)); },
         "Dane nie zostały zmienione"},
    };
    // The second document is added before the state is taken, so any fall-back to the archive's
    // single document would show up as a changed state.
    ASSERT_GT(AddDocument(database, QStringLiteral("1=nowe")), 0);
    const TDatabaseState before = stateOf(database);
    for (const Case &c : cases) {
        // The directory is emptied and recreated on each pass, so a file made by one case cannot
        // be seen by the next.
        QDir(dir.file(QStringLiteral("s"))).removeRecursively();
        QDir().mkpath(dir.file(QStringLiteral("s")));
        c.make(dir.file(QStringLiteral("s/firma.cab")));
        const TBackupResult result = restore(dir.file(QStringLiteral("s")));
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.says))) << c.what << ": " << result.message.toStdString();
        EXPECT_FALSE(result.message.contains(QStringLiteral("zakończone"))) << c.what;
        // The engine's and the system's own words never reach the user bare.
        EXPECT_FALSE(result.message.contains(QStringLiteral("I/O error"))) << c.what << ": " << result.message.toStdString();
        EXPECT_FALSE(result.message.contains(QStringLiteral("Error while"))) << c.what;
        // The same inode and the same documents: a refused restore neither edits the live file nor
        // swaps it for another.
        EXPECT_TRUE(stateOf(database) == before) << c.what;
        EXPECT_EQ(Leftovers(dir.file(QStringLiteral("dane"))), QStringList()) << c.what;
    }
    // After all the refusals, both documents are still present, not just an unchanged inode.
    EXPECT_EQ(DocumentValues(database), (QStringList{QStringLiteral("1=stare"), QStringLiteral("1=nowe")}));
}

TEST_F(DatabaseBackup, ABackupRunsWhileOthersWorkARestoreOnlyWhenNobodyIsAttached)
{
    ASSERT_TRUE(backup(dir.file(QStringLiteral("kopie"))).ok);
    ASSERT_GT(AddDocument(database, QStringLiteral("1=nowe")), 0);
    const TDatabaseState before = stateOf(database);
    {
        // TOtherUser keeps a connection to the database open until the end of this block, standing
        // in for another program attached to it.
        TOtherUser other(database);
        ASSERT_TRUE(other.isOpen());
        // Another user goes on working: the backup takes what was committed.
        const TBackupResult b = backup(dir.file(QStringLiteral("kopie")));
        ASSERT_TRUE(b.ok) << b.message.toStdString();
        EXPECT_EQ(ArchivedDocuments(b.cabinet, dir.file(QStringLiteral("out"))),
                  (QStringList{QStringLiteral("1=stare"), QStringLiteral("1=nowe")}));
        // A .delta file beside the database would mean the engine's backup mode was still on after
        // the run.
        EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral(".delta"))) << "the backup mode was not ended";
        const TBackupResult r = restore(dir.file(QStringLiteral("kopie")));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(QStringLiteral("używana przez inny program"))) << r.message.toStdString();
        // A refusal for another user leaves no safety copy, which shows the check happens before
        // anything is packed.
        EXPECT_EQ(SafetyCopies(dir.file(QStringLiteral("dane"))), QStringList());
    }
    EXPECT_TRUE(stateOf(database) == before);
    {
        // Another backup or restore of the file under way: both wait their turn.
        TDatabaseHold running;
        // Taking the run lock through a TDatabaseHold stands in for another backup or restore of
        // the same file that is still in progress.
        ASSERT_TRUE(running.open(database));
        ASSERT_TRUE(running.lockRuns());
        // Both calls run while the initializer list is built, inside this block, so both meet the
        // held lock. Neither may wait for it or change the file.
        for (const TBackupResult &r : {backup(dir.file(QStringLiteral("kopie"))), restore(dir.file(QStringLiteral("kopie")))}) {
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.message.contains(QStringLiteral("trwa już"))) << r.message.toStdString();
        }
    }
    EXPECT_TRUE(stateOf(database) == before);
    // Once the other user and the hold are gone, the same restore that was refused now goes
    // through.
    EXPECT_TRUE(restore(dir.file(QStringLiteral("kopie"))).ok);
}

TEST_F(DatabaseBackup, AnArchiveWhoseDatabaseFailsValidationIsRefused)
{
    // An archive of a database torn while it was written: the rows are whole, one index
    // page is not, so a read of the table alone finds nothing wrong.
    const QString torn = dir.file(QStringLiteral("torn/firma.gdb"));
    QDir().mkpath(dir.file(QStringLiteral("torn")));
    ASSERT_TRUE(MakeDatabase(torn));
    // Enough rows that the index has a leaf page long enough for DamageAnIndexPageOfForms to find
    // one.
    ASSERT_TRUE(AddDocuments(torn, 3000, 100));
    ASSERT_TRUE(DamageAnIndexPageOfForms(torn));
    // All 3000 rows still read back, so a check that only reads the table would accept this file.
    EXPECT_EQ(DocumentValues(torn).size(), 3000);
    QString words;
    EXPECT_FALSE(ValidateDatabaseFile(torn, TDatabaseLogin(), &words));
    EXPECT_TRUE(words.contains(QStringLiteral("błędy stron indeksów"))) << words.toStdString();
    // The archive is packed directly with TZeltoCabinet, not through Backup, so the damaged file
    // reaches the cabinet as it is.
    TZeltoCabinet pack;
    pack.setFiles({torn});
    pack.setCabinetName(QStringLiteral("firma.cab"));
    pack.setTargetDirectory(dir.file(QStringLiteral("torn")));
    ASSERT_TRUE(pack.Compress());

    const TDatabaseState before = stateOf(database);
    const TBackupResult result = restore(dir.file(QStringLiteral("torn")));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(QStringLiteral("jest uszkodzony"))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("Dane nie zostały zmienione")));
    EXPECT_TRUE(stateOf(database) == before);
    // A refused restore makes no safety copy, so refusals never count toward the number of copies
    // kept.
    EXPECT_EQ(SafetyCopies(dir.file(QStringLiteral("dane"))), QStringList()) << "a refusal keeps no safety copy";
    EXPECT_EQ(Leftovers(dir.file(QStringLiteral("dane"))), QStringList());
    // A sound database of the same documents passes.
    EXPECT_TRUE(ValidateDatabaseFile(database, TDatabaseLogin(), &words)) << words.toStdString();
}

TEST_F(DatabaseBackup, SafetyCopiesAreKeptForSuccessfulRestoresOnlyUniquelyNamedAndPrunedPerDatabase)
{
    ASSERT_TRUE(backup(dir.file(QStringLiteral("kopie"))).ok);
    // A database of the same stem beside this one, with a safety copy of its own.
    const QString other = dir.file(QStringLiteral("dane/firma.fdb"));
    ASSERT_TRUE(QFile::copy(database, other));
    TZeltoCabinet foreign;
    foreign.setFiles({other});
    foreign.setCabinetName(QStringLiteral("firma-kopia-20261201-080000.cab"));
    foreign.setTargetDirectory(dir.file(QStringLiteral("dane")));
    ASSERT_TRUE(foreign.Compress());
    QDir().mkpath(dir.file(QStringLiteral("zle")));
    // Plain text under the archive's name, so restoring from zle is refused as not being an
    // archive.
    dir.write(QStringLiteral("zle/firma.cab"), "to nie jest archiwum");

    struct Step
    {
        QTime at;
        const char *source;
        bool ok;
        QString copy; // the safety copy the step names, if any
    };
    // Each step pins the clock to a minute on the same day, restores from a directory and gives
    // the expected outcome. "brak" is never created, so that step finds no source directory at
    // all.
    const Step steps[] = {
        {QTime(10, 1), "kopie", true, QStringLiteral("firma-kopia-20261212-100100.cab")},
        // The same second again: a name of its own, the first copy kept.
        {QTime(10, 1), "kopie", true, QStringLiteral("firma-kopia-20261212-100100-2.cab")},
        {QTime(10, 2), "zle", false, QString()},
        {QTime(10, 3), "brak", false, QString()},
        {QTime(10, 4), "kopie", true, QStringLiteral("firma-kopia-20261212-100400.cab")},
        {QTime(10, 5), "zle", false, QString()},
        {QTime(10, 6), "zle", false, QString()},
        {QTime(10, 7), "zle", false, QString()},
    };
    // Outcomes and names are checked step by step, so a wrong name shows which restore produced
    // it.
    for (const Step &step : steps) {
        SetNowForTesting(QDateTime(QDate(2026, 12, 12), step.at));
        const TBackupResult result = restore(dir.file(QString::fromLatin1(step.source)));
        EXPECT_EQ(result.ok, step.ok) << step.source << " " << result.message.toStdString();
        if (step.ok) {
            EXPECT_EQ(QFileInfo(result.cabinet).fileName(), step.copy);
        }
    }
    // Three successful restores, three copies: none pushed out by the refusals.
    const QStringList three{QStringLiteral("firma-kopia-20261212-100100.cab"), QStringLiteral("firma-kopia-20261212-100100-2.cab"),
                            QStringLiteral("firma-kopia-20261212-100400.cab")};
    // SafetyCopiesOf lists only this database's copies, oldest first. The refusals at 10:02, 10:03
    // and 10:05 to 10:07 added none.
    EXPECT_EQ(TDatabaseBackup::SafetyCopiesOf(database), three);
    SetNowForTesting(QDateTime(QDate(2026, 12, 12), QTime(10, 8)));
    // A fourth successful restore pushes out the oldest copy, 100100, and keeps the newest three,
    // with the new 100800 copy last.
    ASSERT_TRUE(restore(dir.file(QStringLiteral("kopie"))).ok);
    EXPECT_EQ(TDatabaseBackup::SafetyCopiesOf(database),
              (QStringList{QStringLiteral("firma-kopia-20261212-100100-2.cab"), QStringLiteral("firma-kopia-20261212-100400.cab"),
                           QStringLiteral("firma-kopia-20261212-100800.cab")}));
    // The other database's copy shares the name's form, not the database.
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("dane/firma-kopia-20261201-080000.cab"))));
    // Pruning and listing work per database: the other file's copy survives and is the only one
    // listed for it.
    EXPECT_EQ(TDatabaseBackup::SafetyCopiesOf(other), QStringList{QStringLiteral("firma-kopia-20261201-080000.cab")});
}

TEST_F(DatabaseBackup, DatabaseNamesAreFilesNeverMasks)
{
    // Wildcard characters in the name, and a file the mask would match beside it.
    const QString bracketed = dir.file(QStringLiteral("dane/firma[1].gdb"));
    ASSERT_TRUE(MakeDatabase(bracketed));
    ASSERT_GT(AddDocument(bracketed, QStringLiteral("1=nawiasy")), 0);
    // As a wildcard pattern, firma[1].gdb would match firma1.gdb. The copy holds "1=stare", so any
    // mix-up shows in the documents archived or restored.
    ASSERT_TRUE(QFile::copy(database, dir.file(QStringLiteral("dane/firma1.gdb"))));
    TDatabaseBackup b;
    b.setDatabaseFile(bracketed);
    const TBackupResult backed = b.Backup(dir.file(QStringLiteral("kopie")));
    ASSERT_TRUE(backed.ok) << backed.message.toStdString();
    EXPECT_EQ(backed.cabinet, dir.file(QStringLiteral("kopie/firma[1].cab")));
    EXPECT_EQ(ArchivedDocuments(backed.cabinet, dir.file(QStringLiteral("out"))), QStringList{QStringLiteral("1=nawiasy")});
    ASSERT_GT(AddDocument(bracketed, QStringLiteral("1=potem")), 0);
    const TBackupResult restored = b.Restore(dir.file(QStringLiteral("kopie")));
    ASSERT_TRUE(restored.ok) << restored.message.toStdString();
    EXPECT_EQ(DocumentValues(bracketed), QStringList{QStringLiteral("1=nawiasy")});
    // The safety copy of the bracketed database holds both documents, so it was made from the
    // right file and not from firma1.gdb.
    EXPECT_EQ(ArchivedDocuments(restored.cabinet, dir.file(QStringLiteral("out2"))),
              (QStringList{QStringLiteral("1=nawiasy"), QStringLiteral("1=potem")}));

    // A database called like its own archive, backed up into its own directory.
    const QString cabNamed = dir.file(QStringLiteral("dane/firma.cab"));
    // A database named firma.cab is exactly the archive name a backup into its own directory would
    // produce.
    ASSERT_TRUE(QFile::copy(database, cabNamed));
    TDatabaseBackup c;
    c.setDatabaseFile(cabNamed);
    const TBackupResult refused = c.Backup(dir.file(QStringLiteral("dane")));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("zastąpiłoby plik bazy danych"))) << refused.message.toStdString();
    // The refused backup left the database that shares the archive's name intact.
    EXPECT_EQ(DocumentValues(cabNamed), QStringList{QStringLiteral("1=stare")});
}

TEST_F(DatabaseBackup, ArchivesAndSafetyCopiesAreAsPrivateAsTheDatabase)
{
    // A 022 umask alone would create new files as 0644. Either expected mode therefore has to come
    // from the database's own mode.
    const mode_t savedMask = ::umask(022);
    // Two modes, so a fixed mode that happened to match one of them cannot pass.
    for (const int mode : {0600, 0640}) {
        ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), mode_t(mode)), 0);
        const TBackupResult b = backup(dir.file(QStringLiteral("kopie")));
        ASSERT_TRUE(b.ok) << b.message.toStdString();
        const TBackupResult r = restore(dir.file(QStringLiteral("kopie")));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        // The archive, the restore's safety copy and the restored database file all carry the
        // database's permission bits.
        for (const QString &file : {b.cabinet, r.cabinet, database}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, mode_t(mode)) << file.toStdString();
        }
    }
    ::umask(savedMask);
}

TEST_F(DatabaseBackup, ASymbolicLinkToTheDatabaseIsFollowedAndKept)
{
    QDir().mkpath(dir.file(QStringLiteral("link")));
    const QString link = dir.file(QStringLiteral("link/firma.gdb"));
    // A relative-free link: QFile::link is given the absolute database path, which the
    // symLinkTarget check below compares against.
    ASSERT_TRUE(QFile::link(database, link));
    TDatabaseBackup run;
    run.setDatabaseFile(link);
    ASSERT_TRUE(run.Backup(dir.file(QStringLiteral("kopie"))).ok);
    ASSERT_GT(AddDocument(database, QStringLiteral("1=nowe")), 0);
    // The restore goes through the link path, yet the documents are read from the real file.
    const TBackupResult r = run.Restore(dir.file(QStringLiteral("kopie")));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The link itself still exists afterwards, so the restored data went to the file it points to.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), database);
    EXPECT_EQ(DocumentValues(database), QStringList{QStringLiteral("1=stare")});
    // The copy lies beside the file it holds.
    EXPECT_EQ(QFileInfo(r.cabinet).absolutePath(), QFileInfo(database).absolutePath());
}

TEST_F(DatabaseBackup, TheNextRunRemovesWhatKilledRunsLeftAndNothingOfALivingOne)
{
    // Each leftover name has a random-looking suffix after the file it belongs to. Only the names
    // matter, and the contents are just filler of various sizes.
    const QString target = dir.file(QStringLiteral("kopie"));
    const QString data = dir.file(QStringLiteral("dane"));
    // What killed runs leave: temporary cabinets and data files in the target, an
    // unpacking directory and an unfinished safety copy beside the database, and the
    // engine's backup mode still on with its side file.
    dir.write(QStringLiteral("kopie/.firma.cab.a1b2c3"), QByteArray(1000, 'x'));
    dir.write(QStringLiteral("kopie/.firma.cab.d4e5f6"), QByteArray());
    dir.write(QStringLiteral("dane/.firma.gdb.przywracanie-x1y2z3/firma.gdb"), QByteArray(5000, 'y'));
    dir.write(QStringLiteral("dane/.przywracanie-q1w2e3/firma.gdb"), QByteArray(5000, 'y'));
    dir.write(QStringLiteral("dane/.firma-kopia-20261212-100000.cab.g7h8i9"), QByteArray(100, 'z'));
    // ... and a temporary file of a run that is still alive, which must stay.
    const QString living = dir.write(QStringLiteral("kopie/.firma.cab.living"), QByteArray(10, 'l'));
    const int fd = ::open(QFile::encodeName(living).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // Backup mode is switched on by hand, as a killed run would leave it. The engine then keeps a
    // .delta side file, checked on the next line.
    ASSERT_TRUE(ExecuteOn(database, QStringLiteral("alter database begin backup")));
    ASSERT_TRUE(QFileInfo::exists(database + QStringLiteral(".delta")));
    // A document saved while backup mode is on. The archive below must still contain it once the
    // run has ended the mode.
    ASSERT_GT(AddDocument(database, QStringLiteral("1=w trybie archiwizacji")), 0);

    const TBackupResult b = backup(target);
    ASSERT_TRUE(b.ok) << b.message.toStdString();
    // Every leftover in the target is gone except the locked one, which belongs to a run still
    // alive.
    EXPECT_EQ(Leftovers(target), QStringList{QStringLiteral(".firma.cab.living")});
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral(".delta")));
    const QStringList both{QStringLiteral("1=stare"), QStringLiteral("1=w trybie archiwizacji")};
    // Both documents are archived, so ending the leftover backup mode kept what was saved during
    // it.
    EXPECT_EQ(ArchivedDocuments(b.cabinet, dir.file(QStringLiteral("out"))), both);
    ::close(fd);

    // Backup mode again, this time ahead of a restore, with one more document saved under it.
    ASSERT_TRUE(ExecuteOn(database, QStringLiteral("alter database begin backup")));
    ASSERT_GT(AddDocument(database, QStringLiteral("1=znowu")), 0);
    const TBackupResult r = restore(target);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(Leftovers(data), QStringList());
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral(".delta")));
    // The live file holds what the archive held, and the .delta file is gone, so the mode left on
    // was ended before the file was replaced.
    EXPECT_EQ(DocumentValues(database), both);
    // What was saved in backup mode reached the safety copy.
    EXPECT_EQ(ArchivedDocuments(r.cabinet, dir.file(QStringLiteral("out2"))),
              (QStringList{QStringLiteral("1=stare"), QStringLiteral("1=w trybie archiwizacji"), QStringLiteral("1=znowu")}));
}

TEST_F(DatabaseBackup, ATargetThatIsMissingReadOnlyOrFullFailsClearlyAndKeepsTheOlderArchive)
{
    const TBackupResult missing = backup(dir.file(QStringLiteral("brak")));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.message.startsWith(QStringLiteral("Katalog docelowy"))) << missing.message.toStdString();
    EXPECT_TRUE(missing.message.contains(QStringLiteral("nie istnieje")));

    const QString target = dir.file(QStringLiteral("kopie"));
    ASSERT_TRUE(backup(target).ok);
    const QByteArray older = readAll(dir.file(QStringLiteral("kopie/firma.cab")));
    // A larger database now, so that the new archive would not fit where the old one did.
    for (int i = 0; i < 40; ++i)
        ASSERT_GT(AddDocument(database, QStringLiteral("1=") + QString::number(i).repeated(2000)), 0);

    // Root ignores directory permission bits, so the read-only case can only be tested by another
    // user.
    if (::geteuid() != 0) {
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const TBackupResult readOnly = backup(target);
        // Write permission is given back right after the call, before any check, so a failed
        // expectation cannot leave the directory locked for the steps that follow.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(readOnly.ok);
        EXPECT_TRUE(readOnly.message.contains(QStringLiteral("Nie można zapisywać w katalogu docelowym")))
            << readOnly.message.toStdString();
        EXPECT_EQ(readAll(dir.file(QStringLiteral("kopie/firma.cab"))), older);
    }

    // A full disk: no file of this process may grow past the old archive's size. The
    // database engine maps its lock files and must not meet the limit, so the packing
    // step runs alone here; Backup reports its failure through DescribeCabinetFailure.
    TZeltoCabinet cabinet;
    cabinet.setSourceDirectory(dir.file(QStringLiteral("dane")));
    cabinet.setFileMask(QStringLiteral("firma.gdb"));
    cabinet.setCabinetName(QStringLiteral("firma.cab"));
    cabinet.setTargetDirectory(target);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of the signal ending
    // the test process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // The limit equals the old archive's size, so the larger new cabinet cannot fit in any file
    // this process writes.
    small.rlim_cur = rlim_t(older.size());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int type = 0;
    QString words;
    try {
        cabinet.Compress();
    } catch (const ECabinetError &e) {
        type = e.ErrorType();
        words = DescribeCabinetFailure(e.ErrorCode(), e.ErrorType(), e.Detail());
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    // The error type carries the system's errno, and EFBIG is the one a write beyond RLIMIT_FSIZE
    // returns.
    EXPECT_EQ(type, EFBIG);
    EXPECT_TRUE(words.startsWith(QStringLiteral("plik nie mieści się na nośniku"))) << words.toStdString();
    EXPECT_EQ(readAll(dir.file(QStringLiteral("kopie/firma.cab"))), older);
    // A failed pack removes its temporary file and leaves the old archive byte for byte as it was.
    EXPECT_EQ(Leftovers(target), QStringList());
}

TEST_F(DatabaseBackup, TheDatabaseModuleIsClosedForTheRunAndOpenAgainAfterwardsHoweverItEnds)
{
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    TFormsDatabase module(nullptr, &config);
    module.setDatabaseFile(database);
    module.Open();
    ASSERT_TRUE(module.IsOpen());
    // Built from the module, the run takes its database file from it, and the absolute path is
    // checked on the next line.
    TDatabaseBackup run(&module);
    EXPECT_EQ(run.databaseFile(), QFileInfo(database).absoluteFilePath());
    // Open here, the module itself is no other user.
    const TBackupResult ok = run.Backup(dir.file(QStringLiteral("kopie")));
    EXPECT_TRUE(ok.ok) << ok.message.toStdString();
    EXPECT_TRUE(module.IsOpen());
    // A restore from a directory that does not exist fails. The module still has to be reopened
    // afterwards.
    const TBackupResult failed = run.Restore(dir.file(QStringLiteral("brak")));
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(module.IsOpen());
    const TBackupResult restored = run.Restore(dir.file(QStringLiteral("kopie")));
    EXPECT_TRUE(restored.ok) << restored.message.toStdString();
    EXPECT_TRUE(module.IsOpen());
    // One record after the restore: the module shows the restored single document, not data from
    // before the run.
    EXPECT_EQ(module.DataSet().recordCount(), 1);
}
