// papyra-cli backup, restore and cab: the exit status says whether the work happened.

#include "backup_test_support.h"

#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(BackupCli, BackupAndRestoreRoundTripAndRefuseWhileAnotherProcessHoldsTheDatabase)
{
    TTestDir dir;
    const QString database = dir.file(QStringLiteral("dane/firma.gdb"));
    QDir().mkpath(dir.file(QStringLiteral("dane")));
    QDir().mkpath(dir.file(QStringLiteral("kopie")));
    ASSERT_TRUE(MakeDatabase(database));
    ASSERT_GT(AddDocument(database, QStringLiteral("1=stare")), 0);

    // Nothing of a run goes to the temporary folder: a missing one does not matter.
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.file(QStringLiteral("brak-tmp"))));
    const TCliRun backup = RunPapyraCli({QStringLiteral("backup"), database, dir.file(QStringLiteral("kopie"))});
    if (savedTemp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
    ASSERT_EQ(backup.status, 0) << backup.err.toStdString();
    EXPECT_TRUE(backup.err.contains(QStringLiteral("Archiwizacja danych zakończona!")));
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("kopie/firma.cab"))));

    ASSERT_GT(AddDocument(database, QStringLiteral("1=nowe")), 0);
    {
        // This process holds the database; the command in the other one must refuse.
        TOtherUser holder(database);
        ASSERT_TRUE(holder.isOpen());
        const QStringList before = DocumentValues(database);
        const TCliRun refused = RunPapyraCli({QStringLiteral("restore"), database, dir.file(QStringLiteral("kopie"))});
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("używana przez inny program"))) << refused.err.toStdString();
        EXPECT_EQ(DocumentValues(database), before);
        EXPECT_EQ(SafetyCopies(dir.file(QStringLiteral("dane"))), QStringList()) << "the restore went ahead";
        // A backup does not wait for the others: it takes what they committed.
        const TCliRun backupMeanwhile = RunPapyraCli({QStringLiteral("backup"), database, dir.file(QStringLiteral("kopie"))});
        EXPECT_EQ(backupMeanwhile.status, 0) << backupMeanwhile.err.toStdString();
    }
    const TCliRun restore = RunPapyraCli({QStringLiteral("restore"), database, dir.file(QStringLiteral("kopie"))});
    ASSERT_EQ(restore.status, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.err.startsWith(QStringLiteral("Przywracanie danych zakończone!")));
    EXPECT_EQ(DocumentValues(database), (QStringList{QStringLiteral("1=stare"), QStringLiteral("1=nowe")}));
    EXPECT_EQ(SafetyCopies(dir.file(QStringLiteral("dane"))).size(), 1);

    const TCliRun missing = RunPapyraCli({QStringLiteral("restore"), database, dir.file(QStringLiteral("brak"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Nie znaleziono archiwum"))) << missing.err.toStdString();
    EXPECT_EQ(RunPapyraCli({QStringLiteral("backup"), database}).status, 2);
}

TEST(BackupCli, CabCreateListAndExtract)
{
    TTestDir dir;
    const QByteArray big(123457, 'x');
    const QString a = dir.write(QStringLiteral("in/a.txt"), "pierwszy");
    const QString b = dir.write(QStringLiteral("in/b.bin"), big);
    const QString cabinet = dir.file(QStringLiteral("out.cab"));
    const TCliRun create = RunPapyraCli({QStringLiteral("cab"), QStringLiteral("create"), cabinet, a, b});
    ASSERT_EQ(create.status, 0) << create.err.toStdString();

    const TCliRun list = RunPapyraCli({QStringLiteral("cab"), QStringLiteral("list"), cabinet});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_EQ(list.out, QStringLiteral("a.txt\t8\nb.bin\t123457\n"));

    const TCliRun extract =
        RunPapyraCli({QStringLiteral("cab"), QStringLiteral("extract"), cabinet, dir.file(QStringLiteral("x"))});
    EXPECT_NE(extract.status, 0) << "a missing directory must fail";
    QDir().mkpath(dir.file(QStringLiteral("x")));
    const TCliRun extracted =
        RunPapyraCli({QStringLiteral("cab"), QStringLiteral("extract"), cabinet, dir.file(QStringLiteral("x"))});
    ASSERT_EQ(extracted.status, 0) << extracted.err.toStdString();
    EXPECT_EQ(readAll(dir.file(QStringLiteral("x/a.txt"))), QByteArray("pierwszy"));
    EXPECT_EQ(readAll(dir.file(QStringLiteral("x/b.bin"))), big);

    if (!QStringLiteral(PAPYRA_CABEXTRACT).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral(PAPYRA_CABEXTRACT), {QStringLiteral("-t"), cabinet});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    }

    const QString text = dir.write(QStringLiteral("text.cab"), "nie archiwum");
    EXPECT_EQ(RunPapyraCli({QStringLiteral("cab"), QStringLiteral("list"), text}).status, 1);
    EXPECT_EQ(RunPapyraCli({QStringLiteral("cab"), QStringLiteral("create"), dir.file(QStringLiteral("n.cab")),
                            dir.file(QStringLiteral("none.txt"))})
                  .status,
              1);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("n.cab"))));
    EXPECT_EQ(RunPapyraCli({QStringLiteral("cab"), QStringLiteral("unpack"), cabinet}).status, 2);
}
