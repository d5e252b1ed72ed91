// libs: printing_ui printing widgets common
// The print manager opening for a document: from the form handing over its title, pages,
// print data and script to the window painted on screen. The program keeps one window for
// the whole run; the first opening also builds it.

#include "printing/ui/print_manager_window.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString printData()
{
    QString data;
    for (int n = 1; n <= 200; ++n)
        data += QStringLiteral("%1=wartość pola %1\r\n").arg(n);
    return data;
}

void open(TfrmPrintManager &window, const QString &data)
{
    window.SetDescription(QStringLiteral("Zestawienie VAT za miesiąc"));
    window.SetPageCount(4);
    window.SetPrintData(data);
    window.SetLayoutFile(QStringLiteral(PAPYRA_PROGRAM_DIR) + QStringLiteral("/Druki/zestawienie_vat.scr"));
    window.PrepareToShow();
    window.show();
    QPixmap shot = window.grab();
    benchmark::DoNotOptimize(shot);
}

// Every later print of the run: the window exists, it is filled, shown and painted.
void BM_PrintManagerOpens(benchmark::State &state)
{
    const QString data = printData();
    TfrmPrintManager window;
    for (auto _ : state) {
        open(window, data);
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrintManagerOpens)->Unit(benchmark::kMillisecond);

// The first print of the run: the window is built as well.
void BM_PrintManagerBuiltAndOpens(benchmark::State &state)
{
    const QString data = printData();
    for (auto _ : state) {
        TfrmPrintManager window;
        open(window, data);
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrintManagerBuiltAndOpens)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("PAPYRA_CONFIG_DIR", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
