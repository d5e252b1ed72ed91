// Report templates: the file format (plain and compressed, written whole or not at all),
// the report variables and user functions, preparation into recorded pages, the print
// options, PDF and JPEG export, and bad templates refused with a Polish message.

#include "common/user_interface.h"
#include "printing/report_template.h"
#include "printing/report_template_engine.h"
#include "printing/print_data.h"
#include "printing/print_items.h"
#include "printing/printers.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a whole report document from parts: the same objects go into each of `pages` page
// elements, and an empty attribute string means A4 with 10 mm margins on every side. For example,
// pages = 3 gives three identical pages, which is how the page-numbering and print-option tests
// get more than one page. The report is named so that ReportName has something to find; the result
// is UTF-8 bytes ready for loadData.
QByteArray templateXml(const QString &objects, const QString &pageAttributes = QString(), int pages = 1)
{
    QString xml = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report name=\"Próba\">\n"_s;
    for (int i = 0; i < pages; ++i)
        xml += u"<page %1>%2</page>\n"_s.arg(pageAttributes.isEmpty() ? u"paper=\"A4\" margins=\"10 10 10 10\""_s : pageAttributes,
                                              objects);
    xml += u"</report>\n"_s;
    return xml.toUtf8();
}

// A prepared engine over the XML; the test fails when loading or preparing fails.
struct TPrepared
{
    TReportTemplateEngine engine;
    bool ok = false;
    // The order matters: the template is loaded and handed to the engine first, then the variables
    // are set, and only then is the report prepared, so expressions see every value. When loading
    // fails, ok stays false and the engine never gets a template.
    explicit TPrepared(const QByteArray &xml, const std::vector<std::pair<QString, QString>> &vars = {})
    {
        TReportTemplate t;
        QString error;
        if (!t.loadData(xml, error)) {
            ADD_FAILURE() << error.toStdString();
            return;
        }
        engine.SetTemplate(t);
        for (const auto &[name, value] : vars)
            engine.SetVariable(name, value);
        // ok mirrors PrepareReport alone; a load failure has already returned with ok false.
        ok = engine.PrepareReport();
        if (!ok)
            ADD_FAILURE() << engine.lastError().toStdString();
    }
};

// Keeps only the dump lines that place text or start a page, in their order, so a test can compare
// what is written on each page without the fills, pens and frame lines in between.
QStringList texts(const QStringList &dump)
{
    QStringList out;
    for (const QString &line : dump)
        if (line.startsWith("text "_L1) || line.startsWith("page "_L1))
            out << line;
    return out;
}

// The template carries values that a writer could easily lose: typographic quotes, XML-special
// characters and a newline in the text, a partial frame, a fill colour, a condition with angle
// brackets, a picture blob and a second page. Equality after reading back means every field
// survived, in both the plain and the compressed form.
TEST(ReportTemplate, RoundTripPlainAndCompressed)
{
    TReportTemplate t = TReportTemplate::makeDefault();
    t.name = u"Zestawienie „próbne”"_s;
    t.pages[0].orientation = TTemplateOrientation::Landscape;
    t.pages[0].marginLeft = 12.5;
    t.pages[0].duplex = TTemplateDuplex::Vertical;
    TTemplateObject text;
    text.name = u"Tekst1"_s;
    text.rect = QRectF(10, 20.25, 50, 6);
    text.text = u"NIP: [NIP3223(<1>)] & <b>\nłódź"_s;
    // Two style bits at once, so the file must keep combined flags rather than a single style.
    text.fontStyle = 1 | 4;
    text.hAlign = TTemplateHAlign::Right;
    text.vAlign = TTemplateVAlign::Center;
    text.frame = tfLeft | tfBottom;
    text.fill = QColor(u"#ffee00"_s);
    text.condition = u"<shaddows>"_s;
    text.wordWrap = false;
    t.pages[0].objects.push_back(text);
    TTemplateObject line;
    line.kind = TTemplateObjectKind::Line;
    // A line may have a negative height, unlike a rect; the "negative size" case below is refused
    // only for the rect.
    line.rect = QRectF(0, 30, 100, -5);
    line.frameColor = Qt::red;
    line.frameWidth = 0.7;
    t.pages[0].objects.push_back(line);
    TTemplateObject picture;
    picture.kind = TTemplateObjectKind::Picture;
    picture.picture = QByteArray("\x89PNG\r\n\x1a\n", 8);
    picture.keepAspect = false;
    t.pages[0].objects.push_back(picture);
    TTemplateObject box;
    box.kind = TTemplateObjectKind::CheckBox;
    box.frame = tfAll;
    box.text = u"<32> = 1"_s;
    t.pages[0].objects.push_back(box);
    // The second page starts from a default-constructed page and changes only its paper, so
    // per-page paper is checked alongside the page count.
    t.pages.push_back(TTemplatePage());
    t.pages[1].paper = u"A5"_s;

    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        const QByteArray data = t.toData(compressed);
        // Only the compressed form starts with the magic bytes; the plain form must not, or the
        // reader could mistake one for the other.
        EXPECT_EQ(data.startsWith(kCompressedTemplateMagic), compressed);
        TReportTemplate back;
        QString error;
        ASSERT_TRUE(back.loadData(data, error)) << error.toStdString();
        EXPECT_EQ(back, t);
    }
}

// After the first save, a second save over the same file must replace the name completely, and the
// directory must hold nothing but the target file.
TEST(ReportTemplate, SaveReplacesTheWholeFileOrNothing)
{
    TTestDir dir;
    const QString file = dir.file(u"t.fr3"_s);
    TReportTemplate t = TReportTemplate::makeDefault();
    t.name = u"Pierwszy"_s;
    QString error;
    ASSERT_TRUE(t.save(file, error)) << error.toStdString();
    EXPECT_EQ(TReportTemplate::ReportName(file), u"Pierwszy"_s);
    t.name = u"Drugi"_s;
    ASSERT_TRUE(t.save(file, error, true));
    EXPECT_EQ(TReportTemplate::ReportName(file), u"Drugi"_s);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"t.fr3"_s});

    // A file that cannot be written leaves no part of a template behind.
    const QString blocked = dir.file(u"brak/t.fr3"_s);
    // The parent directory "brak" does not exist, so nothing can be written there; the failure
    // must leave no file and must give the Polish save message.
    EXPECT_FALSE(t.save(blocked, error));
    EXPECT_TRUE(error.contains(u"Nie można zapisać szablonu wydruku"_s)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(blocked));
}

