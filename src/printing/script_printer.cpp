#include "printing/script_printer.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/user_interface.h"
#include "common/path_resolver.h"
#include "common/shared_routines.h"
#include "printing/barcode.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

#include <cmath>
#include <exception>
#include <iterator>

namespace {

const QString kHeader = QStringLiteral("#HEADER");
const QString kFooter = QStringLiteral("#FOOTER");

QString trimmedUpper(const QString &s)
{
    return s.trimmed().toUpper();
}

} // namespace

TScriptPrinter::TScriptPrinter(QObject *parent) : TScriptPrinter(RegisteredPrintSetup(), parent) {}

TScriptPrinter::TScriptPrinter(const TPrintSetup &setup, QObject *parent) : QObject(parent), m_items(&m_engine)
{
    m_engine.SetUi(setup.ui);
    SetPrinterChoice(setup.printer);
    m_engine.setAutomaticPaging(false);
    m_engine.setShowProgress(true);
    m_engine.setTransparent(false);
    m_engine.setStartPercent(P6_Full);
    m_engine.setAutoPageFeed(true);
    m_engine.SetMeasurement(mtMM);
    m_engine.setPageLimit(kMaxPages);
}

TScriptPrinter::~TScriptPrinter() = default;

void TScriptPrinter::AddParam(int number, const QString &value)
{
    m_params.append(QString::number(number) + QLatin1Char('=') + value);
}

void TScriptPrinter::AddParamCond(int number, bool condition, const QString &ifTrue, const QString &ifFalse)
{
    AddParam(number, condition ? ifTrue : ifFalse);
}

void TScriptPrinter::AddTable(TPrintDataSet *dataSet)
{
    if (!dataSet)
        return;
    m_tables.push_back(dataSet);
    m_items.AddDataSet(dataSet);
}

void TScriptPrinter::SetPrinterChoice(TPrinterChoice *choice)
{
    m_printerChoice = choice ? choice : &m_ownPrinterChoice;
    m_engine.SetPrinterChoice(m_printerChoice);
}

void TScriptPrinter::SetupPrinter()
{
    TPrinterSettings settings = m_printerChoice->settings();
    if (m_engine.ui() && m_engine.ui()->setupPrinter(settings))
        m_printerChoice->setSettings(settings);
}

bool TScriptPrinter::EditScript()
{
    if (!m_paramsFile.isEmpty())
        loadParamsFile();
    TPrintUi *ui = m_engine.ui();
    return ui && !m_scriptFile.isEmpty() && ui->editScript(ResolvePath(m_scriptFile));
}

QString TScriptPrinter::GetScriptName(const QString &fileName)
{
    QString path = ResolvePath(fileName.trimmed());
    if (!QFileInfo(path).isFile()) {
        const QString inApp = ResolvePathIn(AppDir(), fileName.trimmed());
        if (!QFileInfo(inApp).isFile())
            return QString();
        path = inApp;
    }
    QString text;
    if (!ReadCp1250File(path, text))
        return QString();
    QString name;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("NAME=")))
            name = line.mid(5);
    }
    return name.trimmed();
}

QStringList TScriptPrinter::ReadParamsFile(const QString &fileName)
{
    QString text;
    if (fileName.isEmpty() || !ReadCp1250File(ResolvePath(fileName), text))
        return {};
    return ParseParams(text);
}

QStringList TScriptPrinter::ParseParams(const QString &text)
{
    QStringList entries;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString number = line.left(eq);
        if (number.isEmpty() || !IsInteger(number))
            continue;
        bool ok = false;
        const int n = number.toInt(&ok);
        if (!ok || n <= 0)
            continue;
        entries.append(QString::number(n) + QLatin1Char('=') + line.mid(eq + 1).trimmed());
    }
    return entries;
}

void TScriptPrinter::loadParamsFile()
{
    m_params.append(ReadParamsFile(m_paramsFile));
}

bool TScriptPrinter::Print()
{
    return run(false);
}

bool TScriptPrinter::Preview()
{
    return run(true);
}

