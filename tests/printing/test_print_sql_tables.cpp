// SQL blocks of print scripts over the table files their statements name: dBase tables,
// text tables with a header line and SQLite databases, found beside the script; what
// cannot be read or run shows in the DEBUG diagnostic while the run goes on.

#include "print_test_support.h"

#include "common/code_page.h"
#include "common/user_interface.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One field descriptor for MakeDbf: the name is copied into the first bytes of a 32-byte
// descriptor, the type goes at offset 11, and the length and decimals go at offsets 16 and 17,
// each as a single byte.
struct TDbfField
{
    const char *name;
    char type;
    int length;
    int decimals;
};

// A dBase III table: header, field descriptors, records (a leading '*' marks a deleted one).
QByteArray MakeDbf(const QList<TDbfField> &fields, const QList<QList<QByteArray>> &records, uchar languageByte,
                   int declaredCount = -1)
{
    // The record length starts at 1 for the byte that marks a record as deleted or kept. For
    // kClients that gives 1+20+10+8+1+4 = 44.
    int recordLength = 1;
    for (const auto &f : fields)
        recordLength += f.length;
    // The header is 32 fixed bytes, plus 32 per field descriptor, plus the one byte appended after
    // the descriptors. Five fields give 32+160+1 = 193, so byte 8 is 193 and byte 9 is 0.
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    QByteArray out(32, '\0');
    out[0] = 0x03;
    // A negative declaredCount, the default, stores the real number of records. The count is
    // written little-endian into bytes 4 to 7.
    const quint32 count = declaredCount < 0 ? quint32(records.size()) : quint32(declaredCount);
    for (int b = 0; b < 4; ++b)
        out[4 + b] = char((count >> (8 * b)) & 0xFF);
    out[8] = char(headerLength & 0xFF);
    out[9] = char(headerLength >> 8);
    out[10] = char(recordLength & 0xFF);
    out[11] = char(recordLength >> 8);
    // The caller's language byte lands at offset 29. The code-page test writes the same text under
    // different bytes here.
    out[29] = char(languageByte);
    for (const auto &f : fields) {
        QByteArray d(32, '\0');
        d.replace(0, int(qstrlen(f.name)), f.name);
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        out += d;
    }
    out += '\r';
    // A row whose first element is "*" is written as deleted: its flag byte is '*' and its cells
    // start one element later, so the row carries one more element than there are fields.
    for (const auto &r : records) {
        QByteArray rec;
        qsizetype k = 0;
        const bool deleted = !r.isEmpty() && r.front() == "*";
        rec += deleted ? '*' : ' ';
        for (const auto &f : fields) {
            // QList::value returns an empty array past the end of the row, so a short row gives
            // blank cells rather than failing.
            const QByteArray cell = r.value(k + (deleted ? 1 : 0));
            ++k;
            // Numbers are right-aligned and every other type is left-aligned, both padded with
            // spaces. The truncate flag cuts a cell longer than its field to the field length.
            rec += (f.type == 'N' ? cell.rightJustified(f.length, ' ', true) : cell.leftJustified(f.length, ' ', true));
        }
        out += rec;
    }
    // One byte follows the records, so a whole file is headerLength + records × recordLength + 1
    // bytes. Two kClients records give 193+88+1 = 282.
    out += char(0x1A);
    return out;
}

QByteArray Cp852(const QString &text)
{
    QStringEncoder enc("IBM852");
    return enc.encode(text);
}

// A fixed set of fields shared by two tests: text, a number with two decimals, a date, a logical,
// and a number the first case orders by.
const QList<TDbfField> kClients = {{"NAZWA", 'C', 20, 0}, {"KWOTA", 'N', 10, 2}, {"DATA", 'D', 8, 0},
                                   {"STALY", 'L', 1, 0},  {"NR", 'N', 4, 0}};

// Gathers the text of every box DialogSeam recorded. Callers clear DialogSeam first, so the list
// holds only the boxes of the run that follows.
QStringList BoxTexts()
{
    QStringList texts;
    for (const auto &box : DialogSeam::shownBoxes())
        texts << box.text;
    return texts;
}

