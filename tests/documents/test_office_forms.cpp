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
#include "forms/container_controls.h"
#include "forms/layout_vocabulary.h"
#include "forms/control_value_setter.h"
#include "forms/field_controls.h"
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
#include <QAbstractButton>
#include <QLabel>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <map>

namespace {

const QString kTransferId = QStringLiteral("{78BDD288-3F1F-490E-8C09-1843F2D4BA96}");
const QString kVat7Id = QStringLiteral("{EB0AAF3C-CD3F-464B-B7D9-956D05EF1FDD}");
const QString kNip2Id = QStringLiteral("{37DF3B87-FB09-4681-A543-6ED3ACEA1615}");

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

// Every value the values-only script prints stands where the plain-paper script prints it
// too: the pre-printed form and its reproduction share their positions.
void expectSamePositions(const QList<TPrinted> &values, const QList<TPrinted> &plain)
{
    for (const TPrinted &v : values) {
        const bool found = std::any_of(plain.begin(), plain.end(), [&](const TPrinted &p) {
            return p.page == v.page && p.text == v.text && std::abs(p.x - v.x) < 0.01 && std::abs(p.y - v.y) < 0.01;
        });
        EXPECT_TRUE(found) << "page " << v.page << " " << v.x << "," << v.y << " " << v.text.toStdString();
    }
}

// A text in the ledger's Mazovia code page (its INI files and records).
QByteArray mazovia(const QString &text)
{
    static const QString letters = QStringLiteral("ąćęłńóśżźĄĆĘŁŃÓŚŻŹ");
    static const unsigned char bytes[] = {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA7, 0xA6,
                                          0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA1, 0xA0};
    QByteArray out;
    for (const QChar c : text) {
        const qsizetype i = letters.indexOf(c);
        out += i >= 0 ? char(bytes[i]) : c.toLatin1();
    }
    return out;
}

// Whether papyra-cli knows the importer class: the ledger importers are a library of their
// own, and an import script can only be run end to end once they are built in.
bool importerInstalled(const QString &className)
{
    const TCliRun r = RunPapyraCli({QStringLiteral("importer"), className});
    return !r.err.contains(QStringLiteral("Nieznany importer"));
}

// The lines an import gives the form, in the form of a field-values text.
QString importedValues(const TCliRun &run)
{
    QStringList lines;
    for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).toInt() > 0)
            lines << line.trimmed();
    }
    return lines.join(QStringLiteral("\r\n"));
}

const char kCompanyIni[] =
    "[URZEDY_SKARBOWE]\r\nVAT-7=Pierwszy Urząd Skarbowy w Radomiu\r\n"
    "[FIRMA]\r\nTYP=2\r\nNIP=526-025-02-74\r\nREGON=123456785\r\n"
    "[BANKI]\r\nDEF=2\r\nNAZWA1=Bank Pierwszy\r\nNRB1=27 1140 2004 0000 3002 0135 5387\r\n"
    "NAZWA2=Bank Drugi\r\nNRB2=61 1090 1014 0000 0712 1981 2874\r\n"
    "[OSOBA_PRAWNA]\r\nNAZWA_PELNA1=Przedsiębiorstwo Usług Budowlanych\r\nNAZWA_PELNA2=Żółtowski i Syn Sp. z o.o.\r\n"
    "NAZWA_SKROCONA=Żółtowski i Syn Sp. z o.o.\r\nDATA_ROZPOCZECIA=01.02.2005\r\n"
    "[ADRES_SIEDZIBY]\r\nKRAJ=Polska\r\nWOJEWODZTWO=mazowieckie\r\nPOWIAT=radomski\r\nGMINA=Radom\r\n"
    "ULICA=Żeromskiego\r\nDOM=12\r\nLOKAL=3\r\nMIEJSCOWOSC=Radom\r\nKOD=26-600\r\nPOCZTA=Radom\r\n"
    "TELEFON=48 362 11 22\r\n"
    "[ORGAN_REJESTROWY]\r\nORGAN=Sąd Rejonowy w Radomiu\r\nREJESTR=Krajowy Rejestr Sądowy\r\nDATA=15.01.2005\r\nNUMER=0000123456\r\n"
    "[DZIALALNOSC]\r\nOPIS1=Roboty budowlane\r\nEKD1=41.20.Z\r\n"
    "[ADRES_KOREPONDENCJA]\r\nEMAIL=biuro@zoltowski.example\r\n"
    "[ADRES_DOKUMENTACJI]\r\nKRAJ=Polska\r\nWOJEWODZTWO=mazowieckie\r\nGMINA=Radom\r\nULICA=Słowackiego\r\nDOM=5\r\n"
    "MIEJSCOWOSC=Radom\r\nKOD=26-601\r\nPOCZTA=Radom\r\n"
    "[UPOWAZNIONY]\r\nNAZWISKO=Nowak\r\nIMIE=Anna\r\nTELEFON=600 100 200\r\n";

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

// Each form type is reachable: a document list of its type under a branch of "Dokumenty",
// and every file its entry names is installed (a misspelt name would only show as a print
// menu without the script, or a form without rules).
TEST_F(OfficeForms, CatalogueListsEachFormTypeWithItsFiles)
{
    TMSXMLParser catalogue;
    catalogue.setFileName(AppDir() + QStringLiteral("forms.xml"));
    ASSERT_TRUE(catalogue.load() && catalogue.document());
    std::map<QString, QString> branchOf;
    std::function<void(const TXmlNode *, const QString &)> walk = [&](const TXmlNode *node, const QString &branch) {
        for (const auto &child : node->children) {
            if (!child->isElement(QStringLiteral("form")))
                continue;
            const QString type = child->attribute(QStringLiteral("DocumentType"));
            if (!type.isEmpty())
                branchOf[type] = branch;
            walk(child.get(), child->attribute(QStringLiteral("description")));
        }
    };
    for (const auto &node : catalogue.document()->children)
        walk(node.get(), QString());

    const struct
    {
        const QString &id;
        const char *branch;
        const char *category;
    } forms[] = {{kTransferId, "Bank", "BANK"}, {kVat7Id, "VAT", "VAT"}, {kNip2Id, "Urząd skarbowy", "NIP"}};
    for (const auto &f : forms) {
        SCOPED_TRACE(f.id.toStdString());
        ASSERT_TRUE(entries.count(f.id));
        EXPECT_EQ(branchOf[f.id], QString::fromUtf8(f.branch));
        const TZeltoFormInfo &info = entries.at(f.id);
        EXPECT_EQ(info.Category, QString::fromUtf8(f.category));
        QStringList files{info.TemplateFile, info.ExpressionFile, info.HelpFile, info.ImportFile};
        files += info.ScriptFile.split(u',');
        for (QString file : std::as_const(files)) {
            file.replace(u'\\', u'/');
            EXPECT_TRUE(!file.isEmpty() && QFileInfo(AppDir() + file).isFile()) << file.toStdString();
        }
        TZeltoCalculatedForm *form = open(f.id);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->Category(), QString::fromUtf8(f.category)) << "the category class stores it";
        EXPECT_GT(form->RuleLines().size(), 20);
    }
}

