// The note editor as the user drives it: the rich-text control's operations, the tool bars
// and keys, the file commands with their dialogs and messages, printing, the editor window
// in field-edit mode, and the notepad with its panel and remembered directory.

#include "editors/ui/document_note_editor.h"
#include "editors/ui/notepad_window.h"
#include "editors/ui/rich_edit.h"
#include "editors/ui/rtf_editor_panel.h"
#include "editors/ui/rtf_editor_window.h"

#include "editors/rtf_outline.h"
#include "editors/rtf_reader.h"

#include "common/app_paths.h"
#include "common/user_interface.h"
#include "printing/printers.h"
#include "widgets/form_placement.h"

#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so the startsWith checks on it fail rather
// than crash.
QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Anchor at from and caret at to, so the selection covers the characters from from up to but not
// including to.
void selectWord(TZELTORichEdit *editor, int from, int to)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

// Clicks the tool bar button of a command.
void clickButton(TframeRTFEditor *panel, const char *name)
{
    // ASSERT_NE only returns from this helper, so the calling test goes on even after a failed
    // lookup.
    QAction *a = panel->action(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    // The button is looked for on the file bar first, then on the format bar. A command found on
    // neither fails the test without stopping it.
    for (QToolBar *bar : {panel->fileBar(), panel->formatBar()}) {
        if (QWidget *button = bar->widgetForAction(a)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    FAIL() << "no button for " << name;
}

// A panel in a window of its own, shown and focused, holding "jeden dwa trzy".
class ShownPanel : public ::testing::Test
{
protected:
    // The panel is shown, made the active window and waited on until exposed, because key presses
    // and focus checks in the tests only work on a visible active window.
    void SetUp() override
    {
        panel.resize(700, 400);
        panel.show();
        QApplication::setActiveWindow(&panel);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        editor = panel.Editor();
        editor->setPlainText(QStringLiteral("jeden dwa trzy"));
        editor->setFocus();
    }

    // QTextCursor::charFormat gives the format of the character just before the position.
    // formatAt(7) on "jeden dwa trzy" therefore reads the "d" at index 6 of "dwa", and formatAt(3)
    // reads a letter of "jeden".
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(editor->document());
        cursor.setPosition(position);
        return cursor.charFormat();
    }

    TframeRTFEditor panel;
    // Points into the panel, which owns it; it is set in SetUp.
    TZELTORichEdit *editor = nullptr;
};

} // namespace

TEST(RichEdit, OperationsOnTheSelection)
{
    TZELTORichEdit editor;
    editor.setPlainText(QStringLiteral("Zażółć gęślą jaźń"));
    // In "Zażółć gęślą jaźń" the word "gęślą" occupies positions 7 to 11.
    selectWord(&editor, 7, 12);
    // The caret sits at 12 after the selection, yet CurrentPos gives 7, the start of the
    // selection.
    EXPECT_EQ(editor.CurrentPos(), 7);

    struct Case
    {
        const char *letters;
        bool remove;
        bool bold, italic, underline, strike;
    };
    // Each case applies to the state left by the one before. The letters b, i, u and s pick bold,
    // italic, underline and strike in either case; spaces and other letters are ignored. With
    // remove set, only the styles named are taken away.
    const Case cases[] = {
        {" bu ", false, true, false, true, false},
        {"x", false, true, false, true, false},   // other letters change nothing
        {"IS", false, true, true, true, true},
        {"b", true, false, true, true, true}, // only bold goes
        {"iusb", true, false, false, false, false},
    };
    for (const Case &c : cases) {
        editor.SetFontStyle(QString::fromLatin1(c.letters), c.remove);
        EXPECT_EQ(editor.IsBold(), c.bold) << c.letters;
        EXPECT_EQ(editor.IsItalic(), c.italic) << c.letters;
        EXPECT_EQ(editor.IsUnderline(), c.underline) << c.letters;
        EXPECT_EQ(editor.IsStrikeOut(), c.strike) << c.letters;
    }

    // An empty font name and a size of 0 or below change nothing, so the run still shows
    // Liberation Serif at size 15.
    editor.SetFontName(QStringLiteral("Liberation Serif"));
    editor.SetFontName(QString());
    editor.SetFontSize(15);
    editor.SetFontSize(0);
    editor.SetFontSize(-3);
    editor.SetFontColor(QColor(0, 0, 255));
    EXPECT_EQ(editor.currentColor(), QColor(0, 0, 255));
    QTextDocument read;
    ASSERT_TRUE(ReadRtfText(editor.RTFText(), &read));
    EXPECT_EQ(RtfOutline(&read).section(QLatin1Char('\n'), 2, 2),
              QStringLiteral("  run font=\"Liberation Serif\" size=15 bold=0 italic=0 underline=0 strike=0 color=#0000FF text=\"gęślą\""));

    // The caret's line: number, text, start; RTFText written replaces everything.
    editor.setRTFText(QStringLiteral("{\\rtf1 pierwszy\\par drugi wiersz\\par trzeci\\par}"));
    // "pierwszy" plus its paragraph break is 9 characters, so the second line starts at position
    // 9. Position 18 falls inside it, and LineNo counts from 0.
    editor.setCurrentPos(18);
    EXPECT_EQ(editor.LineNo(), 1);
    EXPECT_EQ(editor.Line(), QStringLiteral("drugi wiersz"));
    EXPECT_EQ(editor.LineStartPos(), 9);
    EXPECT_EQ(editor.property("CurrentPos").toInt(), 18);
    // A note that is no RTF stays readable instead of vanishing.
    editor.setProperty("RTFText", QStringLiteral("stara notatka bez formatu"));
    // Text that is not RTF, set through the RTFText property, is shown as plain text.
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("stara notatka bez formatu"));
}

