/*
 * Reads and writes report templates as XML, either plain or as a magic prefix followed by
 * qCompress output (a four-byte big-endian size, then a zlib stream). loadData chooses the form by
 * the prefix; packed data is pulled through TInflatingDevice into TTemplateReader, which walks the
 * report, page and object elements, checks each attribute it reads against its range, keeps
 * comments for the element that follows them and turns each fault into a message naming the page
 * and object. Objects are normalised so that fields their kind ignores hold defaults, which toData
 * leaves out, so a template written and read back stays the same. load checks the file's size and
 * restores the old file name on failure; save writes through QSaveFile.
 */
#include "printing/report_template.h"

#include "common/path_resolver.h"
#include "common/shared_routines.h"
#include "printing/paper_sizes.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

namespace {

using namespace Qt::StringLiterals;

// Caps an object's text body and its "if" condition, in characters: a longer body is refused, a
// longer condition is cut.
constexpr qsizetype kMaxTextLength = 64 * 1024;

// Pairs each object kind with its XML element name; kKinds serves reading, writing and kindName
// alike.
struct TKindName
{
    TTemplateObjectKind kind;
    const char *name;
};

constexpr TKindName kKinds[] = {
    {TTemplateObjectKind::Text, "text"},         {TTemplateObjectKind::Line, "line"},
    {TTemplateObjectKind::Rectangle, "rect"},    {TTemplateObjectKind::Picture, "picture"},
    {TTemplateObjectKind::CheckBox, "checkbox"}, {TTemplateObjectKind::Barcode, "barcode"},
};

// Attribute values keep no line breaks or tabs: an attribute written back has them turned
// into blanks by every XML reader, so they are blanks from the start.
QString flat(QString text)
{
    for (QChar &ch : text)
        if (ch == u'\r' || ch == u'\n' || ch == u'\t')
            ch = u' ';
    return text;
}

// Line breaks of a text are "\n" only, as the XML reader gives back what is written.
QString lines(QString text)
{
    // "\r\n" is replaced first; replacing lone '\r' first would turn each Windows line break into
    // two breaks.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

QString numberText(double v)
{
    // Rounds to a thousandth before formatting, e.g. 12.34567 is written as 12.346, the same
    // precision normalize keeps when reading.
    return FloatToText(std::round(v * 1000) / 1000);
}

QString styleText(int style)
{
    // Bits 1, 2, 4 and 8 become the letters B, I, U and S that readObject parses back; style 5
    // gives "BU", style 0 an empty string.
    QString s;
    if (style & 1)
        s += u'B';
    if (style & 2)
        s += u'I';
    if (style & 4)
        s += u'U';
    if (style & 8)
        s += u'S';
    return s;
}

QString frameText(int frame)
{
    // The full set is written as "all" and no side as "none"; otherwise letters follow in the
    // order L, T, R, B, so left plus bottom gives "LB".
    if (frame == tfAll)
        return u"all"_s;
    if (frame == 0)
        return u"none"_s;
    QString s;
    if (frame & tfLeft)
        s += u'L';
    if (frame & tfTop)
        s += u'T';
    if (frame & tfRight)
        s += u'R';
    if (frame & tfBottom)
        s += u'B';
    return s;
}

// The XML of a compressed template (after the magic): the size it claims, then the zlib
// stream. The XML reader pulls it through this device piece by piece, so neither the whole
// XML nor its decoded text is ever held at once; it never unpacks beyond the claimed size,
// which may not pass the limit, so a few packed bytes cannot unfold into gigabytes. A
// stream that gives more or less than it claims, or breaks off, is damaged.
class TInflatingDevice : public QIODevice
{
public:
    TInflatingDevice(QByteArrayView packed, qint64 limit) : m_packed(packed)
    {
        // Four size bytes and at least one packed byte are needed; anything shorter is marked
        // damaged without zlib being set up.
        if (packed.size() < 5) {
            m_damaged = true;
            return;
        }
        m_claimed = qFromBigEndian<quint32>(packed.data());
        // A claimed size above the limit is refused before any byte is inflated.
        if (m_claimed > limit || inflateInit(&m_z) != Z_OK) {
            m_damaged = true;
            return;
        }
        m_initialised = true;
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data() + 4));
        m_z.avail_in = uInt(packed.size() - 4);
        // The device is opened only when every check passed; a damaged one stays closed, and
        // loadData checks damaged() before reading from it.
        open(QIODevice::ReadOnly);
    }
    ~TInflatingDevice() override
    {
        if (m_initialised)
            inflateEnd(&m_z);
    }
    bool isSequential() const override { return true; }
    bool damaged() const { return m_damaged; }
    // Whether anything but blanks came out so far.
    bool hadContent() const { return m_content; }
    // Reads the rest (within the claimed size) so that a stream that breaks off or runs
    // over after the XML's end is found damaged too. False when damaged.
    bool finish()
    {
        char sink[16 * 1024];
        // Drains into a scratch buffer until readData reports the end (0) or damage (-1).
        while (!m_damaged && readData(sink, sizeof sink) > 0) {
        }
        return !m_damaged;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_damaged)
            return -1;
        if (m_ended || maxSize <= 0)
            return 0;
        // One byte more than the claim may hold is asked for, to see a stream that runs over.
        const qint64 room = std::min<qint64>(maxSize, m_claimed - m_produced + 1);
        m_z.next_out = reinterpret_cast<Bytef *>(data);
        // avail_out is a uInt, so a single call asks zlib for at most 2^30 bytes.
        m_z.avail_out = uInt(std::min<qint64>(room, 1 << 30));
        const uInt asked = m_z.avail_out;
        qint64 got = 0;
        for (;;) {
            // inflate may consume input without giving output; the loop goes on until bytes come
            // out, the stream ends or it fails, since returning 0 would tell the XML reader the
            // data is over.
            const int status = inflate(&m_z, Z_NO_FLUSH);
            got = qint64(asked - m_z.avail_out);
            if (status == Z_STREAM_END) {
                m_ended = true;
                if (m_produced + got != m_claimed)
                    m_damaged = true;
                break;
            }
            // Z_BUF_ERROR with bytes produced only means the output was full; with nothing
            // produced it means the input ran out before the stream ended.
            if (status != Z_OK && !(status == Z_BUF_ERROR && got > 0)) {
                m_damaged = true; // broken data, or the data ends before the stream does
                break;
            }
            if (got > 0)
                break;
        }
        // Catches the one byte asked beyond the claim, as well as a stream ending short of it
        // (checked above).
        if (m_produced + got > m_claimed)
            m_damaged = true;
        if (m_damaged)
            return -1;
        // Scans only until the first non-blank byte is seen, so after that this loop costs
        // nothing.
        for (qint64 i = 0; !m_content && i < got; ++i)
            m_content = !std::isspace(static_cast<unsigned char>(data[i]));
        m_produced += got;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArrayView m_packed;
    z_stream m_z{};
    qint64 m_claimed = 0;
    qint64 m_produced = 0;
    bool m_initialised = false;
    bool m_ended = false;
    bool m_damaged = false;
    bool m_content = false;
};

