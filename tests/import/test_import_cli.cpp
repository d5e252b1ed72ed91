// papyra-cli's ledger, importer and import commands as automation sees them.

#include "ledger_tree.h"
#include "test_support.h"

#include "common/code_page.h"

#include <gtest/gtest.h>

using namespace LedgerTree;

namespace {
const QString kDemoId = QStringLiteral("{B1FF78B0-EF47-4B06-AB8B-AF67AA13B122}");
}

TEST(ImportCli, LedgerConversionsDatesAndCompanies)
{
    const struct
    {
        QStringList args;
        const char *out;
    } cases[] = {
        {{QStringLiteral("convert"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("9C"), QStringLiteral("a2"),
          QStringLiteral("64"), QStringLiteral("A6")},
         "A3 F3 64 9F\n"},
        {{QStringLiteral("convert"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("BF")}, "7A 08 27\n"},
        {{QStringLiteral("convert"), QStringLiteral("2"), QStringLiteral("1")}, "\n"},
        {{QStringLiteral("date"), QStringLiteral("1F0CD707")}, "31.12.2007\n"},
        {{QStringLiteral("date"), QStringLiteral("050307D7")}, "  .  .    \n"}, // year 0xD707
        {{QStringLiteral("date"), QStringLiteral("00000000")}, "  .  .    \n"},
    };
    for (const auto &c : cases) {
        const TCliRun r = RunPapyraCli(QStringList{QStringLiteral("ledger")} + c.args);
        EXPECT_EQ(r.status, 0) << c.args.join(QLatin1Char(' ')).toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out)) << c.args.join(QLatin1Char(' ')).toStdString();
    }

    TTestDir dir;
    // CP-852: Ł 9D, ó A2, ź AB.
    dir.write(QStringLiteral("ldg/spisfirm.dat"), companyRecord("\x9D\xA2\x64\xAB", "LODZ") + companyRecord("Beta", "B"));
    const TCliRun list = RunPapyraCli({QStringLiteral("ledger"), QStringLiteral("companies"), dir.file(QStringLiteral("LDG")),
                                       QStringLiteral("--pl"), QStringLiteral("2")});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, QStringLiteral("Łódź\tLODZ\nBeta\tB\n"));

    for (const QStringList &bad : QList<QStringList>{{QStringLiteral("convert"), QStringLiteral("1"), QStringLiteral("9")},
                                                     {QStringLiteral("convert"), QStringLiteral("1"), QStringLiteral("4"),
                                                      QStringLiteral("ZZ")},
                                                     {QStringLiteral("date"), QStringLiteral("1F0C")},
                                                     {QStringLiteral("nothing")}}) {
        const TCliRun r = RunPapyraCli(QStringList{QStringLiteral("ledger")} + bad);
        EXPECT_EQ(r.status, 2) << bad.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(ImportCli, ImporterAndScriptOverAStoredDocument)
{
    TTestDir dir;
    const QString db = dir.file(QStringLiteral("firma.gdb"));
    ASSERT_EQ(RunPapyraCli({QStringLiteral("db"), QStringLiteral("create"), db}).status, 0);
    dir.write(QStringLiteral("values.txt"),
              Cp1250::encode(QStringLiteral("1=123-456-78-90\r\n2=Łódź Trans\r\n3=4\r\n4=2007\r\n41=12.50\r\n")));
    const TCliRun add = RunPapyraCli({QStringLiteral("db"), QStringLiteral("add"), db, QStringLiteral("--form-id"), kDemoId,
                                      QStringLiteral("--category"), QStringLiteral("VAT"), QStringLiteral("--values"),
                                      dir.file(QStringLiteral("values.txt"))});
    ASSERT_EQ(add.status, 0) << add.err.toStdString();

    const TCliRun importer = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("tformimporter"),
                                           QStringLiteral("--database"), db, QStringLiteral("--set"),
                                           QStringLiteral("FormID=") + kDemoId, QStringLiteral("--answer"),
                                           QStringLiteral("1")});
    EXPECT_EQ(importer.status, 0) << importer.err.toStdString();
    EXPECT_EQ(importer.out, QStringLiteral("1=123-456-78-90\n2=Łódź Trans\n3=4\n4=2007\n41=12.50\n"));

    // Esc in the pick window, and a window left without an answer, import nothing.
    for (const QStringList &answers : {QStringList{QStringLiteral("--answer"), QStringLiteral("0")}, QStringList{}}) {
        const TCliRun r = RunPapyraCli(QStringList{QStringLiteral("importer"), QStringLiteral("TFormImporter"),
                                                   QStringLiteral("--database"), db, QStringLiteral("--set"),
                                                   QStringLiteral("FormID=") + kDemoId}
                                       + answers);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }

    // The demo form's own import script, its first menu entry: the next month, the surplus
    // carried forward.
    const TCliRun script = RunPapyraCli({QStringLiteral("import"),
                                         qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/Forms/zestawienie_vat.imp"),
                                         QStringLiteral("--database"), db, QStringLiteral("--answer"), QStringLiteral("1"),
                                         QStringLiteral("--answer"), QStringLiteral("1")});
    EXPECT_EQ(script.status, 0) << script.err.toStdString();
    EXPECT_EQ(script.out, QStringLiteral("1=123-456-78-90\n2=Łódź Trans\n3=5\n4=2007\n23=12.5\n"));

    const TCliRun unknown = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TNoSuchImporter")});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Nieznany importer")));
    const TCliRun missing = RunPapyraCli({QStringLiteral("import"), dir.file(QStringLiteral("none.imp"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(RunPapyraCli({QStringLiteral("importer"), QStringLiteral("X"), QStringLiteral("--pl")}).status, 2);
}

TEST(ImportCli, LedgerImportersRunHeadlessOverTheDemoLedger)
{
    const QString kwiat = qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/ldg_demo/KWIAT");
    const struct
    {
        QStringList args;
        QStringList lines; // lines the output must hold
    } cases[] = {
        {{QStringLiteral("TLDGCompanyData")},
         {QStringLiteral("22=796-100-20-38"), QStringLiteral("43=Kwiatkowska"), QStringLiteral("44=Róża"),
          QStringLiteral("85=26-600 Radom Żeromskiego 12/3"), QStringLiteral("105=26-660 Jedlińsk Ogrodowa 5"),
          QStringLiteral("125=26-660 Jedlińsk, Wsola Lipowa 8")}},
        // The list, sorted: Kwiatkowska, Nowak (id 2), Nowak (id 5), Zięba; the deleted and the
        // negative-id records are not on it.
        {{QStringLiteral("TLDGEmployeeOwner"), QStringLiteral("--set"), QStringLiteral("Year=2025"),
          QStringLiteral("--answer"), QStringLiteral("3")},
         {QStringLiteral("1=796-777-88-92"), QStringLiteral("3=Nowak"), QStringLiteral("4=Łucja"),
          QStringLiteral("122=0"), QStringLiteral("5001=1000.00"), QStringLiteral("6000=01.01.2025"),
          QStringLiteral("6005=1")}},
        {{QStringLiteral("TLDGEmployee"), QStringLiteral("--set"), QStringLiteral("Year=1990"),
          QStringLiteral("--answer"), QStringLiteral("1")},
         {QStringLiteral("1=796-555-66-73"), QStringLiteral("86=Kielce"), QStringLiteral("6005=-1")}},
        {{QStringLiteral("TLDGCompanyOwner"), QStringLiteral("--answer"), QStringLiteral("1")},
         {QStringLiteral("3=Kwiatkowska"), QStringLiteral("122=1"), QStringLiteral("86=Radom")}},
        // January 2025: five sales and purchases, wages, and an entry of two other columns.
        {{QStringLiteral("TLDGTotal"), QStringLiteral("--set"), QStringLiteral("Year=2025"), QStringLiteral("--set"),
          QStringLiteral("Months=1")},
         {QStringLiteral("0=0.00"), QStringLiteral("7=5065.00"), QStringLiteral("10=2005.00"), QStringLiteral("12=3505.00"),
          QStringLiteral("13=251.00"), QStringLiteral("14=12.50"), QStringLiteral("20=0.00")}},
        {{QStringLiteral("TLDGTotal"), QStringLiteral("--set"), QStringLiteral("Ask=True"), QStringLiteral("--answer"),
          QStringLiteral("2025:3")},
         {QStringLiteral("7=10180.00")}},
        {{QStringLiteral("TLDGRyczalt"), QStringLiteral("--set"), QStringLiteral("Year=2025"), QStringLiteral("--answer"),
          QStringLiteral("1")},
         {QStringLiteral("1=796-100-20-38"), QStringLiteral("300=8.50"), QStringLiteral("1400=17.00")}},
    };
    for (const auto &c : cases) {
        const TCliRun r = RunPapyraCli(QStringList{QStringLiteral("importer")} + c.args
                                       + QStringList{QStringLiteral("--company"), kwiat});
        EXPECT_EQ(r.status, 0) << c.args.join(QLatin1Char(' ')).toStdString() << r.err.toStdString();
        const QStringList out = r.out.split(QLatin1Char('\n'));
        for (const QString &line : c.lines)
            EXPECT_TRUE(out.contains(line)) << c.args.join(QLatin1Char(' ')).toStdString() << ' ' << line.toStdString();
    }
    // Esc in the person window imports nothing.
    const TCliRun esc = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGEmployee"), QStringLiteral("--company"),
                                      kwiat, QStringLiteral("--answer"), QStringLiteral("0")});
    EXPECT_EQ(esc.status, 1);
    EXPECT_TRUE(esc.out.isEmpty());
}

TEST(ImportCli, HelpAParameterThatDoesNotConvertAndWhatIsMissing)
{
    for (const char *command : {"importer", "import", "ledger"}) {
        const TCliRun help = RunPapyraCli({QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: papyra-cli ") + QString::fromLatin1(command) + u' '))
            << help.out.toStdString();
        EXPECT_FALSE(help.err.contains(QStringLiteral("Nieznany"))) << help.err.toStdString();
    }
    const QString kwiat = qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/ldg_demo/KWIAT");
    const TCliRun bad = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGTotal"), QStringLiteral("--company"), kwiat,
                                      QStringLiteral("--set"), QStringLiteral("Year=2025x"), QStringLiteral("--set"),
                                      QStringLiteral("Months=1")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Year")) && bad.err.contains(QStringLiteral("„2025x”"))) << bad.err.toStdString();
    const TCliRun ask = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGTotal"), QStringLiteral("--company"), kwiat,
                                      QStringLiteral("--set"), QStringLiteral("Ask=Tak"), QStringLiteral("--answer"),
                                      QStringLiteral("2025:1")});
    EXPECT_EQ(ask.status, 0) << ask.err.toStdString();
    EXPECT_TRUE(ask.out.split(u'\n').contains(QStringLiteral("7=5065.00")));

    TTestDir dir;
    const TCliRun none = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGEmployee"), QStringLiteral("--ledger"),
                                       dir.file(QStringLiteral("brak"))});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains(dir.file(QStringLiteral("brak")))) << none.err.toStdString();
}