TEST(ReportTemplate, ReportNameFallsBackToTheFileName)
{
    TTestDir dir;
    // With the name attribute removed, ReportName returns the file name, extension included.
    const QString unnamed = dir.write(u"bez_nazwy.fr3"_s, templateXml(QString()).replace(" name=\"Próba\"", ""));
    EXPECT_EQ(TReportTemplate::ReportName(unnamed), u"bez_nazwy.fr3"_s);
    // An unfinished document cannot be read at all, and ReportName still falls back to the file
    // name instead of failing.
    const QString broken = dir.write(u"zepsuty.fr3"_s, "<report");
    EXPECT_EQ(TReportTemplate::ReportName(broken), u"zepsuty.fr3"_s);
}

// Each bad input is loaded into a template that already holds a name; the name must survive, so a
// failed load leaves the target untouched rather than half filled.
TEST(ReportTemplate, BadTemplatesAreRefusedWithAPolishMessage)
{
    const QByteArray good = templateXml(u"<text name=\"A\" x=\"1\" y=\"1\" width=\"10\" height=\"5\">a</text>"_s);
    QByteArray lyingSize = QByteArray(kCompressedTemplateMagic) + qCompress(good);
    lyingSize[4] = char(0x7f); // the size before the packed data claims two gigabytes
    struct TCase
    {
        const char *what;
        QByteArray data;
        QString message;
    };
    // Messages are matched by containment, so each case pins only the distinctive Polish part,
    // such as the attribute name, or the page and object named in "absurd width".
    const std::vector<TCase> cases = {
        {"empty", QByteArray(), u"jest pusty"_s},
        {"blank", "  \n ", u"jest pusty"_s},
        {"truncated", good.left(good.size() / 2), u"Błąd w pliku XML szablonu"_s},
        {"not xml", "PK\x03\x04 binary", u"Błąd w pliku XML szablonu"_s},
        {"other root", "<forms/>", u"To nie jest szablon wydruku"_s},
        {"no page", "<report/>", u"nie ma żadnej strony"_s},
        {"unknown element", "<report><chart/></report>", u"Nieznany element „chart”"_s},
        {"unknown object", templateXml(u"<chart name=\"W\"/>"_s), u"Nieznany rodzaj obiektu „chart” (strona 1)"_s},
        {"absurd width", templateXml(u"<text name=\"A\" width=\"1e308\"/>"_s),
         u"Niepoprawna wartość „1e308” atrybutu „width” (strona 1, obiekt „A”)"_s},
        {"negative size", templateXml(u"<rect height=\"-3\"/>"_s), u"atrybutu „height”"_s},
        {"not a number", templateXml(u"<text x=\"abc\"/>"_s), u"atrybutu „x”"_s},
        {"nan", templateXml(u"<text y=\"nan\"/>"_s), u"atrybutu „y”"_s},
        {"font size", templateXml(u"<text size=\"0\"/>"_s), u"atrybutu „size”"_s},
        {"bad colour", templateXml(u"<text fill=\"zielonkawy\"/>"_s), u"atrybutu „fill”"_s},
        {"bad style", templateXml(u"<text style=\"BX\"/>"_s), u"atrybutu „style”"_s},
        {"bad paper", templateXml(QString(), u"paper=\"B0\""_s), u"atrybutu „paper”"_s},
        {"bad margins", templateXml(QString(), u"margins=\"10 10\""_s), u"atrybutu „margins”"_s},
        {"bad picture data", templateXml(u"<picture>!!!</picture>"_s), u"Obraz zapisany w szablonie jest uszkodzony"_s},
        {"nested object", templateXml(u"<text><b>x</b></text>"_s), u"element „b” wewnątrz tekstu obiektu"_s},
        {"compressed garbage", QByteArray(kCompressedTemplateMagic) + "\x00\x00\x01\x00garbage", u"uszkodzony"_s},
        {"compressed lying size", lyingSize, u"uszkodzony"_s},
        {"too many pages", templateXml(QString(), QString(), TReportTemplate::kMaxPages + 1), u"więcej niż 200 stron"_s},
    };
    // The cases run against a fresh default template each time, so an earlier case cannot leave
    // state behind for a later one.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TReportTemplate t = TReportTemplate::makeDefault();
        t.name = u"bez zmian"_s;
        QString error;
        EXPECT_FALSE(t.loadData(c.data, error));
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
        EXPECT_EQ(t.name, u"bez zmian"_s);
    }

    TTestDir dir;
    TReportTemplateEngine engine;
    // A missing file gets its own message with the full path, before any reading is tried.
    EXPECT_FALSE(engine.LoadFromFile(dir.file(u"brak.fr3"_s)));
    EXPECT_EQ(engine.lastError(), u"Nie ma pliku szablonu wydruku %1."_s.arg(dir.file(u"brak.fr3"_s)));
    // For an existing but empty file the engine prefixes the loader's message with the bare file
    // name, not the path.
    EXPECT_FALSE(engine.LoadFromFile(dir.write(u"pusty.fr3"_s, QByteArray())));
    EXPECT_EQ(engine.lastError(), u"Szablon wydruku pusty.fr3: Plik szablonu wydruku jest pusty."_s);
}

