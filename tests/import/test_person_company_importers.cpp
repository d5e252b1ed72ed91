// The company and person importers over ledger files the tests write byte by byte.

#include "ledger_tree.h"
#include "test_support.h"

#include "import/company_data_importer.h"
#include "import/import_dialogs.h"
#include "import/import_engine.h"
#include "import/importer_classes.h"
#include "import/person_importer.h"

#include "common/code_page.h"
#include "common/user_interface.h"

#include <QMap>

#include <cstring>

#include <gtest/gtest.h>

using namespace LedgerTree;

namespace {

// Each "number=text" line becomes a map entry. Only the first '=' splits, so the text may hold
// more, and a repeated number keeps the last text.
QMap<int, QString> valuesOf(const QStringList &results)
{
    QMap<int, QString> values;
    for (const QString &line : results) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        values.insert(line.left(eq).toInt(), line.mid(eq + 1));
    }
    return values;
}

// Fields follow the order of the brace lists used below: {id, deleted, owner, surname, first,
// second, nip}.
struct TPerson
{
    qint64 id = 1;
    quint8 deleted = 0;
    quint16 owner = 0;
    QByteArray surname;
    QByteArray first;
    QByteArray second;
    QByteArray nip;
};

// Writes at the offsets the person reader uses: id at 0, deleted byte at 8, owner word at 9, NIP
// at 14, surname at 40, first name at 72 and second name at 95. Everything else stays zero.
QByteArray personRecord(const TPerson &p)
{
    QByteArray r(2048, '\0');
    putId(r, 0, p.id);
    r[8] = char(p.deleted);
    putWord(r, 9, p.owner);
    putText(r, 14, 13, p.nip);
    putText(r, 40, 31, p.surname);
    putText(r, 72, 22, p.first);
    putText(r, 95, 22, p.second);
    return r;
}

// Only the id is set, so both dates are empty and the record's flag reads -1.
QByteArray pit11Record(qint64 id)
{
    QByteArray r(1024, '\0');
    putId(r, 0, id);
    return r;
}

// Runs an importer class through the engine as a script's menu choice would, with the
// answers given to the windows it opens.
struct TRun
{
    bool done = false;
    QMap<int, QString> values;
    QStringList asked;
    QList<QStringList> rows;
};
// Each run registers the importers, then gives every importer the code page and LDGPath as it
// initialises. The answers are queued for the windows the importer opens. Afterwards it collects
// the results, the captions asked and the rows of the last list window, then switches the seam off
// so the next run starts clean.
TRun run(const QString &className, const QString &directory, const QString &parameters, const QStringList &answers,
         int codePage = 1)
{
    ImporterClasses::RegisterStandardImporters();
    TDataImportEngine engine;
    engine.OnImporterInitialize = [&](QObject *, TBaseDataImporter *importer, bool &) {
        importer->setPL(codePage);
        importer->setProperty("LDGPath", directory);
    };
    ImportAnswerSeam::activate(answers);
    TRun r;
    r.done = engine.RunImporter(ImporterClasses::Find(className), parameters);
    // Results are read only when the engine still holds an importer.
    if (engine.currentImporter())
        r.values = valuesOf(engine.currentImporter()->Results());
    r.asked = ImportAnswerSeam::asked();
    r.rows = ImportAnswerSeam::lastRows();
    ImportAnswerSeam::deactivate();
    return r;
}

// Keeps the first column of each row, the name shown in the list window.
QStringList names(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &row : rows)
        out << row.value(0);
    return out;
}

} // namespace