bool onlyBlanks(QByteArrayView data)
{
    // True for empty data too, so an empty file is reported as empty rather than as broken XML.
    return std::all_of(data.begin(), data.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Reads one template; every fault becomes a Polish message naming where it is.
class TTemplateReader
{
public:
    explicit TTemplateReader(QIODevice *xml) : m_xml(xml) {}

    // Expects one root element "report" holding only "page" elements, each read by readPage. out
    // is filled as reading goes, so after a failure it holds a partial template; loadData
    // therefore reads into a fresh one.
    bool read(TReportTemplate &out, QString &error)
    {
        if (!nextStartElement()) {
            error = m_xml.hasError() ? xmlError() : u"Plik nie zawiera szablonu wydruku."_s;
            return false;
        }
        if (m_xml.name() != "report"_L1) {
            error = u"To nie jest szablon wydruku: główny element to „%1”, a powinien być „report”."_s.arg(
                m_xml.name().toString());
            return false;
        }
        // Line breaks and tabs in the name become blanks, then the ends are trimmed.
        out.name = flat(m_xml.attributes().value("name"_L1).toString()).trimmed();
        int objects = 0;
        while (nextStartElement()) {
            if (m_xml.name() != "page"_L1) {
                error = u"Nieznany element „%1” w szablonie (oczekiwano „page”)."_s.arg(m_xml.name().toString());
                return false;
            }
            // The page count is checked before the page is read, so at most kMaxPages pages are
            // ever built.
            if (int(out.pages.size()) >= TReportTemplate::kMaxPages) {
                error = u"Szablon ma więcej niż %1 stron."_s.arg(TReportTemplate::kMaxPages);
                return false;
            }
            TTemplatePage page;
            page.comments = std::exchange(m_comments, {});
            // m_where is the place quoted by fail and xmlError-free messages; readObject extends
            // it per object and restores it.
            m_where = u"strona %1"_s.arg(out.pages.size() + 1);
            if (!readPage(page, objects, error))
                return false;
            out.pages.push_back(std::move(page));
        }
        // nextStartElement also returns false on Invalid, so the loop's end is a fault unless the
        // reader shows no error.
        if (m_xml.hasError()) {
            error = xmlError();
            return false;
        }
        // Comments after the last page belong to no element and are kept separately to be written
        // back at the end.
        out.trailingComments = std::exchange(m_comments, {});
        if (out.pages.empty()) {
            error = u"Szablon wydruku nie ma żadnej strony."_s;
            return false;
        }
        return true;
    }

private:
    // The next start element inside the current element, as readNextStartElement finds it;
    // the comments passed on the way are kept for the element they stand before, so that
    // the designer writes them back.
    bool nextStartElement()
    {
        for (;;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::Invalid:
                return false;
            case QXmlStreamReader::Comment:
                m_comments.append(m_xml.text().toString());
                break;
            default:
                break;
            }
        }
    }

    // The reader's own texts are English; the user gets the kind of fault and where it is.
    QString xmlError() const
    {
        QString reason;
        switch (m_xml.error()) {
        case QXmlStreamReader::PrematureEndOfDocumentError:
            reason = u"plik kończy się w środku dokumentu (jest niekompletny)"_s;
            break;
        case QXmlStreamReader::NotWellFormedError:
            reason = u"niepoprawna budowa dokumentu XML"_s;
            break;
        case QXmlStreamReader::UnexpectedElementError:
            reason = u"nieoczekiwany element"_s;
            break;
        case QXmlStreamReader::CustomError:
        case QXmlStreamReader::NoError:
            reason = m_xml.errorString();
            break;
        }
        return u"Błąd w pliku XML szablonu (wiersz %1, kolumna %2): %3"_s.arg(m_xml.lineNumber())
            .arg(m_xml.columnNumber())
            .arg(reason);
    }

    QString fail(const QString &attribute, const QString &value) const
    {
        // Only the first 40 characters of the value are quoted, so a huge attribute does not flood
        // the message.
        return u"Niepoprawna wartość „%1” atrybutu „%2” (%3)."_s.arg(value.left(40), attribute, m_where);
    }

    // A missing or empty attribute yields fallback without a range check; otherwise the text must
    // parse as a finite number within [min, max], or error is set and nullopt returned.
    std::optional<double> number(const QXmlStreamAttributes &a, const char *name, double fallback, double min,
                                 double max, QString &error)
    {
        const QString text = a.value(QLatin1String(name)).toString();
        if (text.isEmpty())
            return fallback;
        double v = 0;
        if (!TextToFloat(text, v) || !std::isfinite(v) || v < min || v > max) {
            error = fail(QLatin1String(name), text);
            return std::nullopt;
        }
        return v;
    }

    // An empty attribute leaves out as it was; "none" in any case makes it invalid, meaning no
    // colour; any other text must be accepted by QColor::fromString.
    bool color(const QXmlStreamAttributes &a, const char *name, QColor &out, QString &error)
    {
        const QString text = a.value(QLatin1String(name)).toString().trimmed();
        if (text.isEmpty())
            return true;
        if (text.compare("none"_L1, Qt::CaseInsensitive) == 0) {
            out = QColor();
            return true;
        }
        const QColor c = QColor::fromString(text);
        if (!c.isValid()) {
            error = fail(QLatin1String(name), text);
            return false;
        }
        out = c;
        return true;
    }

    bool readPage(TTemplatePage &page, int &objects, QString &error)
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        const QString paper = a.value("paper"_L1).toString().trimmed();
        if (!paper.isEmpty()) {
            TPaperSize size;
            // The paper word only has to be known; it is stored upper-cased and resolved to a size
            // later by paperSizeMM.
            if (!PaperByFormWord(paper, size)) {
                error = fail(u"paper"_s, paper);
                return false;
            }
            page.paper = paper.toUpper();
        }
        // Orientation and duplex are compared lower-cased and trimmed, so "Landscape " is
        // accepted; unknown words fail.
        const QString orientation = a.value("orientation"_L1).toString().trimmed().toLower();
        if (orientation == "landscape"_L1)
            page.orientation = TTemplateOrientation::Landscape;
        else if (!orientation.isEmpty() && orientation != "portrait"_L1) {
            error = fail(u"orientation"_s, orientation);
            return false;
        }
        const QString duplex = a.value("duplex"_L1).toString().trimmed().toLower();
        if (duplex == "vertical"_L1)
            page.duplex = TTemplateDuplex::Vertical;
        else if (duplex == "horizontal"_L1)
            page.duplex = TTemplateDuplex::Horizontal;
        else if (duplex == "none"_L1)
            page.duplex = TTemplateDuplex::None;
        else if (!duplex.isEmpty() && duplex != "default"_L1) {
            error = fail(u"duplex"_s, duplex);
            return false;
        }
        page.background = a.value("background"_L1).toString().trimmed();
        const QString backgroundPage = a.value("background-page"_L1).toString().trimmed();
        if (!backgroundPage.isEmpty()) {
            bool ok = false;
            page.backgroundPage = backgroundPage.toInt(&ok);
            // Accepted range for the background page number is 1 to 10000.
            if (!ok || page.backgroundPage < 1 || page.backgroundPage > 10000) {
                error = fail(u"background-page"_s, backgroundPage);
                return false;
            }
        }
        const QString margins = a.value("margins"_L1).toString().simplified();
        if (!margins.isEmpty()) {
            // simplified leaves single blanks, so four numbers give exactly four parts, in the
            // order left, top, right, bottom, each 0 to 500.
            const QStringList parts = margins.split(u' ');
            double m[4] = {0, 0, 0, 0};
            bool ok = parts.size() == 4;
            for (int i = 0; ok && i < 4; ++i)
                ok = TextToFloat(parts[i], m[i]) && std::isfinite(m[i]) && m[i] >= 0 && m[i] <= 500;
            if (!ok) {
                error = fail(u"margins"_s, margins);
                return false;
            }
            auto round3 = [](double v) { return std::round(v * 1000) / 1000; };
            page.marginLeft = round3(m[0]);
            page.marginTop = round3(m[1]);
            page.marginRight = round3(m[2]);
            page.marginBottom = round3(m[3]);
        }
        while (nextStartElement()) {
            // objects counts over all pages, so the limit holds for the whole template, not per
            // page.
            if (++objects > TReportTemplate::kMaxObjects) {
                error = u"Szablon ma więcej niż %1 obiektów."_s.arg(TReportTemplate::kMaxObjects);
                return false;
            }
            TTemplateObject object;
            object.comments = std::exchange(m_comments, {});
            if (!readObject(object, error))
                return false;
            page.objects.push_back(std::move(object));
        }
        if (m_xml.hasError()) {
            error = xmlError();
            return false;
        }
        return true;
    }

    bool readObject(TTemplateObject &o, QString &error)
    {
        // An unknown tag leaves known false; a known one sets the kind from kKinds.
        const QString tag = m_xml.name().toString();
        bool known = false;
        for (const TKindName &k : kKinds) {
            if (tag == QLatin1String(k.name)) {
                o.kind = k.kind;
                known = true;
            }
        }
        // where is kept to restore m_where after this object; on failure m_where stays extended,
        // which only the returned message uses.
        const QString where = m_where;
        if (!known) {
            error = u"Nieznany rodzaj obiektu „%1” (%2)."_s.arg(tag.left(40), where);
            return false;
        }
        const QXmlStreamAttributes a = m_xml.attributes();
        o.name = flat(a.value("name"_L1).toString().left(200));
        m_where = where + u", obiekt „%1”"_s.arg(o.name.isEmpty() ? tag : o.name);
        const double lim = TReportTemplate::kMaxCoordinate;
        // Each number is read only if the previous one succeeded, so the first bad attribute sets
        // error and the rest are skipped; pen is empty when any failed.
        const auto x = number(a, "x", 0, -lim, lim, error);
        const auto y = x ? number(a, "y", 0, -lim, lim, error) : std::nullopt;
        // A line may run up or to the left; boxes have a size.
        const double minSize = o.kind == TTemplateObjectKind::Line ? -lim : 0;
        const auto w = y ? number(a, "width", 0, minSize, lim, error) : std::nullopt;
        const auto h = w ? number(a, "height", 0, minSize, lim, error) : std::nullopt;
        // Font size defaults to 10 and must lie between 1 and kMaxFontSize.
        const auto size = h ? number(a, "size", 10, 1, TReportTemplate::kMaxFontSize, error) : std::nullopt;
        const auto pen = size ? number(a, "frame-width", o.kind == TTemplateObjectKind::Line ? 0.3 : 0.2, 0, 50, error)
                              : std::nullopt;
        if (!pen)
            return false;
        o.rect = QRectF(*x, *y, *w, *h);
        o.fontSize = *size;
        o.frameWidth = *pen;
        if (const QString font = flat(a.value("font"_L1).toString()).trimmed(); !font.isEmpty())
            o.fontName = font.left(100);
        const QString style = a.value("style"_L1).toString().toUpper();
        for (const QChar ch : style) {
            // Letters may repeat and come in any order, in either case: "bi" and "IB" both give 3.
            const int bit = ch == u'B' ? 1 : ch == u'I' ? 2 : ch == u'U' ? 4 : ch == u'S' ? 8 : -1;
            if (bit < 0) {
                error = fail(u"style"_s, style);
                return false;
            }
            o.fontStyle |= bit;
        }
        const QString align = a.value("align"_L1).toString().toLower();
        if (align == "center"_L1)
            o.hAlign = TTemplateHAlign::Center;
        else if (align == "right"_L1)
            o.hAlign = TTemplateHAlign::Right;
        else if (!align.isEmpty() && align != "left"_L1) {
            error = fail(u"align"_s, align);
            return false;
        }
        const QString valign = a.value("valign"_L1).toString().toLower();
        if (valign == "center"_L1)
            o.vAlign = TTemplateVAlign::Center;
        else if (valign == "bottom"_L1)
            o.vAlign = TTemplateVAlign::Bottom;
        else if (!valign.isEmpty() && valign != "top"_L1) {
            error = fail(u"valign"_s, valign);
            return false;
        }
        const QString wrap = a.value("wrap"_L1).toString();
        // Only the exact text "0" turns wrapping or aspect keeping off; a missing attribute or any
        // other value keeps it on.
        o.wordWrap = wrap != "0"_L1;
        const QString aspect = a.value("keep-aspect"_L1).toString();
        o.keepAspect = aspect != "0"_L1;
        const QString frame = a.value("frame"_L1).toString().trimmed();
        // Rectangles and check boxes default to a full frame, other kinds keep the object default;
        // an explicit frame attribute overrides either.
        if (o.kind == TTemplateObjectKind::Rectangle || o.kind == TTemplateObjectKind::CheckBox)
            o.frame = tfAll;
        if (frame.compare("all"_L1, Qt::CaseInsensitive) == 0) {
            o.frame = tfAll;
        } else if (frame.compare("none"_L1, Qt::CaseInsensitive) == 0) {
            o.frame = 0;
        } else if (!frame.isEmpty()) {
            o.frame = 0;
            for (const QChar ch : frame.toUpper()) {
                const int bit = ch == u'L' ? tfLeft : ch == u'T' ? tfTop : ch == u'R' ? tfRight : ch == u'B' ? tfBottom : -1;
                if (bit < 0) {
                    error = fail(u"frame"_s, frame);
                    return false;
                }
                o.frame |= bit;
            }
        }
        // Each colour is read only if the previous one succeeded, so error names the first bad
        // one.
        if (!color(a, "color", o.fontColor, error) || !color(a, "frame-color", o.frameColor, error)
            || !color(a, "fill", o.fill, error))
            return false;
        // A line's colour is its pen's.
        if (o.kind == TTemplateObjectKind::Line && a.hasAttribute("color"_L1))
            o.frameColor = o.fontColor;
        o.condition = flat(a.value("if"_L1).toString().left(kMaxTextLength));
        o.pictureFile = flat(a.value("file"_L1).toString()).trimmed().left(1000);

        const QString body = readBody();
        if (m_xml.hasError()) {
            error = xmlError();
            return false;
        }
        if (body.size() > kMaxTextLength) {
            error = u"Tekst obiektu jest za długi (%1)."_s.arg(m_where);
            return false;
        }
        if (o.kind == TTemplateObjectKind::Picture) {
            // Valid base64 is ASCII, so the Latin-1 conversion keeps it intact; any decoding error
            // fails the load instead of giving a partial picture.
            const QByteArray encoded = body.trimmed().toLatin1();
            if (!encoded.isEmpty()) {
                const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded) {
                    error = u"Obraz zapisany w szablonie jest uszkodzony (%1)."_s.arg(m_where);
                    return false;
                }
                o.picture = *decoded;
            }
        } else if (o.kind != TTemplateObjectKind::Line && o.kind != TTemplateObjectKind::Rectangle) {
            o.text = lines(body);
        }
        // Normalising last makes attributes the kind ignores, such as a font on a line, vanish
        // rather than fail.
        normalize(o);
        m_where = where;
        return true;
    }

    // What a kind of object does not use is kept at its default, so that a template reads
    // back from its own writing as it was.
    static void normalize(TTemplateObject &o)
    {
        // Fields a kind does not use are reset to a default-constructed object's values, matching
        // what toData leaves out for that kind.
        const TTemplateObject d;
        if (o.kind != TTemplateObjectKind::Text) {
            o.fontName = d.fontName;
            o.fontSize = d.fontSize;
            o.fontStyle = d.fontStyle;
            o.hAlign = d.hAlign;
            o.vAlign = d.vAlign;
            o.wordWrap = d.wordWrap;
        }
        if (o.kind != TTemplateObjectKind::Text && o.kind != TTemplateObjectKind::CheckBox)
            o.fontColor = d.fontColor;
        if (o.kind == TTemplateObjectKind::Line || o.kind == TTemplateObjectKind::Picture
            || o.kind == TTemplateObjectKind::Barcode) {
            o.frame = 0;
            o.fill = QColor();
        }
        if (o.kind == TTemplateObjectKind::Picture || o.kind == TTemplateObjectKind::Barcode) {
            o.frameWidth = d.frameWidth;
            o.frameColor = d.frameColor;
        }
        if (o.kind != TTemplateObjectKind::Picture) {
            o.pictureFile.clear();
            o.keepAspect = d.keepAspect;
        }
        // Millimetres to a thousandth, as they are written.
        auto round3 = [](double v) { return std::round(v * 1000) / 1000; };
        // Rounds again after any default copied in, so reading back what toData wrote gives equal
        // values.
        o.rect = QRectF(round3(o.rect.x()), round3(o.rect.y()), round3(o.rect.width()), round3(o.rect.height()));
        o.fontSize = round3(o.fontSize);
        o.frameWidth = round3(o.frameWidth);
    }

    // The text of the current element up to its end, as readElementText gives it with
    // ErrorOnUnexpectedElement. The pieces are gathered in one buffer that keeps its room
    // from object to object, so a long text is not copied again and again as it grows.
    QString readBody()
    {
        // resize(0) keeps the buffer's capacity for the next object's body.
        m_body.resize(0);
        for (;;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                m_body += m_xml.text();
                break;
            case QXmlStreamReader::EndElement:
                // Copies only the used characters, leaving the buffer with its room.
                return QString(m_body.constData(), m_body.size());
            case QXmlStreamReader::ProcessingInstruction:
            case QXmlStreamReader::Comment:
                break;
            case QXmlStreamReader::StartElement:
                // raiseError makes hasError true, which readObject checks straight after the call.
                m_xml.raiseError(u"element „%1” wewnątrz tekstu obiektu"_s.arg(m_xml.name().toString()));
                return {};
            default:
                // Any other token, such as the end of the document, ends the body with an error
                // unless one is already raised.
                if (!m_xml.hasError())
                    m_xml.raiseError(u"nieoczekiwany koniec tekstu obiektu"_s);
                return {};
            }
        }
    }

    QXmlStreamReader m_xml;
    QString m_body;
    QString m_where;
    QStringList m_comments; // passed since the last element was taken
};

} // namespace