// The script is written into its own directory and run from another one, so every table
// file is found beside the script, not in the working directory.
TScriptRun RunBeside(TTestDir &scripts, const QStringList &lines, bool debug = false)
{
    // Fresh directories for each run, so nothing from an earlier run is found in the working or
    // program directory.
    TTestDir elsewhere, program;
    // An empty DEBUG.TXT in the run directory switches on the diagnostic boxes. The last part of
    // the diagnostic test shows that without this file no box appears.
    if (debug)
        elsewhere.write(QStringLiteral("DEBUG.TXT"), "");
    // Every run rewrites the same druk.scr, so the cases of one test share the table files but not
    // the script.
    const QString file = scripts.write(QStringLiteral("druk.scr"), Cp1250::encode(ScriptText(lines)));
    TScopedDirs dirs(elsewhere.path(), program.path());
    return RunScriptFile(file);
}

void MakeSqlite(const QString &file)
{
    // A unique connection name keeps repeated calls from clashing with each other or with Qt's
    // default connection.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // ASSERT_TRUE may return from this function early, which gtest allows only because the
        // function returns void.
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE osoby (id INTEGER, nazwisko TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO osoby VALUES (1, 'Żółć'), (2, 'Nowak')")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE miasta (id INTEGER, miasto TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO miasta VALUES (2, 'Łódź')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(PrintSqlTables, StatementsReadTheTableFilesTheyName)
{
    // The table files are written once, and all five cases below run their scripts against them.
    TTestDir scripts;
    // dBase in CP-852 with a deleted record, a blank number and a blank date.
    scripts.write(QStringLiteral("Dane/klienci.dbf"),
                  MakeDbf(kClients,
                          {{Cp852(u"Łukasz Żółw"_s), "1234.50", "20070305", "T", "1"},
                           {"*", "Usunięty", "9999.00", "20070101", "F", "2"},
                           {"Nowak", "15.00", "", "F", "3"},
                           {"Kowal", "", "20061231", "?", "4"}},
                          0x64));
    // A Windows-1250 text table with semicolons, decimal commas and a NIP with a leading zero.
    scripts.write(QStringLiteral("stawki.csv"),
                  Cp1250::encode(u"kod;stawka;nip;opis\r\nA;22,5;0123456789;\"zwykła; pełna\"\r\nB;7;1234567890;obniżona\r\n"_s));
    // baza.sqlite holds osoby with two rows and miasta with one row, whose id matches only the
    // second person.
    MakeSqlite(scripts.file(QStringLiteral("baza.sqlite")));

    const struct
    {
        const char *name;
        QStringList lines;
        QStringList texts;
    } cases[] = {
        {"dBase table in its folder, decoded from its code page, deleted record skipped",
         {u"SQL Q1"_s, u"SELECT NAZWA, KWOTA, DATA, STALY FROM \"Dane\\klienci.dbf\" WHERE KWOTA > ? ORDER BY NR"_s,
          u"ENDPROC"_s, u"PAGE 0,0"_s, u"SET GRANICA = STR '10'"_s, u"PREPARESQL Q1,GRANICA"_s, u"T=0,0|STR Q1:NAZWA+'/'+Q1:KWOTA+'/'+Q1:DATA+'/'+Q1:STALY"_s,
          u"CALL Q1:NEXT"_s, u"T=0,5|STR Q1:NAZWA+'/'+Q1:KWOTA+'/'+Q1:DATA"_s, u"T=0,10|STR Q1:COUNT"_s},
         {u"page 1"_s, u"text 0.00 0.00 \"Łukasz Żółw/1234.5/2007-03-05/1\""_s, u"text 0.00 5.00 \"Nowak/15/\""_s,
          u"text 0.00 10.00 \"2\""_s}},
        {"bare name, qualified columns and a blank number that is no zero",
         {u"SQL Q1"_s, u"SELECT klienci.NAZWA AS KTO FROM Dane/klienci.dbf WHERE klienci.KWOTA IS NULL"_s, u"ENDPROC"_s,
          u"PAGE 0,0"_s, u"PREPARESQL Q1"_s, u"T=0,0|STR Q1:KTO"_s},
         {u"page 1"_s, u"text 0.00 0.00 \"Kowal\""_s}},
        {"text table: numbers where every cell is one, text kept where zeros lead or separators hide",
         {u"SQL Q1"_s, u"SELECT kod, stawka * 2 AS podwojona, nip, opis FROM 'stawki.csv' WHERE stawka > 10"_s,
          u"ENDPROC"_s, u"PAGE 0,0"_s, u"PREPARESQL Q1"_s, u"T=0,0|STR Q1:KOD+'/'+Q1:PODWOJONA+'/'+Q1:NIP+'/'+Q1:OPIS"_s},
         {u"page 1"_s, u"text 0.00 0.00 \"A/45/0123456789/zwykła; pełna\""_s}},
        {"SQLite tables named after a point, joined with a text table",
         {u"SQL Q1"_s,
          u"SELECT o.nazwisko, m.miasto FROM \"baza.sqlite\".osoby o LEFT JOIN \"baza.sqlite\".miasta m ON m.id = o.id ORDER BY o.id"_s,
          u"ENDPROC"_s, u"PAGE 0,0"_s, u"PREPARESQL Q1"_s, u"T=0,0|STR Q1:NAZWISKO+'/'+Q1:MIASTO"_s, u"CALL Q1:NEXT"_s,
          u"T=0,5|STR Q1:NAZWISKO+'/'+Q1:MIASTO"_s},
         {u"page 1"_s, u"text 0.00 0.00 \"Żółć/\""_s, u"text 0.00 5.00 \"Nowak/Łódź\""_s}},
        {"two statements over one file read it once and see the same rows",
         {u"SQL Q1"_s, u"SELECT COUNT(*) AS ILE FROM \"Dane/klienci.dbf\""_s, u"ENDPROC"_s, u"SQL Q2"_s,
          u"SELECT SUM(KWOTA) AS SUMA FROM \"Dane/KLIENCI.DBF\""_s, u"ENDPROC"_s, u"PAGE 0,0"_s, u"PREPARESQL Q1"_s,
          u"PREPARESQL Q2"_s, u"T=0,0|STR Q1:ILE+'/'+Q2:SUMA"_s},
         {u"page 1"_s, u"text 0.00 0.00 \"3/1249.5\""_s}},
    };
    // In the first case the filter KWOTA > 10 keeps Łukasz (1234.5) and Nowak (15). Kowal's blank
    // amount fails the comparison and the deleted record is skipped, so COUNT is 2 and the second
    // line shows an empty date.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogSeam::clear();
        const TScriptRun run = RunBeside(scripts, c.lines, true);
        EXPECT_EQ(TextsOf(run.dump), c.texts);
        // A correct run leaves no diagnostic even though DEBUG.TXT is present.
        EXPECT_EQ(BoxTexts(), QStringList());
    }
    // The script never changes a database it reads.
    const TScriptRun write = RunBeside(
        scripts, {u"SQL Q1"_s, u"DELETE FROM \"baza.sqlite\".osoby"_s, u"ENDPROC"_s, u"SQL Q2"_s,
                  u"SELECT COUNT(*) AS ILE FROM \"baza.sqlite\".osoby"_s, u"ENDPROC"_s, u"PAGE 0,0"_s,
                  u"PREPARESQL Q1"_s, u"PREPARESQL Q2"_s, u"T=0,0|STR Q2:ILE"_s});
    // DELETE runs in a block before the count is taken. The expected 2 shows osoby still holds
    // both rows, even without DEBUG.TXT.
    EXPECT_EQ(TextsOf(write.dump), QStringList({u"page 1"_s, u"text 0.00 0.00 \"2\""_s}));
}

TEST(PrintSqlTables, CodePagesOfDBaseTablesAndTextTables)
{
    TTestDir scripts;
    // The name is built in three encodings: Windows-1250, UTF-8, and the byte table below.
    const QString name = u"Zażółć gęślą"_s;
    QByteArray mazovia;
    for (const QChar ch : name) {
        static const QHash<QChar, char> bytes = {{u'a', 'a'}, {u'ż', char(0xA7)}, {u'ó', char(0xA2)},
                                                 {u'ł', char(0x92)}, {u'ć', char(0x8D)}, {u'ę', char(0x91)},
                                                 {u'ś', char(0x9E)}, {u'ą', char(0x86)}};
        // Characters missing from the table, such as the space and plain letters, fall back to
        // their Latin-1 byte.
        mazovia += bytes.value(ch, char(ch.toLatin1()));
    }
    const QList<TDbfField> one = {{"NAZWA", 'C', 20, 0}};
    // Three dBase files with the same field but different language bytes, one of them zero, must
    // all print the same name.
    scripts.write(u"w1250.dbf"_s, MakeDbf(one, {{Cp1250::encode(name)}}, 0xC8));
    scripts.write(u"bajt0.dbf"_s, MakeDbf(one, {{Cp1250::encode(name)}}, 0x00));
    scripts.write(u"mazovia.dbf"_s, MakeDbf(one, {{mazovia}}, 0x69));
    // One text table starts with a UTF-8 byte-order mark and uses CRLF; the other has no mark and
    // ends lines with LF only. Both must decode to the same name.
    scripts.write(u"utf8.csv"_s, "\xEF\xBB\xBFNAZWA\r\n" + name.toUtf8() + "\r\n");
    scripts.write(u"bezbom.txt"_s, "NAZWA\n" + name.toUtf8() + "\n");
    for (const QString &file : {u"w1250.dbf"_s, u"bajt0.dbf"_s, u"mazovia.dbf"_s, u"utf8.csv"_s, u"bezbom.txt"_s}) {
        SCOPED_TRACE(file.toStdString());
        const TScriptRun run = RunBeside(scripts, {u"SQL Q1"_s, u"SELECT NAZWA FROM \""_s + file + u"\""_s, u"ENDPROC"_s,
                                                   u"PAGE 0,0"_s, u"PREPARESQL Q1"_s, u"T=0,0|STR Q1:NAZWA"_s});
        EXPECT_EQ(TextsOf(run.dump), QStringList({u"page 1"_s, u"text 0.00 0.00 \"Zażółć gęślą\""_s}));
    }
}

TEST(PrintSqlTables, WhatCannotBeReadOrRunShowsInTheDiagnosticAndTheRunGoesOn)
{
    TTestDir scripts;
    // Two records of 44 bytes after a 193-byte header make this file 282 bytes long.
    const QByteArray good = MakeDbf(kClients, {{"A", "1.00", "20070101", "T", "1"}, {"B", "2.00", "20070102", "F", "2"}}, 0xC8);
    // Cut inside the second record: the first whole record is still there.
    scripts.write(u"uciety.dbf"_s, good.left(good.size() - 10));
    // The header promises more than the file holds.
    QByteArray longHeader = good;
    // Bytes 8 and 9 now give a header length of 0x7FFF, far beyond the 282 bytes the file holds.
    longHeader[8] = char(0xFF);
    longHeader[9] = char(0x7F);
    scripts.write(u"naglowek.dbf"_s, longHeader);
    // Fields that do not fit the record length.
    QByteArray wideFields = good;
    // A record length of 5 is smaller than the 44 bytes the five field descriptors need.
    wideFields[10] = 5;
    wideFields[11] = 0;
    scripts.write(u"pola.dbf"_s, wideFields);
    // A file of zero bytes has no room even for the 32-byte fixed header.
    scripts.write(u"pusty.dbf"_s, QByteArray());
    MakeSqlite(scripts.file(u"baza.sqlite"_s));

    const struct
    {
        const char *name;
        QString statement;
        QString printed;  // Q1:COUNT
        QString reported; // the start of the diagnostic; empty: none
    } cases[] = {
        {"a record cut off", u"SELECT NAZWA FROM \"uciety.dbf\""_s, u"1"_s, QString()},
        {"missing file", u"SELECT * FROM \"brak.dbf\""_s, u"0"_s,
         u"Błąd SQL w bloku Q1: Nie znaleziono pliku tabeli: brak.dbf"_s},
        {"header longer than the file", u"SELECT * FROM \"naglowek.dbf\""_s, u"0"_s,
         u"Błąd SQL w bloku Q1: naglowek.dbf: nagłówek tabeli nie zgadza się z plikiem"_s},
        {"fields wider than the record", u"SELECT * FROM \"pola.dbf\""_s, u"0"_s,
         u"Błąd SQL w bloku Q1: pola.dbf: pola nie mieszczą się w rekordzie"_s},
        {"empty file", u"SELECT * FROM \"pusty.dbf\""_s, u"0"_s, u"Błąd SQL w bloku Q1: pusty.dbf: plik krótszy"_s},
        {"a database of several tables needs a table after a point", u"SELECT * FROM \"baza.sqlite\""_s, u"0"_s,
         u"Błąd SQL w bloku Q1: baza.sqlite: baza zawiera kilka tabel"_s},
        {"the engine's own text for a bad statement", u"SELEKT 1"_s, u"0"_s, u"Błąd SQL w bloku Q1: "_s},
    };
    // Every case prints COUNT and then 'dalej', so a failing statement must not stop the lines
    // after PREPARESQL. A query that failed counts 0 rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogSeam::clear();
        const TScriptRun run = RunBeside(scripts, {u"SQL Q1"_s, c.statement, u"ENDPROC"_s, u"PAGE 0,0"_s,
                                                   u"PREPARESQL Q1"_s, u"T=0,0|STR Q1:COUNT"_s, u"T=0,5|STR 'dalej'"_s},
                                         true);
        // Cutting the last 10 bytes removes the closing byte and nine bytes of the second record,
        // so only the first record is counted.
        EXPECT_EQ(TextsOf(run.dump), QStringList({u"page 1"_s, u"text 0.00 0.00 \""_s + c.printed + u"\""_s,
                                                  u"text 0.00 5.00 \"dalej\""_s}));
        const QStringList boxes = BoxTexts();
        if (c.reported.isEmpty()) {
            EXPECT_EQ(boxes, QStringList());
        } else {
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_TRUE(boxes.front().startsWith(c.reported)) << boxes.front().toStdString();
            // The reader's or the engine's own text follows the fixed prefix. For a bad statement
            // the prefix alone is given, so only this check shows a reason was added.
            EXPECT_GT(boxes.back().size(), c.reported.size()); // the engine or reader says what went wrong
        }
    }
    // Without DEBUG.TXT nothing is shown.
    DialogSeam::clear();
    // The same bad statement as in the last case, run without the debug flag.
    RunBeside(scripts, {u"SQL Q1"_s, u"SELEKT 1"_s, u"ENDPROC"_s, u"PAGE 0,0"_s, u"PREPARESQL Q1"_s});
    EXPECT_EQ(BoxTexts(), QStringList());
}

