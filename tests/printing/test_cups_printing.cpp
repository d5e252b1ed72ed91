// A document printed from the print manager through a real CUPS queue: a private cupsd
// with a cups-pdf virtual printer, started and stopped here, turns the print into a PDF
// file whose pages and text are checked.
//
// Without cupsd, the cups-pdf backend or poppler's pdfinfo/pdftotext the test is skipped,
// and so it is when not run as root (cups-pdf refuses to run otherwise). With all of them a
// cupsd that does not start is a failure that says why.

#include "common/code_page.h"
#include "printing/print_setup.h"
#include "printing/printers.h"
#include "printing/ui/print_manager_window.h"
#include "test_support.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");

QString findPpd()
{
    for (const char *path : {"/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd",
                             "/usr/share/cups/model/CUPS-PDF_noopt.ppd", "/usr/share/cups/model/CUPS-PDF_opt.ppd"}) {
        if (QFileInfo::exists(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    }
    return QString();
}

struct TRun
{
    int status = -1;
    QString out;
};

TRun run(const QString &program, const QStringList &args, int timeoutMs = 30000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// The private cupsd with one cups-pdf queue; everything it writes stays in its directory
// except the per-queue configuration file cups-pdf insists on reading from /etc/cups.
class TPrivateCups
{
public:
    TPrivateCups()
        : m_queue(QStringLiteral("papyra-test-%1").arg(QCoreApplication::applicationPid()))
    {
    }

    ~TPrivateCups()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished();
            }
        }
        QFile::remove(m_queueConf);
        QFile::remove(QStringLiteral("/var/log/cups/cups-pdf-%1_log").arg(m_queue));
    }

    QString queue() const { return m_queue; }
    QString outputDir() const { return m_dir.file(QStringLiteral("out")); }
    QString socket() const { return m_dir.file(QStringLiteral("cups.sock")); }
    QString errorLog() const
    {
        QFile f(m_dir.file(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(3000)) : QString();
    }

    // "" when the queue is ready, else why not.
    QString start(const QString &ppd, const QString &lpadmin)
    {
        const QString d = m_dir.path();
        for (const char *sub : {"spool", "tmp", "cache", "state", "out", "log", "pdfspool"})
            QDir().mkpath(d + QString::fromLatin1(sub));
        // The filters run as the cups user: they must reach the configuration and the spool.
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                     | QFileDevice::ExeOther);
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("1777"), d + QStringLiteral("tmp")});
        m_dir.write(QStringLiteral("cupsd.conf"),
                    QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                   "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                        .arg(socket())
                        .toUtf8());
        m_dir.write(QStringLiteral("cups-files.conf"),
                    QStringLiteral("ServerRoot %1\nRequestRoot %1spool\nTempDir %1tmp\nCacheDir %1cache\n"
                                   "StateDir %1state\nErrorLog %1log/error_log\nAccessLog %1log/access_log\n"
                                   "PageLog %1log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                        .arg(d)
                        .toUtf8());
        // cups-pdf reads /etc/cups/cups-pdf-<name>.conf for the device URI cups-pdf:/<name>.
        m_queueConf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(m_queue);
        QFile conf(m_queueConf);
        if (!conf.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write %1: %2").arg(m_queueConf, conf.errorString());
        conf.write(QStringLiteral("Out %1out\nSpool %1pdfspool\nLog %1log\nLabel 0\nTitlePref 0\n").arg(d).toUtf8());
        conf.close();

        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("cupsd.conf"),
                               QStringLiteral("-s"), d + QStringLiteral("cups-files.conf")});
        if (!m_cupsd.waitForStarted(5000))
            return QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        const QDeadlineTimer deadline(15000);
        while (!QFileInfo::exists(socket()) && !deadline.hasExpired()) {
            if (m_cupsd.state() == QProcess::NotRunning)
                return QStringLiteral("cupsd ended at once: ") + QString::fromUtf8(m_cupsd.readAll()) + errorLog();
            QThread::msleep(50);
        }
        if (!QFileInfo::exists(socket()))
            return QStringLiteral("cupsd made no socket within 15 s: ") + errorLog();
        const TRun admin = run(lpadmin, {QStringLiteral("-h"), socket(), QStringLiteral("-p"), m_queue,
                                                           QStringLiteral("-E"), QStringLiteral("-v"),
                                                           QStringLiteral("cups-pdf:/") + m_queue, QStringLiteral("-P"), ppd,
                                                           // Through cairo the PDF keeps real fonts on its way
                                                           // through PostScript, so its text can be read back
                                                           // (the other renderers leave glyphs without letters).
                                                           QStringLiteral("-o"), QStringLiteral("pdftops-renderer-default=pdftocairo")});
        if (admin.status != 0)
            return QStringLiteral("lpadmin failed: ") + admin.out + errorLog();
        return QString();
    }

    // The PDF the queue wrote, once it is complete; "" after the time is up.
    QString waitForPdf(int timeoutMs) const
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const QStringList files = QDir(outputDir()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
            if (!files.isEmpty()) {
                const QString file = outputDir() + QLatin1Char('/') + files.first();
                // cups-pdf writes through ghostscript; a complete file ends with %%EOF.
                QFile f(file);
                if (f.open(QIODevice::ReadOnly) && f.size() > 0) {
                    f.seek(qMax<qint64>(0, f.size() - 32));
                    if (f.readAll().contains("%%EOF")) {
                        QThread::msleep(200);
                        return file;
                    }
                }
            }
            QThread::msleep(100);
        }
        return QString();
    }

