/*
 * Runs papyra-cli from PAPYRA_APPDIR as a child process and checks its checkfile and
 * version-report commands through their standard output and exit status. The status is 0 when
 * everything passes, 1 on a failing check or a list that cannot be read, and 2 when arguments are
 * missing. Fake libraries are reached through PATH, which a TPathGuard sets before the child
 * starts.
 */
#include "version_test_support.h"

#include "common/code_page.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct CliResult
{
    // Stays -1 when the child crashed or did not finish in time.
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 30 seconds. On timeout the child is killed and waited for, and the result keeps
// exitCode -1 with empty output.
CliResult runCli(const QStringList &args)
{
    QProcess process;
    process.setProgram(qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/papyra-cli"));
    process.setArguments(args);
    process.start();
    CliResult result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash reports an exit code that carries no meaning, so it is mapped to -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

TEST(CliCheckFile, AnswersAndExitStatus)
{
    TFakeLibDir libs;
    const QString lib = libs.add(QStringLiteral("libfoo.so.5.82"), QStringLiteral("libfoo.so.5"));
    libs.add(QStringLiteral("plain.dat"));
    const TPathGuard path(libs.path() + QStringLiteral(":/usr/bin:/bin")); // the child inherits PATH

    // Each case gives the arguments after "checkfile", the expected exit status and the expected
    // stdout. A pass prints "ok" and the current version. A failure prints the same problem text
    // CheckFile gives and exits 1. A bare name is found through the inherited PATH.
    const struct
    {
        QStringList args;
        int exitCode;
        const char *out;
    } cases[] = {
        {{lib, QStringLiteral("5.81")}, 0, "ok 5.82\n"},
        {{QStringLiteral("libfoo.so.5"), QStringLiteral("5.81")}, 0, "ok 5.82\n"},
        {{lib, QStringLiteral("6.0")}, 1, "Niewłaściwa wersja: 5.82\n"},
        {{lib, QString()}, 0, "ok 5.82\n"},
        {{QStringLiteral("plain.dat"), QStringLiteral("1.0")}, 1, "Niewłaściwa wersja: \n"},
        {{libs.file(QStringLiteral("libbar.so.1")), QStringLiteral("1.0")}, 1, "Nie znaleziono\n"},
    };
    for (const auto &c : cases) {
        const CliResult r = runCli(QStringList{QStringLiteral("checkfile")} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out)) << c.args.join(u' ').toStdString();
    }
    // With no arguments the usage goes to stderr and the status is 2, distinct from a failed
    // check.
    const CliResult usage = runCli({QStringLiteral("checkfile")});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains(QStringLiteral("checkfile FILE REQUIRED")));
}

// The list is written in code page 1250 with CRLF line ends and holds a line without '=', which
// gives no report line. Each entry prints display text, located path, required version, current
// version and state, separated by tabs. The missing library leaves its path and version fields
// empty. Any entry that is old or missing makes the status 1.
TEST(CliVersionReport, OneTabSeparatedLinePerEntry)
{
    TFakeLibDir libs;
    const QString ok = libs.add(QStringLiteral("libvcok.so.1.4.0"), QStringLiteral("libvcok.so.1"));
    const QString old = libs.add(QStringLiteral("libvcold.so.2.9.1"), QStringLiteral("libvcold.so.2"));
    const TPathGuard path(libs.path() + QStringLiteral(":/usr/bin:/bin"));
    TTestDir dir;
    const QString list = dir.write(QStringLiteral("version.ini"),
                                   Cp1250::encode(QStringLiteral("[VERSION]\r\n"
                                                                 "A=libvcok.so.1,1.2,Biblioteka A\r\n"
                                                                 "broken line\r\n"
                                                                 "B=%1,3.0,Biblioteka przestarzała\r\n"
                                                                 "C=libvcbrak.so.1,1.0,Biblioteka C\r\n")
                                                      .arg(old)));
    const CliResult r = runCli({QStringLiteral("version-report"), list});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QStringLiteral("Biblioteka A\t%1\t1.2\t1.4.0\tok\n"
                                    "Biblioteka przestarzała\t%2\t3.0\t2.9.1\told\n"
                                    "Biblioteka C\t\t1.0\t\tmissing\n")
                         .arg(ok, old));

    // A list that does not exist prints nothing on stdout, writes an error to stderr and exits 1.
    // A missing list argument exits 2.
    const CliResult missing = runCli({QStringLiteral("version-report"), dir.file(QStringLiteral("none.ini"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, QString());
    EXPECT_FALSE(missing.err.isEmpty());
    EXPECT_EQ(runCli({QStringLiteral("version-report")}).exitCode, 2);
}

// Each line must have exactly five tab-separated fields and end in the ok state, so this passes
// only where every shipped library is installed.
TEST(CliVersionReport, ShippedListPassesHere)
{
    const CliResult r = runCli({QStringLiteral("version-report"), qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/version.ini")});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_GE(lines.size(), 11);
    for (const QString &line : lines) {
        EXPECT_EQ(line.split(u'\t').size(), 5) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QStringLiteral("\tok"))) << line.toStdString();
    }
}
