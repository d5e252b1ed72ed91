#include "rtf_writer.h"

#include "common/code_page.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <cmath>

namespace {

constexpr double kTwipsPerPixel = 15.0;

struct TCharState
{
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;
};

// Control characters and embedded objects have no RTF text.
bool isWritable(char16_t c)
{
    return c == u'\t' || (c >= 0x20 && c != 0xFFFC && c != QChar::ParagraphSeparator);
}

bool hasWritableText(const QString &text)
{
    for (const QChar c : text) {
        if (isWritable(c.unicode()))
            return true;
    }
    return false;
}

class TRtfBuilder
{
public:
    explicit TRtfBuilder(const QTextDocument *document)
        : m_document(document)
    {
    }

    QByteArray build();

private:
    QString familyOf(const QTextCharFormat &format) const;
    double pointSizeOf(const QTextCharFormat &format) const;
    void collect(const QTextCharFormat &format);
    TCharState stateOf(const QTextCharFormat &format) const;
    void switchTo(const TCharState &next);
    void controlWord(const char *word);
    void controlWord(const char *word, long long value);
    void text(const QString &text);
    static QByteArray escapedName(const QString &name);

    const QTextDocument *m_document;
    QByteArray m_out;
    QStringList m_fonts;
    QList<QRgb> m_colors;
    TCharState m_state;
    bool m_delimit = false;
    int m_symbolFont = -1;
};

// A font table entry ends at ";" and holds no groups or control characters: such
// characters are left out, and what remains is trimmed as readers trim it.
QString tableName(const QString &family)
{
    QString name;
    for (const QChar c : family) {
        if (c != u'\\' && c != u'{' && c != u'}' && c != u';' && c.unicode() >= 0x20)
            name += c;
    }
    return name.trimmed();
}

QString TRtfBuilder::familyOf(const QTextCharFormat &format) const
{
    const QStringList families = format.fontFamilies().toStringList();
    const QString name = families.isEmpty() ? QString() : tableName(families.constFirst());
    return name.isEmpty() ? tableName(m_document->defaultFont().family()) : name;
}

double TRtfBuilder::pointSizeOf(const QTextCharFormat &format) const
{
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    const double size = m_document->defaultFont().pointSizeF();
    return size > 0 ? size : 12;
}

void TRtfBuilder::collect(const QTextCharFormat &format)
{
    const QString family = familyOf(format);
    if (!m_fonts.contains(family))
        m_fonts << family;
    if (format.foreground().style() != Qt::NoBrush) {
        const QRgb rgb = format.foreground().color().rgb();
        if (!m_colors.contains(rgb))
            m_colors << rgb;
    }
}

TCharState TRtfBuilder::stateOf(const QTextCharFormat &format) const
{
    TCharState s;
    s.font = int(m_fonts.indexOf(familyOf(format)));
    s.halfPoints = int(std::lround(pointSizeOf(format) * 2));
    s.bold = format.fontWeight() > QFont::Medium;
    s.italic = format.fontItalic();
    s.underline = format.fontUnderline();
    s.strike = format.fontStrikeOut();
    s.color = format.foreground().style() != Qt::NoBrush ? int(m_colors.indexOf(format.foreground().color().rgb())) + 1 : 0;
    return s;
}

void TRtfBuilder::controlWord(const char *word)
{
    m_out += '\\';
    m_out += word;
    m_delimit = true;
}

void TRtfBuilder::controlWord(const char *word, long long value)
{
    m_out += '\\';
    m_out += word;
    m_out += QByteArray::number(value);
    m_delimit = true;
}

void TRtfBuilder::switchTo(const TCharState &next)
{
    if (next.font != m_state.font)
        controlWord("f", next.font);
    if (next.halfPoints != m_state.halfPoints)
        controlWord("fs", next.halfPoints);
    if (next.bold != m_state.bold)
        controlWord(next.bold ? "b" : "b0");
    if (next.italic != m_state.italic)
        controlWord(next.italic ? "i" : "i0");
    if (next.underline != m_state.underline)
        controlWord(next.underline ? "ul" : "ulnone");
    if (next.strike != m_state.strike)
        controlWord(next.strike ? "strike" : "strike0");
    if (next.color != m_state.color)
        controlWord("cf", next.color);
    m_state = next;
}

void TRtfBuilder::text(const QString &text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const char *word = nullptr;
        switch (c) {
        case u'\t': word = "tab"; break;
        case u'\u2028': word = "line"; break;
        case u'\n': word = "line"; break;
        default: break;
        }
        if (word) {
            controlWord(word);
            continue;
        }
        if (!isWritable(c))
            continue;
        if (m_delimit) {
            m_out += ' ';
            m_delimit = false;
        }
        if (c == u'\\' || c == u'{' || c == u'}') {
            m_out += '\\';
            m_out += char(c);
        } else if (c < 0x80) {
            m_out += char(c);
        } else if (c == 0x00A0) {
            m_out += "\\~";
        } else if (c == 0x00AD) {
            m_out += "\\-";
        } else if (c == 0x2011) {
            m_out += "\\_";
        } else if (Cp1250::canEncode(QString(ch))) {
            m_out += "\\'";
            m_out += QByteArray::number(static_cast<unsigned char>(Cp1250::encode(QString(ch)).at(0)), 16).rightJustified(2, '0');
        } else {
            // \uc1 is in force: one "?" stands in for readers that do not know \u.
            m_out += "\\u";
            m_out += QByteArray::number(c > 0x7FFF ? int(c) - 0x10000 : int(c));
            m_out += '?';
        }
    }
}

