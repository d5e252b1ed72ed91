// libs: storage common
// The office load test, run by hand (never by the tests):
//     build/bench/bench_office_load [--clients 8] [--ops 1000] [--conflict-ops 300]
// A private Firebird server on a loopback port (as the tests start one) holds a copy of the
// 100 000-document benchmark database. Then
//  1. every client process does its share of new documents, edits of its own documents,
//     lists of a form type (first screen and count, as the list window shows them) and
//     searches; afterwards every document a client was told is stored must be there with
//     the last text stored into it, and no operation may have failed;
//  2. two client processes edit the same 10 documents at once, each edit adding a mark of
//     its own to what it loaded; every conflict must be detected (the client answers "save
//     as a copy") and every mark stored must be found afterwards in some document.
// Prints p50/p95 of a save and of the first list screen. The targets: save p95 < 100 ms,
// list first screen p95 < 300 ms at 100 000 documents.

#include "bench_database.h"
#include "firebird_test_server.h"

#include "storage/document_record.h"
#include "storage/document_database.h"

#include "common/user_interface.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

const int kFormTypes = 10;
const int kConflictDocuments = 10;
const QString kConflictType = QStringLiteral("{KONFLIKT}");

void out(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The user at a client answers every question with Yes: the question about a document
// changed meanwhile with "save as a copy". The questions asked since the last look are
// counted: a document changed meanwhile is a conflict, any other question (a document
// said to be deleted, which nobody does here) an error of the run.
struct TQuestions
{
    int conflicts = 0;
    QStringList others;
    void look()
    {
        for (const TShownBox &box : DialogSeam::shownBoxes()) {
            if (box.text.contains(QStringLiteral("zmienił w międzyczasie")))
                ++conflicts;
            else
                others << box.text;
        }
        DialogSeam::clear();
        for (int i = 0; i < 4; ++i)
            DialogSeam::presetBoxAnswer(mrYes);
    }
};

// The form window at a client: "typing" adds a mark to what was loaded and takes a
// moment, as a person does.
class TClientForm : public TDocumentRecord
{
public:
    using TDocumentRecord::TDocumentRecord;
    bool ShowModalOK() override
    {
        m_values += QStringLiteral("99=") + mark + QStringLiteral("\r\n");
        m_descriptions[2] = mark;
        if (thinkMs > 0)
            QThread::msleep(thinkMs);
        typedAt.start();
        if (saveStarted)
            saveStarted->start();
        return true;
    }
    QString mark;
    int thinkMs = 0;
    QElapsedTimer typedAt;
    QElapsedTimer *saveStarted = nullptr;
};

class TClientForms : public IDocumentFormProvider
{
public:
    IDocumentForm *GetFormByID(const QString &formID) override
    {
        form.m_id = formID;
        form.m_category = QStringLiteral("PIT");
        return &form;
    }
    TClientForm form;
};

// One client process: "client SERVER FILE INDEX OPS MODE" (MODE "mixed" or "conflict").
int runClient(const QStringList &args)
{
    const QString server = args.value(1);
    const QString file = args.value(2);
    const int index = args.value(3).toInt();
    const int ops = args.value(4).toInt();
    const bool conflict = args.value(5) == QLatin1String("conflict");
    PrepareFirebird();
    TQuestions user;
    user.look();
    QTemporaryDir configDir;
    TVarkoConfig config(nullptr, configDir.filePath(QStringLiteral("registry.ini")));
    config.setDatabaseUser(QStringLiteral("sysdba"));
    config.setDatabasePassword(QLatin1String(TFirebirdTestServer::kPassword));
    config.setDatabaseCommon(true);
    config.setSortBy(0);
    TClientForms forms;
    TFormsDatabase db(nullptr, &config, &forms);
    db.setServerName(server);
    db.setDatabaseFile(file);
    try {
        db.Open();
    } catch (const EDatabaseError &e) {
        out(QStringLiteral("error open %1").arg(e.message().simplified()));
        return 1;
    }
    // The moment a save is committed: "commit" is the part of a save until the document is
    // stored, "save" the whole of it, the list read again and back on the document included.
    QElapsedTimer saveStarted;
    double committedMs = 0;
    db.OnCommitted = [&] { committedMs = msSince(saveStarted); };
    forms.form.saveStarted = &saveStarted;
    QRandomGenerator random(quint32(1000 + index));
    QList<int> mine;
    QHash<int, QString> typeOf;
    auto listScreen = [&](const QString &label) {
        QElapsedTimer timer;
        timer.start();
        try {
            db.Refresh();
            for (int r = 0; r < benchdb::kScreenRows && db.DataSet().hasRow(r); ++r)
                (void)db.DataSet().row(r).Description();
            (void)db.DataSet().recordCount(); // the information line
        } catch (const EDatabaseError &e) {
            out(QStringLiteral("error %1 %2").arg(label, e.message().simplified()));
            return;
        }
        out(QStringLiteral("%1 %2").arg(label).arg(msSince(timer), 0, 'f', 2));
    };
    // Stored, or stored with only the list not read again after it.
    auto stored = [&]() {
        if (!db.TakeError())
            return true;
        if (db.ErrorMessage().startsWith(QStringLiteral("Dokument został zapisany")))
            return true;
        out(QStringLiteral("error save %1").arg(db.ErrorMessage().simplified()));
        return false;
    };
    auto edit = [&](int id, const QString &mark) {
        db.setCurrentID(id);
        db.Refresh();
        if (!db.DataSet().locate(id)) {
            out(QStringLiteral("error edit %1 not in the list").arg(id));
            return;
        }
        forms.form.mark = mark;
        forms.form.typedAt.invalidate();
        user.look();
        const int conflictsBefore = user.conflicts;
        const bool edited = db.EditDocument();
        user.look();
        if (!edited) {
            out(QStringLiteral("error edit %1 %2").arg(id).arg(db.ErrorMessage().simplified()));
            return;
        }
        const double saveMs = msSince(forms.form.typedAt);
        if (!stored())
            return;
        out(QStringLiteral("save %1").arg(saveMs, 0, 'f', 2));
        out(QStringLiteral("commit %1").arg(committedMs, 0, 'f', 2));
        if (user.conflicts > conflictsBefore)
            out(QStringLiteral("conflict %1 %2 %3").arg(id).arg(db.CurrentID()).arg(mark));
        else
            out(QStringLiteral("stored %1 %2").arg(db.CurrentID()).arg(mark));
    };

    for (int op = 0; op < ops; ++op) {
        const QString mark = QStringLiteral("k%1-%2").arg(index).arg(op);
        if (conflict) {
            db.ClearFilters();
            db.SetFormIDFilter(kConflictType);
            forms.form.thinkMs = int(random.bounded(15));
            edit(args.value(6).toInt() + int(random.bounded(kConflictDocuments)), mark);
            continue;
        }
        const QString type = QStringLiteral("{FORM-%1}").arg(random.bounded(kFormTypes));
        const int kind = int(random.bounded(100));
        if (kind < 40 || (kind < 60 && mine.isEmpty())) {
            db.ClearFilters();
            db.SetFormIDFilter(type);
            TDocumentRecord doc(type, QStringLiteral("PIT"));
            doc.m_title = QStringLiteral("Formularz obciążenia");
            doc.m_descriptions[0] = QStringLiteral("Obciążenie %1").arg(mark);
            doc.m_descriptions[2] = mark;
            doc.m_company = QStringLiteral("DEFAULT");
            doc.m_values = QStringLiteral("1=") + mark + QStringLiteral("\r\n");
            saveStarted.start();
            const bool ok = db.SaveDocument(&doc, true);
            const double ms = msSince(saveStarted);
            if (!ok || !stored()) {
                if (!ok)
                    out(QStringLiteral("error new %1").arg(db.ErrorMessage().simplified()));
                continue;
            }
            out(QStringLiteral("save %1").arg(ms, 0, 'f', 2));
            out(QStringLiteral("commit %1").arg(committedMs, 0, 'f', 2));
            out(QStringLiteral("stored %1 %2").arg(db.CurrentID()).arg(mark));
            mine << db.CurrentID();
            typeOf.insert(db.CurrentID(), type);
        } else if (kind < 60) {
            const int id = mine.at(int(random.bounded(qsizetype(mine.size()))));
            db.ClearFilters();
            db.SetFormIDFilter(typeOf.value(id));
            edit(id, mark);
        } else if (kind < 85) {
            db.ClearFilters();
            db.SetFormIDFilter(type);
            listScreen(QStringLiteral("list"));
        } else {
            db.ClearFilters();
            db.setSearchText(QString::fromUtf8(benchdb::kSurnames[random.bounded(12)])
                             + QStringLiteral(" Jan %1").arg(random.bounded(100)));
            listScreen(QStringLiteral("search"));
        }
    }
    user.look();
    for (const QString &text : std::as_const(user.others))
        out(QStringLiteral("error question %1").arg(text.simplified()));
    out(QStringLiteral("done %1").arg(user.conflicts));
    return 0;
}

// ---- the parent ----

struct TRun
{
    QHash<QString, std::vector<double>> times;
    std::map<int, QString> lastMark; // document -> the mark last stored into it
    QStringList marks;               // every mark stored
    QStringList errors;
    int conflicts = 0;
    int copies = 0;
    int done = 0;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

TRun runClients(const TFirebirdTestServer &server, const QString &file, int clients, int ops, const QString &mode,
                int firstConflictID)
{
    TRun run;
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < clients; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("client"), server.serverName(), file, QString::number(i), QString::number(ops), mode,
                  QString::number(firstConflictID)});
        processes.push_back(std::move(p));
    }
    for (auto &p : processes) {
        if (!p->waitForFinished(15 * 60 * 1000))
            run.errors << QStringLiteral("a client did not finish");
        const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            const QStringList w = line.split(u' ');
            if (w.value(0) == QLatin1String("error")) {
                run.errors << line;
            } else if (w.value(0) == QLatin1String("stored")) {
                run.lastMark[w.value(1).toInt()] = w.value(2);
                run.marks << w.value(2);
            } else if (w.value(0) == QLatin1String("conflict")) {
                // Stored as a copy: the original keeps the other client's version.
                ++run.copies;
                run.lastMark[w.value(2).toInt()] = w.value(3);
                run.marks << w.value(3);
            } else if (w.value(0) == QLatin1String("done")) {
                ++run.done;
                run.conflicts += w.value(1).toInt();
            } else {
                run.times[w.value(0)].push_back(w.value(1).toDouble());
            }
        }
    }
    return run;
}

