// The form types an accounting office fills for its clients at the bank and the tax office,
// as the installed catalogue registers them: each one opened through its "customform"
// entry, filled from a field-values text, recalculated, checked for its computed boxes and
// its error list, and printed with the scripts and templates its entry names.

#include "document_testing.h"

#include "documents/form_categories.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/user_interface.h"
#include "forms/class_registry.h"
#include "forms/control_value_setter.h"
#include "forms/form_factory.h"
#include "forms/standard_classes.h"
#include "forms/xml_parser.h"
#include "printing/script_printer.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

const QString kTransferId = QStringLiteral("{78BDD288-3F1F-490E-8C09-1843F2D4BA96}");

// One recorded text: where the page recorder put it and what it says.
struct TPrinted
{
    int page;
    double x;
    double y;
    QString text;
};

QList<TPrinted> printedTexts(const QStringList &dump)
{
    static const QRegularExpression text(QStringLiteral(R"re(^text (\S+) (\S+) "(.*)"$)re"));
    QList<TPrinted> texts;
    int page = 0;
    for (const QString &line : dump) {
        if (line.startsWith(QLatin1String("page ")))
            ++page;
        else if (const QRegularExpressionMatch m = text.match(line); m.hasMatch())
            texts << TPrinted{page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)};
    }
    return texts;
}

// The characters printed on one line of cells (the same y, within a tenth of a
// millimetre), left to right, blanks included.
QString cellRow(const QList<TPrinted> &texts, int page, double y)
{
    QList<TPrinted> row;
    for (const TPrinted &t : texts) {
        if (t.page == page && std::abs(t.y - y) < 0.1)
            row << t;
    }
    std::stable_sort(row.begin(), row.end(), [](const TPrinted &a, const TPrinted &b) { return a.x < b.x; });
    QString s;
    for (const TPrinted &t : std::as_const(row))
        s += t.text;
    return s;
}

bool printedOn(const QList<TPrinted> &texts, int page, const QString &text)
{
    return std::any_of(texts.begin(), texts.end(), [&](const TPrinted &t) { return t.page == page && t.text.trimmed() == text; });
}

class OfficeForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterStandardClasses();
        RegisterBaseForm(&list);
        RegisterCalculatedForms(&list);
        RegisterBankAndYearForms(&list);
        registerCatalogueForms();
        factory = std::make_unique<TZeltoFormsFactory>(nullptr, &list);
        factory->setXMLTemplatesDirectory(AppDir() + QStringLiteral("Forms\\"));
        SetNowForTesting(QDateTime(QDate(2026, 5, 14), QTime(10, 0)));
    }
    void TearDown() override { SetNowForTesting(QDateTime()); }

    // Every "customform" of the installed catalogue, registered the way the main window
    // does it: a class name the registry does not know fails the test.
    void registerCatalogueForms()
    {
        TMSXMLParser catalogue;
        catalogue.setFileName(AppDir() + QStringLiteral("forms.xml"));
        ASSERT_TRUE(catalogue.load() && catalogue.document()) << "no catalogue in " << AppDir().toStdString();
        for (const auto &node : catalogue.document()->children) {
            if (!node->isElement(QStringLiteral("forms")))
                continue;
            for (const auto &child : node->children) {
                if (!child->isElement(QStringLiteral("customform")))
                    continue;
                TZeltoFormInfo info;
                info.FormClass = TClassRegistry::instance().findClass(child->attribute(QStringLiteral("class")));
                ASSERT_TRUE(info.FormClass) << child->attribute(QStringLiteral("class")).toStdString();
                info.ID = child->attribute(QStringLiteral("id"));
                info.Category = child->attribute(QStringLiteral("documentcategory"));
                info.ExpressionFile = child->attribute(QStringLiteral("expressions"));
                info.ImportFile = child->attribute(QStringLiteral("import"));
                info.TemplateFile = child->attribute(QStringLiteral("template"));
                info.ScriptFile = child->attribute(QStringLiteral("scr"));
                info.HelpFile = child->attribute(QStringLiteral("help"));
                info.Description = child->attribute(QStringLiteral("description"));
                list.RegisterInfo(info);
                entries[info.ID] = info;
            }
        }
    }

    TZeltoCalculatedForm *open(const QString &id)
    {
        // Shown as the database module shows it: the hint and error controls and the print
        // menu are looked up then.
        auto *form = qobject_cast<TZeltoCalculatedForm *>(factory->GetFormByID(id));
        if (form) {
            form->LoadFieldValues(QString());
            form->show();
            QApplication::processEvents();
        }
        return form;
    }

    // What the user typed, then the rules run as when the last field is left.
    void fill(TZeltoCalculatedForm *form, const QString &values)
    {
        form->LoadFieldValues(QString());
        form->LoadFieldValues(values);
        form->Recalculate();
    }

    static QStringList errors(TZeltoCalculatedForm *form)
    {
        return form->ControlValueSetter()->GetControlValue(form->ErrorControl()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The print entries of the form's print menu, by file name (".../Druki/x.scr" → "x.scr").
    static std::map<QString, QString> printEntries(TZeltoBaseForm *form)
    {
        std::map<QString, QString> entries;
        for (const QAction *a : form->PrintPopupMenu()->actions())
            entries[QFileInfo(a->data().toString()).fileName()] = a->data().toString();
        return entries;
    }

    // Runs a print script the way the print manager does: every line of the field values
    // becomes the parameter of its number.
    static QStringList printRecorded(const QString &script, const QString &fieldValues)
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
        return printer.Engine().Dump();
    }

    TZeltoFormList list;
    std::map<QString, TZeltoFormInfo> entries;
    std::unique_ptr<TZeltoFormsFactory> factory;
};

