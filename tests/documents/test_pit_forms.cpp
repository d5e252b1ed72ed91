// The PIT declarations of the installed catalogue (PIT-11, PIT-28, PIT-5 in the 2007
// edition): each opened from its "customform" entry, filled from a field-values text,
// recalculated, checked for its derived boxes and its error list, printed through both of
// its print scripts into the page recorder, and filled by its import script from a small
// ledger tree the test writes.

#include "document_testing.h"
#include "test_support.h"

#include "documents/form_categories.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "forms/control_value_setter.h"
#include "forms/form_factory.h"
#include "forms/standard_classes.h"
#include "forms/xml_parser.h"
#include "printing/script_printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// The catalogue ids of the three declarations. open() looks each one up among the catalogue's
// "customform" entries, and the document-list checks expect the same string as the DocumentType of
// the form's list entry, so each id must match the installed catalogue exactly.
const QString kPit11 = QStringLiteral("{7286DD63-E168-4C0E-850A-1A19378DD6A0}");
const QString kPit28 = QStringLiteral("{9B9A5825-4696-403B-99DC-417453A1B490}");
const QString kPit5 = QStringLiteral("{2B1D810C-D79E-4D53-9C67-316C586241A6}");

// The attributes of the installed catalogue's "customform" entry with this id.
QMap<QString, QString> catalogueEntry(const QString &id)
{
    TMSXMLParser catalogue;
    catalogue.setFileName(AppDir() + QStringLiteral("forms.xml"));
    // An unreadable catalogue gives an empty map. open() treats that as an unknown id and returns
    // a null form, which the tests assert against.
    QMap<QString, QString> attributes;
    if (!catalogue.load() || !catalogue.document())
        return attributes;
    for (const auto &node : catalogue.document()->children) {
        if (!node->isElement(QStringLiteral("forms")))
            continue;
        for (const auto &child : node->children) {
            // Only customform children of a forms element are searched. A customform at any other
            // depth is never seen.
            if (!child->isElement(QStringLiteral("customform")) || child->attribute(QStringLiteral("id")) != id)
                continue;
            // All eight attributes are stored even when the element lacks one, so a found entry
            // always gives a non-empty map. If two entries share the id, the later one's values
            // overwrite the earlier.
            for (const QString &name : {QStringLiteral("class"), QStringLiteral("documentcategory"), QStringLiteral("template"),
                                        QStringLiteral("expressions"), QStringLiteral("scr"), QStringLiteral("help"),
                                        QStringLiteral("import"), QStringLiteral("description")})
                attributes.insert(name, child->attribute(name));
        }
    }
    return attributes;
}

// The document-list entries of the catalogue's "Dokumenty" branch, depth first, as
// "branch/.../description" -> DocumentType.
void listEntries(const TXmlNode *node, const QString &path, QMap<QString, QString> &out)
{
    // Only form elements count. A branch without a DocumentType adds no entry but is still walked,
    // so the entries below it get paths that run through it.
    for (const auto &child : node->children) {
        if (!child->isElement(QStringLiteral("form")))
            continue;
        // The path starts empty at the top, so every key begins with a slash. For example, the
        // PIT-11 entry under the branches Dokumenty and Deklaracje PIT becomes
        // "/Dokumenty/Deklaracje PIT/PIT-11 (2007)". Two entries with the same path keep the later
        // one.
        const QString here = path + QLatin1Char('/') + child->attribute(QStringLiteral("description"));
        if (!child->attribute(QStringLiteral("DocumentType")).isEmpty())
            out.insert(here, child->attribute(QStringLiteral("DocumentType")));
        listEntries(child.get(), here, out);
    }
}

// Loads the catalogue afresh on each call. It returns an empty map when loading fails, so a list
// expectation then fails on an empty value instead of crashing.
QMap<QString, QString> documentLists()
{
    TMSXMLParser catalogue;
    catalogue.setFileName(AppDir() + QStringLiteral("forms.xml"));
    QMap<QString, QString> out;
    if (!catalogue.load() || !catalogue.document())
        return out;
    for (const auto &node : catalogue.document()->children) {
        if (node->isElement(QStringLiteral("forms")))
            listEntries(node.get(), QString(), out);
    }
    return out;
}

// The recorded output of one print run, split by page. texts and at are appended together, so
// index i of both describes the same page and the two lists always have equal length.
struct TPrinted
{
    QList<QStringList> texts;                // the texts of each page
    QList<QList<QPair<QString, QPointF>>> at; // each page's texts with their positions
};

// Runs a print script the way the print manager does: every line of the field values
// becomes the parameter of its number.
TPrinted printRecorded(const QString &script, const QString &fieldValues)
{
    // Each call builds its own printer, so the parameters of one run never carry into the next.
    TScriptPrinter printer;
    printer.setScriptFile(script);
    // Record-only output keeps every page in the engine's dump instead of sending it to a device.
    // Turning progress off keeps the run from showing a window.
    printer.Engine().setOutputMode(TMWPrintObject::omRecordOnly);
    printer.Engine().setShowProgress(false);
    // The field values are CRLF-separated number=value lines. A line becomes a parameter only when
    // its number is positive, so "=x", "abc=1" and "0=5" are dropped. Example: "25=36000" sets
    // parameter 25 to "36000", and a value keeps any later '=' because only the first one splits.
    for (const QString &line : fieldValues.split(QStringLiteral("\r\n"))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).toInt() > 0)
            printer.AddParam(line.left(eq).toInt(), line.mid(eq + 1));
    }
    printer.Print();
    // A dumped text line reads text X Y "content". The two position tokens are any non-blank runs
    // read as doubles, and the greedy quoted group keeps inner quotes.
    static const QRegularExpression text(QStringLiteral(R"re(^text (\S+) (\S+) "(.*)"$)re"));
    TPrinted printed;
    for (const QString &line : printer.Engine().Dump()) {
        // A page line opens a new page in both lists. Text lines seen before the first page line
        // are dropped, because no page exists yet to hold them.
        if (line.startsWith(QLatin1String("page "))) {
            printed.texts.append(QStringList());
            printed.at.append(QList<QPair<QString, QPointF>>());
        } else if (const QRegularExpressionMatch m = text.match(line); m.hasMatch() && !printed.texts.isEmpty()) {
            // The content is trimmed, so padding a script adds around a text does not affect
            // comparisons. The same trimmed text is paired with its position.
            printed.texts.last() << m.captured(3).trimmed();
            printed.at.last().append({m.captured(3).trimmed(), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble())});
        }
    }
    return printed;
}

// Where a text was printed on a page; a null point when it was not.
QPointF positionOf(const TPrinted &printed, int page, const QString &text)
{
    // A page index past the recorded pages also gives the null point, so a missing sheet reads
    // like a missing text.
    if (page >= printed.at.size())
        return {};
    // When a text appears more than once on a page, such as the X crosses, the first one printed
    // gives the position.
    for (const auto &t : printed.at[page])
        if (t.first == text)
            return t.second;
    return {};
}

// Joins with CRLF, the separator that LoadFieldValues is fed and that printRecorded splits on. An
// empty list gives an empty text.
QString fieldValuesText(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}


// ------------------------------------------------------------------ a small ledger tree

// Polish letters of the ledger's default code page (Mazovia), enough for the names used here.
QByteArray mazovia(const QString &text)
{
    // letters and bytes are parallel tables of 18 entries each: the letter at index i becomes the
    // byte at index i. Both must keep the same order and length.
    static const QString letters = QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ");
    static const unsigned char bytes[] = {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA7, 0xA6,
                                          0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA1, 0xA0};
    QByteArray out;
    // Every character yields exactly one byte, so byte counts equal character counts and
    // TLedgerRecord's capacities can be given in characters. Characters not in the table go
    // through toLatin1.
    for (QChar ch : text) {
        const qsizetype i = letters.indexOf(ch);
        out.append(i >= 0 ? char(bytes[i]) : char(ch.toLatin1()));
    }
    return out;
}