void report(const char *title, const TRun &run)
{
    std::printf("%s\n", title);
    for (const char *kind : {"commit", "save", "list", "search"}) {
        const auto it = run.times.constFind(QLatin1String(kind));
        if (it == run.times.constEnd())
            continue;
        std::printf("  %-7s n=%5zu  p50 %7.1f ms  p95 %7.1f ms  max %7.1f ms\n", kind, it->size(),
                    percentile(*it, 0.5), percentile(*it, 0.95), *std::max_element(it->begin(), it->end()));
    }
    std::printf("  clients finished %d, errors %lld, conflicts detected %d (saved as copies %d)\n", run.done,
                qint64(run.errors.size()), run.conflicts, run.copies);
    for (const QString &e : run.errors.mid(0, 10))
        std::printf("  ! %s\n", qPrintable(e));
    std::fflush(stdout);
}

int runParent(const QStringList &args)
{
    int clients = 8;
    int ops = 1000;
    int conflictOps = 300;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--clients"))
            clients = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--ops"))
            ops = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--conflict-ops"))
            conflictOps = args[i + 1].toInt();
    }
    const QString shared = benchdb::ensureBenchDatabase();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("biuro.gdb"));
    if (!QFile::copy(shared, file))
        benchdb::setupFailed(QStringLiteral("could not copy %1").arg(shared));
    TFirebirdTestServer server(dir.path());
    QString why;
    if (!server.start(&why))
        benchdb::setupFailed(why);

    // The documents both conflict clients edit.
    int firstConflictID = 0;
    {
        QTemporaryDir configDir;
        TVarkoConfig config(nullptr, configDir.filePath(QStringLiteral("registry.ini")));
        config.setDatabaseUser(QStringLiteral("sysdba"));
        config.setDatabasePassword(QLatin1String(TFirebirdTestServer::kPassword));
        TFormsDatabase db(nullptr, &config);
        db.setServerName(server.serverName());
        db.setDatabaseFile(file);
        db.Open();
        db.SetFormIDFilter(kConflictType);
        for (int i = 0; i < kConflictDocuments; ++i) {
            TDocumentRecord doc(kConflictType, QStringLiteral("PIT"));
            doc.m_descriptions[0] = QStringLiteral("Wspólny %1").arg(i);
            doc.m_company = QStringLiteral("DEFAULT");
            doc.m_values = QStringLiteral("1=wspólny\r\n");
            db.SaveDocument(&doc, true);
            if (i == 0)
                firstConflictID = db.CurrentID();
        }
    }
    std::printf("server %s, database %s (%d documents)\n", qPrintable(server.serverName()), qPrintable(file),
                benchdb::kDocuments + kConflictDocuments);

    QElapsedTimer wall;
    wall.start();
    const TRun mixed = runClients(server, file, clients, ops, QStringLiteral("mixed"), 0);
    std::printf("%d clients x %d operations in %.1f s\n", clients, ops, wall.elapsed() / 1000.0);
    report("mixed load (new, edit, list a form type, search):", mixed);
    wall.restart();
    const TRun conflicts = runClients(server, file, 2, conflictOps, QStringLiteral("conflict"), firstConflictID);
    std::printf("2 clients x %d edits of the same %d documents in %.1f s\n", conflictOps, kConflictDocuments,
                wall.elapsed() / 1000.0);
    report("same documents:", conflicts);

    // What the clients were told is stored, as the server has it now.
    int missing = 0;
    int lost = 0;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("check"));
        c.setDatabaseName(server.serverName() + u':' + file);
        c.setUserName(QStringLiteral("sysdba"));
        c.setPassword(QLatin1String(TFirebirdTestServer::kPassword));
        if (!c.open())
            benchdb::setupFailed(QStringLiteral("cannot check the database"));
        QSqlQuery q(c);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT DESCRIPTION3 FROM FORMS WHERE ID = ?"));
        for (const auto &[id, mark] : mixed.lastMark) {
            q.addBindValue(id);
            if (!q.exec() || !q.next() || q.value(0).toString() != mark)
                ++missing;
            q.finish();
        }
        QString all;
        QSqlQuery texts(c);
        texts.setForwardOnly(true);
        texts.exec(QStringLiteral("SELECT FIELDVALUES FROM FORMS WHERE FORMID = '%1'").arg(kConflictType));
        while (texts.next())
            all += QString::fromUtf8(texts.value(0).toByteArray());
        for (const QString &mark : conflicts.marks) {
            if (!all.contains(QStringLiteral("99=") + mark + QStringLiteral("\r\n")))
                ++lost;
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    std::printf("check: %zu documents stored by the mixed load, %d missing or not as last stored; "
                "%lld edits of the same documents stored, %d lost\n",
                mixed.lastMark.size(), missing, qint64(conflicts.marks.size()), lost);
    const bool ok = mixed.errors.isEmpty() && conflicts.errors.isEmpty() && missing == 0 && lost == 0
                    && mixed.done == clients && conflicts.done == 2;
    std::printf("%s\n", ok ? "OK" : "FAILED");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PAPYRA_APPDIR"))
        SetAppDirForTesting(QStringLiteral(PAPYRA_PROGRAM_DIR));
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("client"))
        return runClient(args.mid(1));
    return runParent(args);
}
