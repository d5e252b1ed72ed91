// Backup and restore of a real database file: what lands where, and that no way a run can
// end loses the data the user had.

#include "backup_test_support.h"

#include "backup/cabinet_reader.h"
#include "backup/cabinet_writer.h"
#include "backup/database_backup.h"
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

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The database file as a file: the same one (not replaced) with the same documents.
struct TDatabaseState
{
    ino_t inode = 0;
    QStringList documents;
    bool operator==(const TDatabaseState &o) const { return inode == o.inode && documents == o.documents; }
};

TDatabaseState stateOf(const QString &database)
{
    struct stat st {};
    ::stat(QFile::encodeName(database).constData(), &st);
    return {st.st_ino, DocumentValues(database)};
}

// Files whose names say a run left them behind: temporary cabinets, unpacking directories.
QStringList leftovers(const QString &directory)
{
    return QDir(directory).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

class DatabaseBackup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.file(QStringLiteral("dane")));
        QDir().mkpath(dir.file(QStringLiteral("kopie")));
        database = dir.file(QStringLiteral("dane/firma.gdb"));
        ASSERT_TRUE(MakeDatabase(database));
        ASSERT_GT(AddDocument(database, QStringLiteral("1=stare")), 0);
    }
    void TearDown() override { SetNowForTesting(QDateTime()); }

    TBackupResult backup(const QString &target)
    {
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

    TTestDir dir;
    QString database;
};

} // namespace

TEST_F(DatabaseBackup, BackupWritesACabinetNamedAfterTheDatabaseHoldingItByteForByte)
{
    const QString forms = dir.file(QStringLiteral("dane/forms.gdb"));
    ASSERT_TRUE(QFile::copy(database, forms));
    TDatabaseBackup b;
    b.setDatabaseFile(forms);
    // The target is given without its final separator.
    const TBackupResult result = b.Backup(dir.file(QStringLiteral("kopie")));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Archiwizacja danych zakończona!"));
    EXPECT_EQ(result.cabinet, dir.file(QStringLiteral("kopie/forms.cab")));
    EXPECT_EQ(leftovers(dir.file(QStringLiteral("kopie"))), QStringList());

    TStreamCabinetFileHandler handler;
    TCabinetReader reader;
    reader.setFileHandler(&handler);
    const auto contents = reader.Contents(result.cabinet);
    ASSERT_EQ(contents.size(), 1);
    EXPECT_EQ(contents[0].Name, QStringLiteral("forms.gdb"));
    const QString out = dir.file(QStringLiteral("out"));
    QDir().mkpath(out);
    reader.Extract(result.cabinet, out);
    EXPECT_EQ(readAll(out + QStringLiteral("/forms.gdb")), readAll(forms));
}

TEST_F(DatabaseBackup, RestoreBringsBackTheArchivedDocumentsAndKeepsTheCurrentOnesInASafetyCopy)
{
    ASSERT_TRUE(backup(dir.file(QStringLiteral("kopie/"))).ok);
    ASSERT_GT(AddDocument(database, QStringLiteral("1=nowe")), 0);
    SetNowForTesting(QDateTime(QDate(2026, 12, 12), QTime(23, 30, 5)));

    const TBackupResult result = restore(dir.file(QStringLiteral("kopie")));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Przywracanie danych zakończone!")));
    const QString safety = dir.file(QStringLiteral("dane/firma-kopia-20261212-233005.cab"));
    EXPECT_EQ(result.cabinet, safety);
    EXPECT_TRUE(result.message.contains(safety)) << result.message.toStdString();
    EXPECT_EQ(DocumentValues(database), QStringList{QStringLiteral("1=stare")});
    EXPECT_EQ(leftovers(dir.file(QStringLiteral("dane"))), QStringList());

    // The safety copy holds the data as it was before the restore.
    TStreamCabinetFileHandler handler;
    TCabinetReader reader;
    reader.setFileHandler(&handler);
    const QString out = dir.file(QStringLiteral("safety"));
    QDir().mkpath(out);
    reader.Extract(safety, out);
    EXPECT_EQ(DocumentValues(out + QStringLiteral("/firma.gdb")), (QStringList{QStringLiteral("1=stare"), QStringLiteral("1=nowe")}));
}

TEST_F(DatabaseBackup, ARestoreFromTheDatabasesOwnDirectoryRestoresTheUsersBackupNotTheCurrentData)
{
    const QString dataDir = dir.file(QStringLiteral("dane"));
    ASSERT_TRUE(backup(dataDir).ok);
    const QByteArray usersBackup = readAll(dir.file(QStringLiteral("dane/firma.cab")));
    ASSERT_GT(AddDocument(database, QStringLiteral("1=nowe")), 0);

    const TBackupResult result = restore(dataDir);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(DocumentValues(database), QStringList{QStringLiteral("1=stare")});
    EXPECT_EQ(readAll(dir.file(QStringLiteral("dane/firma.cab"))), usersBackup);
    EXPECT_EQ(SafetyCopies(dataDir).size(), 1);
}