// One fixed-size ledger record, written field by field at the offsets of the ledger files.
class TLedgerRecord
{
public:
    // The record starts all zero, so any field a test leaves unwritten reads as a zero amount or
    // an empty text. Keeping every offset inside the size is the caller's job.
    explicit TLedgerRecord(int size) : m_bytes(size, '\0') {}
    // text[capacity]: a length byte and the characters.
    TLedgerRecord &text(int offset, int capacity, const QString &value)
    {
        // Truncating to the capacity keeps the length byte and the characters inside the field.
        // text(14, 13, "123-456-32-18") writes 13 at byte 14 and the characters at 15..27, ending
        // exactly where the next field at 28 starts. Bytes past the written length keep their
        // earlier content.
        const QByteArray b = mazovia(value).left(capacity);
        m_bytes[offset] = char(b.size());
        m_bytes.replace(offset + 1, b.size(), b);
        return *this;
    }
    TLedgerRecord &byte(int offset, int value)
    {
        m_bytes[offset] = char(value);
        return *this;
    }
    TLedgerRecord &word(int offset, int value)
    {
        // Writes 16 bits little-endian: 2007 (0x07D7) gives 0xD7, then 0x07. Bits above 16 are
        // dropped.
        m_bytes[offset] = char(value & 0xFF);
        m_bytes[offset + 1] = char((value >> 8) & 0xFF);
        return *this;
    }
    TLedgerRecord &id(int offset, qint64 value)
    {
        // Writes the eight bytes least significant first, the same order word() uses. A negative
        // id goes in as its two's-complement pattern.
        for (int i = 0; i < 8; ++i)
            m_bytes[offset + i] = char((quint64(value) >> (8 * i)) & 0xFF);
        return *this;
    }
    TLedgerRecord &amount(int offset, double value)
    {
        // memcpy moves the double's IEEE bit pattern into an integer, and id() stores it, giving a
        // little-endian 8-byte double. For example, amount(18, 36000) fills bytes 18..25.
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        return id(offset, qint64(bits));
    }
    TLedgerRecord &date(int offset, int day, int month, int year)
    {
        // A date takes four bytes: day byte, month byte, then the year as a little-endian word.
        // That is why date(8, ...) and date(12, ...) sit side by side without overlap.
        byte(offset, day);
        byte(offset + 1, month);
        return word(offset + 2, year);
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The person record of the person file (2048 bytes): id, owner mark, NIP, PESEL, names,
// birth date and the first address (województwo, powiat, gmina, ulica, dom, lokal,
// miejscowość, kod, poczta).
QByteArray personRecord(qint64 id, bool owner, const QString &nip, const QString &pesel, const QString &surname,
                        const QString &firstName, const QStringList &address)
{
    // The chain lays the fields end to end: the id at 0..7, the owner mark as a word at 9, the NIP
    // at 14 (length byte plus 13), the PESEL at 28 (plus 11), the surname at 40 (plus 31) and the
    // first name at 72 (plus 22). An owner is marked 1, anyone else 0.
    TLedgerRecord r(2048);
    r.id(0, id).word(9, owner ? 1 : 0).text(14, 13, nip).text(28, 11, pesel).text(40, 31, surname).text(72, 22, firstName);
    // Every person record gets the same birth date. The PIT-11 import expects it back in box 14 as
    // 14.05.1944.
    r.date(164, 14, 5, 1944);
    // offsets[i] and capacities[i] place address line i relative to byte 584. Each offset is the
    // previous one plus its capacity plus one length byte: 0 + 18 + 1 = 19, then 19 + 22 + 1 = 42.
    // Lines past the ninth are ignored, and lines not given stay empty.
    static const int offsets[] = {0, 19, 42, 69, 100, 108, 116, 143, 150};
    static const int capacities[] = {18, 22, 26, 30, 7, 7, 26, 6, 26};
    for (int i = 0; i < address.size() && i < 9; ++i)
        r.text(584 + offsets[i], capacities[i], address.at(i));
    return r.bytes();
}

// These INI texts are written here in UTF-8 and recoded by writeCompany. The [FIRMA] NIP is what
// the PIT-11 import is expected to return in box 1.
const char kCompanyIni[] = "[FIRMA]\r\nNIP=123-456-32-18\r\n"
                           "[OSOBA_PRAWNA]\r\nNAZWA_PELNA1=Usługi Budowlane\r\nNAZWA_PELNA2=Żółtowski Sp. z o.o.\r\n"
                           "NAZWA_SKROCONA=Żółtowski Sp. z o.o.\r\n";
// A business of a natural person: no full name, the owner's names instead.
const char kOwnerCompanyIni[] = "[FIRMA]\r\nNIP=123-456-32-18\r\n"
                                "[OSOBA_FIZYCZNA]\r\nNIP=123-456-32-18\r\nNAZWISKO=Żółtowski\r\nIMIE1=Jan\r\n"
                                "DATA_URODZENIA=01.02.1960\r\n";

// A ledger company directory; the INI file and texts in the Mazovia code page.
QString writeCompany(const TTestDir &dir, const char *ini = kCompanyIni)
{
    // The INI is decoded as UTF-8 and re-encoded to the ledger's code page. Writing to the same
    // directory again replaces the file, which the PIT-11 import uses to switch the payer to a
    // natural person.
    dir.write(QStringLiteral("ldg/firma1/firmatxt.ini"), mazovia(QString::fromUtf8(ini)));
    // The returned company directory ends with a slash; it is the value passed after --company.
    return dir.path() + QStringLiteral("ldg/firma1/");
}

// Whether papyra-cli knows the importer class (the ledger importers come with their own
// library; until then the import scripts cannot be run end to end).
bool importerInstalled(const QString &className)
{
    // Only the error text decides. Any run whose stderr lacks the unknown-importer message counts
    // as installed, whatever its exit status. A test needing an absent importer is therefore
    // skipped, not failed.
    const TCliRun r = RunPapyraCli({QStringLiteral("importer"), className});
    return !r.err.contains(QStringLiteral("Nieznany importer"));
}

// The lines an import script gives the form, as number -> value.
QMap<int, QString> importLines(const QString &out)
{
    QMap<int, QString> lines;
    // Output lines are split on LF, with empty ones dropped. A line without '=', or starting with
    // it, is ignored. A non-numeric key becomes 0, and a later line for the same number replaces
    // the earlier one.
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            lines.insert(line.left(eq).toInt(), line.mid(eq + 1));
    }
    return lines;
}

class PitForms : public ::testing::Test
{
protected:
    // The classes are registered into the list before the factory is built on that list. Templates
    // are then looked up in the application's Forms directory.
    void SetUp() override
    {
        RegisterStandardClasses();
        RegisterBaseForm(&list);
        RegisterCalculatedForms(&list);
        RegisterBankAndYearForms(&list);
        factory = std::make_unique<TZeltoFormsFactory>(nullptr, &list);
        factory->setXMLTemplatesDirectory(AppDir() + QStringLiteral("Forms\\"));
    }

    // Registers the form type as the catalogue's start-up does and opens its window.
    TZeltoCalculatedForm *open(const QString &id)
    {
        // Returns null when the id is not in the catalogue, or when its class name is not among
        // the classes registered in SetUp.
        const QMap<QString, QString> entry = catalogueEntry(id);
        if (entry.isEmpty())
            return nullptr;
        // A fresh info combines the catalogue entry with the registered class's FormClass, then is
        // registered under the id so the factory can build the window from it. Opening the same id
        // again registers it again before the next GetFormByID.
        TZeltoFormInfo info;
        const TZeltoFormInfo *cls = list.FindInfoByClassName(entry.value(QStringLiteral("class")));
        if (!cls)
            return nullptr;
        info.FormClass = cls->FormClass;
        info.ID = id;
        info.Category = entry.value(QStringLiteral("documentcategory"));
        info.TemplateFile = entry.value(QStringLiteral("template"));
        info.ExpressionFile = entry.value(QStringLiteral("expressions"));
        info.HelpFile = entry.value(QStringLiteral("help"));
        info.ScriptFile = entry.value(QStringLiteral("scr"));
        info.ImportFile = entry.value(QStringLiteral("import"));
        info.Description = entry.value(QStringLiteral("description"));
        list.RegisterInfo(info);
        // qobject_cast gives null when the window is not a TZeltoCalculatedForm, and then nothing
        // is shown. form always points at the window opened last and is not deleted here.
        form = qobject_cast<TZeltoCalculatedForm *>(factory->GetFormByID(id));
        if (form) {
            // Showing the form finds its hint and error controls and its print entries.
            form->show();
            QApplication::processEvents();
        }
        return form;
    }

    // The error list is the text of the form's error control: one message per CRLF-terminated
    // line, empty when Recalculate found nothing. It needs an opened form.
    QString errors() { return form->ControlValueSetter()->GetControlValue(form->ErrorControl()); }
    // Field text as the form holds it: no thousands separator, a dot for decimals, and trailing
    // decimal zeros dropped, as in 38200.6 or 36000.
    QString text(int n) { return form->GetFieldText(n); }

    // The print entries of the form's print menu: the plain-paper script first, the
    // values-only script second.
    QStringList printScripts()
    {
        QStringList scripts;
        // Each action's data holds the path of a print script. The print tests expect three
        // actions but print through the first two only.
        for (const QAction *a : form->PrintPopupMenu()->actions())
            scripts << a->data().toString();
        return scripts;
    }

