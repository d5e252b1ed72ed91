// The print manager as a user meets it: F8 in a form opens it, pages and options decide
// what the script prints, the settings menu reaches the calibration and the script editor,
// and the options outlive the window.

#include "print_manager_service.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/ini_file.h"
#include "common/user_interface.h"
#include "documents/base_form.h"
#include "documents/form_categories.h"
#include "forms/form_creator.h"
#include "forms/form_factory.h"
#include "forms/standard_classes.h"
#include "printing/print_setup.h"
#include "printing/printers.h"
#include "printing/template_reports.h"
#include "printing/ui/calibration_window.h"
#include "printing/ui/print_manager_window.h"
#include "printing/ui/print_user_interface.h"
#include "printing/ui/script_editor_window.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs body on the next modal window of class W once it is up (the caller then opens it
// and is blocked until it closes).
template <class W>
void whenShown(std::function<void(W *)> body)
{
    // The timer is on the heap because it must outlive this call and run inside the modal loop the
    // caller opens next. deleteLater frees it after its last tick.
    auto *timer = new QTimer;
    // Copies of the lambda share one counter. 500 tries at 10 ms give about five seconds before
    // the test fails instead of hanging.
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, body, tries] {
        // The cast skips any other modal window, such as the outer print manager while a nested
        // calibration window is not yet up.
        W *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!window && ++*tries < 500)
            return;
        // Stops on success and on giving up alike, so the body runs at most once.
        timer->stop();
        timer->deleteLater();
        if (!window) {
            ADD_FAILURE() << "the window " << W::staticMetaObject.className() << " did not show";
            return;
        }
        // Makes the window active, so the key presses the body sends reach it and its focus
        // widget.
        QApplication::setActiveWindow(window);
        // The body runs inside the modal window's own event loop, while the caller's exec or key
        // press is still blocked.
        body(window);
    });
    timer->start();
}

// Sends the key to the focused control when that control belongs to the window, as a user's key
// would go; otherwise it goes to the window itself.
void press(QWidget *window, int key)
{
    QWidget *target = QApplication::focusWidget() && QApplication::focusWidget()->window() == window
                        ? QApplication::focusWidget()
                        : window;
    QTest::keyClick(target, Qt::Key(key));
}

// The texts a recorded run wrote, one list per page.
QList<QStringList> textsByPage(const QStringList &dump)
{
    // Matches dump lines of the form: text, two non-space tokens, then a quoted string; the quoted
    // part is captured.
    static const QRegularExpression text(QStringLiteral(R"re(^text \S+ \S+ "(.*)"$)re"));
    // Each "page " line starts a new list. A text seen before the first page line is dropped by
    // the isEmpty check. For example, the lines page, text 20 20 "a ", page give [["a"], []].
    QList<QStringList> pages;
    for (const QString &line : dump) {
        if (line.startsWith(QLatin1String("page ")))
            pages.append(QStringList());
        else if (const QRegularExpressionMatch m = text.match(line); m.hasMatch() && !pages.isEmpty())
            pages.last() << m.captured(1).trimmed();
    }
    return pages;
}

// A three-page script. Page 1 writes 'pierwsza ' followed by field 1, page 2 fixed text, page 3
// 'trzecia ' followed by field 2, then a second line with field 3. Lines end in CRLF.
const QString kThreePages = QStringLiteral("NAME=Trzy strony\r\nPAGE 0,0\r\nT=20,20|STR 'pierwsza '+[1]\r\n"
                                           "PAGE 0,0\r\nT=20,20|druga\r\nPAGE 0,0\r\nT=20,20|STR 'trzecia '+[2]\r\n"
                                           "T=20,30|[3]\r\n");

// Windows the print runner opens, answered by the test: the preview records the caption
// the print manager shows while it runs.
struct TWatchingUi : TPrintUi
{
    // Must be set before any preview runs, because showPreview reads its title.
    QWidget *watched = nullptr;
    QStringList captions;
    // The preview opens while the run is still in progress, so the title recorded here is the
    // caption shown during the run.
    void showPreview(TMWPrintObject &) override { captions << watched->windowTitle(); }
    // Accepts the page range without asking. setupPrinter returns false, so the printer setup is
    // declined.
    bool askPageRange(TMWPrintObject &, TPrintRequest &) override { return true; }
    void showProgress(TMWPrintObject &, const QString &, bool) override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    bool setupPrinter(TPrinterSettings &) override { return false; }
};