// The tool bars show pictures under their freedesktop names from the icon theme the
// package depends on, or the program's own where the theme has none: never drawn letters,
// and the same on every desktop.
TEST_F(ShownPanel, ToolBarPicturesComeFromTheThemeOrOurOwn)
{
    // Theme names can only be checked when the Adwaita theme is installed, so the test is skipped
    // otherwise.
    if (!QFileInfo::exists(QStringLiteral("/usr/share/icons/Adwaita/index.theme")))
        SKIP_FOR_MISSING_PACKAGE() << "the icon theme is not installed (adwaita-icon-theme)";
    const struct
    {
        const char *action;
        const char *icon;
        bool inTheme;
    } commands[] = {
        {"actNew", "document-new", true},          {"actOpen", "document-open", true},
        {"actSave", "document-save", true},        {"actPrint", "document-print", true},
        {"actBold", "format-text-bold", true},     {"actItalic", "format-text-italic", true},
        {"actUnderline", "format-text-underline", true}, {"actLeft", "format-justify-left", true},
        {"actCenter", "format-justify-center", true},    {"actRight", "format-justify-right", true},
        {"actBullets", "format-list-unordered", false},  {"actCopy", "edit-copy", true},
        {"actCut", "edit-cut", true},              {"actPaste", "edit-paste", true},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.action);
        QAction *a = panel.action(QString::fromLatin1(c.action));
        ASSERT_NE(a, nullptr);
        // Every command must draw a 16 by 16 picture, whatever its source.
        const QImage shown = a->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(shown.isNull());
        // A theme picture is recognised by its icon name. The bullets command has no theme
        // picture, so its drawn pixels must match the program's own SVG under icons/tools.
        if (c.inTheme) {
            EXPECT_EQ(a->icon().name(), QString::fromLatin1(c.icon));
        } else {
            const QString own = AppDir() + QStringLiteral("icons/tools/") + QString::fromLatin1(c.icon) + QStringLiteral(".svg");
            ASSERT_TRUE(QFileInfo::exists(own));
            EXPECT_EQ(shown, QIcon(own).pixmap(16, 16).toImage());
        }
    }
    // Every picture of ours draws (the SVG plugin is there and the files are sound).
    const QStringList own = QDir(AppDir() + QStringLiteral("icons/tools")).entryList({QStringLiteral("*.svg")});
    // At least 14 SVG files are expected, and each must give a non-null pixmap.
    EXPECT_GE(own.size(), 14);
    for (const QString &file : own)
        EXPECT_FALSE(QIcon(AppDir() + QStringLiteral("icons/tools/") + file).pixmap(16, 16).isNull()) << file.toStdString();
}

