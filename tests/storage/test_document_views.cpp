// The document list, search and pick windows on a real database: the keys of the list,
// the command rules, the information line and the grid's drawing rules.

#include "storage_test_support.h"

#include "storage/ui/document_grid.h"

#include "common/shared_routines.h"
#include "storage/ui/search_view.h"
#include "storage/ui/select_document_dialog.h"
#include "storage/ui/document_list_view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Form type IDs used as FormID values; SetUp registers both with the fixture's provider.
const QString kVat = QStringLiteral("{VAT-7}");
const QString kPit = QStringLiteral("{PIT-11}");

// A database module on the fixture's database, handed to the views.
class ViewsTest : public ::testing::Test
{
protected:
    // Both types are registered before the module is opened. Only the VAT fake is kept, so tests
    // can script its dialog through m_onShow and m_answerOK and count how often it is shown.
    void SetUp() override
    {
        m_vat = m_fixture.m_provider.add(kVat, QStringLiteral("VAT"));
        m_vat->m_title = QStringLiteral("Deklaracja VAT-7");
        m_fixture.m_provider.add(kPit, QStringLiteral("PIT"));
        m_db = m_fixture.open();
    }

    // The list view over the fixture's module, shown, listing one form type.
    std::unique_ptr<TfrmForms> listOf(const QString &type)
    {
        // The module is handed over before the type. FormShow is then called after show(), so the
        // grid already holds its rows when the view is returned. The fixed size makes the
        // column-width sum in the first list test predictable.
        auto view = std::make_unique<TfrmForms>();
        view->setDatabase(m_db.get());
        view->resize(800, 500);
        view->setDocumentType(type);
        view->show();
        view->FormShow();
        return view;
    }

    // Takes a plain int so that both Qt::Key values and key codes can be passed.
    static void press(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(w, Qt::Key(key), mods);
    }

    // Reads the model rather than the painted cells, so texts are never cut by FitCellText; one
    // entry per row, in row order.
    static QStringList gridColumn(TFormsGrid *grid, int column)
    {
        QStringList out;
        // The computed description keeps the blanks between empty descriptions; they do not show.
        for (int r = 0; r < grid->gridModel()->rowCount(); ++r)
            out << grid->gridModel()->cellText(r, column).trimmed();
        return out;
    }

    // Declared before m_db, so m_db is destroyed first, while the fixture's database still exists.
    TStorageFixture m_fixture;
    // Points into the fixture's provider, which owns it; it stays nullptr until SetUp.
    TFakeForm *m_vat = nullptr;
    std::unique_ptr<TFormsDatabase> m_db;
};

} // namespace

