// The book totals, the lump-sum importers and the earlier forms program's importer over
// files the tests write byte by byte.

#include "ledger_tree.h"
#include "test_support.h"

#include "import/earlier_program_importer.h"
#include "import/import_dialogs.h"
#include "import/import_engine.h"
#include "import/importer_classes.h"
#include "import/importer_initialization.h"

#include "common/code_page.h"
#include "common/user_interface.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace LedgerTree;

namespace {

QMap<int, QString> valuesOf(const QStringList &results)
{
    QMap<int, QString> values;
    for (const QString &line : results) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        values.insert(line.left(eq).toInt(), line.mid(eq + 1));
    }
    return values;
}

struct TRun
{
    bool done = false;
    QStringList results;
    QMap<int, QString> values;
    QStringList asked;
    QList<QStringList> rows;
};
TRun run(const QString &className, const QString &directory, const QString &parameters, const QStringList &answers)
{
    ImporterClasses::RegisterStandardImporters();
    TDataImportEngine engine;
    engine.OnImporterInitialize = [&](QObject *, TBaseDataImporter *importer, bool &) {
        importer->setProperty("LDGPath", directory);
        importer->setProperty("OKTAN2000Path", directory);
    };
    ImportAnswerSeam::activate(answers);
    TRun r;
    r.done = engine.RunImporter(ImporterClasses::Find(className), parameters);
    if (engine.currentImporter()) {
        r.results = engine.currentImporter()->Results();
        r.values = valuesOf(r.results);
    }
    r.asked = ImportAnswerSeam::asked();
    r.rows = ImportAnswerSeam::lastRows();
    ImportAnswerSeam::deactivate();
    return r;
}

// An entry of the book.
constexpr auto &entry = ledgerEntry;

// The person's surname also stands in value 18, which no month of the lump-sum data covers
// at any partner's place.
QByteArray person(qint64 id, quint8 deleted, quint16 owner, const QByteArray &surname, const QByteArray &first,
                  const QByteArray &nip)
{
    QByteArray r(2048, '\0');
    putId(r, 0, id);
    r[8] = char(deleted);
    putWord(r, 9, owner);
    putText(r, 14, 13, nip);
    putText(r, 40, 31, surname);
    putText(r, 72, 22, first);
    putText(r, 277, 16, surname.left(16));
    return r;
}

// Every amount of month m at place p is m * 1000 + p, the rate m * 100 + 50.
QByteArray lumpSum(const QByteArray &nip, double scale = 1)
{
    QByteArray r(13952, '\0');
    putText(r, 91, 13, nip);
    for (int m = 1; m <= 12; ++m) {
        const int base = 393 + 490 * (m - 1);
        putWord(r, base, quint16(m * 100 + 50));
        for (int place : {10, 18, 26, 34, 42, 50, 298, 306, 314, 322, 330, 338, 380, 388, 396})
            putAmount(r, base + place, scale * (m * 1000 + place));
    }
    return r;
}

