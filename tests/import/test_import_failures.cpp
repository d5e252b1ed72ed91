// What the user is told when an import cannot run or meets damaged data, and what a form
// author is told about a parameter the importer cannot take: over ledger trees the tests
// write byte by byte, run as a form's F11 runs them (the initialization, then the importer).

#include "ledger_tree.h"
#include "test_support.h"

#include "import/import_dialogs.h"
#include "import/import_engine.h"
#include "import/importer_classes.h"
#include "import/importer_initialization.h"

#include "common/user_interface.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

using namespace LedgerTree;

namespace {

// Holds everything one run leaves behind: whether the import was done, the messages for the user,
// the script errors for a form author, the result lines and the rows of the last pick list.
struct TOutcome
{
    bool done = false;
    QStringList messages;
    // Kept apart from messages: a parameter that does not convert lands here, while missing files
    // and damaged data land in messages.
    QStringList scriptErrors;
    QStringList results;
    QList<QStringList> rows; // of the last pick list
};

// One importer as a menu choice runs it, or (with script lines) a whole script, the
// importers set up as the program sets them up.
TOutcome run(const TImporterSettings &settings, const QString &className, const QString &parameters,
             const QStringList &answers, const QStringList &script = {})
{
    // Registers the standard classes before Find looks one up. A fresh engine per call carries no
    // handler, messages or results from an earlier run.
    ImporterClasses::RegisterStandardImporters();
    TDataImportEngine engine;
    // An importer the engine is about to run is handed to InitializeImporter with these settings,
    // and its return value decides whether the importer runs.
    engine.OnImporterInitialize = [&](QObject *, TBaseDataImporter *importer, bool &allow) {
        allow = InitializeImporter(importer, settings);
    };
    ImportAnswerSeam::activate(answers);
    TOutcome o;
    // Without script lines, the class runs directly with the parameter string. Its results are
    // read from the current importer, and only when the run was done and an importer is still
    // current.
    if (script.isEmpty()) {
        o.done = engine.RunImporter(ImporterClasses::Find(className), parameters);
        if (o.done && engine.currentImporter())
            o.results = engine.currentImporter()->Results();
    } else {
        engine.setScriptLines(script);
        o.done = engine.Execute();
        o.results = engine.Results();
    }
    // The rows are taken before the seam is ended.
    o.rows = ImportAnswerSeam::lastRows();
    ImportAnswerSeam::deactivate();
    // Messages and script errors are read from the engine once the run is over.
    o.messages = engine.messages();
    o.scriptErrors = engine.scriptErrors();
    return o;
}

TOutcome runImporter(const QString &className, const TImporterSettings &settings, const QString &parameters,
                     const QStringList &answers)
{
    return run(settings, className, parameters, answers);
}

// A script run gets no answers, so any window it opens finds none.
TOutcome runScript(const QStringList &script, const TImporterSettings &settings)
{
    return run(settings, QString(), QString(), {}, script);
}

// Builds a zero-filled record of fixed size with only the NIP text placed in it; pit5Record builds
// its record the same way.
QByteArray lumpSumRecord(const QByteArray &nip)
{
    QByteArray r(13952, '\0');
    putText(r, 91, 13, nip);
    return r;
}

QByteArray pit5Record(const QByteArray &nip)
{
    QByteArray r(13952, '\0');
    putText(r, 91, 13, nip);
    return r;
}

// A ledger root "ldg" with one company "FIRMA" (an owner and an employee), and the
// settings of a program with that company current.
struct TLedger
{
    TTestDir dir;
    TImporterSettings current;
    // The company list names FIRMA, its firmatxt.ini gives the NIP that later comes out as value
    // 22, and dane_pr8.rek holds two person records.
    TLedger()
    {
        dir.write(QStringLiteral("ldg/spisfirm.dat"), companyRecord("Firma", "FIRMA"));
        dir.write(QStringLiteral("ldg/FIRMA/firmatxt.ini"), "[FIRMA]\r\nNIP=111-111-11-11\r\n");
        dir.write(QStringLiteral("ldg/FIRMA/dane_pr8.rek"), personRecord(1, 1, "Kowal", "Jan", "123-456-78-90")
                                                                + personRecord(2, 0, "Nowak", "Ewa", "222"));
        current.codePage = 1;
        // The company directory path ends with a slash, like the paths passed to withCompany.
        current.ledgerPath = dir.file(QStringLiteral("ldg"));
        current.companyDirectory = dir.file(QStringLiteral("ldg/FIRMA/"));
    }
    // Settings with no company chosen and the ledger root moved, so the importer has only that
    // root to go by.
    TImporterSettings withoutCompany(const QString &root) const
    {
        TImporterSettings s = current;
        s.companyDirectory.clear();
        s.ledgerPath = dir.file(root);
        return s;
    }
    // Settings whose company directory is the given one, as if that company were current.
    TImporterSettings withCompany(const QString &directory) const
    {
        TImporterSettings s = current;
        s.companyDirectory = dir.file(directory);
        return s;
    }
};

} // namespace

