#include "rtf_reader.h"

#include "common/code_page.h"

#include <QColor>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <array>
#include <string_view>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// No editor nests groups this deep; deeper groups are read past without their content, so
// a file of endless "{" costs neither stack nor memory.
constexpr int kMaxDepth = 200;
// Control words are at most 32 letters; longer runs of letters are read past.
constexpr int kMaxWordLength = 32;
// RTF sizes are half-points; Qt keeps fonts below this size.
constexpr int kMaxHalfPoints = 3276;
// One document pixel is 1/96 inch, one twip 1/1440 inch.
constexpr double kTwipsPerPixel = 15.0;

enum class TDest {
    Text,       // the document's own text
    FontTable,  // {\fonttbl ...}
    ColorTable, // {\colortbl ...}
    BulletText, // {\pntext ...} and {\listtext ...}: the bullet drawn before a paragraph
    Skip,       // everything not shown
};

struct TCharState
{
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;
    bool operator==(const TCharState &) const = default;
};

struct TParaState
{
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    bool bullet = false; // \pn or \lsN in the paragraph's properties
    bool operator==(const TParaState &) const = default;
};

struct TGroupState
{
    TCharState ch;
    TParaState para;
    int uc = 1;
    TDest dest = TDest::Text;
};

struct TRun
{
    TCharState ch;
    QString text;
};

struct TFont
{
    QString name;
    int charset = -1;
};

// Code page of a font character set; 0 for "the document's".
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 238: return 1250;
    case 204: return 1251;
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 163: return 1258;
    case 222: return 874;
    case 77: return 10000;
    default: return 0;
    }
}

using TByteTable = std::array<char16_t, 256>;