double TScriptPrinter::number(const QString &text)
{
    return TPrintItems::CoordinateValue(m_items.EvaluateNumber(text));
}

bool TScriptPrinter::budgetExceeded()
{
    if (m_abort)
        return true;
    if (++m_executed > m_commandLimit) {
        noteStop(TScriptStop::CommandLimit);
        m_abort = true;
    } else if (m_engine.pageLimitReached()) {
        noteStop(TScriptStop::PageLimit);
        m_abort = true;
    } else if (!m_engine.documentOpen()) {
        // The user cancelled in the progress window: nothing to explain.
        m_abort = true;
    }
    return m_abort;
}

void TScriptPrinter::noteStop(TScriptStop reason)
{
    if (m_stop == TScriptStop::None)
        m_stop = reason;
}

QString TScriptPrinter::stopText() const
{
    switch (m_stop) {
    case TScriptStop::None:
        break;
    case TScriptStop::PageLimit:
        return QStringLiteral("Wydruk przerwano: skrypt przekroczył limit %1 stron.").arg(kMaxPages);
    case TScriptStop::CommandLimit:
        return QStringLiteral("Wydruk przerwano: skrypt przekroczył limit %1 wykonanych poleceń.").arg(m_commandLimit);
    case TScriptStop::RepeatLimit:
        return QStringLiteral("Wydruk przerwano: skrypt przekroczył limit %1 powtórzeń.").arg(kMaxRepetitions);
    case TScriptStop::CallDepth:
        return QStringLiteral("Wydruk niepełny: procedury wywołują się głębiej niż %1 poziomy; głębszych wywołań nie wykonano.")
            .arg(kMaxCallDepth);
    case TScriptStop::QueryRows:
        return QStringLiteral("Wydruk niepełny: zapytanie SQL zwróciło więcej niż %1 wierszy; wzięto tylko pierwsze %1.")
            .arg(TPrintItems::kMaxQueryRows);
    }
    return QString();
}

bool TScriptPrinter::run(bool preview)
{
    m_stop = TScriptStop::None;
    loadParamsFile();
    TPrintState &state = m_items.State();
    state.reset(m_printGraphics);
    m_engine.setPaperSize(PAPER_A4);
    m_engine.setOrientation(poPortrait);
    m_engine.setTransparent(true);
    m_engine.SetMeasurement(mtMM);
    m_engine.SetFontAngle(0);

    m_items.PageFilter = m_pages;
    m_items.DataFile = m_dataFile;
    m_loadFailed = !m_items.Load(m_scriptFile);
    if (m_loadFailed) {
        ShowBox(bkError, QStringLiteral("Błąd analizy formularza wydruku!"), QStringLiteral("Błąd!"));
        m_items.Clear();
    }
    m_items.Params = m_params;
    m_items.AddParamItems();
    m_items.ZeroAs = m_zeroAs;

    m_engine.setShowPrintDialog(m_showPrintDialog);
    const QString appTitle = QGuiApplication::applicationDisplayName();
    m_engine.setTitle(appTitle + QStringLiteral(" : ") + m_description);
    m_engine.setLineWidthFactor(m_lineWidthFactor);
    // A preview leaves the copy count to the printer set-up, so that printing from the
    // preview makes as many copies as a print run without one.
    if (preview || !m_copies)
        m_engine.resetCopies();
    else
        m_engine.setCopies(*m_copies);

    if (!m_engine.BeginDocument())
        return false;
    m_engine.SetFont(state.defaultFont);
    m_engine.SetPenColor(state.defaultFont.color);
    m_repeating = false;
    m_textBlockOpen = false;
    m_items.InTextBlock = false;
    m_currentBlock.clear();
    m_abort = false;
    m_callDepth = 0;
    m_executed = 0;
    m_items.PageCounter = 0;

    bool ok = true;
    try {
        m_status = QStringLiteral("Trwa przygotowanie wydruku...");
        executeRange(0, m_items.count() - 1);
        m_status.clear();
        printFooter();
    } catch (const std::exception &) {
        ok = false;
    }
    m_status.clear();
    if (m_items.QueryRowsCut)
        noteStop(TScriptStop::QueryRows);
    m_items.CloseQueries();
    // The script may end on the very command whose page was refused.
    if (m_engine.pageLimitReached())
        noteStop(TScriptStop::PageLimit);
    // Before the preview or the printout, so the user looks at it knowing it is incomplete.
    if (m_stop != TScriptStop::None && m_warnWhenCut)
        ShowBox(bkWarning, stopText());
    m_engine.setPreview(preview);
    m_engine.EndDocument();
    return ok;
}