// A report engine that logs what the print manager asks of it.
struct TReportLog
{
    // calls keeps every request in order; printed and previewed hold the options of the last print
    // and the last preview.
    QStringList calls;
    TTemplatePrintOptions printed;
    TTemplatePrintOptions previewed;
};

class TLoggingReports : public ITemplateReports
{
public:
    // The log is shared, so the test still reads it after the print manager has destroyed the
    // engine the factory made.
    explicit TLoggingReports(std::shared_ptr<TReportLog> log) : m_log(std::move(log)) {}
    bool LoadFromFile(const QString &fileName) override
    {
        // Only the file name is logged, so expectations do not depend on the temporary directory's
        // path.
        m_log->calls << QStringLiteral("load ") + QFileInfo(fileName).fileName();
        return true;
    }
    QString LastError() const override { return QString(); }
    QString ReportName() const override { return QStringLiteral("Raport próbny"); }
    void ClearVariables() override { m_log->calls << QStringLiteral("clear"); }
    void SetVariable(const QString &name, const QString &expression) override
    {
        m_log->calls << name + QLatin1Char('=') + expression;
    }
    bool PrepareReport() override
    {
        m_log->calls << QStringLiteral("prepare");
        return true;
    }
    bool PrintPreparedReport(const TTemplatePrintOptions &options) override
    {
        m_log->calls << QStringLiteral("print");
        m_log->printed = options;
        return true;
    }
    void ShowPreparedReport(QWidget *, const TTemplatePrintOptions &options) override
    {
        m_log->calls << QStringLiteral("preview");
        m_log->previewed = options;
    }
    bool ExportPdf(const QString &) override { return false; }
    bool ExportJpeg(const QString &) override { return false; }
    bool DesignReport(QWidget *, const QString &fileName) override
    {
        m_log->calls << QStringLiteral("design ") + QFileInfo(fileName).fileName();
        return true;
    }

private:
    std::shared_ptr<TReportLog> m_log;
};

class PrintManager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterStandardClasses();
        // Removing the stored settings makes every test start from the defaults that the options
        // test checks as never stored.
        QFile::remove(TPrintJob::settingsFile());
    }
    void TearDown() override
    {
        // Undoes the registrations, so no destroyed manager stays registered as the print service
        // and no logging factory reaches the next test.
        RegisterPrintService(nullptr);
        TemplateReports::SetFactory({});
    }

    // A script written as Windows-1250 into the test's directory.
    QString script(const QString &name, const QString &text) { return m_dir.write(name, Cp1250::encode(text)); }

    // A manager that records its prints instead of sending them to a printer.
    static void recordOnly(TfrmPrintManager &manager)
    {
        // Record-only mode writes each run into Dump instead of sending it to a printer. Progress
        // is off so no extra window appears.
        manager.scriptPrinter().Engine().setOutputMode(TMWPrintObject::omRecordOnly);
        manager.scriptPrinter().Engine().setShowProgress(false);
    }

    // Feeds the manager the values a form passes to it. PrepareToShow is called last, after all of
    // them are set.
    static void openWith(TfrmPrintManager &manager, const QString &layout, int pages, const QString &data)
    {
        manager.SetDescription(QStringLiteral("Próba"));
        manager.SetPageCount(pages);
        manager.SetPrintData(data);
        manager.SetLayoutFile(layout);
        manager.PrepareToShow();
    }

    // Holds the scripts and reports each test writes; a fresh one exists per test.
    TTestDir m_dir;
};