QString amount(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

TEST(TotalsImporter, ColumnsOverTheChosenMonths)
{
    TTestDir dir;
    // January: columns 0, 7 and 20 and two entries without a second amount (column 255) or
    // with a column past the book (21). March: a column appears twice. February is missing,
    // April is empty.
    dir.write(QStringLiteral("f/2006ldg.1"), entry(7, 100.25, 255, 5) + entry(0, 1, 20, 2.5) + entry(21, 1000, 7, 0.75));
    dir.write(QStringLiteral("f/2006LDG.3"), entry(7, 10, 7, 20) + entry(12, -3, 255, 0));
    dir.write(QStringLiteral("f/2006ldg.4"), QByteArray());
    dir.write(QStringLiteral("f/2007ldg.1"), entry(7, 555, 255, 0));
    // June: column 3 sums +0.30 -0.10 -0.20, zero but for a binary remainder.
    dir.write(QStringLiteral("f/2006ldg.6"), entry(3, 0.30, 3, -0.10) + entry(3, -0.20, 255, 0));
    const struct
    {
        const char *parameters;
        QMap<int, double> sums; // the other columns are 0
    } cases[] = {
        {"Year=2006,Months=1", {{0, 1}, {7, 101}, {20, 2.5}}},
        {"Year=2006,Months=7", {{0, 1}, {7, 131}, {12, -3}, {20, 2.5}}},
        {"Year=2006,Months=4", {{7, 30}, {12, -3}}},
        {"Year=2006,Months=10", {}},
        {"Year=2006,Months=0", {}},
        {"Year=2007,Months=4095", {{7, 555}}},
        {"Year=2006,Months=32", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        const TRun r = run(QStringLiteral("TLDGTotal"), dir.file(QStringLiteral("f")), QString::fromLatin1(c.parameters), {});
        ASSERT_TRUE(r.done) << c.parameters;
        EXPECT_TRUE(r.asked.isEmpty());
        QMap<int, QString> expected;
        for (int column = 0; column <= 20; ++column)
            expected[column] = amount(c.sums.value(column));
        EXPECT_EQ(r.values, expected) << c.parameters;
    }
    // A month file cut off inside an entry ends the import as not done.
    dir.write(QStringLiteral("f/2006ldg.5"), entry(7, 1, 7, 1) + QByteArray(10, '\0'));
    const TRun damaged = run(QStringLiteral("TLDGTotal"), dir.file(QStringLiteral("f")), QStringLiteral("Year=2006,Months=16"), {});
    EXPECT_FALSE(damaged.done);
    EXPECT_TRUE(damaged.results.isEmpty());
}

namespace {
// Records what the progress window is told.
class TRecordingDialogs : public IImportDialogs
{
public:
    QStringList calls;
    int Pick(const TImportPickRequest &) override { return -1; }
    bool AskYearMonths(int &, int &, const QString &) override { return false; }
    void ShowProgress(const QString &caption, const QString &info, int max) override
    {
        calls << QStringLiteral("show %1|%2|%3").arg(caption, info).arg(max);
    }
    void SetProgressText(const QString &caption, const QString &info) override
    {
        calls << QStringLiteral("text %1|%2").arg(caption, info);
    }
    void StepProgress() override { calls << QStringLiteral("step"); }
    void HideProgress() override { calls << QStringLiteral("hide"); }
};
} // namespace

TEST(TotalsImporter, TheProgressWindowNamesTheMonthsAndClosesOnFailure)
{
    TTestDir dir;
    dir.write(QStringLiteral("f/2006ldg.3"), entry(1, 1, 2, 2) + QByteArray(7, '\0'));
    // Without the answer seam the progress window goes to the registered windows. The month
    // names are Polish under any locale, a C locale too.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    TRecordingDialogs dialogs;
    ImportDialogs::SetImplementation(&dialogs);
    ImporterClasses::RegisterStandardImporters();
    TBaseDataImporter *totals = ImporterClasses::Create(ImporterClasses::Find(QStringLiteral("TLDGTotal")), nullptr);
    ASSERT_TRUE(totals);
    totals->setProperty("LDGPath", dir.file(QStringLiteral("f")));
    totals->setProperty("Year", 2006);
    totals->setProperty("Months", 2 | 4);
    EXPECT_FALSE(totals->Execute()); // March is cut off
    EXPECT_EQ(dialogs.calls, (QStringList{QStringLiteral("show Obliczanie sum...|Czekaj cierpliwie...|12"),
                                          QStringLiteral("text Obliczanie sum...|luty..."), QStringLiteral("step"),
                                          QStringLiteral("text Obliczanie sum...|marzec..."), QStringLiteral("step"),
                                          QStringLiteral("hide")}));
    delete totals;
    ImportDialogs::SetImplementation(nullptr);
    QLocale::setDefault(before);
}

TEST(TotalsImporter, AskingForThePeriod)
{
    TTestDir dir;
    dir.write(QStringLiteral("f/2005ldg.2"), entry(3, 40, 4, 50));
    dir.write(QStringLiteral("f/2005ldg.3"), entry(3, 1, 4, 2));
    const TRun asked = run(QStringLiteral("TLDGTotal"), dir.file(QStringLiteral("f")), QStringLiteral("Ask=True,Year=1999"),
                           {QStringLiteral("2005:2")});
    ASSERT_TRUE(asked.done);
    EXPECT_EQ(asked.asked, QStringList{QStringLiteral("Rok i miesiące do pobrania ...")});
    EXPECT_EQ(asked.values.value(3), QStringLiteral("40.00"));
    EXPECT_EQ(asked.values.value(4), QStringLiteral("50.00"));
    const TRun cancelled = run(QStringLiteral("TLDGTotal"), dir.file(QStringLiteral("f")), QStringLiteral("Ask=True"),
                               {QStringLiteral("esc")});
    EXPECT_FALSE(cancelled.done);
    EXPECT_TRUE(cancelled.results.isEmpty());
}

TEST(LumpSumImporter, MonthValuesYearlySumsAndThePerson)
{
    TTestDir dir;
    dir.write(QStringLiteral("f/dane_pr8.rek"),
              person(1, 0, 0, "Pracownik", "Jan", "111-11-11-111") + person(2, 0, 1, "Kowal", "Anna", "123-456-78-90"));
    QByteArray rate1700 = lumpSum("1234567890");
    putWord(rate1700, 393, 1700);
    dir.write(QStringLiteral("f/2006_p28.rek"), lumpSum("999", 7) + rate1700 + lumpSum("1234567890", 3));
    const TRun r = run(QStringLiteral("TLDGRyczalt"), dir.file(QStringLiteral("f")), QStringLiteral("Year=2006"), {QStringLiteral("1")});
    ASSERT_TRUE(r.done);
    // The owners only (the default mode), under the person window's caption.
    EXPECT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.asked, QStringList{QStringLiteral("Wybierz...")});
    EXPECT_EQ(r.values.value(1), QStringLiteral("123-456-78-90"));
    EXPECT_EQ(r.values.value(3), QStringLiteral("Kowal"));
    EXPECT_EQ(r.values.value(122), QStringLiteral("1"));
    // Value B + i of month m comes from the amount at place[i]; the first record with the
    // NIP (dashes aside) wins.
    const int places[16] = {0, 380, 388, 396, 330, 322, 314, 306, 298, 338, 42, 34, 26, 18, 10, 50};
    for (int m = 1; m <= 12; ++m) {
        const int base = 200 + 100 * m;
        EXPECT_EQ(r.values.value(base), m == 1 ? QStringLiteral("17.00") : amount(m + 0.5)) << m;
        for (int i = 1; i < 16; ++i)
            EXPECT_EQ(r.values.value(base + i), amount(m * 1000 + places[i])) << m << ' ' << i;
    }
    const int sumPlaces[9] = {396, 42, 34, 26, 18, 10, 50, 388, 380};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(r.values.value(2000 + i), amount(78000 + 12 * sumPlaces[i])) << i;
}

TEST(LumpSumImporter, TheTaxpayerFileAndTheNip)
{
    TTestDir dir;
    dir.write(QStringLiteral("f/dane_pr8.rek"), person(2, 0, 1, "Kowal", "Anna", "123-456-78-90"));
    dir.write(QStringLiteral("f/2006_p28.rek"), lumpSum("123-456-78-90"));
    dir.write(QStringLiteral("f/%1_p28.rek").arg(Today().year() - 1), lumpSum("1234567890", 2));
    const QString f = dir.file(QStringLiteral("f"));
    // Last year's file unless the script names another year.
    EXPECT_EQ(run(QStringLiteral("TLDGRyczalt"), f, QString(), {QStringLiteral("1")}).values.value(301), amount(2 * 1380));
    // No taxpayer picked, but one given: the lump-sum values beside an empty person.
    const TRun given = run(QStringLiteral("TLDGRyczalt"), f, QStringLiteral("Year=2006,rNIP=1234567890"), {QStringLiteral("0")});
    ASSERT_TRUE(given.done);
    EXPECT_EQ(given.values.value(301), amount(1380));
    EXPECT_FALSE(given.values.contains(3));
    EXPECT_EQ(given.values.value(8), QStringLiteral("  .  .    "));
    for (const auto &[parameters, answer] : {std::pair{"Year=2006,rNIP=9", "0"}, std::pair{"Year=2006", "0"},
                                            std::pair{"Year=2006,rNIP=   ", "0"}, std::pair{"Year=2003", "1"}}) {
        const TRun none = run(QStringLiteral("TLDGRyczalt"), f, QString::fromLatin1(parameters), {QString::fromLatin1(answer)});
        EXPECT_FALSE(none.done) << parameters;
    }
    dir.write(QStringLiteral("f/2004_p28.rek"), QByteArray(100, '\0'));
    EXPECT_FALSE(run(QStringLiteral("TLDGRyczalt"), f, QStringLiteral("Year=2004"), {QStringLiteral("1")}).done);
}

TEST(LumpSumImporter, ThePartnershipCollectsEveryOtherOwnerInFileOrder)
{
    TTestDir dir;
    const QByteArray picked = person(1, 0, 1, "Wolski", "Adam", "100-00-00-001");
    dir.write(QStringLiteral("f/dane_pr8.rek"),
              person(9, 0, 1, "Zawada", "Ewa", "100-00-00-009")     // owner, first in the file
                  + person(2, 0, 0, "Pracownik", "Piotr", "100-00-00-002") // employee: never a partner
                  + picked
                  + person(3, 1, 1, "Deleted", "Dorota", "100-00-00-003")  // deleted owner
                  + person(-4, 0, 1, "Ujemny", "Olaf", "100-00-00-004")    // negative id owner
                  + person(5, 0, 1, "Wolski", "Adam", "100-00-00-005"));   // same name as the picked one
    dir.write(QStringLiteral("f/2006_p28.rek"), lumpSum("100-00-00-009", 2) + lumpSum("1000000001"));
    const QString f = dir.file(QStringLiteral("f"));
    // The owners listed: Wolski (record 2), Wolski (record 5), Zawada; the first Wolski picked,
    // then picked again in the lump-sum window.
    const TRun r = run(QStringLiteral("TLDGRyczaltSpolka"), f, QStringLiteral("Year=2006"),
                       {QStringLiteral("1"), QStringLiteral("1")});
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.asked, (QStringList{QStringLiteral("Wybierz podatnika..."), QStringLiteral("Wybierz...")}));
    EXPECT_EQ(r.values.value(1), QStringLiteral("100-00-00-001"));
    const struct
    {
        int shift;
        const char *surname;
    } partners[] = {{200, "Zawada"}, {400, "Deleted"}, {600, "Ujemny"}};
    for (const auto &p : partners) {
        EXPECT_EQ(r.values.value(p.shift + 18), QString::fromLatin1(p.surname)) << p.shift;
        EXPECT_EQ(r.values.value(p.shift + 122), QStringLiteral("1")) << p.shift;
    }
    // The first partner's NIP and surname lie below the months.
    EXPECT_EQ(r.values.value(201), QStringLiteral("100-00-00-009"));
    EXPECT_EQ(r.values.value(203), QStringLiteral("Zawada"));
    // Nobody else: the same name as the picked owner is the picked owner.
    EXPECT_FALSE(r.values.contains(818));
    EXPECT_FALSE(r.values.contains(822));
    // The picked owner's PIT-11 values come along (no PIT-11 file: the all-zero record).
    EXPECT_EQ(r.values.value(6005), QStringLiteral("-1"));
    EXPECT_EQ(r.values.value(5001), QStringLiteral("0.00"));
    // Where the numbers meet, the lump-sum values win: 300 is January's rate, not the first
    // partner's value 100.
    EXPECT_EQ(r.values.value(300), QStringLiteral("1.50"));
    EXPECT_EQ(r.values.value(301), amount(1380));
    EXPECT_EQ(r.values.value(2008), amount(78000 + 12 * 380));

    // Another owner picked in the lump-sum window: his record and his lump sum.
    const TRun other = run(QStringLiteral("TLDGRyczaltSpolka"), f, QStringLiteral("Year=2006"),
                           {QStringLiteral("1"), QStringLiteral("3")});
    ASSERT_TRUE(other.done);
    EXPECT_EQ(other.values.value(3), QStringLiteral("Zawada"));
    EXPECT_EQ(other.values.value(301), amount(2 * 1380));
    EXPECT_EQ(other.values.value(203), QStringLiteral("Zawada"));
    // The lump-sum window cancelled: the owner picked first stays the taxpayer, with his
    // own person values.
    const TRun kept = run(QStringLiteral("TLDGRyczaltSpolka"), f, QStringLiteral("Year=2006"),
                          {QStringLiteral("1"), QStringLiteral("0")});
    ASSERT_TRUE(kept.done);
    EXPECT_EQ(kept.values.value(1), QStringLiteral("100-00-00-001"));
    EXPECT_EQ(kept.values.value(3), QStringLiteral("Wolski"));
    EXPECT_EQ(kept.values.value(301), amount(1380));
    // The first window cancelled: nothing.
    EXPECT_FALSE(run(QStringLiteral("TLDGRyczaltSpolka"), f, QStringLiteral("Year=2006"), {QStringLiteral("0")}).done);
}

