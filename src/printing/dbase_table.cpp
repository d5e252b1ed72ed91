#include "printing/dbase_table.h"

#include "common/code_page.h"

#include <QStringDecoder>

#include <cstring>

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr int kMaxFields = 1024;

quint32 le32(const char *p)
{
    return quint32(uchar(p[0])) | quint32(uchar(p[1])) << 8 | quint32(uchar(p[2])) << 16 | quint32(uchar(p[3])) << 24;
}

quint16 le16(const char *p)
{
    return quint16(uchar(p[0]) | uchar(p[1]) << 8);
}

// The language byte of the header names the table's code page.
QString codePageOf(uchar languageDriver)
{
    switch (languageDriver) {
    case 0x01: return QStringLiteral("IBM437");
    case 0x02: return QStringLiteral("IBM850");
    case 0x03:
    case 0x57: return QStringLiteral("windows-1252");
    case 0x64:
    case 0x87: return QStringLiteral("IBM852");
    case 0x65: return QStringLiteral("IBM866");
    case 0x69: return QStringLiteral("Mazovia");
    case 0xC9: return QStringLiteral("windows-1251");
    default: return QStringLiteral("windows-1250");
    }
}

// Mazovia is the DOS code page 437 with the Polish letters in place of some others; no
// system codec knows it.
QString decodeMazovia(const QByteArray &bytes)
{
    static const struct
    {
        uchar byte;
        char16_t ch;
    } polish[] = {{0x86, u'ą'}, {0x8D, u'ć'}, {0x8F, u'Ą'}, {0x90, u'Ę'}, {0x91, u'ę'}, {0x92, u'ł'},
                  {0x95, u'Ć'}, {0x98, u'Ś'}, {0x9C, u'Ł'}, {0x9E, u'ś'}, {0xA0, u'Ź'}, {0xA1, u'Ż'},
                  {0xA2, u'ó'}, {0xA3, u'Ó'}, {0xA4, u'ń'}, {0xA5, u'Ń'}, {0xA6, u'ź'}, {0xA7, u'ż'}};
    QStringDecoder dos("IBM437");
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = uchar(c);
        QChar ch;
        for (const auto &p : polish) {
            if (p.byte == b)
                ch = QChar(p.ch);
        }
        if (ch.isNull())
            out += b < 0x80 || !dos.isValid() ? QString(QChar::fromLatin1(char(b))) : dos.decode(QByteArray(1, c));
        else
            out += ch;
    }
    return out;
}

QString decodeText(const QString &codePage, const QByteArray &bytes)
{
    if (codePage == QLatin1String("windows-1250"))
        return Cp1250::decode(bytes);
    if (codePage == QLatin1String("Mazovia"))
        return decodeMazovia(bytes);
    QStringDecoder decoder(codePage.toLatin1().constData());
    if (!decoder.isValid())
        return Cp1250::decode(bytes);
    return decoder.decode(bytes);
}

} // namespace

bool TDBaseTable::open(const QString &fileName)
{
    m_fields.clear();
    m_records = m_read = 0;
    m_file.close();
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    const QByteArray header = m_file.read(kHeaderSize);
    if (header.size() < kHeaderSize) {
        m_error = QStringLiteral("plik krótszy niż nagłówek tabeli");
        return false;
    }
    const uchar version = uchar(header[0]) & 0x07;
    if (version != 3 && version != 4 && version != 5) {
        m_error = QStringLiteral("to nie jest tabela dBase");
        return false;
    }
    const quint32 declared = le32(header.constData() + 4);
    m_headerLength = le16(header.constData() + 8);
    m_recordLength = le16(header.constData() + 10);
    m_codePage = codePageOf(uchar(header[29]));
    if (m_headerLength < kHeaderSize + 1 || m_headerLength > m_file.size() || m_recordLength < 1) {
        m_error = QStringLiteral("nagłówek tabeli nie zgadza się z plikiem");
        return false;
    }
    const QByteArray descriptors = m_file.read(m_headerLength - kHeaderSize);
    if (descriptors.size() != m_headerLength - kHeaderSize) {
        m_error = QStringLiteral("plik krótszy niż nagłówek tabeli");
        return false;
    }
    int offset = 0;
    for (qsizetype at = 0; at + kDescriptorSize <= descriptors.size() && descriptors[at] != '\r'; at += kDescriptorSize) {
        if (m_fields.size() >= kMaxFields) {
            m_error = QStringLiteral("za wiele pól");
            return false;
        }
        const char *d = descriptors.constData() + at;
        TDBaseField f;
        f.name = QString::fromLatin1(d, qsizetype(strnlen(d, 11))).trimmed().toUpper();
        f.type = char(QChar::fromLatin1(d[11]).toUpper().toLatin1());
        f.length = uchar(d[16]);
        f.decimals = uchar(d[17]);
        if (f.type == 'C')
            f.length += uchar(d[17]) << 8; // long text fields keep the high byte in the decimals
        f.offset = offset;
        offset += f.length;
        if (f.name.isEmpty())
            f.name = QStringLiteral("POLE%1").arg(m_fields.size() + 1);
        m_fields.append(f);
    }
    if (m_fields.isEmpty()) {
        m_error = QStringLiteral("tabela bez pól");
        return false;
    }
    if (1 + offset > m_recordLength) {
        m_error = QStringLiteral("pola nie mieszczą się w rekordzie");
        return false;
    }
    const qint64 room = (m_file.size() - m_headerLength) / m_recordLength;
    m_records = qMin<qint64>(declared, room);
    if (!m_file.seek(m_headerLength)) {
        m_error = m_file.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

bool TDBaseTable::next(QVariantList &values)
{
    while (m_read < m_records) {
        const QByteArray record = m_file.read(m_recordLength);
        if (record.size() != m_recordLength) {
            m_records = m_read;
            return false;
        }
        ++m_read;
        if (record[0] == '*')
            continue;
        if (record[0] == 0x1A) { // end-of-file mark where the count promised more
            m_records = m_read;
            return false;
        }
        values.clear();
        for (const TDBaseField &f : std::as_const(m_fields))
            values.append(value(f, record));
        return true;
    }
    return false;
}

QVariant TDBaseTable::value(const TDBaseField &field, const QByteArray &record) const
{
    const QByteArray raw = record.mid(1 + field.offset, field.length);
    switch (field.type) {
    case 'N':
    case 'F': {
        const QByteArray t = raw.trimmed();
        if (t.isEmpty() || t.startsWith('*'))
            return QVariant();
        bool ok = false;
        if (field.decimals == 0 && !t.contains('.')) {
            const qlonglong n = t.toLongLong(&ok);
            if (ok)
                return n;
        }
        const double d = t.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case 'D': {
        const QByteArray t = raw.trimmed();
        if (t.size() != 8)
            return QVariant();
        return QString::fromLatin1(t.left(4) + '-' + t.mid(4, 2) + '-' + t.mid(6, 2));
    }
    case 'L': {
        const char c = raw.isEmpty() ? '?' : raw[0];
        if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
            return 1;
        if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
            return 0;
        return QVariant();
    }
    case 'M':
        return QVariant();
    default: {
        QByteArray t = raw;
        while (!t.isEmpty() && (t.endsWith(' ') || t.endsWith('\0')))
            t.chop(1);
        return decodeText(m_codePage, t);
    }
    }
}