// Each key's value is "v" plus its value number, so a key landing at the wrong number shows which
// one went astray.
TEST(CompanyDataImporter, EveryKeyLandsAtItsValueNumber)
{
    const struct
    {
        const char *section;
        const char *key;
        int number;
    } keys[] = {
        {"LDG", "NAZWA_ZUS", 1}, {"LDG", "S1", 2}, {"LDG", "FAS", 3}, {"LDG", "INFO1", 4}, {"LDG", "INFO2", 5},
        {"LDG", "INFO3", 6}, {"LDG", "INFO4", 7}, {"LDG", "INFO5", 8},
        {"URZEDY_SKARBOWE", "VAT-7", 11}, {"URZEDY_SKARBOWE", "PIT-4", 12}, {"URZEDY_SKARBOWE", "PIT-8A", 13},
        {"URZEDY_SKARBOWE", "PIT-XX", 14},
        {"FIRMA", "TYP", 21}, {"FIRMA", "NIP", 22}, {"FIRMA", "REGON", 23},
        {"BANKI", "DEF", 25}, {"BANKI", "DEF_ZUS", 26}, {"BANKI", "NAZWA1", 27}, {"BANKI", "NRB1", 28},
        {"BANKI", "NAZWA2", 30}, {"BANKI", "NRB2", 31}, {"BANKI", "NAZWA3", 33}, {"BANKI", "NRB3", 34},
        {"BANKI", "DATA_ZBA", 36},
        {"OSOBA_FIZYCZNA", "PESEL", 41}, {"OSOBA_FIZYCZNA", "NIP", 42}, {"OSOBA_FIZYCZNA", "NAZWISKO", 43},
        {"OSOBA_FIZYCZNA", "IMIE1", 44}, {"OSOBA_FIZYCZNA", "IMIE2", 45}, {"OSOBA_FIZYCZNA", "TATA", 46},
        {"OSOBA_FIZYCZNA", "MAMA", 47}, {"OSOBA_FIZYCZNA", "DATA_URODZENIA", 48},
        {"OSOBA_FIZYCZNA", "MIEJSCE_URODZENIA", 49}, {"OSOBA_FIZYCZNA", "OBYWATELSTWO", 50},
        {"OSOBA_FIZYCZNA", "INNY_RODZAJ", 56}, {"OSOBA_FIZYCZNA", "INNY_NUMER", 57},
        {"OSOBA_PRAWNA", "NAZWA_SKROCONA", 52}, {"OSOBA_PRAWNA", "DATA_ROZPOCZECIA", 53},
        {"ORGAN_REJESTROWY", "ORGAN", 61}, {"ORGAN_REJESTROWY", "REJESTR", 62}, {"ORGAN_REJESTROWY", "DATA", 63},
        {"ORGAN_REJESTROWY", "NUMER", 64}, {"ORGAN_REJESTROWY", "KOD", 65},
        {"ADRES_SIEDZIBY", "KRAJ", 71}, {"ADRES_SIEDZIBY", "WOJEWODZTWO", 72}, {"ADRES_SIEDZIBY", "GMINA", 73},
        {"ADRES_SIEDZIBY", "ULICA", 74}, {"ADRES_SIEDZIBY", "DOM", 75}, {"ADRES_SIEDZIBY", "LOKAL", 76},
        {"ADRES_SIEDZIBY", "MIEJSCOWOSC", 77}, {"ADRES_SIEDZIBY", "KOD", 78}, {"ADRES_SIEDZIBY", "POCZTA", 79},
        {"ADRES_SIEDZIBY", "SKRYTKA", 80}, {"ADRES_SIEDZIBY", "TELEFON", 81}, {"ADRES_SIEDZIBY", "KODGMINY", 82},
        {"ADRES_SIEDZIBY", "NFZ", 83}, {"ADRES_SIEDZIBY", "POWIAT", 84}, {"ADRES_SIEDZIBY", "IAP", 86},
        {"ADRES_KOREPONDENCJA", "KRAJ", 91}, {"ADRES_KOREPONDENCJA", "WOJEWODZTWO", 92},
        {"ADRES_KOREPONDENCJA", "GMINA", 93}, {"ADRES_KOREPONDENCJA", "ULICA", 94}, {"ADRES_KOREPONDENCJA", "DOM", 95},
        {"ADRES_KOREPONDENCJA", "LOKAL", 96}, {"ADRES_KOREPONDENCJA", "MIEJSCOWOSC", 97},
        {"ADRES_KOREPONDENCJA", "KOD", 98}, {"ADRES_KOREPONDENCJA", "POCZTA", 99},
        {"ADRES_KOREPONDENCJA", "SKRYTKA", 100}, {"ADRES_KOREPONDENCJA", "TELEFON", 101},
        {"ADRES_KOREPONDENCJA", "EMAIL", 102}, {"ADRES_KOREPONDENCJA", "FAKS", 103},
        {"ADRES_KOREPONDENCJA", "POWIAT", 104},
        {"ADRES_ZAMIESZKANIA", "KRAJ", 111}, {"ADRES_ZAMIESZKANIA", "WOJEWODZTWO", 112},
        {"ADRES_ZAMIESZKANIA", "GMINA", 113}, {"ADRES_ZAMIESZKANIA", "ULICA", 114}, {"ADRES_ZAMIESZKANIA", "DOM", 115},
        {"ADRES_ZAMIESZKANIA", "LOKAL", 116}, {"ADRES_ZAMIESZKANIA", "MIEJSCOWOSC", 117},
        {"ADRES_ZAMIESZKANIA", "KOD", 118}, {"ADRES_ZAMIESZKANIA", "POCZTA", 119},
        {"ADRES_ZAMIESZKANIA", "SKRYTKA", 120}, {"ADRES_ZAMIESZKANIA", "TELEFON", 121},
        {"ADRES_ZAMIESZKANIA", "POWIAT", 124},
        {"DZIALALNOSC", "OPIS1", 131}, {"DZIALALNOSC", "KGN1", 132}, {"DZIALALNOSC", "EKD1", 133},
        {"DZIALALNOSC", "OPIS2", 134}, {"DZIALALNOSC", "KGN2", 135}, {"DZIALALNOSC", "EKD2", 136},
        {"UPOWAZNIONY", "NAZWISKO", 140}, {"UPOWAZNIONY", "IMIE", 141}, {"UPOWAZNIONY", "TELEFON", 142},
        {"BR", "NAZWA", 151}, {"BR", "NIP", 152}, {"BR", "REGON", 153}, {"BR", "UMOWA", 154},
        {"ADRES_DOKUMENTACJI", "KRAJ", 161}, {"ADRES_DOKUMENTACJI", "WOJEWODZTWO", 162},
        {"ADRES_DOKUMENTACJI", "GMINA", 163}, {"ADRES_DOKUMENTACJI", "ULICA", 164},
        {"ADRES_DOKUMENTACJI", "DOM", 165}, {"ADRES_DOKUMENTACJI", "LOKAL", 166},
        {"ADRES_DOKUMENTACJI", "MIEJSCOWOSC", 167}, {"ADRES_DOKUMENTACJI", "KOD", 168},
        {"ADRES_DOKUMENTACJI", "POCZTA", 169}, {"ADRES_DOKUMENTACJI", "SKRYTKA", 160},
        {"ADRES_DOKUMENTACJI", "TELEFON", 171}, {"ADRES_DOKUMENTACJI", "KODUE", 172},
        {"ADRES_DOKUMENTACJI", "POWIAT", 174},
    };
    // Every key has a value of its own, in lower-case key names and with blanks around, as
    // INI readers take them.
    QMap<QString, QByteArray> sections;
    // Keys are written in lower case with blanks around '=' and after the value; the expected
    // values are the trimmed "vN".
    for (const auto &k : keys)
        sections[QLatin1String(k.section)] +=
            QByteArray(k.key).toLower() + " =  v" + QByteArray::number(k.number) + " \r\n";
    // Both halves of the full name are joined with one blank into value 51.
    sections[QStringLiteral("OSOBA_PRAWNA")] += "NAZWA_PELNA1=P\x9C" "ock\r\nNAZWA_PELNA2=Sp. z o.o.\r\n"; // Mazovia Ł
    QByteArray ini;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        ini += '[' + it.key().toLatin1() + "]\r\n" + it.value();
    TTestDir dir;
    dir.write(QStringLiteral("firma/FIRMATXT.INI"), ini);
    // With no parameters, this importer opens no window, so no answers are needed.
    const TRun r = run(QStringLiteral("TLDGCompanyData"), dir.file(QStringLiteral("firma")), QString(), {});
    ASSERT_TRUE(r.done);
    EXPECT_TRUE(r.asked.isEmpty());
    for (const auto &k : keys)
        EXPECT_EQ(r.values.value(k.number), QStringLiteral("v%1").arg(k.number)) << k.section << ' ' << k.key;
    EXPECT_EQ(r.values.value(51), QStringLiteral("PŁock Sp. z o.o."));
    // The one-line addresses of the three sections that have one.
    EXPECT_EQ(r.values.value(85), QStringLiteral("v78 v79, v77 v74 v75/v76"));
    EXPECT_EQ(r.values.value(105), QStringLiteral("v98 v99, v97 v94 v95/v96"));
    EXPECT_EQ(r.values.value(125), QStringLiteral("v118 v119, v117 v114 v115/v116"));
    // The extra four values are the joined full name and the three one-line addresses.
    EXPECT_EQ(r.values.size(), int(std::size(keys)) + 4);
}

