// The template designer driven like a user: the mouse moves an object, the arrow keys move
// and size it, the tool bar adds one, undo takes changes back, and what is saved is what the
// next print shows. The preview of a template is the page engine's preview.

#include "common/user_interface.h"
#include "printing/page_background.h"
#include "printing/report_template_engine.h"
#include "printing/ui/preview_window.h"
#include "printing/ui/template_designer_window.h"
#include "printing/ui/template_page_view.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Copies the template from the source tree, found through the environment variable, into the test
// directory and returns the copy's path, so a test that saves never writes over the original. A
// failed open is only recorded as a failure, and the test goes on with whatever was read.
QString demoTemplate(const TTestDir &dir)
{
    QFile source(qEnvironmentVariable("PAPYRA_SOURCE_DIR") + u"/data/Druki/zestawienie_vat.fr3"_s);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    return dir.write(u"zestawienie_vat.fr3"_s, source.readAll());
}

// Searches every page in order and returns the first object with that name, or nullptr when there
// is none. The pointer points into t, so use it only while t is left unchanged.
const TTemplateObject *findObject(const TReportTemplate &t, const QString &name)
{
    for (const TTemplatePage &p : t.pages)
        for (const TTemplateObject &o : p.objects)
            if (o.name == name)
                return &o;
    return nullptr;
}