// Zero and one have their own sentences. For the other counts the table shows "dokumenty" when the
// last digit is 2 to 4 (2, 4, 12, 22) and "dokumentów" otherwise (5, 11, 15, 100).
TEST(DocumentCountText, PolishPluralForms)
{
    const struct {
        int n;
        const char *text;
    } cases[] = {
        {0, "W tym folderze nie ma żadnych dokumentów!"},
        {1, "W tym folderze znajduje się tylko jeden dokument."},
        {2, "Ten folder zawiera 2 dokumenty"},
        {4, "Ten folder zawiera 4 dokumenty"},
        {5, "Ten folder zawiera 5 dokumentów"},
        {11, "Ten folder zawiera 11 dokumentów"},
        {12, "Ten folder zawiera 12 dokumenty"},
        {15, "Ten folder zawiera 15 dokumentów"},
        {22, "Ten folder zawiera 22 dokumenty"},
        {100, "Ten folder zawiera 100 dokumentów"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DocumentCountText(c.n), QString::fromUtf8(c.text)) << c.n;
}

// FitCellText keeps 8 pixels of the cell free. With a width of full + 8 the text fits; with full +
// 7 the room is full - 1, so the text is cut to a prefix followed by " ...".
TEST(GridDrawing, LongTextsAreCutWithEllipsis)
{
    const QFontMetrics metrics(QApplication::font());
    const QString text = QStringLiteral("Zeznanie o wysokości osiągniętego dochodu");
    const int full = metrics.horizontalAdvance(text);
    // A text that fits (cell less 8 pixels) stays whole.
    EXPECT_EQ(FitCellText(text, metrics, full + 8), text);
    // One pixel less and it is cut, ends in " ..." and fits the room.
    const QString cut = FitCellText(text, metrics, full + 7);
    EXPECT_TRUE(cut.endsWith(QStringLiteral(" ..."))) << cut.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(cut), full - 1);
    EXPECT_TRUE(text.startsWith(cut.left(cut.size() - 4)));
    // A cell too small for anything keeps only the ellipsis.
    EXPECT_EQ(FitCellText(text, metrics, 4), QStringLiteral(" ..."));

    // The cell spans x 100 to 180. Left alignment adds 4 pixels (104). Right alignment ends 2
    // pixels before the edge (180 - 30 - 2 = 148). Centring uses the width less 8 and adds 4 (100
    // + 21 + 4 = 125).
    const QRect cell(100, 20, 80, 18);
    EXPECT_EQ(CellTextLeft(cell, 30, Qt::AlignLeft), 104);
    EXPECT_EQ(CellTextLeft(cell, 30, Qt::AlignRight), 180 - 30 - 2);
    EXPECT_EQ(CellTextLeft(cell, 30, Qt::AlignHCenter), 100 + (80 - 8 - 30) / 2 + 4);
}

