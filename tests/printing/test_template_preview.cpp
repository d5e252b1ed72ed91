// The template preview as the print manager opens it: the pages its choices select, in
// their order, a navigator, a page list with thumbnails, an outline, zoom, search, page
// set-up, export and a print that asks nothing more.

#include "common/user_interface.h"
#include "printing/printers.h"
#include "printing/report_template_engine.h"
#include "printing/ui/template_preview_window.h"
#include "test_support.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Five pages; each prints its number, page 4 also a word to look for.
struct TFivePages
{
    TReportTemplateEngine engine;
    TFivePages()
    {
        QString xml = u"<report name=\"Pięć stron\">"_s;
        for (int p = 1; p <= 5; ++p)
            xml += u"<page><rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#000000\"/>"
                   u"<text x=\"0\" y=\"60\" width=\"80\" height=\"6\">numer [PAGE]%1</text></page>"_s.arg(p == 4 ? u" Żółw"_s : QString());
        xml += u"</report>"_s;
        TReportTemplate t;
        QString error;
        EXPECT_TRUE(t.loadData(xml.toUtf8(), error)) << error.toStdString();
        engine.SetTemplate(t);
        EXPECT_TRUE(engine.PrepareReport()) << engine.lastError().toStdString();
    }
};

int pdfPages(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    return int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "));
}

TEST(TemplatePreview, ShowsThePagesTheChoicesSelectInTheirOrder)
{
    TFivePages report;
    TTemplatePrintOptions options;
    options.pages = u"1,3,4,5"_s;
    options.parity = TTemplatePrintOptions::Parity::Odd;
    options.reverseOrder = true;
    TTemplatePreviewWindow window(report.engine, options);
    window.show();
    EXPECT_EQ(window.pageNumbers(), (std::vector<int>{5, 3, 1}));
    auto *list = window.findChild<QListWidget *>(u"pageList"_s);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), u"Strona 5"_s);
    EXPECT_EQ(list->item(2)->text(), u"Strona 1"_s);
    EXPECT_FALSE(list->item(1)->icon().isNull());
    EXPECT_EQ(window.currentIndex(), 0);

    // A click on a thumbnail shows its page; zoom changes the page's size on the screen.
    list->setCurrentRow(2);
    EXPECT_EQ(window.currentIndex(), 2);
    window.setZoomIndex(0);
    const QSize small = window.pageImageSize();
    window.setZoomIndex(4);
    EXPECT_GT(window.pageImageSize().width(), small.width() * 2);
}

TEST(TemplatePreview, FindsTextOnItsPages)
{
    TFivePages report;
    TTemplatePreviewWindow window(report.engine, {});
    window.show();
    auto *status = window.findChild<QLabel *>(u"status"_s);
    EXPECT_TRUE(window.findText(u"żółw"_s));
    EXPECT_EQ(window.currentIndex(), 3);
    EXPECT_EQ(status->text(), u"Znaleziono „żółw” na stronie 4."_s);
    // From the page after the one shown, round to the start.
    EXPECT_TRUE(window.findText(u"numer 2"_s));
    EXPECT_EQ(window.currentIndex(), 1);
    EXPECT_FALSE(window.findText(u"kot"_s));
    EXPECT_EQ(window.currentIndex(), 1);
    EXPECT_EQ(status->text(), u"Nie znaleziono „kot”."_s);
}