// A compressed template unpacks no further than the size it claims and the file size
// limit: a small file that unfolds into far more XML than it says is refused at once.
TEST(ReportTemplate, CompressedTemplatesUnpackWithinTheirLimits)
{
    const QByteArray head = templateXml(u"<text name=\"A\" width=\"10\" height=\"5\">a</text>"_s);
    // Valid XML far beyond the limit: the body of a comment the reader would skip.
    const QByteArray huge = head + "<!--" + QByteArray(TReportTemplate::kMaxXmlSize + 1024, ' ') + "-->\n";
    // Packs the XML at level 9, then overwrites the 4-byte big-endian length that qCompress puts
    // in front with any claimed size, so the header can lie. For example, a 500-byte head claimed
    // as 499 or as 501 must both be refused, which means the reader checks for an exact match, not
    // just an upper bound.
    auto packed = [](const QByteArray &xml, quint32 claimed) {
        QByteArray zipped = qCompress(xml, 9);
        qToBigEndian(claimed, zipped.data());
        return QByteArray(kCompressedTemplateMagic) + zipped;
    };
    struct TCase
    {
        const char *what;
        QByteArray data;
        bool loads;
    };
    const std::vector<TCase> cases = {
        {"honest", packed(head, quint32(head.size())), true},
        {"claims less than it holds", packed(huge, quint32(head.size())), false},
        {"claims a little less", packed(head, quint32(head.size() - 1)), false},
        {"claims more than it holds", packed(head, quint32(head.size() + 1)), false},
        {"honest but beyond the limit", packed(huge, quint32(huge.size())), false},
        {"cut short", packed(head, quint32(head.size())).chopped(6), false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Spaces compress very well, so even the input that unfolds beyond the XML limit stays
        // under a megabyte packed; each refusal therefore has to come from the claimed or unpacked
        // size, not from the file size.
        EXPECT_LT(c.data.size(), 1024 * 1024);
        TReportTemplate t;
        QString error;
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(t.loadData(c.data, error), c.loads) << error.toStdString();
        // One second bounds the load, so inputs that would unfold far past the limit must be
        // refused without long work.
        EXPECT_LT(clock.elapsed(), 1000);
        if (!c.loads) {
            // Every kind of refusal gives the same single message, whatever the reason the packed
            // data was rejected.
            EXPECT_EQ(error, u"Skompresowany szablon wydruku jest uszkodzony."_s);
        }
    }
}

// Each object must fail during preparation, not during loading, and the message must name the
// object and its page.
TEST(ReportTemplate, PreparationFailuresNameTheObject)
{
    struct TCase
    {
        const char *what;
        QString object;
        QString message;
    };
    const std::vector<TCase> cases = {
        {"division by zero", u"<text name=\"Dziel\">[1 DIV 0]</text>"_s, u"Obiekt „Dziel” na stronie 1 szablonu: błąd w wyrażeniu [1 DIV 0]"_s},
        {"unknown variable", u"<text name=\"T\">[&lt;suma&gt;]</text>"_s, u"nie ma zmiennej „SUMA”"_s},
        {"unknown name", u"<text name=\"T\">[KTO]</text>"_s, u"nieznana nazwa „KTO”"_s},
        {"no closing bracket", u"<text name=\"T\">a [1 + 2</text>"_s, u"brak zamykającego nawiasu"_s},
        {"syntax", u"<text name=\"T\">[1 +]</text>"_s, u"błąd w wyrażeniu [1 +]"_s},
        {"condition", u"<text name=\"W\" if=\"(\">a</text>"_s, u"Błąd w warunku obiektu „W” na stronie 1"_s},
        {"user function without argument", u"<text name=\"T\">[NRB()]</text>"_s, u"błąd w wyrażeniu [NRB()]"_s},
        {"not a picture", u"<picture name=\"Obraz\">bm90IGEgcGljdHVyZQ==</picture>"_s,
         u"Obiekt „Obraz” na stronie 1 szablonu: obraz: to nie jest obraz"_s},
        {"missing picture file", u"<picture name=\"P\" file=\"brak.png\"/>"_s, u"nie można odczytać pliku obrazu brak.png"_s},
        {"bad bar code", u"<barcode name=\"Kod\">'12345'</barcode>"_s, u"„12345” nie jest poprawnym kodem EAN-13"_s},
        {"bad variable value", u"<text name=\"T\">[&lt;5&gt;]</text>"_s, u"zmienna „5” ma niepoprawną wartość"_s},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TReportTemplate t;
        QString error;
        ASSERT_TRUE(t.loadData(templateXml(c.object), error)) << error.toStdString();
        TReportTemplateEngine engine;
        engine.SetTemplate(t);
        // Variable 5 holds an unterminated quoted text; only the "bad variable value" case reads
        // it, and the other cases do not refer to it.
        engine.SetVariable(u"5"_s, u"'niedomknięty"_s);
        EXPECT_FALSE(engine.PrepareReport());
        EXPECT_TRUE(engine.lastError().contains(c.message)) << engine.lastError().toStdString();
        // A failed preparation leaves no recorded pages, so an earlier partial result can never be
        // printed.
        EXPECT_TRUE(engine.Dump().isEmpty());
    }
}

// What stops a print reaches the user in Polish: the expression library's and the XML
// reader's own English texts never show.
TEST(ReportTemplate, FaultsAreReportedInPolish)
{
    // 300 nested parentheses around a 1, deep enough to hit the expression depth limit.
    const QString deep = QString(300, u'(') + u'1' + QString(300, u')');
    struct TCase
    {
        const char *what;
        QByteArray data;
        QString message;
    };
    const std::vector<TCase> cases = {
        {"unknown name", templateXml(u"<text name=\"T\">[FOO]</text>"_s), u"nieznana nazwa „FOO”"_s},
        {"float division by zero", templateXml(u"<text name=\"T\">[1 / 0]</text>"_s), u"dzielenie przez zero"_s},
        {"integer division by zero", templateXml(u"<text name=\"T\">[1 DIV 0]</text>"_s), u"dzielenie przez zero"_s},
        {"too complex", templateXml(u"<text name=\"T\">["_s + deep + u"]</text>"_s), u"wyrażenie jest zbyt złożone"_s},
        {"text minus number", templateXml(u"<text name=\"T\">['a' - 1]</text>"_s),
         u"operator - nie działa na wartościach typu tekst"_s},
        {"syntax", templateXml(u"<text name=\"T\">[1 +]</text>"_s), u"Obiekt „T” na stronie 1 szablonu: błąd w wyrażeniu [1 +]: "_s},
        {"function arguments", templateXml(u"<text name=\"T\">[NRB('1', '2')]</text>"_s), u"niepoprawne parametry funkcji NRB"_s},
        {"premature end", "<report><page>", u"plik kończy się w środku dokumentu"_s},
        {"mismatched tags", "<report><page></report>", u"niepoprawna budowa dokumentu XML"_s},
    };
    // Words from the expression library's and the XML reader's English messages, bounded by \b so
    // that parts of Polish words cannot match.
    static const QRegularExpression english(u"\\b(Unknown|Identifier|Floating|division|Expression|complex|Premature|"
                                            u"document|Invalid|parameter|Operator|incompatible|String|Syntax|error|expected|"
                                            u"Opening|tag|mismatch)\\b"_s);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        TReportTemplate t;
        QString error;
        // The last two cases already fail while loading, and the loader's message is then checked.
        // The others load and fail in PrepareReport, whose message replaces the empty error.
        if (t.loadData(c.data, error)) {
            TReportTemplateEngine engine;
            engine.SetTemplate(t);
            EXPECT_FALSE(engine.PrepareReport());
            error = engine.lastError();
        }
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
        EXPECT_FALSE(english.match(error).hasMatch()) << error.toStdString();
    }
}

// A picture file a template names is read only when it is a regular file within the size
// bound: a device or a FIFO stops the print at once with the usual message.
TEST(ReportTemplate, PictureFilesAreRegularFilesOfBoundedSize)
{
    // A real 4×3 PNG must print, while the other three names must each stop preparation with the
    // same "nie można odczytać" message.
    TTestDir dir;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.file(u"logo.png"_s)));
    const QString large = dir.write(u"duzy.png"_s, "");
    // Resizing makes a file one byte over kMaxFileSize without writing its content, so the size
    // check must act before reading.
    ASSERT_TRUE(QFile::resize(large, TReportTemplate::kMaxFileSize + 1));
    // Opening a FIFO for reading blocks until a writer appears, so the three-second bound shows
    // the pipe is refused without being opened for reading.
    TFifo fifo(dir.file(u"rura.png"_s));
    const struct
    {
        QString file;
        bool printed;
    } cases[] = {
        {u"logo.png"_s, true},
        {u"/dev/null"_s, false},
        {fifo.path(), false},
        {u"duzy.png"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString file = dir.write(u"szablon.fr3"_s, templateXml(u"<picture name=\"P\" x=\"10\" y=\"10\" width=\"40\" height=\"30\" file=\""_s
                                                                           + c.file + u"\"/>"_s));
        TReportTemplate t;
        QString error;
        ASSERT_TRUE(t.load(file, error)) << error.toStdString();
        TReportTemplateEngine engine;
        engine.SetTemplate(t);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(engine.PrepareReport(), c.printed);
        EXPECT_LT(clock.elapsed(), 3000);
        // A successful print records exactly one picture; a failure names the file as the template
        // wrote it.
        if (c.printed)
            EXPECT_EQ(engine.Dump().filter(u"picture "_s).size(), 1);
        else
            EXPECT_TRUE(engine.lastError().contains(u"nie można odczytać pliku obrazu "_s + c.file)) << engine.lastError().toStdString();
    }
}

