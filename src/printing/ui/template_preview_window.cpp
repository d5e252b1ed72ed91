/*
 * Shows the pages a prepared template report selects. The recorder captures them once, and each
 * page image is rendered from that recording on demand. record() gets the page numbers from the
 * engine, records those pages, splits the recorder's dump into per-page texts and rebuilds the
 * thumbnails and outline. showIndex() clamps the position, keeps both side lists in step and
 * renders the page. Search uses the recorded texts, while printing, export and page set-up go
 * through the engine with the same options, and page set-up records again.
 */
#include "printing/ui/template_preview_window.h"

#include "common/user_interface.h"
#include "printing/report_template_engine.h"
#include "printing/ui/template_page_setup.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// Thumbnails of the page list are drawn at this part of the page's real size.
constexpr double kThumbnailScale = 0.18;

// The printed texts of each recorded page, from the page engine's command list.
QStringList pageTexts(const QStringList &dump)
{
    // A "page " line opens a new entry, and "text " lines before any page are dropped.
    // section(u'"', 1, -2) keeps everything between the first and last quote mark with inner
    // quotes kept, so `text 1 2 "a"b"` gives `a"b`.
    QStringList pages;
    for (const QString &line : dump) {
        if (line.startsWith("page "_L1))
            pages.append(QString());
        else if (line.startsWith("text "_L1) && !pages.isEmpty())
            pages.last() += line.section(u'"', 1, -2) + u'\n';
    }
    return pages;
}

} // namespace