// F8 in the form opens the manager modally. The body registered with whenShown acts inside it and
// closes it, and only then does the form's key press return.
TEST_F(PrintManager, F8InAFormOpensItAndPage2SwitchedOffPrintsPages1And3)
{
    TfrmPrintManager manager;
    recordOnly(manager);
    RegisterPrintService(&manager);
    TZeltoBaseForm form;
    TFormCreator creator;
    ASSERT_TRUE(creator.BuildFormFromData(
        &form, "<form><component class=\"TZeltoEdit\" name=\"e1\" parent=\"WorkArea\" Tag=\"1\" Left=\"10\" Top=\"10\"/>"
               "<component class=\"TZeltoEdit\" name=\"e2\" parent=\"WorkArea\" Tag=\"2\" Left=\"10\" Top=\"40\"/></form>"));
    form.setTitle(QStringLiteral("Deklaracja próbna"));
    // Three pages give three page boxes in the manager.
    form.setPageCount(3);
    form.setScriptFile(script(QStringLiteral("trzy.scr"), kThreePages));
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    // These fields feed [1] and [2] of the script.
    form.SetFieldText(1, QStringLiteral("Kowalski"));
    form.SetFieldText(2, QStringLiteral("Nowak"));

    QStringList seen;
    // Registered before F8, because press blocks until the modal manager closes.
    whenShown<TfrmPrintManager>([&](TfrmPrintManager *m) {
        seen << m->windowTitle() << m->findChild<QLineEdit *>(QStringLiteral("edtDescription"))->text();
        for (QCheckBox *box : m->pageBoxes())
            seen << box->text() + (box->isChecked() ? QStringLiteral(" on") : QStringLiteral(" off"));
        // The distance between the second and third page boxes must be 17 pixels.
        seen << QString::number(m->pageBoxes().at(2)->y() - m->pageBoxes().at(1)->y());
        // Focus starts in the layout file field.
        EXPECT_EQ(QApplication::focusWidget(), m->findChild<QLineEdit *>(QStringLiteral("edtLayoutFile")));
        // The template options stay hidden for a .scr layout.
        EXPECT_FALSE(m->templateOptionsGroup()->isVisible());
        // F8 then prints with page 2 switched off, and Esc closes the manager.
        m->pageBoxes().at(1)->setChecked(false);
        press(m, Qt::Key_F8);
        press(m, Qt::Key_Escape);
    });
    press(&form, Qt::Key_F8);

    EXPECT_EQ(seen, (QStringList{QStringLiteral("Wydruk"), QStringLiteral("Deklaracja próbna"), QStringLiteral("strona &1 on"),
                                 QStringLiteral("strona &2 on"), QStringLiteral("strona &3 on"), QStringLiteral("17")}));
    EXPECT_FALSE(manager.isVisible());
    // Page 2 is off, so two pages are recorded: page 1 with field 1 and page 3 with field 2.
    const QList<QStringList> pages = textsByPage(manager.scriptPrinter().Engine().Dump());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.at(0), QStringList{QStringLiteral("pierwsza Kowalski")});
    // value(0) is used because page 3 also writes field 3, which is empty here.
    EXPECT_EQ(pages.at(1).value(0), QStringLiteral("trzecia Nowak"));
}

TEST_F(PrintManager, MissingLayoutFileWarnsAndNothingRuns)
{
    TfrmPrintManager manager;
    recordOnly(manager);
    const QString missing = m_dir.file(QStringLiteral("brak.scr"));
    // The layout path is never written, so the file does not exist.
    openWith(manager, missing, 1, QStringLiteral("1=a"));
    manager.actPreviewExecute();
    manager.actPrintExecute();
    // Preview and print each show their own warning, which makes two boxes.
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 2);
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).kind, int(bkWarning));
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).caption, QStringLiteral("Błąd"));
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).text, QStringLiteral("Wybrany formularz nie istnieje\n") + missing);
    // Neither action ran the script.
    EXPECT_TRUE(manager.scriptPrinter().Engine().Dump().isEmpty());
}

TEST_F(PrintManager, CaptionWhileTheScriptRuns)
{
    TWatchingUi ui;
    TPrinterChoice choice;
    // The watching UI stays registered until the end of the test, so the runner's preview goes to
    // it.
    const TPrintSetupRegistration setup({&ui, &choice});
    TfrmPrintManager manager;
    ui.watched = &manager;
    manager.scriptPrinter().Engine().setShowProgress(false);
    openWith(manager, script(QStringLiteral("a.scr"), kThreePages), 3, QString());
    manager.actPreviewExecute();
    // The manager's title changes while the script runs.
    EXPECT_EQ(ui.captions, QStringList{QStringLiteral("Trwa przygotowanie wydruku...")});
    // After the run, the title is back to the normal caption.
    EXPECT_EQ(manager.windowTitle(), QStringLiteral("Wydruk"));
}