// A picture below the documented 40-million-pixel limit prints, however its reader would
// have limited it.
TEST(ReportTemplate, LargePictureWithinTheLimitPrints)
{
    TTestDir dir;
    {
        // 6000 × 6000 at 4 bytes per pixel is 144 million bytes of pixels, which the loader must
        // accept.
        QImage image(6000, 6000, QImage::Format_RGB32); // 36 million pixels
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(dir.file(u"duzy.png"_s)));
    }
    const QString file = dir.write(u"szablon.fr3"_s, templateXml(u"<picture name=\"P\" x=\"10\" y=\"10\" width=\"40\" "
                                                                  u"height=\"40\" file=\"duzy.png\"/>"_s));
    TReportTemplateEngine engine;
    ASSERT_TRUE(engine.LoadFromFile(file));
    ASSERT_TRUE(engine.PrepareReport()) << engine.lastError().toStdString();
    // The recorded picture keeps its full 6000 × 6000 size, not a scaled-down copy.
    EXPECT_EQ(engine.PreparedPages()[0].objects[0].image.size(), QSize(6000, 6000));
}

TEST(ReportTemplate, UserFunctions)
{
    struct TCase
    {
        const char *name;
        const char *argument;
        std::optional<QString> result;
    };
    // NIP3223 splits its argument into 3, 2, 2 and 3 characters, and NIP3322 into 3, 3, 2 and 2,
    // without checking digits. A short argument leaves empty groups, so "12345" gives "123-45--"
    // and "" gives "---". NRB takes exactly 26 characters, grouped as 2 then six groups of 4; 25
    // or 27 give no result. Names match in any letter case.
    const std::vector<TCase> cases = {
        {"NIP3223", "abcdefghij", u"abc-de-fg-hij"_s},
        {"nip3223", "12345", u"123-45--"_s},
        {"NIP3322", "abcdefghij", u"abc-def-gh-ij"_s},
        {"Nip3322", "", u"---"_s},
        {"NRB", "61109010140000071219812874", u"61 1090 1014 0000 0712 1981 2874"_s},
        {"nrb", "6110901014000007121981287", std::nullopt},
        {"NRB", "611090101400000712198128745", std::nullopt},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        bool known = false;
        EXPECT_EQ(TReportTemplateEngine::CallUserFunction(QLatin1String(c.name), QLatin1String(c.argument), &known), c.result);
        EXPECT_TRUE(known);
    }
    // known starts as true here, so seeing it false proves that an unknown name clears it.
    bool known = true;
    EXPECT_FALSE(TReportTemplateEngine::CallUserFunction(u"NIP"_s, u"1"_s, &known));
    EXPECT_FALSE(known);
    const auto &functions = TReportTemplateEngine::UserFunctions();
    // Exactly three functions are listed, with their declarations and descriptions as the function
    // list shows them.
    ASSERT_EQ(functions.size(), 3u);
    EXPECT_EQ(functions[0].declaration, u"function NIP3223(s:String):Stirng"_s);
    EXPECT_EQ(functions[2].description, u"Formatuje numer rachunku bankowego"_s);
    EXPECT_EQ(TReportTemplateEngine::UserFunctionCategory(), u"WJ"_s);

    // In a template, in any case, on numbers as well as texts.
    TPrepared p(templateXml(u"<text x=\"0\" y=\"0\" width=\"100\" height=\"5\">[nip3223(&lt;1&gt;)]|[Nrb(&lt;2&gt;)]|[NRB('1')]|</text>"_s),
                {{u"1"_s, u"1234567890"_s}, {u"2"_s, u"'61109010140000071219812874'"_s}});
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.engine.PreparedPages()[0].objects[0].text, u"123-45-67-890|61 1090 1014 0000 0712 1981 2874||"_s);
}

// FORMAT in a template prints what a print script's FORMAT prints for the same number and
// picture: "0" is a digit place, and a computed zero follows the picture's zero rule.
TEST(ReportTemplate, FormatPrintsAsPrintScriptsDo)
{
    struct TCase
    {
        const char *number;
        const char *picture;
        const char *printed;
    };
    const std::vector<TCase> cases = {
        {"1234.56", "###,###,##0.00", "1,234.56"},
        {"0.5", "###,###,##0.00", "0.50"},
        {"1000", "###,###,##0.00", "1,000.00"},
        {"-1234.5", "###,###,##0.00", "-1,234.50"},
        {"1234567.891", "###,###,##0.00", "1,234,567.89"},
        {"0.5", "0.00", "0.50"},
        {"12.345", "##0.0", "12.3"},
        {"0", "###,###,##0.00", "0.00"},
        {"0", "###,###,###.##", "-,--"},
        {"1234.56", "###,###,###.##", "1,234.56"},
        // The Polish option reaches templates and scripts alike.
        {"1234567.891", "PL:###,###,##0.00", "1 234 567,89"},
        {"10600", "PL:###,###,##0", "10 600"},
        {"-0.5", "PL:###,###,##0.00", "-0,50"},
        {"0", "PL:###,###,###.##", "-,--"},
    };
    // The print-script side of the comparison; Evaluate rewrites its string argument in place,
    // which is why scripted is read back after the call.
    TMWPrintObject scriptEngine;
    TPrintItems script(&scriptEngine);
    // The script's zero text matches the engine's zero text set below, so both sides print the
    // same thing for a zero.
    script.ZeroAs = u"-,--"_s;
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.picture);
        QString scripted = u"FORMAT %1,%2"_s.arg(QLatin1String(c.number), QLatin1String(c.picture));
        script.Evaluate(scripted);
        EXPECT_EQ(scripted.trimmed(), QLatin1String(c.printed));
        // The template computes its zero (1 - 1), as a zero field arrives as the zero text.
        TReportTemplateEngine engine;
        engine.SetZeroText(u"-,--"_s);
        TReportTemplate t;
        QString error;
        // A literal 0 would be a plain number; "1 - 1" makes the zero a computed result, which
        // must follow the picture's own zero rule. With "###,###,##0.00" it prints "0.00", while
        // an all-"#" picture prints the zero text "-,--".
        const QString value = QLatin1String(c.number) == "0"_L1 ? u"1 - 1"_s : QLatin1String(c.number);
        ASSERT_TRUE(t.loadData(templateXml(u"<text width=\"100\" height=\"5\">[FORMAT(%1, '%2')]</text>"_s.arg(
                                   value, QLatin1String(c.picture))),
                               error));
        engine.SetTemplate(t);
        ASSERT_TRUE(engine.PrepareReport()) << engine.lastError().toStdString();
        EXPECT_EQ(engine.PreparedPages()[0].objects[0].text, QLatin1String(c.printed));
    }
}