void TScriptPrinter::executeRange(int from, int to)
{
    to = std::min(to, m_items.count() - 1);
    int i = std::max(from, 0);
    while (i <= to) {
        if (budgetExceeded())
            return;
        int next = i + 1;
        bool stop = false;
        execute(i, next, stop);
        if (stop)
            return;
        i = next;
    }
}

namespace {

// What a command kind's rule says beyond its handler.
constexpr int kInBlockOnly = 0;
// Runs wherever it stands, also in a block the runner is passing over: page starts, EVAL
// and PREPARESQL.
constexpr int kAnyBlock = 1;
// An empty font name or size takes the script's default font.
constexpr int kFontDefaults = 2;
// X, Y, Width and Height are an area on the page: page and DX/DY offsets applied, and
// outside the header and footer moved below the header.
constexpr int kPlaced = 4;

} // namespace

// One command as its handler sees it. The command is a copy: running it may add internal
// variables to the collection, which moves the stored commands.
struct TScriptPrinter::TStep
{
    int index = 0;
    TPrintItem it;
    double x = 0, y = 0, w = 0, h = 0; // only for placed commands
    int next = 0;                      // the command that runs after this one
    bool stop = false;                 // the range being run ends here
};

struct TScriptPrinter::TCommandRule
{
    TPrintItemKind kind;
    int flags;
    void (TScriptPrinter::*run)(TStep &); // none: the command only marks a place
};

const TScriptPrinter::TCommandRule &TScriptPrinter::ruleOf(TPrintItemKind kind)
{
    static constexpr TCommandRule rules[] = {
        {pkNone, kInBlockOnly, nullptr},
        {pkText, kPlaced | kFontDefaults, &TScriptPrinter::runText},
        {pkRect, kPlaced, &TScriptPrinter::runRect},
        {pkBox, kPlaced, &TScriptPrinter::runBox},
        {pkImage, kPlaced, &TScriptPrinter::runImage},
        {pkLine, kPlaced, &TScriptPrinter::runLine},
        {pkBarCode, kPlaced, &TScriptPrinter::runBarCode},
        {pkPage, kAnyBlock, &TScriptPrinter::runPage},
        {pkPos, kPlaced, &TScriptPrinter::runPos},
        {pkFont, kFontDefaults, &TScriptPrinter::runFont},
        {pkTextLine, kFontDefaults, &TScriptPrinter::runTextLine},
        {pkEmptyLine, kInBlockOnly, &TScriptPrinter::runEmptyLine},
        {pkBack, kInBlockOnly, &TScriptPrinter::runBack},
        {pkSetDX, kPlaced, &TScriptPrinter::runSetDX},
        {pkSetDY, kPlaced, &TScriptPrinter::runSetDY},
        {pkLabel, kInBlockOnly, nullptr},
        {pkRepeat, kPlaced, &TScriptPrinter::runRepeat},
        {pkBlockStart, kInBlockOnly, nullptr},
        {pkBlockEnd, kInBlockOnly, &TScriptPrinter::runBlockEnd},
        {pkCall, kPlaced, &TScriptPrinter::runCall},
        {pkRepeatCall, kPlaced, &TScriptPrinter::runRepeatCall},
        {pkSet, kInBlockOnly, &TScriptPrinter::runSet},
        {pkEval, kAnyBlock, &TScriptPrinter::runEval},
        {pkRepeatPage, kInBlockOnly, &TScriptPrinter::runRepeatPage},
        {pkNextRecord, kInBlockOnly, &TScriptPrinter::runRecordMove},
        {pkPrevRecord, kInBlockOnly, &TScriptPrinter::runRecordMove},
        {pkDataSetCommand, kInBlockOnly, &TScriptPrinter::runDataSetCommand},
        {pkPrepareSql, kAnyBlock, &TScriptPrinter::runPrepareSql},
        {pkMessage, kInBlockOnly, &TScriptPrinter::runMessage},
        {pkTextBlock, kPlaced, &TScriptPrinter::runTextBlock},
        {pkEndTextBlock, kInBlockOnly, &TScriptPrinter::runEndTextBlock},
        {pkBlackMode, kInBlockOnly, &TScriptPrinter::runBlackMode},
        {pkColorMode, kInBlockOnly, &TScriptPrinter::runColorMode},
        {pkTransparent, kInBlockOnly, &TScriptPrinter::runTransparent},
        {pkOpaque, kInBlockOnly, &TScriptPrinter::runOpaque},
        {pkFill, kInBlockOnly, &TScriptPrinter::runFill},
        {pkNoFill, kInBlockOnly, &TScriptPrinter::runNoFill},
    };
    static_assert(std::size(rules) == size_t(pkNoFill) + 1, "one rule for every command kind");
    static_assert(
        [] {
            for (size_t i = 0; i < std::size(rules); ++i) {
                if (size_t(rules[i].kind) != i)
                    return false;
            }
            return true;
        }(),
        "rules are listed in the order of the kinds");
    return rules[size_t(kind)];
}

