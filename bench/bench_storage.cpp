// libs: storage common
// The document database with 100 000 documents: the first screen of a list, a text search
// over the three descriptions, and a save (post, commit, refresh back to its row).
// The database is generated once into $PAPYRA_BENCH_DB (default /tmp/papyra-bench-100k.gdb)
// and reused by later runs.

#include "bench_database.h"

#include "storage/document_record.h"
#include "storage/document_database.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace benchdb;

TBenchCopy &bench()
{
    static TBenchCopy b = [] {
        TBenchCopy t;
        t.open();
        return t;
    }();
    return b;
}

void readScreen(TFormsDatabase &db)
{
    for (int i = 0; i < kScreenRows && db.DataSet().hasRow(i); ++i)
        benchmark::DoNotOptimize(db.DataSet().row(i).Description());
}

// One form type of the current company: 5 000 documents.
void BM_FirstScreenFormType(benchmark::State &state)
{
    TFormsDatabase &db = *bench().db;
    db.setDontFilterByCompany(false);
    db.ClearFilters();
    db.SetFormIDFilter(QStringLiteral("{FORM-3}"));
    for (auto _ : state) {
        db.Refresh();
        readScreen(db);
    }
    state.counters["rows"] = db.DataSet().recordCount();
}
BENCHMARK(BM_FirstScreenFormType)->Unit(benchmark::kMillisecond);

// A whole category over all companies: 50 000 documents.
void BM_FirstScreenCategoryAllCompanies(benchmark::State &state)
{
    TFormsDatabase &db = *bench().db;
    db.setDontFilterByCompany(true);
    db.ClearFilters();
    db.SetCategoryFilter(QStringLiteral("PIT"));
    for (auto _ : state) {
        db.Refresh();
        readScreen(db);
    }
    state.counters["rows"] = db.DataSet().recordCount();
}
BENCHMARK(BM_FirstScreenCategoryAllCompanies)->Unit(benchmark::kMillisecond);

// Every document: 100 000.
void BM_FirstScreenEverything(benchmark::State &state)
{
    TFormsDatabase &db = *bench().db;
    db.setDontFilterByCompany(true);
    db.ClearFilters();
    for (auto _ : state) {
        db.Refresh();
        readScreen(db);
    }
    state.counters["rows"] = db.DataSet().recordCount();
}
BENCHMARK(BM_FirstScreenEverything)->Unit(benchmark::kMillisecond);

// The search view: a text in any of the three descriptions, all 100 000 documents searched.
void BM_TextSearch(benchmark::State &state)
{
    TFormsDatabase &db = *bench().db;
    db.setDontFilterByCompany(false);
    db.ClearFilters();
    db.setSearchText(QString::fromUtf8("KRAKÓW"));
    for (auto _ : state) {
        db.Refresh();
        readScreen(db);
    }
    state.counters["rows"] = db.DataSet().recordCount();
    db.ClearFilters();
}
BENCHMARK(BM_TextSearch)->Unit(benchmark::kMillisecond);

// New document saved from a list of 5 000: post, commit, reopen, refresh back to its row.
void BM_SaveCommitRefresh(benchmark::State &state)
{
    TFormsDatabase &db = *bench().db;
    db.setDontFilterByCompany(false);
    db.ClearFilters();
    db.SetFormIDFilter(QStringLiteral("{FORM-3}"));
    db.Refresh();
    TDocumentRecord form(QStringLiteral("{FORM-3}"), QStringLiteral("PIT"));
    form.m_title = QStringLiteral("Formularz 3");
    form.m_descriptions[0] = QStringLiteral("Nowy dokument");
    form.m_company = QStringLiteral("DEFAULT");
    form.m_values = QStringLiteral("1=Nowy\r\n2=dokument\r\n");
    for (auto _ : state) {
        if (!db.SaveDocument(&form, true))
            state.SkipWithError("save failed");
        readScreen(db);
    }
}
BENCHMARK(BM_SaveCommitRefresh)->Unit(benchmark::kMillisecond);

// The parts of a save: reconnecting alone, and the list query alone.
void BM_Reopen(benchmark::State &state)
{
    TFormsDatabase &db = *bench().db;
    for (auto _ : state)
        db.Open();
}
BENCHMARK(BM_Reopen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench().db.reset();
    return 0;
}
