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

const QString kPit11 = QStringLiteral("{7286DD63-E168-4C0E-850A-1A19378DD6A0}");
const QString kPit28 = QStringLiteral("{9B9A5825-4696-403B-99DC-417453A1B490}");
const QString kPit5 = QStringLiteral("{2B1D810C-D79E-4D53-9C67-316C586241A6}");
const QString kPit11of2025 = QStringLiteral("{10EBAD56-E84F-4C23-9247-F5708FC3AEDB}");
const QString kPit37of2025 = QStringLiteral("{40653569-6BC6-4242-A191-58BDBA4B8463}");
const QString kPit28of2025 = QStringLiteral("{EA4C5C92-7B76-4F3F-9D51-A98CD920CDF8}");
const QString kTaxTransfer = QStringLiteral("{6748A325-CB36-4757-BE73-470E3A0B7984}");

// The attributes of the installed catalogue's "customform" entry with this id.
QMap<QString, QString> catalogueEntry(const QString &id)
{
    TMSXMLParser catalogue;
    catalogue.setFileName(AppDir() + QStringLiteral("forms.xml"));
    QMap<QString, QString> attributes;
    if (!catalogue.load() || !catalogue.document())
        return attributes;
    for (const auto &node : catalogue.document()->children) {
        if (!node->isElement(QStringLiteral("forms")))
            continue;
        for (const auto &child : node->children) {
            if (!child->isElement(QStringLiteral("customform")) || child->attribute(QStringLiteral("id")) != id)
                continue;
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
    for (const auto &child : node->children) {
        if (!child->isElement(QStringLiteral("form")))
            continue;
        const QString here = path + QLatin1Char('/') + child->attribute(QStringLiteral("description"));
        if (!child->attribute(QStringLiteral("DocumentType")).isEmpty())
            out.insert(here, child->attribute(QStringLiteral("DocumentType")));
        listEntries(child.get(), here, out);
    }
}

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

struct TPrinted
{
    QList<QStringList> texts;                // the texts of each page
    QList<QList<QPair<QString, QPointF>>> at; // each page's texts with their positions
};

// Runs a print script the way the print manager does: every line of the field values
// becomes the parameter of its number.
TPrinted printRecorded(const QString &script, const QString &fieldValues)
{
    TScriptPrinter printer;
    printer.setScriptFile(script);
    printer.Engine().setOutputMode(TMWPrintObject::omRecordOnly);
    printer.Engine().setShowProgress(false);
    for (const QString &line : fieldValues.split(QStringLiteral("\r\n"))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).toInt() > 0)
            printer.AddParam(line.left(eq).toInt(), line.mid(eq + 1));
    }
    printer.Print();
    static const QRegularExpression text(QStringLiteral(R"re(^text (\S+) (\S+) "(.*)"$)re"));
    TPrinted printed;
    for (const QString &line : printer.Engine().Dump()) {
        if (line.startsWith(QLatin1String("page "))) {
            printed.texts.append(QStringList());
            printed.at.append(QList<QPair<QString, QPointF>>());
        } else if (const QRegularExpressionMatch m = text.match(line); m.hasMatch() && !printed.texts.isEmpty()) {
            printed.texts.last() << m.captured(3).trimmed();
            printed.at.last().append({m.captured(3).trimmed(), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble())});
        }
    }
    return printed;
}

// Where a text was printed on a page; a null point when it was not.
QPointF positionOf(const TPrinted &printed, int page, const QString &text)
{
    if (page >= printed.at.size())
        return {};
    for (const auto &t : printed.at[page])
        if (t.first == text)
            return t.second;
    return {};
}

QString fieldValuesText(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}


// ------------------------------------------------------------------ a small ledger tree

// Polish letters of the ledger's default code page (Mazovia), enough for the names used here.
QByteArray mazovia(const QString &text)
{
    static const QString letters = QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ");
    static const unsigned char bytes[] = {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA7, 0xA6,
                                          0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA1, 0xA0};
    QByteArray out;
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
    explicit TLedgerRecord(int size) : m_bytes(size, '\0') {}
    // text[capacity]: a length byte and the characters.
    TLedgerRecord &text(int offset, int capacity, const QString &value)
    {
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
        m_bytes[offset] = char(value & 0xFF);
        m_bytes[offset + 1] = char((value >> 8) & 0xFF);
        return *this;
    }
    TLedgerRecord &id(int offset, qint64 value)
    {
        for (int i = 0; i < 8; ++i)
            m_bytes[offset + i] = char((quint64(value) >> (8 * i)) & 0xFF);
        return *this;
    }
    TLedgerRecord &amount(int offset, double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        return id(offset, qint64(bits));
    }
    TLedgerRecord &date(int offset, int day, int month, int year)
    {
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
    TLedgerRecord r(2048);
    r.id(0, id).word(9, owner ? 1 : 0).text(14, 13, nip).text(28, 11, pesel).text(40, 31, surname).text(72, 22, firstName);
    r.date(164, 14, 5, 1944);
    static const int offsets[] = {0, 19, 42, 69, 100, 108, 116, 143, 150};
    static const int capacities[] = {18, 22, 26, 30, 7, 7, 26, 6, 26};
    for (int i = 0; i < address.size() && i < 9; ++i)
        r.text(584 + offsets[i], capacities[i], address.at(i));
    return r.bytes();
}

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
    dir.write(QStringLiteral("ldg/firma1/firmatxt.ini"), mazovia(QString::fromUtf8(ini)));
    return dir.path() + QStringLiteral("ldg/firma1/");
}

// Whether papyra-cli knows the importer class (the ledger importers come with their own
// library; until then the import scripts cannot be run end to end).
bool importerInstalled(const QString &className)
{
    const TCliRun r = RunPapyraCli({QStringLiteral("importer"), className});
    return !r.err.contains(QStringLiteral("Nieznany importer"));
}

// The lines an import script gives the form, as number -> value.
QMap<int, QString> importLines(const QString &out)
{
    QMap<int, QString> lines;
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
        const QMap<QString, QString> entry = catalogueEntry(id);
        if (entry.isEmpty())
            return nullptr;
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
        form = qobject_cast<TZeltoCalculatedForm *>(factory->GetFormByID(id));
        if (form) {
            // Showing the form finds its hint and error controls and its print entries.
            form->show();
            QApplication::processEvents();
        }
        return form;
    }

    QString errors() { return form->ControlValueSetter()->GetControlValue(form->ErrorControl()); }
    QString text(int n) { return form->GetFieldText(n); }

    // The print entries of the form's print menu: the plain-paper script first, the
    // values-only script second.
    QStringList printScripts()
    {
        QStringList scripts;
        for (const QAction *a : form->PrintPopupMenu()->actions())
            scripts << a->data().toString();
        return scripts;
    }

    TZeltoFormList list;
    std::unique_ptr<TZeltoFormsFactory> factory;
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
    ASSERT_TRUE(open(kPit11));
    EXPECT_EQ(form->Title(), QStringLiteral("PIT-11 Informacja o dochodach oraz pobranych zaliczkach"));
    EXPECT_EQ(form->Category(), QStringLiteral("PIT2007"));
    EXPECT_TRUE(form->inherits("TPit2007Form"));
    EXPECT_EQ(form->PageCount(), 2);
    // Every box of the form but the office's own (2, 3) is a field.
    for (int n = 4; n <= 59; ++n)
        EXPECT_TRUE(form->FindField(n)) << n;
    EXPECT_TRUE(form->FindField(1));
    EXPECT_FALSE(form->FindField(2));
    EXPECT_EQ(documentLists().value(QStringLiteral("/Dokumenty/Deklaracje PIT/PIT-11 (2007)")), kPit11);
    EXPECT_TRUE(QFileInfo(AppDir() + QStringLiteral("help/pit11.html")).isFile());
    EXPECT_TRUE(QFileInfo(AppDir() + QStringLiteral("Forms/pit11.imp")).isFile());
}

TEST_F(PitForms, Pit11ComputesIncomeAndTotals)
{
    ASSERT_TRUE(open(kPit11));
    form->LoadFieldValues(fieldValuesText(kPit11Values));
    form->Recalculate();
    EXPECT_EQ(text(27), QStringLiteral("34665"));
    EXPECT_EQ(text(45), QStringLiteral("800.08"));
    EXPECT_EQ(text(51), QStringLiteral("38200.6"));  // 36000 + 1200.5 + 1000.10
    EXPECT_EQ(text(52), QStringLiteral("1535.02"));
    EXPECT_EQ(text(53), QStringLiteral("36665.58")); // the benefits count whole
    EXPECT_EQ(text(54), QStringLiteral("3070"));
    EXPECT_EQ(errors(), QString());
}

