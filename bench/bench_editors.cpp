// libs: editors_ui
// Targets: a 1 MB RTF letter reads in under 50 ms; typing into a 100-page note stays under
// one frame (16 ms) per key, the key's layout and repaint included.
#include "editors/rtf_reader.h"
#include "editors/rtf_writer.h"
#include "editors/ui/notepad_window.h"
#include "editors/ui/rich_edit.h"
#include "editors/ui/rtf_editor_panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A letter the way Windows-era editors write it: paragraphs of Polish text with \'hh
// escapes, bold and coloured words, a bullet list now and then, until it has the size.
QByteArray letter(qsizetype bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
                     "{\\f1\\froman\\fcharset238 Times New Roman;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
                     "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    int n = 0;
    while (rtf.size() < bytes) {
        ++n;
        if (n % 10 == 0)
            rtf += "{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'b7}}\\fi-720\\li720 ";
        rtf += "Zgodnie z art. " + QByteArray::number(n) + " ustawy podatnik z\\'b3o\\'bfy\\'b3 {\\b korekt\\'ea zeznania} "
               "za rok 2006, a urz\\'b9d skarbowy {\\cf1 zwr\\'f3ci\\'b3 nadp\\'b3at\\'ea} w terminie \\u8470? "
               "trzydziestu dni; {\\i pismo przes\\'b3ano} do wiadomo\\'9cci \\'9cwiadcz\\'b9cego us\\'b3ugi.\\par\r\n";
        if (n % 10 == 0)
            rtf += "\\pard\\f0\\fs20 ";
    }
    rtf += "}";
    return rtf;
}

void BM_ReadLetter1MB(benchmark::State &state)
{
    const QByteArray rtf = letter(1024 * 1024);
    for (auto _ : state) {
        // Making and freeing the document is not reading.
        state.PauseTiming();
        auto document = std::make_unique<QTextDocument>();
        state.ResumeTiming();
        TRtfReader reader;
        reader.read(rtf, document.get());
        benchmark::DoNotOptimize(document->blockCount());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ReadLetter1MB)->Unit(benchmark::kMillisecond);

void BM_WriteLetter1MB(benchmark::State &state)
{
    QTextDocument document;
    TRtfReader().read(letter(1024 * 1024), &document);
    for (auto _ : state)
        benchmark::DoNotOptimize(TRtfWriter::write(&document));
}
BENCHMARK(BM_WriteLetter1MB)->Unit(benchmark::kMillisecond);

// One key typed in the middle of a 100-page note in the shown notepad: the key event, the
// layout it causes and the repaint.
void BM_TypeIn100PageNote(benchmark::State &state)
{
    TfrmEdytor notepad;
    notepad.resize(900, 700);
    // A page holds about 45 lines of 80 characters; this letter's RTF is half markup.
    notepad.frame()->Editor()->setRTFText(QString::fromLatin1(letter(100 * 45 * 80 * 3 / 2)));
    notepad.show();
    QApplication::processEvents();
    TZELTORichEdit *editor = notepad.frame()->Editor();
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(editor->document()->characterCount() / 2);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
    editor->setFocus();
    QApplication::processEvents();
    state.counters["pages"] = editor->document()->characterCount() / (45.0 * 80);
    int typed = 0;
    for (auto _ : state) {
        const char16_t c = (++typed % 20 == 0) ? u' ' : u"ąęółżźćńśabcdefgh"[typed % 17];
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(editor, &press);
        editor->viewport()->repaint();
    }
}
BENCHMARK(BM_TypeIn100PageNote)->Unit(benchmark::kMillisecond);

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
