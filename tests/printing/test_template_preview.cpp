// The template preview as the print manager opens it: the pages its choices select, in
// their order, a page list with thumbnails, zoom, search, export and a print that asks
// nothing more.

#include "common/user_interface.h"
#include "printing/printers.h"
#include "printing/report_template_engine.h"
#include "printing/ui/template_preview_window.h"
#include "test_support.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>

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

} // namespace