TEST_F(PitForms, Pit11ReportsEachFault)
{
    ASSERT_TRUE(open(kPit11));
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
        const QString number = change.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        values.removeIf([&](const QString &l) { return l.startsWith(number); });
        values << change;
        form->LoadFieldValues(fieldValuesText(values));
        form->Recalculate();
        const QStringList shown = errors().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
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
    const QStringList scripts = printScripts();
    ASSERT_EQ(scripts.size(), 3);
    EXPECT_EQ(form->PrintPopupMenu()->actions().at(0)->text(), QStringLiteral("PIT-11 (czysta kartka A4)"));
    EXPECT_EQ(form->PrintPopupMenu()->actions().at(1)->text(), QStringLiteral("PIT-11 (nadruk na urzędowy formularz)"));
    form->LoadFieldValues(fieldValuesText(kPit11Values));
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
        EXPECT_FALSE(positionOf(values, page, text).isNull());
        EXPECT_EQ(positionOf(values, page, text), positionOf(plain, page, text));
    }
    EXPECT_EQ(values.texts[0].count(QStringLiteral("X")), 2);
    for (const QStringList &page : values.texts) {
        for (const QString &t : page)
            EXPECT_FALSE(t.contains(QLatin1String("D. INFORMACJA")) || t.contains(QLatin1String("Identyfikator"))) << t.toStdString();
    }
    // Every sheet starts with a PAGE line of its own offsets, ready for the calibration.
    QFile file(scripts.at(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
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
    dir.write(QStringLiteral("ldg/firma1/dane_pr8.rek"),
              personRecord(7, false, QStringLiteral("526-025-02-74"), QStringLiteral("44051401359"), QStringLiteral("Kowalska"),
                           QStringLiteral("Anna"), address)
                  + personRecord(8, true, QStringLiteral("123-456-32-18"), QString(), QStringLiteral("Żółtowski"),
                                 QStringLiteral("Jan"), address));
    TLedgerRecord pit11(1024);
    pit11.id(0, 7).date(8, 1, 1, 2007).date(12, 31, 12, 2007);
    const auto cell = [](int row, int column) { return 18 + (row * 8 + column - 1) * 8; };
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
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        form->SetFieldText(it.key(), it.value());
    form->SetFieldText(5, QStringLiteral("Urząd Skarbowy Łódź-Polesie"));
    form->SetFieldText(6, QStringLiteral("0"));
    form->Recalculate();
    EXPECT_EQ(text(25), QStringLiteral("36000"));
    EXPECT_EQ(text(27), QStringLiteral("34665"));
    EXPECT_EQ(text(51), QStringLiteral("37200.5"));
    EXPECT_EQ(text(54), QStringLiteral("2926"));
    EXPECT_EQ(text(56), QStringLiteral("2311.2"));
    EXPECT_EQ(errors(), QString());

    // The second menu entry lists the owners too: the owner, who has no PIT-11 record of
    // the year, comes with his data and zero amounts.
    const TCliRun anyone = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit11.imp"), QStringLiteral("--company"),
                                         company, QStringLiteral("--answer"), QStringLiteral("2"), QStringLiteral("--answer"), QStringLiteral("2")});
    ASSERT_EQ(anyone.status, 0) << anyone.err.toStdString();
    const QMap<int, QString> ownerLines = importLines(anyone.out);
    EXPECT_EQ(ownerLines.value(10), QStringLiteral("123-456-32-18"));
    EXPECT_EQ(ownerLines.value(12), QStringLiteral("Żółtowski"));
    EXPECT_EQ(ownerLines.value(25), QStringLiteral("0"));
    EXPECT_EQ(ownerLines.value(1), QStringLiteral("123-456-32-18"));

    // A payer who is a natural person: the owner's name and birth date.
    writeCompany(dir, kOwnerCompanyIni);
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
    return 200 + 100 * m + k;
}

// A year of a lump-sum taxpayer: revenue at 8.5% and 3% every month, contributions and
// payments; plus the identification.
QStringList pit28Values()
{
    QStringList values = {QStringLiteral("1=123-456-32-18"), QStringLiteral("4=2007"), QStringLiteral("5=Urząd Skarbowy Łódź-Polesie"),
                          QStringLiteral("6=0"), QStringLiteral("7=Żółtowski"), QStringLiteral("8=Jan"), QStringLiteral("9=01.02.1960")};
    for (int m = 1; m <= 12; ++m) {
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
    for (int n = 4; n <= 47; ++n)
        EXPECT_TRUE(form->FindField(n)) << n;
    for (int m = 1; m <= 13; ++m)
        for (int k : {1, 2, 3, 10, 11, 12, 13, 14, 15})
            EXPECT_TRUE(form->FindField(month(m, k))) << month(m, k);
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
    EXPECT_EQ(text(1512), QStringLiteral("127819.5"));
    EXPECT_EQ(text(1514), QStringLiteral("24078"));
    EXPECT_EQ(text(1501), QStringLiteral("8406"));
    // C: revenue by rate; D: the deductions; E: what is left at each rate in whole złoty,
    // the deductions taken from the highest rate with revenue; F: the lump sum of each rate.
    EXPECT_EQ(text(22), QStringLiteral("127819.5"));
    EXPECT_EQ(text(25), QStringLiteral("151897.5"));
    EXPECT_EQ(text(28), QStringLiteral("8406"));
    EXPECT_EQ(text(31), QStringLiteral("119414")); // 127819.50 - 8406 = 119413.50, up to whole złoty
    EXPECT_EQ(text(33), QStringLiteral("24078"));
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
    values << QStringLiteral("27=125000");
    form->LoadFieldValues(fieldValuesText(values));
    form->Recalculate();
    EXPECT_EQ(text(31), QStringLiteral("0"));
    EXPECT_EQ(text(33), QStringLiteral("18492")); // 24078 - (133406 - 127819.50)
    EXPECT_EQ(text(42), QStringLiteral("0"));     // 554.76 of lump sum, less 2346 of contributions
    EXPECT_EQ(text(45), QStringLiteral("8400"));
    EXPECT_EQ(errors(), QStringLiteral("Poz. 40: składki zdrowotne odlicza się tylko do wysokości ryczałtu (poz. 39); nadwyżka przepada.\r\n"));
}

TEST_F(PitForms, Pit28ReportsEachFault)
{
    ASSERT_TRUE(open(kPit28));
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
        EXPECT_EQ(errors(), QString::fromUtf8(c.message) + QStringLiteral("\r\n"));
    }
}

TEST_F(PitForms, Pit28PrintsOnPlainPaperAndOntoTheForm)
{
    ASSERT_TRUE(open(kPit28));
    const QStringList scripts = printScripts();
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
    dir.write(QStringLiteral("ldg/firma1/dane_pr8.rek"),
              personRecord(8, true, QStringLiteral("123-456-32-18"), QString(), QStringLiteral("Żółtowski"), QStringLiteral("Jan"), address));
    // The lump-sum record: the NIP (without dashes, as the ledger may keep it) and the month
    // blocks; 8.5% revenue at 26, 3% at 10, contributions at 380 and 388, payment at 396.
    TLedgerRecord lumpSum(13952);
    lumpSum.text(91, 13, QStringLiteral("1234563218"));
    for (int m = 1; m <= 12; ++m) {
        const int block = 393 + 490 * (m - 1);
        lumpSum.word(block, 850).amount(block + 26, 10000 + m * 100.25).amount(block + 10, 2000 + m);
        lumpSum.amount(block + 380, 700.5).amount(block + 388, 195.5).amount(block + 396, 700);
        lumpSum.amount(block + 50, 12000 + m * 101.25);
    }
    dir.write(QStringLiteral("ldg/firma1/2007_p28.rek"), lumpSum.bytes());

    const TCliRun r = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit28.imp"), QStringLiteral("--company"),
                                    company, QStringLiteral("--answer"), QStringLiteral("1"), QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QMap<int, QString> lines = importLines(r.out);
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
    EXPECT_EQ(text(25), QStringLiteral("151897.5"));
    EXPECT_EQ(text(42), QStringLiteral("8527"));
    EXPECT_EQ(text(44), QStringLiteral("127"));
    EXPECT_EQ(errors(), QString());

    // A partner of a partnership (the second menu entry): the same taxpayer picked among the
    // owners, then confirmed; the statement comes from his lump-sum record alike.
    const TCliRun partner = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit28.imp"), QStringLiteral("--company"),
                                          company, QStringLiteral("--answer"), QStringLiteral("2"), QStringLiteral("--answer"),
                                          QStringLiteral("1"), QStringLiteral("--answer"), QStringLiteral("1")});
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
    for (int n : {1, 4, 5, 6, 7, 8, 9, 17, 18, 19, 30, 31, 35, 37, 40, 41, 43, 47, 48, 52, 53, 56, 59, 60, 62, 66, 67, 900, 933, 962})
        EXPECT_TRUE(form->FindField(n)) << n;
    EXPECT_EQ(documentLists().value(QStringLiteral("/Dokumenty/Deklaracje PIT/PIT-5 (2007)")), kPit5);
    EXPECT_TRUE(QFileInfo(AppDir() + QStringLiteral("help/pit5.html")).isFile());
}