const TByteTable &byteTable(int codePage)
{
    static std::map<int, std::unique_ptr<TByteTable>> tables;
    auto &slot = tables[codePage];
    if (!slot) {
        slot = std::make_unique<TByteTable>();
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QString decoded;
        if (codePage == 1250) {
            decoded = Cp1250::decode(all);
        } else {
            const QByteArray name = codePage == 10000 ? QByteArray("macintosh")
                                  : codePage == 437 || codePage == 850 || codePage == 852
                                      ? "IBM" + QByteArray::number(codePage)
                                      : "windows-" + QByteArray::number(codePage);
            QStringDecoder decoder(name.constData());
            if (decoder.isValid())
                decoded = decoder.decode(all);
            // A multi-byte or unknown code page: single bytes are read as Latin-1.
            if (decoded.size() != 256)
                decoded = QString::fromLatin1(all);
        }
        for (int i = 0; i < 256; ++i)
            (*slot)[size_t(i)] = decoded.at(i).unicode();
    }
    return *slot;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations nobody reads as text; each skips its whole group. Sorted for the search.
bool isSkippedDestination(QByteArrayView word)
{
    static const std::array<std::string_view, 56> skipped = [] {
        std::array<std::string_view, 56> names = {
            "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
            "footerl", "footerr", "footerf", "footnote", "fldinst", "themedata", "colorschememapping",
            "datastore", "latentstyles", "xmlnstbl", "listtable", "listoverridetable", "rsidtbl",
            "generator", "pgdsctbl", "filetbl", "revtbl", "shp", "shpinst", "shppict", "nonshppict",
            "bkmkstart", "bkmkend", "annotation", "atnid", "atnauthor", "docvar", "userprops", "ftnsep",
            "ftnsepc", "aftnsep", "aftnsepc", "template", "private", "xe", "tc", "txe", "mmathPr",
            "blipuid", "fldtype", "formfield", "datafield", "objdata", "result", "do", "pnseclvl", "sp",
        };
        std::sort(names.begin(), names.end());
        return names;
    }();
    return std::binary_search(skipped.begin(), skipped.end(), std::string_view(word.data(), size_t(word.size())));
}

class TRtfParser
{
public:
    TRtfParser(const QByteArray &rtf, QTextDocument *document)
        : m_p(rtf.constData())
        , m_end(rtf.constData() + rtf.size())
        , m_document(document)
        , m_cursor(document)
    {
    }

    QString run();

private:
    QString parse();
    TGroupState &state() { return m_stack.back(); }
    void pushGroup();
    void popGroup();
    void controlWord();
    void controlSymbol();
    void word(QByteArrayView name, bool hasParam, int param);
    void textByte(unsigned char byte);
    void textChar(char16_t c);
    void unicodeChar(int value);
    void textAscii(QLatin1StringView text);
    void flushParagraph();
    QTextCharFormat charFormat(const TCharState &ch);
    int codePage() const;
    void note(const QString &problem);

    const char *m_p;
    const char *m_end;
    QTextDocument *m_document;
    QTextCursor m_cursor;
    std::vector<TGroupState> m_stack;
    TGroupState m_outer;
    int m_overflowDepth = 0;
    bool m_starPending = false;
    bool m_groupStart = false;
    int m_skipChars = 0;
    int m_ansiCodePage = 1250;
    int m_defaultFont = 0;
    std::map<int, TFont> m_fonts;
    int m_fontEntry = 0;
    QString m_fontName;
    std::vector<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    std::vector<TRun> m_runs;
    bool m_bulletText = false;
    bool m_firstBlock = true;
    bool m_lastWasBullet = false;
    QTextList *m_list = nullptr;
    std::map<std::tuple<int, int, int, int>, QTextCharFormat> m_formats;
    QStringList m_problems;
};

void TRtfParser::note(const QString &problem)
{
    if (!m_problems.contains(problem))
        m_problems << problem;
}

QString TRtfParser::run()
{
    m_cursor.beginEditBlock();
    const QString problems = parse();
    m_cursor.endEditBlock();
    return problems;
}

QString TRtfParser::parse()
{
    // The opening "{" of "{\rtf" is the outermost group.
    while (m_p < m_end && *m_p != '{')
        ++m_p;
    while (m_p < m_end) {
        const char c = *m_p;
        if (c == '{') {
            ++m_p;
            pushGroup();
            continue;
        }
        if (c == '}') {
            ++m_p;
            popGroup();
            if (m_stack.empty() && m_overflowDepth == 0)
                break;
            continue;
        }
        if (c == '\\') {
            ++m_p;
            if (m_p >= m_end)
                break;
            if (isLetter(*m_p))
                controlWord();
            else
                controlSymbol();
            continue;
        }
        if (m_skipChars == 0 && m_overflowDepth == 0 && !m_stack.empty() && m_stack.back().dest == TDest::Text
            && c >= 0x20 && c < 0x7F) {
            // Plain ASCII words go in as one piece.
            const char *start = m_p;
            while (m_p < m_end && *m_p >= 0x20 && *m_p < 0x7F && *m_p != '\\' && *m_p != '{' && *m_p != '}')
                ++m_p;
            textAscii(QLatin1StringView(start, m_p - start));
            continue;
        }
        ++m_p;
        if (c == '\r' || c == '\n' || m_overflowDepth > 0)
            continue;
        if (m_skipChars > 0) {
            --m_skipChars;
            continue;
        }
        textByte(static_cast<unsigned char>(c));
    }
    if (!m_stack.empty() || m_overflowDepth > 0)
        note(QStringLiteral("brak nawiasów zamykających grupy"));
    if (m_p < m_end) {
        for (const char *rest = m_p; rest < m_end; ++rest) {
            if (*rest != ' ' && *rest != '\r' && *rest != '\n' && *rest != '\0' && *rest != '\t') {
                note(QStringLiteral("tekst za końcem dokumentu pominięty"));
                break;
            }
        }
    }
    if (!m_runs.empty() || m_bulletText)
        flushParagraph();
    return m_problems.join(QStringLiteral("; "));
}

void TRtfParser::pushGroup()
{
    m_skipChars = 0;
    if (int(m_stack.size()) >= kMaxDepth || m_overflowDepth > 0) {
        ++m_overflowDepth;
        note(QStringLiteral("zbyt głęboko zagnieżdżone grupy pominięte"));
        return;
    }
    if (m_stack.empty())
        m_stack.emplace_back();
    else
        m_stack.push_back(m_stack.back());
    m_groupStart = true;
    m_starPending = false;
}

void TRtfParser::popGroup()
{
    m_skipChars = 0;
    m_starPending = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.empty())
        return;
    const TDest dest = m_stack.back().dest;
    if (dest == TDest::FontTable && !m_fontName.trimmed().isEmpty()) {
        // A last entry without its ";".
        m_fonts[m_fontEntry].name = m_fontName.trimmed();
        m_fontName.clear();
    }
    // The outermost group's state still formats the paragraph its closing brace ends.
    if (m_stack.size() == 1)
        m_outer = m_stack.back();
    m_stack.pop_back();
}