// ---------------------------------------------------------------- bank transfer order

const QString kTransfer = QStringLiteral(
    "1=Spółdzielnia Mieszkaniowa\r\n2=ul. Żeromskiego 12, Radom\r\n3=61 1090 1014 0000 0712 1981 2874\r\n4=0\r\n"
    "6=1234.56\r\n7=PL27114020040000300201355387\r\n8=Usługi Żółtowski\r\n10=Czynsz 05/2026\r\n");

TEST_F(OfficeForms, TransferComputesTheBoxesOfTheBankForm)
{
    TZeltoCalculatedForm *form = open(kTransferId);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Category(), QStringLiteral("BANK"));
    EXPECT_EQ(form->Title(), QStringLiteral("Polecenie przelewu / wpłata gotówkowa"));
    EXPECT_TRUE(QFileInfo(AppDir() + entries[kTransferId].HelpFile.replace(u'\\', u'/')).isFile());
    // A new document: today's date and the złoty as currency.
    EXPECT_EQ(form->GetFieldText(12), QStringLiteral("14.05.2026"));
    EXPECT_EQ(form->GetFieldText(5), QStringLiteral("PLN"));

    fill(form, kTransfer);
    EXPECT_EQ(form->GetFieldText(21), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(form->GetFieldText(22), QStringLiteral("27 1140 2004 0000 3002 0135 5387")) << "the country code dropped";
    EXPECT_EQ(form->GetFieldText(23), QStringLiteral("1234,56"));
    EXPECT_EQ(form->GetFieldText(20), QStringLiteral("jedentysiąc dwieścietrzydzieścicztery zł pięćdziesiątsześć gr"));
    EXPECT_EQ(errors(form), QStringList());

    const struct
    {
        const char *values;
        int field;
        const char *text;
    } amounts[] = {
        {"6=0.5", 23, "0,50"}, {"6=7", 23, "7,00"}, {"6=999999999.99", 23, "999999999,99"}, {"6=0", 23, ""},
        {"6=20", 20, "dwadzieścia zł"}, {"6=0", 20, ""},
    };
    for (const auto &a : amounts) {
        fill(form, kTransfer + QString::fromUtf8(a.values));
        EXPECT_EQ(form->GetFieldText(a.field), QString::fromUtf8(a.text)) << a.values;
    }
}