TEST_F(PitForms, Pit5ComputesTheAdvanceByThe2007Scale)
{
    ASSERT_TRUE(open(kPit5));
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form->LoadFieldValues(fieldValuesText(with(kPit5Values, c.changes)));
        form->Recalculate();
        EXPECT_EQ(text(46), QString::fromUtf8(c.base));
        EXPECT_EQ(text(47), QString::fromUtf8(c.tax));
        EXPECT_EQ(text(53), QString::fromUtf8(c.afterDeductions));
        EXPECT_EQ(text(55), QString::fromUtf8(c.advance));
        EXPECT_EQ(text(62), QString::fromUtf8(c.toPay));
        EXPECT_EQ(errors(), QString());
    }
    form->LoadFieldValues(fieldValuesText(with(kPit5Values, {QStringLiteral("19=10000"), QStringLiteral("45=30000")})));
    form->Recalculate();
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        form->LoadFieldValues(fieldValuesText(with(kPit5Values, c.changes)));
        form->Recalculate();
        EXPECT_EQ(errors(), QString::fromUtf8(c.message) + QStringLiteral("\r\n"));
    }
    // The ledger's figures agree: no message; unticking 900 silences a disagreement.
    const QStringList agreeing = {QStringLiteral("900=1"), QStringLiteral("933=24000"), QStringLiteral("944=21600"),
                                  QStringLiteral("946=21600"), QStringLiteral("953=2946.46"), QStringLiteral("955=946"),
                                  QStringLiteral("962=946")};
    form->LoadFieldValues(fieldValuesText(with(kPit5Values, agreeing)));
    form->Recalculate();
    EXPECT_EQ(errors(), QString());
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
    TLedgerRecord r(13952);
    r.text(91, 13, nip).text(20, 70, QStringLiteral("Urząd Skarbowy Łódź-Polesie")).text(105, 31, QStringLiteral("Żółtowski"));
    r.text(137, 22, QStringLiteral("Jan")).date(160, 1, 2, 1960);
    r.text(164, 18, QStringLiteral("łódzkie")).text(164 + 116, 26, QStringLiteral("Łódź"));
    for (int k = 1; k <= 12; ++k) {
        r.amount(1212 + 104 + 8 * (k - 1), revenue);
        r.amount(1212 + 208 + 8 * (k - 1), cost);
        r.amount(10514 + 8 * (k - 1), 800);
        r.amount(12238 + 8 * (k - 1), 195);
    }
    r.amount(12832 + 8 * 2, 2000); // advances due for January and February, as of March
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
        TTestDir dir;
        const QString company = writeCompany(dir);
        dir.write(QStringLiteral("ldg/firma1/2007P5.13"), pit5Record(QStringLiteral("1234563218"), c.revenue, c.cost, c.quarterly));
        const TCliRun r = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGpit5_15"), QStringLiteral("--company"), company,
                                        QStringLiteral("--set"), QStringLiteral("NIP=123-456-32-18"), QStringLiteral("--set"),
                                        QStringLiteral("Year=2007"), QStringLiteral("--set"), QStringLiteral("Month=%1").arg(c.month)});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QMap<int, QString> ledger = importLines(r.out);
        ASSERT_EQ(ledger.value(55), QString::fromUtf8(c.advance));

        form->LoadFieldValues(QString());
        for (int n : {4, 19, 20, 23, 24, 31, 32, 34, 35, 38, 40, 41, 43, 45, 48, 49, 50, 52, 54, 59, 60})
            form->SetFieldText(n, ledger.value(n));
        form->SetFieldText(66, ledger.value(2));
        form->Recalculate();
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
    EXPECT_EQ(lines.value(1), QStringLiteral("1234563218"));
    EXPECT_EQ(lines.value(4), QStringLiteral("03-2007"));
    EXPECT_EQ(lines.value(5), QStringLiteral("Urząd Skarbowy Łódź-Polesie"));
    EXPECT_EQ(lines.value(6), QStringLiteral("Żółtowski"));
    EXPECT_EQ(lines.value(8), QStringLiteral("01.02.1960"));
    EXPECT_EQ(lines.value(9), QStringLiteral("łódzkie"));
    EXPECT_EQ(lines.value(15), QStringLiteral("Łódź"));
    EXPECT_EQ(lines.value(18), QStringLiteral("POLSKA"));
    EXPECT_EQ(lines.value(19), QStringLiteral("36000"));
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
    EXPECT_EQ(partnerLines.value(66), QStringLiteral("1"));
    EXPECT_EQ(partnerLines.value(955), QStringLiteral("946"));
}

// ------------------------------------------------------------------ the 2025 edition

// A field-values text with some lines replaced: every "n=" of the changes replaces its line.
QStringList changed(QStringList values, const QStringList &changes)
{
    for (const QString &change : changes) {
        const QString number = change.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        values.removeIf([&](const QString &l) { return l.startsWith(number); });
        values << change;
    }
    return values;
}

const QStringList kPit37Values = {
    QStringLiteral("1=44051401359"), QStringLiteral("4=2025"), QStringLiteral("5=Urząd Skarbowy Łódź-Bałuty"),
    QStringLiteral("6=0"), QStringLiteral("7=0"), QStringLiteral("8=Kowalska"), QStringLiteral("9=Anna"),
    QStringLiteral("10=14.05.1944"), QStringLiteral("20=85000.49"), QStringLiteral("21=3000"), QStringLiteral("23=5600"),
    QStringLiteral("60=11653.55")};
// The spouse of a joint return.
const QStringList kSpouse = {QStringLiteral("7=1"), QStringLiteral("2=02270803624"), QStringLiteral("11=Kowalski"),
                             QStringLiteral("12=Jan")};

TEST_F(PitForms, Forms2025OpenFromTheCatalogueUnderThe2025Branch)
{
    const struct
    {
        QString id;
        const char *title;
        const char *list;
        const char *files;
        int lastField;
    } forms[] = {
        {kPit11of2025, "PIT-11 Informacja o przychodach oraz pobranych zaliczkach (2025)", "PIT-11 (2025)", "pit11_2025", 50},
        {kPit37of2025, "PIT-37 Zeznanie o wysokości osiągniętego dochodu (2025)", "PIT-37 (2025)", "pit37_2025", 78},
        {kPit28of2025, "PIT-28 Zeznanie o wysokości uzyskanego przychodu (2025)", "PIT-28 (2025)", "pit28_2025", 1219},
    };
    for (const auto &f : forms) {
        SCOPED_TRACE(f.list);
        ASSERT_TRUE(open(f.id));
        EXPECT_EQ(form->Title(), QString::fromUtf8(f.title));
        // The documents are stored as documents of the year 2025, listed in "Wszystkie PIT za 2025".
        EXPECT_EQ(form->Category(), QStringLiteral("PIT2025"));
        EXPECT_GE(form->PageCount(), 2);
        EXPECT_TRUE(form->FindField(1));
        EXPECT_TRUE(form->FindField(f.lastField));
        EXPECT_EQ(documentLists().value(QStringLiteral("/Dokumenty/Deklaracje PIT 2025/") + QString::fromUtf8(f.list)), f.id);
        const QString files = QString::fromUtf8(f.files);
        for (const QString &file : {QStringLiteral("help/%1.html"), QStringLiteral("Forms/%1.imp")})
            EXPECT_TRUE(QFileInfo(AppDir() + file.arg(files)).isFile()) << file.arg(files).toStdString();
    }
    // The 2007 forms stay where they were.
    EXPECT_EQ(documentLists().value(QStringLiteral("/Dokumenty/Deklaracje PIT/PIT-11 (2007)")), kPit11);
}