    // Every form class the tests open must be registered in this list in SetUp, because the
    // factory and open() both look classes up here.
    TZeltoFormList list;
    std::unique_ptr<TZeltoFormsFactory> factory;
    // A plain pointer to the window opened last; each open() call replaces it.
    TZeltoCalculatedForm *form = nullptr;
};

// ------------------------------------------------------------------ PIT-11

const QStringList kPit11Values = {
    QStringLiteral("1=123-456-32-18"), QStringLiteral("4=2007"), QStringLiteral("5=Urząd Skarbowy Warszawa-Śródmieście"),
    QStringLiteral("6=0"), QStringLiteral("7=0"), QStringLiteral("8=Usługi Budowlane Żółtowski Sp. z o.o."),
    QStringLiteral("10=526-025-02-74"), QStringLiteral("11=44051401359"), QStringLiteral("12=Kowalska"),
    QStringLiteral("13=Anna"), QStringLiteral("14=14.05.1944"), QStringLiteral("22=Łódź"),
    QStringLiteral("25=36000"), QStringLiteral("26=1335"), QStringLiteral("28=2830"), QStringLiteral("33=1200.5"),
    QStringLiteral("34=96"), QStringLiteral("43=1000.10"), QStringLiteral("44=200.02"), QStringLiteral("46=144"),
    QStringLiteral("55=4935.6"), QStringLiteral("56=2311.2")};

TEST_F(PitForms, Pit11OpensFromTheCatalogueAsAYearForm)
{
    // Opening through the catalogue exercises the whole path: the entry, the class registration,
    // the template and the year-form base class.
    ASSERT_TRUE(open(kPit11));
    EXPECT_EQ(form->Title(), QStringLiteral("PIT-11 Informacja o dochodach oraz pobranych zaliczkach"));
    EXPECT_EQ(form->Category(), QStringLiteral("PIT2007"));
    EXPECT_TRUE(form->inherits("TPit2007Form"));
    EXPECT_EQ(form->PageCount(), 2);
    // Every box of the form but the office's own (2, 3) is a field.
    for (int n = 4; n <= 59; ++n)
        EXPECT_TRUE(form->FindField(n)) << n;
    // Box 1 exists and box 2 does not: box 2 is the first of the office's own boxes, which are no
    // fields.
    EXPECT_TRUE(form->FindField(1));
    EXPECT_FALSE(form->FindField(2));
    // The lookup uses the full list path, so renaming a branch or the entry's description breaks
    // it just as a changed id would.
    EXPECT_EQ(documentLists().value(QStringLiteral("/Dokumenty/Deklaracje PIT/PIT-11 (2007)")), kPit11);
    EXPECT_TRUE(QFileInfo(AppDir() + QStringLiteral("help/pit11.html")).isFile());
    EXPECT_TRUE(QFileInfo(AppDir() + QStringLiteral("Forms/pit11.imp")).isFile());
}

TEST_F(PitForms, Pit11ComputesIncomeAndTotals)
{
    ASSERT_TRUE(open(kPit11));
    // Every computing check loads the values first and then recalculates. The derived boxes are
    // filled only by Recalculate.
    form->LoadFieldValues(fieldValuesText(kPit11Values));
    form->Recalculate();
    // 27 = 25 - 26 = 36000 - 1335 = 34665.
    EXPECT_EQ(text(27), QStringLiteral("34665"));
    // 45 = 43 - 44 = 1000.10 - 200.02 = 800.08.
    EXPECT_EQ(text(45), QStringLiteral("800.08"));
    EXPECT_EQ(text(51), QStringLiteral("38200.6"));  // 36000 + 1200.5 + 1000.10
    // 52 sums the costs: 26 + 44 = 1335 + 200.02 = 1535.02.
    EXPECT_EQ(text(52), QStringLiteral("1535.02"));
    // 53 = 51 - 52 = 38200.60 - 1535.02.
    EXPECT_EQ(text(53), QStringLiteral("36665.58")); // the benefits count whole
    // 54 sums the advances: 28 + 34 + 46 = 2830 + 96 + 144 = 3070.
    EXPECT_EQ(text(54), QStringLiteral("3070"));
    EXPECT_EQ(errors(), QString());
}

TEST_F(PitForms, Pit11ReportsEachFault)
{
    ASSERT_TRUE(open(kPit11));
    // Each case starts from the full valid values and changes one box, so exactly one message is
    // expected. Messages are matched by prefix, because some go on past the shown text.
    const struct
    {
        const char *change;
        const char *message;
    } cases[] = {
        {"1=", "Poz. 1: podaj NIP płatnika."},
        {"1=123-456-32-17", "Poz. 1: NIP płatnika jest błędny (nie zgadza się cyfra kontrolna)."},
        {"4=207", "Poz. 4: podaj rok, którego dotyczy informacja (cztery cyfry)."},
        {"4=1999", "Poz. 4: podaj rok, którego dotyczy informacja (cztery cyfry)."},
        {"4=2026", "Poz. 4: ten druk to informacja PIT-11 w wydaniu za 2007 rok - rok musi być 2007; za inny rok druk niczego nie liczy."},
        {"6=-1", "Poz. 6: zaznacz cel złożenia formularza."},
        {"10=5260250275", "Poz. 10: NIP podatnika jest błędny (nie zgadza się cyfra kontrolna)."},
        {"11=44051401358", "Poz. 11: numer PESEL jest błędny (nie zgadza się cyfra kontrolna)."},
        {"13=", "Poz. 12 i 13: podaj nazwisko i pierwsze imię podatnika."},
        {"14=1944-05-14", "Poz. 14: datę urodzenia wpisz w postaci dd.mm.rrrr."},
        {"26=36000.01", "Część D: koszty uzyskania przychodu są większe od przychodu"},
        {"34=1300", "Część D: zaliczka pobrana przez płatnika nie może być większa od przychodu w tym samym wierszu."},
        {"28=2830.5", "Część D: zaliczki (kolumna e) wpisuje się w pełnych złotych."},
        {"55=40000", "Poz. 55: składki na ubezpieczenia społeczne są większe od przychodu razem (poz. 51)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        QStringList values = kPit11Values;
        const QString change = QString::fromUtf8(c.change);
        // The removal prefix includes '=', so changing box 1 removes "1=..." but not "10=..." or
        // "11=...". The changed line is appended, and an empty value such as "1=" leaves the box
        // blank.
        const QString number = change.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        values.removeIf([&](const QString &l) { return l.startsWith(number); });
        values << change;
        form->LoadFieldValues(fieldValuesText(values));
        form->Recalculate();
        // Splitting on CRLF and dropping empty parts keeps the trailing separator from counting as
        // a second message.
        const QStringList shown = errors().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // ASSERT ends the loop at the first case giving no message or several, and prints the
        // whole list.
        ASSERT_EQ(shown.size(), 1) << errors().toStdString();
        EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(c.message))) << shown.first().toStdString();
    }
    // The PESEL may be left out; the year 2007 form has the NIP as the identifier.
    QStringList values = kPit11Values;
    values.removeIf([](const QString &l) { return l.startsWith(QLatin1String("11=")); });
    form->LoadFieldValues(fieldValuesText(values));
    form->Recalculate();
    EXPECT_EQ(errors(), QString());
}

TEST_F(PitForms, Pit11PrintsOnPlainPaperAndOntoTheForm)
{
    ASSERT_TRUE(open(kPit11));
    // Three print entries are expected; the first two, the plain-paper and values-only scripts,
    // are printed here.
    const QStringList scripts = printScripts();
    ASSERT_EQ(scripts.size(), 3);
    EXPECT_EQ(form->PrintPopupMenu()->actions().at(0)->text(), QStringLiteral("PIT-11 (czysta kartka A4)"));
    EXPECT_EQ(form->PrintPopupMenu()->actions().at(1)->text(), QStringLiteral("PIT-11 (nadruk na urzędowy formularz)"));
    form->LoadFieldValues(fieldValuesText(kPit11Values));
    form->Recalculate();
    // Both scripts get the values after Recalculate, so computed boxes print too. GetFieldValues
    // gives the same CRLF number=value text that printRecorded parses.
    const TPrinted plain = printRecorded(scripts.at(0), form->GetFieldValues());
    const TPrinted values = printRecorded(scripts.at(1), form->GetFieldValues());
    // Two recorded sheets for each script; indexing texts by page below relies on these asserts.
    ASSERT_EQ(plain.texts.size(), 2);
    ASSERT_EQ(values.texts.size(), 2);

    // Printed amounts use a space for thousands and a comma for decimals. They show two decimals,
    // except advances, which print in whole złoty: box 28 as "2 830" and box 54 as "3 070".
    const struct
    {
        int page;
        const char *text;
    } expected[] = {
        {0, "PIT-11"}, {0, "1. Identyfikator podatkowy NIP płatnika"}, {0, "123-456-32-18"}, {0, "4. Rok"}, {0, "2007"},
        {0, "A. MIEJSCE I CEL SKŁADANIA INFORMACJI"}, {0, "1. złożenie informacji"}, {0, "Usługi Budowlane Żółtowski Sp. z o.o."},
        {0, "10. Identyfikator podatkowy NIP podatnika"}, {0, "526-025-02-74"}, {0, "44051401359"}, {0, "Łódź"},
        {1, "D. INFORMACJA O DOCHODACH ORAZ POBRANYCH ZALICZKACH NA PODATEK DOCHODOWY"}, {1, "36 000,00"},
        {1, "1 335,00"}, {1, "34 665,00"}, {1, "2 830"}, {1, "38 200,60"}, {1, "3 070"}, {1, "4 935,60"}, {1, "2 311,20"},
    };
    for (const auto &e : expected) {
        const QString t = QString::fromUtf8(e.text);
        EXPECT_TRUE(plain.texts[e.page].contains(t)) << "page " << e.page + 1 << ": " << e.text;
    }
    // The chosen purpose and payer kind are crossed, each once on the first sheet.
    EXPECT_EQ(plain.texts[0].count(QStringLiteral("X")), 2);

    // The values-only script prints the same values at the same places, and nothing of
    // the form itself.
    for (const auto &[page, text] : {std::pair{0, QStringLiteral("123-456-32-18")}, std::pair{0, QStringLiteral("Kowalska")},
                                     std::pair{1, QStringLiteral("34 665,00")}, std::pair{1, QStringLiteral("3 070")}}) {
        SCOPED_TRACE(text.toStdString());
        // A null position means the values-only print lacks the text. The equality then pins it to
        // the place the plain-paper print used.
        EXPECT_FALSE(positionOf(values, page, text).isNull());
        EXPECT_EQ(positionOf(values, page, text), positionOf(plain, page, text));
    }
    // The crosses are values, not form texts, so both of them print on the values-only sheet as
    // well.
    EXPECT_EQ(values.texts[0].count(QStringLiteral("X")), 2);
    // No text of the plain sheet's headings or box labels may appear on the values-only sheets.
    // Any text holding "D. INFORMACJA" or "Identyfikator" fails.
    for (const QStringList &page : values.texts) {
        for (const QString &t : page)
            EXPECT_FALSE(t.contains(QLatin1String("D. INFORMACJA")) || t.contains(QLatin1String("Identyfikator"))) << t.toStdString();
    }
    // Every sheet starts with a PAGE line of its own offsets, ready for the calibration.
    QFile file(scripts.at(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Counts lines of the script file itself. Each line must be exactly "PAGE 0,0", with an
    // optional CR, so a sheet whose offsets differ from 0,0 does not count.
    EXPECT_EQ(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("(?m)^PAGE 0,0\r?$"))), 2);
}