TEST(ImportCli, TheDemoLedgerAndTheVatStatementsTaxpayer)
{
    // The partnership's seat lies in Łódź, its province, county and commune too.
    const QString lodz = qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/ldg_demo/LODZ");
    const TCliRun seat = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGCompanyData"), QStringLiteral("--company"), lodz});
    ASSERT_EQ(seat.status, 0) << seat.err.toStdString();
    const QStringList lines = seat.out.split(u'\n');
    for (const QString &line : {QStringLiteral("72=łódzkie"), QStringLiteral("73=Łódź"), QStringLiteral("84=Łódź"),
                                QStringLiteral("77=Łódź"), QStringLiteral("78=90-001")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();

    // The taxpayer of the VAT statement: a natural person's name and birth date, without a
    // comma for what the company's data lack.
    TTestDir dir;
    const struct
    {
        const char *person;
        const char *box9;
    } cases[] = {
        {"NAZWISKO=Kowal\r\nIMIE1=Jan\r\nDATA_URODZENIA=01.02.1970\r\n", "9=Kowal, Jan, 01.02.1970"},
        {"NAZWISKO=Kowal\r\nIMIE1=Jan\r\n", "9=Kowal, Jan"},
        {"NAZWISKO=Kowal\r\n", "9=Kowal"},
    };
    for (const auto &c : cases) {
        dir.write(QStringLiteral("firma/firmatxt.ini"),
                  QByteArray("[FIRMA]\r\nTYP=1\r\nNIP=111-111-11-11\r\n[OSOBA_FIZYCZNA]\r\n") + c.person);
        const TCliRun r = RunPapyraCli({QStringLiteral("import"), qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/Forms/vat7.imp"),
                                        QStringLiteral("--company"), dir.file(QStringLiteral("firma")), QStringLiteral("--answer"),
                                        QStringLiteral("3")});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.split(u'\n').contains(QString::fromLatin1(c.box9))) << r.out.toStdString();
    }
}

TEST(ImportCli, PartnershipAndEarlierProgramRunHeadless)
{
    const QString demo = qEnvironmentVariable("PAPYRA_APPDIR") + QStringLiteral("/ldg_demo/");
    // The owners sorted: Wiśniewska, Wiśniewski, Zając; the first is the taxpayer, the other
    // two follow in file order.
    const TCliRun partners = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TLDGRyczaltSpolka"), QStringLiteral("--company"),
                                           demo + QStringLiteral("LODZ"), QStringLiteral("--set"), QStringLiteral("Year=2025"),
                                           QStringLiteral("--answer"), QStringLiteral("1"), QStringLiteral("--answer"),
                                           QStringLiteral("1")});
    ASSERT_EQ(partners.status, 0) << partners.err.toStdString();
    const QStringList lines = partners.out.split(QLatin1Char('\n'));
    // The second partner's surname lies under April's lump-sum values; his place does not.
    for (const QString &line : {QStringLiteral("3=Wiśniewska"), QStringLiteral("203=Wiśniewski"), QStringLiteral("466=Zgierz"),
                                QStringLiteral("1=725-100-00-24"), QStringLiteral("300=8.50")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    EXPECT_FALSE(partners.out.contains(QStringLiteral("666=")));

    const TCliRun oktan = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TFormularzOKTAN2000"), QStringLiteral("--oktan"),
                                        demo + QStringLiteral("OKTAN"), QStringLiteral("--set"),
                                        QStringLiteral("ShowTypes=PIT37 PIT36"), QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(oktan.status, 0) << oktan.err.toStdString();
    EXPECT_EQ(oktan.out, QStringLiteral("1=796-100-20-38\n2=Kwiatkowska\n3=Róża\n"));
    // Without the program's "_dane" directory the importer does not run.
    const TCliRun none = RunPapyraCli({QStringLiteral("importer"), QStringLiteral("TFormularzOKTAN2000"), QStringLiteral("--oktan"), demo,
                                       QStringLiteral("--answer"), QStringLiteral("1")});
    EXPECT_EQ(none.status, 1);
}
