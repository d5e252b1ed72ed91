// Taking data over in the windows: the company selection view over a ledger company list,
// and F11 in the demo VAT statement copying an earlier statement through the document
// importer, on a real database.

#include "storage_test_support.h"

#include "storage/ui/document_form_provider.h"
#include "storage/ui/import_service.h"
#include "storage/ui/select_company_view.h"

#include "common/app_paths.h"
#include "documents/base_form.h"
#include "documents/form_categories.h"
#include "forms/field_controls.h"
#include "forms/form_factory.h"
#include "forms/standard_classes.h"
#include "import/import_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray companyRecord(const QByteArray &name, const QByteArray &directory)
{
    QByteArray r(103, '\0');
    r[0] = char(name.size());
    r.replace(1, name.size(), name);
    r[32] = char(directory.size());
    r.replace(33, directory.size(), directory);
    return r.left(103);
}

class CompanySelection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Mazovia: "Łódź" is 9C A2 64 A6, "ż" A7.
        m_dir.write(QStringLiteral("ldg/SpisFirm.Dat"),
                    companyRecord("Alfa", "ALFA") + companyRecord("\x9C\xA2\x64\xA6 Trans", "LODZ")
                        + companyRecord("Bar Kowalski", "KOWAL") + companyRecord("Krakowska Sp\xA7", "KRAK"));
        m_config = std::make_unique<TVarkoConfig>(nullptr, m_dir.file(QStringLiteral("registry.ini")));
        m_config->setLDGPath(m_dir.file(QStringLiteral("ldg")));
        m_config->setLDGPL(1);
        m_config->OnSelectDirectory = [this] { m_directories << m_config->CompanyDirectory(); };
    }

    TTestDir m_dir;
    std::unique_ptr<TVarkoConfig> m_config;
    QStringList m_directories;
};

} // namespace

TEST_F(CompanySelection, TypingInTheGridMakesTheFirstMatchingCompanyCurrent)
{
    TfrmSelectLDG view(nullptr, m_config.get());
    QSignalSpy changed(&view, &TCompanySelectionView::OnCompanyChanged);
    view.resize(500, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_EQ(view.grid()->rowCount(), 4);
    EXPECT_EQ(view.grid()->item(1, 0)->text(), QStringLiteral("Łódź Trans"));
    EXPECT_EQ(view.grid()->objectName(), QStringLiteral("Lista"));
    EXPECT_EQ(view.searchField()->objectName(), QStringLiteral("ed_SeekCompanyName"));

    // Entering the list makes no company current; the first row only stands selected.
    view.grid()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(view.grid()->currentRow(), 0);
    // "kow" is in "Bar Kowalski" and in "Krakowska": the first in list order wins at once.
    QTest::keyClicks(view.grid(), QStringLiteral("kow"));
    EXPECT_EQ(view.searchField()->text(), QStringLiteral("kow"));
    EXPECT_TRUE(view.searchField()->hasFocus());
    EXPECT_EQ(view.grid()->currentRow(), 2);
    EXPECT_EQ(view.CompanyName(), QStringLiteral("Bar Kowalski"));
    EXPECT_EQ(view.currentCompanyLabel()->text(), QStringLiteral("Bar Kowalski"));
    const QString kowal = m_dir.file(QStringLiteral("ldg/KOWAL/"));
    EXPECT_EQ(m_config->CompanyDirectory(), kowal);
    EXPECT_EQ(m_config->CompanyName(), QStringLiteral("Bar Kowalski"));
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last(), (QList<QVariant>{QStringLiteral("Bar Kowalski"), QStringLiteral("KOWAL"), kowal}));

    // "kowq" matches nothing: the q is taken back and the current company stays.
    QTest::keyClicks(view.searchField(), QStringLiteral("q"));
    EXPECT_EQ(view.searchField()->text(), QStringLiteral("kow"));
    EXPECT_EQ(view.CompanyName(), QStringLiteral("Bar Kowalski"));
    // A Polish letter, typed as the keyboard sends it.
    view.searchField()->clear();
    QTest::sendKeyEvent(QTest::Click, view.searchField(), Qt::Key_unknown, QStringLiteral("ż"), Qt::NoModifier);
    EXPECT_EQ(view.CompanyName(), QStringLiteral("Krakowska Spż"));

    // Leaving the field empties it.
    view.grid()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(view.searchField()->text().isEmpty());

    // The first row, already selected, is made current by typing too.
    QTest::keyClicks(view.searchField(), QStringLiteral("alf"));
    EXPECT_EQ(view.CompanyName(), QStringLiteral("Alfa"));
    view.grid()->setFocus();

    view.Disconnect();
    EXPECT_TRUE(view.CompanyName().isEmpty());
    EXPECT_TRUE(m_config->CompanyDirectory().isEmpty());
    EXPECT_EQ(changed.last(), (QList<QVariant>{QString(), QString(), QString()}));
    EXPECT_EQ(m_directories.last(), QString());
}

