// Backup and restore while other processes work on the same database: a writer saving
// through papyra-cli in a loop, and backups and restores killed at random moments.

#include "backup_test_support.h"

#include "backup/cabinet_reader.h"
#include "backup/database_file_check.h"
#include "backup/stream_cabinet_file_handler.h"

#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString cli()
{
    return qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/papyra-cli");
}

// Another user of the database: saves a document through papyra-cli over and over, and
// notes every ID the command reported saved and every refusal.
class TWriter
{
public:
    TWriter(const QString &database, const QString &workDir)
        : m_stop(workDir + QStringLiteral("/stop"))
        , m_errors(workDir + QStringLiteral("/writer-errors.txt"))
    {
        QFile::remove(m_stop);
        const QString loop = QStringLiteral(
            "while [ ! -e \"$3\" ]; do "
            "if id=$(\"$1\" db add \"$2\" --form-id '{B1FF78B0-EF47-4B06-AB8B-AF67AA13B122}' --category VAT "
            "--title Zapis 2>>\"$4\"); then echo \"saved $id\"; else echo refused; fi; done");
        m_process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), loop, QStringLiteral("writer"), cli(), database, m_stop, m_errors});
        m_process.waitForStarted();
    }
    ~TWriter() { stop(); }

    // Waits until the writer has saved n more documents (false after 60 s).
    bool waitForSaves(int n)
    {
        const int target = saved().size() + n;
        QElapsedTimer clock;
        clock.start();
        while (saved().size() < target) {
            if (clock.elapsed() > 60000 || m_process.state() != QProcess::Running)
                return false;
            m_process.waitForReadyRead(200);
        }
        return true;
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        QFile touch(m_stop);
        touch.open(QIODevice::WriteOnly);
        touch.close();
        if (!m_process.waitForFinished(60000))
            m_process.kill();
        m_process.waitForFinished();
        collect();
    }
    QList<int> saved()
    {
        collect();
        return m_saved;
    }
    int refused()
    {
        collect();
        return m_refused;
    }
    QString errors() const
    {
        QFile f(m_errors);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void collect()
    {
        m_pending += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            if (line.startsWith("saved "))
                m_saved << line.mid(6).toInt();
            else if (line == "refused")
                ++m_refused;
        }
    }

    QProcess m_process;
    QString m_stop;
    QString m_errors;
    QByteArray m_pending;
    QList<int> m_saved;
    int m_refused = 0;
};

// The document IDs of the database in an archive; empty when it is no valid database.
QList<int> archivedIDs(const QString &cabinet, const QString &into, QString *why = nullptr)
{
    const QString file = UnpackArchivedDatabase(cabinet, into, why);
    return file.isEmpty() ? QList<int>() : DocumentIDs(file);
}

class BackupProcesses : public TBackupFixture
{
protected:
    void SetUp() override
    {
        TBackupFixture::SetUp();
        // Large enough (about 15 MB) that a run takes a while for the others to meet.
        ASSERT_TRUE(AddDocuments(database, 6000, 2000));
    }
};

} // namespace

TEST_F(BackupProcesses, ABackupTakenWhileAnotherProcessSavesHoldsAValidDatabaseWithEveryEarlierDocument)
{
    const QList<int> before = DocumentIDs(database);
    TWriter writer(database, dir.path());
    ASSERT_TRUE(writer.waitForSaves(2)) << writer.errors().toStdString();
    for (int round = 0; round < 3; ++round) {
        const QList<int> savedBefore = writer.saved();
        const TCliRun run = RunPapyraCli({QStringLiteral("backup"), database, dir.file(QStringLiteral("kopie"))});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        ASSERT_TRUE(writer.waitForSaves(1)) << writer.errors().toStdString();
        QString words;
        const QList<int> archived = archivedIDs(dir.file(QStringLiteral("kopie/firma.cab")), dir.file(QStringLiteral("out")), &words);
        ASSERT_FALSE(archived.isEmpty()) << "round " << round << ": " << words.toStdString();
        const QSet<int> inArchive(archived.cbegin(), archived.cend());
        for (int id : before)
            EXPECT_TRUE(inArchive.contains(id)) << id;
        for (int id : savedBefore)
            EXPECT_TRUE(inArchive.contains(id)) << "round " << round << ": document " << id << " saved before the backup";
    }
    writer.stop();
    EXPECT_EQ(writer.refused(), 0) << writer.errors().toStdString();
    // The changes made during the backups went back into the database.
    QString words;
    EXPECT_TRUE(ValidateDatabaseFile(database, TDatabaseLogin(), &words)) << words.toStdString();
    EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral(".delta")));
    const QList<int> now = DocumentIDs(database);
    for (int id : writer.saved())
        EXPECT_TRUE(now.contains(id)) << id;
}

