#include "printing/print_items.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/user_interface.h"
#include "common/path_resolver.h"
#include "common/shared_routines.h"

#include <QFile>
#include <QSet>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

const QString TPrintItems::InternalVarBlock = QStringLiteral("INTERNALVAR");

namespace {

bool isTrimmable(QChar c)
{
    return c.unicode() <= 32;
}

// Blanks and control characters off both ends.
QString trimmed(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isTrimmable(s[b]))
        ++b;
    while (e > b && isTrimmable(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QString firstWord(const QString &t)
{
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return (blank < 0 ? t : t.left(blank)).toUpper();
}

QString restOf(const QString &t)
{
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : t.mid(blank + 1).toUpper();
}

QString wordBeforeEq(const QString &t)
{
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : t.left(eq).toUpper();
}

QString textAfterEq(const QString &t)
{
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : t.mid(eq + 1);
}

// The text up to the first separator; the source keeps what follows it, trimmed.
QString nextField(QString &text, QChar sep = QLatin1Char(','))
{
    const qsizetype at = text.indexOf(sep);
    if (at < 0) {
        const QString all = text;
        text.clear();
        return all;
    }
    const QString field = text.left(at);
    text = trimmed(text.mid(at + 1));
    return field;
}

int integerField(QString &text)
{
    const QString f = trimmed(nextField(text));
    bool ok = false;
    const int v = f.toInt(&ok);
    return ok ? v : 0;
}

double numberField(QString &text)
{
    return ParseNumber(trimmed(nextField(text)));
}

int styleFromLetters(const QString &letters)
{
    int style = 0;
    for (const QChar c : letters.toUpper()) {
        if (c == QLatin1Char('B'))
            style |= fsBold;
        else if (c == QLatin1Char('I'))
            style |= fsItalic;
        else if (c == QLatin1Char('U'))
            style |= fsUnderline;
        else if (c == QLatin1Char('S'))
            style |= fsStrikeOut;
    }
    return style;
}

bool hasDirectoryPart(const QString &name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || IsAbsolutePath(name);
}

} // namespace

QString PrintItemKindName(TPrintItemKind kind)
{
    static const char *names[] = {"None",       "Text",       "Rect",      "Box",        "Image",
                                  "Line",       "BarCode",    "Page",      "Pos",        "Font",
                                  "TextLine",   "EmptyLine",  "Back",      "SetDX",      "SetDY",
                                  "Label",      "Repeat",     "BlockStart", "BlockEnd",  "Call",
                                  "RepeatCall", "Set",        "Eval",      "RepeatPage", "NextRecord",
                                  "PrevRecord", "DataSetCommand", "PrepareSql", "Message", "TextBlock",
                                  "EndTextBlock", "BlackMode", "ColorMode", "Transparent", "Opaque",
                                  "Fill",       "NoFill"};
    const int i = int(kind);
    return (i >= 0 && i < int(std::size(names))) ? QLatin1String(names[i]) : QString();
}

void TPrintState::reset(bool printGraphics)
{
    *this = TPrintState();
    fillMode = printGraphics;
    graphicsOn = printGraphics;
}

// ---------------------------------------------------------------- colours

QColor TPrintItems::ParseColor(const QString &text, bool blackMode)
{
    const QString t = trimmed(text).toUpper();
    static const struct
    {
        const char *name;
        int r, g, b;
    } names[] = {{"BLACK", 0, 0, 0},        {"WHITE", 255, 255, 255},  {"GRAY", 128, 128, 128},
                 {"SILVER", 192, 192, 192}, {"GREEN", 0, 128, 0},      {"RED", 255, 0, 0},
                 {"NAVY", 0, 0, 128},       {"BLUE", 0, 0, 255},       {"MAROON", 128, 0, 0},
                 {"FUCHSIA", 255, 0, 255},  {"OLIVE", 128, 128, 0},    {"PURPLE", 128, 0, 128},
                 {"TEAL", 0, 128, 128},     {"LIME", 0, 255, 0},       {"AQUA", 0, 255, 255}};
    for (const auto &n : names) {
        if (t == QLatin1String(n.name))
            return QColor(n.r, n.g, n.b);
    }
    if (t.startsWith(QLatin1String("SHADE"))) {
        const int n = StrToIntIfInteger(trimmed(t.mid(5)));
        const int v = std::clamp(n, 0, 255);
        return QColor(v, v, v);
    }
    bool ok = false;
    qint64 value = 0;
    if (t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (!t.isEmpty())
        value = t.toLongLong(&ok, 10);
    if (!ok)
        return QColor(Qt::black);
    const quint32 v = quint32(value);
    if (blackMode && v != 16777215u)
        return QColor(Qt::black);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// ---------------------------------------------------------------- reading

void TPrintItems::Clear()
{
    CloseQueries();
    m_foundFiles.clear();
    m_items.clear();
    PageCounter = 0;
    PagesRead = 0;
    CurrentBlock.clear();
    SqlCollector = -1;
    InTextBlock = false;
    InInclude = false;
    QueryRowsCut = false;
    MissingIncludes.clear();
    Problems.clear();
    ScriptName.clear();
    m_scriptDir.clear();
    m_reportedFiles.clear();
}

bool TPrintItems::Load(const QString &fileName)
{
    Clear();
    QString name = trimmed(fileName);
    if (!hasDirectoryPart(name))
        name = AppDir() + name;
    const QString path = ResolvePath(name);
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        reportOpenError(fileName, errno ? errno : 2);
        return false;
    }
    m_scriptDir = QFileInfo(path).absolutePath() + QLatin1Char('/');
    readLines(Cp1250::decode(f.readAll()), fileName);
    checkWhole();
    return true;
}

void TPrintItems::LoadText(const QString &text)
{
    Clear();
    readLines(text, QString());
    checkWhole();
}

void TPrintItems::problem(const QString &text)
{
    Problems.append({m_readingFile, m_readingLine, text});
}

void TPrintItems::checkWhole()
{
    m_readingLine = 0;
    if (InTextBlock)
        problem(QStringLiteral("TEXT without ENDTEXT: every line to the end is printed as text"));
    if (SqlCollector >= 0)
        problem(QStringLiteral("SQL without ENDPROC: every line to the end is part of the statement"));
    else if (!CurrentBlock.isEmpty())
        problem(QStringLiteral("the block %1 has no end (ENDPROC, ENDHEADER or ENDFOOTER)").arg(CurrentBlock));
    QSet<QString> blocks;
    for (const TPrintItem &it : m_items)
        if (it.Kind == pkBlockStart)
            blocks.insert(it.Block);
    for (const TPrintItem &it : m_items) {
        if ((it.Kind == pkCall || it.Kind == pkRepeatCall) && !blocks.contains(it.Target))
            Problems.append({it.SourceFile, it.SourceLine,
                             QStringLiteral("%1 of %2, which no PROCEDURE defines: nothing is printed")
                                 .arg(it.Kind == pkCall ? QStringLiteral("CALL") : QStringLiteral("REPEATCALL"),
                                      it.Target)});
    }
}

QString TPrintItems::findFile(const QString &name) const
{
    const QString n = trimmed(name);
    if (n.isEmpty())
        return QString();
    const auto known = m_foundFiles.constFind(n);
    if (known != m_foundFiles.constEnd())
        return known.value();
    const QString path = lookUpFile(n);
    m_foundFiles.insert(n, path);
    return path;
}

QString TPrintItems::lookUpFile(const QString &n) const
{
    if (IsAbsolutePath(n)) {
        const QString path = ResolvePath(n);
        return QFileInfo(path).isFile() ? path : QString();
    }
    for (const QString &base : {m_scriptDir, AppDir()}) {
        if (base.isEmpty())
            continue;
        const QString path = ResolvePathIn(base, n);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

void TPrintItems::reportOpenError(const QString &name, int code)
{
    reportDebug(name, QStringLiteral("FileOpen error nr ") + QString::number(code) + QLatin1Char(':') + name);
}

void TPrintItems::reportDebug(const QString &key, const QString &message)
{
    // A picture or query inside a repeated range would otherwise bring up one box per round.
    if (m_reportedFiles.contains(key) || !QFileInfo::exists(ResolvePath(QStringLiteral("DEBUG.TXT"))))
        return;
    m_reportedFiles.append(key);
    ShowBox(bkError, message);
}

void TPrintItems::readFile(const QString &fileName)
{
    const QString path = findFile(fileName);
    QFile f(path);
    errno = 0;
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        MissingIncludes.append(fileName);
        reportOpenError(fileName, path.isEmpty() || !errno ? 2 : errno);
        return;
    }
    const QString includer = m_readingFile;
    const int includerLine = m_readingLine;
    readLines(Cp1250::decode(f.readAll()), fileName);
    m_readingFile = includer;
    m_readingLine = includerLine;
}

void TPrintItems::readLines(const QString &text, const QString &fileName)
{
    m_readingFile = fileName;
    m_readingLine = 0;
    QString filter = PageFilter;
    filter.remove(QLatin1Char(' '));
    const QString wrappedFilter = QLatin1Char(',') + filter + QLatin1Char(',');
    int localPage = 0;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = n;
        QString line = text.mid(pos, end - pos);
        pos = end + 1;
        ++m_readingLine;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);

        const QString t = trimmed(line);
        const QString fw = firstWord(t);
        if (fw == QLatin1String("END"))
            break;
        if (fw == QLatin1String("PAGE"))
            ++localPage;
        if (!filter.isEmpty()
            && !wrappedFilter.contains(QLatin1Char(',') + QString::number(localPage) + QLatin1Char(',')))
            continue;
        // Inside an SQL statement INCLUDE is text of the statement: a file read into it
        // would end up in a string the printout shows.
        if (InInclude && SqlCollector < 0 && fw == QLatin1String("INCLUDE")) {
            problem(QStringLiteral("INCLUDE inside an included file is not read"));
            continue;
        }
        if (!InInclude && SqlCollector < 0 && fw == QLatin1String("INCLUDE")) {
            InInclude = true;
            readFile(trimmed(restOf(t)));
            InInclude = false;
            continue;
        }
        m_items.emplace_back();
        m_items.back().SourceLine = m_readingLine;
        m_items.back().SourceFile = m_readingFile;
        parseLine(m_items.back(), line);
        if (m_items.back().Kind == pkNone)
            m_items.pop_back();
    }
}

namespace {

// Where a line carries its command word.
enum TWordPlace {
    wpFirstWord, // "CALL P,1,2"
    wpBeforeEq   // "FONT=Arial,10"
};

// Which lines a rule reads: inside a TEXT block every line is text except the few that
// steer the block.
enum TLineScope { lsEverywhere, lsTextBlock, lsOutsideTextBlock };

} // namespace

// A script line taken apart the ways its commands read it. Fields are taken off Rest and
// AfterEq as a parser reads them.
struct TPrintItems::TLine
{
    QString raw;
    QString text;       // without blanks and control characters at the ends
    QString first;      // the first word, in capitals
    QString rest;       // what follows the first word, in capitals
    QString beforeEq;   // what precedes the first "=", in capitals
    QString afterEq;    // what follows the first "=", as written
    QString afterFirst; // what follows the first word, as written, trimmed

    explicit TLine(const QString &rawLine) : raw(rawLine), text(trimmed(rawLine))
    {
        first = firstWord(text);
        rest = restOf(text);
        beforeEq = wordBeforeEq(text);
        afterEq = textAfterEq(text);
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        afterFirst = blank < 0 ? QString() : trimmed(text.mid(blank + 1));
    }
};

struct TPrintItems::TLineRule
{
    const char *word;
    TWordPlace place;
    TLineScope scope;
    TPrintItemKind kind; // given before the parser runs; none: the parser decides
    void (TPrintItems::*parse)(TPrintItem &, TLine &); // none: the kind says it all
};

const TPrintItems::TLineRule *TPrintItems::lineRule(const TLine &line, bool inTextBlock)
{
    // The first rule that fits wins; the order is the order in which the reader has always
    // tried the words.
    static const TLineRule rules[] = {
        {"SQL", wpFirstWord, lsEverywhere, pkNone, &TPrintItems::parseSqlBlock},
        {"PREPARESQL", wpFirstWord, lsEverywhere, pkPrepareSql, &TPrintItems::parsePrepareSql},
        {"FONT", wpBeforeEq, lsEverywhere, pkFont, &TPrintItems::parseFont},
        {"TEXT", wpFirstWord, lsEverywhere, pkTextBlock, &TPrintItems::parseTextBlock},
        {"ENDTEXT", wpFirstWord, lsEverywhere, pkEndTextBlock, &TPrintItems::parseEndTextBlock},
        {"POS", wpBeforeEq, lsTextBlock, pkPos, &TPrintItems::parsePos},
        {"BACK", wpFirstWord, lsTextBlock, pkBack, nullptr},
        {"PROCEDURE", wpFirstWord, lsOutsideTextBlock, pkNone, &TPrintItems::parseProcedure},
        {"ENDPROC", wpFirstWord, lsOutsideTextBlock, pkBlockEnd, &TPrintItems::parseBlockEnd},
        {"ENDHEADER", wpFirstWord, lsOutsideTextBlock, pkBlockEnd, &TPrintItems::parseBlockEnd},
        {"ENDFOOTER", wpFirstWord, lsOutsideTextBlock, pkBlockEnd, &TPrintItems::parseBlockEnd},
        {"EXIT", wpFirstWord, lsOutsideTextBlock, pkBlockEnd, nullptr},
        {"HEADER", wpFirstWord, lsOutsideTextBlock, pkNone, &TPrintItems::parseHeader},
        {"FOOTER", wpFirstWord, lsOutsideTextBlock, pkNone, &TPrintItems::parseFooter},
        {"CALL", wpFirstWord, lsOutsideTextBlock, pkNone, &TPrintItems::parseCall},
        {"REPEATCALL", wpFirstWord, lsOutsideTextBlock, pkRepeatCall, &TPrintItems::parseRepeatCall},
        {"LABEL", wpFirstWord, lsOutsideTextBlock, pkLabel, &TPrintItems::parseLabel},
        {"REPEAT", wpFirstWord, lsOutsideTextBlock, pkRepeat, &TPrintItems::parseRepeat},
        {"REPEATPAGE", wpFirstWord, lsOutsideTextBlock, pkRepeatPage, &TPrintItems::parseRepeatPage},
        {"NAME", wpBeforeEq, lsOutsideTextBlock, pkNone, &TPrintItems::parseName},
        {"TRANSPARENT", wpFirstWord, lsOutsideTextBlock, pkTransparent, nullptr},
        {"NOTRANSPARENT", wpFirstWord, lsOutsideTextBlock, pkOpaque, nullptr},
        {"LINEWIDTH", wpBeforeEq, lsOutsideTextBlock, pkNone, &TPrintItems::parseLineWidth},
        {"LANDSCAPE", wpFirstWord, lsOutsideTextBlock, pkNone, &TPrintItems::parseLandscape},
        {"BLACK", wpFirstWord, lsOutsideTextBlock, pkBlackMode, &TPrintItems::parseBlack},
        {"COLOR", wpFirstWord, lsOutsideTextBlock, pkColorMode, &TPrintItems::parseColor},
        {"MEASURE", wpBeforeEq, lsOutsideTextBlock, pkNone, &TPrintItems::parseMeasure},
        {"FORM", wpBeforeEq, lsOutsideTextBlock, pkNone, &TPrintItems::parseForm},
        {"NOFILL", wpFirstWord, lsOutsideTextBlock, pkNoFill, nullptr},
        {"FILL", wpFirstWord, lsOutsideTextBlock, pkFill, nullptr},
        {"NOGRAPHIC", wpFirstWord, lsOutsideTextBlock, pkNone, &TPrintItems::parseNoGraphic},
        {"NEXTRECORD", wpFirstWord, lsOutsideTextBlock, pkNextRecord, &TPrintItems::parseRecordMove},
        {"PREVRECORD", wpFirstWord, lsOutsideTextBlock, pkPrevRecord, &TPrintItems::parseRecordMove},
        {"SET", wpFirstWord, lsOutsideTextBlock, pkSet, &TPrintItems::parseSet},
        {"EVAL", wpFirstWord, lsOutsideTextBlock, pkEval, &TPrintItems::parseEval},
        {"IF", wpFirstWord, lsOutsideTextBlock, pkNone, &TPrintItems::parseIf},
        {"DX", wpBeforeEq, lsOutsideTextBlock, pkSetDX, &TPrintItems::parseDX},
        {"DY", wpBeforeEq, lsOutsideTextBlock, pkSetDY, &TPrintItems::parseDY},
        {"MESSAGE", wpFirstWord, lsOutsideTextBlock, pkMessage, &TPrintItems::parseMessage},
    };
    for (const TLineRule &rule : rules) {
        if (rule.scope == (inTextBlock ? lsOutsideTextBlock : lsTextBlock))
            continue;
        const QString &word = rule.place == wpFirstWord ? line.first : line.beforeEq;
        if (word == QLatin1String(rule.word))
            return &rule;
    }
    return nullptr;
}

void TPrintItems::parseLine(TPrintItem &it, const QString &raw)
{
    it.X = it.Y = it.Count = it.Width = it.Height = QStringLiteral("0");
    it.ParamNo = 0;
    it.PenWidth = 1;
    it.Target.clear();
    it.Target2.clear();
    it.Spare.clear();
    it.Align = QStringLiteral("L");
    it.Kind = pkNone;

    TLine line(raw);
    if (line.text.isEmpty() && !InTextBlock)
        return;
    if (line.text.startsWith(QLatin1Char(';')))
        return;
    // A page starts even in the middle of an SQL statement.
    if (line.first == QLatin1String("PAGE")) {
        parsePage(it, line);
        return;
    }
    it.Block = CurrentBlock;
    it.PageNo = PagesRead;
    if (SqlCollector >= 0) {
        collectSql(it, line);
        return;
    }
    if (const TLineRule *rule = lineRule(line, InTextBlock)) {
        it.Kind = rule->kind;
        if (rule->parse)
            (this->*rule->parse)(it, line);
        return;
    }
    if (InTextBlock)
        parseTextBlockLine(it, line);
    else
        parseObjectLine(it, line.text);
}

bool TPrintItems::startBlock(TPrintItem &it, const QString &name)
{
    if (!CurrentBlock.isEmpty()) {
        problem(QStringLiteral("%1 inside the block %2, which has not ended: ignored").arg(name, CurrentBlock));
        return false;
    }
    it.Kind = pkBlockStart;
    it.Block = name;
    CurrentBlock = name;
    return true;
}

// ---------------------------------------------------------------- pages, blocks, SQL

void TPrintItems::parsePage(TPrintItem &it, TLine &line)
{
    it.Kind = pkPage;
    ++PagesRead;
    it.X = nextField(line.rest);
    it.Y = nextField(line.rest);
    it.Width = nextField(line.rest);
    it.Height = nextField(line.rest);
    it.Block.clear();
    it.PageNo = 0;
}

void TPrintItems::collectSql(TPrintItem &, TLine &line)
{
    if (line.first == QLatin1String("ENDPROC")) {
        SqlCollector = -1;
        CurrentBlock.clear();
    } else if (SqlCollector < int(m_items.size())) {
        m_items[size_t(SqlCollector)].SqlText += QLatin1Char(' ') + line.raw;
    }
}

void TPrintItems::parseSqlBlock(TPrintItem &it, TLine &line)
{
    if (!CurrentBlock.isEmpty()) {
        problem(QStringLiteral("SQL inside the block %1, which has not ended: ignored").arg(CurrentBlock));
        return;
    }
    const qsizetype at = line.rest.indexOf(QLatin1String(" TABLE "));
    if (at >= 0) {
        it.Block = trimmed(line.rest.left(at));
        it.QueryName = trimmed(line.rest.mid(at + 7));
    } else {
        it.Block = trimmed(line.rest);
        it.QueryName = it.Block;
    }
    it.Kind = pkBlockStart;
    CurrentBlock = it.Block;
    it.SqlText.clear();
    it.SqlParams.clear();
    // The command is about to be stored at the end of the collection.
    SqlCollector = int(m_items.size()) - 1;
}

void TPrintItems::parsePrepareSql(TPrintItem &it, TLine &line)
{
    const qsizetype comma = line.rest.indexOf(QLatin1Char(','));
    it.Block = trimmed(comma < 0 ? line.rest : line.rest.left(comma));
    it.SqlParams = comma < 0 ? QString() : line.rest.mid(comma + 1);
}

void TPrintItems::parseProcedure(TPrintItem &it, TLine &line)
{
    startBlock(it, trimmed(line.rest));
}

void TPrintItems::parseBlockEnd(TPrintItem &, TLine &line)
{
    if (CurrentBlock.isEmpty())
        problem(QStringLiteral("%1 without a block to end").arg(line.first));
    CurrentBlock.clear();
}

void TPrintItems::parseHeader(TPrintItem &it, TLine &line)
{
    if (startBlock(it, QStringLiteral("#HEADER")))
        m_state.headerHeight = numberField(line.rest);
}

void TPrintItems::parseFooter(TPrintItem &it, TLine &line)
{
    if (startBlock(it, QStringLiteral("#FOOTER")))
        m_state.footerHeight = numberField(line.rest);
}

// ---------------------------------------------------------------- text blocks and fonts

void TPrintItems::parseFont(TPrintItem &it, TLine &line)
{
    it.FontName = trimmed(nextField(line.afterEq));
    it.FontSize = integerField(line.afterEq);
    it.FontStyle = styleFromLetters(nextField(line.afterEq));
    if (!trimmed(line.afterEq).isEmpty())
        it.Color = ParseColor(line.afterEq, m_state.blackMode);
}

void TPrintItems::parseTextBlock(TPrintItem &it, TLine &line)
{
    InTextBlock = true;
    it.X = nextField(line.rest);
    it.Y = nextField(line.rest);
}

void TPrintItems::parseEndTextBlock(TPrintItem &, TLine &)
{
    InTextBlock = false;
}

void TPrintItems::parsePos(TPrintItem &it, TLine &line)
{
    it.X = nextField(line.afterEq);
    it.Y = nextField(line.afterEq);
}

void TPrintItems::parseTextBlockLine(TPrintItem &it, TLine &line)
{
    if (line.text.isEmpty()) {
        it.Kind = pkEmptyLine;
        return;
    }
    it.Kind = pkTextLine;
    it.Expression = line.raw;
    it.Target = line.raw;
}

// ---------------------------------------------------------------- flow

void TPrintItems::parseCall(TPrintItem &it, TLine &line)
{
    const QString target = trimmed(nextField(line.rest));
    if (target.contains(QLatin1Char(':'))) {
        it.Kind = pkDataSetCommand;
        it.Target = target;
        it.QueryName = target;
    } else {
        it.Kind = pkCall;
        it.Target = target;
        it.X = nextField(line.rest);
        it.Y = nextField(line.rest);
    }
}

void TPrintItems::parseRepeatCall(TPrintItem &it, TLine &line)
{
    it.Target = trimmed(nextField(line.rest));
    it.X = nextField(line.rest);
    it.Y = nextField(line.rest);
    it.Count = nextField(line.rest);
}

void TPrintItems::parseLabel(TPrintItem &it, TLine &line)
{
    it.Target = trimmed(line.rest);
}

void TPrintItems::parseRepeat(TPrintItem &it, TLine &line)
{
    it.Target = trimmed(nextField(line.rest));
    it.Target2 = trimmed(nextField(line.rest));
    it.Spare = trimmed(nextField(line.rest));
    it.X = nextField(line.rest);
    it.Y = nextField(line.rest);
    it.Count = nextField(line.rest);
}

void TPrintItems::parseRepeatPage(TPrintItem &it, TLine &line)
{
    it.Count = nextField(line.rest);
}

void TPrintItems::parseRecordMove(TPrintItem &it, TLine &line)
{
    it.Target = trimmed(nextField(line.rest));
}

void TPrintItems::parseIf(TPrintItem &it, TLine &line)
{
    const qsizetype close = line.afterFirst.indexOf(QLatin1Char('}'));
    QString condition = close < 0 ? line.afterFirst : line.afterFirst.left(close);
    if (condition.startsWith(QLatin1Char('{')))
        condition.remove(0, 1);
    if (close < 0) {
        problem(QStringLiteral("IF without \"}\" closing its condition: the line is skipped"));
        return;
    }
    it.Condition = trimmed(condition);
    const QString command = line.afterFirst.mid(close + 1);
    if (trimmed(command).isEmpty())
        problem(QStringLiteral("IF without a command after its condition"));
    static const QRegularExpression andOr(QStringLiteral("\\s(AND|OR)\\s"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = andOr.match(it.Condition); m.hasMatch())
        problem(QStringLiteral("%1 in a condition is not read: a condition is one comparison (join the values first, "
                               "IF {STR [1]+[2]='11'}, or test again in a procedure the IF calls)")
                    .arg(m.captured(1).toUpper()));
    if (firstWord(trimmed(command)) == QLatin1String("IF"))
        problem(QStringLiteral("IF after IF: only the second condition counts (put the second test in a procedure the "
                               "first one calls)"));
    // The command after the condition is read like a line of its own.
    parseLine(it, command);
}

// ---------------------------------------------------------------- settings of the script

void TPrintItems::parseName(TPrintItem &, TLine &line)
{
    ScriptName = line.afterEq;
}

void TPrintItems::parseLineWidth(TPrintItem &, TLine &line)
{
    const int w = integerField(line.afterEq);
    m_state.defaultLineWidth = w == 0 ? 1 : w;
}

void TPrintItems::parseLandscape(TPrintItem &, TLine &)
{
    if (m_engine)
        m_engine->setOrientation(poLandscape);
}

void TPrintItems::parseBlack(TPrintItem &, TLine &)
{
    m_state.blackMode = true;
}

void TPrintItems::parseColor(TPrintItem &, TLine &)
{
    m_state.blackMode = false;
}

void TPrintItems::parseMeasure(TPrintItem &, TLine &line)
{
    const QString unit = trimmed(line.afterEq).toUpper();
    if (!m_engine)
        return;
    if (unit == QLatin1String("MM"))
        m_engine->SetMeasurement(mtMM);
    else if (unit == QLatin1String("INCH"))
        m_engine->SetMeasurement(mtInches);
    else if (unit == QLatin1String("PIX") || unit == QLatin1String("PIXEL") || unit == QLatin1String("PIXELS"))
        m_engine->SetMeasurement(mtPixels);
    else
        problem(QStringLiteral("MEASURE=%1: the unit is MM, INCH or PIX; the unit stays as it was").arg(unit));
}

void TPrintItems::parseForm(TPrintItem &, TLine &line)
{
    TPaperSize paper;
    if (!PaperByFormWord(trimmed(line.afterEq).toUpper(), paper))
        problem(QStringLiteral("FORM=%1: no paper of that name; the paper stays as it was").arg(trimmed(line.afterEq)));
    else if (m_engine)
        m_engine->setPaperSize(paper);
}

void TPrintItems::parseNoGraphic(TPrintItem &, TLine &)
{
    m_state.graphicsOn = false;
}

// ---------------------------------------------------------------- values and offsets

void TPrintItems::parseSet(TPrintItem &it, TLine &line)
{
    const qsizetype eq = line.afterFirst.indexOf(QLatin1Char('='));
    if (eq < 0)
        problem(QStringLiteral("SET without \"=\": the variable becomes empty"));
    it.VarName = trimmed(eq < 0 ? line.afterFirst : line.afterFirst.left(eq)).toUpper();
    it.Expression = eq < 0 ? QString() : line.afterFirst.mid(eq + 1);
}

void TPrintItems::parseEval(TPrintItem &it, TLine &line)
{
    const qsizetype sp = line.afterFirst.indexOf(QLatin1Char(' '));
    it.FuncName = trimmed(sp < 0 ? line.afterFirst : line.afterFirst.left(sp)).toUpper();
    it.Target = sp < 0 ? QString() : trimmed(line.afterFirst.mid(sp + 1));
    if (!EvalFunctionNames().contains(it.FuncName))
        problem(QStringLiteral("EVAL %1: no such function (%2); the line does nothing")
                    .arg(it.FuncName, EvalFunctionNames().join(QStringLiteral(", "))));
}

void TPrintItems::parseDX(TPrintItem &it, TLine &line)
{
    it.X = nextField(line.afterEq);
}

void TPrintItems::parseDY(TPrintItem &it, TLine &line)
{
    it.Y = nextField(line.afterEq);
}

void TPrintItems::parseMessage(TPrintItem &it, TLine &line)
{
    it.Expression = line.rest;
}

// ---------------------------------------------------------------- objects

void TPrintItems::parseObjectLine(TPrintItem &it, const QString &line)
{
    QString t = line;
    qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) {
        problem(QStringLiteral("unknown command \"%1\": the line is skipped").arg(firstWord(trimmed(line))));
        return;
    }
    const qsizetype name = t.left(eq).toUpper().indexOf(QLatin1String("NAME"));
    if (name >= 0) {
        it.VarName = trimmed(t.mid(name + 5, eq - name - 5)).toUpper();
        const qsizetype blank = t.indexOf(QLatin1Char(' '));
        if (blank >= 0 && blank < eq) {
            t = t.left(blank) + t.mid(eq);
            eq = blank;
        }
    }
    const QString head = trimmed(t.left(eq));
    if (head.isEmpty()) {
        problem(QStringLiteral("nothing before \"=\": the line is skipped"));
        return;
    }
    const QChar letter = head[0].toUpper();
    const QStringList parts = t.mid(eq + 1).split(QLatin1Char('|'));
    QString pos = parts.value(0);
    it.X = trimmed(nextField(pos));
    it.Y = trimmed(nextField(pos));
    const QString part2 = parts.value(1);
    const QString part3 = parts.size() > 2 ? parts.mid(2).join(QLatin1Char('|')) : QString();

    auto penPart = [&](bool box, bool line) {
        QString p = part2;
        const int w = integerField(p);
        it.PenWidth = w;
        if (line ? w <= 1 : (box ? w == 1 : (w == 0 || w == 1)))
            it.PenWidth = m_state.defaultLineWidth;
        it.PenInMM = trimmed(p).toUpper() == QLatin1String("MM");
        it.Color = trimmed(part3).isEmpty() ? QColor(Qt::black) : ParseColor(part3, m_state.blackMode);
    };

    if (letter == QLatin1Char('T') || letter == QLatin1Char('P')) {
        parseTextObject(it, head, pos, parts);
    } else if (letter == QLatin1Char('R') || letter == QLatin1Char('B')) {
        it.Kind = letter == QLatin1Char('R') ? pkRect : pkBox;
        it.Width = trimmed(nextField(pos));
        it.Height = trimmed(nextField(pos));
        it.Radius = trimmed(nextField(pos));
        penPart(it.Kind == pkBox, false);
    } else if (letter == QLatin1Char('L')) {
        it.Kind = pkLine;
        it.Width = trimmed(nextField(pos));
        it.Height = trimmed(nextField(pos));
        penPart(false, true);
    } else if (letter == QLatin1Char('I')) {
        it.Kind = pkImage;
        it.Width = trimmed(nextField(pos));
        it.Height = trimmed(nextField(pos));
        // Looked up when drawn (findFile), so the name stays as written.
        it.Target2 = trimmed(part2);
    } else if (letter == QLatin1Char('K')) {
        it.Kind = pkBarCode;
        it.Width = trimmed(nextField(pos));
        it.Height = trimmed(nextField(pos));
        it.Expression = part2;
    } else {
        problem(QStringLiteral("unknown command \"%1\" (an object line begins with T, P, R, B, L, I or K): the line "
                               "is skipped")
                    .arg(head));
        return;
    }
    if (it.Width.isEmpty())
        it.Width = QStringLiteral("0");
    if (it.Height.isEmpty())
        it.Height = QStringLiteral("0");
    it.MeasuredWidth = it.Width;
}

// "T=x,y,width-or-alignment,angle|expression|font" and "Pn=…" (parameter n instead of the
// expression); position holds what follows x and y.
void TPrintItems::parseTextObject(TPrintItem &it, const QString &head, QString &pos, const QStringList &parts)
{
    it.Kind = pkText;
    if (head[0].toUpper() == QLatin1Char('T') && parts.size() < 2)
        problem(QStringLiteral("%1 without \"|value\": it prints nothing").arg(head));
    if (head[0].toUpper() == QLatin1Char('P')) {
        qsizetype i = 1;
        while (i < head.size() && !head[i].isDigit())
            ++i;
        qsizetype j = i;
        while (j < head.size() && head[j].isDigit())
            ++j;
        bool ok = false;
        const int n = head.mid(i, j - i).toInt(&ok);
        it.ParamNo = ok ? n : 0;
    }
    QString field3 = trimmed(nextField(pos));
    it.Angle = trimmed(nextField(pos));
    QString up = field3.toUpper();
    if (up.endsWith(QLatin1Char('X'))) {
        it.Clip = true;
        up.chop(1);
        field3.chop(1);
    }
    if (up.endsWith(QLatin1Char('E'))) {
        it.BlankZero = true;
        up.chop(1);
        field3.chop(1);
    }
    if (up == QLatin1String("L") || up == QLatin1String("R") || up == QLatin1String("C")) {
        it.Align = up;
        it.Width = QStringLiteral("0");
    } else {
        it.Width = field3.isEmpty() ? QStringLiteral("0") : field3;
        it.Align = QStringLiteral("L");
    }
    it.Expression = parts.value(1);
    if (parts.size() > 2) {
        QString f = parts.mid(2).join(QLatin1Char('|'));
        it.DefaultFont = false;
        it.FontName = trimmed(nextField(f));
        it.FontSize = integerField(f);
        it.FontStyle = styleFromLetters(nextField(f));
        it.Color = trimmed(f).isEmpty() ? QColor(Qt::black) : ParseColor(f, m_state.blackMode);
    } else {
        it.DefaultFont = true;
    }
}