TEST_F(PrintManager, OptionsAsChosenReachTheScriptAndOutliveTheWindow)
{
    const QString layout = script(QStringLiteral("a.scr"), kThreePages);
    {
        TfrmPrintManager manager;
        recordOnly(manager);
        // The data is one n=value line per field, separated by CRLF. Fields 2 and 3 hold 0.
        openWith(manager, layout, 3, QStringLiteral("1=Kowalski\r\n2=0\r\n3=0"));
        auto *capitals = manager.findChild<QCheckBox *>(QStringLiteral("chkCapitals"));
        auto *graphics = manager.findChild<QCheckBox *>(QStringLiteral("chkGraphics"));
        auto *zero = manager.findChild<QComboBox *>(QStringLiteral("cbZeroAs"));
        // Never stored: capitals off, graphics on, "-,--".
        EXPECT_FALSE(capitals->isChecked());
        EXPECT_TRUE(graphics->isChecked());
        EXPECT_EQ(zero->currentText(), QStringLiteral("-,--"));
        // The zero text offers five choices.
        EXPECT_EQ(zero->count(), 5);
        // Chosen after the window opened, they still count for this print.
        capitals->setChecked(true);
        graphics->setChecked(false);
        zero->setCurrentText(QStringLiteral(" "));
        manager.show();
        // The window is moved so its stored position can be checked in the next window.
        manager.move(40, 50);
        manager.actPrintExecute();
        // The script printer takes graphics and zero text from the controls at print time.
        EXPECT_FALSE(manager.scriptPrinter().printGraphics());
        EXPECT_EQ(manager.scriptPrinter().zeroAs(), QStringLiteral(" "));
        const QList<QStringList> pages = textsByPage(manager.scriptPrinter().Engine().Dump());
        ASSERT_EQ(pages.size(), 3);
        // With capitals on, field 1 prints in upper case.
        EXPECT_EQ(pages.at(0).value(0), QStringLiteral("pierwsza KOWALSKI"));
        // Esc hides the window. Leaving the scope destroys it, and the options must be in the
        // settings file by then.
        press(&manager, Qt::Key_Escape);
        EXPECT_FALSE(manager.isVisible());
    }
    // The settings file is read after the first window is gone.
    TIniFile ini(TPrintJob::settingsFile());
    ASSERT_TRUE(ini.load());
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("printmanager")));

    // The next window, as after a restart of the program.
    TfrmPrintManager again;
    // A new manager has to take the stored options, not the defaults.
    openWith(again, layout, 1, QString());
    EXPECT_TRUE(again.findChild<QCheckBox *>(QStringLiteral("chkCapitals"))->isChecked());
    EXPECT_FALSE(again.findChild<QCheckBox *>(QStringLiteral("chkGraphics"))->isChecked());
    EXPECT_EQ(again.findChild<QComboBox *>(QStringLiteral("cbZeroAs"))->currentText(), QStringLiteral(" "));
    // Allows a few pixels of difference for the frame: at most 8 in Manhattan length.
    EXPECT_LE((again.pos() - QPoint(40, 50)).manhattanLength(), 8);
}

// With every page switched off, nothing is recorded and one warning is shown.
TEST_F(PrintManager, EveryPageSwitchedOffPrintsNothing)
{
    TfrmPrintManager manager;
    recordOnly(manager);
    openWith(manager, script(QStringLiteral("a.scr"), kThreePages), 3, QString());
    for (QCheckBox *box : manager.pageBoxes())
        box->setChecked(false);
    manager.actPrintExecute();
    EXPECT_TRUE(manager.scriptPrinter().Engine().Dump().isEmpty());
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).kind, int(bkWarning));
}