// The parameter CompanyFileName picks another INI file, and code page 4 matches the Windows-1250
// bytes written.
TEST(CompanyDataImporter, OneLineAddressesFileNameAndMissingFile)
{
    const struct
    {
        const char *keys;
        const char *address;
    } cases[] = {
        // The post office naming the place itself, in another case and with blanks, is left out.
        {"KOD=00-950\r\nPOCZTA=warszawa  \r\nMIEJSCOWOSC=Warszawa\r\nULICA=Prosta\r\nDOM=5\r\nLOKAL=2\r\n",
         "00-950 Warszawa Prosta 5/2"},
        {"KOD=05-500\r\nPOCZTA=Piaseczno\r\nMIEJSCOWOSC=Józefosław\r\nULICA=Leśna\r\nDOM=12\r\n",
         "05-500 Piaseczno, Józefosław Leśna 12"},
        // No post office at all leaves no stray comma before the place.
        {"MIEJSCOWOSC=Wola\r\nDOM=3\r\n", "Wola  3"},
        {"", ""},
    };
    // Each case gets a fresh directory, so no file from an earlier case is read.
    for (const auto &c : cases) {
        TTestDir dir;
        dir.write(QStringLiteral("firma/inna.ini"),
                  "[ADRES_SIEDZIBY]\r\n" + Cp1250::encode(QString::fromUtf8(c.keys)));
        const TRun r = run(QStringLiteral("TLDGCompanyData"), dir.file(QStringLiteral("firma")),
                           QStringLiteral("CompanyFileName=inna.ini"), {}, 4);
        ASSERT_TRUE(r.done);
        // An address with no parts is left out of the results, not stored as an empty string. In
        // "Wola  3" the empty street still leaves its blank, and no flat number means no slash.
        EXPECT_EQ(r.values.value(85), QString::fromUtf8(c.address)) << c.keys;
        EXPECT_EQ(r.values.contains(85), *c.address != 0);
    }
    // A missing file reads as empty sections: the full name's blank is all there is.
    TTestDir empty;
    const TRun none = run(QStringLiteral("TLDGCompanyData"), empty.path(), QString(), {});
    EXPECT_TRUE(none.done);
    // With no file, every key is empty; only value 51 appears, as the single blank joining two
    // empty halves.
    EXPECT_EQ(none.values, (QMap<int, QString>{{51, QStringLiteral(" ")}}));
}