// The window of a form type is reused for every document: a new document after a
// correction or a cash payment starts from the layout's choices again, not from the last
// document's.
// Every amount box of every form type of the catalogue, filled with 12345.67, prints the
// Polish way on every printout the form offers, scripts and templates alike: groups of
// three split by a blank, a decimal comma ("12 345,67", "12 346" in whole złoty). A tax
// officer reads "12,345" as twelve złoty.
TEST_F(OfficeForms, EveryPrintoutWritesAmountsThePolishWay)
{
    static const QRegularExpression english(QStringLiteral(R"(\d,\d{3}(?!\d)|\d\.\d\d(?![\d.]))"));
    static const QRegularExpression polish(QStringLiteral(R"(\d \d{3}(?!\d))"));
    // The bank's amount cells take the amount with a comma but without groups; NIP-2 has no
    // amount, only the number of its attachments.
    static const QStringList ungrouped = {QStringLiteral("przelew.scr"), QStringLiteral("przelew_wartosci.scr"),
                                          QStringLiteral("przelew.fr3"), QStringLiteral("nip2.scr"),
                                          QStringLiteral("nip2_wartosci.scr"), QStringLiteral("nip2_wartosci.fr3")};
    QTemporaryDir dir;
    int printouts = 0;
    for (const auto &[id, info] : entries) {
        SCOPED_TRACE(info.Description.toStdString());
        TZeltoCalculatedForm *form = open(id);
        ASSERT_TRUE(form);
        QStringList values;
        for (const TZeltoCalcEdit *edit : form->findChildren<TZeltoCalcEdit *>()) {
            if (Vcl::Tag(edit) > 0)
                values << QString::number(Vcl::Tag(edit)) + QStringLiteral("=12345.67");
        }
        ASSERT_FALSE(values.isEmpty());
        form->LoadFieldValues(values.join(QStringLiteral("\r\n")));
        const QString fieldValues = form->GetFieldValues();
        for (const auto &[name, file] : printEntries(form)) {
            SCOPED_TRACE(name.toStdString());
            QStringList dump;
            if (name.endsWith(QLatin1String(".fr3"))) {
                const QString valuesFile = dir.filePath(QStringLiteral("wartosci.txt"));
                QFile f(valuesFile);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(Cp1250::encode(fieldValues));
                f.close();
                const TCliRun run = RunPapyraCli({QStringLiteral("template"), file, QStringLiteral("--values"), valuesFile,
                                                  QStringLiteral("--dump")});
                ASSERT_EQ(run.status, 0) << run.err.toStdString();
                dump = run.out.split(u'\n');
            } else {
                dump = printRecorded(file, fieldValues);
            }
            int grouped = 0;
            for (const TPrinted &t : printedTexts(dump)) {
                // The program's version in a page foot is no amount.
                if (!t.text.contains(QLatin1String(" wersja ")))
                    EXPECT_FALSE(english.match(t.text).hasMatch()) << "page " << t.page << ": " << t.text.toStdString();
                grouped += polish.match(t.text).hasMatch() ? 1 : 0;
            }
            if (!ungrouped.contains(name))
                EXPECT_GT(grouped, 0) << "no amount printed in groups";
            ++printouts;
        }
    }
    EXPECT_GE(printouts, 13);
}

// The values-only template of each form type starts where the values-only script prints:
// every value the script puts on the paper, the template puts at the same place (to a
// tenth of a millimetre), and it prints nothing else, no frame and no label.
TEST_F(OfficeForms, ValuesOnlyTemplatesPrintWhereTheValuesOnlyScriptsDo)
{
    QTemporaryDir dir;
    int templates = 0;
    for (const auto &[id, info] : entries) {
        SCOPED_TRACE(info.Description.toStdString());
        TZeltoCalculatedForm *form = open(id);
        ASSERT_TRUE(form);
        const auto printouts = printEntries(form);
        const auto values = std::find_if(printouts.begin(), printouts.end(), [](const auto &e) {
            return e.first.endsWith(QLatin1String("_nadruk.scr")) || e.first.endsWith(QLatin1String("_wartosci.scr"));
        });
        QString templateName = values == printouts.end() ? QString() : values->first;
        templateName.replace(QLatin1String(".scr"), QLatin1String(".fr3"));
        if (!printouts.count(templateName))
            continue;
        ++templates;
        // Every box holds a value: texts their number, amounts 12345.67, boxes crossed.
        QStringList lines;
        for (QObject *o : form->findChildren<QObject *>()) {
            const int n = Vcl::Tag(o);
            if (n <= 0)
                continue;
            if (qobject_cast<TZeltoCalcEdit *>(o))
                lines << QStringLiteral("%1=12345.67").arg(n);
            else if (o->inherits("QAbstractButton"))
                lines << QStringLiteral("%1=1").arg(n);
            else if (o->inherits("QComboBox"))
                lines << QStringLiteral("%1=1").arg(n);
            else
                lines << QStringLiteral("%1=T%1").arg(n);
        }
        form->LoadFieldValues(lines.join(QStringLiteral("\r\n")));
        const QString fieldValues = form->GetFieldValues();
        const QList<TPrinted> script = printedTexts(printRecorded(values->second, fieldValues));
        const QString valuesFile = dir.filePath(QStringLiteral("wartosci.txt"));
        QFile f(valuesFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Cp1250::encode(fieldValues));
        f.close();
        const TCliRun run = RunPapyraCli({QStringLiteral("template"), printouts.at(templateName), QStringLiteral("--values"),
                                          valuesFile, QStringLiteral("--zero-as"), QStringLiteral("0"), QStringLiteral("--dump")});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QStringList dump = run.out.split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : dump)
            EXPECT_FALSE(line.startsWith(QLatin1String("rect")) || line.startsWith(QLatin1String("line"))
                         || line.startsWith(QLatin1String("fill")))
                << line.toStdString();
        const QList<TPrinted> printed = printedTexts(dump);
        ASSERT_FALSE(script.isEmpty());
        EXPECT_EQ(printed.size(), script.size());
        for (const TPrinted &s : script) {
            // A script's picture keeps its leading blanks, a template trims them: the value
            // itself starts as far right as those blanks reach (up to 1.2 mm each).
            const QString value = s.text.trimmed();
            const qsizetype blanks = s.text.size() - s.text.trimmed().size();
            const bool found = std::any_of(printed.begin(), printed.end(), [&](const TPrinted &t) {
                return t.page == s.page && t.text.trimmed() == value && std::abs(t.y - s.y) < 0.1 && t.x > s.x - 0.1
                       && t.x < s.x + 0.1 + 1.2 * double(blanks);
            });
            EXPECT_TRUE(found) << "page " << s.page << " " << s.x << "," << s.y << " " << s.text.toStdString();
        }
    }
    EXPECT_EQ(templates, 5);
}

