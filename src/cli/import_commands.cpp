// Taking data over: the ledger's files and code pages, one importer, a whole import script.

#include "command_registry.h"

#include "import/form_importer.h"
#include "import/import_dialogs.h"
#include "import/import_engine.h"
#include "import/importer_classes.h"
#include "import/importer_initialization.h"
#include "import/ledger_files.h"
#include "storage/document_database.h"
#include "storage/form_documents.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/configuration.h"
#include "common/path_resolver.h"
#include "forms/form_factory.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <memory>

namespace {

// The usage of ledger as a whole, printed when the first word names no subcommand; each
// subcommand's own usage error prints only its own form.
const QString kLedgerUsage = QStringLiteral("ledger convert FROM TO HEX... | ledger date HEX8 | ledger companies ROOTDIR [--pl N]");
// The options shared by importer and import: every one takes a value, and --set and --answer may
// repeat.
const QString kOptions = QStringLiteral(
    "[--company DIR] [--ledger ROOT] [--pl N] [--oktan DIR] [--database FILE] [--set NAME=VALUE]... [--answer TEXT]...");

// Each word must be exactly two hex digits, e.g. 0a or FF for one byte; 1 or 100 fails. No words
// give no bytes and true.
bool parseHexBytes(const QStringList &args, QByteArray &bytes)
{
    for (const QString &a : args) {
        bool ok = false;
        const uint value = a.toUInt(&ok, 16);
        if (!ok || a.size() != 2 || value > 0xFF)
            return false;
        bytes.append(char(value));
    }
    return true;
}

// Upper-case hex with a space between bytes: bytes 0x0A and 0xFF give 0A FF.
QString hexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// An integer that LedgerCodePage::isValid accepts; codePage is written even when false is
// returned.
bool codePageArgument(const QString &text, int &codePage)
{
    bool ok = false;
    codePage = text.toInt(&ok);
    return ok && LedgerCodePage::isValid(codePage);
}

int runLedger(TCliContext &c)
{
    // value(0) is empty when there are no words, which names no subcommand and ends at the whole
    // usage.
    const QString sub = c.args.value(0);
    if (sub == QLatin1String("convert")) {
        int from = 0;
        int to = 0;
        QByteArray bytes;
        // FROM and TO are required; with no bytes after them the call still goes through.
        if (c.args.size() < 3 || !codePageArgument(c.args[1], from) || !codePageArgument(c.args[2], to)
            || !parseHexBytes(c.args.mid(3), bytes))
            return CliUsageError(c, QStringLiteral("ledger convert FROM TO HEX..."));
        c.out << hexText(ConvertCodePage(from, to, bytes)) << '\n';
        return 0;
    }
    if (sub == QLatin1String("date")) {
        // fromHex skips characters that are no hex digits, so both the eight characters and the
        // four bytes are checked: 0000zz01 is eight long but gives three bytes.
        const QByteArray bytes = QByteArray::fromHex(c.args.value(1).toLatin1());
        if (c.args.size() != 2 || c.args[1].size() != 8 || bytes.size() != 4)
            return CliUsageError(c, QStringLiteral("ledger date HEX8"));
        // The four bytes are read as a record holding a date at offset 0.
        TRecordReader r(bytes);
        c.out << FormatLedgerDate(r.date(0)) << '\n';
        return 0;
    }
    if (sub == QLatin1String("companies")) {
        int codePage = LedgerCodePage::kMazovia;
        // --pl is taken only as the third word, after ROOTDIR; without it Mazovia is used.
        if (c.args.size() == 4 && c.args[2] == QLatin1String("--pl")) {
            if (!codePageArgument(c.args[3], codePage))
                return CliUsageError(c, QStringLiteral("ledger companies ROOTDIR [--pl N]"));
        } else if (c.args.size() != 2) {
            return CliUsageError(c, QStringLiteral("ledger companies ROOTDIR [--pl N]"));
        }
        QList<TLedgerCompany> companies;
        QList<qint64> damaged;
        // The list file's name is fixed; the companies that were read are printed even when the
        // list is damaged, and the damage is then told on stderr with status 1.
        const bool whole = ReadCompanyList(c.args[1], QStringLiteral("spisfirm.dat"), codePage, companies, &damaged);
        for (const TLedgerCompany &company : companies)
            c.out << company.name << '\t' << company.directory << '\n';
        if (!whole) {
            for (const QString &line : CompanyListDamageReport(c.args[1], QStringLiteral("spisfirm.dat"), damaged))
                c.err << "papyra-cli: " << line << Qt::endl;
            c.err << "papyra-cli: " << QStringLiteral("Lista firm jest uszkodzona.") << Qt::endl;
            return 1;
        }
        return 0;
    }
    return CliUsageError(c, kLedgerUsage);
}

// The settings go to each importer at its initialization, sets is joined for one importer run, and
// answers feed the answer seam.
struct TImportOptions
{
    TImporterSettings settings;
    QString database;
    QStringList sets;
    QStringList answers;
};

bool parseImportOptions(const QStringList &args, TImportOptions &o)
{
    // The defaults are set before parsing, so the options override them.
    o.settings.codePage = LedgerCodePage::kMazovia;
    o.settings.ledgerPath = TVarkoConfig::defaultLDGPath();
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Options come in pairs: a last word without a value fails even when it is no option, and
        // the value is taken before the name is checked.
        if (i + 1 >= args.size())
            return false;
        const QString value = args[++i];
        if (a == QLatin1String("--company"))
            o.settings.companyDirectory = value;
        else if (a == QLatin1String("--ledger"))
            o.settings.ledgerPath = value;
        else if (a == QLatin1String("--pl")) {
            if (!codePageArgument(value, o.settings.codePage))
                return false;
        } else if (a == QLatin1String("--oktan"))
            o.settings.oktanPath = value;
        else if (a == QLatin1String("--database"))
            o.database = value;
        else if (a == QLatin1String("--set")) {
            // --set must hold NAME=VALUE, e.g. A=1; the text is kept whole.
            if (!value.contains(QLatin1Char('=')))
                return false;
            o.sets << value;
        } else if (a == QLatin1String("--answer"))
            o.answers << value;
        else
            return false;
    }
    return true;
}

