// A report template printed the way a user does it: the print manager with the program's
// own report component previews the document through the template, F6 opens the designer
// where an object is moved and saved, the next preview shows it moved, and F8 prints the
// chosen pages.

#include "common/app_paths.h"
#include "common/user_interface.h"
#include "printing/print_setup.h"
#include "printing/printers.h"
#include "printing/template_reports.h"
#include "printing/ui/print_manager_window.h"
#include "printing/ui/template_designer_window.h"
#include "printing/ui/template_page_view.h"
#include "printing/ui/template_report_component.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Runs body on the next modal window of class W once it is up.
template <class W>
void whenShown(std::function<void(W *)> body)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, body, tries] {
        W *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!window && ++*tries < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (!window) {
            ADD_FAILURE() << "the window " << W::staticMetaObject.className() << " did not show";
            return;
        }
        QApplication::setActiveWindow(window);
        body(window);
    });
    timer->start();
}

// The print windows as the test sees them: each preview's recorded pages.
struct TPreviewLog : TPrintUi
{
    QList<QStringList> previews;
    void showPreview(TMWPrintObject &engine) override { previews << engine.Dump(); }
    bool askPageRange(TMWPrintObject &, TPrintRequest &) override { return true; }
    void showProgress(TMWPrintObject &, const QString &, bool) override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    bool setupPrinter(TPrinterSettings &) override { return false; }
};

TEST(PrintManagerTemplates, PreviewDesignerAndPrintThroughTheDemoTemplate)
{
    TTestDir dir;
    QFile demo(AppDir() + u"Druki/zestawienie_vat.fr3"_s);
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QString file = dir.write(u"zestawienie_vat.fr3"_s, demo.readAll());

    TPreviewLog ui;
    TPrinterChoice choice;
    choice.setCurrentPrinter(PdfPrinterName());
    const TPrintSetupRegistration setup({&ui, &choice});
    RegisterTemplateReportComponent({&ui, &choice});

    TfrmPrintManager manager;
    EXPECT_EQ(manager.ReportName(file), u"Zestawienie VAT za miesiąc (szablon raportu)"_s);
    manager.SetDescription(u"Zestawienie VAT"_s);
    manager.SetPageCount(2);
    manager.SetPrintData(u"1=1234567890\r\n2=Kowalski i Syn\r\n3=4\r\n4=2026\r\n10=1000.00\r\n11=230\r\n"
                         u"32=1\r\n33=61109010140000071219812874\r\n"_s);
    manager.SetLayoutFile(file);
    manager.PrepareToShow();

    manager.actPreviewExecute();
    ASSERT_EQ(ui.previews.size(), 1);
    const QStringList first = ui.previews.at(0);
    EXPECT_TRUE(first.contains(u"text 16.50 44.00 \"123-45-67-890\""_s)) << first.join(u'\n').toStdString();
    EXPECT_TRUE(first.contains(u"text 76.50 44.00 \"Kowalski i Syn\""_s));
    EXPECT_EQ(first.filter(u"page "_s).size(), 2);

    // F6: the designer on the template; ten presses of the right arrow move the NIP by 10 mm.
    bool saved = false;
    whenShown<TTemplateDesignerWindow>([&](TTemplateDesignerWindow *designer) {
        EXPECT_TRUE(designer->selectObject(u"Nip"_s));
        designer->pageView()->setFocus();
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(designer->pageView(), Qt::Key_Right);
        QTest::keyClick(designer, Qt::Key_F2);
        saved = !designer->modified();
        QTest::keyClick(designer->pageView(), Qt::Key_Escape); // drops the selection
        QTest::keyClick(designer->pageView(), Qt::Key_Escape); // closes
    });
    manager.actEditFormExecute();
    EXPECT_TRUE(saved);

    manager.actPreviewExecute();
    ASSERT_EQ(ui.previews.size(), 2);
    const QStringList moved = ui.previews.at(1);
    EXPECT_FALSE(moved.contains(u"text 16.50 44.00 \"123-45-67-890\""_s));
    EXPECT_TRUE(moved.contains(u"text 26.50 44.00 \"123-45-67-890\""_s)) << moved.join(u'\n').toStdString();

    // F8 with page 2 switched off: one page into the PDF file the user names.
    const QString pdf = dir.file(u"wydruk.pdf"_s);
    DialogSeam::clear();
    DialogSeam::presetFileName(pdf);
    manager.pageBoxes().at(1)->setChecked(false);
    manager.actPrintExecute();
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);

    // A template whose expression fails prints nothing and says why.
    const QString broken = dir.write(u"zly.fr3"_s, "<report><page><text name=\"Suma\">[1 DIV 0]</text></page></report>");
    manager.SetLayoutFile(broken);
    DialogSeam::clear();
    manager.actPreviewExecute();
    EXPECT_EQ(ui.previews.size(), 2);
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_TRUE(DialogSeam::shownBoxes().at(0).text.startsWith(u"Obiekt „Suma” na stronie 1 szablonu"_s))
        << DialogSeam::shownBoxes().at(0).text.toStdString();
    TemplateReports::SetFactory({});
}

} // namespace
