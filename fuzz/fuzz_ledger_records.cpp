// libs: import
// Any bytes as the ledger's records and files: the first byte picks the layout (and the code
// pages of a conversion), the rest is the record or the file. Every read must stay inside
// the data and end, whatever the length bytes and sizes claim.
#include "import/ledger_files.h"

#include "common/code_page.h"
#include "common/ini_file.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace FuzzLedgerRecords {

namespace {

// Records shorter than their layout are padded so the field reads get exercised; the
// unpadded bytes are read too.
QByteArray sized(const QByteArray &data, int size)
{
    QByteArray out = data.left(size);
    if (out.size() < size)
        out.append(QByteArray(size - out.size(), '\0'));
    return out;
}

const QString &scratchDir()
{
    static QTemporaryDir dir;
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

void viaFile(const QByteArray &bytes, const QString &name)
{
    QFile f(scratchDir() + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write(bytes);
    f.close();
}

} // namespace

int run(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int selector = data[0];
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (selector % 9) {
    case 0: {
        viaFile(rest, QStringLiteral("SPISFIRM.DAT"));
        QList<TLedgerCompany> companies;
        ReadCompanyList(scratchDir(), QStringLiteral("spisfirm.dat"), (selector >> 4) % 5, companies);
        break;
    }
    case 1:
        ReadPersonRecord(rest);
        ReadPersonRecord(sized(rest, LedgerFiles::kPersonRecordSize), selector & 0x10);
        break;
    case 2:
        ReadPit11Record(rest);
        ReadPit11Record(sized(rest, LedgerFiles::kPit11RecordSize));
        break;
    case 3:
        ReadLedgerEntryRecord(sized(rest, LedgerFiles::kLedgerEntryRecordSize));
        break;
    case 4:
        ReadLumpSumRecord(sized(rest, LedgerFiles::kLumpSumRecordSize));
        break;
    case 5: {
        static const int versions[] = {10, 11, 12, 13, 15};
        const int version = versions[(selector >> 4) % 5];
        ReadPit5Key(rest, version);
        ReadPit5Key(sized(rest, Pit5RecordSize(version)), version);
        break;
    }
    case 6: {
        const int from = (selector >> 4) % 6;
        const int to = (selector >> 1) % 6;
        ConvertCodePage(from, to, rest);
        ConvertCodePage(from, to, rest, selector % 32);
        LedgerText(from, rest);
        break;
    }
    case 7: {
        viaFile(rest, QStringLiteral("FIRMATXT.INI"));
        TIniFile ini;
        ReadLedgerIni(scratchDir(), (selector >> 4) % 5, ini);
        ini.readString(QStringLiteral("FIRMA"), QStringLiteral("NIP"));
        break;
    }
    case 8: {
        TRecordReader reader(rest);
        for (qsizetype i = 0; i + 1 < rest.size(); i += 2) {
            const qsizetype offset = static_cast<quint8>(rest[i]);
            reader.text(offset, static_cast<quint8>(rest[i + 1]) % 64);
            reader.date(offset);
            reader.amount(offset);
        }
        if (rest.size() >= 4)
            FormatLedgerDate(TRecordReader(rest).date(0));
        break;
    }
    }
    return 0;
}

} // namespace FuzzLedgerRecords

#ifndef PAPYRA_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzLedgerRecords::run(data, size);
}
#endif