QByteArray TRtfBuilder::escapedName(const QString &name)
{
    QByteArray out;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}' || c == u';')
            continue;
        if (c >= 0x20 && c < 0x80)
            out += char(c);
        else if (c >= 0x80 && Cp1250::canEncode(QString(ch)))
            out += "\\'" + QByteArray::number(static_cast<unsigned char>(Cp1250::encode(QString(ch)).at(0)), 16).rightJustified(2, '0');
        else if (c >= 0x80)
            out += "\\u" + QByteArray::number(c > 0x7FFF ? int(c) - 0x10000 : int(c)) + '?';
    }
    return out;
}

QByteArray TRtfBuilder::build()
{
    bool bullets = false;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (block.begin() == block.end())
            collect(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid())
                collect(it.fragment().charFormat());
        }
        bullets = bullets || block.textList();
    }
    if (m_fonts.isEmpty())
        m_fonts << m_document->defaultFont().family();

    m_out.reserve(m_document->characterCount() * 2 + 512);
    m_out += "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i)
        m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 " + escapedName(m_fonts[i]) + ";}";
    if (bullets) {
        // The bullet of Windows-era editors: character B7 of the Symbol font.
        m_symbolFont = int(m_fonts.size());
        m_out += "{\\f" + QByteArray::number(m_symbolFont) + "\\fnil\\fcharset2 Symbol;}";
    }
    m_out += "}\n";
    if (!m_colors.isEmpty()) {
        m_out += "{\\colortbl ;";
        for (const QRgb rgb : std::as_const(m_colors))
            m_out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
                     + QByteArray::number(qBlue(rgb)) + ';';
        m_out += "}\n";
    }
    m_out += "\\viewkind4";
    m_delimit = true;

    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        controlWord("pard");
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            controlWord("qc");
        else if (align & (Qt::AlignRight | Qt::AlignTrailing))
            controlWord("qr");
        else if (align & Qt::AlignJustify)
            controlWord("qj");
        if (block.textList()) {
            m_out += "{\\pntext\\f" + QByteArray::number(m_symbolFont) + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf"
                     + QByteArray::number(m_symbolFont) + "\\pnindent360{\\pntxtb\\'b7}}";
            controlWord("fi", -360);
            controlWord("li", 720);
        } else {
            if (const long long left = std::llround(format.leftMargin() * kTwipsPerPixel))
                controlWord("li", left);
            if (const long long right = std::llround(format.rightMargin() * kTwipsPerPixel))
                controlWord("ri", right);
            if (const long long first = std::llround(format.textIndent() * kTwipsPerPixel))
                controlWord("fi", first);
        }
        if (const long long before = std::llround(format.topMargin() * kTwipsPerPixel))
            controlWord("sb", before);
        if (const long long after = std::llround(format.bottomMargin() * kTwipsPerPixel))
            controlWord("sa", after);
        if (block.begin() == block.end())
            switchTo(stateOf(block.charFormat()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !hasWritableText(fragment.text()))
                continue;
            switchTo(stateOf(fragment.charFormat()));
            text(fragment.text());
        }
        controlWord("par");
        m_out += '\n';
        m_delimit = false;
    }
    m_out += "}";
    return m_out;
}

} // namespace

QByteArray TRtfWriter::write(const QTextDocument *document)
{
    return TRtfBuilder(document).build();
}

QString WriteRtfText(const QTextDocument *document)
{
    // The RTF is ASCII; as Windows-1250 text it stays the same characters.
    return QString::fromLatin1(TRtfWriter::write(document));
}