// Every amount box of the library shows its widest legal value in full, with the digits
// the box needs and the calculator button beside them: nothing is cut off on the left
// ("15 000,15" shown as "000,15").
TEST_F(OfficeForms, EveryAmountBoxShowsItsWidestValueInFull)
{
    int boxes = 0;
    for (const auto &[id, info] : entries) {
        SCOPED_TRACE(info.Description.toStdString());
        TZeltoCalculatedForm *form = open(id);
        ASSERT_TRUE(form);
        // Lump-sum taxation ends at a revenue of 150 000 euro a year, well under a million
        // złoty; the other forms take amounts up to ten million.
        const QString widest = info.ScriptFile.contains(QLatin1String("pit28")) ? QStringLiteral("999999.99")
                                                                               : QStringLiteral("9999999.99");
        // Every page shown once, so that each box has its size and its button.
        for (QTabWidget *pages : form->findChildren<QTabWidget *>()) {
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                QApplication::processEvents();
            }
        }
        for (TZeltoCalcEdit *edit : form->findChildren<TZeltoCalcEdit *>()) {
            const int n = Vcl::Tag(edit);
            // Amounts are shown in groups of three; a count (NIP-2's attachments) is not one.
            if (n <= 0 || edit->isHidden() || !edit->property("DisplayFormat").toString().contains(u','))
                continue;
            form->ControlValueSetter()->SetControlValue(edit, widest);
            const QString shown = edit->text();
            const QMargins margins = edit->textMargins();
            const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
            const int room = edit->width() - margins.left() - margins.right() - 2 * frame - 4;
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(shown), room) << "box " << n << " shows " << shown.toStdString();
            EXPECT_TRUE(shown.startsWith(QLatin1String("9 999")) || shown.startsWith(QLatin1String("999 999")) || shown == QLatin1String("10 000 000") || shown == QLatin1String("1 000 000"))
                << "box " << n << " shows " << shown.toStdString();
            ++boxes;
        }
    }
    EXPECT_GT(boxes, 250);
}

// Screen and paper use the same box numbers: each box number the plain-paper printout
// gives a field of the form is on the screen too, and each page of the screen reads its
// numbers in the order of the paper, row by row.
TEST_F(OfficeForms, ScreenAndPaperNumberTheBoxesAlike)
{
    static const QRegularExpression boxNumber(QStringLiteral(R"(^(\d+)\.(\s|$))"));
    for (const auto &[id, info] : entries) {
        SCOPED_TRACE(info.Description.toStdString());
        TZeltoCalculatedForm *form = open(id);
        ASSERT_TRUE(form);
        // The print menu begins with the plain-paper printout.
        const QString plain = form->PrintPopupMenu()->actions().value(0)->data().toString();
        ASSERT_TRUE(plain.endsWith(QLatin1String(".scr")));
        QSet<int> onPaper;
        for (const TPrinted &t : printedTexts(printRecorded(plain, form->GetFieldValues()))) {
            const QRegularExpressionMatch m = boxNumber.match(t.text.trimmed());
            if (m.hasMatch() && form->FindField(m.captured(1).toInt()))
                onPaper << m.captured(1).toInt();
        }
        // The numbers of the screen: labels, the captions of check boxes and radio buttons,
        // per page, with their place.
        struct TShown
        {
            int number;
            int y, x;
        };
        std::map<QWidget *, std::vector<TShown>> pages;
        QSet<int> onScreen;
        QTabWidget *tabs = form->findChild<QTabWidget *>();
        for (QWidget *w : form->findChildren<QWidget *>()) {
            QString caption;
            if (auto *label = qobject_cast<QLabel *>(w))
                caption = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                caption = button->text();
            const QRegularExpressionMatch m = boxNumber.match(caption.trimmed());
            if (!m.hasMatch())
                continue;
            const auto pageOf = [&](QWidget *child) {
                QWidget *page = child ? child->parentWidget() : nullptr;
                while (page && (!tabs || tabs->indexOf(page) < 0))
                    page = page->parentWidget();
                return page;
            };
            QWidget *page = pageOf(w);
            // A box number names a field on the same page; "1. Działalność gospodarcza" is
            // the number of a row, as on paper. The order is that of the boxes themselves.
            auto *field = qobject_cast<QWidget *>(form->FindField(m.captured(1).toInt()));
            if (pageOf(field) != page)
                continue;
            onScreen << m.captured(1).toInt();
            const QPoint at = field->mapTo(form, QPoint(0, 0));
            pages[page].push_back({m.captured(1).toInt(), at.y(), at.x()});
        }
        // A bank form numbers no boxes on paper; its field numbers are the program's own.
        if (onPaper.isEmpty())
            continue;
        for (int n : onPaper)
            EXPECT_TRUE(onScreen.contains(n)) << "box " << n << " is numbered on paper but not on the screen";
        for (auto &[page, shown] : pages) {
            // Rows: labels whose tops lie within 8 pixels of the row's first one.
            std::sort(shown.begin(), shown.end(), [](const TShown &a, const TShown &b) { return a.y < b.y; });
            int rowTop = -1000;
            for (TShown &t : shown) {
                if (t.y - rowTop > 8)
                    rowTop = t.y;
                t.y = rowTop;
            }
            std::stable_sort(shown.begin(), shown.end(), [](const TShown &a, const TShown &b) {
                return a.y != b.y ? a.y < b.y : a.x < b.x;
            });
            for (size_t i = 1; i < shown.size(); ++i)
                EXPECT_LT(shown[i - 1].number, shown[i].number)
                    << "box " << shown[i - 1].number << " is shown before box " << shown[i].number;
        }
    }
}