// Every person value is placed by offset, and the whole set of values below 5000 must match
// exactly, so a stray or missing number fails.
TEST(PersonImporters, EveryValueOfThePersonRecord)
{
    // Every field of the record with a content of its own, laid down by its offset.
    QByteArray r(2048, '\0');
    putId(r, 0, 77);
    putWord(r, 9, 3);
    struct TTextField
    {
        int offset, capacity, number;
    };
    const TTextField texts[] = {{14, 13, 1},   {28, 11, 2},   {40, 31, 3},   {72, 22, 4},   {95, 22, 5},
                                {118, 22, 6},  {141, 22, 7},  {168, 40, 9},  {219, 31, 13}, {251, 22, 14},
                                {277, 16, 18}, {334, 7, 38},  {342, 9, 43},  {360, 3, 46},  {364, 23, 47},
                                {427, 36, 131}, {464, 48, 132}, {513, 70, 121}, {1256, 255, 120}, {1789, 3, 127}};
    QMap<int, QString> expected;
    for (const TTextField &t : texts) {
        // right() cuts a label to its field's capacity: number 127 with capacity 3 writes "127"
        // from "t127".
        const QByteArray text = ("t" + QByteArray::number(t.number)).right(t.capacity);
        putText(r, t.offset, t.capacity, text);
        expected[t.number] = QString::fromLatin1(text);
    }
    // The longest text fills its whole capacity.
    putText(r, 1256, 255, QByteArray(255, 'x'));
    expected[120] = QString(255, QLatin1Char('x'));
    // Day n%28+1, month n%12+1 and year 1900+n are always valid; for example, number 8 gives
    // 09.09.1908.
    const int dates[][2] = {{164, 8},   {209, 10},  {213, 11},  {298, 24},  {304, 26},  {310, 28},
                            {314, 29},  {318, 30},  {322, 31},  {352, 44},  {356, 45},  {388, 48},
                            {404, 51},  {1777, 124}, {1781, 125}, {1785, 126}};
    for (const auto &d : dates) {
        putDate(r, d[0], d[1] % 28 + 1, d[1] % 12 + 1, 1900 + d[1]);
        expected[d[1]] = QStringLiteral("%1.%2.%3")
                             .arg(d[1] % 28 + 1, 2, 10, QLatin1Char('0'))
                             .arg(d[1] % 12 + 1, 2, 10, QLatin1Char('0'))
                             .arg(1900 + d[1]);
    }
    // Words of 60000 and up are above 32767, so they show whether the words are read unsigned.
    const int words[][2] = {{274, 15}, {294, 22}, {296, 23}, {302, 25}, {308, 27}, {400, 49},
                            {402, 50}, {1708, 129}, {1743, 123}, {1793, 128}};
    for (const auto &w : words) {
        putWord(r, w[0], quint16(60000 + w[1]));
        expected[w[1]] = QString::number(60000 + w[1]);
    }
    // The byte at 217 is shown as the number 200, while the byte at 276 is shown as a character.
    r[217] = char(200);
    expected[12] = QStringLiteral("200");
    // Value 122 is the owner word 3 written at 9.
    expected[122] = QStringLiteral("3");
    r[276] = 'K';
    expected[17] = QStringLiteral("K");
    r[426] = char(0x86); // Mazovia ą
    expected[130] = QStringLiteral("ą");
    // Amounts are shown with two decimals, rounded: -1234.567 gives "-1234.57".
    putAmount(r, 326, -1234.567);
    expected[32] = QStringLiteral("-1234.57");
    // Three address blocks: texts at their offsets, the number at 222.
    const int blockTexts[13][2] = {{0, 18},   {19, 22},  {42, 26},  {69, 30},  {100, 7},  {108, 7}, {116, 26},
                                   {143, 6},  {150, 26}, {177, 5},  {183, 12}, {196, 12}, {209, 12}};
    // Each block gives thirteen texts, numbered from its base: 584 gives 60-72, 808 gives 80-92
    // and 1032 gives 100-112. The block number word at +222 becomes base+13.
    const int bases[3][2] = {{584, 60}, {808, 80}, {1032, 100}};
    for (const auto &b : bases) {
        for (int i = 0; i < 13; ++i) {
            const QByteArray text = "a" + QByteArray::number(b[1] + i);
            putText(r, b[0] + blockTexts[i][0], blockTexts[i][1], text);
            expected[b[1] + i] = QString::fromLatin1(text);
        }
        putWord(r, b[0] + 222, quint16(b[1]));
        expected[b[1] + 13] = QString::number(b[1]);
    }
    // The unused numbers 16, 33-37 and 39-42 lie between; nothing is written there.
    TTestDir dir;
    dir.write(QStringLiteral("f/DANE_PR8.REK"), r);
    // A PIT-11 file is present for the year; its values are numbered 5000 and up and are dropped
    // before comparing.
    dir.write(QStringLiteral("f/2006p11p.15"), pit11Record(5) + pit11Record(77));
    // Answer "1" picks the first listed row, here the only person in the file.
    const TRun got = run(QStringLiteral("TLDGEmployeeOwner"), dir.file(QStringLiteral("f")), QStringLiteral("Year=2006"),
                         {QStringLiteral("1")});
    ASSERT_TRUE(got.done);
    QMap<int, QString> person;
    for (auto it = got.values.cbegin(); it != got.values.cend(); ++it)
        if (it.key() < 5000)
            person.insert(it.key(), it.value());
    EXPECT_EQ(person, expected);
}