TEST_F(CompanySelection, TheListIsReadOnceAndAMissingListIsEmpty)
{
    TfrmSelectLDG view(nullptr, m_config.get());
    EXPECT_EQ(view.CompanyCount(), 4);
    m_dir.write(QStringLiteral("ldg/SpisFirm.Dat"), companyRecord("Nowa", "NOWA"));
    view.setLDGPath(m_dir.file(QStringLiteral("elsewhere")));
    EXPECT_EQ(view.CompanyCount(), 4);
    EXPECT_EQ(view.LDGPath(), m_dir.file(QStringLiteral("elsewhere/")));
    view.LoadList();
    EXPECT_EQ(view.CompanyCount(), 0);
    EXPECT_TRUE(m_directories.isEmpty()); // loading makes no company current
}

TEST_F(CompanySelection, ADamagedCompanyIsPassedOverAndLogged)
{
    QByteArray overlong = companyRecord("Zepsuta", "ZEP");
    overlong[0] = 40; // the name's capacity is 31
    m_dir.write(QStringLiteral("ldg/SpisFirm.Dat"), companyRecord("Alfa", "ALFA") + overlong + companyRecord("Beta", "BETA"));
    DialogSeam::clear();
    TfrmSelectLDG view(nullptr, m_config.get());
    ASSERT_EQ(view.CompanyCount(), 2);
    EXPECT_EQ(view.grid()->item(1, 0)->text(), QStringLiteral("Beta"));
    ASSERT_EQ(DialogSeam::reportedErrors().size(), 1);
    EXPECT_TRUE(DialogSeam::reportedErrors()[0].contains(QStringLiteral("rekord nr 2")));
    EXPECT_TRUE(DialogSeam::reportedErrors()[0].contains(m_dir.file(QStringLiteral("ldg/"))));
    DialogSeam::clear();
}

namespace {

const QString kDemoId = QStringLiteral("{B1FF78B0-EF47-4B06-AB8B-AF67AA13B122}");

} // namespace

TEST(DemoImport, F11CopiesAnEarlierStatementThroughTheDocumentImporter)
{
    TStorageFixture fixture;
    fixture.m_config->setUseLDGZX(true);
    RegisterStandardClasses();
    // The program's registry: the document importer asks it whether the form type exists.
    TZeltoFormList &list = *RegisteredForms();
    RegisterBaseForm(&list);
    RegisterCalculatedForms(&list);
    TZeltoFormInfo info;
    info.FormClass = &TVatForm::staticMetaObject;
    info.ID = kDemoId;
    info.Category = QStringLiteral("VAT");
    info.TemplateFile = QStringLiteral("Forms\\zestawienie_vat.xml");
    info.ExpressionFile = QStringLiteral("Forms\\zestawienie_vat.txt");
    info.ImportFile = QStringLiteral("Forms\\zestawienie_vat.imp");
    if (!list.FindInfoByID(kDemoId))
        list.RegisterInfo(info);

    TDocumentFormProvider provider(nullptr, &list);
    TFormsDatabase db(nullptr, fixture.m_config.get(), &provider);
    db.setDatabasePath(fixture.m_dir.path());
    db.Open();
    // The earlier statement: December 2007 with a surplus to carry forward.
    TFakeForm earlier(kDemoId, QStringLiteral("VAT"));
    earlier.m_values = QStringLiteral("1=123-456-78-90\r\n2=Łódź Trans Sp. z o.o.\r\n3=11\r\n4=2007\r\n"
                                      "21=500.00\r\n33=12 3456\r\n41=250.50\r\n");
    ASSERT_TRUE(db.SaveDocument(&earlier, true));

    const TImportServiceRegistration service(&db);
    IDocumentForm *document = provider.GetFormByID(kDemoId);
    ASSERT_NE(document, nullptr);
    auto *form = static_cast<TBaseFormDocument *>(document)->form();
    db.PrepareForm(document);
    document->NewDocument();
    form->SetFieldText(10, QStringLiteral("1000.00")); // typed before the import: kept
    auto *import = form->findChild<QAction *>(QStringLiteral("actImport"));
    ASSERT_NE(import, nullptr);
    ASSERT_TRUE(import->isEnabled());

    // The menu offers the earlier statement and the ledger's company data.
    ImportAnswerSeam::activate({QStringLiteral("1"), QStringLiteral("1")});
    import->trigger();
    const QStringList asked = ImportAnswerSeam::asked();
    ImportAnswerSeam::deactivate();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], QStringLiteral("Wybierz formularz Zestawienie VAT za miesiąc"));
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("123-456-78-90"));
    EXPECT_EQ(form->GetFieldText(2), QStringLiteral("Łódź Trans Sp. z o.o."));
    EXPECT_EQ(form->GetFieldText(3), QStringLiteral("0"));  // January ...
    EXPECT_EQ(form->GetFieldText(4), QStringLiteral("2008")); // ... of the next year
    EXPECT_EQ(form->GetFieldText(23), QStringLiteral("250.5"));
    EXPECT_EQ(form->GetFieldText(33), QStringLiteral("12 3456"));
    EXPECT_EQ(form->GetFieldText(10), QStringLiteral("1000"));
    EXPECT_EQ(form->GetFieldText(21), QStringLiteral("0")); // not copied
}