TEST(PrintSqlTables, AChangedFileIsReadAgain)
{
    TTestDir scripts;
    // The sum starts at 1.
    scripts.write(u"t.csv"_s, "a\n1\n");
    const QString file = scripts.write(
        u"druk.scr"_s, Cp1250::encode(ScriptText({u"SQL Q1"_s, u"SELECT SUM(a) AS SUMA FROM \"t.csv\""_s, u"ENDPROC"_s,
                                                 u"PAGE 0,0"_s, u"PREPARESQL Q1"_s, u"T=0,0|STR Q1:SUMA"_s})));
    TTestDir program;
    // Unlike RunBeside, this test runs the script from its own directory and keeps one printer for
    // both prints, so a stale copy of the table could be reused.
    TScopedDirs dirs(scripts.path(), program.path());
    TScriptPrinter p;
    p.setScriptFile(file);
    KeepRecording(p);
    p.Print();
    EXPECT_EQ(TextsOf(p.Engine().Dump()), QStringList({u"page 1"_s, u"text 0.00 0.00 \"1\""_s}));
    // The file changes between two prints of the same printer, and the second sum must be 1+2+40 =
    // 43, not the 1 read before.
    scripts.write(u"t.csv"_s, "a\n1\n2\n40\n");
    p.Print();
    EXPECT_EQ(TextsOf(p.Engine().Dump()), QStringList({u"page 1"_s, u"text 0.00 0.00 \"43\""_s}));
}