TEST_F(OfficeForms, ANewDocumentStartsFromTheLayoutsChoices)
{
    TZeltoCalculatedForm *vat7 = open(kVat7Id);
    ASSERT_TRUE(vat7);
    vat7->LoadFieldValues(QStringLiteral("1=5260250274\r\n7=1\r\n8=1\r\n49=1\r\n17=100"));
    ASSERT_EQ(vat7->GetFieldText(7), QStringLiteral("1"));
    vat7->NewDocument();
    EXPECT_EQ(vat7->GetFieldText(7), QStringLiteral("0")) << "złożenie deklaracji";
    EXPECT_EQ(vat7->GetFieldText(8), QStringLiteral("0"));
    EXPECT_EQ(vat7->GetFieldText(49), QStringLiteral("0"));
    EXPECT_EQ(vat7->GetFieldText(17), QStringLiteral("0"));
    EXPECT_EQ(vat7->GetFieldText(1), QString());

    TZeltoCalculatedForm *transfer = open(kTransferId);
    ASSERT_TRUE(transfer);
    transfer->LoadFieldValues(QStringLiteral("4=1\r\n5=EUR"));
    transfer->NewDocument();
    EXPECT_EQ(transfer->GetFieldText(4), QStringLiteral("0")) << "polecenie przelewu";
    EXPECT_EQ(transfer->GetFieldText(5), QString());
    // A stored choice still comes back with its document.
    transfer->LoadFieldValues(QStringLiteral("4=1"));
    EXPECT_EQ(transfer->GetFieldText(4), QStringLiteral("1"));

    TZeltoCalculatedForm *nip2 = open(kNip2Id);
    ASSERT_TRUE(nip2);
    nip2->LoadFieldValues(QStringLiteral("5=1\r\n10=4"));
    nip2->NewDocument();
    EXPECT_EQ(nip2->GetFieldText(5), QStringLiteral("0"));
    EXPECT_EQ(nip2->GetFieldText(10), QStringLiteral("-1")) << "no legal form chosen in the layout";
}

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

// The ordering party of a transfer comes from the ledger's company data: its name (split
// over both lines when longer than a line of cells), address and default account.
TEST_F(OfficeForms, TransferImportsTheOrderingPartyFromTheLedger)
{
    if (!importerInstalled(QStringLiteral("TLDGCompanyData")))
        GTEST_SKIP() << "the ledger importers are not built in";
    TTestDir dir;
    dir.write(QStringLiteral("ldg/firma1/firmatxt.ini"), mazovia(QString::fromUtf8(kCompanyIni)));
    const TCliRun run = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/przelew.imp"), QStringLiteral("--company"),
                                      dir.path() + QStringLiteral("ldg/firma1/"), QStringLiteral("--pl"), QStringLiteral("1"),
                                      QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    TZeltoCalculatedForm *form = open(kTransferId);
    ASSERT_TRUE(form);
    fill(form, kTransfer + QStringLiteral("7=\r\n8=\r\n9=\r\n") + importedValues(run));
    EXPECT_EQ(form->GetFieldText(8), QStringLiteral("Żółtowski i Syn Sp. z o.o."));
    EXPECT_EQ(form->GetFieldText(9), QStringLiteral("26-600 Radom Żeromskiego 12/3"));
    EXPECT_EQ(form->GetFieldText(22), QStringLiteral("61 1090 1014 0000 0712 1981 2874")) << "the second account is the default";
    // The ledger's one-line address is longer than a line of cells: the form says so
    // rather than the import cutting it.
    EXPECT_EQ(errors(form), (QStringList{QStringLiteral("Rachunek odbiorcy i zleceniodawcy jest ten sam."),
                                         QStringLiteral("Wiersz nazwy lub tytułu ma więcej niż 27 znaków i nie zmieści się w kratkach druku.")}));
}

// ---------------------------------------------------------------- VAT-7

const QString kVat7 = QStringLiteral(
    "1=526-025-02-74\r\n4=5\r\n5=2008\r\n6=Pierwszy Urząd Skarbowy w Radomiu\r\n7=0\r\n8=1\r\n9=Kowalski, Jan, 01.01.1970\r\n"
    "12=300.2\r\n15=1000.5\r\n17=10000.49\r\n32=150\r\n35=4000\r\n36=880.4\r\n55=Jan\r\n56=Kowalski\r\n58=10.06.2008\r\n");

TEST_F(OfficeForms, Vat7ComputesTheReturnInWholeZloty)
{
    TZeltoCalculatedForm *form = open(kVat7Id);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Category(), QStringLiteral("VAT"));
    EXPECT_EQ(form->PageCount(), 2);
    EXPECT_EQ(form->GetFieldText(58), QStringLiteral("14.05.2026")) << "a new return is dated today";

    // Typed amounts go to whole złoty (50 gr and up rounds up); the tax of each rate is
    // computed from the rounded base.
    fill(form, kVat7);
    const struct
    {
        int field;
        const char *value;
    } payable[] = {{12, "300"}, {15, "1001"}, {16, "70"}, {17, "10000"}, {18, "2200"}, {30, "11301"}, {31, "2270"},
                   {36, "880"}, {39, "1030"}, {42, "1240"}, {43, "0"}, {48, "0"}};
    for (const auto &e : payable)
        EXPECT_EQ(form->GetFieldText(e.field), QString::fromUtf8(e.value)) << e.field;
    EXPECT_EQ(errors(form), QStringList());

    // More input tax than output tax, with cash registers: a surplus, part refunded in 60
    // days, the rest carried forward.
    fill(form, kVat7 + QStringLiteral("36=2500\r\n34=400\r\n33=2000\r\n40=300\r\n44=500\r\n46=500"));
    EXPECT_EQ(form->GetFieldText(39), QStringLiteral("3050"));
    EXPECT_EQ(form->GetFieldText(42), QStringLiteral("0"));
    EXPECT_EQ(form->GetFieldText(43), QStringLiteral("1080")) << "3050 + 300 - 2270";
    EXPECT_EQ(form->GetFieldText(48), QStringLiteral("580"));
    EXPECT_EQ(errors(form), QStringList());

    // Cash registers and abandoned tax lower what is paid, never below zero.
    fill(form, kVat7 + QStringLiteral("40=1000\r\n41=100"));
    EXPECT_EQ(form->GetFieldText(42), QStringLiteral("140"));
    EXPECT_EQ(form->GetFieldText(43), QStringLiteral("0"));
    fill(form, kVat7 + QStringLiteral("40=1500"));
    EXPECT_EQ(form->GetFieldText(42), QStringLiteral("0"));
    EXPECT_EQ(form->GetFieldText(43), QStringLiteral("260")) << "what the tax could not absorb";
}

// Outside the years of its edition (22 %, 7 % and 3 % until the end of 2010) the return
// computes nothing: no tax at the old rates for a period of 2026.
TEST_F(OfficeForms, Vat7ComputesNothingOutsideItsEdition)
{
    TZeltoCalculatedForm *form = open(kVat7Id);
    ASSERT_TRUE(form);
    const QList<int> computed = {16, 18, 30, 31, 39, 42};
    for (const char *period : {"4=12\r\n5=2010", "4=11\r\n5=2026", "4=12\r\n5=2007"}) {
        SCOPED_TRACE(period);
        fill(form, kVat7 + QString::fromUtf8(period));
        const bool covered = QByteArray(period).endsWith("2010");
        for (int n : computed)
            EXPECT_EQ(form->GetFieldText(n) != QLatin1String("0"), covered) << n << " " << form->GetFieldText(n).toStdString();
        EXPECT_EQ(errors(form).size(), covered ? 0 : 1);
    }
}