TEST_F(PrintManager, SettingsMenuAndKeys)
{
    TfrmPrintManager manager;
    QStringList captions;
    for (QAction *a : manager.settingsMenu()->actions())
        captions << a->text() + QLatin1Char('|') + a->shortcut().toString();
    // Each settings action carries its F key both in its text and as its shortcut.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("F4 Konfiguracja drukarki|F4"), QStringLiteral("F5 Ustaw &współrzędne|F5"),
                                     QStringLiteral("F6 &Edycja formularza|F6")}));
    // Enter in the layout field is not taken as a choice of anything.
    openWith(manager, script(QStringLiteral("a.scr"), kThreePages), 1, QString());
    manager.show();
    QApplication::setActiveWindow(&manager);
    // Return in the layout field must leave the window open.
    QTest::keyClick(manager.findChild<QLineEdit *>(QStringLiteral("edtLayoutFile")), Qt::Key_Return);
    EXPECT_TRUE(manager.isVisible());
    // Esc in the open settings menu closes the menu, not the window.
    QTest::mouseClick(manager.findChild<QToolButton *>(QStringLiteral("btnSettings")), Qt::LeftButton);
    ASSERT_TRUE(manager.settingsMenu()->isVisible());
    // Esc goes to the menu itself, so only the menu closes.
    QTest::keyClick(manager.settingsMenu(), Qt::Key_Escape);
    EXPECT_FALSE(manager.settingsMenu()->isVisible());
    EXPECT_TRUE(manager.isVisible());
    // F2 hides the window.
    press(&manager, Qt::Key_F2);
    EXPECT_FALSE(manager.isVisible());
}

// The window works from the keyboard alone: Tab walks its controls in reading order (the
// page boxes and the template options included), Esc closes it.
TEST_F(PrintManager, KeyboardAlone)
{
    // A script and an FR3 template. The template shows its option group, so the Tab walk also
    // covers those controls.
    for (const char *layout : {"a.scr", "b.fr3"}) {
        SCOPED_TRACE(layout);
        TfrmPrintManager manager;
        openWith(manager, script(QString::fromLatin1(layout), kThreePages), 3, QString());
        manager.show();
        QApplication::setActiveWindow(&manager);
        QApplication::processEvents();
        // The screenshot name ends in the extension, for example print_manager_scr.
        SaveScreenshot(&manager, QStringLiteral("print_manager_") + QString::fromLatin1(layout).section(u'.', 1));
        ExpectTabWalkInReadingOrder(&manager, "TfrmPrintManager");
        // Esc is sent to whatever has focus after the walk, and the window must still close.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(manager.isVisible());
    }
}