TEST_F(PitForms, Pit37Of2025ComputesTheTaxByThe2025Scale)
{
    ASSERT_TRUE(open(kPit37of2025));
    const struct
    {
        const char *why;
        QStringList changes;
        QList<QPair<int, const char *>> expected;
    } cases[] = {
        // 30000.49 - 0: the 49 gr are dropped, 65 = 30000; 30000 * 12% - 3600 = 0.
        {"the tax-free amount, 49 gr down", {QStringLiteral("20=30000.49"), QStringLiteral("21="), QStringLiteral("60=")},
         {{64, "30000.49"}, {65, "30000"}, {66, "0"}, {69, "0"}}},
        // 30010.50: 50 gr go up, 65 = 30011; 30011 * 0.12 = 3601.32, - 3600 = 1.32; 69 = 1.
        {"50 gr up", {QStringLiteral("20=30010.50"), QStringLiteral("21="), QStringLiteral("60=")},
         {{65, "30011"}, {66, "1.32"}, {69, "1"}}},
        // 50005 * 0.12 = 6000.60, - 3600 = 2400.60: the tax due rounds up to 2401.
        {"tax due, 60 gr up", {QStringLiteral("20=50005"), QStringLiteral("21="), QStringLiteral("60=")},
         {{66, "2400.6"}, {69, "2401"}}},
        // 120000.49 -> 120000, the last złoty of the first bracket: 14400 - 3600 = 10800.
        {"threshold, below", {QStringLiteral("20=120000.49"), QStringLiteral("21="), QStringLiteral("60=")},
         {{65, "120000"}, {66, "10800"}, {69, "10800"}}},
        // 120000.50 -> 120001: 10800 + 1 * 32% = 10800.32; 69 = 10800.
        {"threshold, above", {QStringLiteral("20=120000.50"), QStringLiteral("21="), QStringLiteral("60=")},
         {{65, "120001"}, {66, "10800.32"}, {69, "10800"}}},
        // 150000 - 3000 - 20565 = 126435; 10800 + 6435 * 0.32 = 10800 + 2059.20 = 12859.20; 69 = 12859;
        // advances 12000: 859 to pay.
        {"second bracket, to pay", {QStringLiteral("20=150000"), QStringLiteral("60=20565"), QStringLiteral("23=12000")},
         {{38, "147000"}, {64, "126435"}, {66, "12859.2"}, {69, "12859"}, {71, "12000"}, {72, "859"}, {73, "0"}}},
        // The base example: 85000.49 - 3000 - 11653.55 = 70346.94 -> 70347; 70347 * 0.12 = 8441.64,
        // - 3600 = 4841.64; 69 = 4842; advances 5600: 758 back; 1.5% of 4842 = 72.63, down to 72.60.
        {"refund and 1.5%", {QStringLiteral("74=0000012345")},
         {{64, "70346.94"}, {65, "70347"}, {66, "4841.64"}, {69, "4842"}, {72, "0"}, {73, "758"}, {75, "72.6"}}},
        // Without a KRS number nothing goes to an organisation.
        {"no KRS", {}, {{69, "4842"}, {75, "0"}}},
        // Joint: 200000 + 40000 = 240000, half 120000 -> 10800, twice 21600 (each alone:
        // 10800 + 80000 * 0.32 = 36400 and 40000 * 0.12 - 3600 = 1200, together 37600).
        {"joint filing", kSpouse + QStringList{QStringLiteral("20=200000"), QStringLiteral("21="), QStringLiteral("60="), QStringLiteral("23="), QStringLiteral("40=40000")},
         {{58, "40000"}, {64, "240000"}, {65, "240000"}, {66, "21600"}, {69, "21600"}}},
        // Joint, odd base: 100001 / 2 = 50000.50; * 0.12 = 6000.06, - 3600 = 2400.06; twice 4800.12; 69 = 4800.
        {"joint filing, half a złoty", kSpouse + QStringList{QStringLiteral("20=100001"), QStringLiteral("21="), QStringLiteral("60="), QStringLiteral("23=")},
         {{65, "100001"}, {66, "4800.12"}, {69, "4800"}}},
        // Joint above the threshold: 300000 / 2 = 150000 -> 10800 + 30000 * 0.32 = 20400; twice 40800.
        {"joint filing, second bracket", kSpouse + QStringList{QStringLiteral("20=150000"), QStringLiteral("21="), QStringLiteral("60="), QStringLiteral("23="), QStringLiteral("40=150000")},
         {{66, "40800"}, {69, "40800"}}},
        // A single parent: 180000 / 2 = 90000 -> 10800 - 3600 = 7200; twice 14400.
        {"single parent", {QStringLiteral("7=2"), QStringLiteral("20=180000"), QStringLiteral("21="), QStringLiteral("60="), QStringLiteral("23=")},
         {{66, "14400"}, {69, "14400"}}},
        // Child relief above the tax: 40000 - 3000 = 37000; 4440 - 3600 = 840; 2224.08 leaves 0 tax
        // and 1384.08 unused; advances 1200 plus 1384.08 = 2584.08 back.
        {"child relief above the tax", {QStringLiteral("20=40000"), QStringLiteral("60="), QStringLiteral("23=1200"), QStringLiteral("67=2224.08")},
         {{66, "840"}, {69, "0"}, {70, "1384.08"}, {72, "0"}, {73, "2584.08"}}},
        // Contributions above the income leave the income at zero, not below.
        {"contributions above the income", {QStringLiteral("20=1000"), QStringLiteral("21="), QStringLiteral("60=1500"), QStringLiteral("23=")},
         {{64, "0"}, {66, "0"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        form->LoadFieldValues(fieldValuesText(changed(kPit37Values, c.changes)));
        form->Recalculate();
        for (const auto &[n, value] : c.expected)
            EXPECT_EQ(text(n), QString::fromUtf8(value)) << "poz. " << n;
    }
}

TEST_F(PitForms, Pit37Of2025ReportsEachFault)
{
    ASSERT_TRUE(open(kPit37of2025));
    form->LoadFieldValues(fieldValuesText(kPit37Values));
    form->Recalculate();
    EXPECT_EQ(errors(), QString());
    form->LoadFieldValues(fieldValuesText(changed(kPit37Values, kSpouse + QStringList{QStringLiteral("40=1000")})));
    form->Recalculate();
    EXPECT_EQ(errors(), QString());

    const struct
    {
        QStringList changes;
        const char *message;
    } cases[] = {
        {{QStringLiteral("4=2024")}, "Poz. 4: ten druk jest wydaniem na rok 2025"},
        {{QStringLiteral("4=2026")}, "Poz. 4: ten druk jest wydaniem na rok 2025"},
        {{QStringLiteral("1=")}, "Poz. 1: podaj PESEL albo NIP podatnika."},
        {{QStringLiteral("1=44051401358")}, "Poz. 1: to nie jest poprawny PESEL ani NIP"},
        {{QStringLiteral("5=")}, "Poz. 5: podaj urząd skarbowy."},
        {{QStringLiteral("6=-1")}, "Poz. 6: zaznacz cel złożenia formularza."},
        {{QStringLiteral("7=-1")}, "Poz. 7: zaznacz sposób opodatkowania."},
        {{QStringLiteral("9=")}, "Poz. 8 i 9: podaj nazwisko i pierwsze imię podatnika."},
        {{QStringLiteral("7=1")}, "Poz. 2, 11 i 12: przy wspólnym opodatkowaniu z małżonkiem"},
        {kSpouse + QStringList{QStringLiteral("2=02270803625")}, "Poz. 2: to nie jest poprawny PESEL ani NIP małżonka"},
        {{QStringLiteral("44=1000")}, "Część B.2, C.2 i D: dane i kwoty małżonka"},
        {{QStringLiteral("7=2"), QStringLiteral("43=100")}, "Część B.2, C.2 i D: dane i kwoty małżonka"},
        {{QStringLiteral("21=85000.50"), QStringLiteral("60=")}, "Część C: koszty uzyskania przychodu są większe od przychodu"},
        {{QStringLiteral("60=82000.50")}, "Poz. 60 i 61: składki na ubezpieczenia społeczne są większe od dochodu"},
        {{QStringLiteral("62=70346.95")}, "Poz. 62 i 63: odliczenia od dochodu są większe"},
        {{QStringLiteral("74=12345")}, "Poz. 74: numer KRS ma 10 cyfr."},
        {{QStringLiteral("10=1944-05-14")}, "Poz. 10: datę urodzenia wpisz w postaci dd.mm.rrrr."},
        {{QStringLiteral("77=1.3.2026")}, "Poz. 77: datę wypełnienia wpisz w postaci dd.mm.rrrr."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.changes.join(QLatin1Char(' ')).toStdString());
        form->LoadFieldValues(fieldValuesText(changed(kPit37Values, c.changes)));
        form->Recalculate();
        const QStringList shown = errors().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(shown.size(), 1) << errors().toStdString();
        EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(c.message))) << shown.first().toStdString();
    }
}

// Both print scripts of a 2025 form: the plain-paper one draws the form and the values on
// its sheets, the values-only one the same values at the same places and nothing else.
void expectPrintsOnPlainPaperAndOntoTheForm(const QStringList &scripts, const QString &fieldValues, const QString &shortTitle,
                                            const QList<std::pair<int, QString>> &values, const QList<std::pair<int, QString>> &labels,
                                            int sheets = 2)
{
    ASSERT_EQ(scripts.size(), 3);
    const TPrinted plain = printRecorded(scripts.at(0), fieldValues);
    const TPrinted onto = printRecorded(scripts.at(1), fieldValues);
    // The third entry, the values-only template the office fits to its paper in the designer,
    // prints the same values.
    EXPECT_TRUE(scripts.at(2).endsWith(QLatin1String("_nadruk.fr3"))) << scripts.at(2).toStdString();
    TTestDir dir;
    dir.write(QStringLiteral("wartosci.txt"), Cp1250::encode(fieldValues));
    const TCliRun rendered = RunPapyraCli({QStringLiteral("template"), scripts.at(2), QStringLiteral("--values"),
                                           dir.file(QStringLiteral("wartosci.txt")), QStringLiteral("--dump")});
    ASSERT_EQ(rendered.status, 0) << rendered.err.toStdString();
    for (const auto &value : values)
        EXPECT_TRUE(rendered.out.contains(QLatin1Char('"') + value.second + QLatin1Char('"'))) << value.second.toStdString();
    ASSERT_EQ(plain.texts.size(), sheets);
    ASSERT_EQ(onto.texts.size(), sheets);
    EXPECT_TRUE(plain.texts[0].contains(shortTitle + QStringLiteral(" - wydruk na czystej kartce, strona 1 z %1").arg(sheets)));
    for (const auto &[page, text] : labels)
        EXPECT_TRUE(plain.texts[page].contains(text)) << "page " << page + 1 << ": " << text.toStdString();
    for (const auto &[page, text] : values) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(positionOf(plain, page, text).isNull());
        EXPECT_EQ(positionOf(onto, page, text), positionOf(plain, page, text));
    }
    for (const auto &[page, text] : labels)
        EXPECT_FALSE(onto.texts[page].contains(text)) << text.toStdString();
    QFile file(scripts.at(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("(?m)^PAGE 0,0\r?$"))), sheets);
}