// The output tax of the 3 %, 7 % and 22 % rows is the VAT register's: proposed as base times
// rate, typed over where the invoices' tax differs, and kept then when the base changes,
// with a hint when it departs from base times rate by more than 1 zł.
TEST_F(OfficeForms, Vat7OutputTaxIsTheRegistersWithTheComputedValueProposed)
{
    TZeltoCalculatedForm *form = open(kVat7Id);
    ASSERT_TRUE(form);
    const QString sales = QStringLiteral("12=\r\n15=\r\n17=1002.49\r\n");
    fill(form, kVat7 + sales);
    EXPECT_EQ(form->GetFieldText(18), QStringLiteral("220")) << "1002 x 22 % proposed";
    EXPECT_EQ(form->GetFieldText(31), QStringLiteral("220"));

    // The register says 220.55: the return shows 221 and the tax to pay follows it.
    form->LoadFieldValues(kVat7 + sales + QStringLiteral("18=220.55"));
    form->Recalculate();
    EXPECT_EQ(form->GetFieldText(18), QStringLiteral("221"));
    EXPECT_EQ(form->GetFieldText(31), QStringLiteral("221"));
    EXPECT_EQ(form->GetFieldText(43), QStringLiteral("809")) << "1030 of input tax less 221";

    // Stored and opened again, the typed tax stays; a proposal follows its base.
    const QString stored = form->GetFieldValues();
    fill(form, stored);
    EXPECT_EQ(form->GetFieldText(18), QStringLiteral("221"));
    fill(form, kVat7 + sales);
    form->LoadFieldValues(form->GetFieldValues() + QStringLiteral("\r\n17=2000"));
    form->Recalculate();
    EXPECT_EQ(form->GetFieldText(18), QStringLiteral("440")) << "an untouched proposal is computed again";
    form->LoadFieldValues(stored + QStringLiteral("\r\n17=2000"));
    form->Recalculate();
    EXPECT_EQ(form->GetFieldText(18), QStringLiteral("221")) << "a typed tax is the user's";
    EXPECT_EQ(errors(form), QStringList());

    // The hint of the box says when the typed tax departs from the base by more than 1 zł.
    auto *field = qobject_cast<QWidget *>(form->FindField(18));
    ASSERT_TRUE(field);
    auto *pages = form->findChild<QTabWidget *>();
    ASSERT_TRUE(pages);
    pages->setCurrentWidget(field->parentWidget());
    form->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    form->Recalculate();
    const QString hint = form->ControlValueSetter()->GetControlValue(form->HintControl());
    EXPECT_TRUE(hint.startsWith(QStringLiteral("Uwaga: podatek różni się o więcej niż 1 zł od 22% podstawy z poz. 17 (440 zł)")))
        << hint.toStdString();
    form->LoadFieldValues(kVat7 + sales + QStringLiteral("18=221"));
    form->Recalculate();
    EXPECT_TRUE(form->ControlValueSetter()->GetControlValue(form->HintControl()).startsWith(QStringLiteral("Podatek należny ze stawką 22%")))
        << "1 zł apart is rounding, not a fault";
    EXPECT_TRUE(form->FindField(918));
    EXPECT_FALSE(qobject_cast<QWidget *>(form->FindField(918))->isVisible());
}

// Twelve monthly returns of one company differ in the list by their month.
TEST_F(OfficeForms, DescriptionsNameTheCompanyInFullAndThePeriod)
{
    const struct
    {
        const QString &id;
        QString values;
        const char *description1, *description2;
    } forms[] = {
        {kVat7Id, kVat7, "Kowalski, Jan, 01.01.1970", "05/2008"},
        {kVat7Id, kVat7 + QStringLiteral("4=12\r\n"), "Kowalski, Jan, 01.01.1970", "12/2008"},
        {kTransferId, kTransfer, "Spółdzielnia Mieszkaniowa", "1234,56"},
    };
    for (const auto &f : forms) {
        TZeltoCalculatedForm *form = open(f.id);
        ASSERT_TRUE(form);
        fill(form, f.values);
        EXPECT_EQ(form->Description(1), QString::fromUtf8(f.description1));
        EXPECT_EQ(form->Description(2), QString::fromUtf8(f.description2));
    }
}

TEST_F(OfficeForms, Vat7ReportsEachFault)
{
    TZeltoCalculatedForm *form = open(kVat7Id);
    ASSERT_TRUE(form);
    const struct
    {
        const char *change;
        const char *error;
    } cases[] = {
        {"1=", "Podaj NIP podatnika (poz. 1)."},
        {"1=526-025-02-75", "Numer NIP w poz. 1 jest błędny - sprawdź cyfry."},
        {"4=13", "Miesiąc w poz. 4 to liczba od 1 do 12."},
        {"4=", "Miesiąc w poz. 4 to liczba od 1 do 12."},
        {"5=08", "Podaj rok deklaracji w poz. 5, na przykład 2008."},
        {"5=2007", "Poz. 5: ten druk to deklaracja VAT-7 w wydaniu z 2008 roku (stawki 22%, 7% i 3%) na okresy od stycznia 2008 do grudnia 2010 roku; za inny okres druk niczego nie liczy."},
        {"5=2011", "Poz. 5: ten druk to deklaracja VAT-7 w wydaniu z 2008 roku (stawki 22%, 7% i 3%) na okresy od stycznia 2008 do grudnia 2010 roku; za inny okres druk niczego nie liczy."},
        {"6=", "Podaj urząd skarbowy (poz. 6)."},
        {"9=", "Podaj nazwę albo nazwisko i imię podatnika (poz. 9)."},
        {"36=5000", "Podatek naliczony w części D.2 jest większy od wartości netto - sprawdź kwoty."},
        {"36=3000\r\n44=900\r\n46=900", "Kwota do zwrotu (poz. 44) nie może przekraczać nadwyżki z poz. 43."},
        {"36=3000\r\n44=500\r\n46=400", "Kwoty zwrotu w terminach 25, 60 i 180 dni (poz. 45-47) muszą dać razem kwotę z poz. 44."},
        {"36=3000\r\n44=500\r\n45=500", "Zwrot w terminie 25 dni wymaga wniosku VAT-ZT - zaznacz poz. 53."},
        {"56=", "Podaj imię i nazwisko osoby podpisującej deklarację (poz. 55 i 56)."},
        {"58=1.6.08", "Datę wypełnienia wpisz w postaci dd.mm.rrrr (poz. 58)."},
        {"38=-2000", "Sumy w poz. 30, 31 albo 39 wyszły ujemne - sprawdź korekty."},
    };
    for (const auto &c : cases) {
        fill(form, kVat7 + QString::fromUtf8(c.change));
        EXPECT_EQ(errors(form), QStringList{QString::fromUtf8(c.error)}) << c.change;
    }
    fill(form, kVat7 + QStringLiteral("36=3000\r\n44=500\r\n45=500\r\n53=1"));
    EXPECT_EQ(errors(form), QStringList());
}

