// libs: import_ui import common
// The ledger importers: the person window listing 10 000 persons (file read, sorted, shown),
// a person file of 100 000 records listed,
// the book totals over twelve month files of 20 000 entries each, and the partnership's
// lump-sum import over a person file of 1 000 records.

#include "import/import_dialogs.h"
#include "import/importer_classes.h"
#include "import/lump_sum_importer.h"
#include "import/person_file.h"
#include "import/totals_importer.h"
#include "import/ui/select_employee_dialog.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

#include <benchmark/benchmark.h>

namespace {

void putText(QByteArray &r, int offset, const QByteArray &text)
{
    r[offset] = char(text.size());
    std::memcpy(r.data() + offset + 1, text.constData(), size_t(text.size()));
}

QByteArray person(qint64 id, quint16 owner, const QByteArray &surname, const QByteArray &first, const QByteArray &nip)
{
    QByteArray r(2048, '\0');
    qToLittleEndian<qint64>(id, r.data());
    qToLittleEndian<quint16>(owner, r.data() + 9);
    putText(r, 14, nip);
    putText(r, 40, surname);
    putText(r, 72, first);
    return r;
}

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void BM_PersonWindowLists10000(benchmark::State &state)
{
    QTemporaryDir dir;
    QByteArray file;
    for (int i = 0; i < 10000; ++i)
        file += person(i, i % 7 == 0, "Nazwisko\x9C" + QByteArray::number((i * 7919) % 10000), "Imi\x91", "1");
    if (!writeFile(dir.filePath(QStringLiteral("dane_pr8.rek")), file)) {
        state.SkipWithError("cannot write the person file");
        return;
    }
    TfrmSelectEmployee window;
    window.resize(360, 420);
    for (auto _ : state) {
        const QList<TPersonListRow> rows = PersonFile::List(dir.path(), QStringLiteral("dane_pr8.rek"), TPersonKinds::Everybody, 1);
        QList<QStringList> shown;
        shown.reserve(rows.size());
        for (const TPersonListRow &row : rows)
            shown.append({QString::fromLatin1(row.name), QString::number(row.record)});
        window.setRows(QString(), shown);
        window.show();
        QApplication::processEvents();
        window.grid()->viewport()->repaint();
        window.hide();
    }
}
BENCHMARK(BM_PersonWindowLists10000)->Unit(benchmark::kMillisecond);

// A person file of 100 000 records (200 MB) read for the list in chunks.
void BM_PersonFileOf100000Listed(benchmark::State &state)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("dane_pr8.rek")));
    if (!f.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the person file");
        return;
    }
    for (int i = 0; i < 100000; ++i) {
        const QByteArray r = person(i, 0, "Nazwisko" + QByteArray::number((i * 7919) % 100000), "Jan", "1");
        if (f.write(r) != r.size()) {
            state.SkipWithError("cannot write the person file");
            return;
        }
    }
    f.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(PersonFile::List(dir.path(), QStringLiteral("dane_pr8.rek"), TPersonKinds::Everybody, 1));
}
BENCHMARK(BM_PersonFileOf100000Listed)->Unit(benchmark::kMillisecond);

void BM_TotalsOverTwelveMonths(benchmark::State &state)
{
    QTemporaryDir dir;
    QByteArray month;
    for (int i = 0; i < 20000; ++i) {
        QByteArray r(384, '\0');
        r[352] = char(i % 25);
        const double a = i * 0.5;
        std::memcpy(r.data() + 353, &a, 8);
        r[361] = char(7);
        std::memcpy(r.data() + 362, &a, 8);
        month += r;
    }
    for (int m = 1; m <= 12; ++m)
        if (!writeFile(dir.filePath(QStringLiteral("2006ldg.%1").arg(m)), month)) {
            state.SkipWithError("cannot write a month file");
            return;
        }
    TLDGTotal totals;
    totals.setLDGPath(dir.path());
    totals.setYear(2006);
    totals.SelectAllMonths();
    for (auto _ : state)
        benchmark::DoNotOptimize(totals.Execute());
}
BENCHMARK(BM_TotalsOverTwelveMonths)->Unit(benchmark::kMillisecond);

void BM_PartnershipOver1000Records(benchmark::State &state)
{
    QTemporaryDir dir;
    QByteArray file;
    for (int i = 0; i < 1000; ++i)
        file += person(i, i % 10 == 0, "Wsp\xA2lnik" + QByteArray::number(i), "Jan", "100-" + QByteArray::number(i));
    QByteArray lumpSum(13952, '\0');
    putText(lumpSum, 91, "100-0");
    if (!writeFile(dir.filePath(QStringLiteral("dane_pr8.rek")), file)
        || !writeFile(dir.filePath(QStringLiteral("2006_p28.rek")), lumpSum)) {
        state.SkipWithError("cannot write the ledger files");
        return;
    }
    TLDGRyczaltSpolka importer;
    importer.setLDGPath(dir.path());
    importer.setYear(2006);
    for (auto _ : state) {
        // The taxpayer: the first owner listed, both times.
        ImportAnswerSeam::activate({QStringLiteral("1"), QStringLiteral("1")});
        benchmark::DoNotOptimize(importer.Execute());
        ImportAnswerSeam::deactivate();
    }
}
BENCHMARK(BM_PartnershipOver1000Records)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