TEST_F(PrintManager, TemplatesGoThroughTheReportEngine)
{
    TfrmPrintManager manager;
    // The upper-case FR3 extension is still taken as a template.
    const QString report = m_dir.write(QStringLiteral("raport.FR3"), "<report/>");
    openWith(manager, report, 3, QStringLiteral("1=Jan\r\n12=0012345\r\n13=0"));
    manager.show();
    EXPECT_TRUE(manager.templateOptionsGroup()->isVisible());
    // The script-only print mode and format choices are hidden for templates.
    EXPECT_FALSE(manager.findChild<QComboBox *>(QStringLiteral("cbPrintMode"))->isVisible());
    EXPECT_FALSE(manager.findChild<QComboBox *>(QStringLiteral("cbFormat"))->isVisible());

    // No engine: the user is told, nothing else happens.
    manager.actPrintExecute();
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).text, TemplateReports::MissingEngineText());
    // Coordinates cannot be set for templates; this shows an information box, not a warning.
    manager.actSetXYExecute();
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 2);
    EXPECT_EQ(DialogSeam::shownBoxes().at(1).kind, int(bkInformation));
    EXPECT_EQ(DialogSeam::shownBoxes().at(1).text, QStringLiteral("Dla formularzy FR3 nie przewidziano ustawiania współędnych"));

    auto log = std::make_shared<TReportLog>();
    // Every engine the manager creates from now on logs into the same shared log.
    TemplateReports::SetFactory([log] { return std::make_unique<TLoggingReports>(log); });
    // ReportName goes through the engine. Its calls are cleared so the print below is logged from
    // its start.
    EXPECT_EQ(manager.ReportName(report), QStringLiteral("Raport próbny"));
    log->calls.clear();
    // Order index 1 gives reverseOrder, parity index 2 gives Even, and duplex index 3 gives None,
    // as the checks below require.
    manager.findChild<QComboBox *>(QStringLiteral("cbOrder"))->setCurrentIndex(1);
    manager.findChild<QComboBox *>(QStringLiteral("cbParity"))->setCurrentIndex(2);
    manager.findChild<QComboBox *>(QStringLiteral("cbDuplex"))->setCurrentIndex(3);
    manager.pageBoxes().at(1)->setChecked(false);
    manager.actPrintExecute();
    // Expected order: load, clear, fixed variables, one variable per data field, prepare, print.
    ASSERT_GE(log->calls.size(), 8);
    EXPECT_EQ(log->calls.mid(0, 2), (QStringList{QStringLiteral("load raport.FR3"), QStringLiteral("clear")}));
    EXPECT_EQ(log->calls.at(2), QStringLiteral("shaddows=True"));
    EXPECT_TRUE(log->calls.at(3).startsWith(QStringLiteral("wer='Papyra wersja")));
    // Values are quoted. Field 12 keeps its leading zeros, and field 13's 0 becomes the default
    // zero text '-,--'.
    EXPECT_EQ(log->calls.mid(4), (QStringList{QStringLiteral("wer1='Zelto'"), QStringLiteral("1='Jan'"),
                                             QStringLiteral("12='0012345'"), QStringLiteral("13='-,--'"),
                                             QStringLiteral("prepare"), QStringLiteral("print")}));
    // With page 2 off, boxes 1 and 3 give the page list "1,3".
    EXPECT_EQ(log->printed.pages, QStringLiteral("1,3"));
    EXPECT_TRUE(log->printed.reverseOrder);
    EXPECT_EQ(log->printed.parity, TTemplatePrintOptions::Parity::Even);
    EXPECT_EQ(log->printed.duplex, TTemplatePrintOptions::Duplex::None);
    // The printer name comes from the script printer's current choice.
    EXPECT_EQ(log->printed.printerName, manager.scriptPrinter().printerChoice().currentPrinter());

    log->calls.clear();
    manager.actPreviewExecute();
    EXPECT_EQ(log->calls.last(), QStringLiteral("preview"));
    // The preview shows the pages, order and parity the print would take.
    EXPECT_EQ(log->previewed.pages, QStringLiteral("1,3"));
    EXPECT_TRUE(log->previewed.reverseOrder);
    EXPECT_EQ(log->previewed.parity, TTemplatePrintOptions::Parity::Even);
    EXPECT_EQ(log->previewed.printerName, log->printed.printerName);
    log->calls.clear();
    // Editing clears the variables and opens the designer on the report file.
    manager.actEditFormExecute();
    EXPECT_EQ(log->calls, (QStringList{QStringLiteral("clear"), QStringLiteral("design raport.FR3")}));

    // Back to a script: the group goes.
    manager.SetLayoutFile(script(QStringLiteral("a.scr"), kThreePages));
    EXPECT_FALSE(manager.templateOptionsGroup()->isVisible());
    manager.close();
}

TEST_F(PrintManager, F5OnAScriptCalibratesItsPages)
{
    // Two pages, both at offset 0,0.
    const QString file = script(QStringLiteral("dwie.scr"), QStringLiteral("NAME=Dwie strony\r\nPAGE 0,0\r\nT=1,1|a\r\nPAGE 0,0\r\n"));
    TfrmPrintManager manager;
    openWith(manager, file, 2, QString());
    QStringList seen;
    whenShown<TfrmPrintManager>([&](TfrmPrintManager *m) {
        // Registered inside the manager's modal loop before F5, so it polls for the calibration
        // window that F5 opens.
        whenShown<TfrmUstawXY>([&](TfrmUstawXY *c) {
            // The grid has one row per page: 2 rows here.
            seen << c->windowTitle() << QString::number(c->grid()->rowCount());
            // After 2, the second page's row is changed. Three Right presses give dx 1.5, so each
            // press adds 0.5.
            press(c, Qt::Key_2);
            for (int i = 0; i < 3; ++i)
                press(c, Qt::Key_Right);
            seen << c->shiftLabel() << c->grid()->item(1, 3)->text();
            // F2 saves. The file then holds both offsets with two decimals, and 1.50 on the second
            // page.
            press(c, Qt::Key_F2);
        });
        press(m, Qt::Key_F5);
        press(m, Qt::Key_Escape);
    });
    // exec blocks; the bodies registered above act inside it.
    manager.exec();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Ustawienia współrzędnych"), QStringLiteral("2"), QStringLiteral("dx:1.5 dy:0.0"),
                                 QStringLiteral("1.5")}));
    QString text;
    ASSERT_TRUE(ReadCp1250File(file, text));
    // The script is written back in Windows-1250 with CRLF line ends.
    EXPECT_EQ(text, QStringLiteral("NAME=Dwie strony\r\nPAGE 0.00,0.00\r\nT=1,1|a\r\nPAGE 1.50,0.00\r\n"));
}