TEST_F(PitForms, Pit37Of2025PrintsAmountsThePolishWay)
{
    ASSERT_TRUE(open(kPit37of2025));
    EXPECT_EQ(form->PrintPopupMenu()->actions().at(0)->text(), QStringLiteral("PIT-37 (2025) (czysta kartka A4)"));
    EXPECT_EQ(form->PrintPopupMenu()->actions().at(1)->text(), QStringLiteral("PIT-37 (2025) (nadruk na urzędowy formularz)"));
    form->LoadFieldValues(fieldValuesText(changed(kPit37Values, {QStringLiteral("74=0000012345")})));
    form->Recalculate();
    // 85000.49 - 3000 = 82000.49; base 70347, tax 4841.64, due 4842, refund 758, 1.5% 72.60.
    expectPrintsOnPlainPaperAndOntoTheForm(
        printScripts(), form->GetFieldValues(), QStringLiteral("PIT-37 (2025)"),
        {{0, QStringLiteral("44051401359")}, {0, QStringLiteral("Kowalska")}, {0, QStringLiteral("2025")},
         {0, QStringLiteral("85 000,49")}, {0, QStringLiteral("3 000,00")}, {0, QStringLiteral("82 000,49")},
         {0, QStringLiteral("5 600,00")}, {1, QStringLiteral("11 653,55")}, {1, QStringLiteral("70 346,94")},
         {1, QStringLiteral("70 347")}, {1, QStringLiteral("4 841,64")}, {1, QStringLiteral("4 842")},
         {1, QStringLiteral("758,00")}, {1, QStringLiteral("72,60")}, {1, QStringLiteral("0000012345")}},
        {{0, QStringLiteral("PIT-37")}, {0, QStringLiteral("7. Sposób opodatkowania")}, {0, QStringLiteral("C.1. PODATNIK")},
         {1, QStringLiteral("F. OBLICZENIE PODATKU")}, {1, QStringLiteral("65. Podstawa obliczenia podatku (w zł)")}});
}

TEST_F(PitForms, Pit37Of2025TakesAStoredPit11OfTheTaxpayerOrTheSpouse)
{
    if (!importerInstalled(QStringLiteral("TFormImporter")))
        GTEST_SKIP() << "TFormImporter is not installed";
    TTestDir dir;
    const QString db = dir.file(QStringLiteral("firma.gdb"));
    ASSERT_EQ(RunPapyraCli({QStringLiteral("db"), QStringLiteral("create"), db}).status, 0);
    dir.write(QStringLiteral("pit11.txt"),
              Cp1250::encode(QStringLiteral("1=123-456-32-18\r\n4=2025\r\n5=Urząd Skarbowy Łódź-Bałuty\r\n10=44051401359\r\n"
                                            "12=Kowalska\r\n13=Anna\r\n14=14.05.1944\r\n25=85000.49\r\n26=3000\r\n"
                                            "28=5600\r\n29=10000\r\n30=2000\r\n32=800\r\n33=6000\r\n34=3000\r\n"
                                            "36=270\r\n37=500\r\n40=60\r\n46=11653.55\r\n47=7650.04\r\n")));
    const TCliRun add = RunPapyraCli({QStringLiteral("db"), QStringLiteral("add"), db, QStringLiteral("--form-id"), kPit11of2025,
                                      QStringLiteral("--category"), QStringLiteral("PIT2025"), QStringLiteral("--values"),
                                      dir.file(QStringLiteral("pit11.txt"))});
    ASSERT_EQ(add.status, 0) << add.err.toStdString();

    // Menu entry 1: the taxpayer's rows; entry 2: the spouse's, with the joint filing marked.
    const struct
    {
        const char *entry;
        QList<QPair<int, const char *>> expected;
        QList<int> absent;
    } cases[] = {
        {"1",
         {{1, "44051401359"}, {4, "2025"}, {5, "Urząd Skarbowy Łódź-Bałuty"}, {8, "Kowalska"}, {9, "Anna"}, {10, "14.05.1944"},
          {20, "85000.49"}, {21, "3000"}, {23, "5600"}, {24, "10000"}, {25, "2000"}, {27, "800"}, {28, "6000"}, {29, "3000"},
          {31, "270"}, {32, "500"}, {35, "60"}, {60, "11653.55"}},
         {2, 7, 40, 61}},
        {"2",
         {{7, "1"}, {2, "44051401359"}, {11, "Kowalska"}, {12, "Anna"}, {13, "14.05.1944"}, {40, "85000.49"}, {41, "3000"},
          {43, "5600"}, {44, "10000"}, {45, "2000"}, {47, "800"}, {48, "6000"}, {52, "500"}, {55, "60"}, {61, "11653.55"}},
         {1, 8, 20, 60}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        const TCliRun r = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit37_2025.imp"),
                                        QStringLiteral("--database"), db, QStringLiteral("--answer"), QString::fromUtf8(c.entry),
                                        QStringLiteral("--answer"), QStringLiteral("1")});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QMap<int, QString> lines = importLines(r.out);
        for (const auto &[n, value] : c.expected)
            EXPECT_EQ(lines.value(n), QString::fromUtf8(value)) << "poz. " << n;
        for (int n : c.absent)
            EXPECT_FALSE(lines.contains(n)) << "poz. " << n;
    }

    // The imported taxpayer computes: 85000.49 + 10000 + 6000 + 500 = 101500.49 revenue, costs
    // 8000, income 93500.49, less 11653.55 = 81846.94 -> 81847; 81847 * 0.12 = 9821.64, - 3600 =
    // 6221.64 -> 6222; advances 5600 + 800 + 270 + 60 = 6730: 508 back.
    const TCliRun r = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit37_2025.imp"), QStringLiteral("--database"),
                                    db, QStringLiteral("--answer"), QStringLiteral("1"), QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_TRUE(open(kPit37of2025));
    form->LoadFieldValues(fieldValuesText({QStringLiteral("6=0"), QStringLiteral("7=0")}));
    const QMap<int, QString> lines = importLines(r.out);
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        form->SetFieldText(it.key(), it.value());
    form->Recalculate();
    EXPECT_EQ(text(36), QStringLiteral("101500.49"));
    EXPECT_EQ(text(65), QStringLiteral("81847"));
    EXPECT_EQ(text(66), QStringLiteral("6221.64"));
    EXPECT_EQ(text(69), QStringLiteral("6222"));
    EXPECT_EQ(text(73), QStringLiteral("508"));
    EXPECT_EQ(errors(), QString());
}

// ------------------------------------------------------------------ PIT-11 of 2025

const QStringList kPit11of2025Values = {
    QStringLiteral("1=123-456-32-18"), QStringLiteral("4=2025"), QStringLiteral("5=Urząd Skarbowy Łódź-Bałuty"),
    QStringLiteral("6=0"), QStringLiteral("7=0"), QStringLiteral("8=Usługi Budowlane Żółtowski Sp. z o.o."),
    QStringLiteral("10=44051401359"), QStringLiteral("12=Kowalska"), QStringLiteral("13=Anna"), QStringLiteral("14=14.05.1944"),
    QStringLiteral("22=Łódź"), QStringLiteral("25=85000.49"), QStringLiteral("26=3000"), QStringLiteral("28=5600"),
    QStringLiteral("29=10000"), QStringLiteral("30=2000"), QStringLiteral("32=800"), QStringLiteral("33=6000.01"),
    QStringLiteral("34=3000.01"), QStringLiteral("36=270"), QStringLiteral("45=12000"), QStringLiteral("46=11653.55"),
    QStringLiteral("47=7650.04")};