TTemplatePreviewWindow::TTemplatePreviewWindow(TReportTemplateEngine &engine, const TTemplatePrintOptions &options,
                                               QWidget *parent)
    : QDialog(parent), m_engine(engine), m_options(options)
{
    setObjectName(u"TTemplatePreviewWindow"_s);
    setWindowTitle(u"Podgląd wydruku - %1"_s.arg(engine.ReportName()));
    resize(1100, 760);
    // Duplex is set on the engine before record() runs further down, so the recording already
    // follows it.
    m_engine.SetDuplex(options.duplex);
    // The recorder only records; every page image and thumbnail is later rendered from what it
    // kept.
    m_recorder.setOutputMode(TMWPrintObject::omRecordOnly);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Buttons go into the bar in the order they are made, so the calls below fix the toolbar's
    // order.
    auto button = [&](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    QPushButton *printButton = button(u"Drukuj"_s, u"btnPrint"_s);
    QPushButton *pdfButton = button(u"Eksport do PDF..."_s, u"btnExportPdf"_s);
    QPushButton *jpegButton = button(u"Eksport do JPEG..."_s, u"btnExportJpeg"_s);
    QPushButton *setupButton = button(u"Ustawienia strony..."_s, u"btnPageSetup"_s);
    // The navigator: first, previous, next and last page.
    const struct
    {
        const char16_t *text, *hint, *name;
        int step;
    } steps[] = {{u"|<", u"początek", u"btnFirst", -2}, {u"<", u"wstecz", u"btnPrevious", -1},
                 {u">", u"dalej", u"btnNext", 1}, {u">|", u"koniec", u"btnLast", 2}};
    for (const auto &step : steps) {
        QPushButton *b = button(QString::fromUtf16(step.text), QString::fromUtf16(step.name));
        b->setToolTip(QString::fromUtf16(step.hint));
        b->setFixedWidth(36);
        // The steps -2 and 2 stand for first and last, while -1 and 1 move relative to the page
        // shown.
        const int move = step.step;
        connect(b, &QPushButton::clicked, this, [this, move] {
            // With 5 pages on position 0, "<" clamps to 0 and ">|" goes to 4; with no pages, last
            // is 0.
            const int last = std::max(0, m_recorder.totalPages() - 1);
            showIndex(move == -2 ? 0 : move == 2 ? last : std::clamp(m_index + move, 0, last));
        });
    }
    bar->addWidget(new QLabel(u"Skala:"_s, this));
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(u"zoom"_s);
    // The combo's rows match kScales by index, which render() relies on; 0.75 is listed as "75 %".
    for (const double s : kScales)
        m_zoom->addItem(u"%1 %"_s.arg(int(s * 100)));
    bar->addWidget(m_zoom);
    bar->addWidget(new QLabel(u"Znajdź:"_s, this));
    m_find = new QLineEdit(this);
    m_find->setObjectName(u"findText"_s);
    m_find->setMinimumWidth(120);
    bar->addWidget(m_find);
    QPushButton *findButton = button(u"Znajdź dalej"_s, u"btnFindNext"_s);
    bar->addStretch();
    QPushButton *closeButton = button(u"Zamknij"_s, u"btnClose"_s);
    layout->addLayout(bar);

    auto *body = new QHBoxLayout;
    // Beside the page: the thumbnails, and the outline (each page under its first text).
    auto *side = new QTabWidget(this);
    side->setObjectName(u"sidePanel"_s);
    side->setFixedWidth(210);
    m_pageList = new QListWidget;
    m_pageList->setObjectName(u"pageList"_s);
    m_pageList->setViewMode(QListView::IconMode);
    m_pageList->setFlow(QListView::TopToBottom);
    m_pageList->setMovement(QListView::Static);
    side->addTab(m_pageList, u"Miniatury"_s);
    m_outline = new QTreeWidget;
    m_outline->setObjectName(u"outline"_s);
    m_outline->setHeaderHidden(true);
    m_outline->setRootIsDecorated(false);
    side->addTab(m_outline, u"Spis stron"_s);
    body->addWidget(side);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_image = new QLabel;
    m_image->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_image);
    body->addWidget(m_scroll, 1);
    layout->addLayout(body, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(u"status"_s);
    layout->addWidget(m_status);

    // Recording comes before the zoom is set and connected, so setting row 2 (1.0, "100 %")
    // renders nothing yet; the showIndex(0) at the end draws the first page once.
    record();
    m_zoom->setCurrentIndex(2);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this](int) { render(); });
    // showIndex() sets the current row itself, and the row != m_index test stops that from calling
    // it again.
    connect(m_pageList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_index)
            showIndex(row);
    });
    connect(printButton, &QPushButton::clicked, this, &TTemplatePreviewWindow::print);
    connect(pdfButton, &QPushButton::clicked, this, &TTemplatePreviewWindow::exportPdf);
    connect(jpegButton, &QPushButton::clicked, this, &TTemplatePreviewWindow::exportJpeg);
    connect(setupButton, &QPushButton::clicked, this, &TTemplatePreviewWindow::editPageSetup);
    connect(m_outline, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // Only items carrying a position in UserRole navigate; fillPageList() stores it.
        if (item && item->data(0, Qt::UserRole).isValid())
            showIndex(item->data(0, Qt::UserRole).toInt());
    });
    connect(findButton, &QPushButton::clicked, this, [this] { findText(m_find->text()); });
    connect(m_find, &QLineEdit::returnPressed, this, [this] { findText(m_find->text()); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    showIndex(0);
}

void TTemplatePreviewWindow::record()
{
    m_pageNumbers = m_engine.SelectPages(m_options);
    // EndDocument follows only a successful recording. When nothing is selected or recording
    // fails, the page numbers are emptied, so the outline gets no items.
    if (!m_pageNumbers.empty() && m_engine.Record(m_recorder, m_pageNumbers))
        m_recorder.EndDocument();
    else
        m_pageNumbers.clear();
    // Texts are taken from the recorder's command dump, one entry per recorded page.
    m_pageTexts = pageTexts(m_recorder.Dump());
    fillPageList();
}

bool TTemplatePreviewWindow::applyPageSetup(const TTemplatePage &settings)
{
    m_engine.SetPageSetup(settings);
    // The old position is reapplied after re-recording, and showIndex() clamps it if fewer pages
    // remain; the return is false when no page was recorded.
    const int index = m_index;
    record();
    showIndex(index);
    return m_recorder.totalPages() > 0;
}

void TTemplatePreviewWindow::editPageSetup()
{
    // A template with no pages offers nothing to edit.
    if (m_engine.Template().pages.empty())
        return;
    // The first page's settings stand for all pages; its objects are cleared so only paper,
    // orientation, margins and duplex are passed on.
    TTemplatePage settings = m_engine.Template().pages.front();
    settings.objects.clear();
    if (EditTemplatePageSetup(this, settings, u"Ustawienia strony (wszystkie strony wydruku)"_s))
        applyPageSetup(settings);
}

void TTemplatePreviewWindow::fillPageList()
{
    m_pageList->clear();
    m_outline->clear();
    // The outline stops at the shorter of the text and page-number lists. Each entry is titled by
    // the first non-empty line of its page, squeezed and cut to 60 characters.
    for (int i = 0; i < int(m_pageTexts.size()) && i < int(m_pageNumbers.size()); ++i) {
        const QString first = m_pageTexts[i].section(u'\n', 0, 0, QString::SectionSkipEmpty).simplified();
        auto *item = new QTreeWidgetItem(m_outline);
        item->setText(0, first.isEmpty() ? u"Strona %1"_s.arg(m_pageNumbers[size_t(i)])
                                         : u"Strona %1: %2"_s.arg(m_pageNumbers[size_t(i)]).arg(first.left(60)));
        item->setToolTip(0, first);
        item->setData(0, Qt::UserRole, i);
    }
    // Each recorded page gets a thumbnail at kThumbnailScale. The item is 16 by 28 pixels larger
    // than the image, leaving room for the label.
    for (int i = 0; i < m_recorder.totalPages(); ++i) {
        const QImage thumbnail = m_recorder.RenderPageImage(i, kThumbnailScale);
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumbnail)),
                                         u"Strona %1"_s.arg(m_pageNumbers[size_t(i)]), m_pageList);
        item->setSizeHint(thumbnail.size() + QSize(16, 28));
    }
    // The icon size follows the first page's thumbnail, falling back to 100 by 140 when nothing
    // was recorded.
    m_pageList->setIconSize(m_recorder.totalPages() > 0 ? m_recorder.RenderPageImage(0, kThumbnailScale).size()
                                                        : QSize(100, 140));
}

