/*
 * Tests the importer base class, its registry of classes by name, the answer seam that stands in
 * for dialogs, the form importer and the setup of ledger importers. The base class's setters turn
 * field numbers and values into "field=value" lines, read back through Results(). TSetterImporter
 * runs a test-supplied body as its import step, so resultsOf can set the code page (PL) and field
 * shift, call Execute and return the lines. ImportAnswerSeam feeds queued answers to ImportDialogs
 * and records the captions asked; tests that activate it, or set FormDocuments or the test clock,
 * reset them before ending.
 */
#include "fake_importers.h"
#include "ledger_tree.h"

#include "import/form_importer.h"
#include "import/ledger_importer.h"
#include "import/import_dialogs.h"
#include "import/importer_classes.h"
#include "import/importer_initialization.h"
#include "import/ledger_directory_picker.h"
#include "common/user_interface.h"
#include "test_support.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace LedgerTree;

namespace {

// Writes what its test asks for, through the base class's setters.
class TSetterImporter : public TLDGZXDataImporter
{
public:
    // Must be set before Execute, since DoImport calls it unconditionally.
    std::function<void(TSetterImporter &)> body;
    using TLDGZXDataImporter::TLDGZXDataImporter;

protected:
    bool DoImport() override
    {
        body(*this);
        return true;
    }
};

QStringList resultsOf(int pl, int shift, const std::function<void(TSetterImporter &)> &body)
{
    TSetterImporter importer;
    importer.setPL(pl);
    importer.setFieldShift(shift);
    importer.body = body;
    importer.Execute();
    return importer.Results();
}

} // namespace

TEST(DataImporter, SettersWriteOneLinePerField)
{
    // Setting field 5 and then clearing it with "" leaves no line. Field 6 written twice keeps one
    // line, with the last value.
    EXPECT_EQ(resultsOf(4, 0,
                        [](TSetterImporter &i) {
                            i.SetString(5, "x");
                            i.SetString(5, "");
                            i.SetString(6, "a");
                            i.SetString(6, "b");
                        }),
              QStringList{QStringLiteral("6=b")});
    // Floats get two decimals. Of the booleans, 1 becomes "1" and 2 becomes "0", so only 1 counts
    // as true.
    EXPECT_EQ(resultsOf(4, 0,
                        [](TSetterImporter &i) {
                            i.SetFloat(7, 0);
                            i.SetFloat(8, 1234.5);
                            i.SetFloat(9, -7);
                            i.SetBoolean(10, 1);
                            i.SetBoolean(11, 2);
                            i.SetInteger(12, -5);
                        }),
              (QStringList{QStringLiteral("7=0.00"), QStringLiteral("8=1234.50"), QStringLiteral("9=-7.00"),
                           QStringLiteral("10=1"), QStringLiteral("11=0"), QStringLiteral("12=-5")}));
    // Lines after a removed one are still found where they moved.
    EXPECT_EQ(resultsOf(4, 0,
                        [](TSetterImporter &i) {
                            i.SetString(1, "a");
                            i.SetString(2, "b");
                            i.SetString(3, "c");
                            i.SetString(1, "");
                            i.SetString(3, "C");
                            i.SetString(2, "");
                            i.SetString(4, "d");
                            // Trace: after 1 and 2 are removed, 3 is still updated in place, 4 is
                            // added, 3 is removed, and 4 is rewritten, leaving only "4=D".
                            i.SetString(3, "");
                            i.SetString(4, "D");
                        }),
              QStringList{QStringLiteral("4=D")});
    // The field shift is added to every field number: 3 + 200 gives field 203.
    EXPECT_EQ(resultsOf(4, 200, [](TSetterImporter &i) { i.SetInteger(3, 1); }), QStringList{QStringLiteral("203=1")});
    // Mazovia ł (0x92) becomes the program's ł; with PL 4 the bytes are Windows-1250 already.
    EXPECT_EQ(resultsOf(1, 0, [](TSetterImporter &i) { i.SetString(1, "\x92"); }), QStringList{QStringLiteral("1=ł")});
    // The same 0x92 that gives ł under PL 1 is kept as Windows-1250 under PL 4, giving ’ after the
    // ł from 0xB3.
    EXPECT_EQ(resultsOf(4, 0, [](TSetterImporter &i) { i.SetString(1, "\xB3\x92"); }),
              QStringList{QStringLiteral("1=ł’")});
}