// Matrix cell (row, col) becomes value 5000 + 10*row + col and holds row*100 + col + 0.25; row 2,
// column 3 is value 5023, "203.25". The dates at 8 and 12, the words at 16 and 930, the date at
// 932 and the byte at 936 become values 6000 to 6005.
TEST(PersonImporters, Pit11MatrixFlagAndTheAllZeroRecord)
{
    TTestDir dir;
    dir.write(QStringLiteral("f/dane_pr8.rek"), personRecord({9, 0, 0, "Nowak", "Anna", "", ""}));
    QByteArray pit = pit11Record(9);
    putDate(pit, 8, 1, 1, 2006);
    putDate(pit, 12, 31, 12, 2006);
    putWord(pit, 16, 4);
    for (int row = 0; row < 14; ++row)
        for (int col = 1; col <= 8; ++col)
            putAmount(pit, 18 + (8 * row + col - 1) * 8, row * 100 + col + 0.25);
    putWord(pit, 930, 12);
    putDate(pit, 932, 15, 2, 2007);
    pit[936] = 1;
    // Another person's record first, a later duplicate of the person's never seen.
    QByteArray later = pit;
    putAmount(later, 18, 999);
    // Another id comes first and a duplicate with 999 comes after; the expected 1.25 in row 0,
    // column 1 shows the first record with the person's id is used.
    dir.write(QStringLiteral("f/2006p11p.15"), pit11Record(8) + pit + later);

    const TRun r = run(QStringLiteral("TLDGEmployee"), dir.file(QStringLiteral("f")), QStringLiteral("Year=2006"),
                       {QStringLiteral("1")});
    ASSERT_TRUE(r.done);
    for (int row = 0; row < 14; ++row)
        for (int col = 1; col <= 8; ++col)
            EXPECT_EQ(r.values.value(5000 + 10 * row + col), QStringLiteral("%1.25").arg(row * 100 + col))
                << row << ' ' << col;
    EXPECT_EQ(r.values.value(6000), QStringLiteral("01.01.2006"));
    EXPECT_EQ(r.values.value(6001), QStringLiteral("31.12.2006"));
    EXPECT_EQ(r.values.value(6002), QStringLiteral("4"));
    EXPECT_EQ(r.values.value(6003), QStringLiteral("12"));
    EXPECT_EQ(r.values.value(6004), QStringLiteral("15.02.2007"));
    EXPECT_EQ(r.values.value(6005), QStringLiteral("1"));

    const struct
    {
        QByteArray file;
        const char *flag;
    } flags[] = {
        {[&] { QByteArray p = pit; p[936] = 2; return p; }(), "0"},
        // Both dates empty: the flag says "no PIT-11" whatever its byte.
        {[&] { QByteArray p = pit; std::memset(p.data() + 8, 0, 8); return p; }(), "-1"},
    };
    // Rewriting the file changes only the flag under test: a byte of 2 gives "0", and empty dates
    // force "-1".
    for (const auto &f : flags) {
        dir.write(QStringLiteral("f/2006p11p.15"), f.file);
        const TRun one = run(QStringLiteral("TLDGEmployee"), dir.file(QStringLiteral("f")), QStringLiteral("Year=2006"),
                             {QStringLiteral("1")});
        EXPECT_EQ(one.values.value(6005), QString::fromLatin1(f.flag));
    }

    // No file for the year (the default year's name), or no record of the person: the
    // values of an all-zero record.
    for (const QString &parameters : {QString(), QStringLiteral("PIT11FileName=none.15"), QStringLiteral("Year=2005")}) {
        // The default year names a file that is absent, the parameter names one that does not
        // exist, and 2005 has no file yet. All three read as an all-zero record, and the person's
        // own values still arrive.
        const TRun zero = run(QStringLiteral("TLDGEmployee"), dir.file(QStringLiteral("f")), parameters, {QStringLiteral("1")});
        ASSERT_TRUE(zero.done) << parameters.toStdString();
        EXPECT_EQ(zero.values.value(5001), QStringLiteral("0.00"));
        EXPECT_EQ(zero.values.value(5138), QStringLiteral("0.00"));
        EXPECT_EQ(zero.values.value(6000), QStringLiteral("  .  .    "));
        EXPECT_EQ(zero.values.value(6002), QStringLiteral("0"));
        EXPECT_EQ(zero.values.value(6005), QStringLiteral("-1"));
        EXPECT_EQ(zero.values.value(3), QStringLiteral("Nowak"));
    }
    // A file without the person's id also gives the all-zero values.
    dir.write(QStringLiteral("f/2005p11p.15"), pit11Record(1));
    EXPECT_EQ(run(QStringLiteral("TLDGEmployee"), dir.file(QStringLiteral("f")), QStringLiteral("Year=2005"),
                  {QStringLiteral("1")}).values.value(6005),
              QStringLiteral("-1"));
    // A PIT-11 file cut off before the person's record is damaged.
    dir.write(QStringLiteral("f/2004p11p.15"), pit11Record(1) + QByteArray(100, '\0'));
    // The 2004 file has 100 stray bytes after one record, so its size is not a whole number of
    // records and the run fails.
    EXPECT_FALSE(run(QStringLiteral("TLDGEmployee"), dir.file(QStringLiteral("f")), QStringLiteral("Year=2004"),
                     {QStringLiteral("1")}).done);
}

