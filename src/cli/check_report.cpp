#include "check_report.h"

#include "common/code_page.h"
#include "common/path_resolver.h"
#include "documents/form_categories.h"
#include "forms/standard_classes.h"
#include "forms/xml_parser.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The line (from 1) holding byte offset.
int lineOf(const QByteArray &bytes, qsizetype offset)
{
    return int(bytes.left(offset).count('\n')) + 1;
}

// The offset of the first byte that breaks UTF-8, -1 when there is none.
qsizetype firstNonUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int follow = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (follow < 0 || (c >= 0xC0 && c < 0xC2) || c > 0xF4)
            return i;
        if (i + follow >= n)
            return i;
        for (int k = 1; k <= follow; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        i += follow + 1;
    }
    return -1;
}

// The offset of the first byte above ASCII, -1 when there is none.
qsizetype firstNonAscii(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return i;
    return -1;
}

// The encoding an XML declaration names, lower-cased; "" when there is none.
QString declaredEncoding(const QByteArray &bytes)
{
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(bytes.left(200)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

} // namespace

TCheckReport::TCheckReport(QTextStream &err)
    : m_err(err)
{
}

void TCheckReport::say(const QString &file, int line, const char *kind, const QString &text)
{
    m_err << file;
    if (line > 0)
        m_err << ':' << line;
    m_err << ": " << kind << ": " << text << '\n';
    m_err.flush();
}

void TCheckReport::error(const QString &file, int line, const QString &text)
{
    ++m_errors;
    say(file, line, "error", text);
}

void TCheckReport::warning(const QString &file, int line, const QString &text)
{
    say(file, line, "warning", text);
}

void TCheckReport::checkEncoding(const QString &file, TEncoding encoding)
{
    QFile f(ResolvePath(file));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    const qsizetype broken = firstNonUtf8(bytes);
    const qsizetype wide = firstNonAscii(bytes);
    if (encoding == UTF8) {
        const QString declared = declaredEncoding(bytes);
        if (!declared.isEmpty() && declared != QLatin1String("utf-8") && declared != QLatin1String("utf8")) {
            // The declaration holds; it is wrong only when the bytes are UTF-8 after all.
            if (broken < 0 && wide >= 0)
                warning(file, lineOf(bytes, wide),
                        QStringLiteral("the file declares encoding \"%1\" but is written in UTF-8; "
                                       "its letters will read wrong (drop the declaration's encoding)")
                            .arg(declared));
            return;
        }
        if (broken >= 0)
            warning(file, lineOf(bytes, broken),
                    QStringLiteral("not UTF-8 (a byte 0x%1 here): files of this kind are UTF-8; "
                                   "save it as UTF-8 or declare its encoding")
                        .arg(static_cast<unsigned char>(bytes[broken]), 2, 16, QLatin1Char('0')));
        return;
    }
    if (wide >= 0 && broken < 0) {
        const unsigned char lead = static_cast<unsigned char>(bytes[wide]);
        const int length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        const QByteArray letter = bytes.mid(wide, length);
        QString misread = Cp1250::decode(letter);
        for (QChar &ch : misread)
            if (ch.category() == QChar::Other_Control)
                ch = QLatin1Char('?');
        warning(file, lineOf(bytes, wide),
                QStringLiteral("written in UTF-8, but files of this kind are read as Windows-1250: "
                               "\"%1\" reads as \"%2\" (save it as Windows-1250)")
                    .arg(QString::fromUtf8(letter), misread));
    }
}

bool TCheckReport::loadXml(const QString &file, TMSXMLParser &parser, const QString &consequence)
{
    checkEncoding(file, UTF8);
    parser.setFileName(ResolvePath(file));
    if (parser.load())
        return true;
    const TXmlParseError &e = parser.parseError();
    error(file, e.line, QStringLiteral("does not parse: %1 (column %2)%3").arg(e.reason).arg(e.column).arg(consequence));
    return false;
}

void RegisterFormClasses(TZeltoFormList &forms)
{
    RegisterStandardClasses();
    RegisterBaseForm(&forms);
    RegisterCalculatedForms(&forms);
    RegisterBankAndYearForms(&forms);
}

bool ReadValuesFile(const QString &fileName, QString &text)
{
    QFile f(ResolvePath(fileName));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // A Windows-1250 text with a Polish letter is never UTF-8 (its letters are single bytes
    // above 0x7F, which UTF-8 allows only in sequences), so bytes that read as UTF-8 are it.
    if (firstNonAscii(bytes) >= 0 && firstNonUtf8(bytes) < 0)
        text = QString::fromUtf8(bytes);
    else
        text = Cp1250::decode(bytes);
    return true;
}
