// Field controls: labels, focus colours, note mark, number strip, calculator.

#include "forms/control_value_setter.h"
#include "forms/field_controls.h"
#include "forms/list_controls.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Sends the event straight to the widget, so focus handling runs without an active window or a
// real focus change.
void focusIn(QWidget *w)
{
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

void focusOut(QWidget *w)
{
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

// Reads the Active colour group explicitly, so the result does not depend on whether the test
// window happens to be active.
QColor base(const QWidget *w)
{
    return w->palette().color(QPalette::Active, QPalette::Base);
}

// The label is created on the form, not inside the field, and exists only while the caption is
// non-empty. Clearing the caption deletes it, leaving no QLabel among the form's children.
TEST(FieldLabel, ExistsExactlyWhileItHasACaption)
{
    TForm form;
    auto *f = new TZeltoEdit(&form);
    f->setEditLabel(QStringLiteral("Nazwisko"));
    ASSERT_NE(f->fieldSupport()->label(), nullptr);
    EXPECT_EQ(f->fieldSupport()->label()->parentWidget(), &form);
    EXPECT_EQ(f->fieldSupport()->label()->text(), QStringLiteral("Nazwisko"));
    f->setEditLabel(QString());
    EXPECT_EQ(f->fieldSupport()->label(), nullptr);
    EXPECT_TRUE(form.findChildren<QLabel *>().isEmpty());
}

// The field sits at (100, 50) with size 80×21, and LW and LH come from the label itself because
// its size depends on the font. Left and right labels keep a 3-pixel gap and are centred one pixel
// higher. Bottom labels start at 50 + 21 = 71, and a right label at 100 + 80 + 3 = 183.
TEST(FieldLabel, PositionsFollowTheTable)
{
    TForm form;
    auto *f = new TZeltoEdit(&form);
    form.show();
    f->setGeometry(100, 50, 80, 21);
    f->setEditLabel(QStringLiteral("Etykieta"));
    QLabel *l = f->fieldSupport()->label();
    const int LW = l->width();
    const int LH = l->height();
    struct Case
    {
        Vcl::TEditLabelAlign align;
        QPoint at;
    } cases[] = {
        {Vcl::elTopLeft, {100, 50 - LH}},
        {Vcl::elTopRight, {100 + 80 - LW, 50 - LH}},
        {Vcl::elBottomLeft, {100, 71}},
        {Vcl::elBottomRight, {180 - LW, 71}},
        {Vcl::elLeft, {100 - LW - 3, 50 - 1 + (21 - LH) / 2}},
        {Vcl::elRight, {183, 50 - 1 + (21 - LH) / 2}},
        {Vcl::elRelative, {100 + 7, 50 - 4}},
    };
    // Only elRelative reads these offsets: it places the label 7 right of and 4 above the field's
    // corner. Every other alignment must ignore them.
    f->setEditLabelLeft(7);
    f->setEditLabelTop(-4);
    for (const Case &c : cases) {
        f->setEditLabelAlign(c.align);
        EXPECT_EQ(l->pos(), c.at) << int(c.align);
    }
    // The label follows the field.
    f->setEditLabelAlign(Vcl::elTopLeft);
    // Moving the field to (10, 200) recomputes the label from the new corner, so its y becomes 200
    // − LH.
    f->move(10, 200);
    EXPECT_EQ(l->pos(), QPoint(10, 200 - LH));
}

TEST(FieldLabel, LeftLabelThirteenHighSitsThreeBelowTheTop)
{
    TForm form;
    auto *f = new TZeltoEdit(&form);
    f->setGeometry(100, 50, 80, 21);
    f->setEditLabel(QStringLiteral("L"));
    f->setEditLabelAlign(Vcl::elLeft);
    QLabel *l = f->fieldSupport()->label();
    // Font heights differ between machines; pin the label to 13 pixels.
    l->setFixedHeight(13);
    // Pinning the height does not move the label by itself, so layout is run again by hand: 50 − 1
    // + (21 − 13) / 2 = 53.
    f->fieldSupport()->layoutLabel();
    EXPECT_EQ(l->height(), 13);
    EXPECT_EQ(l->y(), 53);
}

TEST(FieldLabel, FixedWidthWrapsWords)
{
    TForm form;
    auto *f = new TZeltoEdit(&form);
    f->setEditLabel(QStringLiteral("bardzo długi opis pola, który nie zmieści się w jednym wierszu"));
    // A fixed width switches on word wrap, so the long caption grows taller than one line of the
    // label's font instead of wider.
    f->setEditLabelWidth(60);
    QLabel *l = f->fieldSupport()->label();
    EXPECT_EQ(l->width(), 60);
    EXPECT_TRUE(l->wordWrap());
    EXPECT_GT(l->height(), l->fontMetrics().height());
}

TEST(FieldFocus, ColoursAndLabelLight)
{
    TForm form;
    auto *f = new TZeltoEdit(&form);
    f->setEditLabel(QStringLiteral("Pole"));
    QLabel *l = f->fieldSupport()->label();
    // The colour before focus is kept so the test can check that leaving the field restores it
    // exactly, whatever the style's default is.
    const QColor before = l->palette().color(QPalette::WindowText);
    EXPECT_EQ(base(f), QColor(255, 255, 255));
    focusIn(f);
    EXPECT_EQ(base(f), QColor(255, 255, 0)); // $00FFFF is yellow
    // While the field has focus, its label text turns (128, 0, 0).
    EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    focusOut(f);
    EXPECT_EQ(base(f), QColor(255, 255, 255));
    EXPECT_EQ(l->palette().color(QPalette::WindowText), before);
}

TEST(FieldFocus, LinkedFieldsLightOneLabel)
{
    TForm form;
    auto *owner = new TZeltoEdit(&form);
    owner->setEditLabel(QStringLiteral("Adres"));
    auto *a = new TZeltoEdit(&form);
    auto *b = new TZeltoCalcEdit(&form);
    // Neither linked field has a label of its own, and both point at the owner's. Focus in either
    // lights that single label, and focus out returns it to its earlier colour. The loop mixes a
    // plain and a calculator field so both classes take part.
    a->setLinkToControlLabel(owner);
    b->setLinkToControlLabel(owner);
    QLabel *l = owner->fieldSupport()->label();
    const QColor before = l->palette().color(QPalette::WindowText);
    for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(b)}) {
        focusIn(w);
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        focusOut(w);
        EXPECT_EQ(l->palette().color(QPalette::WindowText), before);
    }
}