TEST_F(PitForms, Pit11ImportsAnEmployeeAndThePayerFromTheLedger)
{
    if (!importerInstalled(QStringLiteral("TLDGEmployee")))
        GTEST_SKIP() << "TLDGEmployee is not installed";
    TTestDir dir;
    const QString company = writeCompany(dir);
    const QStringList address = {QStringLiteral("łódzkie"), QStringLiteral("Łódź"), QStringLiteral("Łódź"),
                                 QStringLiteral("Piotrkowska"), QStringLiteral("12"), QStringLiteral("5"),
                                 QStringLiteral("Łódź"), QStringLiteral("90-001"), QStringLiteral("Łódź")};
    // Two 2048-byte person records laid end to end: the employee with id 7, then the owner with id
    // 8. The answers given below pick among these listed people.
    dir.write(QStringLiteral("ldg/firma1/dane_pr8.rek"),
              personRecord(7, false, QStringLiteral("526-025-02-74"), QStringLiteral("44051401359"), QStringLiteral("Kowalska"),
                           QStringLiteral("Anna"), address)
                  + personRecord(8, true, QStringLiteral("123-456-32-18"), QString(), QStringLiteral("Żółtowski"),
                                 QStringLiteral("Jan"), address));
    // The PIT-11 record names person 7, with the period from 1 January to 31 December 2007 as two
    // four-byte dates.
    TLedgerRecord pit11(1024);
    pit11.id(0, 7).date(8, 1, 1, 2007).date(12, 31, 12, 2007);
    // cell(row, column) places 8-byte amounts row by row, eight columns per row, from byte 18:
    // cell(0, 1) = 18, cell(0, 4) = 42, cell(2, 1) = 146, cell(7, 2) = 474.
    const auto cell = [](int row, int column) { return 18 + (row * 8 + column - 1) * 8; };
    // These amounts repeat boxes 25, 26, 28, 33, 34, 55 and 56 of kPit11Values. The row behind
    // boxes 43 to 46 is left out.
    pit11.amount(cell(0, 1), 36000).amount(cell(0, 2), 1335).amount(cell(0, 4), 2830);
    pit11.amount(cell(2, 1), 1200.5).amount(cell(2, 4), 96);
    pit11.amount(cell(7, 1), 4935.6).amount(cell(7, 2), 2311.2);
    dir.write(QStringLiteral("ldg/firma1/2007p11p.15"), pit11.bytes());

    // The first menu entry (employees), then the only employee listed.
    const TCliRun r = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit11.imp"), QStringLiteral("--company"),
                                    company, QStringLiteral("--answer"), QStringLiteral("1"), QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QMap<int, QString> lines = importLines(r.out);
    EXPECT_EQ(lines.value(1), QStringLiteral("123-456-32-18"));
    EXPECT_EQ(lines.value(4), QStringLiteral("2007"));
    EXPECT_EQ(lines.value(7), QStringLiteral("0"));
    EXPECT_EQ(lines.value(8), QStringLiteral("Usługi Budowlane Żółtowski Sp. z o.o."));
    EXPECT_EQ(lines.value(10), QStringLiteral("526-025-02-74"));
    EXPECT_EQ(lines.value(11), QStringLiteral("44051401359"));
    EXPECT_EQ(lines.value(12), QStringLiteral("Kowalska"));
    EXPECT_EQ(lines.value(14), QStringLiteral("14.05.1944"));
    EXPECT_EQ(lines.value(16), QStringLiteral("łódzkie"));
    EXPECT_EQ(lines.value(19), QStringLiteral("Piotrkowska"));
    EXPECT_EQ(lines.value(23), QStringLiteral("90-001"));

    // The form takes the lines over and computes from them.
    ASSERT_TRUE(open(kPit11));
    // Every imported line is set as field text. The office and the purpose are not imported, so
    // they are filled in by hand to keep the error list empty.
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        form->SetFieldText(it.key(), it.value());
    form->SetFieldText(5, QStringLiteral("Urząd Skarbowy Łódź-Polesie"));
    form->SetFieldText(6, QStringLiteral("0"));
    form->Recalculate();
    EXPECT_EQ(text(25), QStringLiteral("36000"));
    EXPECT_EQ(text(27), QStringLiteral("34665"));
    // Without that row, 51 is 36000 + 1200.5 = 37200.5 and 54 is 2830 + 96 = 2926.
    EXPECT_EQ(text(51), QStringLiteral("37200.5"));
    EXPECT_EQ(text(54), QStringLiteral("2926"));
    EXPECT_EQ(text(56), QStringLiteral("2311.2"));
    EXPECT_EQ(errors(), QString());

    // The second menu entry lists the owners too: the owner, who has no PIT-11 record of
    // the year, comes with his data and zero amounts.
    const TCliRun anyone = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit11.imp"), QStringLiteral("--company"),
                                         company, QStringLiteral("--answer"), QStringLiteral("2"), QStringLiteral("--answer"), QStringLiteral("2")});
    // The answers 2 and 2 pick the second menu entry, then the second person listed, the owner
    // record.
    ASSERT_EQ(anyone.status, 0) << anyone.err.toStdString();
    const QMap<int, QString> ownerLines = importLines(anyone.out);
    EXPECT_EQ(ownerLines.value(10), QStringLiteral("123-456-32-18"));
    EXPECT_EQ(ownerLines.value(12), QStringLiteral("Żółtowski"));
    // Box 25 reads "0", the zero amount given to a person without a PIT-11 record for the year.
    EXPECT_EQ(ownerLines.value(25), QStringLiteral("0"));
    EXPECT_EQ(ownerLines.value(1), QStringLiteral("123-456-32-18"));

    // A payer who is a natural person: the owner's name and birth date.
    writeCompany(dir, kOwnerCompanyIni);
    // The INI was just rewritten in the same directory, while the person and PIT-11 files stay.
    // The same answers now meet a payer who is a natural person.
    const TCliRun owner = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit11.imp"), QStringLiteral("--company"),
                                        company, QStringLiteral("--answer"), QStringLiteral("1"), QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(owner.status, 0) << owner.err.toStdString();
    const QMap<int, QString> payer = importLines(owner.out);
    EXPECT_EQ(payer.value(7), QStringLiteral("1"));
    EXPECT_EQ(payer.value(8), QStringLiteral("Żółtowski Jan"));
    EXPECT_EQ(payer.value(9), QStringLiteral("01.02.1960"));
}

// ------------------------------------------------------------------ PIT-28

// Month m of the statement: field 200 + 100m + k.
int month(int m, int k)
{
    // month(1, 12) = 312 and month(12, 14) = 1414. m = 13 gives the year row, such as 1512, which
    // the form fills itself.
    return 200 + 100 * m + k;
}

// A year of a lump-sum taxpayer: revenue at 8.5% and 3% every month, contributions and
// payments; plus the identification.
QStringList pit28Values()
{
    // The identification boxes come first; the loop then adds five boxes for each month.
    QStringList values = {QStringLiteral("1=123-456-32-18"), QStringLiteral("4=2007"), QStringLiteral("5=Urząd Skarbowy Łódź-Polesie"),
                          QStringLiteral("6=0"), QStringLiteral("7=Żółtowski"), QStringLiteral("8=Jan"), QStringLiteral("9=01.02.1960")};
    for (int m = 1; m <= 12; ++m) {
        // Month m gets 8.5% revenue of 10000 + 100.25m at k = 12 (written with two decimals), 3%
        // revenue of 2000 + m at k = 14, and fixed amounts at k = 1, 2 and 3. January gives
        // 312=10100.25 and 314=2001.
        values << QStringLiteral("%1=%2").arg(month(m, 12)).arg(10000 + m * 100.25, 0, 'f', 2)
               << QStringLiteral("%1=%2").arg(month(m, 14)).arg(2000 + m) << QStringLiteral("%1=700.5").arg(month(m, 1))
               << QStringLiteral("%1=195.5").arg(month(m, 2)) << QStringLiteral("%1=700").arg(month(m, 3));
    }
    return values;
}

TEST_F(PitForms, Pit28OpensFromTheCatalogueAsAYearForm)
{
    ASSERT_TRUE(open(kPit28));
    EXPECT_EQ(form->Title(), QStringLiteral("PIT-28 Zeznanie o wysokości przychodu i ryczałtu"));
    EXPECT_EQ(form->Category(), QStringLiteral("PIT2007"));
    EXPECT_TRUE(form->inherits("TPit2007Form"));
    EXPECT_EQ(form->PageCount(), 2);
    // Boxes 4 to 47 must exist, and then the nine per-month boxes for every month and for the year
    // row 13.
    for (int n = 4; n <= 47; ++n)
        EXPECT_TRUE(form->FindField(n)) << n;
    for (int m = 1; m <= 13; ++m)
        for (int k : {1, 2, 3, 10, 11, 12, 13, 14, 15})
            EXPECT_TRUE(form->FindField(month(m, k))) << month(m, k);
    // The list path and the id must both match the catalogue for the lookup to succeed.
    EXPECT_EQ(documentLists().value(QStringLiteral("/Dokumenty/Deklaracje PIT/PIT-28 (2007)")), kPit28);
    EXPECT_TRUE(QFileInfo(AppDir() + QStringLiteral("help/pit28.html")).isFile());
}

TEST_F(PitForms, Pit28SumsTheMonthsAndComputesTheLumpSum)
{
    ASSERT_TRUE(open(kPit28));
    form->LoadFieldValues(fieldValuesText(pit28Values()));
    form->Recalculate();
    // The statement: each month's total and the year's columns.
    EXPECT_EQ(text(month(1, 15)), QStringLiteral("12101.25"));
    // 1512 = 12 × 10000 + 100.25 × (1 + … + 12) = 120000 + 100.25 × 78 = 127819.5.
    EXPECT_EQ(text(1512), QStringLiteral("127819.5"));
    // 1514 = 12 × 2000 + 78 = 24078, and 1501 = 12 × 700.5 = 8406.
    EXPECT_EQ(text(1514), QStringLiteral("24078"));
    EXPECT_EQ(text(1501), QStringLiteral("8406"));
    // C: revenue by rate; D: the deductions; E: what is left at each rate in whole złoty,
    // the deductions taken from the highest rate with revenue; F: the lump sum of each rate.
    EXPECT_EQ(text(22), QStringLiteral("127819.5"));
    // 25 = 127819.5 + 24078, the revenue at both rates.
    EXPECT_EQ(text(25), QStringLiteral("151897.5"));
    EXPECT_EQ(text(28), QStringLiteral("8406"));
    EXPECT_EQ(text(31), QStringLiteral("119414")); // 127819.50 - 8406 = 119413.50, up to whole złoty
    EXPECT_EQ(text(33), QStringLiteral("24078"));
    // 36 = 119414 × 8.5% = 10150.19, 38 = 24078 × 3% = 722.34, and 39 is their sum.
    EXPECT_EQ(text(36), QStringLiteral("10150.19"));
    EXPECT_EQ(text(38), QStringLiteral("722.34"));
    EXPECT_EQ(text(39), QStringLiteral("10872.53"));
    // G-J: health contributions off the lump sum, whole złoty, less the payments.
    EXPECT_EQ(text(40), QStringLiteral("2346"));
    EXPECT_EQ(text(42), QStringLiteral("8527"));
    EXPECT_EQ(text(43), QStringLiteral("8400"));
    EXPECT_EQ(text(44), QStringLiteral("127"));
    EXPECT_EQ(text(45), QStringLiteral("0"));
    EXPECT_EQ(errors(), QString());

    // Deductions larger than the revenue at the highest rate pass on to the next rate.
    QStringList values = pit28Values();
    // Box 27 is added to the 8406 of contributions, making 28 = 133406, more than the 127819.50 at
    // 8.5%.
    values << QStringLiteral("27=125000");
    form->LoadFieldValues(fieldValuesText(values));
    form->Recalculate();
    EXPECT_EQ(text(31), QStringLiteral("0"));
    EXPECT_EQ(text(33), QStringLiteral("18492")); // 24078 - (133406 - 127819.50)
    EXPECT_EQ(text(42), QStringLiteral("0"));     // 554.76 of lump sum, less 2346 of contributions
    // Box 45 goes from 0 to the full 8400 of payments once 42 is 0.
    EXPECT_EQ(text(45), QStringLiteral("8400"));
    // The single message ends with CRLF, like every entry in the error list.
    EXPECT_EQ(errors(), QStringLiteral("Poz. 40: składki zdrowotne odlicza się tylko do wysokości ryczałtu (poz. 39); nadwyżka przepada.\r\n"));
}

