/*
 * Converts Polish letters between the single-byte code pages, an overstrike form and plain
 * letters, and checks the ledger file layer built on that conversion: date display, NIP
 * comparison, year- and month-based file names, a bounds-checked record reader, and the readers of
 * the company list, record files, person, PIT-11, ledger-entry, lump-sum and PIT-5 records and the
 * company INI file. Records are built in memory with the put helpers at fixed offsets and read
 * back. Files go into a TTestDir so each reader runs against a real directory. Damage is made by
 * raising a length byte above its capacity or by cutting a file short, and each reader must refuse
 * it without reading past the bytes it was given.
 */
#include "import/ledger_files.h"
#include "ledger_tree.h"

#include "common/code_page.h"
#include "common/ini_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace LedgerTree;

namespace {

// ą ć ę ł ń ó ś ż ź Ą Ć Ę Ł Ń Ó Ś Ż Ź in each single-byte code page.
const QByteArray kMazovia("\x86\x8D\x91\x92\xA4\xA2\x9E\xA7\xA6\x8F\x95\x90\x9C\xA5\xA3\x98\xA1\xA0");
// Holds the same letters in the same order as kMazovia; the all-pairs conversion compares these
// tables byte by byte by position, so reordering any one of them breaks every pair it takes part
// in.
const QByteArray kLatin2("\xA5\x86\xA9\x88\xE4\xA2\x98\xBE\xAB\xA4\x8F\xA8\x9D\xE3\xE0\x97\xBD\x8D");
const QByteArray kWindows("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\xBF\x9F\xA5\xC6\xCA\xA3\xD1\xD3\x8C\xAF\x8F");

// Drops the blanks before decoding, so spaced hex reads as bytes: hex("9C A2") gives the two bytes
// 0x9C and 0xA2.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

// Code page 1 pairs with the Mazovia table, 2 with Latin-2 and 4 with Windows, and every ordered
// pair is tried, a page to itself included.
TEST(LedgerCodePages, EveryLetterConvertsBetweenTheSingleByteCodePages)
{
    const struct
    {
        int cp;
        QByteArray letters;
    } rows[] = {{1, kMazovia}, {2, kLatin2}, {4, kWindows}};
    // Three rows give nine conversions; the streamed pair names the failing direction.
    for (const auto &from : rows)
        for (const auto &to : rows)
            EXPECT_EQ(ConvertCodePage(from.cp, to.cp, from.letters), to.letters) << from.cp << "->" << to.cp;
    // LedgerText decodes ledger bytes in the given code page into a QString, so both single-byte
    // tables must yield the same eighteen letters.
    EXPECT_EQ(LedgerText(1, kMazovia), QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ"));
    EXPECT_EQ(LedgerText(2, kLatin2), QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ"));
}

TEST(LedgerCodePages, ConversionCases)
{
    // Page 3 writes a Polish letter as its base letter, a backspace (0x08) and a mark, and reading
    // page 3 folds each such group back into one byte. Page 0 drops the diacritics. The same page
    // on both sides, an unknown source page (9) and an empty input all come back unchanged. A base
    // letter and backspace with no mark at the end stays as it is.
    const struct
    {
        int from, to;
        QByteArray in, out;
    } cases[] = {
        {1, 4, hex("9C A2 64 A6"), hex("A3 F3 64 9F")}, // Łódź; "d" stays
        {4, 3, hex("BF"), QByteArray("z\x08'")},         // ż overstruck
        {4, 3, QByteArray("\xA3\xF3" "d\x9F"), QByteArray("L\x08/o\x08'dz\x08`")},
        {3, 4, QByteArray("L\x08/o\x08'dz\x08`"), hex("A3 F3 64 9F")},
        {3, 4, QByteArray("a\x08"), QByteArray("a\x08")}, // a group cut off at the end
        {4, 0, kWindows, QByteArray("acelnoszzACELNOSZZ")},
        // Plain letters hold no Polish letter: "a" must not become "ą".
        {0, 4, QByteArray("Zazolc"), QByteArray("Zazolc")},
        {1, 1, kMazovia, kMazovia},
        {9, 4, kMazovia, kMazovia},
        {1, 4, QByteArray(), QByteArray()},
    };
    // Comparing hex with blanks makes a failure show readable bytes rather than raw high
    // characters.
    for (const auto &c : cases)
        EXPECT_EQ(ConvertCodePage(c.from, c.to, c.in).toHex(' '), c.out.toHex(' ')) << c.from << "->" << c.to;
    // A length-prefixed text keeps to its capacity, even when overstrike makes it longer.
    EXPECT_EQ(ConvertCodePage(4, 3, QByteArray("\xBF\xBF"), 4), QByteArray("z\x08'z"));
    // The fourth argument caps the output. Two overstruck letters need six bytes, so a capacity of
    // 4 keeps "z", backspace, apostrophe and a lone "z". From page 1, capacity 2 keeps the first
    // two of the four converted bytes.
    EXPECT_EQ(ConvertCodePage(1, 4, hex("9C A2 64 A6"), 2), hex("A3 F3"));
}

// A date shows as zero-padded dd.mm.yyyy only when the day is 1-31, the month 1-12 and the year
// 1800-2500. Anything else, the all-zero date included, shows as a blank mask of the same ten
// characters.
TEST(LedgerValues, DatesNipsAndFileNames)
{
    const struct
    {
        TLedgerDate date;
        const char *shown;
    } dates[] = {
        {{31, 12, 2007}, "31.12.2007"}, {{5, 3, 2007}, "05.03.2007"},  {{1, 1, 1800}, "01.01.1800"},
        {{1, 1, 2500}, "01.01.2500"},   {{0, 12, 2007}, "  .  .    "}, {{1, 1, 1799}, "  .  .    "},
        {{32, 1, 2000}, "  .  .    "},  {{1, 13, 2000}, "  .  .    "}, {{1, 1, 2501}, "  .  .    "},
        {{0, 0, 0}, "  .  .    "},
    };
    for (const auto &d : dates)
        EXPECT_EQ(FormatLedgerDate(d.date), QString::fromLatin1(d.shown));
    // Dashes are ignored when comparing NIPs, but the digits must all agree.
    EXPECT_TRUE(LedgerFiles::SameNip(QStringLiteral("123-456-78-90"), QStringLiteral("1234567890")));
    EXPECT_FALSE(LedgerFiles::SameNip(QStringLiteral("123-456-78-91"), QStringLiteral("1234567890")));
    // A prefix that differs only in letter case does not count as the same NIP.
    EXPECT_FALSE(LedgerFiles::SameNip(QStringLiteral("PL1234567890"), QStringLiteral("pl1234567890")));
    // The month is appended unpadded after "ldg.", so March gives ".3" and December ".12".
    EXPECT_EQ(LedgerFiles::LedgerMonthFileName(2007, 3), QStringLiteral("2007ldg.3"));
    EXPECT_EQ(LedgerFiles::LedgerMonthFileName(2007, 12), QStringLiteral("2007ldg.12"));
    // The PIT-11 name always ends in ".15", and the lump-sum name has a fixed "_p28.rek" tail.
    EXPECT_EQ(LedgerFiles::Pit11FileName(2007), QStringLiteral("2007p11p.15"));
    EXPECT_EQ(LedgerFiles::LumpSumFileName(2007), QStringLiteral("2007_p28.rek"));
    // The extension does not repeat the second argument: 15 gives ".13", while 11 gives ".11".
    EXPECT_EQ(LedgerFiles::Pit5FileName(2007, 15), QStringLiteral("2007P5.13"));
    EXPECT_EQ(LedgerFiles::Pit5FileName(2007, 11), QStringLiteral("2007P5.11"));
}

// Every read is bounds-checked. A failed read returns an empty or zero value and clears ok(),
// which stays cleared for the rest of the reader's life.
TEST(RecordReader, EveryReadIsChecked)
{
    // A 12-byte record: the text takes a length byte at 0 and up to 5 bytes after it, and the word
    // takes bytes 6 and 7.
    QByteArray r(12, '\0');
    putText(r, 0, 5, "abc");
    putWord(r, 6, 0x1234);
    {
        TRecordReader reader(r);
        EXPECT_EQ(reader.text(0, 5), QByteArray("abc"));
        EXPECT_EQ(reader.word(6), 0x1234);
        EXPECT_TRUE(reader.ok());
    }
    {
        // A length byte beyond the capacity.
        QByteArray bad = r;
        // A length byte of 6 claims more than the capacity of 5, so the text is refused outright
        // rather than cut.
        bad[0] = 6;
        TRecordReader reader(bad);
        EXPECT_EQ(reader.text(0, 5), QByteArray());
        EXPECT_FALSE(reader.ok());
    }
    {
        // Reads past the end fail and stick; no byte beyond the record is touched.
        TRecordReader reader(r);
        // An id is eight bytes wide, so reading one at 8 would need bytes up to 15 in a 12-byte
        // record.
        EXPECT_EQ(reader.id(8), 0);
        EXPECT_FALSE(reader.ok());
        // Even a read that would fit now returns 0, because the failure sticks.
        EXPECT_EQ(reader.word(0), 0);
    }
    // A negative offset, a word straddling the last byte, an offset at the very end and one so
    // large that a careless sum could wrap must all fail.
    for (qsizetype offset : {qsizetype(-1), qsizetype(11), qsizetype(12), qsizetype(1) << 40}) {
        TRecordReader reader(r);
        reader.word(offset);
        EXPECT_FALSE(reader.ok()) << offset;
    }
    TRecordReader text(r);
    text.text(8, 4); // needs five bytes from 8: the record has four
    EXPECT_FALSE(text.ok());
}

// Names are written in one letter case and looked up in the other, for the directory as well as
// the file. Each directory is decoded in the code page passed to the reader.
TEST(CompanyList, ReadInTheConfiguredCodePageWhateverTheCaseOfTheFileName)
{
    TTestDir dir;
    // Mazovia "Łódź" and CP-852 "Łódź".
    dir.write(QStringLiteral("maz/SPISFIRM.DAT"),
              companyRecord(hex("9C A2 64 A6") + " S.A.", "LODZ") + companyRecord("Kowalski", "KOWAL"));
    // These bytes are in code page 2 and are read with 2 below.
    dir.write(QStringLiteral("cp852/spisfirm.dat"), companyRecord(hex("9D A2 64 AB"), "lodz"));
    // The same list is reused across calls; each read replaces its contents rather than appending,
    // as the size of 1 after the second read shows.
    QList<TLedgerCompany> companies;
    ASSERT_TRUE(ReadCompanyList(dir.file(QStringLiteral("maz")), QStringLiteral("spisfirm.dat"), 1, companies));
    ASSERT_EQ(companies.size(), 2);
    EXPECT_EQ(companies[0].name, QStringLiteral("Łódź S.A."));
    EXPECT_EQ(companies[0].directory, QStringLiteral("LODZ"));
    EXPECT_EQ(companies[1].name, QStringLiteral("Kowalski"));
    ASSERT_TRUE(ReadCompanyList(dir.file(QStringLiteral("CP852")), QStringLiteral("spisfirm.dat"), 2, companies));
    ASSERT_EQ(companies.size(), 1);
    EXPECT_EQ(companies[0].name, QStringLiteral("Łódź"));
    // Missing: no company, no failure.
    EXPECT_TRUE(ReadCompanyList(dir.file(QStringLiteral("none")), QStringLiteral("spisfirm.dat"), 1, companies));
    EXPECT_TRUE(companies.isEmpty());
}

// A damaged record makes the reader return false, but the sound records around it are still
// delivered. Damaged records are reported by 1-based number.
TEST(CompanyList, DamagedRecordsArePassedOverAndNamed)
{
    TTestDir dir;
    QByteArray overlong = companyRecord("Zepsuta", "ZEP");
    // The name's length byte sits at 0 with capacity 31; the directory's sits at 32 with capacity
    // 8.
    overlong[0] = 40; // capacity 31
    QByteArray badDirectory = companyRecord("Czwarta", "P4");
    badDirectory[32] = 9; // capacity 8
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList companies;
        QList<qint64> damaged;
    } cases[] = {
        {"cut", companyRecord("Pierwsza", "P1") + companyRecord("Druga", "P2").left(50), {QStringLiteral("Pierwsza")}, {2}},
        // The records have a fixed size: the one after a damaged record is read as ever.
        {"overlong", companyRecord("Pierwsza", "P1") + overlong + companyRecord("Trzecia", "P3") + badDirectory,
         {QStringLiteral("Pierwsza"), QStringLiteral("Trzecia")}, {2, 4}},
        {"short", QByteArray(10, 'x'), {}, {1}},
    };
    // The cases are a second record cut to 50 bytes, two length bytes over capacity, and a file
    // shorter than one record, reported as record 1.
    for (const auto &c : cases) {
        dir.write(QString::fromLatin1(c.name) + QStringLiteral("/spisfirm.dat"), c.bytes);
        QList<TLedgerCompany> companies;
        QList<qint64> damaged;
        EXPECT_FALSE(ReadCompanyList(dir.file(QString::fromLatin1(c.name)), QStringLiteral("spisfirm.dat"), 1, companies,
                                     &damaged))
            << c.name;
        QStringList names;
        for (const TLedgerCompany &company : companies)
            names << company.name;
        EXPECT_EQ(names, c.companies) << c.name;
        EXPECT_EQ(damaged, c.damaged) << c.name;
        // CompanyListDamageReport gives one line per damaged number, and each line names both the
        // record number and the file.
        const QStringList report = CompanyListDamageReport(dir.file(QString::fromLatin1(c.name)), QStringLiteral("spisfirm.dat"), damaged);
        ASSERT_EQ(report.size(), c.damaged.size()) << c.name;
        EXPECT_TRUE(report.last().contains(QStringLiteral("rekord nr %1").arg(c.damaged.last()))) << c.name;
        EXPECT_TRUE(report.last().contains(QStringLiteral("spisfirm.dat"))) << c.name;
    }
}

// count() is the file size divided by the record size, rounded down. Any remainder sets BadSize
// without losing the whole records. record() past count() is empty.
TEST(RecordFile, SizesThatAreNoMultipleOfTheRecordAreReported)
{
    TTestDir dir;
    dir.write(QStringLiteral("2007ldg.3"), QByteArray(384 * 2, '\0'));
    // 775 bytes holds two whole 384-byte records plus 7 stray bytes.
    dir.write(QStringLiteral("2007LDG.4"), QByteArray(384 * 2 + 7, '\0'));
    dir.write(QStringLiteral("2007ldg.5"), QByteArray());
    const TLedgerRecordFile good(dir.path(), QStringLiteral("2007ldg.3"), 384);
    EXPECT_EQ(good.status(), TLedgerRecordFile::Ok);
    EXPECT_EQ(good.count(), 2);
    EXPECT_EQ(good.record(2), QByteArray());
    const TLedgerRecordFile cut(dir.path(), QStringLiteral("2007ldg.4"), 384);
    EXPECT_EQ(cut.status(), TLedgerRecordFile::BadSize);
    EXPECT_EQ(cut.count(), 2);
    // An empty file is a valid file of zero records.
    const TLedgerRecordFile empty(dir.path(), QStringLiteral("2007ldg.5"), 384);
    EXPECT_EQ(empty.status(), TLedgerRecordFile::Ok);
    EXPECT_EQ(empty.count(), 0);
    // A missing file still counts as readable(), so callers can tell it apart from one that cannot
    // be read.
    const TLedgerRecordFile missing(dir.path(), QStringLiteral("2007ldg.6"), 384);
    EXPECT_EQ(missing.status(), TLedgerRecordFile::Missing);
    EXPECT_TRUE(missing.readable());
    // An empty file name leaves only the directory, which reads as Unreadable.
    const TLedgerRecordFile directory(dir.path(), QString(), 384);
    EXPECT_EQ(directory.status(), TLedgerRecordFile::Unreadable);
}

// A 2048-byte person record yields an id, an owner word, raw texts, two address blocks and a list
// of numbered values. The numbered values are looked up here by number.
TEST(PersonRecord, ValuesAddressesAndTheSecondAddressCopy)
{
    QByteArray r(2048, '\0');
    putId(r, 0, 42);
    // The word at 9 is the owner; value 122 repeats it as an integer.
    putWord(r, 9, 1);
    putText(r, 14, 13, "123-456-78-90");
    putText(r, 40, 31, hex("9C A2 64 A6")); // Mazovia
    putText(r, 72, 22, "Jan");
    putDate(r, 164, 5, 3, 1970);
    putAmount(r, 326, 1234.5);
    putText(r, 1256, 255, QByteArray(255, 'u'));
    // In the block at 584, the text at +116 (capacity 26) is texts[6], and the word at +222 is the
    // block's number.
    putText(r, 584 + 116, 26, "Warszawa");
    putWord(r, 584 + 222, 7);
    putWord(r, 1793, 65535);
    const auto p = ReadPersonRecord(r);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 42);
    EXPECT_EQ(p->owner, 1);
    EXPECT_TRUE(p->listed());
    EXPECT_EQ(p->nip, QByteArray("123-456-78-90"));
    EXPECT_EQ(LedgerText(1, p->surname), QStringLiteral("Łódź"));
    EXPECT_EQ(p->addresses[0].texts[6], QByteArray("Warszawa"));
    EXPECT_EQ(p->addresses[0].number, 7);
    EXPECT_TRUE(p->addresses[1].texts[6].isEmpty());
    auto valueOf = [&](int number) {
        for (const TRecordValue &v : p->values)
            if (v.number == number)
                return v;
        return TRecordValue();
    };
    // The date at 164 becomes value 8, the amount at 326 value 32, the full 255-byte text at 1256
    // value 120, and the word at 1793 value 128. The word is read unsigned, so 65535 stays 65535.
    EXPECT_EQ(FormatLedgerDate(valueOf(8).date), QStringLiteral("05.03.1970"));
    EXPECT_EQ(valueOf(32).amount, 1234.5);
    EXPECT_EQ(valueOf(120).text.size(), 255);
    EXPECT_EQ(valueOf(128).integer, 65535);
    EXPECT_EQ(valueOf(122).integer, 1);

    // With the second argument true, the second address block comes back with the first block's
    // city.
    const auto copied = ReadPersonRecord(r, true);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->addresses[1].texts[6], QByteArray("Warszawa"));