// A number field that holds the zero text is a zero in arithmetic: + and - agree, and the
// field alone (or through FORMAT) still prints as the zero text.
TEST(ReportTemplate, ZeroTextCountsAsZero)
{
    const struct
    {
        const char *expression;
        const char *printed;
    } cases[] = {
        {"<10> + <11>", "283.95"},
        {"<11> + <10>", "283.95"},
        {"<11> - <10>", "283.95"},
        {"<10> - <11>", "-283.95"},
        {"<10> * 2", "0"},
        {"<10>", "-,--"},
        {"FORMAT(<10>, '###,##0.00')", "-,--"},
        {"FORMAT(<10> + <11>, '###,##0.00')", "283.95"},
        {"FORMAT(<10> + <10>, '###,###.##')", "-,--"},
        {"<10> + ' zł'", "-,-- zł"},
        {"IF(<10> = 0, 'zero', 'nie')", "zero"},
        {"IF(<12> = 1, 'tak', 'nie')", "nie"},
        {"<13> + 1", "Ala1"},
    };
    std::vector<std::pair<QString, QString>> values;
    // Field 10 is zero and arrives as the zero text, 11 is an amount, 12 is another zero and 13 is
    // text. So <10> + <11> is 0 + 283.95, <10> * 2 gives 0, <10> + ' zł' joins the zero text, and
    // <13> + 1 joins "1" to the text rather than adding.
    for (const TReportVariable &v : TPrintData(u"10=0\r\n11=283.95\r\n12=0\r\n13=Ala"_s).ReportVariables(false, false, u"-,--"_s))
        values.emplace_back(v.name, v.expression());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        TReportTemplate t;
        QString error;
        // HTML escaping turns <, > and & into entities, so the expression survives as XML element
        // text.
        QString escaped = QString::fromUtf8(c.expression).toHtmlEscaped();
        ASSERT_TRUE(t.loadData(templateXml(u"<text width=\"100\" height=\"5\">["_s + escaped + u"]</text>"_s), error));
        TReportTemplateEngine engine;
        engine.SetTemplate(t);
        engine.SetZeroText(u"-,--"_s);
        for (const auto &[name, value] : values)
            engine.SetVariable(name, value);
        ASSERT_TRUE(engine.PrepareReport()) << engine.lastError().toStdString();
        EXPECT_EQ(engine.PreparedPages()[0].objects[0].text, QString::fromUtf8(c.printed));
    }
}

// Every amount of the demo VAT statement prints as the form holds it, pennies included, the Polish way.
TEST(ReportTemplate, ShippedStatementPrintsTheFormsAmounts)
{
    // Sixteen fields paired one for one, in order, with the figures below: for example 12.1 prints
    // as "12,10" and 1000000.01 as "1 000 000,01", with spaces between thousands and a comma
    // before the pennies.
    const std::vector<std::pair<int, const char *>> amounts = {
        {10, "1234.56"}, {11, "0.5"},  {12, "283.95"},     {13, "1000000.01"}, {14, "7.05"},  {15, "0.35"},
        {16, "99.99"},   {17, "12.1"}, {18, "123456.78"},  {20, "-45.6"},      {21, "10.01"}, {22, "0.01"},
        {23, "5.5"},     {24, "2.22"}, {40, "333.33"},     {41, "44.4"}};
    const std::vector<const char *> printed = {"1 234,56", "0,50", "283,95", "1 000 000,01", "7,05", "0,35",
                                               "99,99", "12,10", "123 456,78", "-45,60", "10,01", "0,01",
                                               "5,50", "2,22", "333,33", "44,40"};
    QString values;
    for (const auto &[field, amount] : amounts)
        values += u"%1=%2\r\n"_s.arg(field).arg(QLatin1String(amount));
    TReportTemplateEngine engine;
    ASSERT_TRUE(engine.LoadFromFile(qEnvironmentVariable("PAPYRA_SOURCE_DIR") + u"/data/Druki/zestawienie_vat.fr3"_s));
    engine.SetZeroText(u"-,--"_s);
    for (const TReportVariable &v : TPrintData(values).ReportVariables(false, true, u"-,--"_s))
        engine.SetVariable(v.name, v.expression());
    ASSERT_TRUE(engine.PrepareReport()) << engine.lastError().toStdString();
    const QStringList dump = engine.Dump();
    // Each figure must appear exactly once as a quoted text at the end of a dump line; a duplicate
    // or a missing figure both fail.
    for (const char *figure : printed)
        EXPECT_EQ(dump.filter(QRegularExpression(u" \""_s + QRegularExpression::escape(QLatin1String(figure)) + u"\"$"_s)).size(), 1)
            << figure;
}

// The print manager's variables reach the template's expressions with their types.
TEST(ReportTemplate, VariablesFromPrintData)
{
    // Field 5 appears twice and the second line wins. With the first argument true, texts come out
    // in capitals, and 12=0 arrives as the "0,00" zero text passed here. "0012" keeps its leading
    // zeros as text, 2.5 is a number, so doubling it gives 5, and the apostrophe in field 15
    // survives the quoting.
    const auto vars = TPrintData(u"5=Kowalski\r\n12=0\r\n13=0012\r\n14=2.5\r\n15=O'Neil\r\n5=żółw"_s)
                          .ReportVariables(true, false, u"0,00"_s);
    std::vector<std::pair<QString, QString>> values;
    for (const TReportVariable &v : vars)
        values.emplace_back(v.name, v.expression());
    TPrepared p(templateXml(u"<text width=\"190\" height=\"5\">[&lt;5&gt;]|[&lt;12&gt;]|[&lt;13&gt;]|[&lt;14&gt; * 2]|"
                            u"[&lt;15&gt;]|[&lt;SHADDOWS&gt;]|[COPY(wer, 1, 6)]|[LENGTH(&lt;wer1&gt;) &gt; 0]</text>"_s),
                values);
    ASSERT_TRUE(p.ok);
    // The later line of a number wins, as the variable is set again.
    EXPECT_EQ(p.engine.PreparedPages()[0].objects[0].text, u"ŻÓŁW|0,00|0012|5|O'NEIL|FALSE|Papyra|TRUE"_s);

    // A text longer than the expression language's string constants still arrives whole.
    TReportTemplateEngine engine;
    const QString longText = QString(300, u'x') + u"'"_s;
    engine.SetVariable(u"7"_s, TPrintData::TypeValue(u"7"_s, longText, u"-,--"_s).expression());
    // VariableText returns the value as it was given, trailing apostrophe included.
    EXPECT_EQ(engine.VariableText(u"7"_s), longText);
    // ClearVariables removes every variable, so HasVariable no longer finds one that was set
    // before.
    engine.ClearVariables();
    EXPECT_FALSE(engine.HasVariable(u"7"_s));
}