// Form types the program knows: those of the form registry and the catalogue's own.
bool formTypeKnown(const QString &formID)
{
    // The ID of the found entry is compared again, so only an exact match counts.
    if (const TZeltoFormInfo *info = RegisteredForms()->FindInfoByID(formID); info && info->ID == formID)
        return true;
    // Otherwise forms.xml beside the program is scanned for a customform with this id; a catalogue
    // that does not open means unknown, and an XML error ends the loop since atEnd is then true.
    QFile catalogue(ResolvePathIn(AppDir(), QStringLiteral("forms.xml")));
    if (!catalogue.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&catalogue);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("customform")
            && xml.attributes().value(QStringLiteral("id")) == formID)
            return true;
    }
    return false;
}

// What a run needs around it: the answers, the database for the document importer.
class TImportRun
{
public:
    // The form-document source starts without a database and gets one only with --database; the
    // destructor takes back the source and the answers this constructor installs.
    explicit TImportRun(const TImportOptions &o) : m_documents(nullptr, formTypeKnown)
    {
        ImporterClasses::RegisterStandardImporters();
        ImportAnswerSeam::activate(o.answers);
        if (!o.database.isEmpty()) {
            m_database = std::make_unique<TFormsDatabase>();
            // The database file is only named here; it is opened in open(), where its error can be
            // reported.
            m_database->setDatabaseFile(QFileInfo(ResolvePath(o.database)).absoluteFilePath());
            m_documents.setDatabase(m_database.get());
        }
        FormDocuments::SetSource(&m_documents);
    }
    ~TImportRun()
    {
        FormDocuments::SetSource(nullptr);
        ImportAnswerSeam::deactivate();
    }
    // Without --database there is nothing to open; an EDatabaseError is printed and the command
    // fails with status 1.
    bool open(TCliContext &c)
    {
        if (!m_database)
            return true;
        try {
            m_database->Open();
            return true;
        } catch (const EDatabaseError &e) {
            c.err << "papyra-cli: " << e.message() << Qt::endl;
            return false;
        }
    }

private:
    std::unique_ptr<TFormsDatabase> m_database;
    // Declared after m_database, so it is destroyed first, while the database it points to still
    // exists.
    TDatabaseFormDocuments m_documents;
};

void printResults(TCliContext &c, const QStringList &results)
{
    for (const QString &line : results)
        c.out << line << '\n';
}