private:
    TTestDir m_dir;
    QString m_queue;
    QString m_queueConf;
    QProcess m_cupsd;
};

TEST(CupsPrinting, PrintManagerPrintsCheckedPagesThroughACupsPdfQueue)
{
    const QString ppd = findPpd();
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Administration tools live in sbin, which a test's PATH may lack.
    QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"));
    if (lpadmin.isEmpty())
        lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (!QFileInfo::exists(kCupsd) || !QFileInfo::exists(kBackend) || ppd.isEmpty() || pdfinfo.isEmpty()
        || pdftotext.isEmpty() || lpadmin.isEmpty())
        SKIP_FOR_MISSING_PACKAGE() << "cups, printer-driver-cups-pdf or poppler-utils is not installed";
    if (geteuid() != 0)
        GTEST_SKIP() << "the cups-pdf backend runs only for a cupsd started as root";

    TPrivateCups cups;
    const QString problem = cups.start(ppd, lpadmin);
    ASSERT_TRUE(problem.isEmpty()) << "the private cupsd with a cups-pdf queue could not be set up: "
                                   << problem.toStdString();
    // The program's printers come from the CUPS server this variable names.
    qputenv("CUPS_SERVER", cups.socket().toLocal8Bit());
    ASSERT_TRUE(AvailablePrinters().contains(cups.queue())) << AvailablePrinters().join(QLatin1Char(',')).toStdString();

    TTestDir dir;
    const QString script = dir.write(QStringLiteral("trzy.scr"),
                                     Cp1250::encode(QStringLiteral("NAME=Trzy strony\r\nPAGE 0,0\r\nT=20,20|STR 'Strona pierwsza '+[1]\r\n"
                                                                   "PAGE 0,0\r\nT=20,20|Strona druga\r\n"
                                                                   "PAGE 0,0\r\nT=20,20|STR 'Strona trzecia '+[2]\r\n")));
    TPrinterChoice choice;
    choice.setCurrentPrinter(cups.queue());
    const TPrintSetupRegistration setup({nullptr, &choice});
    TfrmPrintManager manager;
    manager.SetDescription(QStringLiteral("Próba wydruku"));
    manager.SetPageCount(3);
    manager.SetPrintData(QStringLiteral("1=Kowalski\r\n2=Nowak"));
    manager.SetLayoutFile(script);
    manager.PrepareToShow();
    manager.scriptPrinter().Engine().setShowProgress(false);
    ASSERT_EQ(manager.pageBoxes().size(), 3);
    manager.pageBoxes().at(1)->setChecked(false);
    manager.actPrintExecute();

    const QString pdf = cups.waitForPdf(60000);
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF from the queue; cupsd says: " << cups.errorLog().toStdString();
    const TRun info = run(pdfinfo, {pdf});
    ASSERT_EQ(info.status, 0) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.out.toStdString();
    const TRun text = run(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(text.status, 0);
    const QStringList pages = text.out.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Strona pierwsza Kowalski"))) << text.out.toStdString();
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Strona trzecia Nowak"))) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains(QStringLiteral("Strona druga")));
}

} // namespace