// Year defaults to the year before Today(). The PIT-11 name follows Year, so setting Year renames
// the file.
TEST(PersonImporters, YearNamesThePit11File)
{
    TLDGEmployee importer;
    EXPECT_EQ(importer.Year(), Today().year() - 1);
    EXPECT_EQ(importer.PIT11FileName(), QStringLiteral("%1p11p.15").arg(Today().year() - 1));
    EXPECT_EQ(importer.UOPFileName(), QStringLiteral("dane_pr8.rek"));
    EXPECT_EQ(importer.ImportMode(), TLDGEmployee::uopEmployee);
    importer.setProperty("Year", 2006);
    EXPECT_EQ(importer.PIT11FileName(), QStringLiteral("2006p11p.15"));
    // The three classes differ only in their ImportMode, which picks who is listed.
    EXPECT_EQ(TLDGCompanyOwner().ImportMode(), TLDGEmployee::uopBoss);
    EXPECT_EQ(TLDGEmployeeOwner().ImportMode(), TLDGEmployee::uopAll);
    EXPECT_EQ(TBaseDataImporter::Description(&TLDGCompanyOwner::staticMetaObject), QStringLiteral("Dane właściciela firmy"));
}

// Rows pair the shown name (surname, first and second name, each followed by a blank) with the
// 0-based record position in the file. Deleted records and negative ids are never listed.
// TLDGEmployee lists owner 0, TLDGCompanyOwner lists non-zero owners, and TLDGEmployeeOwner lists
// both.
TEST(PersonImporters, ListingKindsOrderAndNames)
{
    TTestDir dir;
    const QByteArray file =
        personRecord({1, 0, 1, "Zawada", "Piotr", "", ""})          // 0 owner
        + personRecord({2, 0, 0, "Kowalski", "Jan", "", ""})        // 1
        + personRecord({3, 1, 0, "Deleted", "Dan", "", ""})         // 2 deleted
        + personRecord({-4, 0, 0, "Negative", "Ned", "", ""})       // 3 negative id
        + personRecord({5, 0, 2, "Kowalski", "Jan", "", ""})        // 4 owner, same name as 1
        + personRecord({6, 0, 0, "\x9C" "ucja", "Ewa", "Maria", ""}) // 5 Mazovia Ł
        + personRecord({7, 0, 0, "Adam", "Ola", "", ""});           // 6
    dir.write(QStringLiteral("f/dane_pr8.rek"), file);
    const QString f = dir.file(QStringLiteral("f"));
    const struct
    {
        const char *className;
        QStringList names;
        QStringList records;
    } cases[] = {
        {"TLDGEmployee",
         {QStringLiteral("Adam Ola  "), QStringLiteral("Kowalski Jan  "), QStringLiteral("Łucja Ewa Maria ")},
         {QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("5")}},
        {"TLDGCompanyOwner", {QStringLiteral("Kowalski Jan  "), QStringLiteral("Zawada Piotr  ")}, {QStringLiteral("4"), QStringLiteral("0")}},
        // Equal names keep their file order; Windows-1250 Ł (A3) sorts after the plain letters.
        {"TLDGEmployeeOwner",
         {QStringLiteral("Adam Ola  "), QStringLiteral("Kowalski Jan  "), QStringLiteral("Kowalski Jan  "),
          QStringLiteral("Zawada Piotr  "), QStringLiteral("Łucja Ewa Maria ")},
         {QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("5")}},
    };
    // Answer "0" picks nothing, so the run is not done, but the list window has opened with its
    // default caption.
    for (const auto &c : cases) {
        const TRun r = run(QString::fromLatin1(c.className), f, QString(), {QStringLiteral("0")});
        EXPECT_FALSE(r.done);
        EXPECT_EQ(r.asked, QStringList{QStringLiteral("Wybierz...")});
        EXPECT_EQ(names(r.rows), c.names) << c.className;
        QStringList records;
        for (const QStringList &row : r.rows)
            records << row.value(1);
        EXPECT_EQ(records, c.records) << c.className;
    }
    // The second of two equal names is the owner (record 4, id 5).
    const TRun second = run(QStringLiteral("TLDGEmployeeOwner"), f, QStringLiteral("Caption=Kto?"), {QStringLiteral("3")});
    ASSERT_TRUE(second.done);
    EXPECT_EQ(second.asked, QStringList{QStringLiteral("Kto?")});
    EXPECT_EQ(second.values.value(122), QStringLiteral("2"));
    // Nobody to offer: no window, not done.
    const TRun nobody = run(QStringLiteral("TLDGCompanyOwner"), dir.file(QStringLiteral("none")), QString(), {QStringLiteral("1")});
    EXPECT_FALSE(nobody.done);
    EXPECT_TRUE(nobody.asked.isEmpty());
}