TEST_F(OfficeForms, TransferReportsWhatTheBankWouldRefuse)
{
    TZeltoCalculatedForm *form = open(kTransferId);
    ASSERT_TRUE(form);
    const struct
    {
        const char *change;
        const char *error; // "" = no error at all
    } cases[] = {
        {"", ""},
        {"1=", "Podaj nazwę odbiorcy (poz. 1)."},
        {"3=", "Podaj numer rachunku odbiorcy (poz. 3)."},
        {"3=61 1090 1014 0000 0712 1981 2847", "Numer rachunku odbiorcy ma błędne cyfry kontrolne - sprawdź go (poz. 3)."},
        {"3=61 1090 1014 0000 0712 1981 287", "Numer rachunku odbiorcy ma błędne cyfry kontrolne - sprawdź go (poz. 3)."},
        {"6=0", "Podaj kwotę większą od zera (poz. 6)."},
        {"6=-5", "Podaj kwotę większą od zera (poz. 6)."},
        {"6=1000000000", "Kwota nie mieści się w 12 kratkach druku (poz. 6)."},
        {"5=EU", "Waluta to trzyliterowy kod, na przykład PLN (poz. 5)."},
        {"7=", "Przy przelewie podaj numer rachunku zleceniodawcy (poz. 7)."},
        {"7=27114020040000300201355388", "Numer rachunku zleceniodawcy ma błędne cyfry kontrolne - sprawdź go (poz. 7)."},
        {"7=61-1090-1014-0000-0712-1981-2874", "Rachunek odbiorcy i zleceniodawcy jest ten sam."},
        {"8=", "Podaj nazwę zleceniodawcy (poz. 8)."},
        {"10=", "Podaj tytuł przelewu (poz. 10)."},
        {"10=Opłata za abonament roczny 2026",
         "Wiersz nazwy lub tytułu ma więcej niż 27 znaków i nie zmieści się w kratkach druku."},
        {"12=1.5.2026", "Datę wpisz w postaci dd.mm.rrrr (poz. 12)."},
    };
    for (const auto &c : cases) {
        fill(form, kTransfer + QString::fromUtf8(c.change));
        const QStringList shown = errors(form);
        if (*c.error == 0)
            EXPECT_EQ(shown, QStringList()) << c.change;
        else
            EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.error)}) << c.change;
    }
    // A cash payment needs no account of its own.
    fill(form, kTransfer + QStringLiteral("4=1\r\n7="));
    EXPECT_EQ(errors(form), QStringList());
}