TEST(ImportFailures, AnImporterThatCannotRunSaysWhatIsMissingAndWhere)
{
    // pusty is an existing but empty directory, bezfirm holds an empty company list, bezini is a
    // directory without firmatxt.ini, and tylkowlasciciel holds one person record only. The year
    // files hold only records for NIP 999, not the taxpayer's.
    TLedger l;
    l.dir.write(QStringLiteral("pusty/.keep"), QByteArray());
    l.dir.write(QStringLiteral("bezfirm/spisfirm.dat"), QByteArray());
    l.dir.write(QStringLiteral("bezini/.keep"), QByteArray());
    l.dir.write(QStringLiteral("tylkowlasciciel/firmatxt.ini"), "[FIRMA]\r\n");
    l.dir.write(QStringLiteral("tylkowlasciciel/dane_pr8.rek"), personRecord(1, 1, "Kowal", "Jan", "1"));
    l.dir.write(QStringLiteral("ldg/FIRMA/2006_p28.rek"), lumpSumRecord("999"));
    l.dir.write(QStringLiteral("ldg/FIRMA/2005P5.13"), pit5Record("999"));
    TImporterSettings noOktan = l.current;
    noOktan.oktanPath.clear();
    TImporterSettings oktanWithoutData = l.current;
    oktanWithoutData.oktanPath = l.dir.file(QStringLiteral("pusty"));
    // The 2005 lump-sum file is never written, so the message names it. The 2006 file exists but
    // only for NIP 999, so the NIP of the person picked with "1" is named instead. Months=3 names
    // the files .1 and .2, so each set bit selects one month.
    const struct
    {
        const char *className;
        TImporterSettings settings;
        const char *parameters;
        const char *answer; // the person window's, "" when none is asked
        std::vector<const char *> said; // pieces of the one message
    } cases[] = {
        // No company chosen: the ledger root of the configuration is looked at.
        {"TLDGEmployee", l.withoutCompany(QStringLiteral("brak")), "", "", {"nie wybrano firmy", "brak", "nie istnieje"}},
        {"TLDGCompanyData", l.withoutCompany(QStringLiteral("pusty")), "", "", {"nie wybrano firmy", "pusty", "spisfirm.dat"}},
        {"TLDGTotal", l.withoutCompany(QStringLiteral("bezfirm")), "", "", {"nie wybrano firmy", "bezfirm", "żadnej"}},
        // A company chosen whose directory is gone or holds no company.
        {"TLDGEmployee", l.withCompany(QStringLiteral("zniknela/")), "", "", {"zniknela", "nie istnieje"}},
        {"TLDGRyczalt", l.withCompany(QStringLiteral("bezini/")), "", "", {"bezini", "firmatxt.ini"}},
        // The person window with nobody to offer.
        {"TLDGEmployee", l.withCompany(QStringLiteral("tylkowlasciciel/")), "", "", {"żadnego pracownika", "dane_pr8.rek"}},
        // The file of the year, or the taxpayer in it.
        {"TLDGRyczalt", l.current, "Year=2005", "1", {"2005_p28.rek", "ryczałtu"}},
        {"TLDGRyczalt", l.current, "Year=2006", "1", {"2006_p28.rek", "123-456-78-90"}},
        {"TLDGpit5_15", l.current, "NIP=1234567890,Year=2004", "", {"2004P5.13", "FIRMA"}},
        {"TLDGpit5_15", l.current, "NIP=1234567890,Year=2005", "", {"2005P5.13", "1234567890", "PIT-5"}},
        {"TLDGpit5_13", l.current, "NIP=1234567890,Year=2005,PIT5L=True", "", {"PIT-5L"}},
        {"TLDGpit5_15", l.current, "Year=2005", "", {"NIP"}},
        {"TLDGpit5_15", l.current, "NIP=1,Year=2005,Month=13", "", {"13"}},
        {"TLDGTotal", l.current, "Year=2006,Months=3", "", {"2006ldg.1, 2006ldg.2", "2006"}},
        // The earlier program.
        {"TFormularzOKTAN2000", noOktan, "", "", {"OKTAN-2000", "konfiguracji"}},
        {"TFormularzOKTAN2000", oktanWithoutData, "", "", {"pusty", "_dane"}},
    };
    // Every case gets one answer, an empty one where no window asks.
    for (const auto &c : cases) {
        const TOutcome o = runImporter(QString::fromLatin1(c.className), c.settings, QString::fromLatin1(c.parameters),
                                       {QString::fromLatin1(c.answer)});
        SCOPED_TRACE(std::string(c.className) + " " + c.parameters + " " + o.messages.join(u'|').toStdString());
        // Problems found while running, even a missing NIP or month 13, come out as exactly one
        // message and never as a script error.
        EXPECT_FALSE(o.done);
        EXPECT_TRUE(o.scriptErrors.isEmpty());
        ASSERT_EQ(o.messages.size(), 1);
        for (const char *piece : c.said)
            EXPECT_TRUE(o.messages[0].contains(QString::fromUtf8(piece))) << piece;
    }
}