// A memo's lines reach the template as lines, wrapped or not, in capitals too; a single-line
// field prints on one line.
TEST(ReportTemplate, MemoValuesPrintOnTheirOwnLines)
{
    struct TCase
    {
        const char *what;
        bool capitals;
        QString wrap;
        QStringList lines;
    };
    const std::vector<TCase> cases = {
        {"wrapped", false, u"1"_s, {u"ul. Długa 1"_s, u"00-950 Warszawa"_s, u"jedna linia"_s}},
        {"not wrapped", false, u"0"_s, {u"ul. Długa 1"_s, u"00-950 Warszawa"_s, u"jedna linia"_s}},
        {"capitals", true, u"1"_s, {u"UL. DŁUGA 1"_s, u"00-950 WARSZAWA"_s, u"JEDNA LINIA"_s}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<QString, QString>> values;
        // The doubled backslash puts a literal backslash-n into the data, which the print data
        // turns into a line break inside field 5; field 6 has none.
        for (const TReportVariable &v : TPrintData(u"5=ul. Długa 1\\n00-950 Warszawa\r\n6=jedna linia"_s)
                                            .ReportVariables(c.capitals, false, u"-,--"_s))
            values.emplace_back(v.name, v.expression());
        TPrepared p(templateXml(u"<text x=\"0\" y=\"0\" width=\"100\" height=\"20\" wrap=\""_s + c.wrap
                                + u"\">[&lt;5&gt;]</text><text x=\"0\" y=\"50\" width=\"100\" height=\"20\">[&lt;6&gt;]</text>"_s),
                    values);
        ASSERT_TRUE(p.ok);
        QStringList printed;
        QList<double> ys;
        for (const QString &line : texts(p.engine.Dump()).filter(QRegularExpression(u"^text "_s))) {
            printed << line.section(u'"', 1, 1);
            // The second space-separated field of a text line is its y position in millimetres;
            // ys[0] < ys[1] shows the memo's second line is placed below its first.
            ys << line.section(u' ', 2, 2).toDouble();
        }
        EXPECT_EQ(printed, c.lines);
        ASSERT_EQ(ys.size(), 3);
        EXPECT_LT(ys[0], ys[1]);
    }
}

TEST(ReportTemplate, PreparedPagesAreRecordedInMillimetres)
{
    // Positions are in millimetres from the page margins. With a 10 mm margin, "T" at x 10, y 20,
    // 60 × 10 fills 20..80 by 30..40. <1> is 41, so the text reads "Suma: 42". The frame flags
    // draw only the left side (20,30 to 20,40) and the bottom (80,40 to 20,40). "Ukryty" is hidden
    // because shaddows is True.
    const QString objects = uR"(
<text name="T" x="10" y="20" width="60" height="10" font="Arial" size="12" style="B" align="right" frame="LB" frame-width="0.3" fill="#ffff00">Suma: [&lt;1&gt; + 1]</text>
<text name="Ukryty" x="0" y="0" width="10" height="5" if="NOT &lt;shaddows&gt;">nie</text>
<text name="Wiersze" x="0" y="40" width="30" height="9" size="10">jeden dwa trzy cztery pięć sześć siedem osiem</text>
<line x="0" y="100" width="50" height="0" frame-width="0.5" color="#ff0000"/>
<rect x="100" y="100" width="20" height="10" fill="#00ff00"/>
<checkbox name="Tak" x="0" y="120" width="5" height="5">&lt;2&gt; = 1</checkbox>
<checkbox name="Nie" x="10" y="120" width="5" height="5">&lt;3&gt; = 1</checkbox>
<barcode x="0" y="130" width="40" height="15">'5901234123457'</barcode>
<text x="0" y="200" width="50" height="5">[PAGE]/[TOTALPAGES]</text>
)"_s;
    // Two identical pages, so [PAGE]/[TOTALPAGES] must print "1/2" on the first and "2/2" on the
    // second.
    TPrepared p(templateXml(objects, QString(), 2),
                {{u"1"_s, u"41"_s}, {u"2"_s, u"1"_s}, {u"3"_s, u"'-,--'"_s}, {u"shaddows"_s, u"True"_s}});
    ASSERT_TRUE(p.ok);
    const QStringList dump = p.engine.Dump();
    // Fill, text placed at the margin plus the position, right-aligned inside the padding.
    EXPECT_TRUE(dump.contains(u"fillrect 20.00 30.00 80.00 40.00"_s)) << dump.join(u'\n').toStdString();
    EXPECT_TRUE(dump.contains(u"font \"Arial\" 12 B #000000"_s));
    const QStringList all = texts(dump);
    // Everything before the second page marker, so the checks below see page 1 only.
    const QStringList t = all.mid(0, all.indexOf(u"page 2"_s));
    ASSERT_GE(t.size(), 2);
    EXPECT_EQ(t[0], u"page 1"_s);
    EXPECT_TRUE(t[1].startsWith(u"text "_s) && t[1].endsWith(u" 30.00 \"Suma: 42\""_s)) << t[1].toStdString();
    const double x = t[1].section(u' ', 1, 1).toDouble();
    // Right alignment puts the text's left edge well past the box start at 20 mm but before its
    // right edge at 80 mm, leaving room for the inner padding.
    EXPECT_GT(x, 40);
    EXPECT_LT(x, 79.5);
    // Only the frame sides asked for, with their pen.
    EXPECT_TRUE(dump.contains(u"line 20.00 30.00 20.00 40.00 0.30mm"_s));
    EXPECT_TRUE(dump.contains(u"line 80.00 40.00 20.00 40.00 0.30mm"_s));
    EXPECT_FALSE(dump.contains(u"line 20.00 30.00 80.00 30.00 0.30mm"_s));
    EXPECT_FALSE(dump.join(u'\n').contains(u"\"nie\""_s));
    // A wrapped text keeps to its box: the lines beyond its height are left out.
    int boxLines = 0;
    for (const QString &line : t) {
        const double y = line.section(u' ', 2, 2).toDouble();
        // The "Wiersze" box runs from y 50 to 59. At size 10 only two lines of the eight words fit
        // in 9 mm, and the rest ("osiem" included) must not be printed.
        boxLines += line.startsWith(u"text "_s) && y >= 50 && y < 59;
    }
    EXPECT_EQ(boxLines, 2);
    EXPECT_EQ(t.filter(u"\"jeden"_s).size(), 1);
    EXPECT_TRUE(t.filter(u"osiem"_s).isEmpty());
    EXPECT_TRUE(dump.contains(u"pencolor #ff0000"_s));
    EXPECT_TRUE(dump.contains(u"line 10.00 110.00 60.00 110.00 0.50mm"_s));
    EXPECT_TRUE(dump.contains(u"fillrect 110.00 110.00 130.00 120.00"_s));
    // The checked box gets its cross, the other one only its frame.
    EXPECT_TRUE(dump.contains(u"line 11.00 131.00 14.00 134.00 0.30mm"_s));
    EXPECT_FALSE(dump.contains(u"line 21.00 131.00 24.00 134.00 0.30mm"_s));
    // The bar code is recorded as a picture at the box's position and size: 10,140, 40 × 15 mm.
    EXPECT_TRUE(dump.contains(u"picture 10.00 140.00 40.00 15.00"_s));
    EXPECT_EQ(all.filter(u"\"1/2\""_s).size(), 1);
    EXPECT_EQ(all.filter(u"\"2/2\""_s).size(), 1);
    EXPECT_EQ(t.filter(u"\"2/2\""_s).size(), 0);
}