void TRtfParser::controlWord()
{
    const char *start = m_p;
    while (m_p < m_end && isLetter(*m_p))
        ++m_p;
    const QByteArrayView name(start, std::min<std::ptrdiff_t>(m_p - start, kMaxWordLength));
    bool negative = false;
    if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && isDigit(m_p[1])) {
        negative = true;
        ++m_p;
    }
    bool hasParam = false;
    long long value = 0;
    while (m_p < m_end && isDigit(*m_p)) {
        hasParam = true;
        if (value < 100000000000LL)
            value = value * 10 + (*m_p - '0');
        ++m_p;
    }
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    value = std::min<long long>(value, 0x7FFFFFFF);
    const int param = int(negative ? -value : value);
    if (m_overflowDepth > 0 || m_stack.empty()) {
        if (name == "bin" && hasParam && param > 0)
            m_p += std::min<std::ptrdiff_t>(param, m_end - m_p);
        return;
    }
    if (m_skipChars > 0 && name != "bin") {
        // The stand-in of a \u character.
        --m_skipChars;
        return;
    }
    word(name, hasParam, param);
}

void TRtfParser::controlSymbol()
{
    const char c = *m_p++;
    if (m_overflowDepth > 0 || m_stack.empty())
        return;
    if (c == '\'') {
        int value = -1;
        if (m_p < m_end && hexValue(*m_p) >= 0) {
            value = hexValue(*m_p++);
            if (m_p < m_end && hexValue(*m_p) >= 0)
                value = value * 16 + hexValue(*m_p++);
        }
        if (value < 0) {
            note(QStringLiteral("błędny zapis znaku \\'"));
            return;
        }
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        textByte(static_cast<unsigned char>(value));
        return;
    }
    if (c == '*') {
        m_starPending = true;
        return;
    }
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        textChar(char16_t(c));
        break;
    case '~':
        textChar(u'\u00A0');
        break;
    case '-':
        textChar(u'\u00AD');
        break;
    case '_':
        textChar(u'\u2011');
        break;
    case '\r':
    case '\n':
        // The old way of writing \par.
        if (state().dest == TDest::Text)
            flushParagraph();
        break;
    case '\t':
        textChar(u'\t');
        break;
    default:
        break;
    }
}