TEST_F(PitForms, Pit28ReportsEachFault)
{
    ASSERT_TRUE(open(kPit28));
    // Unlike the PIT-11 check, the whole error list is compared exactly, with the trailing CRLF
    // the loop adds.
    const struct
    {
        const char *change;
        const char *message;
    } cases[] = {
        {"1=1234563219", "Poz. 1: NIP podatnika jest błędny (nie zgadza się cyfra kontrolna)."},
        {"1=", "Poz. 1: podaj NIP podatnika."},
        {"4=", "Poz. 4: podaj rok, za który składasz zeznanie (cztery cyfry)."},
        {"4=2008", "Poz. 4: ten druk to zeznanie PIT-28 w wydaniu za 2007 rok (stawki ryczałtu z 2007 roku) - rok musi być 2007; za inny rok druk niczego nie liczy."},
        {"5=", "Poz. 5: podaj urząd skarbowy."},
        {"6=-1", "Poz. 6: zaznacz cel złożenia formularza."},
        {"8=", "Poz. 7 i 8: podaj nazwisko i pierwsze imię podatnika."},
        {"9=1.2.1960", "Poz. 9: datę urodzenia wpisz w postaci dd.mm.rrrr."},
        // Nothing is left to tax, so the health contributions exceed the lump sum as well.
        {"27=200000", "Poz. 28: odliczenia są większe od przychodów (poz. 25); nadwyżki nie odlicza się w tym zeznaniu.\r\n"
                      "Poz. 40: składki zdrowotne odlicza się tylko do wysokości ryczałtu (poz. 39); nadwyżka przepada."},
        {"1414=-30000", "Zestawienie miesięczne: kwoty roczne nie mogą być ujemne - sprawdź miesiące z korektami."},
        {"46=2008-01-20", "Poz. 46: datę wypełnienia wpisz w postaci dd.mm.rrrr."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        QStringList values = pit28Values();
        const QString change = QString::fromUtf8(c.change);
        const QString number = change.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        values.removeIf([&](const QString &l) { return l.startsWith(number); });
        values << change;
        form->LoadFieldValues(fieldValuesText(values));
        form->Recalculate();
        // For "1414=-30000", the year's 3% total becomes 24078 - 2012 - 30000 = -7934. That
        // negative year amount is what the message reports.
        EXPECT_EQ(errors(), QString::fromUtf8(c.message) + QStringLiteral("\r\n"));
    }
}

TEST_F(PitForms, Pit28PrintsOnPlainPaperAndOntoTheForm)
{
    ASSERT_TRUE(open(kPit28));
    const QStringList scripts = printScripts();
    // The same three entries as PIT-11; the first two scripts are printed.
    ASSERT_EQ(scripts.size(), 3);
    EXPECT_EQ(form->PrintPopupMenu()->actions().at(0)->text(), QStringLiteral("PIT-28 (czysta kartka A4)"));
    EXPECT_EQ(form->PrintPopupMenu()->actions().at(1)->text(), QStringLiteral("PIT-28 (nadruk na urzędowy formularz)"));
    form->LoadFieldValues(fieldValuesText(pit28Values()));
    form->Recalculate();
    const TPrinted plain = printRecorded(scripts.at(0), form->GetFieldValues());
    const TPrinted values = printRecorded(scripts.at(1), form->GetFieldValues());
    ASSERT_EQ(plain.texts.size(), 2);
    ASSERT_EQ(values.texts.size(), 2);
    const struct
    {
        int page;
        const char *text;
    } expected[] = {
        {0, "PIT-28"}, {0, "123-456-32-18"}, {0, "2007"}, {0, "Żółtowski"}, {0, "C. PRZYCHODY Z DZIAŁALNOŚCI OPODATKOWANE RYCZAŁTEM (sumy z zestawienia miesięcznego)"},
        {0, "22. stawka 8,5%"}, {0, "127 819,50"}, {0, "151 897,50"}, {0, "8 406,00"}, {0, "119 414"}, {0, "10 150,19"}, {0, "10 872,53"},
        {1, "H. RYCZAŁT NALEŻNY"}, {1, "8 527"}, {1, "8 400,00"}, {1, "127,00"},
        {1, "ZAŁĄCZNIK: ZESTAWIENIE MIESIĘCZNE PRZYCHODÓW, SKŁADEK I WPŁAT RYCZAŁTU"}, {1, "1. styczeń"}, {1, "12. grudzień"},
        {1, "12 101,25"}, {1, "13 215,00"}, {1, "Razem za rok"}, {1, "2 346,00"},
    };
    // Page 2 holds part H and the monthly statement: 12 101,25 is January's total, and 13 215,00
    // is December's, 11203 + 2012.
    for (const auto &e : expected) {
        const QString t = QString::fromUtf8(e.text);
        EXPECT_TRUE(plain.texts[e.page].contains(t)) << "page " << e.page + 1 << ": " << e.text;
    }
    for (const auto &[page, text] : {std::pair{0, QStringLiteral("Żółtowski")}, std::pair{0, QStringLiteral("119 414")},
                                     std::pair{1, QStringLiteral("8 527")}, std::pair{1, QStringLiteral("12 101,25")}}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(positionOf(values, page, text).isNull());
        EXPECT_EQ(positionOf(values, page, text), positionOf(plain, page, text));
    }
    // Any values-only text containing "RYCZAŁT" or "stawka" fails, so neither the part headings
    // nor the rate labels may print there.
    for (const QStringList &page : values.texts) {
        for (const QString &t : page)
            EXPECT_FALSE(t.contains(QStringLiteral("RYCZAŁT")) || t.contains(QLatin1String("stawka"))) << t.toStdString();
    }
    QFile file(scripts.at(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("(?m)^PAGE 0,0\r?$"))), 2);
}

TEST_F(PitForms, Pit28ImportsTheLumpSumYearFromTheLedger)
{
    if (!importerInstalled(QStringLiteral("TLDGRyczalt")))
        GTEST_SKIP() << "TLDGRyczalt is not installed";
    TTestDir dir;
    const QString company = writeCompany(dir);
    const QStringList address = {QStringLiteral("łódzkie"), QStringLiteral("Łódź"), QStringLiteral("Łódź"),
                                 QStringLiteral("Piotrkowska"), QStringLiteral("12"), QString(),
                                 QStringLiteral("Łódź"), QStringLiteral("90-001"), QStringLiteral("Łódź")};
    // A single owner record; its address leaves the flat number empty.
    dir.write(QStringLiteral("ldg/firma1/dane_pr8.rek"),
              personRecord(8, true, QStringLiteral("123-456-32-18"), QString(), QStringLiteral("Żółtowski"), QStringLiteral("Jan"), address));
    // The lump-sum record: the NIP (without dashes, as the ledger may keep it) and the month
    // blocks; 8.5% revenue at 26, 3% at 10, contributions at 380 and 388, payment at 396.
    TLedgerRecord lumpSum(13952);
    // 13952 bytes, the same size pit5Record uses, with the NIP at 91 as a length byte plus up to
    // 13 characters.
    lumpSum.text(91, 13, QStringLiteral("1234563218"));
    for (int m = 1; m <= 12; ++m) {
        // Month blocks are 490 bytes long from 393: month 1 at 393 and month 12 at 393 + 490 × 11
        // = 5783. The last amount of month 12 ends at 5783 + 396 + 8 = 6187.
        const int block = 393 + 490 * (m - 1);
        // The amounts at 26, 10, 380, 388 and 396 repeat pit28Values, so the import is expected to
        // give the same statement the typed values do.
        lumpSum.word(block, 850).amount(block + 26, 10000 + m * 100.25).amount(block + 10, 2000 + m);
        lumpSum.amount(block + 380, 700.5).amount(block + 388, 195.5).amount(block + 396, 700);
        lumpSum.amount(block + 50, 12000 + m * 101.25);
    }
    dir.write(QStringLiteral("ldg/firma1/2007_p28.rek"), lumpSum.bytes());

    // The answers 1 and 1 pick the first menu entry, then the first person offered.
    const TCliRun r = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit28.imp"), QStringLiteral("--company"),
                                    company, QStringLiteral("--answer"), QStringLiteral("1"), QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QMap<int, QString> lines = importLines(r.out);
    // Box 1 comes back with dashes, although the record holds the NIP without them.
    EXPECT_EQ(lines.value(1), QStringLiteral("123-456-32-18"));
    EXPECT_EQ(lines.value(4), QStringLiteral("2007"));
    EXPECT_EQ(lines.value(7), QStringLiteral("Żółtowski"));
    EXPECT_EQ(lines.value(11), QStringLiteral("łódzkie"));
    EXPECT_EQ(lines.value(month(1, 12)), QStringLiteral("10100.25"));
    EXPECT_EQ(lines.value(month(12, 14)), QStringLiteral("2012"));
    EXPECT_EQ(lines.value(month(7, 3)), QStringLiteral("700"));

    // The form sums the months and settles the year as from typed values.
    ASSERT_TRUE(open(kPit28));
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        form->SetFieldText(it.key(), it.value());
    form->SetFieldText(5, QStringLiteral("Urząd Skarbowy Łódź-Polesie"));
    form->SetFieldText(6, QStringLiteral("0"));
    form->Recalculate();
    // These are the same totals as from typed values: 25 = 151897.5, 42 = 8527 and 44 = 127.
    EXPECT_EQ(text(25), QStringLiteral("151897.5"));
    EXPECT_EQ(text(42), QStringLiteral("8527"));
    EXPECT_EQ(text(44), QStringLiteral("127"));
    EXPECT_EQ(errors(), QString());

    // A partner of a partnership (the second menu entry): the same taxpayer picked among the
    // owners, then confirmed; the statement comes from his lump-sum record alike.
    const TCliRun partner = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit28.imp"), QStringLiteral("--company"),
                                          company, QStringLiteral("--answer"), QStringLiteral("2"), QStringLiteral("--answer"),
                                          QStringLiteral("1"), QStringLiteral("--answer"), QStringLiteral("1")});
    // Three answers: the second menu entry, the first owner listed, then the confirmation.
    ASSERT_EQ(partner.status, 0) << partner.err.toStdString();
    const QMap<int, QString> partnerLines = importLines(partner.out);
    EXPECT_EQ(partnerLines.value(1), QStringLiteral("123-456-32-18"));
    EXPECT_EQ(partnerLines.value(month(1, 12)), QStringLiteral("10100.25"));
    EXPECT_EQ(partnerLines.value(month(12, 3)), QStringLiteral("700"));
}