TEST(DemoImport, F11BringsTheCompanyDataFromTheDemoLedgerOrSaysWhatIsMissing)
{
    TStorageFixture fixture;
    fixture.m_config->setUseLDGZX(true);
    fixture.m_config->setLDGPL(1);
    // The demo ledger tree the program carries; its root holds no company, so the user
    // picks the flower shop from the ledger's company list.
    fixture.m_config->setLDGPath(AppDir() + QStringLiteral("ldg_demo"));
    RegisterStandardClasses();
    TZeltoFormList &list = *RegisteredForms();
    RegisterBaseForm(&list);
    RegisterCalculatedForms(&list);
    TZeltoFormInfo info;
    info.FormClass = &TVatForm::staticMetaObject;
    info.ID = kDemoId;
    info.Category = QStringLiteral("VAT");
    info.TemplateFile = QStringLiteral("Forms\\zestawienie_vat.xml");
    info.ExpressionFile = QStringLiteral("Forms\\zestawienie_vat.txt");
    info.ImportFile = QStringLiteral("Forms\\zestawienie_vat.imp");
    if (!list.FindInfoByID(kDemoId))
        list.RegisterInfo(info);

    TDocumentFormProvider provider(nullptr, &list);
    TFormsDatabase db(nullptr, fixture.m_config.get(), &provider);
    db.setDatabasePath(fixture.m_dir.path());
    db.Open();
    const TImportServiceRegistration service(&db);
    IDocumentForm *document = provider.GetFormByID(kDemoId);
    ASSERT_NE(document, nullptr);
    auto *form = static_cast<TBaseFormDocument *>(document)->form();
    db.PrepareForm(document);
    document->NewDocument();
    auto *import = form->findChild<QAction *>(QStringLiteral("actImport"));
    ASSERT_NE(import, nullptr);

    // Without a ledger (no company chosen, the configured ledger directory not there) the
    // user learns what is missing and where it was looked for; the form stays as it was.
    const QString demo = fixture.m_config->LDGPath();
    const QString missing = fixture.m_dir.file(QStringLiteral("ldg_zx"));
    fixture.m_config->setLDGPath(missing);
    form->SetFieldText(1, QStringLiteral("moje"));
    DialogSeam::clear();
    ImportAnswerSeam::activate({QStringLiteral("2")});
    import->trigger();
    ImportAnswerSeam::deactivate();
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("moje"));
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    const QString said = DialogSeam::shownBoxes()[0].text;
    EXPECT_EQ(DialogSeam::shownBoxes()[0].kind, int(bkWarning));
    EXPECT_TRUE(said.contains(QStringLiteral("nie wybrano firmy"))) << said.toStdString();
    EXPECT_TRUE(said.contains(missing)) << said.toStdString();
    DialogSeam::clear();
    fixture.m_config->setLDGPath(demo);

    ImportAnswerSeam::activate({QStringLiteral("2"), QStringLiteral("1")});
    import->trigger();
    const QStringList asked = ImportAnswerSeam::asked();
    ImportAnswerSeam::deactivate();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], QStringLiteral("Wybierz firmę LDG_ZX..."));
    EXPECT_EQ(form->GetFieldText(1), QStringLiteral("796-100-20-38"));
    EXPECT_EQ(form->GetFieldText(2), QStringLiteral("Kwiaciarnia Róża"));
    EXPECT_EQ(form->GetFieldText(33), QStringLiteral("34 1020 1026 0000 1902 0012 3456"));
}