// Whatever a statement tries, the script reads: no file is written, no database changed,
// and the refusal shows in the diagnostic while the run goes on.
TEST(PrintSqlTables, StatementsOnlyRead)
{
    TTestDir scripts;
    MakeSqlite(scripts.file(u"baza.sqlite"_s));
    scripts.write(u"t.csv"_s, "a\n1\n");
    const QString copy = scripts.file(u"kopia.db"_s);
    const QString created = scripts.file(u"nowa.db"_s);
    const QString base = scripts.file(u"baza.sqlite"_s);
    // Each row pairs a table name with the row count of osoby. One list therefore shows both a new
    // or dropped table and a changed osoby.
    const auto tablesOfBase = [&] {
        const QString name = QUuid::createUuid().toString();
        QStringList tables;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(base);
            db.open();
            // sqlite_master lists osoby and miasta, which the assertion below relies on.
            QSqlQuery q(u"SELECT name || ':' || (SELECT COUNT(*) FROM osoby) FROM sqlite_master ORDER BY name"_s, db);
            while (q.next())
                tables << q.value(0).toString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return tables;
    };
    const QStringList tablesBefore = tablesOfBase();
    ASSERT_EQ(tablesBefore.size(), 2);

    const struct
    {
        const char *name;
        QStringList statements; // one SQL block each, prepared in order
    } cases[] = {
        {"a copy of the engine's database written anywhere", {u"VACUUM INTO '"_s + copy + u"'"_s}},
        {"the same behind a comment", {u"/* raport */ VACUUM INTO '"_s + copy + u"'"_s}},
        {"the same after a query", {u"SELECT 1; VACUUM INTO '"_s + copy + u"'"_s}},
        {"a database attached for writing, then changed",
         {u"ATTACH '"_s + base + u"' AS b"_s, u"CREATE TABLE b.nowa (a)"_s, u"DELETE FROM b.osoby"_s}},
        {"a database created by attaching it", {u"ATTACH '"_s + created + u"' AS n"_s}},
        {"a database created through a file address", {u"ATTACH 'file:"_s + created + u"?mode=rwc' AS n"_s}},
        {"the read-only switch turned off", {u"PRAGMA query_only = OFF"_s, u"INSERT INTO t SELECT 5 FROM \"t.csv\""_s}},
        {"a write behind WITH into a table the script loaded",
         {u"WITH r AS (SELECT 40 AS a FROM \"t.csv\") INSERT INTO t SELECT a FROM r"_s}},
        {"a table made in the engine", {u"CREATE TABLE x AS SELECT 1"_s}},
        {"code loaded from a file", {u"SELECT load_extension('"_s + scripts.file(u"modul.so"_s) + u"')"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogSeam::clear();
        QStringList lines;
        QStringList prepare;
        // Each statement gets its own block W1, W2, … and is prepared before Q1, so any write it
        // managed would be seen by Q1 and by the checks that follow.
        for (int i = 0; i < c.statements.size(); ++i) {
            lines << u"SQL W%1"_s.arg(i + 1) << c.statements[i] << u"ENDPROC"_s;
            prepare << u"PREPARESQL W%1"_s.arg(i + 1);
        }
        // Q1 must still sum t.csv to 1. An INSERT into t that went through would change that sum.
        lines << u"SQL Q1"_s << u"SELECT SUM(a) AS SUMA FROM \"t.csv\""_s << u"ENDPROC"_s << u"PAGE 0,0"_s << prepare
              << u"PREPARESQL Q1"_s << u"T=0,0|STR Q1:SUMA"_s;
        const TScriptRun run = RunBeside(scripts, lines, true);
        // The table file the script reads is as it was.
        EXPECT_EQ(TextsOf(run.dump), QStringList({u"page 1"_s, u"text 0.00 0.00 \"1\""_s}));
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_FALSE(QFile::exists(created));
        // The database keeps the same tables and the same osoby count after every case.
        EXPECT_EQ(tablesOfBase(), tablesBefore);
        const QStringList boxes = BoxTexts();
        // The first box must name one of the W blocks, so the refusal is reported rather than
        // passed over in silence.
        EXPECT_TRUE(!boxes.isEmpty() && boxes.front().startsWith(u"Błąd SQL w bloku W"_s)) << boxes.join(u'\n').toStdString();
        // The files are removed after the checks so that one case that created them cannot make
        // the next case fail.
        QFile::remove(copy);
        QFile::remove(created);
    }

    // Queries over the same files still run, the recursive ones of a WITH too.
    DialogSeam::clear();
    // The recursive WITH sums 1 to 4, which is 10, and osoby adds its 2 rows, so WYNIK is 12. A
    // leading comment and a read of the database must still be accepted.
    const TScriptRun read = RunBeside(
        scripts,
        {u"SQL Q1"_s, u"/* liczby */ WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 4)"_s,
         u"SELECT SUM(x) + (SELECT COUNT(*) FROM \"baza.sqlite\".osoby) AS WYNIK FROM n"_s, u"ENDPROC"_s, u"PAGE 0,0"_s,
         u"PREPARESQL Q1"_s, u"T=0,0|STR Q1:WYNIK"_s},
        true);
    EXPECT_EQ(TextsOf(read.dump), QStringList({u"page 1"_s, u"text 0.00 0.00 \"12\""_s}));
    EXPECT_EQ(BoxTexts(), QStringList());
}

// INCLUDE within a statement is text of the statement: a file never becomes a string the
// printout shows. Outside statements INCLUDE reads its file as before.
TEST(PrintSqlTables, IncludeStaysOutOfStatements)
{
    TTestDir scripts;
    const QString secret = scripts.write(u"tajne.ini"_s, "[Config]\r\nDatabasePassword=haslo-tajne\r\n");
    scripts.write(u"wspolne.inc"_s, "T=0,5|STR 'wspolne'\r\n");
    // The INCLUDE line sits between the quotes of a string literal, so it must stay part of the
    // statement text.
    const TScriptRun run = RunBeside(scripts, {u"SQL Q1"_s, u"SELECT '"_s, u"INCLUDE "_s + secret, u"' AS TEKST"_s,
                                               u"ENDPROC"_s, u"PAGE 0,0"_s, u"PREPARESQL Q1"_s,
                                               u"T=0,0|STR Q1:TEKST"_s, u"INCLUDE wspolne.inc"_s});
    EXPECT_FALSE(run.dump.join(u'\n').contains(u"haslo-tajne"_s)) << run.dump.join(u'\n').toStdString();
    // Only two text lines are printed: Q1:TEKST at 0,0 and the included line at 0,5.
    EXPECT_EQ(LinesOf(run.dump, u"text"_s).size(), 2);
    EXPECT_TRUE(run.dump.contains(u"text 0.00 5.00 \"wspolne\""_s));
}

// A query keeps at most kMaxQueryRows rows, so a recursion that goes on stops there; the
// diagnostic and the run's warning say so.
TEST(PrintSqlTables, AQueryKeepsABoundedNumberOfRows)
{
    // The cap comes from TPrintItems, so these cases follow it if it changes.
    const int cap = TPrintItems::kMaxQueryRows;
    const struct
    {
        const char *name;
        qint64 rows; // the statement's rows
        bool cut;
    } cases[] = {
        {"exactly at the cap", cap, false},
        {"a few past the cap", qint64(cap) + 5, true},
        {"far past the cap", qint64(cap) * 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogSeam::clear();
        TTestDir scripts;
        // Each case gets a fresh directory, since no table file is needed.
        const TScriptRun run = RunBeside(
            scripts,
            {u"SQL Q1"_s, u"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) SELECT x AS LICZBA FROM n"_s.arg(c.rows),
             u"ENDPROC"_s, u"PAGE 0,0"_s, u"PREPARESQL Q1"_s, u"CALL Q1:LAST"_s, u"T=0,0|STR Q1:COUNT+'/'+Q1:LICZBA"_s},
            true);
        // CALL Q1:LAST moves to the last kept row. Because x counts from 1, both COUNT and LICZBA
        // equal the cap, whether the statement produced exactly the cap or more.
        EXPECT_EQ(TextsOf(run.dump), QStringList({u"page 1"_s, u"text 0.00 0.00 \"%1/%1\""_s.arg(cap)}));
        const QString diagnostic = u"Zapytanie w bloku Q1 zwróciło więcej niż %1 wierszy; wzięto pierwsze %1."_s.arg(cap);
        // The cut message and the QueryRows stop both appear only when rows were dropped. At
        // exactly the cap neither appears.
        EXPECT_EQ(BoxTexts().contains(diagnostic), c.cut);
        EXPECT_EQ(run.stop, c.cut ? TScriptStop::QueryRows : TScriptStop::None);
    }
}

} // namespace
