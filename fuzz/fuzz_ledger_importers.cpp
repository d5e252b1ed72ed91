// libs: import
// Any bytes as the files a ledger importer reads, run through the importer with every
// window answered: the first byte picks the importer (and how the bytes are laid out as
// its files), the rest is the files' content. The company INI file, the person and PIT-11
// files, the lump-sum file, the month files of the book and a declaration of the earlier
// forms program must each give values or "not done", never a read outside the data or a hang.
#include "import/data_importer.h"
#include "import/import_dialogs.h"
#include "import/importer_classes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace FuzzLedgerImporters {

namespace {

const QString &scratchDir()
{
    static QTemporaryDir dir;
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(scratchDir() + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void clearScratch()
{
    QDir dir(scratchDir());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    QDir(scratchDir() + QStringLiteral("_dane")).removeRecursively();
}

void runImporter(int pl, const char *className, std::initializer_list<std::pair<const char *, QVariant>> properties,
                 const QStringList &answers)
{
    const QMetaObject *meta = ImporterClasses::Find(QString::fromLatin1(className));
    if (!meta)
        abort(); // the class list changed under the harness
    TBaseDataImporter *importer = ImporterClasses::Create(meta, nullptr);
    if (!importer)
        abort();
    importer->setPL(pl);
    for (const auto &[name, value] : properties)
        importer->setProperty(name, value);
    ImportAnswerSeam::activate(answers);
    importer->Execute();
    ImportAnswerSeam::deactivate();
    delete importer;
}

} // namespace

int run(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    ImporterClasses::RegisterStandardImporters();
    // The first byte's remainder by 6 picks the importer, the rest of it the code page.
    const int choice = data[0] % 6;
    const int pl = 1 + data[0] / 6 % 5;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QString dir = scratchDir();
    clearScratch();
    switch (choice) {
    case 0:
        writeFile(QStringLiteral("firmatxt.ini"), bytes);
        runImporter(pl, "TLDGCompanyData", {{"LDGPath", dir}}, {});
        break;
    case 1: {
        // The person file and the year's PIT-11 file from the same bytes; the second pick
        // takes a person further down the list.
        writeFile(QStringLiteral("dane_pr8.rek"), bytes);
        writeFile(QStringLiteral("2007p11p.15"), bytes.mid(bytes.size() / 2) + bytes);
        const QString row = QString::number(1 + (bytes.isEmpty() ? 0 : uint8_t(bytes.back()) % 4));
        runImporter(pl, "TLDGEmployeeOwner", {{"LDGPath", dir}, {"Year", 2007}}, {row});
        runImporter(pl, "TLDGCompanyOwner", {{"LDGPath", dir}, {"Year", 2007}}, {QStringLiteral("1")});
        break;
    }
    case 2: {
        // The person file first, its length in 16-byte units in the first two bytes; the
        // lump-sum file after it.
        const qsizetype persons = bytes.size() < 2 ? 0 : (uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8) * 16;
        writeFile(QStringLiteral("dane_pr8.rek"), bytes.mid(2, persons));
        writeFile(QStringLiteral("2007_p28.rek"), bytes.mid(2 + persons));
        runImporter(pl, "TLDGRyczalt", {{"LDGPath", dir}, {"Year", 2007}}, {QStringLiteral("1")});
        runImporter(pl, "TLDGRyczaltSpolka", {{"LDGPath", dir}, {"Year", 2007}}, {QStringLiteral("1"), QStringLiteral("2")});
        break;
    }
    case 3: {
        // Three month files cut from the bytes; the fourth month chosen has no file.
        const qsizetype third = bytes.size() / 3;
        writeFile(QStringLiteral("2007ldg.1"), bytes.left(third));
        writeFile(QStringLiteral("2007ldg.2"), bytes.mid(third, third));
        writeFile(QStringLiteral("2007ldg.3"), bytes.mid(2 * third));
        runImporter(pl, "TLDGTotal", {{"LDGPath", dir}, {"Year", 2007}, {"Months", 15}}, {});
        break;
    }
    case 4:
    case 5:
        QDir(dir).mkpath(QStringLiteral("_dane"));
        writeFile(QStringLiteral("_dane/a.pit"), bytes);
        writeFile(QStringLiteral("_dane/b.PIT"), bytes.left(bytes.size() / 2));
        runImporter(pl, "TFormularzOKTAN2000",
                    {{"OKTAN2000Path", dir}, {"ShowTypes", choice == 5 ? QStringLiteral("PIT37 VAT7") : QString()}},
                    {QString::number(choice - 3)});
        break;
    }
    return 0;
}

} // namespace FuzzLedgerImporters

#ifndef PAPYRA_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzLedgerImporters::run(data, size);
}
#endif