TEST(ImportFailures, WhatTheUserCancelledNeedsNoWord)
{
    TLedger l;
    const struct
    {
        const char *className;
        TImporterSettings settings;
    } cases[] = {
        {"TLDGEmployee", l.current},                                  // the person window
        {"TLDGCompanyData", l.withoutCompany(QStringLiteral("ldg"))}, // the company list
        {"TLDGRyczaltSpolka", l.current},                             // the taxpayer
    };
    for (const auto &c : cases) {
        // Answer "0" cancels the window in each case; the run is not done and no message follows.
        const TOutcome o = runImporter(QString::fromLatin1(c.className), c.settings, QString(), {QStringLiteral("0")});
        EXPECT_FALSE(o.done) << c.className;
        EXPECT_TRUE(o.messages.isEmpty()) << c.className << " " << o.messages.join(u'|').toStdString();
    }
    // Picked from the list, the company is read as usual.
    const TOutcome picked = runImporter(QStringLiteral("TLDGCompanyData"), l.withoutCompany(QStringLiteral("ldg")), QString(),
                                        {QStringLiteral("1")});
    EXPECT_TRUE(picked.done);
    EXPECT_TRUE(picked.results.contains(QStringLiteral("22=111-111-11-11")));
}

TEST(ImportFailures, AFurtherImporterThatBringsNothingIsReportedAfterADoneRun)
{
    TLedger l;
    // The company's data come; the PIT-5 file of the year is missing.
    const TOutcome o = runScript({QStringLiteral("SELECT TLDGCompanyData"), QStringLiteral("CASE TLDGCOMPANYDATA"),
                                  QStringLiteral("1 = STR [22]"), QStringLiteral("IMPORT TLDGpit5_15, NIP=[22], Year=2003"),
                                  QStringLiteral("ENDCASE")},
                                 l.current);
    EXPECT_TRUE(o.done);
    EXPECT_EQ(o.results, QStringList{QStringLiteral("1=111-111-11-11")});
    ASSERT_EQ(o.messages.size(), 1);
    EXPECT_TRUE(o.messages[0].contains(QStringLiteral("2003P5.13")));
}