TEST_F(OfficeForms, Vat7PrintsBothPagesOnPlainPaperAndOnTheOfficeForm)
{
    TZeltoCalculatedForm *form = open(kVat7Id);
    ASSERT_TRUE(form);
    fill(form, kVat7 + QStringLiteral("7=1\r\n49=1"));
    const auto scripts = printEntries(form);
    ASSERT_EQ(scripts.size(), 3u);
    const QList<TPrinted> plain = printedTexts(printRecorded(scripts.at(QStringLiteral("vat7.scr")), form->GetFieldValues()));
    const QList<TPrinted> values = printedTexts(printRecorded(scripts.at(QStringLiteral("vat7_wartosci.scr")), form->GetFieldValues()));
    const struct
    {
        int page;
        const char *text;
    } expected[] = {
        {1, "526-025-02-74"}, {1, "Pierwszy Urząd Skarbowy w Radomiu"}, {1, "Kowalski, Jan, 01.01.1970"}, {1, "10 000"},
        {1, "2 200"}, {1, "1 001"}, {1, "70"}, {1, "11 301"}, {1, "2 270"}, {2, "150"}, {2, "880"}, {2, "1 030"}, {2, "1 240"},
        {2, "Jan"}, {2, "Kowalski"}, {2, "10.06.2008"},
    };
    for (const auto &e : expected) {
        EXPECT_TRUE(printedOn(plain, e.page, QString::fromUtf8(e.text))) << "plain, page " << e.page << ": " << e.text;
        EXPECT_TRUE(printedOn(values, e.page, QString::fromUtf8(e.text))) << "values, page " << e.page << ": " << e.text;
    }
    EXPECT_TRUE(printedOn(plain, 1, QStringLiteral("C. ROZLICZENIE PODATKU NALEŻNEGO")));
    EXPECT_TRUE(printedOn(plain, 2, QStringLiteral("E. OBLICZENIE WYSOKOŚCI ZOBOWIĄZANIA PODATKOWEGO LUB KWOTY ZWROTU")));
    EXPECT_FALSE(printedOn(values, 1, QStringLiteral("C. ROZLICZENIE PODATKU NALEŻNEGO")));
    // The correction and the first additional information are crossed, nothing else.
    const auto crosses = [](const QList<TPrinted> &printed, int page) {
        return std::count_if(printed.begin(), printed.end(), [&](const TPrinted &t) { return t.page == page && t.text == QLatin1String("X"); });
    };
    EXPECT_EQ(crosses(values, 1), 2) << "the correction and the natural person";
    EXPECT_EQ(crosses(values, 2), 1);
    expectSamePositions(values, plain);
}

// The book's monthly totals through TLDGTotal, then the company data the script imports
// after them: the form rounds and computes the rest.
TEST_F(OfficeForms, Vat7ImportsTheMonthFromTheLedger)
{
    if (!importerInstalled(QStringLiteral("TLDGTotal")) || !importerInstalled(QStringLiteral("TLDGCompanyData")))
        GTEST_SKIP() << "the ledger importers are not built in";
    TTestDir dir;
    dir.write(QStringLiteral("ldg/firma1/firmatxt.ini"), mazovia(QString::fromUtf8(kCompanyIni)));
    // Entries of May 2008: column numbers and amounts of the book; 255 marks no amount.
    const auto entry = [](int column1, double amount1, int column2, double amount2) {
        QByteArray record(384, '\0');
        record[352] = char(column1);
        std::memcpy(record.data() + 353, &amount1, 8);
        record[361] = char(column2);
        std::memcpy(record.data() + 362, &amount2, 8);
        return record;
    };
    dir.write(QStringLiteral("ldg/firma1/2008ldg.5"),
              entry(7, 6000.25, 255, 0) + entry(7, 4000.24, 8, 50) + entry(10, 3000, 11, 100) + entry(13, 900.2, 255, 0));
    dir.write(QStringLiteral("ldg/firma1/2008ldg.4"), entry(7, 99999, 10, 99999));
    const TCliRun run = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/vat7.imp"), QStringLiteral("--company"),
                                      dir.path() + QStringLiteral("ldg/firma1/"), QStringLiteral("--pl"), QStringLiteral("1"),
                                      QStringLiteral("--answer"), QStringLiteral("1"), QStringLiteral("--answer"), QStringLiteral("2008:16")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    TZeltoCalculatedForm *form = open(kVat7Id);
    ASSERT_TRUE(form);
    // The month and year are typed on a new return before F11; the book's totals come on top.
    fill(form, QStringLiteral("4=5\r\n5=2008\r\n") + importedValues(run));
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("526-025-02-74"));
    EXPECT_EQ(form->GetFieldText(6), QStringLiteral("Pierwszy Urząd Skarbowy w Radomiu"));
    EXPECT_EQ(form->GetFieldText(8), QStringLiteral("0")) << "not a natural person";
    EXPECT_EQ(form->GetFieldText(9), QStringLiteral("Przedsiębiorstwo Usług Budowlanych Żółtowski i Syn Sp. z o.o., 123456785"));
    EXPECT_EQ(form->GetFieldText(17), QStringLiteral("10000")) << "10 000.49 of sales";
    EXPECT_EQ(form->GetFieldText(18), QStringLiteral("2200"));
    EXPECT_EQ(form->GetFieldText(35), QStringLiteral("4000")) << "4 000.20 of purchases";
}

// ---------------------------------------------------------------- NIP-2

const QString kNip2 = QStringLiteral(
    "4=Pierwszy Urząd Skarbowy w Radomiu\r\n5=0\r\n6=Przedsiębiorstwo Usług Budowlanych Żółtowski i Syn Sp. z o.o.\r\n"
    "7=Żółtowski i Syn Sp. z o.o.\r\n8=01.02.2005\r\n9=123456785\r\n10=4\r\n12=Sąd Rejonowy w Radomiu\r\n"
    "13=Krajowy Rejestr Sądowy\r\n14=15.01.2005\r\n15=0000123456\r\n17=41.20.Z\r\n18=Polska\r\n19=mazowieckie\r\n"
    "20=radomski\r\n21=Radom\r\n22=Żeromskiego\r\n23=12\r\n24=3\r\n25=Radom\r\n26=26-600\r\n27=Radom\r\n"
    "41=Bank Drugi\r\n42=61109010140000071219812874\r\n48=2\r\n50=Jan\r\n51=Żółtowski\r\n52=20.05.2008\r\n");