// The script's faults and what the user would be told, on stderr.
void printProblems(TCliContext &c, const TBaseDataImporter &importer)
{
    // Script errors come before the user messages, each line flushed with endl.
    for (const QString &line : importer.scriptErrors())
        c.err << "papyra-cli: " << line << Qt::endl;
    for (const QString &line : importer.messages())
        c.err << "papyra-cli: " << line << Qt::endl;
}

int runImporter(TCliContext &c)
{
    const QString usage = QStringLiteral("importer CLASS ") + kOptions;
    TImportOptions o;
    // The first word is the importer class; the rest must parse as options.
    if (c.args.isEmpty() || !parseImportOptions(c.args.mid(1), o))
        return CliUsageError(c, usage);
    // The run is set up, and any database opened, before the class is looked up, so an unknown
    // class is reported only after that.
    TImportRun run(o);
    if (!run.open(c))
        return 1;
    const QMetaObject *meta = ImporterClasses::Find(c.args[0]);
    if (!meta) {
        c.err << "papyra-cli: " << QStringLiteral("Nieznany importer: ") << c.args[0] << Qt::endl;
        return 1;
    }
    // The engine runs the importer exactly as a script's menu choice would.
    TDataImportEngine engine;
    bool refused = false;
    // A refused initialization is remembered so it is told apart from an importer that ran and got
    // nothing.
    engine.OnImporterInitialize = [&](QObject *, TBaseDataImporter *importer, bool &allow) {
        allow = InitializeImporter(importer, o.settings);
        refused = !allow;
    };
    // The --set values are joined with commas, e.g. A=1 and B=2 give A=1,B=2, and handed to the
    // run.
    const bool done = engine.RunImporter(meta, o.sets.join(QLatin1Char(',')));
    printProblems(c, engine);
    if (refused) {
        // The default message is added only when nothing else was said.
        if (engine.messages().isEmpty())
            c.err << "papyra-cli: " << QStringLiteral("Nie wybrano katalogu danych firmy.") << Qt::endl;
        return 1;
    }
    // A run that reports done without a current importer still fails, since the results are read
    // from that importer.
    if (!done || !engine.currentImporter()) {
        c.err << "papyra-cli: " << QStringLiteral("Nie pobrano danych.") << Qt::endl;
        return 1;
    }
    printResults(c, engine.currentImporter()->Results());
    return 0;
}

int runImport(TCliContext &c)
{
    const QString usage = QStringLiteral("import SCRIPT ") + kOptions;
    TImportOptions o;
    // --set parses here too but makes import a usage error.
    if (c.args.isEmpty() || !parseImportOptions(c.args.mid(1), o) || !o.sets.isEmpty())
        return CliUsageError(c, usage);
    TImportRun run(o);
    if (!run.open(c))
        return 1;
    const QString script = ResolvePath(c.args[0]);
    if (!QFileInfo(script).isFile()) {
        c.err << "papyra-cli: " << QStringLiteral("Brak skryptu importu: ") << c.args[0] << Qt::endl;
        return 1;
    }
    TDataImportEngine engine;
    engine.setScriptFile(QFileInfo(script).absoluteFilePath());
    // Unlike importer, a refusal is not tracked here; it shows only through Execute's result and
    // the messages.
    engine.OnImporterInitialize = [&](QObject *, TBaseDataImporter *importer, bool &allow) {
        allow = InitializeImporter(importer, o.settings);
    };
    const bool done = engine.Execute();
    printProblems(c, engine);
    if (!done) {
        c.err << "papyra-cli: " << QStringLiteral("Nie pobrano danych.") << Qt::endl;
        return 1;
    }
    // The results come from the engine as a whole, not from one importer.
    printResults(c, engine.Results());
    return 0;
}

// The ledger usage doubles as the registered usage; importer and import build theirs from kOptions
// as their handlers do.
const TCliRegistrar ledger({QStringLiteral("ledger"), kLedgerUsage,
                            QStringLiteral("the ledger's code pages, dates and company list"), runLedger});
const TCliRegistrar importer({QStringLiteral("importer"), QStringLiteral("importer CLASS ") + kOptions,
                              QStringLiteral("run one importer and print its values"), runImporter});
const TCliRegistrar import({QStringLiteral("import"), QStringLiteral("import SCRIPT ") + kOptions,
                            QStringLiteral("run an import script and print the values for the form"), runImport});

} // namespace