// ------------------------------------------------------------------ PIT-5

const QStringList kPit5Values = {
    QStringLiteral("1=123-456-32-18"), QStringLiteral("4=03-2007"), QStringLiteral("5=Urząd Skarbowy Łódź-Polesie"),
    QStringLiteral("6=Żółtowski"), QStringLiteral("7=Jan"), QStringLiteral("19=36000"), QStringLiteral("20=12000"),
    QStringLiteral("34=2400"), QStringLiteral("48=585"), QStringLiteral("54=2000")};

// Applies the changes in order on a copy of values. Each change removes every line of its box
// number (prefix "n=") and appends the new line. with(kPit5Values, {"19=10000"}) drops "19=36000"
// and ends with "19=10000", while a change to box 1 would leave "19=..." alone.
QStringList with(QStringList values, const QStringList &changes)
{
    for (const QString &change : changes) {
        const QString number = change.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        values.removeIf([&](const QString &l) { return l.startsWith(number); });
        values << change;
    }
    return values;
}

TEST_F(PitForms, Pit5OpensFromTheCatalogueAsAYearForm)
{
    ASSERT_TRUE(open(kPit5));
    EXPECT_EQ(form->Title(), QStringLiteral("PIT-5 Deklaracja o zaliczce miesięcznej"));
    EXPECT_EQ(form->Category(), QStringLiteral("PIT2007"));
    EXPECT_TRUE(form->inherits("TPit2007Form"));
    EXPECT_EQ(form->PageCount(), 2);
    // A sample of boxes across both sheets, including the ledger comparison boxes 900, 933 and
    // 962.
    for (int n : {1, 4, 5, 6, 7, 8, 9, 17, 18, 19, 30, 31, 35, 37, 40, 41, 43, 47, 48, 52, 53, 56, 59, 60, 62, 66, 67, 900, 933, 962})
        EXPECT_TRUE(form->FindField(n)) << n;
    EXPECT_EQ(documentLists().value(QStringLiteral("/Dokumenty/Deklaracje PIT/PIT-5 (2007)")), kPit5);
    EXPECT_TRUE(QFileInfo(AppDir() + QStringLiteral("help/pit5.html")).isFile());
}

TEST_F(PitForms, Pit5ComputesTheAdvanceByThe2007Scale)
{
    ASSERT_TRUE(open(kPit5));
    // Each case applies its changes to kPit5Values. Checked are box 46 (base), 47 (tax), 53 (after
    // deductions), 55 (advance) and 62 (to pay).
    const struct
    {
        const char *name;
        QStringList changes;
        const char *base, *tax, *afterDeductions, *advance, *toPay;
    } cases[] = {
        // 24000 of income less 2400 of contributions: 19% of 21600 less 572.54.
        {"first bracket", {}, "21600", "3531.46", "2946.46", "946", "946"},
        // The brackets meet: 43405 gives 7674.41 either way.
        {"first threshold", {QStringLiteral("19=57805"), QStringLiteral("20=12000")}, "43405", "7674.41", "7089.41", "5089", "5089"},
        {"second bracket", {QStringLiteral("19=70000.40")}, "55600", "11332.91", "10747.91", "8748", "8748"},
        {"third bracket", {QStringLiteral("19=180000"), QStringLiteral("20=60000")}, "117600", "33140.11", "32555.11", "30555", "30555"},
        // A loss of the business is first set off by what is added to the base.
        {"loss and additions", {QStringLiteral("19=10000"), QStringLiteral("45=30000")}, "28000", "4747.46", "4162.46", "2162", "2162"},
        // Quarterly payers pay in the last month of a quarter only.
        {"quarterly, March", {QStringLiteral("66=1")}, "21600", "3531.46", "2946.46", "946", "946"},
        {"quarterly, February", {QStringLiteral("66=1"), QStringLiteral("4=02-2007")}, "21600", "3531.46", "2946.46", "0", "0"},
        // A surplus not yet set off lowers what is paid, never below zero.
        {"surplus", {QStringLiteral("59=1200"), QStringLiteral("60=500")}, "21600", "3531.46", "2946.46", "946", "246"},
        {"large surplus", {QStringLiteral("59=5000")}, "21600", "3531.46", "2946.46", "946", "0"},
        {"small income", {QStringLiteral("19=14000"), QStringLiteral("34=0")}, "2000", "0", "0", "0", "0"},
    };
    // First case: 36000 - 12000 = 24000 of income, a base of 21600 and tax of 3531.46. Less the
    // 585 of box 48 that gives 2946.46, which rounds to 2946, and less the 2000 of box 54 gives
    // 946. Second bracket: 70000.40 - 12000 - 2400 = 55600.40, a base of 55600, and 7674.41 + 30%
    // × (55600 - 43405) = 11332.91.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form->LoadFieldValues(fieldValuesText(with(kPit5Values, c.changes)));
        form->Recalculate();
        // Loss and additions: 10000 - 12000 is a loss of 2000 set against the 30000 added, a base
        // of 28000, and 19% = 5320 less 572.54 = 4747.46. Surplus: 946 - (1200 - 500) = 246. Small
        // income: 19% of 2000 is 380, below 572.54, so the tax is 0.
        EXPECT_EQ(text(46), QString::fromUtf8(c.base));
        EXPECT_EQ(text(47), QString::fromUtf8(c.tax));
        EXPECT_EQ(text(53), QString::fromUtf8(c.afterDeductions));
        // The quarterly February case keeps the base and the tax, but 55 and 62 are 0.
        EXPECT_EQ(text(55), QString::fromUtf8(c.advance));
        EXPECT_EQ(text(62), QString::fromUtf8(c.toPay));
        EXPECT_EQ(errors(), QString());
    }
    form->LoadFieldValues(fieldValuesText(with(kPit5Values, {QStringLiteral("19=10000"), QStringLiteral("45=30000")})));
    form->Recalculate();
    // 21 = 0 and 22 = 2000 keep the loss apart from the income. 56 = 4162 is the 4162.46 after
    // deductions in whole złoty.
    EXPECT_EQ(text(21), QStringLiteral("0"));
    EXPECT_EQ(text(22), QStringLiteral("2000"));
    EXPECT_EQ(text(56), QStringLiteral("4162"));
}

TEST_F(PitForms, Pit5ReportsEachFault)
{
    ASSERT_TRUE(open(kPit5));
    const struct
    {
        QStringList changes;
        const char *message;
    } cases[] = {
        {{QStringLiteral("1=123-456-32-19")}, "Poz. 1: NIP podatnika jest błędny (nie zgadza się cyfra kontrolna)."},
        {{QStringLiteral("4=3-2007")}, "Poz. 4: podaj miesiąc i rok w postaci mm-rrrr, na przykład 03-2007."},
        {{QStringLiteral("4=13-2007")}, "Poz. 4: podaj miesiąc i rok w postaci mm-rrrr, na przykład 03-2007."},
        {{QStringLiteral("4=03-2008")}, "Poz. 4: ten druk to deklaracja PIT-5 w wydaniu na 2007 rok (skala podatkowa z 2007 roku) - okres musi być z 2007 roku; za inny okres druk niczego nie liczy."},
        // Outside its year the ledger comparison is silent too: the form has computed nothing to compare.
        {{QStringLiteral("4=03-2026"), QStringLiteral("900=1"), QStringLiteral("955=946")}, "Poz. 4: ten druk to deklaracja PIT-5 w wydaniu na 2007 rok (skala podatkowa z 2007 roku) - okres musi być z 2007 roku; za inny okres druk niczego nie liczy."},
        {{QStringLiteral("5=")}, "Poz. 5: podaj urząd skarbowy."},
        {{QStringLiteral("7=")}, "Poz. 6 i 7: podaj nazwisko i pierwsze imię podatnika."},
        {{QStringLiteral("59=100"), QStringLiteral("60=200")}, "Poz. 60: nadpłaty zaliczone wcześniej nie mogą przekraczać nadpłat razem (poz. 59)."},
        {{QStringLiteral("900=1"), QStringLiteral("933=24000"), QStringLiteral("944=21600"), QStringLiteral("946=21600"),
          QStringLiteral("953=2946.46"), QStringLiteral("955=947"), QStringLiteral("962=946")},
         "Poz. 55: zaliczka należna (946 zł) różni się od zaliczki z księgi (947 zł)."},
        {{QStringLiteral("900=1"), QStringLiteral("933=24000"), QStringLiteral("944=21600"), QStringLiteral("946=21601"),
          QStringLiteral("953=2946.46"), QStringLiteral("955=946"), QStringLiteral("962=946")},
         "Poz. 46: podstawa (21600 zł) różni się od podstawy z księgi (21601 zł)."},
    };
    // 900=1 turns the ledger comparison on, with the ledger's figures in the 900 boxes. "955=947"
    // disagrees with the computed advance of 946, and "946=21601" with the base of 21600.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        form->LoadFieldValues(fieldValuesText(with(kPit5Values, c.changes)));
        form->Recalculate();
        // Each case expects exactly one CRLF-terminated message.
        EXPECT_EQ(errors(), QString::fromUtf8(c.message) + QStringLiteral("\r\n"));
    }
    // The ledger's figures agree: no message; unticking 900 silences a disagreement.
    const QStringList agreeing = {QStringLiteral("900=1"), QStringLiteral("933=24000"), QStringLiteral("944=21600"),
                                  QStringLiteral("946=21600"), QStringLiteral("953=2946.46"), QStringLiteral("955=946"),
                                  QStringLiteral("962=946")};
    form->LoadFieldValues(fieldValuesText(with(kPit5Values, agreeing)));
    form->Recalculate();
    EXPECT_EQ(errors(), QString());
    // with(agreeing, ...) first builds the ledger set with 900=0 and a disagreeing 955=1; that set
    // is then applied over kPit5Values.
    form->LoadFieldValues(fieldValuesText(with(kPit5Values, with(agreeing, {QStringLiteral("900=0"), QStringLiteral("955=1")}))));
    form->Recalculate();
    EXPECT_EQ(errors(), QString());
}