TEST_F(DatabaseBackup, ASourceThatHoldsNoUsableDatabaseLeavesTheCurrentOneUntouched)
{
    TStreamCabinetFileHandler handler;
    TCabinetWriter writer;
    writer.setFileHandler(&handler);
    auto cabinetOf = [&](const QString &cabinet, const QMap<QString, QByteArray> &files) {
        writer.Open(cabinet, QString(), 0, 900000, 2147483647);
        for (auto it = files.begin(); it != files.end(); ++it)
            writer.AddFile(dir.write(QStringLiteral("src/") + it.key(), it.value()), it.key(), TCabinetWriter::ctMSZIP, false);
        writer.FlushCabinet(false);
        writer.Close();
    };
    ASSERT_TRUE(backup(dir.file(QStringLiteral("kopie"))).ok);
    const QByteArray good = readAll(dir.file(QStringLiteral("kopie/firma.cab")));

    struct Case
    {
        const char *what;
        std::function<void(const QString &cabinet)> make;
        const char *says;
    };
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
    ASSERT_GT(AddDocument(database, QStringLiteral("1=nowe")), 0);
    const TDatabaseState before = stateOf(database);
    for (const Case &c : cases) {
        QDir(dir.file(QStringLiteral("s"))).removeRecursively();
        QDir().mkpath(dir.file(QStringLiteral("s")));
        c.make(dir.file(QStringLiteral("s/firma.cab")));
        const TBackupResult result = restore(dir.file(QStringLiteral("s")));
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.says))) << c.what << ": " << result.message.toStdString();
        EXPECT_FALSE(result.message.contains(QStringLiteral("zakończone"))) << c.what;
        EXPECT_TRUE(stateOf(database) == before) << c.what;
        EXPECT_EQ(leftovers(dir.file(QStringLiteral("dane"))), QStringList()) << c.what;
    }
    EXPECT_EQ(DocumentValues(database), (QStringList{QStringLiteral("1=stare"), QStringLiteral("1=nowe")}));
}

TEST_F(DatabaseBackup, NeitherRunsWhileAnotherConnectionUsesTheDatabase)
{
    ASSERT_TRUE(backup(dir.file(QStringLiteral("kopie"))).ok);
    const QByteArray archived = readAll(dir.file(QStringLiteral("kopie/firma.cab")));
    ASSERT_GT(AddDocument(database, QStringLiteral("1=nowe")), 0);
    const TDatabaseState before = stateOf(database);
    {
        TOtherUser other(database);
        ASSERT_TRUE(other.isOpen());
        const TBackupResult b = backup(dir.file(QStringLiteral("kopie")));
        EXPECT_FALSE(b.ok);
        EXPECT_TRUE(b.message.contains(QStringLiteral("jest w tej chwili używana przez inny program"))) << b.message.toStdString();
        EXPECT_EQ(readAll(dir.file(QStringLiteral("kopie/firma.cab"))), archived);
        const TBackupResult r = restore(dir.file(QStringLiteral("kopie")));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(QStringLiteral("używana przez inny program"))) << r.message.toStdString();
        EXPECT_EQ(SafetyCopies(dir.file(QStringLiteral("dane"))), QStringList());
    }
    EXPECT_TRUE(stateOf(database) == before);
    EXPECT_TRUE(restore(dir.file(QStringLiteral("kopie"))).ok);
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

    if (::geteuid() != 0) {
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const TBackupResult readOnly = backup(target);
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
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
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
    EXPECT_EQ(type, EFBIG);
    EXPECT_TRUE(words.startsWith(QStringLiteral("plik nie mieści się na nośniku"))) << words.toStdString();
    EXPECT_EQ(readAll(dir.file(QStringLiteral("kopie/firma.cab"))), older);
    EXPECT_EQ(leftovers(target), QStringList());
}

TEST_F(DatabaseBackup, RestoresKeepTheLastThreeSafetyCopies)
{
    ASSERT_TRUE(backup(dir.file(QStringLiteral("kopie"))).ok);
    for (int minute = 1; minute <= 4; ++minute) {
        SetNowForTesting(QDateTime(QDate(2026, 12, 12), QTime(10, minute)));
        ASSERT_TRUE(restore(dir.file(QStringLiteral("kopie"))).ok);
    }
    EXPECT_EQ(SafetyCopies(dir.file(QStringLiteral("dane"))),
              (QStringList{QStringLiteral("firma-kopia-20261212-100200.cab"), QStringLiteral("firma-kopia-20261212-100300.cab"),
                           QStringLiteral("firma-kopia-20261212-100400.cab")}));
}

TEST_F(DatabaseBackup, TheDatabaseModuleIsClosedForTheRunAndOpenAgainAfterwardsHoweverItEnds)
{
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    TFormsDatabase module(nullptr, &config);
    module.setDatabaseFile(database);
    module.Open();
    ASSERT_TRUE(module.IsOpen());
    TDatabaseBackup run(&module);
    EXPECT_EQ(run.databaseFile(), QFileInfo(database).absoluteFilePath());
    // Open here, the module itself is no other user.
    const TBackupResult ok = run.Backup(dir.file(QStringLiteral("kopie")));
    EXPECT_TRUE(ok.ok) << ok.message.toStdString();
    EXPECT_TRUE(module.IsOpen());
    const TBackupResult failed = run.Restore(dir.file(QStringLiteral("brak")));
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(module.IsOpen());
    const TBackupResult restored = run.Restore(dir.file(QStringLiteral("kopie")));
    EXPECT_TRUE(restored.ok) << restored.message.toStdString();
    EXPECT_TRUE(module.IsOpen());
    EXPECT_EQ(module.DataSet().recordCount(), 1);
}
