// The print-script editor and the offset calibration window, driven by their keys.

#include "common/code_page.h"
#include "common/user_interface.h"
#include "printing/ui/calibration_window.h"
#include "printing/ui/script_editor_window.h"
#include "test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString fileText(const QString &file)
{
    QString text;
    return ReadCp1250File(file, text) ? text : QStringLiteral("<none>");
}

void show(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
}

void press(QWidget &window, int key)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == &window ? focus : &window, Qt::Key(key));
}

TEST(ScriptEditor, EditsAndSavesInTheScriptsCodePage)
{
    TTestDir dir;
    const QString file = dir.write(QStringLiteral("s.scr"), Cp1250::encode(QStringLiteral("PAGE 0,0\r\nT=1,1|Łódź\r\n")));
    TfrmEditScript editor;
    editor.setFileName(file);
    show(editor);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Edycja formularza"));
    EXPECT_EQ(editor.textArea()->toPlainText(), QStringLiteral("PAGE 0,0\nT=1,1|Łódź\n"));
    EXPECT_EQ(QApplication::focusWidget(), editor.textArea());
    EXPECT_EQ(editor.textArea()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(editor.findChild<QLineEdit *>(QStringLiteral("edtFile"))->isVisible());
    editor.textArea()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor.textArea(), QStringLiteral("T=2,2|x"));
    QTest::keyClick(editor.textArea(), Qt::Key_Return);
    press(editor, Qt::Key_F2);
    EXPECT_EQ(editor.result(), int(QDialog::Accepted));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(editor.textArea()->toPlainText().isEmpty());
    EXPECT_EQ(fileText(file), QStringLiteral("PAGE 0,0\r\nT=1,1|Łódź\r\nT=2,2|x\r\n"));
}

TEST(ScriptEditor, EscapeLeavesTheFileAndNoFileMeansNoWrite)
{
    TTestDir dir;
    const QString file = dir.write(QStringLiteral("s.scr"), "PAGE 0,0\r\n");
    TfrmEditScript editor;
    editor.setFileName(file);
    show(editor);
    QTest::keyClicks(editor.textArea(), QStringLiteral("zmiana"));
    press(editor, Qt::Key_Escape);
    EXPECT_EQ(editor.result(), int(QDialog::Rejected));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(fileText(file), QStringLiteral("PAGE 0,0\r\n"));

    TfrmEditScript unnamed;
    show(unnamed);
    QTest::keyClicks(unnamed.textArea(), QStringLiteral("tekst"));
    press(unnamed, Qt::Key_F2);
    EXPECT_EQ(unnamed.result(), int(QDialog::Accepted));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("s.scr")});
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

TEST(ScriptEditor, FailedSaveKeepsTheWindowAndTheEdits)
{
    TTestDir dir;
    const QString file = dir.write(QStringLiteral("sub/s.scr"), "PAGE 0,0\r\n");
    TfrmEditScript editor;
    editor.setFileName(file);
    show(editor);
    QTest::keyClicks(editor.textArea(), QStringLiteral("moje zmiany "));
    // The folder goes away under the editor: nothing can be written there.
    ASSERT_TRUE(QDir(dir.file(QStringLiteral("sub"))).removeRecursively());
    press(editor, Qt::Key_F2);
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).kind, int(bkError));
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).text, QStringLiteral("Błąd zapisu pliku!"));
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).caption, QStringLiteral("Błąd!"));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.textArea()->toPlainText(), QStringLiteral("moje zmiany PAGE 0,0\n"));
    editor.close();
}

TEST(ScriptEditor, MissingFileSaysSo)
{
    TTestDir dir;
    const QString file = dir.file(QStringLiteral("brak.scr"));
    TfrmEditScript editor;
    editor.setFileName(file);
    show(editor);
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).text, QStringLiteral("Błąd otwarcia pliku\n") + file);
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).caption, QStringLiteral("Błąd!"));
    EXPECT_TRUE(editor.textArea()->toPlainText().isEmpty());
    editor.close();
}

TEST(ScriptEditor, SizeListAndRememberedChoice)
{
    {
        TfrmEditScript editor;
        show(editor);
        EXPECT_EQ(editor.sizeList()->count(), 14);
        const struct
        {
            const char *typed;
            int size;
        } cases[] = {{"15", 15}, {"abc", 10}, {" 22 ", 22}, {"0", 10}, {"8", 8}};
        for (const auto &c : cases) {
            editor.sizeList()->setEditText(QString::fromLatin1(c.typed));
            EXPECT_EQ(editor.textArea()->font().pointSize(), c.size) << c.typed;
        }
        editor.sizeList()->setEditText(QStringLiteral("14"));
        press(editor, Qt::Key_Escape);
    }
    // The next editor, as in the next run of the program.
    TfrmEditScript again;
    show(again);
    EXPECT_EQ(again.sizeList()->currentText(), QStringLiteral("14"));
    EXPECT_EQ(again.textArea()->font().pointSize(), 14);
    again.close();
}