TEST_F(PitForms, Pit11Of2025ComputesTotalsAndReportsEachFault)
{
    ASSERT_TRUE(open(kPit11of2025));
    form->LoadFieldValues(fieldValuesText(kPit11of2025Values));
    form->Recalculate();
    EXPECT_EQ(text(27), QStringLiteral("82000.49"));
    EXPECT_EQ(text(35), QStringLiteral("3000"));      // 6000.01 - 3000.01
    EXPECT_EQ(text(41), QStringLiteral("101000.5"));  // 85000.49 + 10000 + 6000.01
    EXPECT_EQ(text(42), QStringLiteral("8000.01"));   // 3000 + 2000 + 3000.01
    EXPECT_EQ(text(43), QStringLiteral("93000.49"));  // 82000.49 + 8000 + 3000
    EXPECT_EQ(text(44), QStringLiteral("6670"));      // 5600 + 800 + 270
    EXPECT_EQ(text(990), QStringLiteral("Kowalska Anna"));
    EXPECT_EQ(errors(), QString());

    const struct
    {
        const char *change;
        const char *message;
    } cases[] = {
        {"4=2007", "Poz. 4: ten druk jest wydaniem na rok 2025"},
        {"1=123-456-32-17", "Poz. 1: NIP płatnika jest błędny"},
        {"10=", "Poz. 10: podaj PESEL albo NIP podatnika."},
        {"10=44051401358", "Poz. 10: to nie jest poprawny PESEL ani NIP"},
        {"7=-1", "Poz. 7: zaznacz rodzaj płatnika."},
        {"13=", "Poz. 12 i 13: podaj nazwisko i pierwsze imię podatnika."},
        {"30=10000.01", "Część E: koszty uzyskania przychodu są większe od przychodu"},
        {"36=6001", "Część E: zaliczka pobrana przez płatnika nie może być większa od przychodu"},
        {"28=5600.5", "Część E: zaliczki wpisuje się w pełnych złotych."},
        // The employee's costs are at most 5400 zł a year, the copyright costs 120000 zł.
        {"26=5400.01", "Poz. 26: koszty ze stosunku pracy są większe od rocznego limitu 5400 zł."},
        {"34=120000.01", "Poz. 34: koszty z praw autorskich są większe"},
        // 101000.50 + 12000 = 113000.50 of revenue; 105350.75 + 7650 of contributions is too much.
        {"46=105350.75", "Poz. 46 i 47: składki są większe od przychodów"},
        {"50=2026-02-28", "Poz. 50: datę wypełnienia wpisz w postaci dd.mm.rrrr."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        QStringList values = changed(kPit11of2025Values, {QString::fromUtf8(c.change)});
        if (QByteArray(c.change).startsWith("34="))
            values = changed(values, {QStringLiteral("33=300000")});
        if (QByteArray(c.change).startsWith("46="))
            values = changed(values, {QStringLiteral("47=7650")});
        form->LoadFieldValues(fieldValuesText(values));
        form->Recalculate();
        const QStringList shown = errors().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(shown.size(), 1) << errors().toStdString();
        EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(c.message))) << shown.first().toStdString();
    }
    // At the limits themselves nothing is reported.
    form->LoadFieldValues(fieldValuesText(changed(kPit11of2025Values, {QStringLiteral("26=5400"), QStringLiteral("46=105350.5"), QStringLiteral("47=7650")})));
    form->Recalculate();
    EXPECT_EQ(errors(), QString());
}

TEST_F(PitForms, Pit11Of2025PrintsAmountsThePolishWay)
{
    ASSERT_TRUE(open(kPit11of2025));
    form->LoadFieldValues(fieldValuesText(kPit11of2025Values));
    form->Recalculate();
    expectPrintsOnPlainPaperAndOntoTheForm(
        printScripts(), form->GetFieldValues(), QStringLiteral("PIT-11 (2025)"),
        {{0, QStringLiteral("123-456-32-18")}, {0, QStringLiteral("Usługi Budowlane Żółtowski Sp. z o.o.")},
         {0, QStringLiteral("44051401359")}, {0, QStringLiteral("Łódź")}, {1, QStringLiteral("85 000,49")},
         {1, QStringLiteral("82 000,49")}, {1, QStringLiteral("5 600")}, {1, QStringLiteral("101 000,50")},
         {1, QStringLiteral("6 670")}, {1, QStringLiteral("12 000,00")}, {1, QStringLiteral("11 653,55")}},
        {{0, QStringLiteral("PIT-11")}, {0, QStringLiteral("C. DANE IDENTYFIKACYJNE I ADRES ZAMIESZKANIA PODATNIKA")},
         {1, QStringLiteral("E. DOCHODY PODATNIKA I POBRANE ZALICZKI")}, {1, QStringLiteral("46. Składki na ubezpieczenia społeczne")}});
}

TEST_F(PitForms, Pit11Of2025ImportsTheDemoLedgersYear)
{
    if (!importerInstalled(QStringLiteral("TLDGEmployee")))
        GTEST_SKIP() << "TLDGEmployee is not installed";
    // The first person of the demo company KWIAT has the seed 7 in the ledger's 2025 PIT-11
    // file: row r, column c holds 7 * (r + 1) * 100 + (c - 1) * 10.5. Employment is row 0
    // (700, 710.50, -, 731.50), personal activity row 5 (4200, 4210.50, -, 4231.50), copyright
    // row 4 (3500, 3510.50, -, 3531.50); other sources are rows 6, 1, 2 and 3 together:
    // revenue 7 * (7 + 2 + 3 + 4) * 100 = 11200, costs (rows 6, 1, 3) 4910.50 + 1410.50 +
    // 2810.50 = 9131.50, advances 4900 + 1400 + 2100 + 2800 + 4 * 31.50 = 11326; row 7 the
    // contributions 5600 and 5610.50.
    const TCliRun r = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit11_2025.imp"), QStringLiteral("--company"),
                                    AppDir() + QStringLiteral("ldg_demo/KWIAT"), QStringLiteral("--answer"), QStringLiteral("1"),
                                    QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QMap<int, QString> lines = importLines(r.out);
    const QList<QPair<int, const char *>> expected = {
        {4, "2025"},    {10, "85030354321"}, {12, "Nowak"},  {13, "Łucja"},   {22, "Radom"},   {25, "700"},
        {26, "710.5"},  {28, "731.5"},       {29, "4200"},   {30, "4210.5"},  {32, "4231.5"},  {33, "3500"},
        {34, "3510.5"}, {36, "3531.5"},      {37, "11200"},  {38, "9131.5"},  {40, "11326"},   {46, "5600"},
        {47, "5610.5"}, {1, "796-100-20-38"}, {7, "1"},      {8, "Kwiatkowska Róża"}};
    for (const auto &[n, value] : expected)
        EXPECT_EQ(lines.value(n), QString::fromUtf8(value)) << "poz. " << n;
}

// ------------------------------------------------------------------ PIT-28 of 2025

const QStringList kPit28of2025Values = {
    QStringLiteral("1=44051401359"), QStringLiteral("4=2025"), QStringLiteral("5=Urząd Skarbowy Radom"), QStringLiteral("6=0"),
    QStringLiteral("10=0"), QStringLiteral("7=Kwiatkowska"), QStringLiteral("8=Róża"), QStringLiteral("118=20000"),
    QStringLiteral("116=1500"), QStringLiteral("101=1000"), QStringLiteral("102=500"), QStringLiteral("103=300")};