TEST(PersonImporters, DamagedFilesAndOverlongNames)
{
    TTestDir dir;
    // A surname whose length byte claims more than its 31 places lists cut to 31.
    QByteArray overlong = personRecord({1, 0, 0, "", "Jan", "", ""});
    overlong[40] = char(200);
    std::memset(overlong.data() + 41, 'S', 31);
    dir.write(QStringLiteral("a/dane_pr8.rek"), overlong + personRecord({2, 0, 0, "Bak", "Ewa", "", ""}));
    const TRun listed = run(QStringLiteral("TLDGEmployee"), dir.file(QStringLiteral("a")), QString(), {QStringLiteral("0")});
    EXPECT_EQ(names(listed.rows), (QStringList{QStringLiteral("Bak Ewa  "), QString(31, QLatin1Char('S')) + QStringLiteral(" Jan  ")}));
    // Picking the damaged record itself imports nothing; the sound one imports.
    EXPECT_FALSE(run(QStringLiteral("TLDGEmployee"), dir.file(QStringLiteral("a")), QString(), {QStringLiteral("2")}).done);
    EXPECT_TRUE(run(QStringLiteral("TLDGEmployee"), dir.file(QStringLiteral("a")), QString(), {QStringLiteral("1")}).done);
    // A file cut off inside a record is damaged as a whole.
    dir.write(QStringLiteral("b/dane_pr8.rek"), personRecord({2, 0, 0, "Bak", "Ewa", "", ""}) + QByteArray(10, 'x'));
    const TRun cut = run(QStringLiteral("TLDGEmployee"), dir.file(QStringLiteral("b")), QString(), {QStringLiteral("1")});
    EXPECT_FALSE(cut.done);
    EXPECT_TRUE(cut.values.isEmpty());
}

