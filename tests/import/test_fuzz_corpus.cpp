// The seeds and findings of the import layer's fuzz harnesses run through the same code
// the harnesses run.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>

namespace FuzzLedgerRecords {
int run(const uint8_t *data, size_t size);
}
namespace FuzzImportScript {
int run(const uint8_t *data, size_t size);
}

TEST(FuzzCorpus, ImportSeedsReplay)
{
    const struct
    {
        const char *name;
        int (*run)(const uint8_t *, size_t);
    } harnesses[] = {{"fuzz_ledger_records", FuzzLedgerRecords::run}, {"fuzz_import_script", FuzzImportScript::run}};
    for (const auto &h : harnesses) {
        const QDir dir(QStringLiteral(PAPYRA_FUZZ_CORPUS_DIR "/") + QString::fromLatin1(h.name));
        const QStringList files = dir.entryList(QDir::Files);
        EXPECT_GE(files.size(), 4) << h.name;
        for (const QString &file : files) {
            QFile f(dir.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            EXPECT_EQ(h.run(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0)
                << h.name << "/" << file.toStdString();
        }
    }
}