TEST_F(OfficeForms, Nip2ChecksTheIdentificationData)
{
    TZeltoCalculatedForm *form = open(kNip2Id);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Category(), QStringLiteral("NIP"));
    EXPECT_EQ(form->GetFieldText(52), QStringLiteral("14.05.2026"));
    fill(form, kNip2);
    EXPECT_EQ(errors(form), QStringList());
    EXPECT_EQ(form->GetFieldText(42), QStringLiteral("61 1090 1014 0000 0712 1981 2874")) << "the account is grouped in its box";

    const struct
    {
        const char *change;
        const char *error;
    } cases[] = {
        {"5=1", "Przy zgłoszeniu aktualizacyjnym podaj NIP (poz. 1)."},
        {"1=526-025-02-75", "Numer NIP w poz. 1 jest błędny - sprawdź cyfry."},
        {"4=", "Podaj urząd skarbowy (poz. 4)."},
        {"6=", "Podaj pełną nazwę podmiotu (poz. 6)."},
        {"8=1.2.2005", "Datę rozpoczęcia działalności wpisz w postaci dd.mm.rrrr (poz. 8)."},
        {"9=", "Podaj numer REGON (poz. 9)."},
        {"9=123456786", "Numer REGON w poz. 9 jest błędny - sprawdź cyfry."},
        {"9=12345678512346", "Numer REGON w poz. 9 jest błędny - sprawdź cyfry."},
        {"10=-1", "Wybierz formę organizacyjno-prawną (poz. 10)."},
        {"14=2005", "Datę wpisu do rejestru wpisz w postaci dd.mm.rrrr (poz. 14)."},
        {"21=", "Podaj województwo, gminę, miejscowość i kod pocztowy siedziby (część C)."},
        {"26=26600", "Kod pocztowy siedziby wpisz w postaci 00-000 (poz. 26)."},
        {"39=2-6601", "Kod pocztowy adresu dokumentacji wpisz w postaci 00-000 (poz. 39)."},
        {"42=61109010140000071219812875", "Numer rachunku w poz. 42 jest błędny - sprawdź cyfry."},
        {"43=Bank Trzeci\r\n44=27 1140 2004 0000 3002 0135 538", "Numer rachunku w poz. 44 jest błędny - sprawdź cyfry."},
        {"41=", "Przy numerze rachunku podaj nazwę banku (poz. 41, 43)."},
        {"51=", "Podaj imię i nazwisko osoby podpisującej zgłoszenie (poz. 50 i 51)."},
        {"52=20.5.08", "Datę wypełnienia wpisz w postaci dd.mm.rrrr (poz. 52)."},
    };
    for (const auto &c : cases) {
        fill(form, kNip2 + QString::fromUtf8(c.change));
        EXPECT_EQ(errors(form), QStringList{QString::fromUtf8(c.error)}) << c.change;
    }
    // An update with its NIP, a 14-digit REGON and a second account: all in order.
    fill(form, kNip2 + QStringLiteral("5=1\r\n1=5260250274\r\n9=12345678512347\r\n43=Bank Trzeci\r\n44=PL27114020040000300201355387"));
    EXPECT_EQ(errors(form), QStringList());
    EXPECT_EQ(form->GetFieldText(44), QStringLiteral("27 1140 2004 0000 3002 0135 5387"));
}

// A document typed through with Enter alone: the last field of a page hands the cursor to
// the first field of the next page, and what is typed there arrives.
TEST_F(OfficeForms, Nip2IsTypedThroughWithEnterAcrossItsThreePages)
{
    TZeltoCalculatedForm *form = open(kNip2Id);
    ASSERT_TRUE(form);
    TPageControl *pages = form->Pages();
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->count(), 3);
    QApplication::setActiveWindow(form);
    pages->setCurrentIndex(0);
    QWidget *first = nullptr;
    for (QWidget *w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain())
        if (pages->widget(0)->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
            first = w;
            break;
        }
    ASSERT_TRUE(first);
    first->setFocus(Qt::TabFocusReason);
    QList<int> pageOfEachStop;
    int typedOnPage = -1;
    int presses = 0;
    for (; presses < 200; ++presses) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        const int page = pages->currentIndex();
        if (page == 2 && !pages->currentWidget()->isAncestorOf(focused))
            break; // past the last field of the last page: the form's own order takes over
        // Every stop is a field of the page shown, never the page tabs or the tool bar.
        ASSERT_TRUE(pages->currentWidget()->isAncestorOf(focused))
            << "stop " << presses << " on page " << page << ": " << focused->metaObject()->className();
        if (page > 0 && pageOfEachStop.last() != page && typedOnPage < 0) {
            // The first field after the page turn takes what is typed.
            if (auto *edit = qobject_cast<QLineEdit *>(focused)) {
                QTest::keyClicks(edit, QStringLiteral("Radom"));
                EXPECT_TRUE(edit->text().contains(QStringLiteral("Radom"))) << edit->text().toStdString();
                typedOnPage = page;
            }
        }
        pageOfEachStop << page;
        QTest::keyClick(focused, Qt::Key_Return);
    }
    EXPECT_LT(presses, 200);
    // Each page in turn, in order.
    EXPECT_TRUE(pageOfEachStop.contains(0) && pageOfEachStop.contains(1) && pageOfEachStop.contains(2));
    EXPECT_TRUE(std::is_sorted(pageOfEachStop.begin(), pageOfEachStop.end()));
    EXPECT_EQ(typedOnPage, 1);
}