QSizeF TTemplatePage::paperSizeMM() const
{
    // An unknown paper word falls back to A4, and a table entry with no positive size to 210 by
    // 297 mm.
    TPaperSize size = PAPER_A4;
    if (!PaperByFormWord(paper, size))
        size = PAPER_A4;
    const TPaperInfo &info = PaperInfo(size);
    // The table's sizes are multiplied by 25.4, converting inches to millimetres.
    QSizeF mm(info.width * 25.4, info.height * 25.4);
    if (mm.width() <= 0 || mm.height() <= 0)
        mm = QSizeF(210, 297);
    // Landscape swaps width and height.
    return orientation == TTemplateOrientation::Landscape ? mm.transposed() : mm;
}

TReportTemplate TReportTemplate::makeDefault()
{
    TReportTemplate t;
    // One empty page is added because the reader refuses a template without pages.
    t.pages.emplace_back();
    return t;
}

QString TReportTemplate::kindName(TTemplateObjectKind kind)
{
    for (const TKindName &k : kKinds)
        if (k.kind == kind)
            return QLatin1String(k.name);
    return QString();
}

QString TReportTemplate::uniqueName(const QString &prefix) const
{
    // Counts up from 1 until no object on any page bears the name, ignoring case: with Text1 and
    // text2 taken, prefix "Text" gives "Text3".
    for (int n = 1;; ++n) {
        const QString candidate = prefix + QString::number(n);
        bool taken = false;
        for (const TTemplatePage &p : pages)
            for (const TTemplateObject &o : p.objects)
                taken = taken || o.name.compare(candidate, Qt::CaseInsensitive) == 0;
        if (!taken)
            return candidate;
    }
}