TEST(ScriptEditor, StandAloneLoadsAChosenFile)
{
    TTestDir dir;
    const QString first = dir.write(QStringLiteral("a.ark"), "PAGE 0,0\r\n");
    const QString second = dir.write(QStringLiteral("b.ark"), "PAGE 1,1\r\n");
    TfrmEditScript editor(nullptr, true);
    editor.setFileName(first);
    show(editor);
    auto *field = editor.findChild<QLineEdit *>(QStringLiteral("edtFile"));
    auto *load = editor.findChild<QToolButton *>(QStringLiteral("btnLoad"));
    ASSERT_TRUE(field && load);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), first);
    // The text of the first file is saved before the second is loaded.
    editor.textArea()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor.textArea(), QStringLiteral("T=1,1|a"));
    DialogSeam::presetFileName(second);
    editor.btnLoadClick();
    EXPECT_EQ(fileText(first), QStringLiteral("PAGE 0,0\r\nT=1,1|a\r\n"));
    EXPECT_EQ(editor.fileName(), second);
    EXPECT_EQ(field->text(), second);
    EXPECT_EQ(editor.textArea()->toPlainText(), QStringLiteral("PAGE 1,1\n"));
    editor.close();
}

TEST(CalibrationWindow, KeysSelectAndMovePages)
{
    TTestDir dir;
    const QString file = dir.write(QStringLiteral("s.scr"), "NAME= Trzy strony \r\nPAGE 0,0\r\nPAGE 0,0\r\nPAGE 2,3\r\n");
    TfrmUstawXY window;
    ASSERT_TRUE(window.LoadScript(file));
    show(window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ustawienia współrzędnych"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Trzy strony"));
    EXPECT_EQ(window.grid()->rowCount(), 3);
    EXPECT_EQ(window.grid()->columnWidth(0), 40);
    EXPECT_EQ(window.grid()->columnWidth(1), 35);
    const QRect base = window.outlineRect();

    press(window, Qt::Key_5); // no fifth page: no selection, moves do nothing
    EXPECT_EQ(window.calibration().selectedPage(), 0);
    press(window, Qt::Key_Right);
    EXPECT_EQ(window.shiftLabel(), QStringLiteral("dx:0.0 dy:0.0"));
    press(window, Qt::Key_3);
    press(window, Qt::Key_Up);
    press(window, Qt::Key_Up);
    press(window, Qt::Key_Right);
    press(window, Qt::Key_Return); // not passed on, closes nothing
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.shiftLabel(), QStringLiteral("dx:0.5 dy:-1.0"));
    EXPECT_EQ(window.grid()->item(2, 4)->text(), QStringLiteral("-1.0"));
    EXPECT_EQ(window.grid()->item(2, 2)->text(), QStringLiteral("3.0"));
    // The picture moves by the shift in screen pixels.
    const int perMm = qRound(window.logicalDpiX() / 25.4);
    EXPECT_EQ(window.outlineRect().topLeft() - base.topLeft(), QPoint(qRound(0.5 * perMm), -perMm));
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(fileText(file), QStringLiteral("NAME= Trzy strony \r\nPAGE 0,0\r\nPAGE 0,0\r\nPAGE 2,3\r\n"));
}

TEST(CalibrationWindow, MissingScriptAndFailedSave)
{
    TTestDir dir;
    TfrmUstawXY missing;
    EXPECT_FALSE(missing.LoadScript(dir.file(QStringLiteral("brak.scr"))));
    EXPECT_EQ(missing.grid()->rowCount(), 1);
    EXPECT_FALSE(missing.SaveScript());
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());

    const QString file = dir.write(QStringLiteral("sub/s.scr"), "PAGE 0,0\r\n");
    TfrmUstawXY window;
    ASSERT_TRUE(window.LoadScript(file));
    show(window);
    ASSERT_TRUE(QDir(dir.file(QStringLiteral("sub"))).removeRecursively());
    press(window, Qt::Key_Down);
    press(window, Qt::Key_F2);
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes().at(0).text, QStringLiteral("Błąd zapisu formularza!"));
    EXPECT_FALSE(window.isVisible());
}

} // namespace