TEST(DataImporter, DefaultsLedgerPathAndAddressBlocks)
{
    TSetterImporter importer;
    // A new importer uses PL 1 and a ledger path under the home directory.
    EXPECT_EQ(importer.PL(), 1);
    EXPECT_EQ(importer.LDGPath(), QDir::homePath() + QStringLiteral("/ldg_zx/"));
    importer.setLDGPath(QStringLiteral("/data/ldg"));
    // A trailing "/" is added when the path lacks one; a path ending in a backslash is kept
    // unchanged.
    EXPECT_EQ(importer.LDGPath(), QStringLiteral("/data/ldg/"));
    importer.setLDGPath(QStringLiteral("C:\\LDG_ZX\\"));
    EXPECT_EQ(importer.LDGPath(), QStringLiteral("C:\\LDG_ZX\\"));

    // A 2048-byte zeroed record, with the address block starting at byte 584. Only three parts are
    // filled: at offsets 0, 116 and 222 of the block.
    QByteArray record(2048, '\0');
    putText(record, 584 + 0, 18, "Polska");
    putText(record, 584 + 116, 26, "\x9C\xA2\x64\xA6"); // Mazovia Łódź
    putWord(record, 584 + 222, 12);
    importer.body = [&](TSetterImporter &i) {
        EXPECT_TRUE(i.SetAddress(60, record, 584));
        // A block starting at 1900 cannot fit in 2048 bytes, so it is refused and adds no lines
        // for field 80.
        EXPECT_FALSE(i.SetAddress(80, record, 1900)); // would run past the record
    };
    ASSERT_TRUE(importer.Execute());
    EXPECT_EQ(importer.Results(),
              (QStringList{QStringLiteral("60=Polska"), QStringLiteral("66=Łódź"), QStringLiteral("73=12")}));
    EXPECT_EQ(TBaseDataImporter::Description(&TFakeEmployee::staticMetaObject), QStringLiteral("Dane pracownika firmy"));
    // A class without a caption gives an empty description.
    EXPECT_EQ(TBaseDataImporter::Description(&TFormImporter::staticMetaObject), QString());
}

TEST(DataImporter, AFailureInsideLeavesNoResults)
{
    TFakeThrowing importer;
    EXPECT_FALSE(importer.Execute());
    // The failing importer reports false and leaves Results empty, with no partial lines.
    EXPECT_TRUE(importer.Results().isEmpty());
}

TEST(ImporterRegistration, ClassesAreFoundWithoutRegardToCase)
{
    ImporterClasses::RegisterStandardImporters();
    RegisterFakeImporters();
    // Surrounding spaces and letter case are ignored when a class is looked up.
    EXPECT_EQ(ImporterClasses::Find(QStringLiteral(" tformimporter ")), &TFormImporter::staticMetaObject);
    EXPECT_EQ(ImporterClasses::Find(QStringLiteral("TFAKEOWNER")), &TFakeOwner::staticMetaObject);
    // A name that was never registered gives nullptr.
    EXPECT_EQ(ImporterClasses::Find(QStringLiteral("TDataImportEngine")), nullptr);
    // A class that is no importer is refused.
    EXPECT_FALSE(ImporterClasses::Register(&QObject::staticMetaObject, [](QObject *) { return nullptr; }));
}