// A form with empty fields prints: a text that comes out empty or blank has no line to
// print, and its box still gets its fill and frame, whatever the alignment and wrapping.
TEST(ReportTemplate, EmptyAndBlankTextsPrintTheirBoxOnly)
{
    // Contents that come out empty or blank: nothing, spaces, an empty variable, <9> which is
    // never set, a blank variable, a quoted space, only newlines, and blanks joined across a
    // newline. Each is tried under all four layouts.
    const QStringList contents = {QString(), u"   "_s, u"[&lt;1&gt;]"_s, u"[&lt;9&gt;]"_s, u"[&lt;2&gt;]"_s, u"[' ']"_s,
                                  u"\n\n"_s, u"[&lt;2&gt;] [&lt;1&gt;]\n "_s};
    const QStringList layouts = {u"align=\"left\" valign=\"top\""_s, u"align=\"center\" valign=\"center\""_s,
                                 u"align=\"right\" valign=\"bottom\""_s, u"wrap=\"0\""_s};
    for (const QString &layout : layouts) {
        for (const QString &content : contents) {
            SCOPED_TRACE((layout + u" | "_s + content).toStdString());
            TPrepared p(templateXml(u"<text name=\"T\" x=\"10\" y=\"20\" width=\"60\" height=\"10\" frame=\"all\" fill=\"#eeeeee\" "_s
                                    + layout + u">"_s + content + u"</text>"_s),
                        {{u"1"_s, u"''"_s}, {u"2"_s, u"'  '"_s}});
            ASSERT_TRUE(p.ok);
            const QStringList dump = p.engine.Dump();
            EXPECT_TRUE(dump.contains(u"fillrect 20.00 30.00 80.00 40.00"_s)) << dump.join(u'\n').toStdString();
            // frame="all" gives exactly four lines, so an empty text must add no line of its own
            // and lose none of its frame.
            EXPECT_EQ(dump.filter(QRegularExpression(u"^line "_s)).size(), 4);
            // Nothing but blanks reaches the paper.
            for (const QString &line : dump.filter(QRegularExpression(u"^text "_s)))
                EXPECT_TRUE(QRegularExpression(u"^text \\S+ \\S+ \" *\"$"_s).match(line).hasMatch()) << line.toStdString();
        }
    }
}

// The shipped templates print for a new document: no values at all, or every field empty.
TEST(ReportTemplate, ShippedTemplatesPrintWithoutValues)
{
    // Field numbers 1 to 80, each with an empty value.
    QString emptyFields;
    for (int n = 1; n <= 80; ++n)
        emptyFields += u"%1=\r\n"_s.arg(n);
    const QString dir = qEnvironmentVariable("PAPYRA_SOURCE_DIR") + u"/data/Druki"_s;
    for (const QString &name : QDir(dir).entryList({u"*.fr3"_s}, QDir::Files)) {
        // Three value sets: none at all, every field empty, and two fields holding only blanks.
        for (const QString &values : {QString(), emptyFields, u"1=  \r\n2= \r\n"_s}) {
            SCOPED_TRACE((name + u" with "_s + QString::number(values.size()) + u" characters of values"_s).toStdString());
            TReportTemplateEngine engine;
            ASSERT_TRUE(engine.LoadFromFile(dir + u'/' + name)) << engine.lastError().toStdString();
            for (const TReportVariable &v : TPrintData(values).ReportVariables(false, true, u"-,--"_s))
                engine.SetVariable(v.name, v.expression());
            ASSERT_TRUE(engine.PrepareReport()) << engine.lastError().toStdString();
            const QStringList dump = engine.Dump();
            // The dump has one page marker for each prepared page, so no page is skipped or
            // duplicated.
            EXPECT_EQ(dump.filter(QRegularExpression(u"^page "_s)).size(), int(engine.PreparedPages().size()));
            // A plain-paper template draws its frames; a values-only one prints onto the
            // official paper, which has them, so it draws none.
            const bool valuesOnly = name.endsWith(u"_nadruk.fr3"_s) || name.endsWith(u"_wartosci.fr3"_s);
            EXPECT_EQ(dump.filter(QRegularExpression(u"^line "_s)).isEmpty(), valuesOnly);
        }
    }
}

TEST(ReportTemplate, PrintOptionsChooseAndOrderThePages)
{
    // Five pages, each printing "s" followed by its number, so every page can be told apart in the
    // dump.
    TPrepared p(templateXml(u"<text width=\"50\" height=\"5\">s[PAGE]</text>"_s, QString(), 5));
    ASSERT_TRUE(p.ok);
    using TParity = TTemplatePrintOptions::Parity;
    struct TCase
    {
        const char *pages;
        bool reverse;
        TParity parity;
        std::vector<int> expected;
    };
    // The selection always comes back in ascending page order ("3,1" gives 1, 3) unless reversed.
    // Numbers outside 1..5 and words are dropped ("1-9,x,0" gives all five), and parity filters
    // after the range, so page 2 alone with Odd gives nothing.
    const std::vector<TCase> cases = {
        {"", false, TParity::All, {1, 2, 3, 4, 5}},
        {"1,3", false, TParity::All, {1, 3}},
        {"3,1", false, TParity::All, {1, 3}},
        {"2-4", true, TParity::All, {4, 3, 2}},
        {"", false, TParity::Odd, {1, 3, 5}},
        {"", true, TParity::Even, {4, 2}},
        {"1-9,x,0", false, TParity::All, {1, 2, 3, 4, 5}},
        {"2", false, TParity::Odd, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.pages);
        TTemplatePrintOptions options;
        options.pages = QLatin1String(c.pages);
        options.reverseOrder = c.reverse;
        options.parity = c.parity;
        EXPECT_EQ(p.engine.SelectPages(options), c.expected);
    }
    TTemplatePrintOptions options;
    options.pages = u"1,3"_s;
    options.reverseOrder = true;
    // Pages 1 and 3 in reverse: a page marker, then "s3", then a page marker, then "s1", four
    // lines in all.
    const QStringList t = texts(p.engine.Dump(options));
    ASSERT_EQ(t.size(), 4);
    EXPECT_TRUE(t[1].endsWith(u"\"s3\""_s));
    EXPECT_TRUE(t[3].endsWith(u"\"s1\""_s));
}