TEST(TemplatePreview, ExportsAndPrintsTheShownPagesWithoutAPrintDialog)
{
    TTestDir dir;
    TFivePages report;
    TTemplatePrintOptions options;
    options.pages = u"2-4"_s;
    options.printerName = PdfPrinterName();
    TTemplatePreviewWindow window(report.engine, options);
    window.show();
    DialogSeam::clear();

    DialogSeam::presetFileName(dir.file(u"podglad.pdf"_s));
    ASSERT_TRUE(window.exportPdf());
    EXPECT_EQ(pdfPages(dir.file(u"podglad.pdf"_s)), 3);

    DialogSeam::presetFileName(dir.file(u"strona.jpg"_s));
    ASSERT_TRUE(window.exportJpeg());
    for (const char *name : {"strona2.jpg", "strona3.jpg", "strona4.jpg"})
        EXPECT_TRUE(QFile::exists(dir.file(QLatin1String(name)))) << name;
    EXPECT_FALSE(QFile::exists(dir.file(u"strona1.jpg"_s)));

    // Printing to the PDF printer asks only for the file; no print dialog, no message.
    DialogSeam::presetFileName(dir.file(u"wydruk.pdf"_s));
    ASSERT_TRUE(window.print());
    EXPECT_EQ(pdfPages(dir.file(u"wydruk.pdf"_s)), 3);
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());

    // Leaving the file dialog exports nothing and says nothing.
    EXPECT_FALSE(window.exportPdf());
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

TEST(TemplatePreview, NavigatorAndOutlineMoveThroughTheShownPages)
{
    TFivePages report;
    TTemplatePrintOptions options;
    options.pages = u"2-5"_s;
    TTemplatePreviewWindow window(report.engine, options);
    window.show();
    auto click = [&](const char *name) {
        auto *b = window.findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    };
    click("btnLast");
    EXPECT_EQ(window.currentIndex(), 3);
    click("btnNext"); // stays on the last page
    EXPECT_EQ(window.currentIndex(), 3);
    click("btnPrevious");
    EXPECT_EQ(window.currentIndex(), 2);
    click("btnFirst");
    EXPECT_EQ(window.currentIndex(), 0);
    click("btnPrevious");
    EXPECT_EQ(window.currentIndex(), 0);

    // The outline names every shown page by its number and first text; choosing an entry
    // shows that page, and the entry follows the page shown.
    auto *outline = window.findChild<QTreeWidget *>(u"outline"_s);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->topLevelItemCount(), 4);
    EXPECT_EQ(outline->topLevelItem(0)->text(0), u"Strona 2: numer 2"_s);
    EXPECT_EQ(outline->topLevelItem(2)->text(0), u"Strona 4: numer 4 Żółw"_s);
    outline->setCurrentItem(outline->topLevelItem(2));
    EXPECT_EQ(window.currentIndex(), 2);
    click("btnNext");
    EXPECT_EQ(outline->currentItem(), outline->topLevelItem(3));
}

TEST(TemplatePreview, PageSetUpChangesWhatIsShownPrintedAndExported)
{
    TTestDir dir;
    TFivePages report;
    TTemplatePreviewWindow window(report.engine, {});
    window.show();
    window.showIndex(2);
    const QSize portrait = window.pageImageSize();
    ASSERT_GT(portrait.height(), portrait.width());

    TTemplatePage settings;
    settings.orientation = TTemplateOrientation::Landscape;
    settings.marginLeft = 30;
    ASSERT_TRUE(window.applyPageSetup(settings));
    EXPECT_EQ(window.currentIndex(), 2);
    EXPECT_EQ(window.pageNumbers().size(), 5u);
    const QSize landscape = window.pageImageSize();
    EXPECT_GT(landscape.width(), landscape.height());
    for (const TTemplatePage &page : report.engine.Template().pages) {
        EXPECT_EQ(page.orientation, TTemplateOrientation::Landscape);
        EXPECT_EQ(page.marginLeft, 30);
        EXPECT_EQ(page.objects.size(), 2u); // the page keeps what it holds
    }
    // The export takes the new paper: a landscape A4 page is 842 points wide.
    DialogSeam::clear();
    DialogSeam::presetFileName(dir.file(u"poziomo.pdf"_s));
    ASSERT_TRUE(window.exportPdf());
    QFile f(dir.file(u"poziomo.pdf"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch box = QRegularExpression(u"/MediaBox\\s*\\[0 0 ([\\d.]+) ([\\d.]+)\\]"_s)
                                             .match(QString::fromLatin1(f.readAll()));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), 842, 1);
    EXPECT_NEAR(box.captured(2).toDouble(), 595, 1);
}

} // namespace
