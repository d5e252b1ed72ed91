// A second process on a test database: "save FILE TEXT [FORMID]" stores a document, prints its ID
// and waits to be killed; "delete FILE ID" deletes a document and prints "deleted";
// "hold FILE" opens the database, prints "open" and waits. FILE may name a server's
// database as "host/port:file", with the password in $PAPYRA_TEST_DB_PASSWORD.

#include "storage/document_record.h"
#include "storage/document_database.h"

#include "common/configuration.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>


int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    TVarkoConfig config;
    config.setDatabaseCommon(true);
    config.setDatabaseUser(QStringLiteral("sysdba"));
    config.setDatabasePassword(qEnvironmentVariable("PAPYRA_TEST_DB_PASSWORD"));
    TFormsDatabase db(nullptr, &config);
    const qsizetype server = args[1].indexOf(QStringLiteral(":/"));
    if (server > 0) {
        db.setServerName(args[1].left(server));
        db.setDatabaseFile(args[1].mid(server + 1));
    } else {
        db.setDatabaseFile(args[1]);
    }
    try {
        db.Open();
    } catch (const EDatabaseError &e) {
        std::fprintf(stdout, "error %s\n", e.message().toUtf8().constData());
        std::fflush(stdout);
        return 1;
    }
    if (args[0] == QLatin1String("save")) {
        TDocumentRecord form(args.value(3, QStringLiteral("{CHILD}")), QStringLiteral("PIT"));
        form.m_title = QStringLiteral("Dziecko");
        form.m_company = QStringLiteral("DEFAULT");
        form.m_descriptions[0] = args.value(2);
        form.m_values = QStringLiteral("1=") + args.value(2) + QStringLiteral("\r\n");
        if (!db.SaveDocument(&form, true))
            return 1;
        std::fprintf(stdout, "%d\n", db.CurrentID());
    } else if (args[0] == QLatin1String("delete")) {
        if (!db.DataSet().locate(args.value(2).toInt()) || !db.DeleteDocument())
            return 1;
        std::fprintf(stdout, "deleted\n");
    } else {
        std::fprintf(stdout, "open\n");
    }
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