TEST_F(ShownPanel, ToolBarsCarryTheirHints)
{
    const struct
    {
        const char *name;
        const char16_t *hint;
        bool checkable;
    } commands[] = {
        {"actNew", u"Nowa notatka", false},        {"actOpen", u"Wczytaj notatkę", false},
        {"actSave", u"Zapisz notatkę", false},     {"actBold", u"Pogrubienie", true},
        {"actItalic", u"Pochylenie", true},        {"actUnderline", u"Podkreślenie", true},
        {"actLeft", u"Do lewej", true},            {"actCenter", u"Na środek", true},
        {"actRight", u"Do prawej", true},          {"actBullets", u"Wypunktowanie", true},
        {"actCopy", u"Kopiuj do schowka", false},  {"actCut", u"Wytnij do schowka", false},
        {"actPaste", u"Wklej ze schowka", false},
    };
    // The formatting and alignment commands are checkable so the bar can show the state at the
    // caret; the file and clipboard commands are not.
    for (const auto &c : commands) {
        QAction *a = panel.action(QString::fromLatin1(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->toolTip(), QString::fromUtf16(c.hint)) << c.name;
        EXPECT_EQ(a->isCheckable(), c.checkable) << c.name;
    }
    QStringList sizes;
    for (int i = 0; i < panel.fontSizeList()->count(); ++i)
        sizes << panel.fontSizeList()->itemText(i);
    // Seventeen preset sizes, from 8 to 72, are listed, and the list also accepts a typed size.
    EXPECT_EQ(sizes.join(QLatin1Char(' ')), QStringLiteral("8 9 10 11 12 14 16 18 20 22 24 28 32 36 42 48 72"));
    EXPECT_TRUE(panel.fontSizeList()->isEditable());
}

TEST_F(ShownPanel, ButtonsAndKeysFormatTheSelection)
{
    // "dwa" is selected; in formatAt, position 7 reads inside it and position 3 reads inside
    // "jeden".
    selectWord(editor, 6, 9); // "dwa"
    clickButton(&panel, "actBold");
    EXPECT_EQ(formatAt(7).fontWeight(), QFont::Bold);
    EXPECT_TRUE(panel.action(QStringLiteral("actBold"))->isChecked());
    EXPECT_NE(formatAt(3).fontWeight(), QFont::Bold);
    // The keys run the same commands: Ctrl+B takes bold away again, Ctrl+I and Ctrl+U add.
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    // Ctrl+B toggles the same command as the button, so with bold already on it takes bold away.
    EXPECT_NE(formatAt(7).fontWeight(), QFont::Bold);
    QTest::keyClick(editor, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(formatAt(7).fontItalic());
    EXPECT_TRUE(formatAt(7).fontUnderline());
    clickButton(&panel, "actUnderline");
    EXPECT_FALSE(formatAt(7).fontUnderline());

    // Only the horizontal bits of the alignment are compared, since other alignment bits may also
    // be set.
    clickButton(&panel, "actCenter");
    EXPECT_EQ(editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    clickButton(&panel, "actRight");
    EXPECT_EQ(editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The bullets command is a toggle: the first click puts the paragraph in a list, the second
    // takes it out.
    clickButton(&panel, "actBullets");
    EXPECT_NE(editor->textCursor().currentList(), nullptr);
    clickButton(&panel, "actBullets");
    EXPECT_EQ(editor->textCursor().currentList(), nullptr);

    // The tool bars show where the caret stands.
    editor->setRTFText(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qc\\fs28 {\\b\\i gruby}\\par\\pard zwykły\\par}"));
    // Position 2 lies inside the bold italic "gruby", set at \fs28, which is 14 points. The bars
    // follow the caret and show bold, italic, centre, 14 and Arial.
    editor->setCurrentPos(2);
    EXPECT_TRUE(panel.action(QStringLiteral("actBold"))->isChecked());
    EXPECT_TRUE(panel.action(QStringLiteral("actItalic"))->isChecked());
    EXPECT_TRUE(panel.action(QStringLiteral("actCenter"))->isChecked());
    EXPECT_EQ(panel.fontSizeList()->currentText(), QStringLiteral("14"));
    EXPECT_EQ(panel.fontNameList()->currentText(), QStringLiteral("Arial"));
    // "gruby" plus its break is 6 characters, so position 9 lies in "zwykły", after \pard, which
    // resets bold and alignment to left.
    editor->setCurrentPos(9);
    EXPECT_FALSE(panel.action(QStringLiteral("actBold"))->isChecked());
    EXPECT_TRUE(panel.action(QStringLiteral("actLeft"))->isChecked());
}

TEST_F(ShownPanel, FontListsApplyAndTheSizeRule)
{
    struct Case
    {
        const char *typed;
        double applied;
        const char *shown;
    };
    // A typed size is applied only when it is a whole number above 0. Letters, "12.5" and "0" all
    // give 8 in the text and in the list, while 72 is accepted.
    const Case cases[] = {{"13", 13, "13"}, {"abc", 8, "8"}, {"12.5", 8, "8"}, {"0", 8, "8"}, {"72", 72, "72"}};
    for (const Case &c : cases) {
        selectWord(editor, 0, 5);
        QLineEdit *edit = panel.fontSizeList()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        // Return applies the size to the selected "jeden" and gives focus back to the note.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(formatAt(2).fontPointSize(), c.applied) << c.typed;
        EXPECT_EQ(panel.fontSizeList()->currentText(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_TRUE(editor->hasFocus()) << c.typed;
    }
    selectWord(editor, 0, 5);
    const int red = panel.colorList()->findText(QStringLiteral("Czerwony"));
    ASSERT_GE(red, 0);
    panel.colorList()->setCurrentIndex(red);
    // setCurrentIndex alone does not emit activated, so the signal is emitted here as a user's
    // choice would emit it. The color named "Czerwony" applies pure red.
    emit panel.colorList()->activated(red);
    EXPECT_EQ(formatAt(2).foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(editor->hasFocus());
    const int serif = panel.fontNameList()->findText(QStringLiteral("Liberation Serif"));
    // The font name can only be checked when Liberation Serif is installed.
    if (serif >= 0) {
        panel.fontNameList()->setCurrentIndex(serif);
        emit panel.fontNameList()->textActivated(QStringLiteral("Liberation Serif"));
        EXPECT_EQ(formatAt(2).fontFamilies().toStringList().value(0), QStringLiteral("Liberation Serif"));
    }
}

TEST_F(ShownPanel, FileCommandsWithTheirDialogsAndMessages)
{
    TTestDir dir;
    editor->setRTFText(QStringLiteral("{\\rtf1\\ansi\\ansicpg1250 {\\b Pismo} w sprawie \\'b3\\'f3d\\'9f\\par}"));

    // Save: a name without extension gets ".rtf"; another extension is used as it is.
    DialogSeam::presetFileName(dir.file(QStringLiteral("pismo")));
    // presetFileName supplies the name the save command writes to. Without an extension ".rtf" is
    // added, while "pismo.txt" is kept as given and still gets RTF content.
    panel.action(QStringLiteral("actSave"))->trigger();
    EXPECT_FALSE(panel.Failed());
    EXPECT_TRUE(readFile(dir.file(QStringLiteral("pismo.rtf"))).startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    DialogSeam::presetFileName(dir.file(QStringLiteral("pismo.txt")));
    panel.action(QStringLiteral("actSave"))->trigger();
    EXPECT_TRUE(readFile(dir.file(QStringLiteral("pismo.txt"))).startsWith("{\\rtf1"));
    // Saves that work show no message box.
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());

    // Open: what was saved comes back; a plain text file comes as text.
    panel.NewExecute();
    // NewExecute empties the note before the saved file is opened again.
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    DialogSeam::presetFileName(dir.file(QStringLiteral("pismo.rtf")));
    panel.action(QStringLiteral("actOpen"))->trigger();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Pismo w sprawie łódź"));
    EXPECT_EQ(panel.FileName(), dir.file(QStringLiteral("pismo.rtf")));
    // LoadFile takes a file that is not RTF as plain text and reports success.
    EXPECT_TRUE(panel.LoadFile(dir.write(QStringLiteral("zwykly.txt"), QStringLiteral("zwykły tekst").toUtf8())));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("zwykły tekst"));

    // Failures: the error boxes, the flag, the content cleared on a failed open.
    DialogSeam::presetFileName(dir.file(QStringLiteral("nie_ma.rtf")));
    // A file that does not exist sets Failed and leaves the note empty.
    panel.action(QStringLiteral("actOpen"))->trigger();
    EXPECT_TRUE(panel.Failed());
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    DialogSeam::presetFileName(dir.file(QStringLiteral("brak/katalogu/pismo.rtf")));
    panel.action(QStringLiteral("actSave"))->trigger();
    EXPECT_TRUE(panel.Failed());
    // Both failures show an error box with the same caption, recorded in order: first the failed
    // open, then the failed save.
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 2);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("Błąd wczytywania notatki!"));
    EXPECT_EQ(DialogSeam::shownBoxes()[1].text, QStringLiteral("Błąd zapisu notatki!"));
    for (const TShownBox &box : DialogSeam::shownBoxes()) {
        EXPECT_EQ(box.kind, bkError);
        EXPECT_EQ(box.caption, QStringLiteral("Błąd!"));
    }
    // Cancelled dialogs do nothing and clear the flag.
    DialogSeam::presetFileName(QString());
    // An empty preset name acts as a cancelled dialog. The save does nothing and Failed goes back
    // to false.
    panel.action(QStringLiteral("actSave"))->trigger();
    EXPECT_FALSE(panel.Failed());
}

TEST_F(ShownPanel, PrintAsksFirstAndPrintsThroughThePrinterChoice)
{
    TTestDir dir;
    // The PDF printer is chosen so the printout lands in a file that can be checked.
    TPrinterChoice choice;
    choice.setCurrentPrinter(PdfPrinterName());
    panel.setPrinterChoice(&choice);
    editor->setRTFText(QStringLiteral("{\\rtf1\\ansi\\ansicpg1250 Notatka do wydruku \\'b3\\'f3d\\'9f\\par}"));

    // Answering No to the question prints nothing, so no PDF appears at the preset name.
    DialogSeam::presetBoxAnswer(mrNo);
    DialogSeam::presetFileName(dir.file(QStringLiteral("nie.pdf")));
    panel.action(QStringLiteral("actPrint"))->trigger();
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("Czy chcesz wydrukować notatkę?"));
    EXPECT_EQ(DialogSeam::shownBoxes()[0].caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(DialogSeam::shownBoxes()[0].kind, bkYesNo);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("nie.pdf"))));

    DialogSeam::clear();
    DialogSeam::presetBoxAnswer(mrYes);
    DialogSeam::presetFileName(dir.file(QStringLiteral("notatka.pdf")));
    panel.action(QStringLiteral("actPrint"))->trigger();
    // After Yes, the PDF is written to the preset file name.
    const QByteArray pdf = readFile(dir.file(QStringLiteral("notatka.pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(20).constData();
    // The job's title is the document title, in UTF-16 with its byte-order mark.
    const QString title = QStringLiteral("Notatka");
    // The title is written in UTF-16 big-endian after the FE FF byte-order mark. Each character
    // adds its high byte, then its low byte, so "N" becomes 00 4E.
    QByteArray utf16("/Title (\xFE\xFF");
    for (const QChar c : title)
        utf16 += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode() & 0xFF));
    EXPECT_TRUE(pdf.contains(utf16 + ')'));
}

TEST(RtfEditorWindow, SaveInFieldEditModeConfirmsWithoutDialogs)
{
    TfrmRTFEditor window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Notatka"));
    EXPECT_EQ(window.size(), QSize(696, 480));
    // QObject::setProperty returns true only for a declared property, so these checks prove the
    // window exposes FieldEditMode and CloseOnSave as properties.
    ASSERT_TRUE(window.setProperty("FieldEditMode", true));
    ASSERT_TRUE(window.setProperty("CloseOnSave", true));
    window.setProperty("RTFText", QStringLiteral("{\\rtf1 stara}"));
    // ShowModal blocks, so the typing and the save are queued to run inside the window's event
    // loop.
    QTimer::singleShot(0, &window, [&window] {
        TZELTORichEdit *editor = window.frame()->Editor();
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral(" nowa"));
        window.frame()->action(QStringLiteral("actSave"))->trigger();
    });
    // In field-edit mode with CloseOnSave, saving closes the window with mrOk and shows no dialog.
    // The edited note is then read from the RTFText property.
    EXPECT_EQ(window.ShowModal(), mrOk);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
    QTextDocument read;
    ASSERT_TRUE(ReadRtfText(window.property("RTFText").toString(), &read));
    EXPECT_EQ(read.toPlainText(), QStringLiteral("stara nowa"));

    // Esc leaves with Cancel.
    QTimer::singleShot(0, &window, [&window] { QTest::keyClick(&window, Qt::Key_Escape); });
    // The same window can be shown again, and Esc ends it with mrCancel.
    EXPECT_EQ(window.ShowModal(), mrCancel);
}

TEST(RtfEditorWindow, SaveToAFileClosesOnlyWhenItWorked)
{
    TTestDir dir;
    TfrmRTFEditor window;
    window.setCloseOnSave(true);
    window.setRTFText(QStringLiteral("{\\rtf1 list}"));
    // Both saves run inside the modal loop. "brak/list" fails because its directory does not
    // exist, so only the second save closes the window.
    QTimer::singleShot(0, &window, [&window, &dir] {
        // A failed save keeps the window open; the second one closes it.
        DialogSeam::presetFileName(dir.file(QStringLiteral("brak/list")));
        window.frame()->action(QStringLiteral("actSave"))->trigger();
        EXPECT_TRUE(window.isVisible());
        DialogSeam::presetFileName(dir.file(QStringLiteral("list")));
        window.frame()->action(QStringLiteral("actSave"))->trigger();
    });
    // The one error box comes from the failed save, and ".rtf" was added to the second name.
    EXPECT_EQ(window.ShowModal(), mrOk);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("list.rtf"))));
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("Błąd zapisu notatki!"));

    // Open remembers the chosen file's directory for the next open.
    DialogSeam::presetFileName(dir.file(QStringLiteral("list.rtf")));
    window.frame()->action(QStringLiteral("actOpen"))->trigger();
    // InitialDir has no trailing slash while the test directory's path has one, hence the appended
    // '/'.
    EXPECT_EQ(window.frame()->InitialDir() + QLatin1Char('/'), dir.path());
}