bool TReportTemplate::loadData(const QByteArray &data, QString &error)
{
    TReportTemplate loaded;
    // The magic is tested on the raw bytes; anything else is handed to the XML reader as it is.
    if (data.startsWith(kCompressedTemplateMagic)) {
        TInflatingDevice xml(QByteArrayView(data).sliced(4), kMaxXmlSize);
        TTemplateReader reader(&xml);
        // Reading stops at the root's end tag; the packed stream may hold more, so finish drains
        // it to catch a stream that runs over or breaks off.
        const bool read = !xml.damaged() && reader.read(loaded, error);
        if (xml.damaged() || (read && !xml.finish())) {
            error = u"Skompresowany szablon wydruku jest uszkodzony."_s;
            return false;
        }
        // A failed read over only blanks is reported as an empty file rather than as an XML error.
        if (!read && !xml.hadContent()) {
            error = u"Plik szablonu wydruku jest pusty."_s;
            return false;
        }
        if (!read)
            return false;
    } else {
        if (onlyBlanks(data)) {
            error = u"Plik szablonu wydruku jest pusty."_s;
            return false;
        }
        QBuffer xml;
        xml.setData(data);
        xml.open(QIODevice::ReadOnly);
        TTemplateReader reader(&xml);
        if (!reader.read(loaded, error))
            return false;
    }
    // fileName is carried over from this object; load sets it to the resolved path before calling.
    loaded.fileName = fileName;
    *this = std::move(loaded);
    return true;
}