// Sends a synthetic mouse event straight to the widget, at a point in its own coordinates. Moves
// carry no triggering button and presses and releases carry the left one, while buttons is the
// state held during the event. sendEvent delivers the event at once, so the designer has reacted
// before the next line of the test runs.
void mouse(QWidget *w, QEvent::Type type, const QPointF &at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses, then moves in four quarter steps, then releases. For example, from (100, 100) to (140,
// 120) the moves land on (110, 105), (120, 110), (130, 115) and (140, 120). The last move reaches
// the target before the release.
void drag(QWidget *w, const QPointF &from, const QPointF &to)
{
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i)
        mouse(w, QEvent::MouseMove, from + (to - from) * i / 4, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Loads the file into a fresh engine, gives it fixed values for the variables the template reads,
// prepares the report and returns its dump. Calling it on the same file before and after a save
// gives two dumps that differ only by what the designer changed.
QStringList dumpOf(const QString &file)
{
    TReportTemplateEngine engine;
    EXPECT_TRUE(engine.LoadFromFile(file)) << engine.lastError().toStdString();
    // Values are given as expression text: some are quoted strings and some are bare.
    for (const auto &[n, v] : std::vector<std::pair<QString, QString>>{
             {u"shaddows"_s, u"True"_s}, {u"wer"_s, u"'Papyra 4.00'"_s}, {u"1"_s, u"1234567890"_s}, {u"2"_s, u"'Firma'"_s},
             {u"3"_s, u"1"_s}, {u"4"_s, u"2026"_s}, {u"31"_s, u"''"_s}, {u"33"_s, u"''"_s}})
        engine.SetVariable(n, v);
    // Every one of these variables gets the same quoted placeholder.
    for (int i : {10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 30, 32, 40, 41})
        engine.SetVariable(QString::number(i), u"'-,--'"_s);
    EXPECT_TRUE(engine.PrepareReport()) << engine.lastError().toStdString();
    return engine.Dump();
}

TEST(TemplateDesigner, MouseMovesAnObjectAndTheSavedTemplatePrintsItMoved)
{
    TTestDir dir;
    const QString file = demoTemplate(dir);
    const QStringList before = dumpOf(file);
    // This checks the starting point. If the template's layout ever changes, the test stops here
    // instead of failing later with a misleading diff.
    ASSERT_TRUE(before.contains(u"text 16.50 44.00 \"123-45-67-890\""_s)) << before.join(u'\n').toStdString();

    TTemplateDesignerWindow window(file);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(window.loaded());
    EXPECT_EQ(window.windowTitle(), u"Edycja szablonu wydruku - zestawienie_vat.fr3"_s);
    TTemplatePageView *view = window.pageView();
    // objects refers into the window's template. The test keeps the index and reads the object
    // again after the drag, instead of holding on to the iterator.
    const auto &objects = window.reportTemplate().pages[0].objects;
    const auto it = std::find_if(objects.begin(), objects.end(), [](const TTemplateObject &o) { return o.name == u"Nip"_s; });
    ASSERT_NE(it, objects.end());
    const int index = int(it - objects.begin());
    // Grab the text near its left edge (right of the label's frame) and drag it 20 mm right
    // and 10 mm down.
    const QPointF grab = view->objectRect(index).center();
    // The offset is in millimetres and scale() turns it into widget pixels. After the save, the
    // dump's text should move by the same 20 and 10: from 16.50 to 36.50 and from 44.00 to 54.00.
    drag(view, grab, grab + QPointF(20, 10) * view->scale());
    EXPECT_EQ(view->selected(), index);
    // The model itself moved, not only what the view draws.
    EXPECT_EQ(window.reportTemplate().pages[0].objects[size_t(index)].rect.topLeft(), QPointF(26, 44));
    EXPECT_TRUE(window.modified());
    EXPECT_TRUE(window.windowTitle().endsWith(u" *"_s));
    // The inspector follows the object the mouse moved.
    EXPECT_EQ(window.findChild<QDoubleSpinBox *>(u"objectX"_s)->value(), 26);

    // F2 saves the template, and a successful save clears the modified flag.
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_FALSE(window.modified());
    const QStringList after = dumpOf(file);
    EXPECT_FALSE(after.contains(u"text 16.50 44.00 \"123-45-67-890\""_s));
    EXPECT_TRUE(after.contains(u"text 36.50 54.00 \"123-45-67-890\""_s)) << after.join(u'\n').toStdString();
    // Nothing else changed.
    QStringList rest = after;
    // Each dump drops its one moved line, and the remaining lines must match in the same order. So
    // the drag changed that object and nothing else.
    rest.removeAll(u"text 36.50 54.00 \"123-45-67-890\""_s);
    QStringList restBefore = before;
    restBefore.removeAll(u"text 16.50 44.00 \"123-45-67-890\""_s);
    EXPECT_EQ(rest, restBefore);
}

// An office fits a values-only template to its own paper: a scan of the paper goes under
// the page at its true size, a field is dragged onto its box and saved. The print puts the
// field at its new place and never prints the scan.
TEST(TemplateDesigner, AScanUnderThePageFitsFieldsToThePaperAndNeverPrints)
{
    TTestDir dir;
    QFile source(qEnvironmentVariable("PAPYRA_SOURCE_DIR") + u"/data/Druki/pit5_nadruk.fr3"_s);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString file = dir.write(u"pit5_nadruk.fr3"_s, source.readAll());
    // An A4 page scanned at 150 dpi: 1240 x 1754 dots, black where a box of the paper is.
    QImage scan(1240, 1754, QImage::Format_RGB32);
    scan.fill(Qt::white);
    scan.setDotsPerMeterX(5906);
    scan.setDotsPerMeterY(5906);
    {
        QPainter p(&scan);
        // The box covers dots 600 to 800 across and 800 to 900 down, so its centre is at dot (700,
        // 850).
        p.fillRect(QRect(600, 800, 200, 100), Qt::black);
    }
    ASSERT_TRUE(scan.save(dir.path() + u"skan.png"_s));

    // Both prints, before and after the edit, get the same two values.
    const auto values = [](TReportTemplateEngine &engine) {
        engine.SetVariable(u"19"_s, u"36000"_s);
        engine.SetVariable(u"1"_s, u"'123-456-32-18'"_s);
    };
    TReportTemplateEngine original;
    ASSERT_TRUE(original.LoadFromFile(file));
    values(original);
    ASSERT_TRUE(original.PrepareReport());
    const QStringList before = original.Dump();

    TTemplateDesignerWindow window(file);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TTemplatePageView *view = window.pageView();
    // The next file dialog returns this path without asking.
    DialogSeam::presetFileName(dir.path() + u"skan.png"_s);
    window.findChild<QAction *>(u"actBackground"_s)->trigger();
    // Only the file name is stored, because the scan lies beside the template.
    EXPECT_EQ(window.reportTemplate().pages[0].background, u"skan.png"_s) << "a scan beside the template goes without its folder";
    ASSERT_FALSE(view->scan().isNull());
    // The scan lies at its true size: its box, 101.6 mm from the paper's left edge and
    // 135.5 mm from its top, shows dark under the page at that place.
    QCoreApplication::processEvents();
    const QImage shown = view->grab().toImage();
    // 700 / 150 × 25.4 ≈ 118.5 mm and 850 / 150 × 25.4 ≈ 143.9 mm is the box's centre on the
    // paper. A grey level below 200 counts as dark.
    const QPointF boxCentre = view->toWidget(QPointF(700 / 150.0 * 25.4, 850 / 150.0 * 25.4)); // margins are 0
    EXPECT_LT(qGray(shown.pixel(boxCentre.toPoint())), 200);
    // (50, 200) mm falls at dot (295, 1181) of the scan, which is white, so the view must show it
    // light.
    EXPECT_GT(qGray(shown.pixel(view->toWidget(QPointF(50, 200)).toPoint())), 200);

    const auto &objects = window.reportTemplate().pages[0].objects;
    const auto it = std::find_if(objects.begin(), objects.end(), [](const TTemplateObject &o) { return o.name == u"Poz19"_s; });
    ASSERT_NE(it, objects.end());
    const int index = int(it - objects.begin());
    // The starting rectangle is copied by value before the drag changes the object.
    const QRectF start = it->rect;
    const QPointF grab = view->objectRect(index).center();
    drag(view, grab, grab + QPointF(10, 5) * view->scale());
    // The mouse places on the designer's half-millimetre grid.
    const QPointF moved = window.reportTemplate().pages[0].objects[size_t(index)].rect.topLeft() - start.topLeft();
    EXPECT_NEAR(moved.x(), 10, 0.25);
    EXPECT_NEAR(moved.y(), 5, 0.25);
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_FALSE(window.modified());

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved XML names the scan.
    EXPECT_TRUE(saved.readAll().contains("background=\"skan.png\""));
    TReportTemplateEngine engine;
    ASSERT_TRUE(engine.LoadFromFile(file)) << engine.lastError().toStdString();
    values(engine);
    ASSERT_TRUE(engine.PrepareReport());
    const QStringList after = engine.Dump();
    // No picture or image line may appear in the dump, which shows the scan is for design only.
    for (const QString &line : after)
        EXPECT_FALSE(line.startsWith(u"picture"_s) || line.startsWith(u"image"_s)) << line.toStdString();
    // Reads x and y from a line such as text 16.50 44.00 "…", where fields 1 and 2 are the
    // coordinates. When no text line ends with that quoted text, it returns (-1, -1).
    const auto textAt = [](const QStringList &dump, const QString &text) {
        for (const QString &line : dump)
            if (line.startsWith(u"text "_s) && line.endsWith(u'"' + text + u'"'))
                return QPointF(line.section(u' ', 1, 1).toDouble(), line.section(u' ', 2, 2).toDouble());
        return QPointF(-1, -1);
    };
    const QPointF was = textAt(before, u"36 000,00"_s);
    const QPointF now = textAt(after, u"36 000,00"_s);
    ASSERT_NE(was, QPointF(-1, -1)) << before.join(u'\n').toStdString();
    // The printed text moves by exactly the shift the model recorded.
    EXPECT_NEAR(now.x() - was.x(), moved.x(), 0.01);
    EXPECT_NEAR(now.y() - was.y(), moved.y(), 0.01);
    // The field that was not dragged prints where it did before.
    EXPECT_EQ(textAt(after, u"123-456-32-18"_s), textAt(before, u"123-456-32-18"_s));
    // Everything else prints as before: the scan adds nothing to the pages.
    EXPECT_EQ(after.size(), before.size());

    // Taken away again, and undone.
    window.findChild<QAction *>(u"actRemoveBackground"_s)->trigger();
    // Removing the background clears both the stored name and the loaded scan, and undo brings
    // both back.
    EXPECT_TRUE(view->scan().isNull());
    EXPECT_TRUE(window.reportTemplate().pages[0].background.isEmpty());
    window.undo();
    EXPECT_EQ(window.reportTemplate().pages[0].background, u"skan.png"_s);
    EXPECT_FALSE(view->scan().isNull());
}

// A page of a PDF scan is shown at the page's size; a PDF without the page or a file that is
// no picture is refused with a message, and the page keeps what it had.
TEST(TemplateDesigner, PdfScansAndFilesThatAreNoScan)
{
    TTestDir dir;
    {
        // Writes a one-page A5 PDF at 72 dpi with a black square in its corner.
        QPdfWriter pdf(dir.path() + u"skan.pdf"_s);
        pdf.setPageSize(QPageSize(QPageSize::A5));
        pdf.setResolution(72);
        QPainter p(&pdf);
        p.fillRect(QRect(0, 0, 100, 100), Qt::black);
    }
    TPageBackground background;
    QString error;
    ASSERT_TRUE(LoadPageBackground(dir.path() + u"skan.pdf"_s, 1, background, error)) << error.toStdString();
    // A5 is 148 by 210 mm. Drawn at 150 dpi its width is 148 / 25.4 × 150 ≈ 874 pixels, checked to
    // within 2.
    EXPECT_NEAR(background.sizeMM.width(), 148, 0.5);
    EXPECT_NEAR(background.sizeMM.height(), 210, 0.5);
    EXPECT_NEAR(background.image.width(), 148 / 25.4 * 150, 2);
    // Asking for page 2 of a one-page PDF fails, and the message names both the page asked for and
    // the page count.
    EXPECT_FALSE(LoadPageBackground(dir.path() + u"skan.pdf"_s, 2, background, error));
    EXPECT_EQ(error, u"Plik PDF tła nie ma strony 2 (ma stron: 1)."_s);
    // These bytes are no image, so loading the file must fail.
    dir.write(u"notatka.png"_s, QByteArray("not a picture at all"));
    EXPECT_FALSE(LoadPageBackground(dir.path() + u"notatka.png"_s, 1, background, error));
    // A file that does not exist fails too, and the message gives only its file name.
    EXPECT_FALSE(LoadPageBackground(dir.path() + u"brak.png"_s, 1, background, error));
    EXPECT_EQ(error, u"Nie można odczytać pliku tła brak.png."_s);

    const QString file = demoTemplate(dir);
    TTemplateDesignerWindow window(file);
    window.show();
    // Clears the recorded message boxes so that exactly one can be counted.
    DialogSeam::clear();
    DialogSeam::presetFileName(dir.path() + u"notatka.png"_s);
    window.findChild<QAction *>(u"actBackground"_s)->trigger();
    // A refused file leaves the page without a background, the window unmodified, and one error
    // box shown.
    EXPECT_TRUE(window.reportTemplate().pages[0].background.isEmpty());
    EXPECT_FALSE(window.modified());
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes().first().kind, int(bkError));
    DialogSeam::presetFileName(dir.path() + u"skan.pdf"_s);
    window.findChild<QAction *>(u"actBackground"_s)->trigger();
    EXPECT_EQ(window.reportTemplate().pages[0].background, u"skan.pdf"_s);
    // A PDF background remembers which of its pages is shown.
    EXPECT_EQ(window.reportTemplate().pages[0].backgroundPage, 1);
    EXPECT_FALSE(window.pageView()->scan().isNull());
    DialogSeam::clear();
}

TEST(TemplateDesigner, KeysInspectorToolsAndUndo)
{
    TTestDir dir;
    const QString file = demoTemplate(dir);
    TTemplateDesignerWindow window(file);
    window.show();
    TTemplatePageView *view = window.pageView();
    // selectObject returns false when no object has the name.
    ASSERT_TRUE(window.selectObject(u"Rok"_s));
    // A full copy of the template as it was read, for the comparison after every change is undone.
    const TReportTemplate original = window.reportTemplate();
    // The object is copied as soon as it is found, so each call sees the current model. Call it
    // only while Rok exists.
    auto rok = [&] { return *findObject(window.reportTemplate(), u"Rok"_s); };
    const QRectF start = rok().rect;

    view->setFocus();
    // Each plain arrow key moves the object by 1 mm. Up lowers y, so Right, Right, Up gives (+2,
    // -1).
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(rok().rect, start.translated(2, -1));
    // With Shift held, the arrow keys grow the object instead of moving it: the width and height
    // each grow by 1 and the position stays where it was.
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(rok().rect, QRectF(start.topLeft() + QPointF(2, -1), start.size() + QSizeF(1, 1)));

    // The inspector edits the selected object.
    auto *x = window.findChild<QDoubleSpinBox *>(u"objectX"_s);
    EXPECT_EQ(x->value(), start.x() + 2);
    // Setting the spin box writes to the model at once.
    x->setValue(100);
    EXPECT_EQ(rok().rect.x(), 100);

    // Undo takes back one change after another, to the template as it was read.
    window.undo();
    EXPECT_EQ(rok().rect.x(), start.x() + 2);
    // Undoing everything that can be undone gives back a template equal to the one that was read.
    while (window.canUndo())
        window.undo();
    EXPECT_EQ(window.reportTemplate(), original);

    // Delete removes it; undo brings it back.
    ASSERT_TRUE(window.selectObject(u"Rok"_s));
    view->setFocus();
    // Delete removes the selected object, which needs the view to have focus.
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(findObject(window.reportTemplate(), u"Rok"_s), nullptr);
    window.undo();
    EXPECT_NE(findObject(window.reportTemplate(), u"Rok"_s), nullptr);

    // The tool bar adds a text where the page is clicked.
    window.findChild<QAction *>(u"actAddText"_s)->trigger();
    const QPointF at = view->toWidget(QPointF(50, 150));
    mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    const TTemplateObject *added = findObject(window.reportTemplate(), u"Tekst1"_s);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->kind, TTemplateObjectKind::Text);
    EXPECT_EQ(added->rect, QRectF(50, 150, 40, 6));
    EXPECT_EQ(added->fontName, u"Arial"_s);

    // Closing with changes asks; No leaves the file as it was.
    DialogSeam::clear();
    DialogSeam::presetBoxAnswer(mrNo);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's bytes are kept from before closing, to prove later that nothing was written.
    const QByteArray bytes = f.readAll();
    f.close();
    // Closing a modified window asks a question. The preset answer No closes without saving.
    window.reject();
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, u"Szablon wydruku został zmieniony. Zapisać zmiany?"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

// Editing one property in the inspector leaves every colour the user did not touch exactly
// as the file had it, transparency included; a colour typed with transparency keeps it.
TEST(TemplateDesigner, InspectorKeepsTransparentColours)
{
    TTestDir dir;
    // Colours in the #AARRGGBB form carry transparency, while the rectangle's fill is a plain
    // colour name.
    const QString file = dir.write(u"kolory.fr3"_s, R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Kolory"><page>
<text name="Znak" x="10" y="10" width="50" height="10" color="#80102030" fill="#40ff0000" frame="all" frame-color="#c000ff00">a</text>
<rect name="Tlo" x="10" y="30" width="50" height="10" fill="red"/>
</page></report>
)");
    TTemplateDesignerWindow window(file);
    window.show();
    ASSERT_TRUE(window.loaded());
    ASSERT_TRUE(window.selectObject(u"Znak"_s));
    auto *fill = window.findChild<QLineEdit *>(u"objectFill"_s);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->text(), u"#40ff0000"_s);
    // Edits to other properties of both objects, so the colours the user did not touch pass
    // through the inspector.
    window.findChild<QDoubleSpinBox *>(u"objectX"_s)->setValue(20);
    ASSERT_TRUE(window.selectObject(u"Tlo"_s));
    window.findChild<QDoubleSpinBox *>(u"objectY"_s)->setValue(40);
    ASSERT_TRUE(window.selectObject(u"Znak"_s));
    window.findChild<QLineEdit *>(u"objectFrameColor"_s)->setText(u"#200000ff"_s);
    // setText does not emit editingFinished, so the signal is emitted by hand for the inspector to
    // take the typed colour.
    window.findChild<QLineEdit *>(u"objectFrameColor"_s)->editingFinished();
    ASSERT_TRUE(window.save());

    TReportTemplate saved;
    QString error;
    ASSERT_TRUE(saved.load(file, error)) << error.toStdString();
    const TTemplateObject *text = findObject(saved, u"Znak"_s);
    const TTemplateObject *rect = findObject(saved, u"Tlo"_s);
    ASSERT_TRUE(text && rect);
    EXPECT_EQ(text->rect.x(), 20);
    // Every colour the user did not touch must equal the file's value, alpha included.
    EXPECT_EQ(text->fill, QColor::fromString(u"#40ff0000"_s));
    EXPECT_EQ(text->fontColor, QColor::fromString(u"#80102030"_s));
    EXPECT_EQ(text->frameColor, QColor::fromString(u"#200000ff"_s));
    EXPECT_EQ(rect->rect.y(), 40);
    EXPECT_EQ(rect->fill, QColor(Qt::red));
}

// The notes a template's author left as XML comments survive the designer's save, each
// before what it was written before.
TEST(TemplateDesigner, SaveKeepsTheFilesComments)
{
    TTestDir dir;
    // Comments sit at the top level, inside report, inside page and just before the end.
    const QString file = dir.write(u"uwagi.fr3"_s, R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- szablon działu kadr -->
<report name="Uwagi">
  <!-- strona pierwsza: nagłówek -->
  <page>
    <!-- pole 4: rok -->
    <text name="Rok" x="10" y="10" width="50" height="10">[&lt;4&gt;]</text>
    <text name="Inny" x="10" y="30" width="50" height="10">b</text>
  </page>
  <!-- koniec -->
</report>
)");
    {
        TTemplateDesignerWindow window(file);
        window.show();
        ASSERT_TRUE(window.selectObject(u"Inny"_s));
        window.findChild<QDoubleSpinBox *>(u"objectX"_s)->setValue(20);
        ASSERT_TRUE(window.save());
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(f.readAll());
    const QStringList order = {u"<!-- szablon działu kadr -->"_s, u"<!-- strona pierwsza: nagłówek -->"_s, u"<page"_s,
                               u"<!-- pole 4: rok -->"_s, u"name=\"Rok\""_s, u"name=\"Inny\""_s, u"<!-- koniec -->"_s,
                               u"</report>"_s};
    // Each piece is searched from where the previous one was found, so a missing piece or one out
    // of order fails. std::max keeps the start from moving back when indexOf returns -1.
    qsizetype at = 0;
    for (const QString &piece : order) {
        const qsizetype found = saved.indexOf(piece, at);
        EXPECT_GE(found, at) << piece.toStdString() << '\n' << saved.toStdString();
        at = std::max(at, found);
    }
    TReportTemplate back;
    QString error;
    ASSERT_TRUE(back.load(file, error)) << error.toStdString();
    // The edit itself was saved as well.
    EXPECT_EQ(findObject(back, u"Inny"_s)->rect.x(), 20);
}

// Undo takes back a typed word at a time, and a field edit as one step.
TEST(TemplateDesigner, UndoStepsAreWordsAndFieldEdits)
{
    TTestDir dir;
    const QString file = demoTemplate(dir);
    TTemplateDesignerWindow window(file);
    window.show();
    ASSERT_TRUE(window.selectObject(u"Rok"_s));
    auto text = [&] { return findObject(window.reportTemplate(), u"Rok"_s)->text; };
    const QString original = text();
    auto *edit = window.findChild<QPlainTextEdit *>(u"objectText"_s);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    // Typed at the end of the text, the keys append one after another, and each key updates the
    // model.
    QTest::keyClicks(edit, u" rok podatkowy"_s);
    EXPECT_EQ(text(), original + u" rok podatkowy"_s);
    auto *x = window.findChild<QDoubleSpinBox *>(u"objectX"_s);
    x->setValue(x->value() + 5);

    // The first undo takes back the field edit as one step, so the text stays as typed.
    window.undo();
    EXPECT_EQ(text(), original + u" rok podatkowy"_s);
    // Then the typing comes back a word at a time: first "podatkowy", then "rok ", then the
    // leading space.
    window.undo();
    EXPECT_EQ(text(), original + u" rok "_s);
    window.undo();
    EXPECT_EQ(text(), original + u" "_s);
    window.undo();
    EXPECT_EQ(text(), original);
}

TEST(TemplateDesigner, NewTemplateDefaultsAndBadTemplates)
{
    TTestDir dir;
    // A path to a file that does not exist yet opens a new template.
    const QString file = dir.file(u"nowy.fr3"_s);
    {
        TTemplateDesignerWindow window(file);
        window.show();
        const TTemplatePage &page = window.reportTemplate().pages.at(0);
        // A new template is A4 portrait with 10 mm margins on every side.
        EXPECT_EQ(page.paper, u"A4"_s);
        EXPECT_EQ(page.orientation, TTemplateOrientation::Portrait);
        EXPECT_EQ(QList<double>({page.marginLeft, page.marginTop, page.marginRight, page.marginBottom}),
                  QList<double>({10, 10, 10, 10}));
        window.findChild<QAction *>(u"actAddCheckBox"_s)->trigger();
        const QPointF at = window.pageView()->toWidget(QPointF(5, 5));
        mouse(window.pageView(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(window.pageView(), QEvent::MouseButtonRelease, at, Qt::NoButton);
        // The saved file must hold exactly the one check box, and the first check box gets the
        // name Pole1.
        ASSERT_TRUE(window.save());
    }
    TReportTemplate saved;
    QString error;
    ASSERT_TRUE(saved.load(file, error)) << error.toStdString();
    ASSERT_EQ(saved.pages.size(), 1u);
    ASSERT_EQ(saved.pages[0].objects.size(), 1u);
    EXPECT_EQ(saved.pages[0].objects[0].kind, TTemplateObjectKind::CheckBox);
    EXPECT_EQ(saved.pages[0].objects[0].name, u"Pole1"_s);

    // A file that is no template is not opened, and not touched.
    const QString bad = dir.write(u"zly.fr3"_s, "<report><page><wykres/></page></report>");
    DialogSeam::clear();
    TTemplateDesignerWindow broken(bad);
    EXPECT_FALSE(broken.loaded());
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].kind, bkError);
    EXPECT_TRUE(DialogSeam::shownBoxes()[0].text.contains(u"Nieznany rodzaj obiektu „wykres”"_s));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<report><page><wykres/></page></report>"));

    // A picture file that is no picture is refused when it is added.
    const QString notPicture = dir.write(u"obraz.png"_s, "to nie jest obraz");
    TTemplateDesignerWindow window(file);
    window.show();
    DialogSeam::clear();
    DialogSeam::presetFileName(notPicture);
    window.findChild<QAction *>(u"actAddPicture"_s)->trigger();
    const QPointF at = window.pageView()->toWidget(QPointF(50, 50));
    mouse(window.pageView(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(window.pageView(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    // Only the check box saved earlier is on the page.
    EXPECT_EQ(window.reportTemplate().pages[0].objects.size(), 1u);
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, u"Plik obraz.png nie jest obrazem, który program umie odczytać."_s);
}

// The preview of a template is the page engine's preview window with the prepared pages.
class TCapturingUi : public TPrintUi
{
public:
    // Records the page count and the dump, opens the real preview form, and renders the first page
    // at scale 1.0 for pixel checks.
    void showPreview(TMWPrintObject &engine) override
    {
        pages = engine.totalPages();
        dump = engine.Dump();
        TPreviewForm form(engine);
        form.show();
        firstPage = engine.RenderPageImage(0, 1.0);
    }
    // These hooks ask nothing and return false, so nothing waits for a user.
    bool askPageRange(TMWPrintObject &, TPrintRequest &) override { return false; }
    void showProgress(TMWPrintObject &, const QString &, bool) override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    bool setupPrinter(TPrinterSettings &) override { return false; }

    int pages = 0;
    QStringList dump;
    QImage firstPage;
};

TEST(TemplateDesigner, PreviewShowsTheDocumentThroughTheTemplate)
{
    TTestDir dir;
    const QString file = demoTemplate(dir);
    TCapturingUi ui;
    // The engine reports to this user interface.
    TReportTemplateEngine engine(TPrintSetup{&ui, nullptr});
    ASSERT_TRUE(engine.LoadFromFile(file));
    engine.SetVariable(u"shaddows"_s, u"True"_s);
    engine.SetVariable(u"wer"_s, u"'Papyra 4.00'"_s);
    // Variable 2 gets a name to look for in the dump, and every other variable gets the
    // placeholder.
    for (int i : {1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 30, 31, 32, 33, 40, 41})
        engine.SetVariable(QString::number(i), i == 2 ? u"'Kowalski i Syn'"_s : u"'-,--'"_s);
    // ShowPreview ends in TCapturingUi::showPreview, which fills ui.
    ASSERT_TRUE(engine.ShowPreview()) << engine.lastError().toStdString();
    EXPECT_EQ(ui.pages, 2);
    EXPECT_TRUE(ui.dump.join(u'\n').contains(u"\"Kowalski i Syn\""_s));
    ASSERT_FALSE(ui.firstPage.isNull());
    // The dark title band is drawn at the top of the page.
    EXPECT_LT(qGray(ui.firstPage.pixel(567, 91)), 100);
    EXPECT_GT(qGray(ui.firstPage.pixel(567, 300)), 200);
}

} // namespace

// The designer works from the keyboard: Tab walks the controls in reading order.
TEST(TemplateDesigner, KeyboardAlone)
{
    TTestDir dir;
    const QString file = demoTemplate(dir);
    TTemplateDesignerWindow window(file);
    // A fixed size keeps the screenshot and the layout the Tab walk checks the same from run to
    // run.
    window.resize(1100, 750);
    window.show();
    ASSERT_TRUE(window.selectObject(u"Rok"_s));
    // Makes the window active so that focus and Tab keys reach it.
    QApplication::setActiveWindow(&window);
    window.pageView()->setFocus();
    QApplication::processEvents();
    SaveScreenshot(&window, u"template_designer"_s);
    ExpectTabWalkInReadingOrder(&window, "TTemplateDesignerWindow");
}
