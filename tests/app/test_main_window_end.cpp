// The program asked from outside to end (a logout, a shutdown, kill): it ends at once and in
// order, whatever it is doing, and leaves its database to the next process.

#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {

struct TEndCase
{
    const char *name;
    bool databaseOpens; // false: a directory stands where the database file should be
};

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

TEST(ProgramEnd, TerminationRequestEndsTheProgramInOrder)
{
    const TEndCase cases[] = {
        {"list shown, database open", true},
        // The warning about the database is still on screen: start-up has not reached its
        // main loop, and must not enter it afterwards.
        {"start-up message box shown", false},
    };
    for (const TEndCase &c : cases) {
        SCOPED_TRACE(c.name);
        TTestDir dir;
        const QString database = dir.file(QStringLiteral("firma.gdb"));
        if (!c.databaseOpens)
            QDir().mkpath(database);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PAPYRA_CONFIG_DIR"), dir.file(QStringLiteral("config")));
        const QString trace = dir.file(QStringLiteral("trace.txt"));
        env.insert(QStringLiteral("PAPYRA_TRACE_FILE"), trace);
        program.setProcessEnvironment(env);
        program.start(qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/papyra"),
                      {QStringLiteral("/DATABASE:") + database});
        ASSERT_TRUE(program.waitForStarted(10000));
        // The state the request meets, seen in the program's trace: its main loop running
        // with the database open, or the warning about the database on screen.
        const QByteArray state = c.databaseOpens ? "Main loop entered\n" : "Database warning shown\n";
        ASSERT_TRUE(waitFor(
            [&] {
                QFile f(trace);
                return f.open(QIODevice::ReadOnly) && f.readAll().contains(state);
            },
            20000));
        if (c.databaseOpens) {
            EXPECT_TRUE(QFileInfo(database).isFile());
        }
        ASSERT_EQ(program.state(), QProcess::Running);

        ::kill(pid_t(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(8000)) << "still running after the request";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

        // The main window wrote its placement on the way out.
        QFile registry(dir.file(QStringLiteral("config/registry.ini")));
        ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
        EXPECT_TRUE(registry.readAll().contains("frmVarko"));

        // The next process has the database to itself at once.
        if (c.databaseOpens) {
            const TCliRun next = RunPapyraCli({QStringLiteral("db"), QStringLiteral("list"), database});
            EXPECT_EQ(next.status, 0) << next.err.toStdString();
        }
    }
}