TEST(ImporterRegistration, EveryClassHasItsMenuCaption)
{
    ImporterClasses::RegisterStandardImporters();
    const struct
    {
        const char *className;
        const char *caption;
    } cases[] = {
        {"TLDGCompanyData", "Dane firmy / osoby fizycznej prowadzącej działalność gospodarczą"},
        {"TLDGEmployee", "Dane pracownika firmy"},
        {"TLDGCompanyOwner", "Dane właściciela firmy"},
        {"TLDGEmployeeOwner", "Dane właściciela lub pracownika firmy"},
        {"TLDGTotal", "Podsumowanie kolumn księgi przychodów i rozchodów"},
        {"TLDGRyczalt", "Pobierz dane z ORVA"},
        {"TLDGRyczaltSpolka", "Pobierz dane z ORVA"}, // the lump sums' caption, inherited
        {"TLDGPit5_10", "Pobierz dane z deklaracji PIT-5"},
        {"TLDGpit5_11", "Pobierz dane z deklaracji PIT-5"},
        {"TLDGpit5_12", "Pobierz dane z deklaracji PIT-5"},
        {"TLDGpit5_13", "Pobierz dane z deklaracji PIT-5"},
        {"TLDGpit5_15", "Pobierz dane z deklaracji PIT-5"},
        {"TFormularzOKTAN2000", "Pobierz formularz z programu OKTAN-2000"},
        {"TFormImporter", ""}, // a script must give it one
    };
    for (const auto &c : cases) {
        const QMetaObject *meta = ImporterClasses::Find(QString::fromLatin1(c.className));
        ASSERT_TRUE(meta) << c.className;
        EXPECT_EQ(TBaseDataImporter::Description(meta), QString::fromUtf8(c.caption)) << c.className;
    }
}