TEST_F(PitForms, Pit5PrintsOnPlainPaperAndOntoTheForm)
{
    ASSERT_TRUE(open(kPit5));
    const QStringList scripts = printScripts();
    ASSERT_EQ(scripts.size(), 3);
    EXPECT_EQ(form->PrintPopupMenu()->actions().at(0)->text(), QStringLiteral("PIT-5 (czysta kartka A4)"));
    EXPECT_EQ(form->PrintPopupMenu()->actions().at(1)->text(), QStringLiteral("PIT-5 (nadruk na urzędowy formularz)"));
    // Quarterly payment and the ledger comparison are on, so the check can show that box 66 is
    // crossed once and the 900 boxes print nowhere.
    form->LoadFieldValues(fieldValuesText(with(kPit5Values, {QStringLiteral("66=1"), QStringLiteral("900=1"), QStringLiteral("955=946")})));
    form->Recalculate();
    const TPrinted plain = printRecorded(scripts.at(0), form->GetFieldValues());
    const TPrinted values = printRecorded(scripts.at(1), form->GetFieldValues());
    ASSERT_EQ(plain.texts.size(), 2);
    ASSERT_EQ(values.texts.size(), 2);
    const struct
    {
        int page;
        const char *text;
    } expected[] = {
        {0, "PIT-5"}, {0, "4. Miesiąc - rok"}, {0, "03-2007"}, {0, "Żółtowski"}, {0, "C. DOCHÓD ZE ŹRÓDEŁ PRZYCHODÓW (narastająco od początku roku)"},
        {0, "36 000,00"}, {0, "24 000,00"}, {0, "2 400,00"}, {0, "21 600"}, {0, "3 531,46"},
        {1, "E. ODLICZENIA OD PODATKU I ZALICZKA"}, {1, "585,00"}, {1, "2 946,46"}, {1, "946"}, {1, "2 946,00"},
        {1, "66. Podatnik wpłaca zaliczki kwartalnie"},
    };
    for (const auto &e : expected) {
        const QString t = QString::fromUtf8(e.text);
        EXPECT_TRUE(plain.texts[e.page].contains(t)) << "page " << e.page + 1 << ": " << e.text;
    }
    // The quarterly box is crossed; the ledger's figures kept for comparison are no part
    // of the declaration and print nowhere.
    EXPECT_EQ(plain.texts[1].count(QStringLiteral("X")), 1);
    // The quarterly cross is a value, so the values-only second sheet carries it too.
    EXPECT_EQ(values.texts[1].count(QStringLiteral("X")), 1);
    for (const QStringList &page : plain.texts) {
        EXPECT_FALSE(page.contains(QStringLiteral("Dane pobrane z księgi")));
        EXPECT_FALSE(page.contains(QStringLiteral("900. Dane pobrane z księgi")));
    }
    for (const auto &[page, text] : {std::pair{0, QStringLiteral("03-2007")}, std::pair{0, QStringLiteral("3 531,46")},
                                     std::pair{1, QStringLiteral("2 946,46")}}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(positionOf(values, page, text).isNull());
        EXPECT_EQ(positionOf(values, page, text), positionOf(plain, page, text));
    }
    // Values-only sheets carry no text containing "ZALICZKA" or "Podatek", so the part headings
    // and tax labels stay off them.
    for (const QStringList &page : values.texts) {
        for (const QString &t : page)
            EXPECT_FALSE(t.contains(QLatin1String("ZALICZKA")) || t.contains(QLatin1String("Podatek"))) << t.toStdString();
    }
    QFile file(scripts.at(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("(?m)^PAGE 0,0\r?$"))), 2);
}

// A PIT-5 record of the ledger (layout 15): one business source with revenue in series B
// and costs in series C, the social contributions, the health contributions and the
// advances due for the earlier months; the taxpayer's texts and the payment kind.
QByteArray pit5Record(const QString &nip, double revenue, double cost, bool quarterly)
{
    // Texts at 20 (office, up to 70 characters), 91 (NIP), 105 and 137 (names), the date at 160,
    // and address texts from 164, the last at 164 + 116 = 280.
    TLedgerRecord r(13952);
    r.text(91, 13, nip).text(20, 70, QStringLiteral("Urząd Skarbowy Łódź-Polesie")).text(105, 31, QStringLiteral("Żółtowski"));
    r.text(137, 22, QStringLiteral("Jan")).date(160, 1, 2, 1960);
    r.text(164, 18, QStringLiteral("łódzkie")).text(164 + 116, 26, QStringLiteral("Łódź"));
    // Twelve 8-byte slots per series: revenue from 1316 (1212 + 104) to 1404, costs from 1420 to
    // 1508, then fixed amounts from 10514 and 12238. Every month gets the same figures.
    for (int k = 1; k <= 12; ++k) {
        r.amount(1212 + 104 + 8 * (k - 1), revenue);
        r.amount(1212 + 208 + 8 * (k - 1), cost);
        r.amount(10514 + 8 * (k - 1), 800);
        r.amount(12238 + 8 * (k - 1), 195);
    }
    // Only slot 2, at byte 12848, of the series from 12832 is set.
    r.amount(12832 + 8 * 2, 2000); // advances due for January and February, as of March
    // Byte 13943 is 1 for quarterly and 0 otherwise; byte 13929 is written 0.
    r.byte(13929, 0).byte(13943, quarterly ? 1 : 0);
    return r.bytes();
}

// The form's own rules against the version-15 importer: the figures it takes as input give,
// by the form's arithmetic, the income, base, tax and advance the importer computed.
TEST_F(PitForms, Pit5AgreesWithTheLedgersComputation)
{
    if (!importerInstalled(QStringLiteral("TLDGpit5_15")))
        GTEST_SKIP() << "TLDGpit5_15 is not installed";
    ASSERT_TRUE(open(kPit5));
    const struct
    {
        const char *name;
        double revenue, cost;
        bool quarterly;
        int month;
        const char *advance;
    } cases[] = {
        {"first bracket, March", 12000, 4000, false, 3, "946.00"},
        {"third bracket, March", 60000, 20000, false, 3, "30555.00"},
        {"quarterly, March", 12000, 4000, true, 3, "946.00"},
        {"quarterly, February", 12000, 4000, true, 2, "0.00"},
        {"a loss", 3000, 4000, false, 3, "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory per case, so no record of an earlier case is read.
        TTestDir dir;
        const QString company = writeCompany(dir);
        dir.write(QStringLiteral("ldg/firma1/2007P5.13"), pit5Record(QStringLiteral("1234563218"), c.revenue, c.cost, c.quarterly));
        // The importer runs directly, with the NIP, year and month set on the command line instead
        // of through the import script.
        const TCliRun r = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGpit5_15"), QStringLiteral("--company"), company,
                                        QStringLiteral("--set"), QStringLiteral("NIP=123-456-32-18"), QStringLiteral("--set"),
                                        QStringLiteral("Year=2007"), QStringLiteral("--set"), QStringLiteral("Month=%1").arg(c.month)});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QMap<int, QString> ledger = importLines(r.out);
        // The advance is asserted first, so the form is compared only once the importer gave the
        // expected result.
        ASSERT_EQ(ledger.value(55), QString::fromUtf8(c.advance));

        // Loading an empty text clears the form between cases; then only the importer's input
        // boxes are set.
        form->LoadFieldValues(QString());
        for (int n : {4, 19, 20, 23, 24, 31, 32, 34, 35, 38, 40, 41, 43, 45, 48, 49, 50, 52, 54, 59, 60})
            form->SetFieldText(n, ledger.value(n));
        form->SetFieldText(66, ledger.value(2));
        form->Recalculate();
        // The computed boxes are compared as numbers within 0.005, because the importer writes two
        // decimals ("946.00") where the form drops them ("946").
        for (int n : {33, 44, 46, 53, 55, 62}) {
            SCOPED_TRACE(n);
            EXPECT_NEAR(text(n).toDouble(), ledger.value(n).toDouble(), 0.005) << text(n).toStdString() << " / " << ledger.value(n).toStdString();
        }
    }
}

