// The 100 000-document database the storage benchmarks share: generated once into
// $PAPYRA_BENCH_DB (default /tmp/papyra-bench-100k.gdb) and reused by later runs.
#pragma once

#include "storage/firebird_environment.h"
#include "storage/document_database.h"

#include "common/app_paths.h"
#include "common/configuration.h"

#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace benchdb {

inline constexpr int kDocuments = 100000;
inline constexpr int kScreenRows = 40;

inline QString benchFile()
{
    const QString env = qEnvironmentVariable("PAPYRA_BENCH_DB");
    return env.isEmpty() ? QStringLiteral("/tmp/papyra-bench-100k.gdb") : env;
}

const char *const kSurnames[] = {"Kowalski", "Nowak", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamiński",
                                 "Lewandowski", "Zieliński", "Szymański", "Woźniak", "Dąbrowski", "Kozłowski"};
const char *const kTowns[] = {"Warszawa", "Kraków", "Łódź", "Wrocław", "Poznań", "Gdańsk", "Szczecin", "Lublin"};

inline int countRows(const QString &file)
{
    int n = -1;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("count"));
        c.setDatabaseName(file);
        c.setUserName(QStringLiteral("sysdba"));
        if (c.open()) {
            QSqlQuery q(c);
            if (q.exec(QStringLiteral("select count(*) from FORMS")) && q.next())
                n = q.value(0).toInt();
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return n;
}

// 100 000 documents of ten form types in two companies, written in one transaction.
inline bool generate(const QString &file)
{
    QFile::remove(file);
    if (!CreateDatabaseFromTemplate(file))
        return false;
    bool ok = true;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("fill"));
        c.setDatabaseName(file);
        c.setUserName(QStringLiteral("sysdba"));
        ok = c.open() && c.transaction();
        QSqlQuery q(c);
        ok = ok && q.prepare(TFormsDatabase::kInsertStatement);
        const QString values = QString::fromUtf8("1=Jan\r\n2=Kowalski\r\n3=ul. Długa 5\r\n10=1234.56\r\n11=0\r\n")
                                   .repeated(8);
        for (int i = 0; ok && i < kDocuments; ++i) {
            const int type = i % 10;
            q.bindValue(QStringLiteral(":ID"), i + 1);
            q.bindValue(QStringLiteral(":COMPANYCODE"), i % 4 == 3 ? QStringLiteral("FIRMA2") : QStringLiteral("DEFAULT"));
            q.bindValue(QStringLiteral(":EDITDATE"), QDate(2005, 1, 1).addDays(i % 1500));
            q.bindValue(QStringLiteral(":CATEGORY"), type < 5 ? QStringLiteral("PIT") : QStringLiteral("VAT"));
            q.bindValue(QStringLiteral(":TITLE"), QStringLiteral("Formularz %1").arg(type));
            q.bindValue(QStringLiteral(":SHORTTITLE"), QStringLiteral("F%1").arg(type));
            q.bindValue(QStringLiteral(":DESCRIPTION1"),
                        QString::fromUtf8(kSurnames[i % 12]) + QStringLiteral(" Jan %1").arg(i));
            q.bindValue(QStringLiteral(":DESCRIPTION2"), QString::fromUtf8(kTowns[(i / 12) % 8]));
            q.bindValue(QStringLiteral(":DESCRIPTION3"), QStringLiteral("NIP %1").arg(1000000000 + i * 7));
            q.bindValue(QStringLiteral(":FORMID"), QStringLiteral("{FORM-%1}").arg(type));
            q.bindValue(QStringLiteral(":SHORTCOMMENT"), QString());
            q.bindValue(QStringLiteral(":FIELDVALUES"), values);
            q.bindValue(QStringLiteral(":FIELDCOMMENTS"), QString());
            q.bindValue(QStringLiteral(":COMMENT"), QString());
            ok = q.exec();
        }
        q.finish();
        QSqlQuery gen(c);
        ok = ok && gen.exec(QStringLiteral("SET GENERATOR SEQ_ID TO %1").arg(kDocuments));
        ok = ok && c.commit();
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return ok;
}

// A benchmark that cannot set itself up says why and ends with a failure status, rather
// than measuring nothing or aborting on an uncaught error.
[[noreturn]] inline void setupFailed(const QString &why)
{
    std::fprintf(stderr, "benchmark set-up failed: %s\n", qPrintable(why));
    std::exit(1);
}

// The shared database, generated when it is missing or short of rows. The empty database
// it starts from is the build's (the program directory), wherever the benchmark runs from.
inline QString ensureBenchDatabase()
{
    if (qEnvironmentVariableIsEmpty("PAPYRA_APPDIR"))
        SetAppDirForTesting(QStringLiteral(PAPYRA_PROGRAM_DIR));
    PrepareFirebird();
    const QString file = benchFile();
    if (countRows(file) < kDocuments) {
        std::fprintf(stderr, "generating %d documents into %s ...\n", kDocuments, qPrintable(file));
        if (!QFile::exists(EmptyDatabaseTemplate()))
            setupFailed(QStringLiteral("no empty database at %1 (build the program first)").arg(EmptyDatabaseTemplate()));
        if (!generate(file))
            setupFailed(QStringLiteral("the documents could not be written into %1").arg(file));
    }
    return file;
}

// A working copy of the shared database, opened as one common database sorted by the
// descriptions. Saves go into the copy, so the shared one stays at 100 000 rows.
struct TBenchCopy
{
    QTemporaryDir configDir;
    std::unique_ptr<TVarkoConfig> config;
    std::unique_ptr<TFormsDatabase> db;

    void open()
    {
        config = std::make_unique<TVarkoConfig>(nullptr, configDir.filePath(QStringLiteral("registry.ini")));
        config->setDatabaseCommon(true);
        config->setSortBy(0);
        const QString copy = configDir.filePath(QStringLiteral("bench.gdb"));
        if (!QFile::copy(ensureBenchDatabase(), copy))
            setupFailed(QStringLiteral("could not copy the benchmark database to %1").arg(copy));
        db = std::make_unique<TFormsDatabase>(nullptr, config.get());
        db->setDatabaseFile(copy);
        try {
            db->Open();
        } catch (const EDatabaseError &error) {
            setupFailed(error.message());
        }
    }
};

} // namespace benchdb