TEST_F(PitForms, Pit28Of2025ComputesEachRateAndTheHealthDeduction)
{
    ASSERT_TRUE(open(kPit28of2025));
    // January's revenue of 10000 zł at each rate, nothing deducted: base 10000, lump sum 10000 * rate.
    const struct
    {
        int field;
        const char *tax;
    } rates[] = {{110, "1700"}, {111, "1500"}, {112, "1400"}, {113, "1250"}, {114, "1200"},
                 {115, "1000"}, {116, "850"},  {117, "550"},  {118, "300"},  {119, "200"}};
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(rates[k].field);
        form->LoadFieldValues(fieldValuesText({QStringLiteral("4=2025"), QStringLiteral("%1=10000").arg(rates[k].field)}));
        form->Recalculate();
        EXPECT_EQ(text(20 + k), QStringLiteral("10000"));
        EXPECT_EQ(text(40 + k), QStringLiteral("10000"));
        EXPECT_EQ(text(50 + k), QString::fromUtf8(rates[k].tax));
        EXPECT_EQ(text(62), QString::fromUtf8(rates[k].tax));
    }

    const struct
    {
        const char *why;
        QStringList changes;
        QList<QPair<int, const char *>> expected;
    } cases[] = {
        // 1000.49 at 3 %: base 1000, 30.00. 1000.50: base 1001, 30.03, due 30.
        {"base, 49 gr down", {QStringLiteral("4=2025"), QStringLiteral("118=1000.49")}, {{48, "1000"}, {58, "30"}, {62, "30"}}},
        {"base, 50 gr up", {QStringLiteral("4=2025"), QStringLiteral("118=1000.50")}, {{48, "1001"}, {58, "30.03"}, {62, "30"}}},
        // 1017 * 8.5 % = 86.445 -> 86.45, due 86; 1018 * 8.5 % = 86.53, due 87.
        {"due, down", {QStringLiteral("4=2025"), QStringLiteral("116=1017")}, {{56, "86.45"}, {62, "86"}}},
        {"due, up", {QStringLiteral("4=2025"), QStringLiteral("116=1018")}, {{56, "86.53"}, {62, "87"}}},
        // 20000 at 3 %, 1500 at 8.5 %; social 1000 and half the health 500 = 250: 1250 comes off the
        // higher rate first: 8.5 % base 250 -> 21.25, 3 % base 20000 -> 600; 621.25 -> 621; paid
        // 300: 321 to pay; 1.5 % of 621 = 9.315 -> 9.30.
        {"deductions from the higher rate", {QStringLiteral("66=0000012345")},
         {{30, "1000"}, {31, "500"}, {32, "250"}, {34, "1250"}, {46, "250"}, {48, "20000"}, {56, "21.25"}, {58, "600"},
          {60, "621.25"}, {62, "621"}, {63, "300"}, {64, "321"}, {65, "0"}, {67, "9.3"}}},
        // Deductions above the 8.5 % revenue go on to the 3 % one: 1000 + 250 + 400 = 1650;
        // 8.5 % base 0, 3 % base 20000 - 150 = 19850 -> 595.50; due 596.
        {"deductions across two rates", {QStringLiteral("33=400")}, {{46, "0"}, {48, "19850"}, {58, "595.5"}, {62, "596"}}},
        // The quarter sums its months: April 1000, May 2000, June 3000 at 17 % = 6000 -> 1020;
        // paid 1100 in June: 80 back.
        {"a quarter", {QStringLiteral("4=2025"), QStringLiteral("10=1"), QStringLiteral("410=1000"), QStringLiteral("510=2000"),
                       QStringLiteral("610=3000"), QStringLiteral("603=1100")},
         {{2210, "6000"}, {2203, "1100"}, {20, "6000"}, {50, "1020"}, {62, "1020"}, {64, "0"}, {65, "80"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const QStringList values = c.changes.first().startsWith(QLatin1String("4=")) ? c.changes : changed(kPit28of2025Values, c.changes);
        form->LoadFieldValues(fieldValuesText(values));
        form->Recalculate();
        for (const auto &[n, value] : c.expected)
            EXPECT_EQ(text(n), QString::fromUtf8(value)) << "poz. " << n;
    }
}

TEST_F(PitForms, Pit28Of2025ReportsEachFault)
{
    ASSERT_TRUE(open(kPit28of2025));
    form->LoadFieldValues(fieldValuesText(kPit28of2025Values));
    form->Recalculate();
    EXPECT_EQ(errors(), QString());
    const struct
    {
        const char *change;
        const char *message;
    } cases[] = {
        {"4=2024", "Poz. 4: ten druk jest wydaniem na rok 2025"},
        {"1=44051401358", "Poz. 1: to nie jest poprawny PESEL ani NIP"},
        {"5=", "Poz. 5: podaj urząd skarbowy."},
        {"10=-1", "Poz. 10: zaznacz, czy ryczałt był wpłacany miesięcznie, czy kwartalnie."},
        {"8=", "Poz. 7 i 8: podaj nazwisko i pierwsze imię podatnika."},
        {"1118=-5", "Kwoty przychodów, składek, odliczeń i wpłat nie mogą być ujemne."},
        // 21500 of revenue; 21000 of social contributions and half of 1001 of health = 21500.50.
        {"101=21000", "Poz. 34: odliczenia są większe od przychodów"},
        {"61=700", "Poz. 61: odliczenia od ryczałtu są większe od ryczałtu (poz. 60)."},
        {"66=12345", "Poz. 66: numer KRS ma 10 cyfr."},
        {"68=28.02.26", "Poz. 68: datę wypełnienia wpisz w postaci dd.mm.rrrr."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        QStringList values = changed(kPit28of2025Values, {QString::fromUtf8(c.change)});
        if (QByteArray(c.change).startsWith("101="))
            values = changed(values, {QStringLiteral("102=1001")});
        form->LoadFieldValues(fieldValuesText(values));
        form->Recalculate();
        const QStringList shown = errors().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(shown.size(), 1) << errors().toStdString();
        EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(c.message))) << shown.first().toStdString();
    }
    // Deductions equal to the revenue are allowed: 21000 + 1000 / 2 = 21500.
    form->LoadFieldValues(fieldValuesText(changed(kPit28of2025Values, {QStringLiteral("101=21000"), QStringLiteral("102=1000")})));
    form->Recalculate();
    EXPECT_EQ(errors(), QString());
}

TEST_F(PitForms, Pit28Of2025PrintsTheYearAndTheQuarters)
{
    ASSERT_TRUE(open(kPit28of2025));
    form->LoadFieldValues(fieldValuesText(changed(kPit28of2025Values, {QStringLiteral("1118=12345.67")})));
    form->Recalculate();
    // 20000 + 12345.67 = 32345.67 at 3 %; base 32345.67 -> 32346, 970.38; 21.25 + 970.38 = 991.63 -> 992.
    expectPrintsOnPlainPaperAndOntoTheForm(
        printScripts(), form->GetFieldValues(), QStringLiteral("PIT-28 (2025)"),
        {{0, QStringLiteral("44051401359")}, {0, QStringLiteral("Kwiatkowska")}, {0, QStringLiteral("32 345,67")},
         {0, QStringLiteral("32 346")}, {0, QStringLiteral("970,38")}, {0, QStringLiteral("991,63")}, {0, QStringLiteral("992")},
         {1, QStringLiteral("20 000,00")}, {1, QStringLiteral("1 500,00")}, {2, QStringLiteral("12 345,67")}},
        {{0, QStringLiteral("C. PRZYCHODY I ODLICZENIA ZA ROK")}, {1, QStringLiteral("F.1. PRZYCHODY W MIESIĄCACH I KWARTAŁU")},
         {2, QStringLiteral("F.4. PRZYCHODY W MIESIĄCACH IV KWARTAŁU")}},
        3);
}

TEST_F(PitForms, Pit28Of2025ImportsTheDemoLedgersLumpSumYear)
{
    if (!importerInstalled(QStringLiteral("TLDGRyczalt")))
        GTEST_SKIP() << "TLDGRyczalt is not installed";
    // The owner of the demo company KWIAT has the seed 6 in the ledger's 2025 lump-sum file:
    // month m (from 0) holds in its revenue columns 3 %, 5.5 %, 8.5 %, 17 %, 20 % the amounts
    // 600 + 10m, 601 + 10m, 602 + 10m, 603 + 10m, 604 + 10m, and social and health
    // contributions and the lump sum paid 300 + m, 300.5 + m, 301 + m. The 20 % column has no
    // rate in 2025 and stays out.
    const TCliRun r = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/pit28_2025.imp"), QStringLiteral("--company"),
                                    AppDir() + QStringLiteral("ldg_demo/KWIAT"), QStringLiteral("--answer"), QStringLiteral("1"),
                                    QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QMap<int, QString> lines = importLines(r.out);
    const QList<QPair<int, const char *>> expected = {
        {1, "70010112341"}, {4, "2025"},   {7, "Kwiatkowska"}, {8, "Róża"},   {118, "600"},  {117, "601"},  {116, "602"},
        {110, "603"},       {101, "300"},  {102, "300.5"},     {103, "301"},  {1218, "710"}, {1210, "713"}, {1203, "312"}};
    for (const auto &[n, value] : expected)
        EXPECT_EQ(lines.value(n), QString::fromUtf8(value)) << "poz. " << n;
    for (int n : {111, 112, 113, 114, 115, 119, 1219})
        EXPECT_FALSE(lines.contains(n)) << "poz. " << n;

    // The year: 3 % revenue 12 * 600 + 10 * 66 = 7860, 5.5 % 7872, 8.5 % 7884, 17 % 7896;
    // social 12 * 300 + 66 = 3666, health 3672, half 1836; 5502 off the 17 % revenue:
    // 17 % base 2394 -> 406.98, 8.5 % 7884 -> 670.14, 5.5 % 7872 -> 432.96, 3 % 7860 -> 235.80;
    // together 1745.88 -> 1746; paid 12 * 301 + 66 = 3678: 1932 back.
    ASSERT_TRUE(open(kPit28of2025));
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        form->SetFieldText(it.key(), it.value());
    form->Recalculate();
    EXPECT_EQ(text(28), QStringLiteral("7860"));
    EXPECT_EQ(text(34), QStringLiteral("5502"));
    EXPECT_EQ(text(40), QStringLiteral("2394"));
    EXPECT_EQ(text(60), QStringLiteral("1745.88"));
    EXPECT_EQ(text(62), QStringLiteral("1746"));
    EXPECT_EQ(text(65), QStringLiteral("1932"));
}

// ------------------------------------------------------------------ the transfer of a tax

const QStringList kTaxTransferValues = {
    QStringLiteral("1=Urząd Skarbowy Radom"), QStringLiteral("3=PL61 1090 1014 0000 0712 1981 2874"), QStringLiteral("4=0"),
    QStringLiteral("6=1234.56"), QStringLiteral("7=02 1020 1026 0000 1102 0000 1234"), QStringLiteral("8=Kwiatkowska Róża"),
    QStringLiteral("9=Radom"), QStringLiteral("13=0"), QStringLiteral("14=7961002038"), QStringLiteral("15=25R"),
    QStringLiteral("16=PIT37"), QStringLiteral("12=30.04.2026")};

TEST_F(PitForms, TaxTransferComputesTheAmountAndChecksTheTaxRows)
{
    ASSERT_TRUE(open(kTaxTransfer));
    EXPECT_EQ(form->Category(), QStringLiteral("BANK"));
    EXPECT_EQ(documentLists().value(QStringLiteral("/Dokumenty/Bank/Przelew podatku do US")), kTaxTransfer);
    const struct
    {
        const char *amount;
        const char *cells;
        const char *words;
    } amounts[] = {
        {"1234.56", "1234,56", "jedentysiąc dwieścietrzydzieścicztery zł pięćdziesiątsześć gr"},
        {"0.5", "0,50", nullptr},
        {"1000000", "1000000,00", nullptr},
    };
    for (const auto &a : amounts) {
        SCOPED_TRACE(a.amount);
        form->LoadFieldValues(fieldValuesText(changed(kTaxTransferValues, {QStringLiteral("6=") + QString::fromUtf8(a.amount)})));
        form->Recalculate();
        EXPECT_EQ(text(23), QString::fromUtf8(a.cells));
        if (a.words)
            EXPECT_EQ(text(20), QString::fromUtf8(a.words));
        EXPECT_EQ(text(21), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
        EXPECT_EQ(errors(), QString());
    }

    const struct
    {
        QStringList changes;
        const char *message;
    } cases[] = {
        {{QStringLiteral("14=")}, "Poz. 14: podaj identyfikator podatnika."},
        {{QStringLiteral("14=7961002039")}, "Poz. 14: NIP jest błędny"},
        {{QStringLiteral("14=796-100-20-38")}, "Poz. 14: NIP wpisz bez kresek"},
        {{QStringLiteral("13=1")}, "Poz. 14: PESEL jest błędny"},
        {{QStringLiteral("13=2")}, "Poz. 14: REGON jest błędny"},
        {{QStringLiteral("15=")}, "Poz. 15: podaj okres"},
        {{QStringLiteral("15=25")}, "Poz. 15: okres to dwie cyfry roku"},
        {{QStringLiteral("15=25X03")}, "Poz. 15: okres to dwie cyfry roku"},
        {{QStringLiteral("15=25R1")}, "Poz. 15: okres to dwie cyfry roku"},
        {{QStringLiteral("15=25M")}, "Poz. 15: okres to dwie cyfry roku"},
        {{QStringLiteral("16=")}, "Poz. 16: podaj symbol formularza"},
        {{QStringLiteral("3=PL61 1090 1014 0000 0712 1981 2875")}, "Poz. 3: numer rachunku ma błędne cyfry kontrolne"},
        {{QStringLiteral("6=0")}, "Poz. 6: podaj kwotę większą od zera."},
        {{QStringLiteral("1=")}, "Poz. 1: podaj nazwę urzędu skarbowego."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.changes.join(QLatin1Char(' ')).toStdString());
        form->LoadFieldValues(fieldValuesText(changed(kTaxTransferValues, c.changes)));
        form->Recalculate();
        const QStringList shown = errors().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(shown.size(), 1) << errors().toStdString();
        EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(c.message))) << shown.first().toStdString();
    }
    // A PESEL with its type, and the periods of a month and a quarter, are accepted.
    for (const QStringList &good : {QStringList{QStringLiteral("13=1"), QStringLiteral("14=44051401359")},
                                    QStringList{QStringLiteral("15=25M03")}, QStringList{QStringLiteral("15=25K01")}}) {
        form->LoadFieldValues(fieldValuesText(changed(kTaxTransferValues, good)));
        form->Recalculate();
        EXPECT_EQ(errors(), QString()) << good.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(PitForms, TaxTransferPrintsTheTaxRowsInTheCellsOfBothStubs)
{
    ASSERT_TRUE(open(kTaxTransfer));
    const QStringList scripts = printScripts();
    ASSERT_EQ(scripts.size(), 2);
    form->LoadFieldValues(fieldValuesText(kTaxTransferValues));
    form->Recalculate();
    const TPrinted plain = printRecorded(scripts.at(0), form->GetFieldValues());
    const TPrinted onto = printRecorded(scripts.at(1), form->GetFieldValues());
    ASSERT_EQ(plain.texts.size(), 1);
    ASSERT_EQ(onto.texts.size(), 1);
    EXPECT_TRUE(plain.texts[0].contains(QStringLiteral("PRZELEW / WPŁATA DO URZĘDU SKARBOWEGO")));
    EXPECT_TRUE(plain.texts[0].contains(QStringLiteral("symbol formularza")));
    // Every value lands in the same place on both printouts, one character a cell: the
    // identifier row starts with the type N, the period row reads 25R, the symbol PIT37.
    QString row;
    for (const auto &t : onto.at[0]) {
        if (t.first.isEmpty())
            continue;
        EXPECT_TRUE(plain.at[0].contains(t)) << t.first.toStdString();
        row += t.first;
    }
    EXPECT_TRUE(row.contains(QStringLiteral("N7961002038"))) << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("25RPIT37"))) << row.toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("1234,56"))) << row.toStdString();
    // Both stubs: the bank's and the payer's.
    EXPECT_EQ(row.count(QStringLiteral("25RPIT37")), 2);
}