TEST_F(PrintManager, F6OnAScriptEditsIt)
{
    // The real print UI is registered, so F6 opens the actual script editor.
    TPrintUiImpl ui;
    TPrinterChoice choice;
    const TPrintSetupRegistration setup({&ui, &choice});
    const QString file = script(QStringLiteral("e.scr"), QStringLiteral("PAGE 0,0\r\n"));
    TfrmPrintManager manager;
    openWith(manager, file, 1, QString());
    QString shown;
    whenShown<TfrmPrintManager>([&](TfrmPrintManager *m) {
        whenShown<TfrmEditScript>([&](TfrmEditScript *e) {
            shown = e->textArea()->toPlainText();
            e->textArea()->moveCursor(QTextCursor::End);
            QTest::keyClicks(e->textArea(), QStringLiteral("T=10,10|nowy"));
            press(e, Qt::Key_F2);
        });
        press(m, Qt::Key_F6);
        press(m, Qt::Key_Escape);
    });
    manager.exec();
    // The editor shows LF line ends. Saving restores CRLF and ends the typed line with CRLF as
    // well.
    EXPECT_EQ(shown, QStringLiteral("PAGE 0,0\n"));
    QString text;
    ASSERT_TRUE(ReadCp1250File(file, text));
    EXPECT_EQ(text, QStringLiteral("PAGE 0,0\r\nT=10,10|nowy\r\n"));
}

// The demo VAT statement from the installed catalogue prints through the print manager.
TEST_F(PrintManager, DemoStatementPrintsTheCheckedPage)
{
    // The form list gets the base, calculated, bank and year forms, and then the demo statement's
    // own entry below.
    TZeltoFormList list;
    RegisterBaseForm(&list);
    RegisterCalculatedForms(&list);
    RegisterBankAndYearForms(&list);
    TZeltoFormInfo info;
    info.FormClass = &TVatForm::staticMetaObject;
    info.ID = QStringLiteral("{B1FF78B0-EF47-4B06-AB8B-AF67AA13B122}");
    info.Category = QStringLiteral("VAT");
    info.TemplateFile = QStringLiteral("Forms\\zestawienie_vat.xml");
    info.ExpressionFile = QStringLiteral("Forms\\zestawienie_vat.txt");
    info.ScriptFile = QStringLiteral("Druki\\zestawienie_vat.scr");
    list.RegisterInfo(info);
    TZeltoFormsFactory factory(nullptr, &list);
    // The templates come from the installed catalogue under AppDir.
    factory.setXMLTemplatesDirectory(AppDir() + QStringLiteral("Forms\\"));
    auto *form = qobject_cast<TZeltoBaseForm *>(factory.GetFormByID(info.ID));
    ASSERT_TRUE(form);

    TfrmPrintManager manager;
    recordOnly(manager);
    RegisterPrintService(&manager);
    form->show();
    QApplication::setActiveWindow(form);
    // Loaded values give the statement two pages.
    form->LoadFieldValues(QStringLiteral("1=123-456-32-18\r\n2=Usługi Żółtowski\r\n3=4\r\n4=2026\r\n10=1000.45\r\n20=100"));
    EXPECT_EQ(form->PageCount(), 2);
    int boxes = 0;
    whenShown<TfrmPrintManager>([&](TfrmPrintManager *m) {
        boxes = int(m->pageBoxes().size());
        // With fewer than two boxes, the manager is closed at once, so the test fails on the count
        // instead of hanging.
        if (boxes < 2) {
            m->close();
            return;
        }
        // With page 2 off, the single recorded page must hold the name and the amount formatted as
        // 1 000,45, and must not hold the C. heading.
        m->pageBoxes().at(1)->setChecked(false);
        press(m, Qt::Key_F8);
        press(m, Qt::Key_Escape);
    });
    press(form, Qt::Key_F8);
    EXPECT_EQ(boxes, 2);
    const QList<QStringList> pages = textsByPage(manager.scriptPrinter().Engine().Dump());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Usługi Żółtowski")));
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("1 000,45")));
    EXPECT_FALSE(pages.at(0).contains(QStringLiteral("C. Podatek naliczony")));
    form->hide();
}

} // namespace