void TScriptPrinter::execute(int index, int &next, bool &stop)
{
    const TPrintItem &ref = m_items.item(index);
    const TCommandRule &rule = ruleOf(ref.Kind);
    if (!(rule.flags & kAnyBlock) && ref.Block != m_currentBlock)
        return;
    if (ref.Block == TPrintItems::InternalVarBlock)
        return;
    if (!ref.Condition.isEmpty() && !m_items.TestCondition(ref.Condition))
        return;

    TPrintState &st = m_items.State();
    TStep step;
    step.index = index;
    step.it = m_items.item(index);
    step.next = next;
    TPrintItem &it = step.it;
    if (rule.flags & kFontDefaults) {
        if (it.FontName.trimmed().isEmpty())
            it.FontName = st.defaultFont.name;
        if (it.FontSize == 0)
            it.FontSize = int(st.defaultFont.size);
        QCoreApplication::processEvents();
    }
    if (rule.flags & kPlaced) {
        step.x = number(it.X) + st.pageX + st.dx;
        step.y = number(it.Y) + st.pageY + st.dy;
        if (it.Block != kHeader && it.Block != kFooter)
            step.y += st.headerHeight;
        step.w = number(it.Width);
        step.h = number(it.Height);
    }
    if (rule.run)
        (this->*rule.run)(step);
    next = step.next;
    stop = step.stop;
}

// ---------------------------------------------------------------- objects on the page