void TTemplatePreviewWindow::showIndex(int index)
{
    // For example, 7 with 5 pages gives 4, and any index with no pages gives 0. m_index is set
    // before the rows change, so the connected handlers see their row already shown and do
    // nothing.
    m_index = std::clamp(index, 0, std::max(0, m_recorder.totalPages() - 1));
    if (m_pageList->currentRow() != m_index)
        m_pageList->setCurrentRow(m_index);
    if (QTreeWidgetItem *item = m_outline->topLevelItem(m_index); item && m_outline->currentItem() != item)
        m_outline->setCurrentItem(item);
    render();
}

void TTemplatePreviewWindow::setZoomIndex(int index)
{
    // Out-of-range indexes stick to the first or last step; changing the combo renders through its
    // connection.
    m_zoom->setCurrentIndex(std::clamp(index, 0, int(std::size(kScales)) - 1));
}

QSize TTemplatePreviewWindow::pageImageSize() const
{
    return m_image->pixmap().size();
}

void TTemplatePreviewWindow::render()
{
    // With no recorded pages the label shows a message instead of an image.
    if (m_recorder.totalPages() == 0) {
        m_image->setText(u"Nie wybrano żadnej strony do wydruku."_s);
        return;
    }
    // The resolution comes from the window's screen, else the primary screen, else 96 dpi.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    const double scale = kScales[std::clamp(m_zoom->currentIndex(), 0, int(std::size(kScales)) - 1)];
    const QImage image = m_recorder.RenderPageImage(m_index, scale, dpi);
    m_image->setPixmap(QPixmap::fromImage(image));
    m_image->setContentsMargins(15, 15, 15, 15);
    m_image->resize(image.size() + QSize(30, 30));
    // This shows the report's page number, then the position and the count. With pages {3, 5, 8}
    // at position 1 it reads "Strona 5 (2 z 3)".
    m_status->setText(u"Strona %1 (%2 z %3)"_s.arg(m_pageNumbers[size_t(m_index)]).arg(m_index + 1).arg(m_recorder.totalPages()));
}

bool TTemplatePreviewWindow::findText(const QString &text)
{
    const QString wanted = text.trimmed();
    const int count = int(m_pageTexts.size());
    if (wanted.isEmpty() || count == 0)
        return false;
    // From the page after the one shown, round to the one shown itself.
    for (int step = 1; step <= count; ++step) {
        // With 4 pages on position 2, pages 3, 0, 1 and 2 are tried in that order, so the page
        // shown is checked last and repeated searches cycle through the matches.
        const int i = (m_index + step) % count;
        if (m_pageTexts[i].contains(wanted, Qt::CaseInsensitive)) {
            showIndex(i);
            // Set after showIndex(), whose render() writes the page status, so this message is the
            // one that stays.
            m_status->setText(u"Znaleziono „%1” na stronie %2."_s.arg(wanted).arg(m_pageNumbers[size_t(i)]));
            return true;
        }
    }
    m_status->setText(u"Nie znaleziono „%1”."_s.arg(wanted));
    return false;
}

bool TTemplatePreviewWindow::exportPdf()
{
    const QString file = AskSaveFileName(u"Eksport do PDF"_s, u"wydruk.pdf"_s, u"pdf"_s, u"Pliki PDF (*.pdf)"_s);
    // An empty name means the dialog was cancelled; this returns false without a message.
    if (file.isEmpty())
        return false;
    return exported(m_engine.ExportPdf(file, m_options), u"Zapisano plik %1."_s.arg(file));
}

bool TTemplatePreviewWindow::exportJpeg()
{
    // The name chosen is the first page's; the others follow its pattern (wydruk1.jpg, …).
    const QString file = AskSaveFileName(u"Eksport do JPEG"_s, u"wydruk.jpg"_s, u"jpg"_s, u"Obrazy JPEG (*.jpg)"_s);
    if (file.isEmpty())
        return false;
    QString prefix = file;
    // Only a ".jpg" ending, in any case, is removed; for example "C:/x/wydruk.JPG" becomes
    // "C:/x/wydruk". Other names are used whole as the prefix.
    if (prefix.endsWith(".jpg"_L1, Qt::CaseInsensitive))
        prefix.chop(4);
    QStringList written;
    const bool ok = m_engine.ExportJpeg(prefix, m_options, &written);
    // The message names the count and the first file written; when nothing was written the name is
    // empty.
    return exported(ok, u"Zapisano plików JPEG: %1 (%2…)."_s.arg(written.size()).arg(written.value(0)));
}

bool TTemplatePreviewWindow::exported(bool ok, const QString &done)
{
    if (!ok) {
        // On failure the engine's last error is shown in a box and the status line is left
        // unchanged.
        ShowBox(bkError, m_engine.lastError());
        return false;
    }
    m_status->setText(done);
    return true;
}

bool TTemplatePreviewWindow::print()
{
    // The wait cursor covers only the engine's print call and is restored whatever the result.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_engine.Print(m_options);
    QApplication::restoreOverrideCursor();
    // A failure with an empty error text shows no box.
    if (!ok && !m_engine.lastError().isEmpty())
        ShowBox(bkError, m_engine.lastError());
    return ok;
}