TEST_F(PitForms, TaxTransferTakesThePayerFromTheDemoCompany)
{
    if (!importerInstalled(QStringLiteral("TLDGCompanyData")))
        GTEST_SKIP() << "TLDGCompanyData is not installed";
    const TCliRun r = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/przelew_us.imp"), QStringLiteral("--company"),
                                    AppDir() + QStringLiteral("ldg_demo/KWIAT"), QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QMap<int, QString> lines = importLines(r.out);
    // The owner's NIP 796-100-20-38 goes in without dashes, type N.
    EXPECT_EQ(lines.value(8), QStringLiteral("Kwiaciarnia Róża"));
    EXPECT_EQ(lines.value(9), QStringLiteral("26-600 Radom Żeromskiego 12"));
    EXPECT_EQ(lines.value(13), QStringLiteral("0"));
    EXPECT_EQ(lines.value(14), QStringLiteral("7961002038"));
    EXPECT_EQ(lines.value(1).size(), 27);
    EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("Pierwszy Urząd Skarbowy")));
}

} // namespace

// A form computes for the period its edition covers and for no other: the error names the
// edition and its years, and every computed box stays 0, so no declaration of another year
// goes out with this year's rates.
TEST_F(PitForms, EachPitFormComputesNothingOutsideItsEdition)
{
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
        ASSERT_EQ(errors(), QString());
        for (int n : f.computed)
            EXPECT_NE(text(n).toDouble(), 0) << n << " is computed in the edition's year";
        form->LoadFieldValues(fieldValuesText(with(f.values, {QString::fromUtf8(f.period)})));
        form->Recalculate();
        const QStringList shown = errors().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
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
    for (const auto &f : forms) {
        ASSERT_TRUE(open(f.id));
        form->LoadFieldValues(fieldValuesText(f.values));
        form->Recalculate();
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
        TZeltoCalculatedForm *opened = open(id);
        ASSERT_NE(opened, nullptr);
        QWidget *window = opened;
        const QString title = catalogueEntry(id).value(QStringLiteral("description"));
        SaveScreenshot(window, QStringLiteral("layout_") + QString(title).section(u' ', 0, 0));
        int checked = 0;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (w->isHidden())
                continue;
            QString text;
            int needed = 0;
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
                needed = button->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 6;
            } else if (auto *group = qobject_cast<QGroupBox *>(w); group && !group->title().isEmpty()) {
                text = group->title();
                needed = group->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 16;
            } else {
                continue;
            }
            ++checked;
            EXPECT_LE(needed, w->width()) << title.toStdString() << ": " << w->metaObject()->className() << " "
                                          << w->objectName().toStdString() << " \"" << text.toStdString() << "\" needs "
                                          << needed << " px of " << w->width();
        }
        EXPECT_GT(checked, 0) << title.toStdString();
        opened->hide();
    }
}