TEST(Notepad, PanelLookAndRememberedDirectory)
{
    // The notepad is created three times against the same test directory, standing in for three
    // runs of the program.
    TTestDir dir;
    {
        // By default the window is 456 by 392 and the file panel is hidden.
        TfrmEdytor notepad;
        EXPECT_EQ(notepad.size(), QSize(456, 392));
        EXPECT_FALSE(notepad.FilePanelVisible());
        notepad.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&notepad));
        EXPECT_FALSE(notepad.FilePanel()->isVisible());
        // FilePanelVisible and URL are declared properties; the panel shows once events are
        // processed, with a height of 64, above the editor frame.
        ASSERT_TRUE(notepad.setProperty("FilePanelVisible", true));
        ASSERT_TRUE(notepad.setProperty("URL", QStringLiteral("http://example.invalid/")));
        EXPECT_EQ(notepad.URL(), QStringLiteral("http://example.invalid/"));
        QApplication::processEvents();
        EXPECT_TRUE(notepad.FilePanel()->isVisible());
        EXPECT_EQ(notepad.FilePanel()->height(), 64);
        EXPECT_LT(notepad.FilePanel()->mapTo(&notepad, QPoint()).y(), notepad.frame()->mapTo(&notepad, QPoint()).y());
        EXPECT_TRUE(notepad.FilePanel()->findChild<QLabel *>(QStringLiteral("FileText"))->text().startsWith(
            QStringLiteral("W notatniku zredagujesz proste dokumenty, listy, pisma urzędowe.")));
        const TZELTORichEdit *editor = notepad.frame()->Editor();
        EXPECT_EQ(editor->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(editor->font().pointSize(), 10);
        EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(255, 255, 244));
        // Switched off by default: nothing is remembered.
        DialogSeam::presetFileName(dir.write(QStringLiteral("listy/a.rtf"), "{\\rtf1 a}"));
        // Placement is off here, so this open is not remembered; the next notepad still offers the
        // program directory.
        notepad.frame()->action(QStringLiteral("actOpen"))->trigger();
        notepad.close();
    }
    {
        TfrmEdytor notepad;
        // With placement active, the notepad starts from AppDir when nothing is stored, and the
        // open below records the "listy" directory.
        notepad.setPlacementActive(true);
        notepad.show();
        EXPECT_EQ(notepad.frame()->InitialDir(), AppDir()) << "a missing value gives the program directory";
        DialogSeam::presetFileName(dir.file(QStringLiteral("listy/a.rtf")));
        notepad.frame()->action(QStringLiteral("actOpen"))->trigger();
        notepad.close();
    }
    // After a restart the directory is offered again.
    TfrmEdytor again;
    // A new notepad with placement active offers the directory of the file opened last time.
    again.setPlacementActive(true);
    again.show();
    EXPECT_EQ(again.frame()->InitialDir(), dir.file(QStringLiteral("listy")));
    again.close();
}

