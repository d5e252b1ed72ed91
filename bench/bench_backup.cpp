// libs: backup storage common
// Backing up and restoring a 100 MB document database: our packing (the backup's work) next
// to the gcab tool packing the same file with MSZIP, our unpacking (the restore's) next to
// cabextract, and the whole backup and restore sequences. Every run is a child process of
// its own, so each figure comes with that run's peak memory (peak_rss_MB).
//
// The database is the 100 000-document one of the storage benchmarks grown past 100 MB,
// made once into $PAPYRA_BENCH_BACKUP_DB (default /tmp/papyra-bench-backup-100mb.gdb).

#include "bench_database.h"

#include "backup/database_backup.h"
#include "backup/zelto_cabinet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <fcntl.h>
#include <spawn.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr qint64 kTargetSize = 100LL * 1024 * 1024;

QString databaseFile()
{
    const QString env = qEnvironmentVariable("PAPYRA_BENCH_BACKUP_DB");
    return env.isEmpty() ? QStringLiteral("/tmp/papyra-bench-backup-100mb.gdb") : env;
}

// The 100 MB database, grown from the storage benchmarks' one with documents of about
// 2 kB of field values each. Made in a child process, so that this one never loads the
// database engine before it forks the measured runs.
void growDatabase()
{
    {
        const QString target = databaseFile();
        QFile::remove(target);
        if (!QFile::copy(benchdb::ensureBenchDatabase(), target))
            benchdb::setupFailed(QStringLiteral("could not copy the benchmark database to %1").arg(target));
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("grow"));
            db.setDatabaseName(target);
            db.setUserName(QStringLiteral("sysdba"));
            if (!db.open())
                benchdb::setupFailed(QStringLiteral("could not open %1").arg(target));
            // The generated documents carry their own keys; new ones follow the largest.
            QSqlQuery last(db);
            int id = 0;
            if (last.exec(QStringLiteral("select max(ID) from FORMS")) && last.next())
                id = last.value(0).toInt();
            last.finish();
            int n = 0;
            while (QFileInfo(target).size() < kTargetSize) {
                db.transaction();
                // A statement belongs to the transaction it was prepared in.
                QSqlQuery insert(db);
                insert.prepare(QStringLiteral("insert into FORMS (ID, COMPANYCODE, CATEGORY, TITLE, FORMID, "
                                              "FIELDVALUES) values (:ID, 'DEFAULT', 'VAT', 'Deklaracja', 'VAT-7', :V)"));
                for (int i = 0; i < 2000; ++i, ++n) {
                    QString values;
                    for (int field = 1; field <= 80; ++field)
                        values += QStringLiteral("%1=%2\r\n").arg(field).arg((n * 7919 + field * 104729) % 1000003);
                    insert.bindValue(QStringLiteral(":ID"), ++id);
                    insert.bindValue(QStringLiteral(":V"), values);
                    if (!insert.exec())
                        benchdb::setupFailed(QStringLiteral("insert: %1").arg(insert.lastError().text()));
                }
                insert.finish();
                db.commit();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("grow"));
    }
}

const QString &database()
{
    static const QString file = databaseFile();
    return file;
}

struct TChildRun
{
    double seconds = 0;
    double peakMB = 0;
    bool ok = false;
};

TChildRun finish(pid_t pid, std::chrono::steady_clock::time_point start)
{
    TChildRun r;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) == pid) {
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.peakMB = double(usage.ru_maxrss) / 1024.0;
        r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return r;
}

// Runs work in a child of its own.
TChildRun inChild(const std::function<bool()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work() ? 0 : 1);
    return finish(pid, start);
}

TChildRun program(const QStringList &args, const QString &directory = QString())
{
    QList<QByteArray> bytes;
    for (const QString &a : args)
        bytes << a.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!directory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(directory).constData());
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return {};
    return finish(pid, start);
}

void report(benchmark::State &state, const TChildRun &run)
{
    if (!run.ok) {
        state.SkipWithError("the run failed");
        return;
    }
    state.SetIterationTime(run.seconds);
    state.counters["peak_rss_MB"] = benchmark::Counter(run.peakMB, benchmark::Counter::kAvgThreads);
    state.SetBytesProcessed(state.bytes_processed() + QFileInfo(database()).size());
}

QString workDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/papyra-bench-backup-XXXXXX"));
    return dir.path();
}