// The PIT document is left out by the type filter. The two VAT rows come out "Luty" before
// "Styczeń", ordered by their first description.
TEST_F(ViewsTest, ListShowsTheFormTypeWithColumnsAndInformation)
{
    m_fixture.add(*m_db, kVat, QStringLiteral("Styczeń"), QStringLiteral("2026"));
    m_fixture.add(*m_db, kVat, QStringLiteral("Luty"), QStringLiteral("2026"));
    m_fixture.add(*m_db, kPit, QStringLiteral("Jan Kowalski"));
    auto view = listOf(kVat);
    TFormsGrid *grid = view->grid();
    EXPECT_EQ(grid->objectName(), QStringLiteral("grdForms"));
    ASSERT_EQ(grid->gridModel()->columnCount(), 4);
    EXPECT_EQ(grid->gridModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Dane dokumentu"));
    EXPECT_EQ(grid->gridModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Typ dokumentu"));
    EXPECT_EQ(grid->gridModel()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Data"));
    EXPECT_EQ(grid->gridModel()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Uwagi"));
    EXPECT_EQ(Qt::Alignment(grid->gridModel()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) & Qt::AlignRight,
              Qt::AlignRight);
    // Sorted by the first two descriptions; the computed description joins them.
    EXPECT_EQ(gridColumn(grid, 0), (QStringList{QStringLiteral("Luty 2026"), QStringLiteral("Styczeń 2026")}));
    EXPECT_EQ(gridColumn(grid, 1), (QStringList{QStringLiteral("Tytuł {VAT-7}"), QStringLiteral("Tytuł {VAT-7}")}));
    // Documents added by the fixture carry the current date.
    EXPECT_EQ(gridColumn(grid, 2).first(), DateToText(Today()));
    EXPECT_EQ(view->informationLabel()->text(), QStringLiteral("Ten folder zawiera 2 dokumenty"));
    EXPECT_FALSE(view->errorShown());
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(view->button(i)->isEnabled()) << i;
    // The last column takes the rest of the grid less 25 pixels.
    int sum = 0;
    for (int c = 0; c < 4; ++c)
        sum += grid->columnWidth(c);
    EXPECT_EQ(sum, grid->width() - 25);
}

TEST_F(ViewsTest, CategoryEntryListsTheCategoryWithoutNewDocument)
{
    m_fixture.add(*m_db, kVat, QStringLiteral("A"), QString(), QString(), QString(), QStringLiteral("VAT"));
    m_fixture.add(*m_db, QStringLiteral("{VAT-UE}"), QStringLiteral("B"), QString(), QString(), QString(), QStringLiteral("VAT"));
    m_fixture.add(*m_db, kPit, QStringLiteral("C"), QString(), QString(), QString(), QStringLiteral("PIT"));
    auto view = listOf(kVat);
    EXPECT_EQ(view->grid()->gridModel()->rowCount(), 1);
    EXPECT_TRUE(view->button(1)->isEnabled());
    // Whichever of the two is assigned last decides.
    view->setDocumentCategory(QStringLiteral("VAT"));
    EXPECT_EQ(gridColumn(view->grid(), 0), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_FALSE(view->button(1)->isEnabled());
    EXPECT_TRUE(m_db->FormIDFilter().isEmpty());
    view->setDocumentType(kPit);
    EXPECT_EQ(gridColumn(view->grid(), 0), QStringList{QStringLiteral("C")});
    EXPECT_TRUE(view->button(1)->isEnabled());
}

// In the empty list the edit button, button 2, is disabled. Insert creates a document through
// NewDocument, shows it once, saves it and makes the new row current; m_answerOK keeps its default
// here, which saves.
TEST_F(ViewsTest, InsertCreatesEnterEditsAndTheRowComesBack)
{
    auto view = listOf(kVat);
    EXPECT_EQ(view->informationLabel()->text(), QStringLiteral("W tym folderze nie ma żadnych dokumentów!"));
    EXPECT_FALSE(view->button(2)->isEnabled());
    m_vat->m_onShow = [](TFakeForm &form) {
        form.m_descriptions[0] = QStringLiteral("Marzec");
        form.m_values = QStringLiteral("10=125.00");
    };
    view->grid()->setFocus();
    press(view->grid(), Qt::Key_Insert);
    EXPECT_EQ(m_vat->m_shown, 1);
    EXPECT_EQ(m_vat->m_newDocuments, 1);
    EXPECT_EQ(gridColumn(view->grid(), 0), QStringList{QStringLiteral("Marzec")});
    EXPECT_EQ(view->grid()->currentRow(), 0);
    EXPECT_EQ(view->informationLabel()->text(), QStringLiteral("W tym folderze znajduje się tylko jeden dokument."));
    EXPECT_TRUE(view->button(2)->isEnabled());

    // Enter opens the current document with its values and saves it into the same row.
    m_vat->m_onShow = [](TFakeForm &form) {
        EXPECT_EQ(form.m_values, QStringLiteral("10=125.00"));
        form.m_descriptions[0] = QStringLiteral("Marzec poprawiony");
    };
    // Return opens the stored document. The single row counted in FORMS afterwards shows that the
    // edit updated the row rather than adding one.
    press(view->grid(), Qt::Key_Return);
    EXPECT_EQ(m_vat->m_shown, 2);
    EXPECT_EQ(gridColumn(view->grid(), 0), QStringList{QStringLiteral("Marzec poprawiony")});
    EXPECT_EQ(m_fixture.scalar(QStringLiteral("select count(*) from FORMS")).toInt(), 1);
}

// Two Down presses from row 0 reach row 2, "C". Key_Enter, the keypad key, opens the document as
// Return does, and m_answerOK false cancels the form.
TEST_F(ViewsTest, EnterEditsTheRowTheUserMovedTo)
{
    for (const char *d : {"A", "B", "C"})
        m_fixture.add(*m_db, kVat, QString::fromLatin1(d));
    auto view = listOf(kVat);
    view->grid()->setFocus();
    view->grid()->setCurrentRow(0);
    press(view->grid(), Qt::Key_Down);
    press(view->grid(), Qt::Key_Down);
    QString seen;
    m_vat->m_onShow = [&seen](TFakeForm &form) { seen = form.m_descriptions[0]; };
    m_vat->m_answerOK = false;
    press(view->grid(), Qt::Key_Enter);
    EXPECT_EQ(seen, QStringLiteral("C"));
    // Cancelled: nothing changed, the row stays current.
    EXPECT_EQ(view->grid()->currentRow(), 2);
    EXPECT_EQ(view->informationLabel()->text(), QStringLiteral("Ten folder zawiera 3 dokumenty"));
}

// Button 4 runs the copy command. Only a confirmed copy adds a row, and that row carries the
// source's description.
TEST_F(ViewsTest, CopyCancelledAddsNothingAndCopyConfirmedAddsARow)
{
    m_fixture.add(*m_db, kVat, QStringLiteral("Źródło"));
    auto view = listOf(kVat);
    const QString before = view->informationLabel()->text();
    m_vat->m_answerOK = false;
    view->button(4)->click();
    EXPECT_EQ(view->informationLabel()->text(), before);
    EXPECT_EQ(m_fixture.scalar(QStringLiteral("select count(*) from FORMS")).toInt(), 1);
    m_vat->m_answerOK = true;
    view->actCopyExecute();
    EXPECT_EQ(gridColumn(view->grid(), 0), (QStringList{QStringLiteral("Źródło"), QStringLiteral("Źródło")}));
    EXPECT_EQ(view->informationLabel()->text(), QStringLiteral("Ten folder zawiera 2 dokumenty"));
}

// Each Delete asks first through the seam's preset answer. shownBoxes accumulates, so a total of
// two after the second press means the confirmed delete showed only its question.
TEST_F(ViewsTest, DeleteAsksFirstAndNoKeepsTheDocument)
{
    m_fixture.add(*m_db, kVat, QStringLiteral("A"));
    m_fixture.add(*m_db, kVat, QStringLiteral("B"));
    auto view = listOf(kVat);
    view->grid()->setFocus();
    view->grid()->setCurrentRow(0);
    DialogSeam::presetBoxAnswer(mrNo);
    press(view->grid(), Qt::Key_Delete);
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).text, QStringLiteral("Czy na pewno usunąć ten dokument?"));
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(view->grid()->gridModel()->rowCount(), 2);

    DialogSeam::presetBoxAnswer(mrYes);
    press(view->grid(), Qt::Key_Delete);
    EXPECT_EQ(gridColumn(view->grid(), 0), QStringList{QStringLiteral("B")});
    EXPECT_EQ(view->informationLabel()->text(), QStringLiteral("W tym folderze znajduje się tylko jeden dokument."));
    EXPECT_EQ(m_fixture.scalar(QStringLiteral("select count(*) from FORMS")).toInt(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes().size(), 2); // no failure box
}

// Ctrl+N asks for the note through the preset input, and the note appears in column 3.
TEST_F(ViewsTest, CtrlNWritesTheShortNoteShownInTheLastColumn)
{
    m_fixture.add(*m_db, kVat, QStringLiteral("A"));
    auto view = listOf(kVat);
    view->grid()->setFocus();
    DialogSeam::presetInput(true, QStringLiteral("do wysłania"));
    press(view->grid(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(gridColumn(view->grid(), 3), QStringList{QStringLiteral("do wysłania")});
    // The next note starts from the stored one; Cancel changes nothing.
    DialogSeam::presetInput(false);
    view->actNoteExecute();
    EXPECT_EQ(gridColumn(view->grid(), 3), QStringList{QStringLiteral("do wysłania")});
}

// An unknown type is set first, so New fails with a warning box.
TEST_F(ViewsTest, FailuresAreReportedAndSaveErrorsShowInTheInformationLine)
{
    // A form type without a registry entry cannot be created.
    auto view = listOf(QStringLiteral("{UNKNOWN}"));
    view->actNewExecute();
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).text, QStringLiteral("Nie można utworzyć nowego dokumentu tego typu!"));
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).kind, int(bkWarning));

    // A save that fails (the row was deleted by someone else meanwhile, and the user
    // chose not to store it again) leaves the error, saying why.
    view->setDocumentType(kVat);
    const int id = m_fixture.add(*m_db, kVat, QStringLiteral("A"));
    view->FormShow();
    // The row is deleted while the form is open, so the save finds it gone. The preset mrNo
    // answers the question about storing it again.
    m_vat->m_onShow = [this, id](TFakeForm &) {
        m_fixture.exec(QStringLiteral("delete from FORMS where ID=%1").arg(id));
    };
    DialogSeam::presetBoxAnswer(mrNo);
    view->actEditExecute();
    EXPECT_TRUE(view->errorShown());
    EXPECT_EQ(view->informationLabel()->text(),
              QStringLiteral("Dokumentu nie zapisano: usunął go w międzyczasie inny użytkownik."));
    // Shown once: the next command shows the count again.
    view->FormShow();
    EXPECT_FALSE(view->errorShown());
}

// The hints show while the grid has the focus in the active window, and hide once focus and
// activation move to another window.
TEST_F(ViewsTest, KeyHintsShowOnlyWhileTheGridHasTheFocus)
{
    auto view = listOf(kVat);
    QApplication::setActiveWindow(view.get());
    view->grid()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(view->keyHints()->isVisible());
    view->setFocus();
    view->button(1)->setFocus();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    other.setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(view->keyHints()->isVisible());
}

// After Close the grid is empty. Edit, Delete and New then show no box and open no form, and the
// edit button is disabled.
TEST_F(ViewsTest, ClosedDatabaseLeavesCommandsSilent)
{
    m_fixture.add(*m_db, kVat, QStringLiteral("A"));
    auto view = listOf(kVat);
    m_db->Close();
    EXPECT_EQ(view->grid()->gridModel()->rowCount(), 0);
    view->actEditExecute();
    view->actDeleteExecute();
    view->actNewExecute();
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
    EXPECT_EQ(m_vat->m_shown, 0);
    EXPECT_FALSE(view->button(2)->isEnabled());
}

// Two fixtures with separate databases, each holding one VAT document, check that a view reads and
// writes only the module it was handed.
TEST_F(ViewsTest, EachWindowWorksOnTheModuleItWasHanded)
{
    TStorageFixture otherFixture;
    otherFixture.m_provider.add(kVat, QStringLiteral("VAT"));
    std::unique_ptr<TFormsDatabase> other = otherFixture.open();
    m_fixture.add(*m_db, kVat, QStringLiteral("Tutaj"));
    otherFixture.add(*other, kVat, QStringLiteral("Gdzie indziej"));

    auto here = listOf(kVat);
    auto there = std::make_unique<TfrmForms>();
    there->setDatabase(other.get());
    there->setDocumentType(kVat);
    there->show();
    there->FormShow();
    EXPECT_EQ(gridColumn(here->grid(), 0), QStringList{QStringLiteral("Tutaj")});
    EXPECT_EQ(gridColumn(there->grid(), 0), QStringList{QStringLiteral("Gdzie indziej")});
    // A note through one list lands in its own module only.
    DialogSeam::presetInput(true, QStringLiteral("tylko tam"));
    there->actNoteExecute();
    EXPECT_EQ(gridColumn(there->grid(), 3), QStringList{QStringLiteral("tylko tam")});
    here->FormShow();
    // One row with an empty note, because the note went to the other database.
    EXPECT_EQ(gridColumn(here->grid(), 3), QStringList{QString()});

    // The pick window takes its module in the constructor.
    TfrmSelectForm pick(other.get());
    pick.setFormID(kVat);
    EXPECT_EQ(gridColumn(pick.grid(), 0), QStringList{QStringLiteral("Gdzie indziej")});

    // Handed another module, a list shows that one's documents; handed none, nothing, and
    // its commands stay silent.
    here->setDatabase(other.get());
    here->FormShow();
    EXPECT_EQ(gridColumn(here->grid(), 0), QStringList{QStringLiteral("Gdzie indziej")});
    // A list with no module has no rows, shows the zero-count text, disables all five buttons and
    // shows no box.
    here->setDatabase(nullptr);
    here->FormShow();
    EXPECT_EQ(here->grid()->gridModel()->rowCount(), 0);
    EXPECT_EQ(here->informationLabel()->text(), QStringLiteral("W tym folderze nie ma żadnych dokumentów!"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(here->button(i)->isEnabled()) << i;
    here->actEditExecute();
    here->actDeleteExecute();
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
    EXPECT_EQ(m_vat->m_shown, 0);
}

TEST_F(ViewsTest, SearchFindsByTextAndDates)
{
    // The pinned time sets each document's date: the first is stamped 10 March 2026 and the other
    // two 2 May 2026, which the lower-date search relies on.
    SetNowForTesting(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    m_fixture.add(*m_db, kVat, QStringLiteral("O'Brien"), QStringLiteral("marzec"));
    SetNowForTesting(QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
    m_fixture.add(*m_db, kPit, QStringLiteral("Kowalski"), QString(), QStringLiteral("obrien i wspólnicy"));
    m_fixture.add(*m_db, kPit, QStringLiteral("Nowak"));
    SetNowForTesting(QDateTime());

    TfrmSearchForms view;
    view.setDatabase(m_db.get());
    view.resize(800, 500);
    view.show();
    // Everything with no text and no dates.
    view.setRecall(true);
    EXPECT_EQ(view.grid()->gridModel()->rowCount(), 3);
    EXPECT_TRUE(view.button(1)->isEnabled());

    // The text in any description, without regard to case, apostrophe included.
    QTest::keyClicks(view.descriptionEdit(), QStringLiteral("o'brien"));
    press(view.descriptionEdit(), Qt::Key_Return);
    EXPECT_EQ(gridColumn(view.grid(), 0), QStringList{QStringLiteral("O'Brien marzec")});
    view.descriptionEdit()->setText(QStringLiteral("brien"));
    view.searchButton()->click();
    EXPECT_EQ(view.grid()->gridModel()->rowCount(), 2);

    // Date bounds through the masked fields.
    view.descriptionEdit()->clear();
    // Typing the digits from the start of the masked field fills it as 01.04.2026. This excludes
    // the March document, and the search leaves the form ID filter empty, so every type is
    // searched.
    view.fromEdit()->setFocus();
    view.fromEdit()->home(false);
    QTest::keyClicks(view.fromEdit(), QStringLiteral("01042026"));
    EXPECT_EQ(view.FromDay(), QDate(2026, 4, 1));
    EXPECT_FALSE(view.ToDay().isValid());
    press(view.fromEdit(), Qt::Key_Enter);
    EXPECT_EQ(gridColumn(view.grid(), 0), (QStringList{QStringLiteral("Kowalski  obrien i wspólnicy"), QStringLiteral("Nowak")}));
    EXPECT_EQ(m_db->DateFrom(), QDate(2026, 4, 1));
    EXPECT_TRUE(m_db->FormIDFilter().isEmpty());
}

// The field text follows the dd.MM.yyyy mask with underscores for unfilled places. A part that is
// not a number counts as 0, and any impossible or empty result is an invalid QDate.
TEST(SearchDates, FieldTextParsing)
{
    const struct {
        const char *text;
        QDate date;
    } cases[] = {
        {"24.12.2026", QDate(2026, 12, 24)},
        {"__.__.____", QDate()},
        {"31.02.2026", QDate()},        // impossible
        {"1_.03.2026", QDate()},        // day not a number: 0
        {"01.03.26__", QDate()},        // year not a number: 0
        {"", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TfrmSearchForms::DateOfField(QString::fromLatin1(c.text)), c.date) << c.text;
}

// Notes and deletes work on the found rows too; deleting the single "Alfa" hit leaves "Beta" in
// the table.
TEST_F(ViewsTest, SearchViewDeletesAndAnnotatesFoundDocuments)
{
    m_fixture.add(*m_db, kVat, QStringLiteral("Alfa"));
    m_fixture.add(*m_db, kVat, QStringLiteral("Beta"));
    TfrmSearchForms view;
    view.setDatabase(m_db.get());
    view.show();
    view.descriptionEdit()->setText(QStringLiteral("alfa"));
    view.actSearchExecute();
    ASSERT_EQ(view.grid()->gridModel()->rowCount(), 1);
    DialogSeam::presetInput(true, QStringLiteral("sprawdzone"));
    view.actNoteExecute();
    EXPECT_EQ(gridColumn(view.grid(), 3), QStringList{QStringLiteral("sprawdzone")});
    DialogSeam::presetBoxAnswer(mrYes);
    view.grid()->setFocus();
    press(view.grid(), Qt::Key_Delete);
    EXPECT_EQ(view.grid()->gridModel()->rowCount(), 0);
    EXPECT_EQ(m_fixture.scalar(QStringLiteral("select count(*) from FORMS")).toInt(), 1);
}

TEST_F(ViewsTest, PickWindowHandsBackTheFieldValues)
{
    // Saved directly with SaveDocument(..., true), with the company set to DEFAULT.
    TFakeForm source(kVat, QStringLiteral("VAT"));
    source.m_descriptions[0] = QStringLiteral("Kwiecień");
    source.m_values = QStringLiteral("1=Firma\r\n2=100.00\r\n");
    source.m_company = QStringLiteral("DEFAULT");
    ASSERT_TRUE(m_db->SaveDocument(&source, true));

    TfrmSelectForm pick(m_db.get());
    pick.setFormID(kVat);
    pick.setFormName(QStringLiteral("VAT-7"));
    EXPECT_EQ(pick.windowTitle(), QStringLiteral("Wybierz formularz VAT-7"));
    EXPECT_EQ(pick.grid()->gridModel()->rowCount(), 1);
    // The untrimmed cell shows the first description followed by two blanks for the two empty
    // descriptions.
    EXPECT_EQ(pick.grid()->gridModel()->cellText(0, 0), QStringLiteral("Kwiecień  "));
    // ShowModal blocks, so F2 is queued through a zero timer and delivered from inside the modal
    // loop; F2 accepts with mrOk.
    QTimer::singleShot(0, &pick, [&pick] { QTest::keyClick(pick.grid(), Qt::Key_F2); });
    EXPECT_EQ(pick.ShowModal(), int(mrOk));
    // The stored values come back split at CRLF, with the empty piece after the final CRLF
    // dropped.
    EXPECT_EQ(pick.Result(), (QStringList{QStringLiteral("1=Firma"), QStringLiteral("2=100.00")}));

    // Escape: Cancel, and the result of the last pick is gone.
    QTimer::singleShot(0, &pick, [&pick] { QTest::keyClick(pick.grid(), Qt::Key_Escape); });
    EXPECT_EQ(pick.ShowModal(), int(mrCancel));
    EXPECT_TRUE(pick.Result().isEmpty());
}

// OK with no row accepted still returns mrOk, but the result is empty.
TEST_F(ViewsTest, PickOfATypeWithoutDocumentsReturnsNothing)
{
    TfrmSelectForm pick(m_db.get());
    pick.setFormID(kPit);
    EXPECT_EQ(pick.grid()->gridModel()->rowCount(), 0);
    QTimer::singleShot(0, &pick, [&pick] { pick.okButton()->click(); });
    EXPECT_EQ(pick.ShowModal(), int(mrOk));
    EXPECT_TRUE(pick.Result().isEmpty());
}