TEST(DocumentNoteEditor, EditsTheNoteInFieldEditMode)
{
    QWidget form;
    // The note window is a top-level window of its own even though the editor is created for the
    // form. It comes set to field-edit mode, closing on save, with its placement active.
    TDocumentNoteEditor notes(&form);
    ASSERT_NE(notes.window(), nullptr);
    EXPECT_TRUE(notes.window()->FieldEditMode());
    EXPECT_TRUE(notes.window()->CloseOnSave());
    EXPECT_TRUE(notes.window()->placement()->active());
    EXPECT_TRUE(notes.window()->isWindow());

    QString rtf = QStringLiteral("{\\rtf1 notatka}");
    // Esc makes Edit return false and leaves the passed text untouched.
    QTimer::singleShot(0, notes.window(), [&notes] { QTest::keyClick(notes.window(), Qt::Key_Escape); });
    EXPECT_FALSE(notes.Edit(rtf));
    EXPECT_EQ(rtf, QStringLiteral("{\\rtf1 notatka}"));

    QTimer::singleShot(0, notes.window(), [&notes] {
        TZELTORichEdit *editor = notes.window()->frame()->Editor();
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral(" dopisana"));
        notes.window()->frame()->action(QStringLiteral("actSave"))->trigger();
    });
    // A save makes Edit return true and write the edited RTF back into rtf, with no message box.
    EXPECT_TRUE(notes.Edit(rtf));
    QTextDocument read;
    ASSERT_TRUE(ReadRtfText(rtf, &read));
    EXPECT_EQ(read.toPlainText(), QStringLiteral("notatka dopisana"));
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