void TScriptPrinter::runText(TStep &step)
{
    const TPrintItem &it = step.it;
    const double x = step.x, y = step.y, w = step.w;
    bool pushed = false;
    if (!it.DefaultFont) {
        m_engine.PushFont();
        pushed = true;
        TMWFontInfo f;
        f.name = it.FontName;
        f.size = it.FontSize;
        f.style = it.FontStyle;
        f.color = it.Color;
        m_engine.SetFont(f);
    }
    QString value = objectValue(step.index, it);
    if (it.BlankZero && IsNumber(value) && ParseNumber(value) == 0)
        value.clear();
    bool angled = false;
    if (!it.Angle.trimmed().isEmpty()) {
        m_engine.SetFontAngle(int(std::lround(number(it.Angle))));
        angled = true;
    }
    value.replace(QStringLiteral("__br__"), QStringLiteral("\r\n"));
    if (w > 0) {
        if (it.Clip) {
            while (!value.isEmpty() && m_engine.TextWidth(value) > w)
                value.chop(1);
            m_engine.WriteText(value, y, x);
        } else {
            const bool paging = m_engine.automaticPaging();
            m_engine.setAutomaticPaging(true);
            m_engine.WriteWrapped(value, false, false, y, x + w, x);
            m_engine.setAutomaticPaging(paging);
        }
    } else if (it.Align == QLatin1String("C")) {
        m_engine.WriteCentered(value, y, x);
    } else if (it.Align == QLatin1String("R")) {
        m_engine.WriteRight(value, y, x);
    } else {
        m_engine.WriteText(value, y, x);
    }
    const double width = m_engine.TextWidth(value);
    m_items.item(step.index).MeasuredWidth = m_engine.measurement() == mtPixels ? QString::number(std::lround(width))
                                                                                : QString::number(width, 'f', 2);
    if (pushed)
        m_engine.PopFont();
    if (angled)
        m_engine.SetFontAngle(0);
}

void TScriptPrinter::runRect(TStep &step)
{
    const TPrintItem &it = step.it;
    m_engine.SetPenColor(it.Color);
    const double radius = number(it.Radius);
    if (radius > 0)
        m_engine.DrawRoundRect(it.PenWidth, it.PenInMM, radius, step.y + step.h, step.x + step.w, step.y, step.x);
    else
        m_engine.DrawRect(it.PenWidth, it.PenInMM, step.y + step.h, step.x + step.w, step.y, step.x);
}

void TScriptPrinter::runBox(TStep &step)
{
    const TPrintItem &it = step.it;
    const double x = step.x, y = step.y, w = step.w, h = step.h;
    const double radius = number(it.Radius);
    const bool fill = m_items.State().fillMode;
    if (fill && radius <= 0)
        m_engine.FillBoxWithPen(it.PenWidth, it.PenInMM, it.Color, y + h, x + w, y, x);
    else if (fill)
        m_engine.FillRoundBox(it.PenWidth, it.Color, false, radius, y + h, x + w, y, x);
    else if (radius > 0)
        m_engine.DrawRoundRect(it.PenWidth, it.PenInMM, radius, y + h, x + w, y, x);
    else
        m_engine.DrawRect(it.PenWidth, it.PenInMM, y + h, x + w, y, x);
}

void TScriptPrinter::runLine(TStep &step)
{
    const TPrintItem &it = step.it;
    m_engine.SetPenColor(it.Color);
    m_engine.DrawLine(it.PenWidth, it.PenInMM, step.y + step.h, step.x + step.w, step.y, step.x);
}

void TScriptPrinter::runImage(TStep &step)
{
    if (!m_items.State().graphicsOn)
        return;
    const QString file = m_items.findFile(step.it.Target2);
    if (file.isEmpty()) {
        if (!step.it.Target2.isEmpty())
            m_items.reportOpenError(step.it.Target2, 2);
        return;
    }
    const QString ext = QLatin1Char('.') + QFileInfo(file).suffix().trimmed().toUpper();
    static const QStringList accepted = {QStringLiteral(".JPG"), QStringLiteral(".JPEG"), QStringLiteral(".BMP"),
                                         QStringLiteral(".GIF"), QStringLiteral(".WMF"), QStringLiteral(".ICO")};
    if (!accepted.contains(ext) || ext == QLatin1String(".WMF"))
        return; // metafiles are accepted by the language but not kept by the recorder
    QImageReader reader(file);
    reader.setAllocationLimit(256);
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    if (step.w == 0)
        step.w = m_engine.DeviceToUnitX(picture.width());
    if (step.h == 0)
        step.h = m_engine.DeviceToUnitY(picture.height());
    m_engine.DrawPicture(picture, step.h, step.w, step.y, step.x);
}

