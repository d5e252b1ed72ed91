/*
 * Records a print job as one list of drawing commands per page, then replays those lists onto a
 * preview image, a PDF file or a printer. A job runs BeginDocument, then text and shape calls that
 * record commands while recording is on, with NewPage starting a fresh list, then EndDocument,
 * which hands the object to the UI preview or calls PrintRecorded. Positions are kept in inches
 * and converted from the current unit by toInches, and text is measured on a fixed 1200 dpi image,
 * so layout does not depend on the output device. Replay multiplies inches by the target surface's
 * dpi and zoom and keeps font, colours and angle in a TReplayState that RenderPage creates anew
 * for each page. For that reason NewPage re-records non-default colours and the angle, and the
 * font is recorded again before the first text of each page.
 */
#include "printing/print_engine.h"

#include "common/private_files.h"
#include "common/user_interface.h"
#include "printing/printers.h"
#include "printing/print_fonts.h"
#include "printing/report_template_engine.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace {

// Text is measured on a fine reference surface so that widths do not depend on the
// resolution of whatever shows the page.
constexpr double kMeasureDpi = 1200.0;
// The recording surface is the preview page at zoom 1.
constexpr double kScreenDpi = 96.0;
// Caps both the font stack and the saved-position stack. A push beyond ten entries is ignored
// while a pop still takes the top entry, so nesting deeper than ten restores an outer value.
constexpr int kStackLimit = 10;