TEST_F(BackupProcesses, ARestoreWhileAnotherProcessSavesLosesNothingTheWriterWasToldWasSaved)
{
    ASSERT_EQ(RunPapyraCli({QStringLiteral("backup"), database, dir.file(QStringLiteral("kopie"))}).status, 0);
    TWriter writer(database, dir.path());
    ASSERT_TRUE(writer.waitForSaves(2)) << writer.errors().toStdString();
    int restores = 0;
    int refusals = 0;
    for (int attempt = 0; attempt < 60 && restores < 3; ++attempt) {
        const TCliRun run = RunPapyraCli({QStringLiteral("restore"), database, dir.file(QStringLiteral("kopie"))});
        if (run.status == 0) {
            ++restores;
            ASSERT_TRUE(writer.waitForSaves(1)) << writer.errors().toStdString();
        } else {
            ASSERT_EQ(run.status, 1) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("używana przez inny program"))) << run.err.toStdString();
            ++refusals;
        }
    }
    writer.stop();
    EXPECT_EQ(restores, 3) << refusals << " refusals";

    // Every document the writer was told was saved is in the database or in the safety
    // copy a later restore made of it.
    QSet<int> kept;
    for (int id : DocumentIDs(database))
        kept.insert(id);
    const QStringList copies = SafetyCopies(dir.file(QStringLiteral("dane")));
    for (const QString &copy : copies) {
        for (int id : archivedIDs(dir.file(QStringLiteral("dane/")) + copy, dir.file(QStringLiteral("out"))))
            kept.insert(id);
    }
    EXPECT_EQ(copies.size(), 3);
    for (int id : writer.saved())
        EXPECT_TRUE(kept.contains(id)) << "document " << id << " was reported saved and is gone";
    // What the writer heard while a restore held the database was Polish.
    const QString errors = writer.errors();
    if (writer.refused() > 0) {
        EXPECT_TRUE(errors.contains(QStringLiteral("zajęta"))) << errors.toStdString();
    }
    EXPECT_FALSE(errors.contains(QStringLiteral("I/O error"))) << errors.toStdString();
}

TEST_F(BackupProcesses, RunsKilledAtRandomMomentsLeaveNothingThatTheNextRunKeeps)
{
    const QString target = dir.file(QStringLiteral("kopie"));
    const QString data = dir.file(QStringLiteral("dane"));
    const QList<int> documents = DocumentIDs(database);
    auto timed = [&](const QStringList &args) {
        QElapsedTimer clock;
        clock.start();
        const TCliRun run = RunPapyraCli(args);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return int(clock.elapsed());
    };
    const QStringList backup{QStringLiteral("backup"), database, target};
    const QStringList restore{QStringLiteral("restore"), database, target};
    const int backupTime = timed(backup);
    const int restoreTime = timed(restore);
    for (const QStringList &args : {backup, restore}) {
        const int span = args == backup ? backupTime : restoreTime;
        for (int round = 0; round < 5; ++round) {
            QProcess run;
            run.start(cli(), args);
            ASSERT_TRUE(run.waitForStarted());
            QThread::msleep(QRandomGenerator::global()->bounded(span + 1));
            run.kill(); // SIGKILL
            run.waitForFinished();
        }
        // The database is whole whatever moment the run died at.
        QString words;
        EXPECT_TRUE(ValidateDatabaseFile(database, TDatabaseLogin(), &words)) << words.toStdString();
        EXPECT_EQ(DocumentIDs(database), documents);
        timed(args);
        EXPECT_EQ(Leftovers(target), QStringList()) << args.first().toStdString();
        EXPECT_EQ(Leftovers(data), QStringList()) << args.first().toStdString();
        EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral(".delta"))) << args.first().toStdString();
    }
    EXPECT_EQ(DocumentIDs(database), documents);
}