// The cabinets both readers unpack: ours and the tool's, of the same database.
QString ourCabinet()
{
    static const QString file = [] {
        TZeltoCabinet cabinet;
        cabinet.setFiles({database()});
        cabinet.setCabinetName(QStringLiteral("ours.cab"));
        cabinet.setTargetDirectory(workDir());
        cabinet.Compress();
        return workDir() + QStringLiteral("/ours.cab");
    }();
    return file;
}

void BM_PackOurs(benchmark::State &state)
{
    const QFileInfo db(database());
    for (auto _ : state) {
        report(state, inChild([&] {
                   TZeltoCabinet cabinet;
                   cabinet.setFiles({db.absoluteFilePath()});
                   cabinet.setCabinetName(QStringLiteral("pack.cab"));
                   cabinet.setTargetDirectory(workDir());
                   cabinet.Compress();
                   return true;
               }));
    }
    state.counters["cabinet_MB"] = double(QFileInfo(workDir() + QStringLiteral("/pack.cab")).size()) / 1048576.0;
}

void BM_PackGcab(benchmark::State &state)
{
    const QFileInfo db(database());
    const QString out = workDir() + QStringLiteral("/gcab.cab");
    for (auto _ : state) {
        QFile::remove(out);
        report(state, program({QStringLiteral("gcab"), QStringLiteral("-c"), QStringLiteral("-z"), out, db.fileName()},
                              db.absolutePath()));
    }
    state.counters["cabinet_MB"] = double(QFileInfo(out).size()) / 1048576.0;
}

void BM_UnpackOurs(benchmark::State &state)
{
    const QString cabinet = ourCabinet();
    const QString out = workDir() + QStringLiteral("/ours-out");
    for (auto _ : state) {
        // Into an empty directory, as a restore unpacks.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        report(state, inChild([&] {
                   TZeltoCabinet unpack;
                   unpack.setSourceDirectory(workDir());
                   unpack.setCabinetName(QStringLiteral("ours.cab"));
                   unpack.setTargetDirectory(out);
                   return unpack.Decompress();
               }));
    }
}

void BM_UnpackCabextract(benchmark::State &state)
{
    const QString cabinet = ourCabinet();
    const QString out = workDir() + QStringLiteral("/cabextract-out");
    for (auto _ : state) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        report(state, program({QStringLiteral("cabextract"), QStringLiteral("-q"), QStringLiteral("-d"), out, cabinet}));
    }
}

// The whole sequences: the engine's backup mode around the packing; for the restore the
// unpacking, the engine's validation of the unpacked database, the safety copy and the
// rename, with the file held throughout.
// The copy of the database the sequences work on; "" when it could not be made.
QString sequenceCopy()
{
    static const QString copy = [] {
        const QString file = workDir() + QStringLiteral("/seq/firma.gdb");
        QDir().mkpath(workDir() + QStringLiteral("/seq"));
        QDir().mkpath(workDir() + QStringLiteral("/target"));
        return QFile::copy(database(), file) ? file : QString();
    }();
    return copy;
}

void BM_BackupSequence(benchmark::State &state)
{
    const QString copy = sequenceCopy();
    for (auto _ : state) {
        report(state, inChild([&] {
                   TDatabaseBackup backup;
                   backup.setDatabaseFile(copy);
                   return backup.Backup(workDir() + QStringLiteral("/target")).ok;
               }));
    }
}

void BM_RestoreSequence(benchmark::State &state)
{
    const QString copy = sequenceCopy();
    // The archive restored from, when no backup ran before in this process.
    if (!QFileInfo::exists(workDir() + QStringLiteral("/target/firma.cab"))) {
        inChild([&] {
            TDatabaseBackup backup;
            backup.setDatabaseFile(copy);
            return backup.Backup(workDir() + QStringLiteral("/target")).ok;
        });
    }
    for (auto _ : state) {
        report(state, inChild([&] {
                   TDatabaseBackup backup;
                   backup.setDatabaseFile(copy);
                   return backup.Restore(workDir() + QStringLiteral("/target")).ok;
               }));
    }
}

BENCHMARK(BM_PackOurs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PackGcab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnpackOurs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UnpackCabextract)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BackupSequence)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RestoreSequence)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Made here, before any child is forked, so that every run shares it.
    workDir();
    if (QFileInfo(databaseFile()).size() < kTargetSize) {
        std::fprintf(stderr, "growing %s to 100 MB ...\n", qPrintable(databaseFile()));
        if (!inChild([] { growDatabase(); return true; }).ok || QFileInfo(databaseFile()).size() < kTargetSize)
            benchdb::setupFailed(QStringLiteral("could not make %1").arg(databaseFile()));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