TEST(ImportSeam, YearMonthsAnswersAndOfferedYears)
{
    const struct
    {
        const char *answer;
        bool confirmed;
        int year, months;
    } cases[] = {{"2007:3", true, 2007, 3}, {"esc", false, 1, 1}, {"x:4095", true, 0, 4095}, {"2007", false, 1, 1},
                 {"2008:abc", false, 1, 1}};
    for (const auto &c : cases) {
        ImportAnswerSeam::activate({QString::fromLatin1(c.answer)});
        int year = 1;
        int months = 1;
        EXPECT_EQ(ImportDialogs::AskYearMonths(year, months), c.confirmed) << c.answer;
        EXPECT_EQ(year, c.year) << c.answer;
        EXPECT_EQ(months, c.months) << c.answer;
    }
    ImportAnswerSeam::activate({});
    int year = 0, months = 0;
    // With no answers queued, the call returns false, yet the caption is still recorded as asked.
    EXPECT_FALSE(ImportDialogs::AskYearMonths(year, months));
    EXPECT_EQ(ImportAnswerSeam::asked(), QStringList{QStringLiteral("Rok i miesiące do pobrania ...")});
    ImportAnswerSeam::deactivate();

    SetNowForTesting(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
    const QStringList years = ImportDialogs::OfferedYears();
    SetNowForTesting(QDateTime());
    EXPECT_EQ(years.first(), QStringLiteral("1999"));
    EXPECT_EQ(years.last(), QStringLiteral("2026"));
    // The years run from 1999 to the current year, 2026 here, giving 28 entries.
    EXPECT_EQ(years.size(), 28);
}

namespace {

// Registers only "{VAT}" and returns two stored documents. It records every form asked about.
class TFakeDocuments : public IFormDocuments
{
public:
    bool FormRegistered(const QString &formID) override { return formID == QStringLiteral("{VAT}"); }
    QList<TStoredDocument> DocumentsOf(const QString &formID) override
    {
        asked << formID;
        // The stored values use both "\r\n" and "\n" line ends. The second holds a literal
        // backslash-n that must survive as it is.
        return {{{QStringLiteral("01.02.2007"), QStringLiteral("styczeń")}, QStringLiteral("1=a\r\n2=b")},
                {{QStringLiteral("01.03.2007"), QStringLiteral("luty")}, QStringLiteral("1=c\n3=d\\ne")}};
    }
    QStringList asked;
};

} // namespace

TEST(FormImporter, CopiesThePickedDocumentsValues)
{
    TFakeDocuments documents;
    FormDocuments::SetSource(&documents);
    TFormImporter importer;
    importer.setFormID(QStringLiteral("{VAT}"));
    importer.setFormName(QStringLiteral("VAT-Z"));
    // Answers are 1-based: "2" picks the second document, whose lines are copied as they stand.
    ImportAnswerSeam::activate({QStringLiteral("2")});
    ASSERT_TRUE(importer.Execute());
    EXPECT_EQ(importer.Results(), (QStringList{QStringLiteral("1=c"), QStringLiteral("3=d\\ne")}));
    EXPECT_EQ(ImportAnswerSeam::asked(), QStringList{QStringLiteral("Wybierz formularz VAT-Z")});
    ImportAnswerSeam::activate({QStringLiteral("0")});
    // "0" cancels, yet the documents were already listed, which is why "{VAT}" is asked twice
    // below.
    EXPECT_FALSE(importer.Execute());
    // An unregistered form type (compared exactly) opens no window.
    importer.setFormID(QStringLiteral("{vat}"));
    ImportAnswerSeam::activate({QStringLiteral("1")});
    EXPECT_FALSE(importer.Execute());
    EXPECT_TRUE(ImportAnswerSeam::asked().isEmpty());
    // The lower-case ID was refused before DocumentsOf, so the two earlier runs are the only
    // lookups.
    EXPECT_EQ(documents.asked, (QStringList{QStringLiteral("{VAT}"), QStringLiteral("{VAT}")}));
    ImportAnswerSeam::deactivate();
    FormDocuments::SetSource(nullptr);
}

TEST(ImporterInitialization, LedgerImportersGetTheCompanyDirectoryOrAPickedOne)
{
    TTestDir dir;
    // Two companies in the list; only LODZ gets a FirmaTxt.Ini.
    dir.write(QStringLiteral("ldg/SPISFIRM.DAT"),
              companyRecord("Alfa", "ALFA") + companyRecord("\x9C\xA2\x64\xA6", "LODZ")); // Mazovia
    dir.write(QStringLiteral("ldg/LODZ/FirmaTxt.Ini"), "[FIRMA]\r\nNIP=1\r\n");
    const QString lodz = dir.file(QStringLiteral("ldg/LODZ/"));

    TSetterImporter importer;
    TImporterSettings settings;
    settings.codePage = 2;
    settings.companyDirectory = lodz;
    settings.ledgerPath = dir.file(QStringLiteral("ldg"));
    ImportAnswerSeam::activate({});
    // A company directory in the settings is used directly, and code page 2 becomes PL 2, with
    // nothing asked.
    EXPECT_TRUE(InitializeImporter(&importer, settings));
    EXPECT_EQ(importer.PL(), 2);
    EXPECT_EQ(importer.LDGPath(), lodz);
    EXPECT_TRUE(ImportAnswerSeam::asked().isEmpty());

    // No company chosen yet: the root holds no "firmatxt.ini", so the user picks one.
    settings.companyDirectory.clear();
    ImportAnswerSeam::activate({QStringLiteral("2")});
    EXPECT_TRUE(InitializeImporter(&importer, settings));
    EXPECT_EQ(ImportAnswerSeam::asked(), QStringList{QStringLiteral("Wybierz firmę LDG_ZX...")});
    // The company names are decoded before the user sees them, and answer "2" picks LODZ.
    EXPECT_EQ(ImportAnswerSeam::lastRows(), (QList<QStringList>{{QStringLiteral("Alfa"), QStringLiteral("ALFA")},
                                                                {QStringLiteral("Łódź"), QStringLiteral("LODZ")}}));
    EXPECT_EQ(importer.LDGPath(), lodz);
    // A company without "firmatxt.ini", or Esc, leaves the importer unable to run.
    ImportAnswerSeam::activate({QStringLiteral("1")});
    // "1" picks Alfa, whose directory lacks the ini, so setup fails.
    EXPECT_FALSE(InitializeImporter(&importer, settings));
    ImportAnswerSeam::activate({QStringLiteral("0")});
    EXPECT_FALSE(InitializeImporter(&importer, settings));
    // A root without a company list asks nothing.
    settings.ledgerPath = dir.file(QStringLiteral("nothing"));
    ImportAnswerSeam::activate({QStringLiteral("1")});
    EXPECT_FALSE(InitializeImporter(&importer, settings));
    EXPECT_TRUE(ImportAnswerSeam::asked().isEmpty());
    ImportAnswerSeam::deactivate();

    // Other importers are left alone.
    TFakeEmployee other;
    other.setPL(3);
    // The fake employee importer keeps its PL of 3, and setup still reports success.
    EXPECT_TRUE(InitializeImporter(&other, settings));
    EXPECT_EQ(other.PL(), 3);
}