TEST_F(PitForms, Pit5ImportsTheMonthFromTheLedger)
{
    if (!importerInstalled(QStringLiteral("TLDGCompanyData")) || !importerInstalled(QStringLiteral("TLDGpit5_15")))
        GTEST_SKIP() << "TLDGCompanyData or TLDGpit5_15 is not installed";
    TTestDir dir;
    const QString company = writeCompany(dir);
    dir.write(QStringLiteral("ldg/firma1/2007P5.13"), pit5Record(QStringLiteral("1234563218"), 12000, 4000, false));
    // The third entry of the month menu: March.
    const TCliRun r = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit5.imp"), QStringLiteral("--company"),
                                    company, QStringLiteral("--answer"), QStringLiteral("3")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QMap<int, QString> lines = importLines(r.out);
    // Box 1 keeps the undashed NIP as the record holds it, unlike the PIT-11 and PIT-28 imports.
    EXPECT_EQ(lines.value(1), QStringLiteral("1234563218"));
    EXPECT_EQ(lines.value(4), QStringLiteral("03-2007"));
    EXPECT_EQ(lines.value(5), QStringLiteral("Urząd Skarbowy Łódź-Polesie"));
    EXPECT_EQ(lines.value(6), QStringLiteral("Żółtowski"));
    EXPECT_EQ(lines.value(8), QStringLiteral("01.02.1960"));
    EXPECT_EQ(lines.value(9), QStringLiteral("łódzkie"));
    EXPECT_EQ(lines.value(15), QStringLiteral("Łódź"));
    EXPECT_EQ(lines.value(18), QStringLiteral("POLSKA"));
    EXPECT_EQ(lines.value(19), QStringLiteral("36000"));
    // 900=1 and 955=946 carry the ledger's own advance, so Recalculate compares against it. The
    // error list stays empty because the form also computes 946.
    EXPECT_EQ(lines.value(900), QStringLiteral("1"));
    EXPECT_EQ(lines.value(955), QStringLiteral("946"));

    ASSERT_TRUE(open(kPit5));
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        form->SetFieldText(it.key(), it.value());
    form->Recalculate();
    EXPECT_EQ(text(55), QStringLiteral("946"));
    EXPECT_EQ(errors(), QString());

    // A partnership declares nothing under its own NIP: the taxpayer is then picked among
    // the owners, and his declaration comes.
    TTestDir partnership;
    // The company's INI NIP has no PIT-5 record here. The only record is under the owner's NIP
    // 5260250274 and marked quarterly, so the import must reach it through the owner picked by the
    // second answer.
    const QString firm = writeCompany(partnership, kCompanyIni);
    partnership.write(QStringLiteral("ldg/firma1/dane_pr8.rek"),
                      personRecord(9, true, QStringLiteral("526-025-02-74"), QString(), QStringLiteral("Kowalski"), QStringLiteral("Adam"), {}));
    partnership.write(QStringLiteral("ldg/firma1/2007P5.13"), pit5Record(QStringLiteral("5260250274"), 12000, 4000, true));
    const TCliRun partner = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit5.imp"), QStringLiteral("--company"), firm,
                                          QStringLiteral("--answer"), QStringLiteral("3"), QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(partner.status, 0) << partner.err.toStdString();
    const QMap<int, QString> partnerLines = importLines(partner.out);
    EXPECT_EQ(partnerLines.value(1), QStringLiteral("5260250274"));
    EXPECT_EQ(partnerLines.value(4), QStringLiteral("03-2007"));
    // 66 = 1 follows from the quarterly byte of the owner's record.
    EXPECT_EQ(partnerLines.value(66), QStringLiteral("1"));
    EXPECT_EQ(partnerLines.value(955), QStringLiteral("946"));
}

} // namespace

// A form computes for the period its edition covers and for no other: the error names the
// edition and its years, and every computed box stays 0, so no declaration of another year
// goes out with this year's rates.
TEST_F(PitForms, EachPitFormComputesNothingOutsideItsEdition)
{
    // id refers to the constant at namespace scope. computed lists the boxes that must be non-zero
    // in the edition's year and zero outside it; 315 is month(1, 15).
    const struct
    {
        const QString &id;
        QStringList values;
        const char *period; // the same document in a year the edition does not cover
        QList<int> computed;
    } forms[] = {
        {kPit11, kPit11Values, "4=2008", {27, 51, 53, 54}},
        {kPit28, pit28Values(), "4=2026", {315, 1512, 1501, 22, 25, 28, 31, 33, 36, 39, 40, 42, 43, 44}},
        {kPit5, kPit5Values, "4=03-2026", {21, 27, 29, 33, 44, 46, 47, 53, 55, 56, 62}},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.period);
        ASSERT_TRUE(open(f.id));
        form->LoadFieldValues(fieldValuesText(f.values));
        form->Recalculate();
        // The in-year run must be error-free and fill every listed box, so zeros after the period
        // change come from the edition check and not from the data.
        ASSERT_EQ(errors(), QString());
        for (int n : f.computed)
            EXPECT_NE(text(n).toDouble(), 0) << n << " is computed in the edition's year";
        // with() changes only box 4, for example 4=2007 to 4=2008, and keeps every other value.
        form->LoadFieldValues(fieldValuesText(with(f.values, {QString::fromUtf8(f.period)})));
        form->Recalculate();
        const QStringList shown = errors().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Exactly one message is expected, and it must name the edition and 2007.
        ASSERT_EQ(shown.size(), 1) << errors().toStdString();
        EXPECT_TRUE(shown.first().contains(QLatin1String("w wydaniu")) && shown.first().contains(QLatin1String("2007")))
            << shown.first().toStdString();
        for (int n : f.computed)
            EXPECT_EQ(text(n).toDouble(), 0) << n;
    }
}

// The document list tells documents apart by the person in full and the period.
TEST_F(PitForms, DescriptionsNameThePersonInFullAndThePeriod)
{
    const struct
    {
        const QString &id;
        QStringList values;
        const char *description1, *description2, *description3;
    } forms[] = {
        {kPit11, kPit11Values, "Kowalska Anna", "2007", "Usługi Budowlane Żółtowski Sp. z o.o."},
        {kPit28, pit28Values(), "Żółtowski Jan", "2007", ""},
        {kPit5, kPit5Values, "Żółtowski Jan", "03-2007", ""},
    };
    // Descriptions 1 to 3 are read after Recalculate. PIT-28 and PIT-5 have an empty third
    // description.
    for (const auto &f : forms) {
        ASSERT_TRUE(open(f.id));
        form->LoadFieldValues(fieldValuesText(f.values));
        form->Recalculate();
        // Description 1 gives the surname, a space, then the first name, as typed in the form's
        // name boxes.
        EXPECT_EQ(form->Description(1), QString::fromUtf8(f.description1));
        EXPECT_EQ(form->Description(2), QString::fromUtf8(f.description2));
        EXPECT_EQ(form->Description(3), QString::fromUtf8(f.description3));
    }
}

// ------------------------------------------------------------------ every shipped layout

// Every form of the installed catalogue, built offscreen as the program builds it: no
// label, check box, radio button, button or frame caption is wider than its control (the
// fonts here are the metric twins of the layouts' Windows fonts, so what is cut here is cut
// for the user). Each cut text is reported with its form and control.
TEST_F(PitForms, ShippedLayoutsCutNoText)
{
    // Collects every customform id under each forms element. At least seven are expected, more
    // than the three PIT forms.
    TMSXMLParser catalogue;
    catalogue.setFileName(AppDir() + QStringLiteral("forms.xml"));
    ASSERT_TRUE(catalogue.load() && catalogue.document());
    QStringList ids;
    for (const auto &node : catalogue.document()->children) {
        if (!node->isElement(QStringLiteral("forms")))
            continue;
        for (const auto &child : node->children)
            if (child->isElement(QStringLiteral("customform")))
                ids << child->attribute(QStringLiteral("id"));
    }
    ASSERT_GE(ids.size(), 7);
    for (const QString &id : ids) {
        SCOPED_TRACE(id.toStdString());
        // open() uses the same registration as the PIT checks, so every class in the catalogue
        // must be registered in SetUp for this to pass.
        TZeltoCalculatedForm *opened = open(id);
        ASSERT_NE(opened, nullptr);
        QWidget *window = opened;
        const QString title = catalogueEntry(id).value(QStringLiteral("description"));
        // The screenshot is named by the description's first word: a description starting "PIT-11
        // " gives "layout_PIT-11".
        SaveScreenshot(window, QStringLiteral("layout_") + QString(title).section(u' ', 0, 0));
        int checked = 0;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // isHidden is true only for a widget hidden itself, so a widget whose parent is hidden
            // but which was never hidden itself is still measured.
            if (w->isHidden())
                continue;
            QString text;
            int needed = 0;
            // The check box and radio button branches come before the generic button branch
            // because both are QAbstractButtons too. Their size hints include the indicator.
            // Wrapping, empty and picture labels are skipped, since they have no single line of
            // text that could be cut.
            if (auto *label = qobject_cast<QLabel *>(w)) {
                if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
                    continue;
                text = label->text();
                needed = label->sizeHint().width();
            } else if (auto *box = qobject_cast<QCheckBox *>(w); box && !box->text().isEmpty()) {
                text = box->text();
                needed = box->sizeHint().width();
            } else if (auto *radio = qobject_cast<QRadioButton *>(w); radio && !radio->text().isEmpty()) {
                text = radio->text();
                needed = radio->sizeHint().width();
            } else if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty()
                                                                        && !qobject_cast<QToolButton *>(w)) {
                text = button->text();
                // The text's advance without the '&' mnemonic markers, plus 6 pixels; tool buttons
                // are left out by the condition above.
                needed = button->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 6;
            } else if (auto *group = qobject_cast<QGroupBox *>(w); group && !group->title().isEmpty()) {
                text = group->title();
                // A group box title gets its advance without '&' markers plus 16 pixels.
                needed = group->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 16;
            } else {
                continue;
            }
            // checked counts the measured widgets, so a form where every control was skipped fails
            // the check below.
            ++checked;
            EXPECT_LE(needed, w->width()) << title.toStdString() << ": " << w->metaObject()->className() << " "
                                          << w->objectName().toStdString() << " \"" << text.toStdString() << "\" needs "
                                          << needed << " px of " << w->width();
        }
        EXPECT_GT(checked, 0) << title.toStdString();
        // The window is hidden before the next id is opened, so only one layout is shown at a
        // time.
        opened->hide();
    }
}