void TRtfParser::word(QByteArrayView name, bool hasParam, int param)
{
    TGroupState &s = state();
    const bool star = m_starPending;
    m_starPending = false;
    const bool on = !hasParam || param != 0;

    if (name == "bin") {
        if (hasParam && param > 0) {
            if (param > m_end - m_p)
                note(QStringLiteral("dane \\bin dłuższe niż plik"));
            m_p += std::min<std::ptrdiff_t>(param, m_end - m_p);
        }
        return;
    }
    // Destinations.
    if (name == "fonttbl") {
        s.dest = TDest::FontTable;
        return;
    }
    if (name == "colortbl") {
        s.dest = TDest::ColorTable;
        return;
    }
    if (name == "pntext" || name == "listtext") {
        s.dest = TDest::BulletText;
        m_bulletText = true;
        return;
    }
    if (name == "pn") {
        // The bullet definition belongs to the paragraph around this group.
        s.dest = TDest::Skip;
        if (m_stack.size() >= 2)
            m_stack[m_stack.size() - 2].para.bullet = true;
        return;
    }
    if (star || isSkippedDestination(name)) {
        s.dest = TDest::Skip;
        return;
    }
    if (s.dest == TDest::Skip)
        return;
    if (s.dest == TDest::FontTable) {
        if (name == "f") {
            if (!m_fontName.trimmed().isEmpty())
                m_fonts[m_fontEntry].name = m_fontName.trimmed();
            m_fontName.clear();
            m_fontEntry = param;
            m_fonts[m_fontEntry];
        } else if (name == "fcharset") {
            m_fonts[m_fontEntry].charset = param;
        } else if (name == "u") {
            unicodeChar(param);
        } else if (name == "uc") {
            s.uc = std::clamp(param, 0, 16);
        }
        return;
    }
    if (s.dest == TDest::ColorTable) {
        if (name == "red")
            m_red = std::clamp(param, 0, 255);
        else if (name == "green")
            m_green = std::clamp(param, 0, 255);
        else if (name == "blue")
            m_blue = std::clamp(param, 0, 255);
        return;
    }

    // Document settings.
    if (name == "ansicpg") {
        if (param > 0)
            m_ansiCodePage = param;
        return;
    }
    if (name == "deff") {
        m_defaultFont = param;
        return;
    }
    if (name == "uc") {
        s.uc = std::clamp(param, 0, 16);
        return;
    }
    if (name == "u") {
        unicodeChar(param);
        return;
    }

    // Character formatting.
    TCharState &ch = s.ch;
    if (name == "plain") {
        ch = TCharState();
        ch.font = m_defaultFont;
    } else if (name == "f") {
        ch.font = param;
    } else if (name == "fs") {
        ch.halfPoints = hasParam && param > 0 ? std::min(param, kMaxHalfPoints) : 24;
    } else if (name == "b") {
        ch.bold = on;
    } else if (name == "i") {
        ch.italic = on;
    } else if (name == "strike" || name == "striked") {
        ch.strike = on;
    } else if (name == "ulnone") {
        ch.underline = false;
    } else if (name.startsWith("ul") && name != "ulc") {
        ch.underline = on;
    } else if (name == "cf") {
        ch.color = param;
    }
    // Paragraph formatting.
    else if (name == "pard") {
        s.para = TParaState();
    } else if (name == "ql") {
        s.para.align = Qt::AlignLeft;
    } else if (name == "qc") {
        s.para.align = Qt::AlignHCenter;
    } else if (name == "qr") {
        s.para.align = Qt::AlignRight;
    } else if (name == "qj" || name == "qd") {
        s.para.align = Qt::AlignJustify;
    } else if (name == "li" || name == "lin") {
        s.para.left = param;
    } else if (name == "ri" || name == "rin") {
        s.para.right = param;
    } else if (name == "fi") {
        s.para.first = param;
    } else if (name == "sb") {
        s.para.before = param;
    } else if (name == "sa") {
        s.para.after = param;
    } else if (name == "ls") {
        s.para.bullet = param > 0;
    }
    // Breaks and special characters.
    else if (name == "par" || name == "sect" || name == "page" || name == "row") {
        if (s.dest == TDest::Text)
            flushParagraph();
    } else if (name == "line") {
        textChar(u'\u2028');
    } else if (name == "tab" || name == "cell") {
        textChar(u'\t');
    } else if (name == "lquote") {
        textChar(u'\u2018');
    } else if (name == "rquote") {
        textChar(u'\u2019');
    } else if (name == "ldblquote") {
        textChar(u'\u201C');
    } else if (name == "rdblquote") {
        textChar(u'\u201D');
    } else if (name == "bullet") {
        textChar(u'\u2022');
    } else if (name == "endash") {
        textChar(u'\u2013');
    } else if (name == "emdash") {
        textChar(u'\u2014');
    } else if (name == "enspace") {
        textChar(u'\u2002');
    } else if (name == "emspace") {
        textChar(u'\u2003');
    }
}

int TRtfParser::codePage() const
{
    const auto font = m_fonts.find(m_stack.back().ch.font);
    if (font != m_fonts.end()) {
        if (font->second.charset == 2)
            return 1252; // symbol fonts: the bytes are glyph numbers, read as they stand
        if (const int cp = codePageOfCharset(font->second.charset))
            return cp;
    }
    return m_ansiCodePage;
}

