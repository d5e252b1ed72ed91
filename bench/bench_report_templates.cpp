// libs: printing printing_ui Qt6::Widgets
// Report templates against their speed targets: a four-page template of 500 objects loaded
// and prepared (< 20 ms), written to PDF (< 150 ms), its preview opened to the first page
// (< 200 ms); the designer following the mouse on a page of 500 objects (no frame > 16 ms);
// 900 texts of 60 KB each wrapped into their boxes and recorded (< 1 s, time linear in the
// length of the texts).

#include "printing/report_template_engine.h"
#include "printing/print_data.h"
#include "printing/ui/preview_window.h"
#include "printing/ui/template_page_view.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QByteArray smallPng()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// pages × perPage objects: texts with expressions and frames, plain labels, lines,
// rectangles, check boxes, now and then a bar code or a picture.
TReportTemplate makeTemplate(int pages, int perPage)
{
    TReportTemplate t;
    t.name = u"Benchmark"_s;
    const QByteArray png = smallPng();
    for (int p = 0; p < pages; ++p) {
        TTemplatePage page;
        for (int i = 0; i < perPage; ++i) {
            TTemplateObject o;
            o.name = u"O%1_%2"_s.arg(p).arg(i);
            const double x = (i / 50) * 62;
            const double y = (i % 50) * 5.4;
            o.rect = QRectF(x, y, 60, 5);
            switch (i % 8) {
            case 0:
                o.text = u"[NIP3223(<1>)] [<%1>]"_s.arg(i % 20 + 1);
                o.frame = tfAll;
                break;
            case 1:
                o.text = u"[FORMAT(<%1> + <%2>, '###,###,##0.00')]"_s.arg(i % 20 + 1).arg(i % 7 + 1);
                o.hAlign = TTemplateHAlign::Right;
                o.fill = QColor(230, 230, 230);
                break;
            case 2:
                o.text = u"Etykieta pola numer %1 z dłuższym opisem, który się zawija"_s.arg(i);
                o.fontSize = 7;
                break;
            case 3:
                o.kind = TTemplateObjectKind::Line;
                o.rect.setHeight(0);
                break;
            case 4:
                o.kind = TTemplateObjectKind::Rectangle;
                o.frame = tfAll;
                o.fill = QColor(245, 245, 200);
                break;
            case 5:
                o.kind = TTemplateObjectKind::CheckBox;
                o.rect.setSize(QSizeF(4, 4));
                o.frame = tfAll;
                o.text = u"<%1> > 100"_s.arg(i % 20 + 1);
                break;
            case 6:
                if (i % 48 == 6) {
                    o.kind = TTemplateObjectKind::Barcode;
                    o.text = u"'5901234123457'"_s;
                } else if (i % 48 == 14) {
                    o.kind = TTemplateObjectKind::Picture;
                    o.picture = png;
                } else {
                    o.text = u"[IF(<shaddows>, UPPER(<2>), <2>)]"_s;
                    o.fontStyle = 1;
                }
                break;
            default:
                o.text = u"strona [PAGE] z [TOTALPAGES]: [<wer>]"_s;
                o.condition = u"<shaddows>"_s;
                break;
            }
            page.objects.push_back(o);
        }
        t.pages.push_back(page);
    }
    return t;
}

struct TBenchTemplate
{
    QTemporaryDir dir;
    QString file = dir.path() + u"/bench.fr3"_s;
    TBenchTemplate()
    {
        QString error;
        makeTemplate(4, 125).save(file, error);
    }
};

TBenchTemplate &bench()
{
    static TBenchTemplate b;
    return b;
}

void setVariables(TReportTemplateEngine &engine)
{
    QString data;
    for (int i = 1; i <= 20; ++i)
        data += u"%1=%2\r\n"_s.arg(i).arg(i == 1 ? u"1234567890"_s : i == 2 ? u"Kowalski"_s : QString::number(i * 123.45, 'f', 2));
    for (const TReportVariable &v : TPrintData(data).ReportVariables(false, true, u"-,--"_s))
        engine.SetVariable(v.name, v.expression());
}

void BM_TemplateLoadAndPrepare(benchmark::State &state)
{
    for (auto _ : state) {
        TReportTemplateEngine engine;
        if (!engine.LoadFromFile(bench().file))
            state.SkipWithError(engine.lastError().toStdString().c_str());
        setVariables(engine);
        if (!engine.PrepareReport())
            state.SkipWithError(engine.lastError().toStdString().c_str());
    }
}
BENCHMARK(BM_TemplateLoadAndPrepare)->Unit(benchmark::kMillisecond);