void TScriptPrinter::runBarCode(TStep &step)
{
    if (!m_items.State().graphicsOn)
        return;
    const QImage bars = RenderEan13(objectValue(step.index, step.it));
    if (bars.isNull())
        return;
    if (step.w == 0 || step.h == 0) {
        step.w = m_engine.DeviceToUnitX(bars.width());
        step.h = m_engine.DeviceToUnitY(bars.height());
    }
    m_engine.DrawPicture(bars, step.h, step.w, step.y, step.x);
}

// ---------------------------------------------------------------- pages, fonts and text blocks

void TScriptPrinter::runPage(TStep &step)
{
    TPrintState &st = m_items.State();
    if (m_items.PageCounter > 0) {
        printFooter();
        m_engine.NewPage();
    }
    ++m_items.PageCounter;
    st.pageX = number(step.it.X);
    st.pageY = number(step.it.Y);
    m_engine.SetY(st.pageY);
    printHeader();
    m_engine.SetDetailArea(m_engine.LinesPerPage() * m_engine.LineHeight(), 0);
}

void TScriptPrinter::runFont(TStep &step)
{
    TMWFontInfo &font = m_items.State().defaultFont;
    font.name = step.it.FontName;
    font.size = step.it.FontSize;
    font.style = step.it.FontStyle;
    font.color = step.it.Color;
    m_engine.SetFont(font);
}

void TScriptPrinter::runTextBlock(TStep &step)
{
    TPrintState &st = m_items.State();
    m_textBlockOpen = true;
    m_items.InTextBlock = true;
    st.cursorX = step.x;
    st.cursorY = step.y;
    m_engine.SetY(step.y);
}

void TScriptPrinter::runEndTextBlock(TStep &)
{
    m_textBlockOpen = false;
    m_items.InTextBlock = false;
}

void TScriptPrinter::runPos(TStep &step)
{
    if (!m_textBlockOpen)
        return;
    TPrintState &st = m_items.State();
    st.cursorX = step.x;
    st.cursorY = step.y;
    m_engine.SetY(step.y);
}

void TScriptPrinter::runTextLine(TStep &step)
{
    if (!m_textBlockOpen)
        return;
    TPrintState &st = m_items.State();
    QString text = step.it.Expression;
    if (trimmedUpper(text).startsWith(QLatin1String("STR ")))
        m_items.Evaluate(text);
    else
        text = m_items.SubstituteBrackets(text);
    const double right = m_engine.PageWidth() - m_engine.RightStrip();
    m_engine.WriteWrapped(text, false, false, st.cursorY, right, st.cursorX);
    st.cursorY = m_engine.GetY();
    checkOverflow();
}

void TScriptPrinter::runEmptyLine(TStep &)
{
    if (!m_textBlockOpen)
        return;
    m_items.State().cursorY += m_engine.LineHeight();
    checkOverflow();
}

void TScriptPrinter::runBack(TStep &)
{
    if (m_textBlockOpen)
        m_items.State().cursorY -= m_engine.LineHeight();
}

void TScriptPrinter::runSetDX(TStep &step)
{
    TPrintState &st = m_items.State();
    st.dx = number(step.it.X) + st.baseDX;
}

void TScriptPrinter::runSetDY(TStep &step)
{
    TPrintState &st = m_items.State();
    st.dy = number(step.it.Y) + st.baseDY;
}

// ---------------------------------------------------------------- flow