TEST(EarlierProgramImporter, FilterSortingAndTheSeparator)
{
    TTestDir dir;
    const auto declaration = [&](const QString &name, const QString &type, const QString &opis1, const QString &opis2,
                                 const QString &dane) {
        dir.write(QStringLiteral("oktan/_DANE/") + name,
                  Cp1250::encode(QStringLiteral("Formularz=%1\r\nOpis1=%2\r\nopis2=%3\r\nDane=%4\r\n")
                                     .arg(type, opis1, opis2, dane)));
    };
    declaration(QStringLiteral("a.pit"), QStringLiteral("pit37"), QStringLiteral("Żak"), QStringLiteral("2005"),
                QStringLiteral("1=Żak %`* 2= x y %`*3=5%`*"));
    declaration(QStringLiteral("b.PIT"), QStringLiteral("PIT36"), QStringLiteral("Abacki"), QStringLiteral("2005"),
                QStringLiteral("1=A"));
    declaration(QStringLiteral("c.pit"), QStringLiteral("PIT40"), QStringLiteral("Abacki"), QStringLiteral("2005"),
                QStringLiteral("1=B"));
    declaration(QStringLiteral("d.pit"), QStringLiteral("PIT40"), QStringLiteral("Abacki"), QStringLiteral("2005"),
                QString());
    declaration(QStringLiteral("e.txt"), QStringLiteral("PIT40"), QStringLiteral("Inny"), QStringLiteral("plik"),
                QStringLiteral("1=C"));
    const QString oktan = dir.file(QStringLiteral("oktan"));
    const struct
    {
        const char *showTypes;
        QStringList names;
    } cases[] = {
        {" pit37  PIT40 ", {QStringLiteral("Abacki 2005"), QStringLiteral("Abacki 2005"), QStringLiteral("Żak 2005")}},
        {"", {QStringLiteral("Abacki 2005"), QStringLiteral("Abacki 2005"), QStringLiteral("Abacki 2005"), QStringLiteral("Żak 2005")}},
        {"PIT11", {}},
    };
    for (const auto &c : cases) {
        const TRun r = run(QStringLiteral("TFormularzOKTAN2000"), oktan, QStringLiteral("ShowTypes=") + QString::fromLatin1(c.showTypes),
                           {QStringLiteral("0")});
        EXPECT_FALSE(r.done);
        QStringList names;
        for (const QStringList &row : r.rows)
            names << row.value(0);
        EXPECT_EQ(names, c.names) << c.showTypes;
    }
    const TRun pit37 = run(QStringLiteral("TFormularzOKTAN2000"), oktan, QStringLiteral("ShowTypes=PIT37 PIT40"), {QStringLiteral("3")});
    ASSERT_TRUE(pit37.done);
    EXPECT_EQ(pit37.asked, QStringList{QStringLiteral("Zeznania OKTAN'2000")});
    EXPECT_EQ(pit37.rows.last(), (QStringList{QStringLiteral("Żak 2005"), QStringLiteral("pit37")}));
    // Pieces trimmed; the separator at the end leaves a last empty line.
    EXPECT_EQ(pit37.results, (QStringList{QStringLiteral("1=Żak"), QStringLiteral("2= x y"), QStringLiteral("3=5"), QString()}));
    // Rows of equal descriptions keep the order of their files: c.pit (1=B) before d.pit.
    EXPECT_EQ(run(QStringLiteral("TFormularzOKTAN2000"), oktan, QStringLiteral("ShowTypes=PIT40"), {QStringLiteral("1")}).results,
              QStringList{QStringLiteral("1=B")});
    const TRun empty = run(QStringLiteral("TFormularzOKTAN2000"), oktan, QStringLiteral("ShowTypes=PIT40"), {QStringLiteral("2")});
    EXPECT_TRUE(empty.done);
    EXPECT_TRUE(empty.results.isEmpty());

    // The directory is the program's "_dane" whatever its case; without one the importer
    // does not run.
    TFormularzOKTAN2000 importer;
    TImporterSettings settings;
    settings.oktanPath = oktan;
    EXPECT_TRUE(InitializeImporter(&importer, settings));
    EXPECT_EQ(importer.OKTAN2000Path(), oktan);
    settings.oktanPath = dir.path();
    EXPECT_FALSE(InitializeImporter(&importer, settings));
}
