// libs: storage_ui import common
// Taking data over: a ledger company list of 5 000 companies read and shown by the company
// selection view, and an import script of 500 assignment lines over 1 000 imported values.

#include "import/form_importer.h"
#include "import/import_dialogs.h"
#include "import/import_engine.h"
#include "import/importer_classes.h"
#include "storage/ui/select_company_view.h"

#include "common/configuration.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray companyRecord(const QByteArray &name, const QByteArray &directory)
{
    QByteArray r(103, '\0');
    r[0] = char(name.size());
    r.replace(1, name.size(), name);
    r[32] = char(directory.size());
    r.replace(33, directory.size(), directory);
    return r.left(103);
}

void BM_CompanyListLoadAndShow(benchmark::State &state)
{
    QTemporaryDir dir;
    QByteArray list;
    for (int i = 0; i < 5000; ++i)
        list += companyRecord("Firma \x9C\xA2\x64\xA6 nr " + QByteArray::number(i), "F" + QByteArray::number(i));
    QFile f(dir.filePath(QStringLiteral("spisfirm.dat")));
    if (!f.open(QIODevice::WriteOnly) || f.write(list) != list.size()) {
        state.SkipWithError("cannot write the company list");
        return;
    }
    f.close();
    TVarkoConfig config(nullptr, dir.filePath(QStringLiteral("registry.ini")));
    config.setLDGPath(dir.path());
    config.setLDGPL(1);
    for (auto _ : state) {
        TfrmSelectLDG view(nullptr, &config);
        view.resize(600, 700);
        view.show();
        QPixmap shot = view.grab();
        benchmark::DoNotOptimize(shot);
        if (view.CompanyCount() != 5000)
            state.SkipWithError("not every company listed");
    }
}
BENCHMARK(BM_CompanyListLoadAndShow)->Unit(benchmark::kMillisecond);

class TThousandValues : public IFormDocuments
{
public:
    TThousandValues()
    {
        QStringList lines;
        for (int i = 1; i <= 1000; ++i)
            lines << (i % 3 == 0 ? QStringLiteral("%1=Nazwa %1").arg(i) : QStringLiteral("%1=%1.50").arg(i));
        m_values = lines.join(QStringLiteral("\r\n"));
    }
    bool FormRegistered(const QString &) override { return true; }
    QList<TStoredDocument> DocumentsOf(const QString &) override { return {{{QStringLiteral("a")}, m_values}}; }

private:
    QString m_values;
};

void BM_ImportScript500Lines(benchmark::State &state)
{
    TThousandValues documents;
    FormDocuments::SetSource(&documents);
    ImporterClasses::RegisterStandardImporters();
    QStringList script = {QStringLiteral("SELECT TFormImporter=Dokument"), QStringLiteral("PARAMETERS FormID=X"),
                          QStringLiteral("CASE TFORMIMPORTER")};
    for (int i = 0; i < 500; ++i) {
        switch (i % 4) {
        case 0: script << QStringLiteral("%1 = [%2]").arg(i + 1).arg(2 * i + 1); break;
        case 1: script << QStringLiteral("%1 = [%2]+[%3]").arg(i + 1).arg(2 * i + 1).arg(2 * i + 2); break;
        case 2: script << QStringLiteral("V%1 = [%2]").arg(i).arg(2 * i + 1); break;
        default: script << QStringLiteral("%1 = [V%2]").arg(i + 1).arg(i - 1); break;
        }
    }
    script << QStringLiteral("ENDCASE");
    TDataImportEngine engine;
    engine.setScriptLines(script);
    for (auto _ : state) {
        ImportAnswerSeam::activate({QStringLiteral("1")});
        if (!engine.Execute() || engine.Results().size() < 300)
            state.SkipWithError("the script imported nothing");
    }
    ImportAnswerSeam::deactivate();
    FormDocuments::SetSource(nullptr);
}
BENCHMARK(BM_ImportScript500Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