TEST(ReportTemplate, PdfAndJpegExport)
{
    TTestDir dir;
    // Three A5 landscape pages, each with a black 50 mm square starting at the 10 mm margin.
    TPrepared p(templateXml(u"<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#000000\"/>"_s,
                            u"paper=\"A5\" orientation=\"landscape\""_s, 3));
    ASSERT_TRUE(p.ok);
    const QString pdf = dir.file(u"r.pdf"_s);
    ASSERT_TRUE(p.engine.ExportPdf(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // Each page object is counted by "/Type /Page" followed by a line end or a space, which leaves
    // out "/Type /Pages".
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);

    QStringList written;
    TTemplatePrintOptions even;
    even.parity = TTemplatePrintOptions::Parity::Even;
    // Even parity keeps only page 2, and the file name is the prefix, the page number and ".jpg".
    ASSERT_TRUE(p.engine.ExportJpeg(dir.file(u"strona"_s), even, &written, 96));
    EXPECT_EQ(written, QStringList{dir.file(u"strona2.jpg"_s)});
    const QImage image(written.value(0));
    ASSERT_FALSE(image.isNull());
    // A5 landscape at 96 dpi; the black box begins at the 10 mm margin.
    const QSizeF a5 = p.engine.Template().pages[0].paperSizeMM();
    EXPECT_GT(a5.width(), a5.height());
    EXPECT_NEAR(a5.width(), 210, 2);
    // About 210 mm / 25.4 × 96 ≈ 794 pixels wide at 96 dpi.
    EXPECT_NEAR(image.width(), a5.width() / 25.4 * 96, 1);
    EXPECT_NEAR(image.height(), a5.height() / 25.4 * 96, 1);
    // Pixel 60 is about 15.9 mm from the edge, inside the black square that spans 10 to 60 mm;
    // pixel 20 is about 5.3 mm in, still in the white margin.
    EXPECT_LT(qGray(image.pixel(60, 60)), 60);
    EXPECT_GT(qGray(image.pixel(20, 20)), 200);

    // With its directory missing, the export fails and gives the save message.
    EXPECT_FALSE(p.engine.ExportJpeg(dir.file(u"brak/strona"_s)));
    EXPECT_TRUE(p.engine.lastError().startsWith(u"Nie można zapisać pliku"_s));
}

// Printing to the PDF printer asks for the file; leaving that dialog is a cancel, not a
// failure, so no message follows.
TEST(ReportTemplate, CancelledPdfFileDialogIsSilent)
{
    TTestDir dir;
    TPrepared p(templateXml(u"<text width=\"50\" height=\"5\">a</text>"_s));
    ASSERT_TRUE(p.ok);
    TTemplatePrintOptions options;
    options.printerName = PdfPrinterName();
    // With no file name preset, the file dialog returns nothing, which Print treats as a cancel:
    // it returns false and leaves lastError empty.
    DialogSeam::clear();
    EXPECT_FALSE(p.engine.Print(options));
    EXPECT_EQ(p.engine.lastError(), QString());

    // With a name preset, the same print writes the PDF file there.
    DialogSeam::presetFileName(dir.file(u"wydruk.pdf"_s));
    EXPECT_TRUE(p.engine.Print(options)) << p.engine.lastError().toStdString();
    EXPECT_TRUE(QFile::exists(dir.file(u"wydruk.pdf"_s)));
}

TEST(ReportTemplate, ShippedTemplatesPrepare)
{
    // One set of values shared by both shipped templates. Field 1 feeds both NIP layouts, and
    // field 33 feeds the account number.
    const QString values = u"1=1234567890\n2=Przykładowa Firma \"Ala\" Sp. z o.o.\n3=4\n4=2026\n10=1000.00\n11=230\n"
                           u"12=0\n17=1000\n18=230\n32=1\n33=61109010140000071219812874\n30=0\n31=Bez uwag\n40=230\n"_s;
    const QList<TReportVariable> vars = TPrintData(values).ReportVariables(false, true, u"-,--"_s);
    for (const char *name : {"Druki/zestawienie_vat.fr3", "Druki/wzor_szablonu.fr3"}) {
        SCOPED_TRACE(name);
        TReportTemplateEngine engine;
        ASSERT_TRUE(engine.LoadFromFile(qEnvironmentVariable("PAPYRA_SOURCE_DIR") + u"/data/"_s + QLatin1String(name)))
            << engine.lastError().toStdString();
        for (const TReportVariable &v : vars)
            engine.SetVariable(v.name, v.expression());
        ASSERT_TRUE(engine.PrepareReport()) << engine.lastError().toStdString();
        const QString dump = engine.Dump().join(u'\n');
        // The statement must have two pages, format its amounts the Polish way, print "-,--" for
        // the zero field and number its pages as "strona 2 z 2".
        if (QLatin1String(name).contains("zestawienie"_L1)) {
            EXPECT_EQ(engine.ReportName(), u"Zestawienie VAT za miesiąc (szablon raportu)"_s);
            EXPECT_EQ(engine.PreparedPages().size(), 2u);
            for (const char *text : {"\"123-45-67-890\"", "\"maj\"", "\"1 000,00\"", "\"-,--\"",
                                     "\"61 1090 1014 0000 0712 1981 2874\"", "\"strona 2 z 2\""})
                EXPECT_TRUE(dump.contains(QString::fromUtf8(text))) << text << '\n' << dump.toStdString();
        } else {
            // The sample template prints field 1 in both NIP layouts and the account number
            // grouped by NRB, and it records at least one picture.
            for (const char *text : {"= 123-45-67-890\"", "= 123-456-78-90\"", "\"NRB = 61 1090 1014 0000 0712 1981 2874\"",
                                     "picture ", "\"Papyra wersja 4.00, Zelto\""})
                EXPECT_TRUE(dump.contains(QString::fromUtf8(text))) << text << '\n' << dump.toStdString();
        }
    }
}

} // namespace
