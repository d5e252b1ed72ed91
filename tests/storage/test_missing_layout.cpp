// A form type whose catalogue entry names a layout file that is not there: its window has
// no fields, so it must never store over a document. Its documents stay on the list, and
// opening, copying or making one says which file is missing instead.

#include "storage_test_support.h"

#include "storage/ui/document_form_provider.h"
#include "storage/ui/document_list_view.h"

#include "documents/base_form.h"
#include "documents/form_categories.h"
#include "forms/form_factory.h"
#include "forms/standard_classes.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The ID under which SetUp registers the form type whose layout file is missing and stores its one
// document. The list view is also filtered to this ID.
const QString kPcc = QStringLiteral("{0C1D2E3F-4A5B-4C6D-8E9F-A0B1C2D3E4F5}");

// Records what reaches the error log and answers every box with OK.
class TRecordingInterface : public TNoticeCounter
{
public:
    int showBox(int, const QString &, const QString &, int) override { return mrOk; }
    // Messages are collected here so each command's logged text can be compared with the text of
    // the box it showed. The test clears this list before each command.
    void reportUnhandledError(const QString &message) override { m_logged << message; }
    QStringList m_logged;
};

class MissingLayout : public ::testing::Test
{
protected:
    // The standard classes and built-in forms are registered before the custom entry. The database
    // is then opened and the document is saved and committed, so that the later row count and
    // FIELDVALUES checks read it back.
    void SetUp() override
    {
        RegisterStandardClasses();
        RegisterBaseForm(&m_list);
        RegisterCalculatedForms(&m_list);
        TZeltoFormInfo info;
        info.FormClass = &TOfficeForm::staticMetaObject;
        info.ID = kPcc;
        info.Category = QStringLiteral("BIURO");
        // The path keeps its backslash, and the expected messages quote it exactly as it is
        // written here.
        info.TemplateFile = QStringLiteral("Forms\\pcc3_brak.xml");
        ASSERT_TRUE(m_list.RegisterInfo(info));
        m_db = std::make_unique<TFormsDatabase>(nullptr, m_fixture.m_config.get(), &m_provider);
        m_db->setDatabasePath(m_fixture.m_dir.path());
        m_db->Open();
        ASSERT_TRUE(m_db->IsOpen());
        // The document is saved through a TFakeForm, so the row exists without any layout file
        // being read. Its FIELDVALUES text is what the test later checks stays unchanged.
        TFakeForm stored(kPcc, QStringLiteral("BIURO"));
        stored.m_descriptions[0] = QStringLiteral("Umowa sprzedaży");
        stored.m_values = QStringLiteral("26=61700.00\r\n29=1234\r\n");
        stored.m_company = m_db->GetCompanyCode();
        ASSERT_TRUE(m_db->SaveDocument(&stored, true));
        m_db->Commit();
    }

    // Were a form window to show, the user presses F2 in it: the save the fault made.
    void pressF2InAnyShownForm()
    {
        // The timer is parented to m_provider, so it goes away with the fixture. Every 10 ms it
        // checks each factory window, counts every visible one and sends it F2, so a window that
        // did show would also try to save over the document.
        auto *timer = new QTimer(&m_provider);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [this] {
            for (QWidget *w : m_provider.factory()->windows()) {
                if (w->isVisible()) {
                    ++m_formsShown;
                    QTest::keyClick(w, Qt::Key_F2);
                }
            }
        });
        timer->start();
    }

    TStorageFixture m_fixture;
    TRecordingInterface m_ui;
    TZeltoFormList m_list;
    // The provider is built from m_list, which is declared above it and so already exists when
    // members are initialised in declaration order.
    TDocumentFormProvider m_provider{nullptr, &m_list};
    // Declared last among the objects it points to, so it is destroyed before m_provider and the
    // fixture that it references.
    std::unique_ptr<TFormsDatabase> m_db;
    int m_formsShown = 0;
};

} // namespace