TEST_F(OfficeForms, TransferPrintsItsCellsOnPlainPaperAndOnTheBankForm)
{
    TZeltoCalculatedForm *form = open(kTransferId);
    ASSERT_TRUE(form);
    fill(form, kTransfer + QStringLiteral("12=14.05.2026"));
    const auto scripts = printEntries(form);
    ASSERT_EQ(scripts.size(), 3u);
    ASSERT_TRUE(scripts.count(QStringLiteral("przelew.scr")) && scripts.count(QStringLiteral("przelew_wartosci.scr"))
                && scripts.count(QStringLiteral("przelew.fr3")));

    const QStringList plainDump = printRecorded(scripts.at(QStringLiteral("przelew.scr")), form->GetFieldValues());
    const QStringList valuesDump = printRecorded(scripts.at(QStringLiteral("przelew_wartosci.scr")), form->GetFieldValues());
    const QList<TPrinted> plain = printedTexts(plainDump);
    const QList<TPrinted> values = printedTexts(valuesDump);

    // Both parts carry the same values, one cell a character, the groups of the account
    // numbers closed up; the second part lies 110 mm below the first.
    for (const QList<TPrinted> *printed : {&plain, &values}) {
        for (double part : {0.0, 110.0}) {
            SCOPED_TRACE(part);
            EXPECT_EQ(cellRow(*printed, 1, 13.9 + part).trimmed(), QStringLiteral("Spółdzielnia Mieszkaniowa"));
            EXPECT_EQ(cellRow(*printed, 1, 33.9 + part), QStringLiteral("61109010140000071219812874"));
            EXPECT_EQ(cellRow(*printed, 1, 43.9 + part), QStringLiteral("PPLN     1234,56")) << "type, currency, amount to the right";
            EXPECT_EQ(cellRow(*printed, 1, 53.9 + part), QStringLiteral("27114020040000300201355387"));
            EXPECT_EQ(cellRow(*printed, 1, 63.9 + part).trimmed(), QStringLiteral("Usługi Żółtowski"));
            EXPECT_EQ(cellRow(*printed, 1, 83.9 + part).trimmed(), QStringLiteral("Czynsz 05/2026"));
        }
    }
    // The amount's last cell is the 27th; the account's first digit sits in the first cell.
    const auto at = [&](const QList<TPrinted> &printed, double y, const QString &text) {
        for (const TPrinted &t : printed) {
            if (std::abs(t.y - y) < 0.1 && t.text == text)
                return t.x;
        }
        return -1.0;
    };
    const double firstCell = at(values, 13.9, QStringLiteral("S"));
    EXPECT_NEAR(at(values, 33.9, QStringLiteral("6")), firstCell, 0.01);
    EXPECT_NEAR(at(values, 43.9, QStringLiteral("6")), firstCell + 26 * 4.5, 0.01);
    EXPECT_EQ(plain.size() > values.size(), true);
    EXPECT_TRUE(printedOn(plain, 1, QStringLiteral("oryginał dla banku")));
    EXPECT_TRUE(printedOn(plain, 1, QStringLiteral("odcinek dla zleceniodawcy")));
    EXPECT_TRUE(printedOn(plain, 1, QStringLiteral("nr rachunku odbiorcy")));
    EXPECT_TRUE(printedOn(values, 1, QStringLiteral("14.05.2026")));
    EXPECT_FALSE(printedOn(values, 1, QStringLiteral("nr rachunku odbiorcy"))) << "the bank's form has its own labels";
    EXPECT_FALSE(valuesDump.join(u'\n').contains(QLatin1String("\nline "))) << "no frames on the bank's form";

    // A cash payment: W in the type cell and the amount in words where the account was.
    fill(form, kTransfer + QStringLiteral("4=1\r\n7="));
    const QList<TPrinted> cash = printedTexts(printRecorded(scripts.at(QStringLiteral("przelew_wartosci.scr")), form->GetFieldValues()));
    EXPECT_EQ(cellRow(cash, 1, 43.9), QStringLiteral("WPLN     1234,56"));
    EXPECT_TRUE(printedOn(cash, 1, QStringLiteral("jedentysiąc dwieścietrzydzieścicztery zł pięćdziesiątsześć gr")));
}

// The report-template variant prints the same document without cells, through papyra-cli
// as the print manager's template engine would.
TEST_F(OfficeForms, TransferTemplatePrintsTheValuesInFrames)
{
    TZeltoCalculatedForm *form = open(kTransferId);
    ASSERT_TRUE(form);
    fill(form, kTransfer + QStringLiteral("12=14.05.2026"));
    QTemporaryDir dir;
    const QString valuesFile = dir.filePath(QStringLiteral("wartosci.txt"));
    QFile f(valuesFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Cp1250::encode(form->GetFieldValues()));
    f.close();
    const TCliRun run = RunPapyraCli({QStringLiteral("template"), AppDir() + QStringLiteral("Druki/przelew.fr3"),
                                      QStringLiteral("--values"), valuesFile, QStringLiteral("--dump")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QList<TPrinted> printed = printedTexts(run.out.split(u'\n'));
    for (const char *text : {"61 1090 1014 0000 0712 1981 2874", "27 1140 2004 0000 3002 0135 5387", "1234,56", "PLN", "P",
                             "Usługi Żółtowski", "14.05.2026"})
        EXPECT_EQ(std::count_if(printed.begin(), printed.end(), [&](const TPrinted &t) { return t.text == QString::fromUtf8(text); }), 2)
            << text << ": once on each part";
}

} // namespace