TEST(FieldFocus, DataBoundEditOnlyChangesColour)
{
    TForm form;
    auto *f = new TZeltoDBEdit(&form);
    f->setEditLabel(QStringLiteral("Baza"));
    QLabel *l = f->fieldSupport()->label();
    const QColor before = l->palette().color(QPalette::WindowText);
    // The data-bound edit still changes its background on focus but leaves its label colour as it
    // was.
    focusIn(f);
    EXPECT_EQ(base(f), QColor(255, 255, 0));
    EXPECT_EQ(l->palette().color(QPalette::WindowText), before);
}

TEST(FieldEnabling, DisabledKeepsTextColour)
{
    TForm form;
    auto *f = new TZeltoEdit(&form);
    // The integer colour keeps red in its low byte. 0x0000FF comes out as (255, 0, 0), and further
    // down 0x00FF00 comes out as green.
    f->tw_font()->setColor(0x0000FF);
    f->setEnabled(false);
    // Disabling swaps the base to a fixed grey. It keeps the font colour as the disabled text
    // colour instead of the style's greyed text.
    EXPECT_EQ(f->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(f->palette().color(QPalette::Disabled, QPalette::Text), QColor(255, 0, 0));
    f->setEnabled(true);
    EXPECT_EQ(base(f), QColor(255, 255, 255));
    // ColorNormal replaces the unfocused white and takes effect at once on an enabled field
    // without focus.
    f->setColorNormal(0x00FF00);
    EXPECT_EQ(base(f), QColor(0, 255, 0));
}

// The three field classes share one event handling; each must pass on moves, resizes,
// parent and visibility changes, focus, enabling and painting to its field support.
TEST(FieldFamily, EveryFieldClassFollowsItsEvents)
{
    // Each field is built through a factory and driven only through QLineEdit and the property
    // system. Each class must therefore expose EditLabel, EditLabelAlign and Commented as
    // properties. setProperty returns false for an unknown name, and the ASSERT then stops that
    // case.
    struct Case
    {
        const char *name;
        std::function<QLineEdit *(QWidget *)> make;
    };
    const Case cases[] = {
        {"TZeltoEdit", [](QWidget *parent) -> QLineEdit * { return new TZeltoEdit(parent); }},
        {"TZeltoCalcEdit", [](QWidget *parent) -> QLineEdit * { return new TZeltoCalcEdit(parent); }},
        {"TZeltoDBEdit", [](QWidget *parent) -> QLineEdit * { return new TZeltoDBEdit(parent); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TForm form;
        form.show();
        QLineEdit *f = c.make(&form);
        f->show();
        ASSERT_TRUE(f->setProperty("EditLabel", QStringLiteral("Pole")));
        QLabel *l = dynamic_cast<IZeltoField *>(f)->fieldSupport()->label();
        ASSERT_NE(l, nullptr);

        f->setGeometry(100, 50, 80, 21);
        // Top-left is the default alignment, so the label's bottom edge meets the field's top at y
        // 50.
        EXPECT_EQ(l->pos(), QPoint(100, 50 - l->height()));
        ASSERT_TRUE(f->setProperty("EditLabelAlign", QVariant::fromValue(Vcl::elBottomLeft)));
        // Bottom-left follows the field's bottom edge: 50 + 30 = 80 after the resize, then 60 + 30
        // = 90 after the move to (120, 60).
        f->resize(80, 30);
        EXPECT_EQ(l->pos(), QPoint(100, 80));
        f->move(120, 60);
        EXPECT_EQ(l->pos(), QPoint(120, 90));

        f->hide();
        EXPECT_TRUE(l->isHidden());
        f->show();
        EXPECT_FALSE(l->isHidden());
        QWidget panel(&form);
        // Reparenting into the panel must move the label to the same parent. setParent hides a
        // widget, so show is called again and the label must reappear with it.
        f->setParent(&panel);
        EXPECT_EQ(l->parentWidget(), &panel);
        f->show();
        EXPECT_FALSE(l->isHidden());

        focusIn(f);
        EXPECT_EQ(base(f), QColor(255, 255, 0));
        focusOut(f);
        EXPECT_EQ(base(f), QColor(255, 255, 255));
        f->setEnabled(false);
        EXPECT_EQ(f->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xD4, 0xD0, 0xC8));
        f->setEnabled(true);

        // The note mark is painted red at the top-left corner, and pixel (1, 1) is enough to tell
        // that each class paints it.
        ASSERT_TRUE(f->setProperty("Commented", true));
        EXPECT_EQ(f->grab().toImage().pixelColor(1, 1), QColor(Qt::red));
    }
}

TEST(FieldCaret, CursorToStartOnEntering)
{
    TForm form;
    auto *f = new TZeltoEdit(&form);
    f->setText(QStringLiteral("123456"));
    // With CursorToStart on, gaining focus puts the caret at 0 with no selection, instead of the
    // usual select-all on tab focus.
    f->setCursorToStart(true);
    form.show();
    QApplication::setActiveWindow(&form);
    f->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f->cursorPosition(), 0);
    EXPECT_FALSE(f->hasSelectedText());
    // The first click after entering also lands at the start; the next one does not.
    QTest::mouseClick(f, Qt::LeftButton, Qt::NoModifier, QPoint(f->width() - 4, f->height() / 2));
    EXPECT_EQ(f->cursorPosition(), 0);
    QTest::mouseClick(f, Qt::LeftButton, Qt::NoModifier, QPoint(f->width() - 4, f->height() / 2));
    EXPECT_EQ(f->cursorPosition(), 6);
}

TEST(FieldPainting, NoteMarkAndNumberStrip)
{
    TForm form;
    auto *f = new TZeltoEdit(&form);
    f->setGeometry(0, 0, 120, 21);
    f->setText(QStringLiteral("WARTOSC"));
    // The tag is set before painting. The strip drawn with CommentedTag is checked only for green
    // pixels, not for its digits.
    Vcl::SetTag(f, 42);
    f->setCommented(true);
    // The sampled points fit a red corner triangle where x + y is at most 5. (4, 1) and (1, 4) are
    // red; (5, 1) and (2, 4) are not.
    QImage plain = f->grab().toImage();
    EXPECT_EQ(plain.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(plain.pixelColor(4, 1), QColor(Qt::red));
    EXPECT_EQ(plain.pixelColor(1, 4), QColor(Qt::red));
    EXPECT_NE(plain.pixelColor(5, 1), QColor(Qt::red));
    EXPECT_NE(plain.pixelColor(2, 4), QColor(Qt::red));

    f->setCommented(false);
    f->setCommentedTag(true);
    QImage strip = f->grab().toImage();
    // Scans the left 20 columns for any pixel whose green beats both red and blue by more than 60,
    // so greys and near-greys do not count.
    bool green = false;
    for (int x = 1; x <= 20; ++x)
        for (int y = 1; y < 20; ++y)
        {
            const QColor c = strip.pixelColor(x, y);
            green = green || (c.green() > c.red() + 60 && c.green() > c.blue() + 60);
        }
    EXPECT_TRUE(green);
    // The strip must also change the image compared with the note-marked one.
    EXPECT_NE(strip, plain);
}

TEST(ListFields, ItemsAsStringRoundTrip)
{
    TZeltoComboBox box;
    // CR LF input gives three items with none selected. Reading back ends every item with CR LF,
    // the last one included, so the result is one break longer than the input.
    box.setItemsAsString(QStringLiteral("jeden\r\ndwa\r\ntrzy"));
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.ItemsAsString(), QStringLiteral("jeden\r\ndwa\r\ntrzy\r\n"));
    EXPECT_EQ(box.ItemIndex(), -1);
    TZeltoListBox list;
    list.setItemsAsString(QStringLiteral("a\nb"));
    EXPECT_EQ(list.count(), 2);
}

TEST(ListFields, ItemsSplitAtEveryKindOfLineBreak)
{
    struct Case
    {
        const char *text;
        QStringList items;
    };
    // A lone CR, a lone LF and a CR LF pair each end one line. In a\r\r\nb the first CR ends a and
    // the CR LF ends an empty line. In a\n\rb, LF then CR are two separate breaks, not one pair.
    const Case cases[] = {
        {"", {}},
        {"a", {QStringLiteral("a")}},
        {"a\r\nb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\nb\rc", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"a\r\r\nb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"a\n\rb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        // A final break makes no extra item; a second one makes an empty one.
        {"a\r\n", {QStringLiteral("a")}},
        {"a\r\n\r\n", {QStringLiteral("a"), QString()}},
        {"\n", {QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TZeltoComboBox box;
        box.setItemsAsString(QString::fromLatin1(c.text));
        EXPECT_EQ(box.items(), c.items);
    }
}

TEST(CalcEdit, ValueReadsWithPointWhateverTheLocale)
{
    // The default locale is process-wide, so it is saved here and restored at the end to keep it
    // from leaking into later tests.
    const QLocale keep;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TZeltoCalcEdit calc;
    calc.setValue(1.5);
    TControlValueSetter s;
    // The Polish locale writes decimals with a comma, yet the value setter must still give a
    // point.
    EXPECT_EQ(s.GetControlValue(&calc), QStringLiteral("1.5"));
    QLocale::setDefault(keep);
}

TEST(CalcEdit, DisplayFormat)
{
    // In the format, a comma asks for thousands grouped with a space, 0 forces a digit and # makes
    // it optional, so #.## with 0.5 drops the leading zero. A result that rounds to zero loses its
    // minus sign, so −0.004 gives 0.00. Text after the digits, such as the currency suffix, is
    // copied as it is.
    struct Case
    {
        const char *format;
        double value;
        const char *text;
    } cases[] = {
        {",0.##", 1234.5, "1 234.5"},
        {",0.00", 1234.5, "1 234.50"},
        {"0.00", -0.004, "0.00"},
        {"0.00", -2.345, "-2.35"},
        {"#.##", 0.5, ".5"},
        {"0", 1234567, "1234567"},
        {"0.00 zł", 3, "3.00 zł"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatDisplayNumber(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text)) << c.format;
}

TEST(CalcEdit, TypingAcceptsNumbersOnly)
{
    TForm form;
    auto *calc = new TZeltoCalcEdit(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    calc->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    calc->clear();
    // The letter is refused and the first comma is taken as the decimal point. The second comma is
    // refused because a point already exists, which gives 12.57.
    QTest::keyClicks(calc, QStringLiteral("12a,5,7"));
    EXPECT_EQ(calc->text(), QStringLiteral("12.57"));
    // Return commits the typed text to Value.
    QTest::keyClick(calc, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(calc->Value(), 12.57);
}

TEST(CalcEdit, ClickKeyOpensTheCalculator)
{
    TForm form;
    auto *calc = new TZeltoCalcEdit(&form);
    calc->setValue(200);
    form.show();
    QApplication::setActiveWindow(&form);
    calc->setFocus();
    QApplication::processEvents();
    // Alt+Down is the default key, and it opens the calculator seeded with the current value 200.
    QTest::keyClick(calc, Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(calc->calculator(), nullptr);
    ASSERT_TRUE(calc->calculator()->isVisible());
    EXPECT_EQ(calc->calculator()->displayText(), QStringLiteral("200"));
    // +10% takes ten percent of the first operand: 200 + 20 = 220. Return closes the calculator
    // and writes the result back.
    QTest::keyClicks(calc->calculator(), QStringLiteral("+10%"));
    QTest::keyClick(calc->calculator(), Qt::Key_Return);
    EXPECT_FALSE(calc->calculator()->isVisible());
    EXPECT_DOUBLE_EQ(calc->Value(), 220);

    // Another key chosen as ClickKey (F4 = $73) opens it too; Alt+Down then does not.
    calc->setClickKey(0x73);
    QTest::keyClick(calc, Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(calc->calculator()->isVisible());
    QTest::keyClick(calc, Qt::Key_F4);
    EXPECT_TRUE(calc->calculator()->isVisible());
    // Escape closes the calculator without writing back, so Value stays 220.
    QTest::keyClick(calc->calculator(), Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(calc->Value(), 220);
}

TEST(Calculator, EngineSequences)
{
    // Keys are typed as characters. C clears, S flips the sign, B removes the last digit, and %
    // takes a percent of the first operand (200 − 20 = 180). Division by zero shows an error text
    // until cleared, and a repeated = with nothing pending leaves the display alone.
    struct Case
    {
        const char *keys;
        const char *display;
    } cases[] = {
        {"12+3=", "15"},
        {"2*3+4=", "10"},
        {"10/4=", "2.5"},
        {"1/0=", "Błąd"},
        {"1/0=C5", "5"},
        {"7S", "-7"},
        {"123B", "12"},
        {"0.5+.25=", "0.75"},
        {"200-10%=", "180"},
        {"5==", "5"},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh engine, and clear() puts it into its starting state before the
        // keys are pressed.
        TCalculatorEngine e;
        e.clear();
        for (const QChar ch : QString::fromUtf8(c.keys))
            e.press(ch);
        EXPECT_EQ(e.display(), QString::fromUtf8(c.display)) << c.keys;
    }
}

} // namespace

// Sorted lists read in the order of the Polish alphabet, upper and lower case alike,
// whether the list arrives before or after the switch.
TEST(SortedLists, FollowThePolishAlphabet)
{
    const QLocale keep;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const QString items = QStringLiteral("Łódź\r\nzabrze\r\nLublin\r\nĄczewo\r\nbytom\r\nAugustów\r\nŚrem\r\nSopot");
    // A comes before Ą, L before Ł and S before Ś, and case is ignored, so bytom sits between
    // Ączewo and Lublin.
    const QStringList expected{QStringLiteral("Augustów"), QStringLiteral("Ączewo"), QStringLiteral("bytom"),
                               QStringLiteral("Lublin"),   QStringLiteral("Łódź"),   QStringLiteral("Sopot"),
                               QStringLiteral("Śrem"),     QStringLiteral("zabrze")};
    // Both orders are tried. Sorting must reorder items already present and must also place items
    // that arrive after it was switched on.
    for (const bool sortedFirst : {true, false}) {
        SCOPED_TRACE(sortedFirst ? "sorted, then the items" : "the items, then sorted");
        TComboBox combo;
        TListBox list;
        if (sortedFirst) {
            combo.setSorted(true);
            list.setSorted(true);
        }
        combo.setItems(items);
        list.setItems(items);
        if (!sortedFirst) {
            combo.setSorted(true);
            list.setSorted(true);
        }
        EXPECT_EQ(combo.items(), expected);
        // The list box gives its items as one text, which is split here for the comparison.
        EXPECT_EQ(Vcl::SplitLines(list.Items()), expected);
        EXPECT_TRUE(list.Sorted());
    }
    QLocale::setDefault(keep);
}
