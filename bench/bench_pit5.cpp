// libs: import common
// One PIT-5 import: the taxpayer's 13 952-byte record found in a file of 1 000 taxpayers (the
// last one, so the search passes every record), recomputed for the month and written as
// values. Target: under 5 ms.

#include "import/pit5_importers.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

void putAmount(QByteArray &r, int offset, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian<quint64>(bits, r.data() + offset);
}

void putText(QByteArray &r, int offset, const QByteArray &text)
{
    r[offset] = char(text.size());
    std::memcpy(r.data() + offset + 1, text.constData(), size_t(text.size()));
}

// Every source, partnership and series of the declaration filled for twelve months.
QByteArray taxpayer(int number)
{
    QByteArray r(13952, '\0');
    putText(r, 91, QByteArray::number(1000000000 + number));
    putText(r, 20, "Podatnik " + QByteArray::number(number));
    for (int i = 0; i < 8; ++i) {
        for (int text : {0, 14, 29, 66})
            putText(r, 388 + 103 * i + text, "Zrodlo");
        putText(r, 4604 + 103 * i + 29, "Zrodlo 2");
        putText(r, 4604 + 103 * i + 66, "Opis");
        for (int block : {1212 + 424 * i, 5428 + 424 * i})
            for (int series = 0; series < 4; ++series)
                for (int k = 0; k < 12; ++k)
                    putAmount(r, block + 104 * series + 8 * k, 100.0 * (series + 1) + k + i);
    }
    for (int j = 0; j < 2; ++j)
        for (int series : {0, 104, 208, 312, 417})
            for (int k = 0; k < 12; ++k)
                putAmount(r, 9158 + 522 * j + series + 8 * k, 50.0 + k);
    r[9158 + 416] = 'D';
    for (int j = 0; j < 2; ++j)
        for (int text : {0, 14, 29, 66})
            putText(r, 8820 + 169 * j + text, "Spolka");
    for (int text : {105, 137, 11346, 11387, 11532, 11573, 12550, 12591, 13048, 13084, 13120, 13156})
        putText(r, text, "Tekst");
    for (int series : {10306, 10410, 10514, 10618, 10722, 10826, 10930, 11034, 11242, 11428, 11614, 11718, 11822,
                       11926, 12030, 12238, 12342, 12446, 12632, 12832, 12944, 13192, 13296, 13508, 13612})
        for (int k = 0; k < 12; ++k)
            putAmount(r, series + 8 * k, 3.5 * k);
    for (int k = 0; k < 12; ++k) {
        putAmount(r, 13400 + 9 * k, 1000);
        r[13400 + 9 * k + 8] = char(5);
    }
    return r;
}

void BM_Pit5Import(benchmark::State &state)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("2007P5.13")));
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the PIT-5 file");
        return;
    }
    for (int i = 0; i < 1000; ++i)
        file.write(taxpayer(i));
    file.close();
    for (auto _ : state) {
        TLDGpit5_15 importer;
        importer.setLDGPath(dir.path());
        importer.setNIP(QStringLiteral("1000000999"));
        importer.setYear(2007);
        importer.setMonth(6);
        if (!importer.Execute() || importer.Results().size() < 200) {
            state.SkipWithError(("the taxpayer was not imported: " + std::to_string(importer.Results().size())).c_str());
            break;
        }
        benchmark::DoNotOptimize(importer.Results());
    }
}
BENCHMARK(BM_Pit5Import)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