    // A set deleted byte at 8 or a negative id keeps the record readable but unlisted.
    QByteArray deleted = r;
    deleted[8] = 1;
    EXPECT_FALSE(ReadPersonRecord(deleted)->listed());
    QByteArray negative = r;
    putId(negative, 0, -1);
    EXPECT_FALSE(ReadPersonRecord(negative)->listed());

    // Any length byte over its capacity rejects the whole record: the surname here, and below the
    // 12-place text at +209 of the block at 808. A record one byte short is rejected too.
    QByteArray damaged = r;
    damaged[40] = 32; // surname capacity 31
    EXPECT_FALSE(ReadPersonRecord(damaged));
    QByteArray damagedAddress = r;
    damagedAddress[808 + 209] = 13;
    EXPECT_FALSE(ReadPersonRecord(damagedAddress));
    EXPECT_FALSE(ReadPersonRecord(r.left(2047)));
}

// PIT-11 amounts form a row-major matrix of 8-byte values from offset 18, eight columns wide. Row
// 2, column index 3 sits at 18 + (2*8+3)*8 = 170.
TEST(OtherRecords, Pit11EntriesLumpSumAndPit5Keys)
{
    QByteArray p11(1024, '\0');
    putId(p11, 0, 42);
    putAmount(p11, 18 + (2 * 8 + 3) * 8, 99.5); // row 2, column 4
    p11[936] = 1;
    auto pit = ReadPit11Record(p11);
    ASSERT_TRUE(pit);
    EXPECT_EQ(pit->amounts[2][3], 99.5);
    // flag6005 comes from byte 936: 1 gives 1 and 2 gives 0. While both dates at 8 and 12 are
    // empty it is -1 whatever the byte holds; setting only the first date is enough to let the
    // byte count.
    EXPECT_EQ(pit->flag6005, -1); // both dates empty
    putDate(p11, 8, 1, 1, 2007);
    EXPECT_EQ(ReadPit11Record(p11)->flag6005, 1);
    p11[936] = 2;
    EXPECT_EQ(ReadPit11Record(p11)->flag6005, 0);

    // A ledger entry holds column and amount pairs of nine bytes from 352: a column byte, then an
    // 8-byte amount.
    QByteArray entry(384, '\0');
    entry[352] = 7;
    putAmount(entry, 353, 10.25);
    entry[361] = char(200);
    const auto e = ReadLedgerEntryRecord(entry);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->column[0], 7);
    EXPECT_EQ(e->amount[0], 10.25);
    // A column byte above kLastColumn is kept as read rather than clamped, so callers must check
    // it themselves.
    EXPECT_GT(e->column[1], TLedgerEntry::kLastColumn);
    EXPECT_FALSE(ReadLedgerEntryRecord(entry.left(100)));

    // The NIP is a text at 91 with capacity 13. Month blocks of 490 bytes start at 393, so month
    // index 11 begins at 5783, with its rate word first and third[2] at +396.
    QByteArray lump(13952, '\0');
    putText(lump, 91, 13, "1234567890");
    putWord(lump, 393 + 490 * 11, 850);
    putAmount(lump, 393 + 490 * 11 + 396, 3.5);
    const auto l = ReadLumpSumRecord(lump);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->nip, QByteArray("1234567890"));
    EXPECT_EQ(l->months[11].rate, 850);
    EXPECT_EQ(l->months[11].third[2], 3.5);

    // The kind byte at 13929 is read under layout 13 but gives -1 under 12. Layout 11 accepts a
    // 13696-byte record and refuses this longer one, and layout 14 refuses it as well.
    QByteArray p5(13952, '\0');
    putText(p5, 91, 13, "123-456-78-90");
    p5[13929] = 1;
    EXPECT_EQ(ReadPit5Key(p5, 13)->kind, 1);
    EXPECT_EQ(ReadPit5Key(p5, 12)->kind, -1);
    EXPECT_FALSE(ReadPit5Key(p5, 11)); // layout 11 is shorter
    EXPECT_TRUE(ReadPit5Key(QByteArray(13696, '\0'), 11));
    EXPECT_FALSE(ReadPit5Key(p5, 14));
}