void TRtfParser::textByte(unsigned char byte)
{
    const TDest dest = state().dest;
    if (dest == TDest::Skip || dest == TDest::BulletText)
        return;
    if (dest == TDest::ColorTable) {
        if (byte == ';') {
            m_colors.push_back(m_red < 0 && m_green < 0 && m_blue < 0
                                   ? QColor()
                                   : QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
            m_red = m_green = m_blue = -1;
        }
        return;
    }
    if (byte == '\t') {
        textChar(u'\t');
        return;
    }
    if (byte < 0x20)
        return;
    textChar(byte < 0x80 ? char16_t(byte) : byteTable(codePage())[byte]);
}

void TRtfParser::textChar(char16_t c)
{
    TGroupState &s = state();
    if (s.dest == TDest::FontTable) {
        if (c == u';') {
            m_fonts[m_fontEntry].name = m_fontName.trimmed();
            m_fontName.clear();
        } else {
            m_fontName += QChar(c);
        }
        return;
    }
    if (s.dest != TDest::Text)
        return;
    // Control characters, paragraph separators and object marks would change the document's
    // structure behind the reader's back; they have no text of their own.
    if ((c < 0x20 && c != u'\t') || c == 0x2029 || c == 0xFFFC)
        return;
    if (m_runs.empty() || !(m_runs.back().ch == s.ch))
        m_runs.push_back(TRun{s.ch, QString()});
    m_runs.back().text += QChar(c);
}

void TRtfParser::textAscii(QLatin1StringView text)
{
    const TCharState &ch = state().ch;
    if (m_runs.empty() || !(m_runs.back().ch == ch))
        m_runs.push_back(TRun{ch, QString()});
    m_runs.back().text += text;
}

void TRtfParser::unicodeChar(int value)
{
    // Signed 16-bit numbers as editors write them, or the plain code unit.
    if (value >= -32768 && value < 0)
        value += 65536;
    if (value >= 0 && value < 0xFFFE)
        textChar(char16_t(value));
    else
        note(QStringLiteral("znak \\u spoza zakresu pominięty"));
    m_skipChars = state().uc;
}

QTextCharFormat TRtfParser::charFormat(const TCharState &ch)
{
    const auto key = std::make_tuple(ch.font, ch.halfPoints, ch.color,
                                     int(ch.bold) | int(ch.italic) << 1 | int(ch.underline) << 2 | int(ch.strike) << 3);
    if (const auto known = m_formats.find(key); known != m_formats.end())
        return known->second;
    QTextCharFormat format;
    auto font = m_fonts.find(ch.font);
    if (font == m_fonts.end() || font->second.name.isEmpty())
        font = m_fonts.find(m_defaultFont);
    if (font != m_fonts.end() && !font->second.name.isEmpty())
        format.setFontFamilies(QStringList{font->second.name});
    format.setFontPointSize(ch.halfPoints / 2.0);
    format.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(ch.italic);
    format.setFontUnderline(ch.underline);
    format.setFontStrikeOut(ch.strike);
    // Colour 0 and colours the table lacks are the automatic colour.
    if (ch.color > 0 && ch.color < int(m_colors.size()) && m_colors[size_t(ch.color)].isValid())
        format.setForeground(m_colors[size_t(ch.color)]);
    m_formats.emplace(key, format);
    return format;
}

void TRtfParser::flushParagraph()
{
    const TGroupState &s = m_stack.empty() ? m_outer : state();
    const bool bullet = s.para.bullet || m_bulletText;
    QTextBlockFormat block;
    block.setAlignment(s.para.align);
    // A bulleted paragraph is indented by its list; its own indents only place the bullet.
    if (!bullet) {
        if (s.para.left)
            block.setLeftMargin(s.para.left / kTwipsPerPixel);
        if (s.para.right)
            block.setRightMargin(s.para.right / kTwipsPerPixel);
        if (s.para.first)
            block.setTextIndent(s.para.first / kTwipsPerPixel);
    }
    if (s.para.before)
        block.setTopMargin(s.para.before / kTwipsPerPixel);
    if (s.para.after)
        block.setBottomMargin(s.para.after / kTwipsPerPixel);
    // An empty paragraph keeps the size of the characters it would have had.
    const QTextCharFormat blockChars = charFormat(m_runs.empty() ? s.ch : m_runs.front().ch);
    if (m_firstBlock) {
        m_cursor.setBlockFormat(block);
        m_cursor.setBlockCharFormat(blockChars);
        m_firstBlock = false;
    } else {
        m_cursor.insertBlock(block, blockChars);
    }
    for (const TRun &run : m_runs)
        m_cursor.insertText(run.text, charFormat(run.ch));
    if (bullet) {
        if (m_list && m_lastWasBullet) {
            m_list->add(m_cursor.block());
        } else {
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            list.setIndent(1);
            m_list = m_cursor.createList(list);
        }
    }
    m_lastWasBullet = bullet;
    m_runs.clear();
    m_bulletText = false;
}

} // namespace

bool TRtfReader::looksLikeRtf(const QByteArray &bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

bool TRtfReader::read(const QByteArray &rtf, QTextDocument *document)
{
    m_error.clear();
    m_warning.clear();
    document->clear();
    if (!looksLikeRtf(rtf)) {
        m_error = QStringLiteral("To nie jest tekst RTF (brak nagłówka „{\\rtf”).");
        return false;
    }
    // One edit block: the cursor neither lays out nor records undo steps for every insert.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    {
        TRtfParser parser(rtf, document);
        m_warning = parser.run();
    }
    document->setUndoRedoEnabled(undo);
    return true;
}

bool ReadRtfText(const QString &rtf, QTextDocument *document, QString *error)
{
    TRtfReader reader;
    const bool ok = reader.read(Cp1250::encode(rtf), document);
    if (error)
        *error = reader.errorString();
    return ok;
}