// For each of edit, copy and new, there must be exactly one box quoting the missing file. That
// same text must be logged, and the list must still count one document. After all three commands
// the table still holds one row with its original values.
TEST_F(MissingLayout, NoCommandOpensTheFormAndTheStoredValuesStay)
{
    struct TCommand
    {
        const char *name;
        void (TfrmForms::*run)();
    };
    const TCommand commands[] = {
        {"edit", &TfrmForms::actEditExecute},
        {"copy", &TfrmForms::actCopyExecute},
        {"new", &TfrmForms::actNewExecute},
    };
    TfrmForms view;
    view.setDatabase(m_db.get());
    view.setDocumentType(kPcc);
    view.show();
    view.FormShow();
    // Started before the commands, so that any window one of them leaves visible receives F2.
    pressF2InAnyShownForm();
    for (const TCommand &command : commands) {
        SCOPED_TRACE(command.name);
        // The box record and the log are emptied per command, so the size check of 1 counts only
        // that command's box.
        DialogSeam::clear();
        m_ui.m_logged.clear();
        (view.*command.run)();
        EXPECT_EQ(m_formsShown, 0);
        ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
        const QString said = DialogSeam::shownBoxes().at(0).text;
        EXPECT_TRUE(said.startsWith(QStringLiteral("Nie znaleziono pliku opisu formularza „Forms\\pcc3_brak.xml”.")))
            << said.toStdString();
        EXPECT_EQ(m_ui.m_logged, QStringList{said});
        // The list still shows the document, with its count rather than the error.
        EXPECT_EQ(view.informationLabel()->text(), QStringLiteral("W tym folderze znajduje się tylko jeden dokument."));
    }
    EXPECT_EQ(m_fixture.scalar(QStringLiteral("select count(*) from FORMS")).toInt(), 1);
    EXPECT_EQ(m_fixture.scalar(QStringLiteral("select FIELDVALUES from FORMS")).toString(),
              QStringLiteral("26=61700.00\r\n29=1234\r\n"));
}

// The forms are built through the factory from a directory holding one well-formed and one
// malformed layout. LayoutFault is empty when no layout is named or the layout parses. It quotes
// the path as written for a missing file, and the full path for a broken one.
TEST(LayoutFault, OnlyAFormWhoseNamedLayoutIsMissingOrBrokenHasOne)
{
    RegisterStandardClasses();
    TTestDir dir;
    // The component element is never closed before </form>, so this file does not parse.
    dir.write(QStringLiteral("zepsuty.xml"), "<form>\n<component class=\"TZeltoEdit\" name=\"e1\" Tag=\"1\">\n</form>\n");
    dir.write(QStringLiteral("dobry.xml"), "<form><component class=\"TZeltoEdit\" name=\"e1\" Tag=\"1\"/></form>\n");

    struct TCase
    {
        QString templateFile;
        QString faultStart; // "" when none
    };
    const TCase cases[] = {
        {QString(), QString()}, // no layout named: the window keeps its designed layout
        {QStringLiteral("dobry.xml"), QString()},
        {QStringLiteral("Forms\\nie_ma.xml"), QStringLiteral("Nie znaleziono pliku opisu formularza „Forms\\nie_ma.xml”.")},
        {QStringLiteral("zepsuty.xml"), QStringLiteral("Plik opisu formularza „") + dir.file(QStringLiteral("zepsuty.xml"))
                                                        + QStringLiteral("” jest uszkodzony")},
    };
    TZeltoFormList list;
    RegisterBaseForm(&list);
    TZeltoFormsFactory factory(nullptr, &list);
    factory.setXMLTemplatesDirectory(dir.path());
    int n = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.templateFile.toStdString());
        // Each case copies the base form's entry under its own ID, {CASE-1} through {CASE-4}, and
        // registers it with that case's layout file.
        TZeltoFormInfo info = *list.FindInfoByClassName(QStringLiteral("TZeltoBaseForm"));
        info.ID = QStringLiteral("{CASE-%1}").arg(++n);
        info.TemplateFile = c.templateFile;
        ASSERT_TRUE(list.RegisterInfo(info));
        QWidget *window = factory.GetFormByID(info.ID);
        ASSERT_NE(window, nullptr);
        const QString fault = factory.LayoutFault(window);
        if (c.faultStart.isEmpty())
            EXPECT_EQ(fault, QString());
        else
            EXPECT_TRUE(fault.startsWith(c.faultStart)) << fault.toStdString();
    }
}