// The directory is written as FIRMA1 and looked up as firma1. Keys match whatever their case, and
// an absent key reads as an empty string.
TEST(LedgerIni, ReadInTheLedgersCodePage)
{
    TTestDir dir;
    dir.write(QStringLiteral("FIRMA1/FIRMATXT.INI"),
              QByteArray("[FIRMA]\r\nNIP=123-456-78-90\r\n[ADRES_KOREPONDENCJA]\r\nmiejscowosc=") + hex("9C A2 64 A6")
                  + "\r\n");
    TIniFile ini;
    ASSERT_TRUE(ReadLedgerIni(dir.file(QStringLiteral("firma1")), 1, ini));
    EXPECT_EQ(ini.readString(QStringLiteral("FIRMA"), QStringLiteral("NIP")), QStringLiteral("123-456-78-90"));
    EXPECT_EQ(ini.readString(QStringLiteral("ADRES_KOREPONDENCJA"), QStringLiteral("MIEJSCOWOSC")), QStringLiteral("Łódź"));
    EXPECT_EQ(ini.readString(QStringLiteral("FIRMA"), QStringLiteral("REGON")), QString());
    // A failed read returns false and leaves the TIniFile with no sections, even after an earlier
    // successful read into it.
    EXPECT_FALSE(ReadLedgerIni(dir.file(QStringLiteral("none")), 1, ini));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("FIRMA")));
}