// The note editor works from the keyboard alone: Tab types a tab in the note, Ctrl+Tab
// leaves it for the font and size lists, where Tab goes on in reading order and back to
// the note; Esc closes.
TEST(RtfEditorWindow, KeyboardAlone)
{
    // The window is shown and made active so the Tab keys reach the widget that has focus.
    TfrmRTFEditor window;
    window.show();
    QApplication::setActiveWindow(&window);
    TZELTORichEdit *editor = window.frame()->Editor();
    editor->setFocus();
    QApplication::processEvents();
    SaveScreenshot(&window, QStringLiteral("note_editor"));
    // Inside the note, plain Tab types a tab character instead of moving focus.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("\t"));
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // Only the first step uses Ctrl+Tab to leave the note; later plain Tabs walk on, and the walk
    // stops once focus is back in the note or after 10 steps.
    QList<QWidget *> walk{editor};
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, i == 0 ? Qt::ControlModifier : Qt::NoModifier);
        QWidget *now = QApplication::focusWidget();
        if (now == editor)
            break;
        // An editable combo box gives focus to its inner line edit, so the combo itself is
        // recorded to get its name.
        walk << (now && qobject_cast<QComboBox *>(now->parentWidget()) ? now->parentWidget() : now);
    }
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // The reading order begins with the note, then the font name list, then the size list.
    EXPECT_EQ(ControlNames(walk).mid(0, 3),
              (QStringList{QStringLiteral("Editor"), QStringLiteral("FontName"), QStringLiteral("FontSize")}));
    // Esc from the note closes the window.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