TEST(ImportFailures, AParameterThatDoesNotConvertMakesTheImportNotDone)
{
    TLedger l;
    // An entry for month 1 of 2007 exists, so each failure below comes from the parameters, not
    // from missing data.
    l.dir.write(QStringLiteral("ldg/FIRMA/2007ldg.1"), ledgerEntry(7, 100, 255, 0));
    const struct
    {
        const char *parameters;
        const char *name;
        const char *value;
    } cases[] = {
        {"Year=2007x,Months=1", "Year", "2007x"},
        {"Year=2007,Months=1,Ask=2", "Ask", "2"},
        {"Year=2007,Months=styczeń", "Months", "styczeń"},
        {"Year=,Months=1", "Year", ""},
    };
    // Each bad value, the empty one included, gives one script error naming the parameter, the
    // value in „” quotes and the class, and leaves no results.
    for (const auto &c : cases) {
        const TOutcome o = runImporter(QStringLiteral("TLDGTotal"), l.current, QString::fromUtf8(c.parameters), {});
        SCOPED_TRACE(c.parameters);
        EXPECT_FALSE(o.done);
        EXPECT_TRUE(o.results.isEmpty());
        ASSERT_EQ(o.scriptErrors.size(), 1);
        EXPECT_TRUE(o.scriptErrors[0].contains(QString::fromLatin1(c.name)));
        EXPECT_TRUE(o.scriptErrors[0].contains(QStringLiteral("„") + QString::fromUtf8(c.value) + QStringLiteral("”")));
        EXPECT_TRUE(o.scriptErrors[0].contains(QStringLiteral("TLDGTotal")));
    }
    // ImportMode does not take a number. Answer "1" picks the first person here and in the run
    // below.
    const TOutcome mode = runImporter(QStringLiteral("TLDGEmployee"), l.current, QStringLiteral("ImportMode=2"), {QStringLiteral("1")});
    EXPECT_FALSE(mode.done);
    ASSERT_EQ(mode.scriptErrors.size(), 1);
    EXPECT_TRUE(mode.scriptErrors[0].contains(QStringLiteral("ImportMode")));
    // By name the mode converts.
    const TOutcome boss = runImporter(QStringLiteral("TLDGEmployee"), l.current, QStringLiteral("ImportMode=uopBoss"), {QStringLiteral("1")});
    EXPECT_TRUE(boss.done);
    EXPECT_TRUE(boss.results.contains(QStringLiteral("3=Kowal")));

    // Inside a script, in an IMPORT line too, the whole import is not done.
    const TOutcome script = runScript({QStringLiteral("SELECT TLDGCompanyData"), QStringLiteral("CASE TLDGCOMPANYDATA"),
                                       QStringLiteral("1 = STR [22]"), QStringLiteral("IMPORT TLDGTotal, Year=2007x"),
                                       QStringLiteral("ENDCASE")},
                                      l.current);
    EXPECT_FALSE(script.done);
    EXPECT_TRUE(script.results.isEmpty());
    // The script's single error carries the value that failed to convert.
    ASSERT_EQ(script.scriptErrors.size(), 1);
    EXPECT_TRUE(script.scriptErrors[0].contains(QStringLiteral("2007x")));
}

TEST(ImportFailures, BooleansTakeTheSpellingsFormAuthorsWrite)
{
    TLedger l;
    // February 2007 has one entry to sum.
    l.dir.write(QStringLiteral("ldg/FIRMA/2007ldg.2"), ledgerEntry(7, 100, 255, 0));
    // Each of these spellings makes the importer ask. Year and Months are not given, so the answer
    // to the question decides what is read, and the entry sums to 7=100.00.
    for (const char *yes : {"True", "true", "1", "Tak", "TAK"}) {
        // Asked: the question takes the answer.
        const TOutcome o = runImporter(QStringLiteral("TLDGTotal"), l.current, QStringLiteral("Ask=") + QString::fromLatin1(yes),
                                       {QStringLiteral("2007:2")});
        EXPECT_TRUE(o.done) << yes;
        EXPECT_TRUE(o.results.contains(QStringLiteral("7=100.00"))) << yes;
    }
    // Year and Months are given, and each of these spellings turns the question off.
    for (const char *no : {"False", "0", "Nie", "nie"}) {
        const TOutcome o = runImporter(QStringLiteral("TLDGTotal"), l.current,
                                       QStringLiteral("Year=2007,Months=2,Ask=") + QString::fromLatin1(no), {QStringLiteral("esc")});
        EXPECT_TRUE(o.done) << no; // not asked, so the Esc waiting is never taken
        EXPECT_TRUE(o.results.contains(QStringLiteral("7=100.00"))) << no;
    }
}