// A shared 4x4 image that is used only for its resolution. As a function-local static it is built
// once, on the first call.
const QPaintDevice *measureDevice()
{
    static QImage image = [] {
        QImage img(4, 4, QImage::Format_RGB32);
        // 1200 / 0.0254 = 47244.09, rounded to 47244 dots per metre, which the image reports back
        // as about 1200 dpi.
        const int dpm = int(std::lround(kMeasureDpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &image;
}

// Inches to a millimetre string with two decimals, for example 1 inch gives "25.40"; used by
// describe.
QString mm(double inches)
{
    return QString::number(inches * 25.4, 'f', 2);
}

// Gives "#rrggbb", or "none" for an invalid colour; on a text command an invalid colour means no
// background.
QString colorText(const QColor &c)
{
    return c.isValid() ? c.name(QColor::HexRgb) : QStringLiteral("none");
}

// Letters come in the fixed order B, I, U, S, so bold plus underline gives "BU"; "-" when no style
// flag is set.
QString styleText(int style)
{
    QString s;
    if (style & fsBold)
        s += QLatin1Char('B');
    if (style & fsItalic)
        s += QLatin1Char('I');
    if (style & fsUnderline)
        s += QLatin1Char('U');
    if (style & fsStrikeOut)
        s += QLatin1Char('S');
    return s.isEmpty() ? QStringLiteral("-") : s;
}

// The width gets an "mm" suffix only when it is in millimetres; otherwise it is a bare number that
// replay multiplies by lineWidthFactor.
QString penText(int width, bool inMM)
{
    return QString::number(width) + (inMM ? QStringLiteral("mm") : QString());
}

} // namespace

// Replay state for one page; defaults are a black pen, a white fill and angle 0 until the page's
// own commands change them.
struct TReplayState
{
    // Points at the caller's metrics, which must stay alive for the whole replay; RenderPage sets
    // it to its own argument.
    const TDeviceMetrics *surface = nullptr;
    double zoom = 1;
    TMWFontInfo font;
    int angle = 0;
    QColor pen = Qt::black;
    QColor fill = Qt::white;
    // Multiplies pen widths that are not given in millimetres.
    int lineWidthFactor = 1;
};

// Font substitutions are installed before anything is measured, and the recording surface is
// measured so unit conversions work even before BeginDocument.
TMWPrintObject::TMWPrintObject(QObject *parent) : QObject(parent)
{
    InstallFormFontSubstitutions();
    measureRecordingSurface();
}

TMWPrintObject::~TMWPrintObject() = default;

// An explicit printer name wins, then the printer choice object, then the system default.
QString TMWPrintObject::targetPrinter() const
{
    if (!m_printerName.isEmpty())
        return m_printerName;
    return m_printerChoice ? m_printerChoice->currentPrinter() : DefaultPrinterName();
}

// An explicit copy count wins, then the printer choice, then 1.
int TMWPrintObject::copies() const
{
    if (m_copies)
        return *m_copies;
    return m_printerChoice ? m_printerChoice->copies() : 1;
}

// ---------------------------------------------------------------- life cycle

bool TMWPrintObject::BeginDocument()
{
    // With no printer the document is not opened and false tells the caller not to go on.
    if (AvailablePrinters().isEmpty()) {
        ShowBox(bkError, QStringLiteral("There are no printers installed."));
        return false;
    }
    // Resets all recording state; the page list starts with one empty page so that record() has a
    // target.
    m_open = true;
    m_cancelled = false;
    m_pageLimitReached = false;
    m_pages = TMWPages();
    m_pages.pages.emplace_back();
    m_zoom = 1.0;
    m_recording = true;
    // Measured again so that a paper size or orientation set since construction takes effect.
    measureRecordingSurface();
    m_recordedFont.reset();
    m_fontStack.clear();
    m_yStack.clear();
    m_fontAngle = 0;
    m_x = 0;
    m_y = 0;
    m_detailTop = 0;
    // Device pixels divided by dpi give inches; for example, 1123 pixels at 96 dpi is about 11.7
    // inches of detail area.
    m_detailBottom = (m_metrics.physHeight - m_metrics.offsetTop - m_metrics.stripBottom) / m_metrics.dpiY;
    // Progress is shown only when it is enabled and a UI is attached.
    if (m_showProgress && m_ui)
        m_ui->showProgress(*this, QStringLiteral("Przygotowuję wydruk......."), m_showCancelBtn);
    return true;
}

void TMWPrintObject::NewPage()
{
    if (!m_open)
        return;
    // Once the limit is reached, later page requests are only flagged, so further commands go on
    // to the last allowed page.
    if (m_recording && totalPages() >= m_pageLimit) {
        m_pageLimitReached = true;
        return;
    }
    // The font is pushed around the page callbacks so they may change it freely; PopFont at the
    // end restores the body font.
    PushFont();
    // OnNewPage runs before the new list is added, so whatever it records, such as a footer, lands
    // on the page being finished.
    if (OnNewPage)
        OnNewPage(*this);
    if (m_recording) {
        m_pages.pages.emplace_back();
        // Forgetting the recorded font makes the first text on the new page record cmdFont,
        // because replay starts each page with a default font.
        m_recordedFont.reset();
        // Every page replays on its own, so it starts with the colours in force.
        if (m_penColor != QColor(Qt::black)) {
            TMWPrintCommand c;
            c.code = cmdPColor;
            c.color = m_penColor;
            record(c);
        }
        if (m_fillColor != QColor(Qt::white)) {
            TMWPrintCommand c;
            c.code = cmdBColor;
            c.color = m_fillColor;
            record(c);
        }
        // The font colour needs no command here because cmdFont carries it.
        if (m_fontAngle != 0) {
            TMWPrintCommand c;
            c.code = cmdFontAngle;
            c.i1 = m_fontAngle;
            record(c);
        }
    }
    m_y = m_detailTop;
    m_x = 0;
    // AfterNewPage runs with the position at the top of the detail area, so a header it writes
    // goes onto the new page; the position it leaves stays, since PopFont restores only the font.
    if (AfterNewPage)
        AfterNewPage(*this);
    PopFont();
}

// Acts only on an open document. Closing it here makes EndDocument skip the closing OnNewPage and
// all output; OnCancel fires only while recording, while a cancel during printing only sets the
// flag that PrintTo checks.
void TMWPrintObject::Cancel()
{
    if (!m_open)
        return;
    const bool wasRecording = m_recording;
    m_cancelled = true;
    m_open = false;
    if (wasRecording && OnCancel)
        OnCancel(*this);
}

void TMWPrintObject::EndDocument()
{
    // Captured at entry, before the callbacks below can change it.
    const bool cancelled = m_cancelled;
    // The closing OnNewPage gives the last page its footer, but only while the document is still
    // open.
    if (m_open && OnNewPage)
        OnNewPage(*this);
    // Recording is switched off before preview or printing, so calls that callbacks make during
    // replay add no commands.
    m_recording = false;
    if (m_showProgress && m_ui)
        m_ui->hideProgress();
    // The default range covers all pages, which WritePdf and the preview read.
    m_pages.firstPage = 1;
    m_pages.lastPage = totalPages();
    if (!cancelled && m_open && m_outputMode == omDevice) {
        // Paging, angle and unit are saved and set to neutral values while the preview or print
        // runs, so callbacks then work in inches without automatic paging; they are restored
        // afterwards.
        const bool autoPaging = m_automaticPaging;
        const int angle = m_fontAngle;
        const TMeasurement unit = m_measurement;
        m_automaticPaging = false;
        m_fontAngle = 0;
        m_measurement = mtInches;
        if (m_preview) {
            if (m_ui)
                m_ui->showPreview(*this);
        } else {
            // A refused page range or file name is the user's choice, not an error.
            PrintRecorded();
        }
        m_automaticPaging = autoPaging;
        m_fontAngle = angle;
        m_measurement = unit;
    }
    // The document is closed whatever the outcome, and PrintDone fires even after a cancel.
    m_open = false;
    if (PrintDone)
        PrintDone(*this);
}

// ---------------------------------------------------------------- units

void TMWPrintObject::measureRecordingSurface()
{
    // The recording surface is the whole paper at 96 dpi; for example, 8.5 inches wide gives 816
    // pixels.
    const QSizeF paper = paperInches();
    m_metrics = TDeviceMetrics();
    m_metrics.dpiX = kScreenDpi;
    m_metrics.dpiY = kScreenDpi;
    m_metrics.physWidth = paper.width() * kScreenDpi;
    m_metrics.physHeight = paper.height() * kScreenDpi;
}

// Falls back to A4 when the paper entry has no positive size; landscape swaps width and height.
QSizeF TMWPrintObject::paperInches() const
{
    const TPaperInfo &p = PaperInfo(m_paperSize);
    double w = p.width;
    double h = p.height;
    if (w <= 0 || h <= 0) {
        const TPaperInfo &a4 = PaperInfo(PAPER_A4);
        w = a4.width;
        h = a4.height;
    }
    return m_orientation == poLandscape ? QSizeF(h, w) : QSizeF(w, h);
}

void TMWPrintObject::SetMeasurement(TMeasurement unit)
{
    m_measurement = unit;
}

// For example, 50 mm becomes 1.97 inches, and 96 pixels on the recording surface become 1 inch.
double TMWPrintObject::toInches(double value, bool vertical) const
{
    switch (m_measurement) {
    case mtMM:
        return value / 25.4;
    case mtPixels:
        return value / (vertical ? m_metrics.dpiY : m_metrics.dpiX);
    case mtInches:
        break;
    }
    return value;
}

// The inverse of toInches; for example, 1 inch becomes 25.4 mm or 96 recording pixels.
double TMWPrintObject::fromInches(double inches, bool vertical) const
{
    switch (m_measurement) {
    case mtMM:
        return inches * 25.4;
    case mtPixels:
        return inches * (vertical ? m_metrics.dpiY : m_metrics.dpiX);
    case mtInches:
        break;
    }
    return inches;
}

// Rounds to the nearest pixel; for example, 2 inches at 96 dpi and zoom 1.5 gives 288.
int TMWPrintObject::ToDeviceX(double value) const
{
    return int(std::lround(m_metrics.dpiX * toInches(value, false) * m_zoom));
}

int TMWPrintObject::ToDeviceY(double value) const
{
    return int(m_metrics.dpiY * toInches(value, true) * m_zoom);
}

// In the pixel unit the input comes back unchanged; otherwise 96 pixels become 1 inch, or 25.4 mm.
double TMWPrintObject::DeviceToUnitX(double pixels) const
{
    const double in = pixels / m_metrics.dpiX;
    return m_measurement == mtMM ? in * 25.4 : (m_measurement == mtPixels ? pixels : in);
}

double TMWPrintObject::DeviceToUnitY(double pixels) const
{
    const double in = pixels / m_metrics.dpiY;
    return m_measurement == mtMM ? in * 25.4 : (m_measurement == mtPixels ? pixels : in);
}

// A negative y leaves the position unchanged.
void TMWPrintObject::SetY(double y)
{
    // Texts carry their own positions, so a position change needs no command of its own.
    if (y >= 0)
        m_y = toInches(y, true);
}

double TMWPrintObject::GetY() const
{
    return fromInches(m_y, true);
}

// Takes the bottom first and the top second. The position is set one line above the top, so the
// first write with y -1 lands on the top line.
void TMWPrintObject::SetDetailArea(double bottom, double top)
{
    m_detailTop = toInches(top, true);
    m_detailBottom = toInches(bottom, true);
    m_y = m_detailTop - lineHeightInches();
}

// The metrics are cached for the last font and rebuilt only when m_font differs; a rebuild
// invalidates the returned reference, so callers must not keep it across a font change.
const QFontMetricsF &TMWPrintObject::fontMetrics()
{
    if (!m_metricsCache || !(m_metricsFont == m_font)) {
        m_metricsCache = std::make_unique<QFontMetricsF>(MakeFormFont(m_font), measureDevice());
        m_metricsFont = m_font;
    }
    return *m_metricsCache;
}

// A bitmap form font's own line height comes first, using size 8 when the size is not positive;
// otherwise, for example, a height of 240 at 1200 dpi gives 0.2 inch.
double TMWPrintObject::lineHeightInches()
{
    const double bitmapLine = BitmapFormFontLineHeight(m_font.name, m_font.size > 0 ? m_font.size : 8);
    if (bitmapLine > 0)
        return bitmapLine;
    return fontMetrics().height() / kMeasureDpi;
}

double TMWPrintObject::LineHeight()
{
    return fromInches(lineHeightInches(), true);
}

// Whole lines per printable height: a 0.2 inch line is int(19.2) = 19 pixels, and 1123 / 19 gives
// 59 lines; a line under one pixel gives 0.
int TMWPrintObject::LinesPerPage()
{
    const int line = int(lineHeightInches() * m_metrics.dpiY);
    if (line <= 0)
        return 0;
    return int(PrintableSize().height()) / line;
}

// In recording-surface pixels.
QSizeF TMWPrintObject::PrintableSize() const
{
    return QSizeF(m_metrics.physWidth - m_metrics.offsetLeft - m_metrics.stripRight,
                  m_metrics.physHeight - m_metrics.offsetTop - m_metrics.stripBottom);
}

// These sizes are returned in the current measurement unit.
double TMWPrintObject::PageWidth() const
{
    return DeviceToUnitX(m_metrics.physWidth);
}

double TMWPrintObject::PageHeight() const
{
    return DeviceToUnitY(m_metrics.physHeight);
}

double TMWPrintObject::RightStrip() const
{
    return DeviceToUnitX(m_metrics.stripRight);
}

double TMWPrintObject::BottomStrip() const
{
    return DeviceToUnitY(m_metrics.stripBottom);
}

// The width at 1200 dpi divided by 1200; for example, 600 units give 0.5 inch.
double TMWPrintObject::TextWidthInches(const QString &text)
{
    return fontMetrics().horizontalAdvance(text) / kMeasureDpi;
}

double TMWPrintObject::TextWidth(const QString &text)
{
    return fromInches(TextWidthInches(text), false);
}

// A zoom that is zero or negative resets to 1.
void TMWPrintObject::SetZoom(double scale)
{
    m_zoom = scale > 0 ? scale : 1.0;
}

// ---------------------------------------------------------------- recording

void TMWPrintObject::record(TMWPrintCommand command)
{
    // Keeps back() below valid even when the page list is empty.
    if (m_pages.pages.empty())
        m_pages.pages.emplace_back();
    m_pages.pages.back().push_back(std::move(command));
}

void TMWPrintObject::recordFontIfChanged()
{
    // Records the full font only when it differs from the last font recorded on this page.
    if (m_recordedFont && *m_recordedFont == m_font)
        return;
    TMWPrintCommand c;
    c.code = cmdFont;
    c.font = m_font;
    record(c);
    m_recordedFont = m_font;
}

// ---------------------------------------------------------------- text

void TMWPrintObject::WriteText(const QString &text, double y, double x)
{
    if (!m_open)
        return;
    // A non-negative x is a position in the current unit, -1 continues after the last text, and
    // any other negative value means the left edge.
    double xin = 0;
    if (x >= 0)
        xin = toInches(x, false);
    else if (x == -1)
        xin = m_x;
    // A y of 0 or more is absolute; -1 moves to the next line; -2 stays on the line but breaks the
    // page when automatic paging is on and the position is already below the detail bottom; other
    // negatives keep the line.
    if (y >= 0) {
        m_y = toInches(y, true);
    } else if (y == -1) {
        NextLine();
        // NextLine may start a page whose callbacks cancel the document.
        if (!m_open)
            return;
    } else if (y == -2 && m_automaticPaging && m_recording && m_y > m_detailBottom) {
        NewPage();
    }
    // Rotated text does not advance x, because its width does not run along the line.
    if (m_fontAngle == 0)
        m_x = xin + TextWidthInches(text);
    // Once recording has ended, calls only move the position.
    if (!m_recording)
        return;
    recordFontIfChanged();
    TMWPrintCommand c;
    c.code = cmdText;
    c.text = text;
    c.v[0] = xin;
    c.v[1] = m_y;
    // With transparency the invalid colour makes replay draw no background; otherwise the fill
    // colour goes behind the text.
    c.color = m_transparent ? QColor() : m_fillColor;
    record(c);
}

void TMWPrintObject::WriteRight(const QString &text, double y, double x)
{
    // x is the right edge: a text 20 mm wide with its edge at 100 mm starts at 80 mm.
    WriteText(text, y, fromInches(toInches(x, false) - TextWidthInches(text), false));
}

void TMWPrintObject::WriteCentered(const QString &text, double y, double x)
{
    // x is the centre, so half the width is subtracted.
    WriteText(text, y, fromInches(toInches(x, false) - TextWidthInches(text) / 2, false));
}

// Moves down one line and back to the left edge. The page breaks when the following line would not
// fit: with the bottom at 10 inches and 0.2 inch lines, y = 9.85 gives 10.05 > 10, so a new page
// starts.
void TMWPrintObject::NextLine()
{
    if (!m_open)
        return;
    const double line = lineHeightInches();
    m_y += line;
    m_x = 0;
    if (m_recording && m_automaticPaging && m_detailBottom < m_y + line)
        NewPage();
}

// Hands the preview straight to the template engine.
void TPrintUi::showTemplatePreview(TReportTemplateEngine &engine, const TTemplatePrintOptions &options)
{
    engine.ShowPagePreview(options);
}

// Word-wraps by measured width; a negative maxLines means no limit. Tabs become two spaces, CR and
// CRLF become LF, and trailing newlines are dropped first.
QStringList TMWPrintObject::BreakLines(const QString &source, double widthInches, int maxLines)
{
    QString text = source;
    text.replace(QLatin1Char('\t'), QStringLiteral("  "));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);

    const QFontMetricsF &fm = fontMetrics();
    const double limit = widthInches * kMeasureDpi;
    QStringList lines;
    qsizetype start = 0;
    qsizetype lastBreak = -1;
    double width = 0; // of text[start, i)
    // With maxLines 0 the list is full at once, so non-blank text yields an empty list.
    const auto full = [&] { return maxLines >= 0 && lines.size() >= maxLines; };
    for (qsizetype i = 0; i < text.size() && !full(); ++i) {
        const QChar ch = text[i];
        // An explicit newline ends the line whatever its width.
        if (ch == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            start = i + 1;
            lastBreak = -1;
            width = 0;
            continue;
        }
        // The width is summed character by character.
        width += fm.horizontalAdvance(ch);
        // A line breaks only at a space seen within it, so a word wider than the limit with no
        // space stays on one overlong line; the space at the break is dropped.
        if (width > limit && lastBreak >= start) {
            lines.append(text.mid(start, lastBreak - start));
            start = lastBreak + 1;
            lastBreak = -1;
            // The width is recomputed for the text after the break through the current character.
            width = fm.horizontalAdvance(text.mid(start, i + 1 - start));
        }
        // The space is noted after the width test, so a space that overflows breaks at the
        // previous space.
        if (ch == QLatin1Char(' '))
            lastBreak = i;
    }
    // When the list fills while non-blank text remains, the lines are returned as they are;
    // otherwise trailing blank lines are trimmed.
    if (full()) {
        // Blank lines at the end are dropped only when nothing but blanks follows them.
        const bool moreToPrint = std::any_of(text.cbegin() + start, text.cend(), [](QChar c) { return !c.isSpace(); });
        if (moreToPrint)
            return lines;
    } else {
        // Appends the last, unfinished line.
        lines.append(text.mid(start));
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// Wraps text between left and right and writes one line per row; keepPosition returns to the
// starting y afterwards.
void TMWPrintObject::WriteWrapped(const QString &text, bool keepPosition, bool pageBreak, double y, double right,
                                  double left)
{
    if (!m_open)
        return;
    const QStringList lines = BreakLines(text, toInches(right, false) - toInches(left, false));
    // The position is saved before moving, and it is restored below only if something was pushed.
    if (keepPosition && int(m_yStack.size()) < kStackLimit)
        m_yStack.push_back(m_y);
    if (y == -1)
        NextLine();
    else if (y != -2)
        m_y = toInches(y, true);
    const double line = lineHeightInches();
    // Keeps a block together: with the bottom at 10, y = 9.3 and 0.2 inch lines there is room for
    // 3 lines, so 4 lines start a new page first.
    if (pageBreak && line > 0) {
        const int room = int((m_detailBottom - m_y) / line);
        if (room < lines.size())
            NewPage();
    }
    for (const QString &l : lines) {
        // Checked for each line because a page callback may cancel the document.
        if (!m_open)
            return;
        // y -2 writes on the current line, and NextLine then advances with paging.
        WriteText(l, -2, left);
        NextLine();
    }
    if (keepPosition && !m_yStack.empty()) {
        m_y = m_yStack.back();
        m_yStack.pop_back();
    }
}

// ---------------------------------------------------------------- shapes

TMWPrintCommand TMWPrintObject::boxCommand(int code, double x1, double y1, double x2, double y2) const
{
    // Stores the corners in inches, as x1, y1, x2, y2 in v[0] to v[3].
    TMWPrintCommand c;
    c.code = code;
    c.v[0] = toInches(x1, false);
    c.v[1] = toInches(y1, true);
    c.v[2] = toInches(x2, false);
    c.v[3] = toInches(y2, true);
    return c;
}

// The end point comes first in the parameters; the line is recorded only while recording.
void TMWPrintObject::DrawLine(int penWidth, bool inMM, double y2, double x2, double y1, double x1)
{
    if (!m_open || !m_recording)
        return;
    TMWPrintCommand c = boxCommand(cmdLine, x1, y1, x2, y2);
    c.i1 = penWidth;
    c.flag = inMM;
    record(c);
}

// A fractional millimetre width goes into v[4] in inches, and replay prefers v[4] when it is
// positive.
void TMWPrintObject::DrawLineMM(double penMM, double y2, double x2, double y1, double x1)
{
    if (!m_open || !m_recording)
        return;
    TMWPrintCommand c = boxCommand(cmdLine, x1, y1, x2, y2);
    c.i1 = 0;
    c.flag = true;
    c.v[4] = penMM > 0 ? penMM / 25.4 : 0;
    record(c);
}

// Drawn as four lines clockwise from the top left; width 0 draws nothing.
void TMWPrintObject::DrawRect(int penWidth, bool inMM, double bottom, double right, double top, double left)
{
    if (!m_open || penWidth == 0)
        return;
    DrawLine(penWidth, inMM, top, right, top, left);
    DrawLine(penWidth, inMM, bottom, right, top, right);
    DrawLine(penWidth, inMM, bottom, left, bottom, right);
    DrawLine(penWidth, inMM, top, left, bottom, left);
}

// The radius is converted with the horizontal unit, and replay fills the shape with the current
// fill colour.
void TMWPrintObject::DrawRoundRect(int penWidth, bool inMM, double radius, double bottom, double right, double top,
                                   double left)
{
    if (!m_open || !m_recording)
        return;
    TMWPrintCommand c = boxCommand(cmdRoundFrameRect, left, top, right, bottom);
    c.i1 = penWidth;
    c.flag = inMM;
    c.v[4] = toInches(radius, false);
    record(c);
}

void TMWPrintObject::FillBox(int frameWidth, const QColor &fill, double bottom, double right, double top, double left)
{
    FillBoxWithPen(frameWidth, false, fill, bottom, right, top, left);
}

// Records the fill colour, the rectangle, an optional black frame and then the restored colours.
// Each change records a command, so the replay state after the box matches the state before it.
void TMWPrintObject::FillBoxWithPen(int frameWidth, bool inMM, const QColor &fill, double bottom, double right,
                                    double top, double left)
{
    if (!m_open || !m_recording)
        return;
    const QColor oldFill = m_fillColor;
    const QColor oldPen = m_penColor;
    SetFillColor(fill);
    record(boxCommand(cmdFillRect, left, top, right, bottom));
    if (frameWidth != 0) {
        SetPenColor(Qt::black);
        DrawRect(frameWidth, inMM, bottom, right, top, left);
    }
    SetFillColor(oldFill);
    SetPenColor(oldPen);
}

// Without a frame the outline takes the fill colour at width 1, so no visible edge appears.
void TMWPrintObject::FillRoundBox(int frameWidth, const QColor &fill, bool inMM, double radius, double bottom,
                                  double right, double top, double left)
{
    if (!m_open || !m_recording)
        return;
    const QColor oldFill = m_fillColor;
    const QColor oldPen = m_penColor;
    SetFillColor(fill);
    if (frameWidth == 0)
        SetPenColor(fill);
    // The rounded rectangle is drawn filled, which leaves nothing for a flood fill to do.
    DrawRoundRect(frameWidth == 0 ? 1 : frameWidth, inMM, radius, bottom, right, top, left);
    SetFillColor(oldFill);
    SetPenColor(oldPen);
}

// A size of -1 takes the image pixels at 96 dpi, so 192 pixels become 2 inches; a position of -1
// centres the picture, so width 2 on 8.27 inches starts at 3.135.
void TMWPrintObject::DrawPicture(const QImage &picture, double height, double width, double y, double x)
{
    if (!m_open || !m_recording)
        return;
    if (picture.isNull())
        return;
    const QSizeF paper = paperInches();
    const double w = width == -1 ? picture.width() / kScreenDpi : toInches(width, false);
    const double h = height == -1 ? picture.height() / kScreenDpi : toInches(height, true);
    TMWPrintCommand c;
    c.code = cmdGraphic;
    c.v[0] = x == -1 ? (paper.width() - w) / 2 : toInches(x, false);
    c.v[1] = y == -1 ? (paper.height() - h) / 2 : toInches(y, true);
    c.v[2] = w;
    c.v[3] = h;
    // A copy is stored, and a null copy of a non-null image is reported as lack of memory.
    c.image = picture.copy();
    if (c.image.isNull()) {
        ShowBox(bkError, QStringLiteral("Error in TMWGrphic: ") + QStringLiteral("Not enough memory for graphic."));
        return;
    }
    record(c);
}

// ---------------------------------------------------------------- font and colours

void TMWPrintObject::SetFont(const TMWFontInfo &font)
{
    // Font changes are recorded lazily, by recordFontIfChanged at the next text.
    m_font = font;
}

void TMWPrintObject::SetFontName(const QString &name)
{
    m_font.name = name;
}

void TMWPrintObject::SetFontSize(double size)
{
    m_font.size = size;
}

void TMWPrintObject::SetFontStyle(int style)
{
    m_font.style = style;
}

void TMWPrintObject::SetFontColor(const QColor &color)
{
    m_font.color = color;
}

// The same colour is a no-op. Outside recording only the state changes, and NewPage carries it
// onto the next page.
void TMWPrintObject::SetPenColor(const QColor &color)
{
    if (m_penColor == color)
        return;
    m_penColor = color;
    if (m_open && m_recording) {
        TMWPrintCommand c;
        c.code = cmdPColor;
        c.color = color;
        record(c);
    }
}

void TMWPrintObject::SetFillColor(const QColor &color)
{
    if (m_fillColor == color)
        return;
    m_fillColor = color;
    if (m_open && m_recording) {
        TMWPrintCommand c;
        c.code = cmdBColor;
        c.color = color;
        record(c);
    }
}

// Works like the colour setters; NewPage re-records a non-zero angle.
void TMWPrintObject::SetFontAngle(int degrees)
{
    if (m_fontAngle == degrees)
        return;
    m_fontAngle = degrees;
    if (m_open && m_recording) {
        TMWPrintCommand c;
        c.code = cmdFontAngle;
        c.i1 = degrees;
        record(c);
    }
}

// Stores a copy of the current font; beyond the limit nothing is stored.
void TMWPrintObject::PushFont()
{
    if (int(m_fontStack.size()) < kStackLimit)
        m_fontStack.push_back(m_font);
}

// An empty stack leaves the font as it is.
void TMWPrintObject::PopFont()
{
    if (m_fontStack.empty())
        return;
    m_font = m_fontStack.back();
    m_fontStack.pop_back();
}

// ---------------------------------------------------------------- replay

double TMWPrintObject::penWidthInches(int penWidth, bool inMM) const
{
    return inMM ? penWidth / 25.4 : 0;
}

// State commands update st, drawing commands use it, and inches are multiplied by dpi times zoom.
void TMWPrintObject::replay(QPainter &painter, const TMWPrintCommand &c, TReplayState &st)
{
    const TDeviceMetrics &s = *st.surface;
    const double sx = s.dpiX * st.zoom;
    const double sy = s.dpiY * st.zoom;
    auto pen = [&](int width, bool inMM, const QColor &color) {
        // A 1 mm pen at 600 dpi is 23.6 pixels; other widths are pixels times the factor.
        double w = inMM ? width * sx / 25.4 : double(width) * st.lineWidthFactor;
        if (w < 0)
            w = 0;
        QPen p(color);
        p.setWidthF(w); // 0: the thinnest line the device draws
        p.setCapStyle(Qt::SquareCap);
        p.setJoinStyle(Qt::MiterJoin);
        return p;
    };
    auto rect = [&]() { return QRectF(QPointF(c.v[0] * sx, c.v[1] * sy), QPointF(c.v[2] * sx, c.v[3] * sy)); };

    switch (c.code) {
    case cmdLine:
        // A width from DrawLineMM in v[4] takes precedence over i1.
        if (c.v[4] > 0) {
            QPen p = pen(0, true, st.pen);
            p.setWidthF(c.v[4] * sx);
            painter.setPen(p);
        } else {
            painter.setPen(pen(c.i1, c.flag, st.pen));
        }
        painter.drawLine(QPointF(c.v[0] * sx, c.v[1] * sy), QPointF(c.v[2] * sx, c.v[3] * sy));
        break;
    case cmdFont:
        st.font = c.font;
        break;
    case cmdFColor:
        st.font.color = c.color;
        break;
    case cmdPColor:
        st.pen = c.color;
        break;
    case cmdBColor:
        st.fill = c.color;
        break;
    case cmdFontAngle:
        st.angle = c.i1;
        break;
    case cmdFillRect:
        // Normalised, so the corners may come in any order.
        painter.fillRect(rect().normalized(), st.fill);
        break;
    case cmdRoundFrameRect: {
        painter.setPen(pen(c.i1, c.flag, st.pen));
        // The brush is set for this shape only and cleared afterwards, so later shapes are not
        // filled.
        painter.setBrush(st.fill);
        const double r = c.v[4] * sx;
        painter.drawRoundedRect(rect().normalized(), r, r);
        painter.setBrush(Qt::NoBrush);
        break;
    }
    case cmdGraphic:
        if (!c.image.isNull())
            painter.drawImage(QRectF(c.v[0] * sx, c.v[1] * sy, c.v[2] * sx, c.v[3] * sy), c.image);
        break;
    case cmdText: {
        QFont f = MakeFormFont(st.font);
        const double deviceDpi = painter.device()->logicalDpiY();
        // The point size is scaled by surface dpi over device dpi: size 10, zoom 2 and 96 over 96
        // give 20; a device dpi of 0 falls back to the surface dpi, with 0.1 as the floor.
        f.setPointSizeF(std::max(0.1, st.font.size * st.zoom * s.dpiY / (deviceDpi > 0 ? deviceDpi : s.dpiY)));
        painter.setFont(f);
        const QFontMetricsF fm(f, painter.device());
        // Texts land on whole device pixels, never in the unprintable strips.
        double x = std::lround(c.v[0] * sx);
        double y = std::trunc(c.v[1] * sy);
        x = std::max(x, s.offsetLeft);
        y = std::max(y, s.offsetTop);
        // The bottom limit is the zoomed paper height minus the bottom strip.
        y = std::min(y, s.physHeight * st.zoom - s.stripBottom);
        painter.save();
        painter.translate(x, y);
        // Negated so that a positive angle turns the text counterclockwise on the page.
        if (st.angle != 0)
            painter.rotate(-st.angle);
        if (c.color.isValid())
            painter.fillRect(QRectF(0, 0, fm.horizontalAdvance(c.text), fm.height()), c.color);
        painter.setPen(st.font.color);
        // The origin is the top left, so the baseline sits one ascent lower.
        painter.drawText(QPointF(0, fm.ascent()), c.text);
        painter.restore();
        break;
    }
    default:
        break;
    }
}

// An index out of range draws nothing; the painter state is saved and restored around the page.
void TMWPrintObject::RenderPage(QPainter &painter, int pageIndex, const TDeviceMetrics &surface, double zoom)
{
    if (pageIndex < 0 || pageIndex >= totalPages())
        return;
    TReplayState st;
    st.surface = &surface;
    st.zoom = zoom;
    st.lineWidthFactor = m_lineWidthFactor;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TMWPrintCommand &c : m_pages.pages[size_t(pageIndex)])
        replay(painter, c, st);
    painter.restore();
}

QImage TMWPrintObject::RenderPageImage(int pageIndex, double zoom, double screenDpi)
{
    const QSizeF paper = paperInches();
    const QSize size(int(std::lround(paper.width() * screenDpi * zoom)),
                     int(std::lround(paper.height() * screenDpi * zoom)));
    // For example, A4 at 96 dpi and zoom 1 gives 794x1122; the size is at least 1x1, and the
    // background is white.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image dpi is set so that the text replay computes point sizes against the intended
    // resolution.
    const int dpm = int(std::lround(screenDpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    TDeviceMetrics surface;
    surface.dpiX = screenDpi;
    surface.dpiY = screenDpi;
    surface.physWidth = paper.width() * screenDpi;
    surface.physHeight = paper.height() * screenDpi;
    QPainter painter(&image);
    RenderPage(painter, pageIndex, surface, zoom);
    return image;
}

// The range is clamped to the recorded pages. Progress with 3 pages runs 33, 66, 100, and count is
// at least 1 so the division is defined.
bool TMWPrintObject::PrintTo(QPagedPaintDevice &device, const TDeviceMetrics &surface, int first, int last)
{
    first = std::max(first, 1);
    last = std::min(last, totalPages());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    if (OnFirstPage)
        OnFirstPage(*this);
    const int count = std::max(1, last - first + 1);
    int done = 0;
    bool completed = true;
    for (int page = first; page <= last; ++page) {
        RenderPage(painter, page - 1, surface, 1.0);
        ++done;
        if (m_showProgress && m_ui)
            m_ui->setProgress(done * 100 / count);
        // Lets a cancel button reach Cancel between pages.
        QCoreApplication::processEvents();
        // A cancel stops only remaining pages, so a cancel during the last page still counts as
        // completed.
        if (m_cancelled && page < last) {
            completed = false;
            break;
        }
        // New sheets come only with automatic page feed; without it every page is drawn on the
        // same sheet.
        if (page < last && m_autoPageFeed)
            device.newPage();
    }
    // OnLastPage runs even after a cancel, before the painter ends.
    if (OnLastPage)
        OnLastPage(*this);
    painter.end();
    return completed;
}

namespace {

// Tries the standard page id for the paper code, then an exact custom size in inches, then A4.
QPageSize pageSizeOf(TPaperSize paper)
{
    const TPaperInfo &info = PaperInfo(paper);
    const QPageSize::PageSizeId id = QPageSize::id(info.code);
    if (id != QPageSize::Custom)
        return QPageSize(id);
    if (info.width > 0 && info.height > 0)
        return QPageSize(QSizeF(info.width, info.height), QPageSize::Inch, QString(), QPageSize::ExactMatch);
    return QPageSize(QPageSize::A4);
}

} // namespace

// Writes at 600 dpi with zero margins; a firstPage or lastPage below 1 means all pages.
bool TMWPrintObject::WritePdf(const QString &fileName)
{
    // A printout holds a document: the file is the user's alone.
    if (!MakePrivateFile(fileName))
        return false;
    QPdfWriter writer(fileName);
    constexpr int kPdfDpi = 600;
    writer.setResolution(kPdfDpi);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("Papyra"));
    writer.setPageLayout(QPageLayout(pageSizeOf(m_paperSize),
                                     m_orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    // The size is read back from the layout, so the orientation is applied.
    const QSizeF paper = writer.pageLayout().fullRect(QPageLayout::Inch).size();
    TDeviceMetrics surface;
    surface.dpiX = kPdfDpi;
    surface.dpiY = kPdfDpi;
    surface.physWidth = paper.width() * kPdfDpi;
    surface.physHeight = paper.height() * kPdfDpi;
    const int first = m_pages.firstPage < 1 ? 1 : m_pages.firstPage;
    const int last = m_pages.lastPage < 1 ? totalPages() : m_pages.lastPage;
    return PrintTo(writer, surface, first, last);
}

bool TMWPrintObject::PrintRecorded()
{
    // With nothing recorded nothing prints.
    if (totalPages() == 0)
        return false;
    TPrintRequest request;
    request.first = 1;
    request.last = totalPages();
    request.printer = targetPrinter();
    request.copies = copies();
    if (m_showPrintDialog && m_ui) {
        // Refusing the dialog returns false with no print callbacks.
        if (!m_ui->askPageRange(*this, request))
            return false;
        // A printer picked in the print dialog is where the user wants prints to go from
        // now on, not only this one; the copy count is for this print alone.
        if (!request.printer.isEmpty() && request.printer != targetPrinter()) {
            if (m_printerChoice)
                m_printerChoice->setCurrentPrinter(request.printer);
            // The explicit name is updated only when it was already in use or there is no choice
            // object, which otherwise stays the source.
            if (!m_printerName.isEmpty() || !m_printerChoice)
                m_printerName = request.printer;
        }
    }
    const int first = request.first;
    const int last = request.last;
    m_pages.firstPage = first;
    m_pages.lastPage = last;
    const QString printer = request.printer.isEmpty() ? targetPrinter() : request.printer;
    // A copy count below 1 becomes 1.
    const int copyCount = request.copies < 1 ? 1 : request.copies;
    // Records what was requested; the PDF file name is filled in below.
    m_lastPrint = TPrintTarget{printer, copyCount, first, last, QString()};
    if (m_showProgress && m_ui)
        m_ui->showProgress(*this, QStringLiteral("Drukowanie......."), true);
    if (BeforePrint)
        BeforePrint(*this);
    bool ok = false;
    // The file comes from the request, then the preset name, then a save dialog; an empty name
    // gives false, but AfterPrint and hiding the progress still run.
    if (printer == PdfPrinterName()) {
        QString file = request.pdfFileName.isEmpty() ? m_pdfFileName : request.pdfFileName;
        if (file.isEmpty())
            file = AskSaveFileName(QStringLiteral("Zapisz wydruk jako PDF"), m_title.isEmpty() ? QStringLiteral("wydruk.pdf") : QString(),
                                   QStringLiteral("pdf"), QStringLiteral("Pliki PDF (*.pdf)"));
        m_lastPrint.pdfFileName = file;
        if (!file.isEmpty())
            ok = WritePdf(file);
    } else {
        // Full-page mode measures from the paper edge, and the minimum margins become offsets and
        // strips.
        QPrinter device(QPrinterInfo::printerInfo(printer), QPrinter::HighResolution);
        device.setFullPage(true);
        device.setDocName(m_title);
        device.setCopyCount(copyCount);
        device.setPageSize(pageSizeOf(m_paperSize));
        device.setPageOrientation(m_orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // dxDefault leaves the driver's setting.
        switch (m_duplex) {
        case dxVertical:
            device.setDuplex(QPrinter::DuplexLongSide);
            break;
        case dxHorizontal:
            device.setDuplex(QPrinter::DuplexShortSide);
            break;
        case dxNone:
            device.setDuplex(QPrinter::DuplexNone);
            break;
        case dxDefault:
            break;
        }
        const QPageLayout layout = device.pageLayout();
        const double dpi = device.resolution();
        const QSizeF paper = layout.fullRect(QPageLayout::Inch).size();
        const QMarginsF min = layout.minimumMargins();
        // Converts the margins to inches; for example, a 5 mm margin at 600 dpi gives 118 pixels.
        const double toInch = layout.units() == QPageLayout::Millimeter ? 1 / 25.4 : (layout.units() == QPageLayout::Point ? 1 / 72.0 : 1.0);
        TDeviceMetrics surface;
        surface.dpiX = dpi;
        surface.dpiY = dpi;
        surface.physWidth = paper.width() * dpi;
        surface.physHeight = paper.height() * dpi;
        surface.offsetLeft = min.left() * toInch * dpi;
        surface.offsetTop = min.top() * toInch * dpi;
        surface.stripRight = min.right() * toInch * dpi;
        surface.stripBottom = min.bottom() * toInch * dpi;
        ok = PrintTo(device, surface, first, last);
    }
    if (AfterPrint)
        AfterPrint(*this);
    if (m_showProgress && m_ui)
        m_ui->hideProgress();
    return ok;
}

// ---------------------------------------------------------------- dump

QString TMWPrintObject::describe(const TMWPrintCommand &c)
{
    // One line per command with coordinates in millimetres, for example "text 25.40 25.40 \"...\""
    // for a text at 1 inch.
    switch (c.code) {
    case cmdLine:
        return QStringLiteral("line %1 %2 %3 %4 %5")
            .arg(mm(c.v[0]), mm(c.v[1]), mm(c.v[2]), mm(c.v[3]),
                 c.v[4] > 0 ? mm(c.v[4]) + QStringLiteral("mm") : penText(c.i1, c.flag));
    case cmdNextLine:
        return QStringLiteral("nextline");
    case cmdGraphic:
        return QStringLiteral("picture %1 %2 %3 %4").arg(mm(c.v[0]), mm(c.v[1]), mm(c.v[2]), mm(c.v[3]));
    case cmdDetail:
        return QStringLiteral("detail %1 %2").arg(mm(c.v[0]), mm(c.v[1]));
    case cmdFont:
        return QStringLiteral("font \"%1\" %2 %3 %4")
            .arg(c.font.name, QString::number(c.font.size), styleText(c.font.style), colorText(c.font.color));
    case cmdSetY:
        return QStringLiteral("sety %1").arg(mm(c.v[0]));
    case cmdText: {
        QString t = c.text;
        // CRLF is shown as a backslash-n, so each command stays on one line.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
        QString line = QStringLiteral("text %1 %2 \"%3\"").arg(mm(c.v[0]), mm(c.v[1]), t);
        if (c.color.isValid())
            line += QStringLiteral(" on ") + colorText(c.color);
        return line;
    }
    case cmdFColor:
        return QStringLiteral("fontcolor ") + colorText(c.color);
    case cmdBColor:
        return QStringLiteral("fillcolor ") + colorText(c.color);
    case cmdPColor:
        return QStringLiteral("pencolor ") + colorText(c.color);
    case cmdFillRect:
        return QStringLiteral("fillrect %1 %2 %3 %4").arg(mm(c.v[0]), mm(c.v[1]), mm(c.v[2]), mm(c.v[3]));
    case cmdFontAngle:
        return QStringLiteral("fontangle %1").arg(c.i1);
    case cmdRoundFrameRect:
        return QStringLiteral("roundrect %1 %2 %3 %4 %5 %6")
            .arg(mm(c.v[0]), mm(c.v[1]), mm(c.v[2]), mm(c.v[3]), mm(c.v[4]), penText(c.i1, c.flag));
    default:
        // Unknown codes are shown by number.
        return QStringLiteral("command %1").arg(c.code);
    }
}

// Each page begins with a 1-based "page N" line, followed by its commands.
QStringList TMWPrintObject::Dump() const
{
    QStringList out;
    for (size_t p = 0; p < m_pages.pages.size(); ++p) {
        out << QStringLiteral("page %1").arg(p + 1);
        for (const TMWPrintCommand &c : m_pages.pages[p])
            out << describe(c);
    }
    return out;
}