void TScriptPrinter::runRepeat(TStep &step)
{
    if (m_repeating)
        return;
    const TPrintItem &it = step.it;
    int start = -1;
    int end = -1;
    for (int i = 0; i < m_items.count(); ++i) {
        const TPrintItem &c = m_items.item(i);
        if (c.Kind != pkLabel)
            continue;
        if (start < 0 && c.Target == it.Target)
            start = i;
        if (end < 0 && c.Target == it.Target2)
            end = i;
    }
    if (start < 0)
        start = 0;
    if (end < 0 || end <= start)
        return;
    int count = int(std::lround(number(it.Count)));
    if (count == 0)
        count = 1;
    const bool cut = count > kMaxRepetitions;
    count = std::min(count, kMaxRepetitions);
    TPrintState &st = m_items.State();
    const double stepX = number(it.X);
    const double stepY = number(it.Y);
    const double savedX = st.pageX;
    const double savedY = st.pageY;
    bool recordsEnded = false;
    for (int k = 1; k <= count && !m_abort; ++k) {
        st.pageX += stepX;
        st.pageY += stepY;
        m_repeating = true;
        m_recordsEnded = false;
        try {
            executeRange(start, end - 1);
        } catch (const std::exception &) {
            // A failing repetition does not end the run.
        }
        recordsEnded = m_recordsEnded;
        m_repeating = false;
    }
    // A large count over a table means "every record"; only rounds still wanted are lost.
    if (cut && !m_abort && !recordsEnded)
        noteStop(TScriptStop::RepeatLimit);
    st.pageX = savedX;
    st.pageY = savedY;
}

void TScriptPrinter::runCall(TStep &step)
{
    callProcedure(step.it.Target, number(step.it.X), number(step.it.Y));
}

void TScriptPrinter::runRepeatCall(TStep &step)
{
    const TPrintItem &it = step.it;
    const int wanted = int(std::lround(number(it.Count)));
    const int count = std::min(wanted, kMaxRepetitions);
    if (count <= 0)
        return;
    TPrintState &st = m_items.State();
    const double stepX = number(it.X);
    const double stepY = number(it.Y);
    const double savedDX = st.dx;
    const double savedDY = st.dy;
    for (int k = 0; k < count && !m_abort; ++k)
        callProcedure(it.Target, stepX * k, stepY * k);
    // A run already ended keeps its own reason.
    if (wanted > kMaxRepetitions && !m_abort)
        noteStop(TScriptStop::RepeatLimit);
    st.dx = savedDX;
    st.dy = savedDY;
}

void TScriptPrinter::runRepeatPage(TStep &step)
{
    const TPrintItem &it = step.it;
    if (m_repeating || it.Condition.isEmpty() || m_items.PageCounter > 999998)
        return;
    // The counter never moves on a repeated page, so the document size bounds the loop.
    if (m_engine.totalPages() >= kMaxPages) {
        noteStop(TScriptStop::PageLimit);
        m_abort = true;
        return;
    }
    const int page = StrToIntIfInteger(it.Count.trimmed());
    int target = 0;
    for (int i = 0; i < m_items.count(); ++i) {
        if (m_items.item(i).PageNo == page && m_items.item(i).Block != TPrintItems::InternalVarBlock) {
            target = i;
            break;
        }
    }
    printFooter();
    m_engine.NewPage();
    printHeader();
    step.next = target;
}

void TScriptPrinter::runBlockEnd(TStep &step)
{
    step.stop = true;
}

// ---------------------------------------------------------------- values and data

void TScriptPrinter::runSet(TStep &step)
{
    QString value = step.it.Expression;
    m_items.Evaluate(value);
    for (int i = 0; i < m_items.count(); ++i) {
        if (m_items.item(i).VarName == step.it.VarName) {
            m_items.item(i).Target = value;
            break;
        }
    }
}

void TScriptPrinter::runEval(TStep &step)
{
    m_items.ApplyFunction(step.it.FuncName, step.it.Target);
}

void TScriptPrinter::runRecordMove(TStep &step)
{
    // In a repetition the last record ends the repeated range instead of staying put.
    if (m_repeating && m_items.TableRecordCount > 0 && m_items.TableRecNo >= m_items.TableRecordCount) {
        m_recordsEnded = true;
        step.stop = true;
        return;
    }
    m_items.MoveTableRecord(step.it.Target, step.it.Kind == pkPrevRecord);
}

void TScriptPrinter::runDataSetCommand(TStep &step)
{
    m_items.DataSetCommand(step.it.QueryName);
}

void TScriptPrinter::runPrepareSql(TStep &step)
{
    m_items.PrepareQuery(step.it.Block, step.it.SqlParams);
}