bool TReportTemplate::load(const QString &file, QString &error)
{
    const QString path = ResolvePath(file);
    QFile f(path);
    if (!QFileInfo(path).isFile()) {
        error = u"Nie ma pliku szablonu wydruku %1."_s.arg(file);
        return false;
    }
    if (f.size() > kMaxFileSize) {
        error = u"Plik szablonu wydruku %1 jest za duży."_s.arg(file);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        error = u"Nie można odczytać pliku szablonu wydruku %1."_s.arg(file);
        return false;
    }
    // Reads at most kMaxFileSize + 1 bytes, so a file that grew after the size check still cannot
    // be read beyond that.
    const QByteArray data = f.read(kMaxFileSize + 1);
    const QString previous = fileName;
    // fileName is set before loadData, which copies it into the loaded template, and restored if
    // loading fails.
    fileName = path;
    if (!loadData(data, error)) {
        fileName = previous;
        error = u"Szablon wydruku %1: %2"_s.arg(QFileInfo(file).fileName(), error);
        return false;
    }
    return true;
}

QByteArray TReportTemplate::toData(bool compressed) const
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement("report"_L1);
    w.writeAttribute("version"_L1, "1"_L1);
    if (!name.isEmpty())
        w.writeAttribute("name"_L1, name);
    // A default object supplies the colours that are left out while unchanged.
    const TTemplateObject defaults;
    for (const TTemplatePage &p : pages) {
        for (const QString &comment : p.comments)
            w.writeComment(comment);
        w.writeStartElement("page"_L1);
        w.writeAttribute("paper"_L1, p.paper);
        w.writeAttribute("orientation"_L1,
                         p.orientation == TTemplateOrientation::Landscape ? "landscape"_L1 : "portrait"_L1);
        w.writeAttribute("margins"_L1, u"%1 %2 %3 %4"_s.arg(numberText(p.marginLeft), numberText(p.marginTop),
                                                            numberText(p.marginRight), numberText(p.marginBottom)));
        if (p.duplex != TTemplateDuplex::Default)
            w.writeAttribute("duplex"_L1, p.duplex == TTemplateDuplex::Vertical     ? "vertical"_L1
                                          : p.duplex == TTemplateDuplex::Horizontal ? "horizontal"_L1
                                                                                    : "none"_L1);
        if (!p.background.isEmpty()) {
            w.writeAttribute("background"_L1, p.background);
            if (p.backgroundPage != 1)
                w.writeAttribute("background-page"_L1, QString::number(p.backgroundPage));
        }
        for (const TTemplateObject &o : p.objects) {
            for (const QString &comment : o.comments)
                w.writeComment(comment);
            const bool textual = o.kind == TTemplateObjectKind::Text;
            w.writeStartElement(kindName(o.kind));
            if (!o.name.isEmpty())
                w.writeAttribute("name"_L1, o.name);
            w.writeAttribute("x"_L1, numberText(o.rect.x()));
            w.writeAttribute("y"_L1, numberText(o.rect.y()));
            w.writeAttribute("width"_L1, numberText(o.rect.width()));
            w.writeAttribute("height"_L1, numberText(o.rect.height()));
            // Font attributes go out only for text objects, matching normalize, which resets them
            // for other kinds.
            if (textual) {
                w.writeAttribute("font"_L1, o.fontName);
                w.writeAttribute("size"_L1, numberText(o.fontSize));
                if (o.fontStyle)
                    w.writeAttribute("style"_L1, styleText(o.fontStyle));
                if (o.fontColor != defaults.fontColor)
                    w.writeAttribute("color"_L1, TReportTemplate::colorName(o.fontColor));
                if (o.hAlign != TTemplateHAlign::Left)
                    w.writeAttribute("align"_L1, o.hAlign == TTemplateHAlign::Center ? "center"_L1 : "right"_L1);
                if (o.vAlign != TTemplateVAlign::Top)
                    w.writeAttribute("valign"_L1, o.vAlign == TTemplateVAlign::Center ? "center"_L1 : "bottom"_L1);
                if (!o.wordWrap)
                    w.writeAttribute("wrap"_L1, "0"_L1);
            }
            // A line's colour is written as "color" from its frame colour, the reverse of the
            // mapping readObject applies.
            if (o.kind == TTemplateObjectKind::Line && o.frameColor != defaults.frameColor)
                w.writeAttribute("color"_L1, TReportTemplate::colorName(o.frameColor));
            if (o.kind == TTemplateObjectKind::CheckBox && o.fontColor != defaults.fontColor)
                w.writeAttribute("color"_L1, TReportTemplate::colorName(o.fontColor));
            if (textual || o.kind == TTemplateObjectKind::CheckBox || o.kind == TTemplateObjectKind::Rectangle)
                w.writeAttribute("frame"_L1, frameText(o.frame));
            // Pictures and barcodes get no frame width, as normalize resets theirs to the default.
            if (o.kind != TTemplateObjectKind::Picture && o.kind != TTemplateObjectKind::Barcode)
                w.writeAttribute("frame-width"_L1, numberText(o.frameWidth));
            if (o.kind != TTemplateObjectKind::Line && o.frameColor != defaults.frameColor)
                w.writeAttribute("frame-color"_L1, TReportTemplate::colorName(o.frameColor));
            if (o.fill.isValid())
                w.writeAttribute("fill"_L1, TReportTemplate::colorName(o.fill));
            if (!o.condition.isEmpty())
                w.writeAttribute("if"_L1, o.condition);
            if (o.kind == TTemplateObjectKind::Picture) {
                if (!o.pictureFile.isEmpty())
                    w.writeAttribute("file"_L1, o.pictureFile);
                if (!o.keepAspect)
                    w.writeAttribute("keep-aspect"_L1, "0"_L1);
                if (!o.picture.isEmpty())
                    w.writeCharacters(QString::fromLatin1(o.picture.toBase64()));
            } else if (!o.text.isEmpty()) {
                w.writeCharacters(o.text);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    for (const QString &comment : trailingComments)
        w.writeComment(comment);
    w.writeEndElement();
    w.writeEndDocument();
    if (!compressed)
        return xml;
    // The magic is followed by qCompress output, the four-byte size plus zlib stream that
    // TInflatingDevice reads.
    return QByteArray(kCompressedTemplateMagic) + qCompress(xml, 9);
}

bool TReportTemplate::save(const QString &file, QString &error, bool compressed) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        error = u"Nie można zapisać szablonu wydruku %1: %2"_s.arg(file, f.errorString());
        return false;
    }
    const QByteArray data = toData(compressed);
    // A short write or a failed commit both give the same message with the file's error text.
    if (f.write(data) != data.size() || !f.commit()) {
        error = u"Nie można zapisać szablonu wydruku %1: %2"_s.arg(file, f.errorString());
        f.cancelWriting();
        return false;
    }
    return true;
}

QString TReportTemplate::colorName(const QColor &color)
{
    if (!color.isValid())
        return u"none"_s;
    // Opaque colours are written as #rrggbb, others as #aarrggbb; an invalid colour as "none",
    // which color() reads back as no colour.
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

QString TReportTemplate::ReportName(const QString &file)
{
    TReportTemplate t;
    QString error;
    // A template that fails to load, or has no name, is named by its file name.
    if (t.load(file, error) && !t.name.isEmpty())
        return t.name;
    return QFileInfo(file).fileName();
}