TEST_F(OfficeForms, Nip2PrintsBothPagesOnPlainPaperAndOnTheOfficeForm)
{
    TZeltoCalculatedForm *form = open(kNip2Id);
    ASSERT_TRUE(form);
    fill(form, kNip2);
    const auto scripts = printEntries(form);
    ASSERT_EQ(scripts.size(), 3u);
    const QList<TPrinted> plain = printedTexts(printRecorded(scripts.at(QStringLiteral("nip2.scr")), form->GetFieldValues()));
    const QList<TPrinted> values = printedTexts(printRecorded(scripts.at(QStringLiteral("nip2_wartosci.scr")), form->GetFieldValues()));
    const struct
    {
        int page;
        const char *text;
    } expected[] = {
        {1, "Pierwszy Urząd Skarbowy w Radomiu"}, {1, "Przedsiębiorstwo Usług Budowlanych Żółtowski i Syn Sp. z o.o."},
        {1, "123456785"}, {1, "spółka z ograniczoną odpowiedzialnością"}, {1, "Krajowy Rejestr Sądowy"}, {1, "26-600"},
        {1, "Żeromskiego"}, {2, "Bank Drugi"}, {2, "61 1090 1014 0000 0712 1981 2874"}, {2, "2"}, {2, "Żółtowski"},
        {2, "20.05.2008"},
    };
    for (const auto &e : expected) {
        EXPECT_TRUE(printedOn(plain, e.page, QString::fromUtf8(e.text))) << "plain, page " << e.page << ": " << e.text;
        EXPECT_TRUE(printedOn(values, e.page, QString::fromUtf8(e.text))) << "values, page " << e.page << ": " << e.text;
    }
    // Only the chosen legal form is printed, and the identification, not the update, is crossed.
    EXPECT_FALSE(printedOn(values, 1, QStringLiteral("spółka akcyjna")));
    EXPECT_EQ(std::count_if(values.begin(), values.end(), [](const TPrinted &t) { return t.text == QLatin1String("X"); }), 1);
    EXPECT_TRUE(printedOn(plain, 1, QStringLiteral("C. ADRES SIEDZIBY")));
    EXPECT_FALSE(printedOn(values, 1, QStringLiteral("C. ADRES SIEDZIBY")));
    expectSamePositions(values, plain);
}

TEST_F(OfficeForms, Nip2ImportsTheCompanyFromTheLedger)
{
    if (!importerInstalled(QStringLiteral("TLDGCompanyData")))
        GTEST_SKIP() << "the ledger importers are not built in";
    TTestDir dir;
    dir.write(QStringLiteral("ldg/firma1/firmatxt.ini"), mazovia(QString::fromUtf8(kCompanyIni)));
    const TCliRun run = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/nip2.imp"), QStringLiteral("--company"),
                                      dir.path() + QStringLiteral("ldg/firma1/"), QStringLiteral("--pl"), QStringLiteral("1"),
                                      QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    TZeltoCalculatedForm *form = open(kNip2Id);
    ASSERT_TRUE(form);
    fill(form, importedValues(run) + QStringLiteral("\r\n10=4\r\n50=Jan\r\n51=Żółtowski"));
    const struct
    {
        int field;
        const char *value;
    } expected[] = {
        {1, "526-025-02-74"}, {4, "Pierwszy Urząd Skarbowy w Radomiu"},
        {6, "Przedsiębiorstwo Usług Budowlanych Żółtowski i Syn Sp. z o.o."}, {8, "01.02.2005"}, {9, "123456785"},
        {12, "Sąd Rejonowy w Radomiu"}, {15, "0000123456"}, {17, "41.20.Z"}, {21, "Radom"}, {26, "26-600"},
        {30, "biuro@zoltowski.example"}, {35, "Słowackiego"}, {39, "26-601"}, {42, "27 1140 2004 0000 3002 0135 5387"},
        {44, "61 1090 1014 0000 0712 1981 2874"}, {45, "Nowak"}, {47, "600 100 200"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(form->GetFieldText(e.field), QString::fromUtf8(e.value)) << e.field;
    EXPECT_EQ(errors(form), QStringList());
}

// F11's second entry takes an earlier document of the same type from the database: the
// next VAT-7 continues from the last one's surplus, an earlier NIP-2 becomes an update.
TEST_F(OfficeForms, EarlierDocumentsCarryOver)
{
    TTestDir dir;
    const QString db = dir.file(QStringLiteral("firma.gdb"));
    ASSERT_EQ(RunPapyraCli({QStringLiteral("db"), QStringLiteral("create"), db}).status, 0);
    const auto store = [&](const QString &id, const QString &category, const QString &values) {
        const QString file = dir.write(QStringLiteral("values.txt"), Cp1250::encode(values));
        const TCliRun add = RunPapyraCli({QStringLiteral("db"), QStringLiteral("add"), db, QStringLiteral("--form-id"), id,
                                          QStringLiteral("--category"), category, QStringLiteral("--values"), file});
        ASSERT_EQ(add.status, 0) << add.err.toStdString();
    };
    TZeltoCalculatedForm *vat7 = open(kVat7Id);
    ASSERT_TRUE(vat7);
    fill(vat7, kVat7 + QStringLiteral("4=12\r\n5=2008\r\n36=2500\r\n40=300"));
    ASSERT_EQ(vat7->GetFieldText(48), QStringLiteral("680")) << "150 + 2500 + 300 - 2270";
    store(kVat7Id, QStringLiteral("VAT"), vat7->GetFieldValues());
    const TCliRun next = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/vat7.imp"), QStringLiteral("--database"),
                                       db, QStringLiteral("--answer"), QStringLiteral("2"), QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(next.status, 0) << next.err.toStdString();
    fill(vat7, importedValues(next));
    EXPECT_EQ(vat7->GetFieldText(4), QStringLiteral("1"));
    EXPECT_EQ(vat7->GetFieldText(5), QStringLiteral("2009"));
    EXPECT_EQ(vat7->GetFieldText(32), QStringLiteral("680")) << "last month's poz. 48";
    EXPECT_EQ(vat7->GetFieldText(9), QStringLiteral("Kowalski, Jan, 01.01.1970"));
    EXPECT_EQ(vat7->GetFieldText(8), QStringLiteral("1"));
    EXPECT_EQ(vat7->GetFieldText(43), QStringLiteral("680")) << "an empty month carries the surplus on";

    TZeltoCalculatedForm *nip2 = open(kNip2Id);
    ASSERT_TRUE(nip2);
    fill(nip2, kNip2);
    store(kNip2Id, QStringLiteral("NIP"), nip2->GetFieldValues());
    const TCliRun update = RunPapyraCli({QStringLiteral("import"), AppDir() + QStringLiteral("Forms/nip2.imp"), QStringLiteral("--database"),
                                         db, QStringLiteral("--answer"), QStringLiteral("2"), QStringLiteral("--answer"), QStringLiteral("1")});
    ASSERT_EQ(update.status, 0) << update.err.toStdString();
    fill(nip2, importedValues(update) + QStringLiteral("\r\n1=5260250274"));
    EXPECT_EQ(nip2->GetFieldText(5), QStringLiteral("1")) << "zgłoszenie aktualizacyjne";
    EXPECT_EQ(nip2->GetFieldText(10), QStringLiteral("4"));
    EXPECT_EQ(nip2->GetFieldText(42), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(errors(nip2), QStringList());
}

} // namespace