void TScriptPrinter::runMessage(TStep &step)
{
    QString value = step.it.Expression;
    m_items.Evaluate(value);
    m_items.item(step.index).Target = value;
    ShowBox(bkInformation, QStringLiteral("Command nr: ") + QString::number(step.index + 1) + QStringLiteral("\r\n")
                               + QStringLiteral("Expression: ") + step.it.Expression + QStringLiteral("\r\n\r\n")
                               + value);
}

// ---------------------------------------------------------------- modes

void TScriptPrinter::runBlackMode(TStep &)
{
    m_items.State().blackMode = true;
}

void TScriptPrinter::runColorMode(TStep &)
{
    m_items.State().blackMode = false;
}

void TScriptPrinter::runTransparent(TStep &)
{
    m_engine.setTransparent(true);
}

void TScriptPrinter::runOpaque(TStep &)
{
    m_engine.setTransparent(false);
}

void TScriptPrinter::runFill(TStep &)
{
    m_items.State().fillMode = true;
}

void TScriptPrinter::runNoFill(TStep &)
{
    m_items.State().fillMode = false;
}

QString TScriptPrinter::objectValue(int index, const TPrintItem &it)
{
    QString value;
    if (it.ParamNo != 0) {
        value = m_items.InternalVariable(it.ParamNo);
    } else {
        value = it.Expression;
        m_items.Evaluate(value);
    }
    m_items.item(index).Target = value;
    return value;
}

void TScriptPrinter::callProcedure(const QString &name, double x, double y)
{
    if (m_abort)
        return;
    if (m_callDepth >= kMaxCallDepth) {
        // A procedure calling itself without end would otherwise leave a page that looks
        // complete.
        noteStop(TScriptStop::CallDepth);
        return;
    }
    const QString block = trimmedUpper(name);
    int first = -1;
    int last = -1;
    for (int i = 0; i < m_items.count(); ++i) {
        const TPrintItem &c = m_items.item(i);
        if (c.Block != block || c.Kind == pkCall)
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    if (first < 0 || last < 0 || block.isEmpty())
        return;
    TPrintState &st = m_items.State();
    const QString savedBlock = m_currentBlock;
    const double savedDX = st.dx;
    const double savedDY = st.dy;
    m_currentBlock = block;
    st.dx += x;
    st.dy += y;
    st.baseDX += x;
    st.baseDY += y;
    ++m_callDepth;
    executeRange(first, last);
    --m_callDepth;
    st.baseDX -= x;
    st.baseDY -= y;
    st.dx = savedDX;
    st.dy = savedDY;
    m_currentBlock = savedBlock;
}

void TScriptPrinter::printHeader()
{
    const QString savedBlock = m_currentBlock;
    const bool savedRepeating = m_repeating;
    callProcedure(kHeader, 0, 0);
    m_currentBlock = savedBlock;
    m_repeating = savedRepeating;
}

void TScriptPrinter::printFooter()
{
    TPrintState &st = m_items.State();
    const QString savedBlock = m_currentBlock;
    const bool savedRepeating = m_repeating;
    const double savedPageY = st.pageY;
    m_repeating = false;
    if (st.footerHeight > 0)
        st.pageY = m_engine.DeviceToUnitY(m_engine.PrintableSize().height()) - st.footerHeight;
    callProcedure(kFooter, 0, 0);
    m_currentBlock = savedBlock;
    m_repeating = savedRepeating;
    st.pageY = savedPageY;
}

void TScriptPrinter::checkOverflow()
{
    if (m_currentBlock == kHeader || m_currentBlock == kFooter)
        return;
    TPrintState &st = m_items.State();
    const double limit = m_engine.PrintableSize().height() - m_engine.ToDeviceY(st.footerHeight)
                       - m_engine.ToDeviceY(m_engine.LineHeight());
    if (m_engine.ToDeviceY(st.cursorY) <= limit)
        return;
    printFooter();
    st.cursorY = st.headerHeight;
    ++m_items.PageCounter;
    m_engine.NewPage();
    printHeader();
}