TEST(ImportFailures, AmountsThatAreNoNumberMakeTheirRecordDamaged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TLedger l;
    // Totals: the second entry of February holds NaN; an infinity in a place past the book
    // (column 255) is no amount and stays unread.
    l.dir.write(QStringLiteral("ldg/FIRMA/2007ldg.2"), ledgerEntry(7, 1, 255, inf) + ledgerEntry(7, nan, 255, 0));
    l.dir.write(QStringLiteral("ldg/FIRMA/2007ldg.3"), ledgerEntry(7, 1, 255, inf) + ledgerEntry(8, -inf, 255, 0));
    l.dir.write(QStringLiteral("ldg/FIRMA/2007ldg.4"), ledgerEntry(7, 1, 255, inf));
    // Months=2 reads February, whose second entry is NaN; Months=4 reads March, whose second entry
    // is negative infinity. Either way, the one message names record 2, counted from one.
    for (const char *months : {"2", "4"}) {
        const TOutcome o = runImporter(QStringLiteral("TLDGTotal"), l.current,
                                       QStringLiteral("Year=2007,Months=") + QString::fromLatin1(months), {});
        EXPECT_FALSE(o.done) << months;
        EXPECT_TRUE(o.results.isEmpty()) << months;
        ASSERT_EQ(o.messages.size(), 1) << months;
        EXPECT_TRUE(o.messages[0].contains(QStringLiteral("Rekord nr 2"))) << o.messages[0].toStdString();
        EXPECT_FALSE(o.messages[0].contains(QStringLiteral(".na")));
    }
    // Months=8 reads April, where the infinity sits only in the unread column, so the run is done.
    const TOutcome april = runImporter(QStringLiteral("TLDGTotal"), l.current, QStringLiteral("Year=2007,Months=8"), {});
    EXPECT_TRUE(april.done);
    EXPECT_TRUE(april.results.contains(QStringLiteral("7=1.00")));

    // A person whose amount (value 32) is NaN: named, nothing written.
    QByteArray person = personRecord(1, 1, "Zepsuty", "Adam", "123");
    putAmount(person, 326, nan);
    l.dir.write(QStringLiteral("zla/firmatxt.ini"), "[FIRMA]\r\n");
    l.dir.write(QStringLiteral("zla/dane_pr8.rek"), person);
    // The only person, picked with "1", has a NaN amount, so the run fails with one message naming
    // that person.
    const TOutcome o = runImporter(QStringLiteral("TLDGCompanyOwner"), l.withCompany(QStringLiteral("zla/")), QString(),
                                   {QStringLiteral("1")});
    EXPECT_FALSE(o.done);
    EXPECT_TRUE(o.results.isEmpty());
    ASSERT_EQ(o.messages.size(), 1);
    EXPECT_TRUE(o.messages[0].contains(QStringLiteral("Zepsuty Adam"))) << o.messages[0].toStdString();

    // The lump sums: only the taxpayer's own record must be whole.
    QByteArray damaged = lumpSumRecord("123-456-78-90");
    putAmount(damaged, 393 + 10, nan);
    QByteArray other = lumpSumRecord("999");
    putAmount(other, 393 + 10, inf);
    // The other taxpayer's record comes first, holds an infinity and is passed over. The picked
    // taxpayer's record, second in the file, holds NaN and is named.
    l.dir.write(QStringLiteral("ldg/FIRMA/2007_p28.rek"), other + damaged);
    const TOutcome lump = runImporter(QStringLiteral("TLDGRyczalt"), l.current, QStringLiteral("Year=2007"), {QStringLiteral("1")});
    EXPECT_FALSE(lump.done);
    ASSERT_EQ(lump.messages.size(), 1);
    EXPECT_TRUE(lump.messages[0].contains(QStringLiteral("Rekord nr 2"))) << lump.messages[0].toStdString();
    // A whole record carrying the taxpayer's NIP digits without dashes lets the run finish done.
    l.dir.write(QStringLiteral("ldg/FIRMA/2007_p28.rek"), other + lumpSumRecord("1234567890"));
    EXPECT_TRUE(runImporter(QStringLiteral("TLDGRyczalt"), l.current, QStringLiteral("Year=2007"), {QStringLiteral("1")}).done);

    // A PIT-5 declaration whose amount is NaN: nothing computed from it is written.
    QByteArray pit5 = pit5Record("1234567890");
    putAmount(pit5, 1212 + 104, nan);
    // The file exists and holds the asked NIP, so the failure comes from the damaged amount, and
    // the message names the file.
    l.dir.write(QStringLiteral("ldg/FIRMA/2007P5.13"), pit5);
    const TOutcome declaration = runImporter(QStringLiteral("TLDGpit5_15"), l.current,
                                             QStringLiteral("NIP=1234567890,Year=2007,Month=3"), {});
    EXPECT_FALSE(declaration.done);
    EXPECT_TRUE(declaration.results.isEmpty());
    ASSERT_EQ(declaration.messages.size(), 1);
    EXPECT_TRUE(declaration.messages[0].contains(QStringLiteral("2007P5.13")));
}

