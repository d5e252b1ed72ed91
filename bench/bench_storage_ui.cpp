// libs: storage_ui storage common
// The document list window over 100 000 documents: from choosing a catalogue entry to a
// painted first screen, and scrolling a screen further down a long list.

#include "bench_database.h"

#include "storage/document_database.h"
#include "storage/ui/document_grid.h"
#include "storage/ui/document_list_view.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

using namespace benchdb;

struct TViewBench : TBenchCopy
{
    std::unique_ptr<TfrmForms> view;
};

TViewBench &bench()
{
    static TViewBench b = [] {
        TViewBench t;
        t.open();
        t.view = std::make_unique<TfrmForms>();
        t.view->setDatabase(t.db.get());
        t.view->resize(1000, 800);
        t.view->show();
        QApplication::processEvents();
        return t;
    }();
    return b;
}

// The window's own painting of what is on screen, as the user sees it.
void paintScreen(TfrmForms &view)
{
    QPixmap shot = view.grab();
    benchmark::DoNotOptimize(shot);
}

// Choosing a document-list entry: the filters change, the list is queried and painted.
void listEntry(benchmark::State &state, bool allCompanies, const QString &type, const QString &category)
{
    TViewBench &b = bench();
    b.view->setDontFilterByCompany(allCompanies);
    for (auto _ : state) {
        if (category.isEmpty())
            b.view->setDocumentType(type);
        else
            b.view->setDocumentCategory(category);
        b.view->FormShow();
        paintScreen(*b.view);
    }
    state.counters["rows"] = b.view->grid()->gridModel()->rowCount();
}

void BM_ListFirstScreenFormType(benchmark::State &state)
{
    listEntry(state, false, QStringLiteral("{FORM-3}"), QString());
}
BENCHMARK(BM_ListFirstScreenFormType)->Unit(benchmark::kMillisecond);

void BM_ListFirstScreenCategoryAllCompanies(benchmark::State &state)
{
    listEntry(state, true, QString(), QStringLiteral("PIT"));
}
BENCHMARK(BM_ListFirstScreenCategoryAllCompanies)->Unit(benchmark::kMillisecond);

// Page Down through the category list: each page fetches and paints rows not seen before.
void BM_ListPageDown(benchmark::State &state)
{
    TViewBench &b = bench();
    b.view->setDontFilterByCompany(true);
    b.view->setDocumentCategory(QStringLiteral("PIT"));
    b.view->FormShow();
    QScrollBar *bar = b.view->grid()->verticalScrollBar();
    for (auto _ : state) {
        if (bar->value() >= bar->maximum())
            bar->setValue(0);
        bar->setValue(bar->value() + bar->pageStep());
        paintScreen(*b.view);
    }
}
BENCHMARK(BM_ListPageDown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench().view.reset();
    bench().db.reset();
    return 0;
}
