// Backup and restore of a document database file, and the cabinet layer on its own:
// create, list and extract cabinet archives.

#include "command_registry.h"

#include "backup/cabinet_errors.h"
#include "backup/cabinet_reader.h"
#include "backup/cabinet_writer.h"
#include "backup/database_backup.h"
#include "backup/stream_cabinet_file_handler.h"

#include "common/configuration.h"
#include "common/path_resolver.h"

#include <QFileInfo>

namespace {

const QString kBackupUsage = QStringLiteral("backup DATABASE TARGETDIR");
const QString kRestoreUsage = QStringLiteral("restore DATABASE SOURCEDIR");
const QString kCabUsage = QStringLiteral("cab create OUT.cab FILE... | cab list FILE.cab | cab extract FILE.cab DIR");

TDatabaseLogin loginOf(const TVarkoConfig &config)
{
    TDatabaseLogin login;
    if (!config.DatabaseUser().isEmpty())
        login.user = config.DatabaseUser();
    login.password = config.DatabasePassword();
    return login;
}

int report(TCliContext &c, const TBackupResult &result)
{
    QString text = result.message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (result.ok) {
        c.err << text << Qt::endl;
        return 0;
    }
    c.err << "papyra-cli: " << text << Qt::endl;
    return 1;
}

int runBackup(TCliContext &c)
{
    if (c.args.size() != 2)
        return CliUsageError(c, kBackupUsage);
    TVarkoConfig config;
    TDatabaseBackup backup;
    backup.setLogin(loginOf(config));
    backup.setDatabaseFile(QFileInfo(ResolvePath(c.args[0])).absoluteFilePath());
    return report(c, backup.Backup(c.args[1]));
}

int runRestore(TCliContext &c)
{
    if (c.args.size() != 2)
        return CliUsageError(c, kRestoreUsage);
    TVarkoConfig config;
    TDatabaseBackup backup;
    backup.setLogin(loginOf(config));
    backup.setDatabaseFile(QFileInfo(ResolvePath(c.args[0])).absoluteFilePath());
    return report(c, backup.Restore(c.args[1]));
}

int cabinetFailure(TCliContext &c, const ECabinetError &e)
{
    c.err << "papyra-cli: " << DescribeCabinetFailure(e.ErrorCode(), e.ErrorType(), e.Detail()) << Qt::endl;
    return 1;
}

int runCabCreate(TCliContext &c, const QStringList &args)
{
    if (args.size() < 2)
        return CliUsageError(c, kCabUsage);
    TStreamCabinetFileHandler handler;
    TCabinetWriter writer;
    writer.setFileHandler(&handler);
    const QString out = QFileInfo(args[0]).absoluteFilePath();
    try {
        writer.Open(out, QString(), 0, 900000, 2147483647);
        for (const QString &file : args.mid(1))
            writer.AddFile(file, QFileInfo(file).fileName(), TCabinetWriter::ctMSZIP, false);
        writer.FlushCabinet(false);
        writer.Close();
    } catch (const ECabinetError &e) {
        return cabinetFailure(c, e);
    }
    return 0;
}

int runCabList(TCliContext &c, const QStringList &args)
{
    if (args.size() != 1)
        return CliUsageError(c, kCabUsage);
    TStreamCabinetFileHandler handler;
    TCabinetReader reader;
    reader.setFileHandler(&handler);
    try {
        TFDICabinetInfo info;
        if (!reader.IsCabinet(args[0], info)) {
            c.err << "papyra-cli: " << args[0] << ": plik nie jest archiwum" << Qt::endl;
            return 1;
        }
        for (const TCabinetReader::TEntry &entry : reader.Contents(args[0]))
            c.out << entry.Name << '\t' << entry.Size << '\n';
    } catch (const ECabinetError &e) {
        return cabinetFailure(c, e);
    }
    c.out.flush();
    return 0;
}

int runCabExtract(TCliContext &c, const QStringList &args)
{
    if (args.size() != 2)
        return CliUsageError(c, kCabUsage);
    TStreamCabinetFileHandler handler;
    TCabinetReader reader;
    reader.setFileHandler(&handler);
    try {
        TFDICabinetInfo info;
        if (!reader.IsCabinet(args[0], info)) {
            c.err << "papyra-cli: " << args[0] << ": plik nie jest archiwum" << Qt::endl;
            return 1;
        }
        reader.Extract(args[0], args[1]);
    } catch (const ECabinetError &e) {
        return cabinetFailure(c, e);
    } catch (const EApiError &e) {
        c.err << "papyra-cli: " << e.Text() << Qt::endl;
        return 1;
    }
    for (const QString &name : reader.RefusedNames())
        c.err << "papyra-cli: pominięto " << name << " (nazwa wychodzi poza katalog docelowy)" << Qt::endl;
    return reader.RefusedNames().isEmpty() ? 0 : 1;
}

int runCab(TCliContext &c)
{
    if (c.args.isEmpty())
        return CliUsageError(c, kCabUsage);
    const QString verb = c.args[0];
    const QStringList args = c.args.mid(1);
    if (verb == QLatin1String("create"))
        return runCabCreate(c, args);
    if (verb == QLatin1String("list"))
        return runCabList(c, args);
    if (verb == QLatin1String("extract"))
        return runCabExtract(c, args);
    return CliUsageError(c, kCabUsage);
}

const TCliRegistrar backupCommand({QStringLiteral("backup"), kBackupUsage,
                                   QStringLiteral("pack the database into TARGETDIR/<name>.cab"), runBackup});
const TCliRegistrar restoreCommand({QStringLiteral("restore"), kRestoreUsage,
                                    QStringLiteral("restore the database from SOURCEDIR/<name>.cab (safety copy first)"),
                                    runRestore});
const TCliRegistrar cabCommand({QStringLiteral("cab"), kCabUsage, QStringLiteral("cabinet archives (create, list, extract)"),
                                runCab});

} // namespace