TEST(ImportFailures, APersonWithABadLengthByteIsListedButSaysWhyNothingComes)
{
    TLedger l;
    QByteArray broken = personRecord(7, 1, "Nowicki", "Piotr", "555");
    broken[168] = char(60); // the place of birth, text[40]
    l.dir.write(QStringLiteral("ldg/FIRMA/dane_pr8.rek"), personRecord(1, 1, "Kowal", "Jan", "1") + broken);
    // Answer "2" picks the broken second person, so that person was listed despite the bad byte.
    // The run then fails with one message naming the person, the record number and the file.
    const TOutcome o = runImporter(QStringLiteral("TLDGCompanyOwner"), l.current, QString(), {QStringLiteral("2")});
    EXPECT_FALSE(o.done);
    ASSERT_EQ(o.messages.size(), 1);
    for (const QString &piece : {QStringLiteral("Nowicki Piotr"), QStringLiteral("rekord nr 2"), QStringLiteral("dane_pr8.rek")})
        EXPECT_TRUE(o.messages[0].contains(piece)) << piece.toStdString() << " " << o.messages[0].toStdString();
}

TEST(ImportFailures, TheCompanyPickerOffersEveryReadableCompanyAndLogsTheDamagedOne)
{
    TLedger l;
    QByteArray overlong = companyRecord("Zepsuta", "ZEP");
    // The first byte of the middle record is changed so that it cannot be read; the picker leaves
    // it out.
    overlong[0] = 40;
    l.dir.write(QStringLiteral("ldg/spisfirm.dat"),
                companyRecord("Alfa", "ALFA") + overlong + companyRecord("Firma", "FIRMA"));
    // DialogSeam is cleared before and after, so errors logged by other tests are not counted here
    // and this test's errors do not carry over.
    DialogSeam::clear();
    const TOutcome o = runImporter(QStringLiteral("TLDGCompanyData"), l.withoutCompany(QStringLiteral("ldg")), QString(),
                                   {QStringLiteral("2")});
    // "2" picks FIRMA, the second readable row, whose firmatxt.ini supplies the NIP.
    EXPECT_TRUE(o.done);
    EXPECT_EQ(o.rows, (QList<QStringList>{{QStringLiteral("Alfa"), QStringLiteral("ALFA")},
                                          {QStringLiteral("Firma"), QStringLiteral("FIRMA")}}));
    EXPECT_TRUE(o.results.contains(QStringLiteral("22=111-111-11-11")));
    // The skipped record is logged once, under its number in the file.
    ASSERT_EQ(DialogSeam::reportedErrors().size(), 1);
    EXPECT_TRUE(DialogSeam::reportedErrors()[0].contains(QStringLiteral("rekord nr 2")));
    DialogSeam::clear();
}