void BM_TemplatePdf(benchmark::State &state)
{
    TReportTemplateEngine engine;
    engine.LoadFromFile(bench().file);
    setVariables(engine);
    engine.PrepareReport();
    const QString pdf = bench().dir.path() + u"/bench.pdf"_s;
    for (auto _ : state)
        engine.ExportPdf(pdf);
    state.counters["bytes"] = double(QFile(pdf).size());
}
BENCHMARK(BM_TemplatePdf)->Unit(benchmark::kMillisecond);

// From the file to the first page on the screen: load, prepare, record, the window.
void BM_TemplatePreviewFirstPage(benchmark::State &state)
{
    for (auto _ : state) {
        TReportTemplateEngine engine;
        engine.LoadFromFile(bench().file);
        setVariables(engine);
        engine.PrepareReport();
        TMWPrintObject recorder;
        recorder.setOutputMode(TMWPrintObject::omRecordOnly);
        engine.Record(recorder, engine.SelectPages({}));
        recorder.EndDocument();
        TPreviewForm form(recorder);
        form.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TemplatePreviewFirstPage)->Unit(benchmark::kMillisecond);

// 900 text boxes of 60 x 10 mm, each holding a text of the given length (words of six
// letters and a blank), prepared and recorded: wrapping reads no further into a text than
// its box can show. The template is kept compressed, as such a file would come.
void BM_TemplateLongWrappedTexts(benchmark::State &state)
{
    const int length = int(state.range(0));
    QString words;
    while (words.size() < length)
        words += u"słowo "_s;
    words.truncate(length);
    TReportTemplate t;
    for (int p = 0; p < 3; ++p) {
        TTemplatePage page;
        for (int i = 0; i < 300; ++i) {
            TTemplateObject o;
            o.name = u"T%1_%2"_s.arg(p).arg(i);
            o.rect = QRectF((i % 3) * 62, (i / 3) % 27 * 10, 60, 10);
            o.text = words;
            o.hAlign = i % 2 ? TTemplateHAlign::Right : TTemplateHAlign::Left;
            page.objects.push_back(o);
        }
        t.pages.push_back(page);
    }
    const QByteArray data = t.toData(true);
    for (auto _ : state) {
        TReportTemplate loaded;
        QString error;
        if (!loaded.loadData(data, error))
            state.SkipWithError(error.toStdString().c_str());
        TReportTemplateEngine engine;
        engine.SetTemplate(loaded);
        if (!engine.PrepareReport())
            state.SkipWithError(engine.lastError().toStdString().c_str());
        TMWPrintObject recorder;
        recorder.setOutputMode(TMWPrintObject::omRecordOnly);
        if (!engine.Record(recorder, engine.SelectPages({})))
            state.SkipWithError(engine.lastError().toStdString().c_str());
        recorder.EndDocument();
    }
    state.counters["compressed_kb"] = data.size() / 1024.0;
    state.SetComplexityN(length);
}
BENCHMARK(BM_TemplateLongWrappedTexts)->Arg(15000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond)->Complexity();

// One mouse step of a drag and the frame it paints, on a page of 500 objects; the slowest
// frame is the figure that matters. The frame that selects the object (the page behind it is
// drawn once then) is counted apart. Frames are painted into an image, which makes the view
// paint whatever the platform shows.
void BM_DesignerDragFrame(benchmark::State &state)
{
    TReportTemplate t = makeTemplate(1, 500);
    TTemplatePageView view;
    view.setPage(&t.pages[0]);
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&frame);
    const QPointF start = view.objectRect(250).center();
    QElapsedTimer timer;
    timer.start();
    QMouseEvent press(QEvent::MouseButtonPress, start, view.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    view.render(&frame);
    state.counters["select_ms"] = timer.nsecsElapsed() / 1e6;
    double slowest = 0;
    int step = 0;
    for (auto _ : state) {
        timer.restart();
        const QPointF to = start + QPointF((step % 40) * 3, (step % 25) * 2);
        ++step;
        QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        view.render(&frame);
        slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, view.mapToGlobal(start), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_DesignerDragFrame)->Unit(benchmark::kMillisecond);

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