// Value 66 is the first block's city, and 83 and 86 are the second block's street and city. Record
// a has an empty second block, which arrives filled from the first; record b keeps its own.
TEST(PersonImporters, TheSecondAddressCopyAndTheRecordWalk)
{
    TTestDir dir;
    QByteArray a = personRecord({1, 0, 0, "Adam", "", "", ""});
    putText(a, 584 + 116, 26, "Radom");
    putText(a, 584 + 69, 30, "Prosta");
    QByteArray b = personRecord({2, 0, 0, "Bak", "", "", ""});
    putText(b, 584 + 116, 26, "Radom");
    putText(b, 808 + 116, 26, "Kielce");
    putText(b, 808 + 69, 30, "Krzywa");
    dir.write(QStringLiteral("f/dane_pr8.rek"), a + b);
    const struct
    {
        const char *answer;
        const char *city;
        const char *street;
    } cases[] = {{"1", "Radom", "Prosta"}, {"2", "Kielce", "Krzywa"}};
    for (const auto &c : cases) {
        const TRun r = run(QStringLiteral("TLDGEmployee"), dir.file(QStringLiteral("f")), QString(), {QString::fromLatin1(c.answer)});
        EXPECT_EQ(r.values.value(86), QString::fromLatin1(c.city));
        EXPECT_EQ(r.values.value(83), QString::fromLatin1(c.street));
        EXPECT_EQ(r.values.value(66), QStringLiteral("Radom"));
    }

    // BeginRecords opens the person file and each NextRecord steps to the next record in file
    // order, leaving its raw bytes in personBuffer(). For a missing directory both calls fail.
    TLDGEmployee walker;
    walker.setLDGPath(dir.file(QStringLiteral("f")));
    ASSERT_TRUE(walker.BeginRecords());
    QList<QByteArray> seen;
    while (walker.NextRecord())
        seen << walker.personBuffer();
    EXPECT_EQ(seen, (QList<QByteArray>{a, b}));
    walker.setLDGPath(dir.file(QStringLiteral("none")));
    EXPECT_FALSE(walker.BeginRecords());
    EXPECT_FALSE(walker.NextRecord());
}
