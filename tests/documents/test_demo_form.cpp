// The demo VAT statement installed in data/: opened through a registry entry like the
// catalogue's "customform", typed into, checked for totals, hint and error messages, for
// the way Enter walks its fields, and printed with the script the catalogue names for it.

#include "document_testing.h"

#include "documents/form_categories.h"

#include "common/app_paths.h"
#include "common/user_interface.h"
#include "forms/class_registry.h"
#include "forms/control_value_setter.h"
#include "forms/standard_classes.h"
#include "forms/form_factory.h"
#include "forms/xml_parser.h"
#include "printing/script_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The demo entry's ID. It is used both to register the test's entry and to find the matching
// "customform" element in the catalogue.
const QString kDemoId = QStringLiteral("{B1FF78B0-EF47-4B06-AB8B-AF67AA13B122}");

// ASCII characters go through keyClicks. Other characters such as "ż" have no key code, so they
// are sent as a key event that carries only the text.
void typeText(QWidget *w, const QString &text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClicks(w, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// An attribute of the demo form's "customform" entry in the installed catalogue.
QString catalogueAttribute(const QString &name)
{
    // Reads forms.xml from the application directory. It returns an empty text if the file cannot
    // be loaded, has no "forms" element or holds no entry with the demo's ID.
    TMSXMLParser catalogue;
    catalogue.setFileName(AppDir() + QStringLiteral("forms.xml"));
    if (!catalogue.load() || !catalogue.document())
        return QString();
    for (const auto &node : catalogue.document()->children) {
        const TXmlNode *root = node.get();
        if (!root->isElement(QStringLiteral("forms")))
            continue;
        for (const auto &child : root->children) {
            if (child->isElement(QStringLiteral("customform")) && child->attribute(QStringLiteral("id")) == kDemoId)
                return child->attribute(name);
        }
    }
    return QString();
}

// The texts a recorded run wrote, one list for each page.
QList<QStringList> textsByPage(const QStringList &dump)
{
    // Matches recorded lines of the form: text, two position tokens, then a quoted string. The
    // quoted part is captured.
    static const QRegularExpression text(QStringLiteral(R"re(^text \S+ \S+ "(.*)"$)re"));
    QList<QStringList> pages;
    for (const QString &line : dump) {
        // Each "page" line opens a new list. Text lines seen before the first page have nowhere to
        // go and are dropped.
        if (line.startsWith(QLatin1String("page ")))
            pages.append(QStringList());
        else if (const QRegularExpressionMatch m = text.match(line); m.hasMatch() && !pages.isEmpty())
            pages.last() << m.captured(1).trimmed();
    }
    return pages;
}

class DemoForm : public ::testing::Test
{
protected:
    // Registers the same classes as the application and adds an entry shaped like the catalogue's:
    // a VAT form with its template, rules and help under the application directory. Only the print
    // script is read from the catalogue itself.
    void SetUp() override
    {
        RegisterStandardClasses();
        RegisterBaseForm(&list);
        RegisterCalculatedForms(&list);
        RegisterBankAndYearForms(&list);
        TZeltoFormInfo info;
        info.FormClass = &TVatForm::staticMetaObject;
        info.ID = kDemoId;
        info.Category = QStringLiteral("VAT");
        info.TemplateFile = QStringLiteral("Forms\\zestawienie_vat.xml");
        info.ExpressionFile = QStringLiteral("Forms\\zestawienie_vat.txt");
        info.HelpFile = QStringLiteral("help\\zestawienie_vat.html");
        info.ScriptFile = catalogueAttribute(QStringLiteral("scr"));
        list.RegisterInfo(info);
        factory = std::make_unique<TZeltoFormsFactory>(nullptr, &list);
        factory->setXMLTemplatesDirectory(AppDir() + QStringLiteral("Forms\\"));
        // Stays null if the factory returns something other than a calculated form, which is why
        // each test first asserts form.
        form = qobject_cast<TZeltoCalculatedForm *>(factory->GetFormByID(kDemoId));
    }

    QWidget *field(int n) { return qobject_cast<QWidget *>(form->FindField(n)); }
    QString hint() { return form->ControlValueSetter()->GetControlValue(form->HintControl()); }
    QString errors() { return form->ControlValueSetter()->GetControlValue(form->ErrorControl()); }
    // Return both moves on to the next field and, by leaving the field, triggers recalculation.
    void enter(int n, const QString &text)
    {
        field(n)->setFocus();
        typeText(field(n), text);
        QTest::keyClick(field(n), Qt::Key_Return);
    }

    // Runs a print entry the way the print manager does: every line of the field values
    // becomes the parameter of its number.
    QStringList printRecorded(const QString &script, const QString &fieldValues)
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

    // The factory keeps a pointer to list, so list is declared first and outlives it.
    TZeltoFormList list;
    std::unique_ptr<TZeltoFormsFactory> factory;
    TZeltoCalculatedForm *form = nullptr;
};

TEST_F(DemoForm, IsInstalledAndBuilds)
{
    ASSERT_TRUE(QFileInfo(AppDir() + QStringLiteral("Forms/zestawienie_vat.xml")).isFile()) << "data/ not copied to " << AppDir().toStdString();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Title(), QStringLiteral("Zestawienie VAT za miesiąc"));
    EXPECT_EQ(form->PageCount(), 2);
    EXPECT_EQ(form->Category(), QStringLiteral("VAT"));
    ASSERT_TRUE(form->RuleLines().size() > 20);
    ASSERT_TRUE(field(1) && field(10) && field(31) && field(40));
    // Fresh document: every field empty or zero, month not chosen.
    EXPECT_TRUE(form->GetFieldValues().startsWith(QStringLiteral("1=\r\n2=\r\n3=-1\r\n4=\r\n10=0\r\n")));
}

TEST_F(DemoForm, TypingComputesTotalsHintsAndErrors)
{
    ASSERT_TRUE(form);
    form->show();
    QApplication::setActiveWindow(form);
    QApplication::processEvents();
    ASSERT_TRUE(form->Pages());
    // Help is enabled because the entry names a help file.
    EXPECT_TRUE(form->action(QStringLiteral("actHelp"))->isEnabled());
    // Nothing typed yet: the missing identification is reported.
    EXPECT_TRUE(errors().contains(QStringLiteral("Numer NIP powinien mieć 10 cyfr.")));
    EXPECT_TRUE(errors().contains(QStringLiteral("Podaj nazwę podatnika.")));

    // The NIP typed with dashes still counts as ten digits, so once the name is entered no error
    // remains.
    enter(1, QStringLiteral("123-456-32-18"));
    EXPECT_EQ(QApplication::focusWidget(), field(2));
    EXPECT_EQ(hint(), QStringLiteral("Pełna nazwa firmy albo imię i nazwisko podatnika."));
    enter(2, QStringLiteral("Usługi Żółtowski"));
    EXPECT_EQ(form->GetFieldText(2), QStringLiteral("Usługi Żółtowski"));
    EXPECT_EQ(errors(), QString());

    field(10)->setFocus();
    EXPECT_EQ(hint(), QStringLiteral("Wartość netto sprzedaży ze stawką 23%. Klawisz S otwiera sumator."));
    // Typed with a decimal comma, the amount is stored as 1000.45. With 200 in field 12, field 17
    // becomes 1000.45+200 = 1200.45.
    typeText(field(10), QStringLiteral("1000,45"));
    QTest::keyClick(field(10), Qt::Key_Return);
    enter(12, QStringLiteral("200"));
    EXPECT_EQ(form->GetFieldText(11), QStringLiteral("230.1"));
    EXPECT_EQ(form->GetFieldText(13), QStringLiteral("16"));
    EXPECT_EQ(form->GetFieldText(17), QStringLiteral("1200.45"));
    EXPECT_EQ(form->GetFieldText(18), QStringLiteral("246.1"));
    EXPECT_EQ(form->GetFieldText(40), QStringLiteral("246.1"));

    // Page 2: more input tax than output tax leaves a surplus; a refund needs an account.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(form->Pages()->currentIndex(), 1);
    enter(20, QStringLiteral("100"));
    enter(21, QStringLiteral("300"));
    EXPECT_EQ(form->GetFieldText(40), QStringLiteral("0"));
    // With 20=100 and 21=300, field 41 holds 300 - 246.1 = 53.9, and field 40 drops to 0.
    EXPECT_EQ(form->GetFieldText(41), QStringLiteral("53.9"));
    EXPECT_EQ(errors(), QStringLiteral("Podatek z faktur zakupu (C1) jest większy od ich wartości netto - sprawdź kwoty.\r\n"));
    // Ticking check box 32 adds the bank-account error on top of the C1 one.
    QTest::mouseClick(field(32), Qt::LeftButton, Qt::NoModifier, QPoint(6, field(32)->height() / 2));
    EXPECT_TRUE(errors().contains(QStringLiteral("Podaj numer rachunku do zwrotu.")));

    // The document's state round-trips through its field-values text.
    const QString values = form->GetFieldValues();
    EXPECT_TRUE(values.contains(QStringLiteral("\r\n11=230.1\r\n")));
    // Loading an empty text clears the fields. Reloading the saved text must reproduce it exactly,
    // computed fields included.
    form->LoadFieldValues(QString());
    EXPECT_EQ(form->GetFieldText(2), QString());
    form->LoadFieldValues(values);
    EXPECT_EQ(form->GetFieldValues(), values);
    form->SaveAndClose();
    EXPECT_EQ(form->ModalResult(), mrOk);
}

// Computed fields take no typing, so Enter and the arrows pass over them to the next field
// the user fills in; a click still reaches them.
TEST_F(DemoForm, EnterAndArrowsPassOverComputedFields)
{
    ASSERT_TRUE(form);
    form->show();
    QApplication::setActiveWindow(form);
    QApplication::processEvents();
    ASSERT_TRUE(form->Pages());
    const struct
    {
        int page;
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {0, 10, Qt::Key_Return, 12}, {0, 12, Qt::Key_Return, 14}, {0, 14, Qt::Key_Return, 16},
        {0, 12, Qt::Key_Down, 14},   {0, 14, Qt::Key_Up, 12},     {0, 12, Qt::Key_Up, 10},
        {1, 23, Qt::Key_Return, 32}, {1, 32, Qt::Key_Up, 23},     {1, 20, Qt::Key_Return, 21},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        form->Pages()->setCurrentIndex(c.page);
        field(c.from)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field(c.from));
        QTest::keyClick(field(c.from), c.key);
        QWidget *focused = QApplication::focusWidget();
        EXPECT_EQ(focused, field(c.to)) << (focused ? focused->objectName().toStdString() : std::string("none"));
    }

    // Every stop of a walk through the first page with Enter is a field that takes typing.
    form->Pages()->setCurrentIndex(0);
    field(1)->setFocus();
    QList<QWidget *> stops;
    // Twelve Return presses from field 1 collect the focus stops, including the starting field.
    // Each stop must be a field that takes typing, and none may be a read-only line edit.
    for (int i = 0; i < 12; ++i) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        stops << focused;
        QTest::keyClick(focused, Qt::Key_Return);
    }
    for (int n : {1, 2, 3, 4, 10, 12, 14, 16})
        EXPECT_TRUE(stops.contains(field(n))) << n;
    for (QWidget *w : std::as_const(stops)) {
        const auto *edit = qobject_cast<QLineEdit *>(w);
        EXPECT_FALSE(edit && edit->isReadOnly()) << w->objectName().toStdString();
    }

    QTest::mouseClick(field(18), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), field(18));
    // Nothing has been typed, so the hint built from field 18's value reads 0.
    EXPECT_EQ(hint(), QStringLiteral("Obliczane: podatek należny razem: 0 zł."));
}

TEST_F(DemoForm, PrintsTheWholeStatementOnPlainPaper)
{
    ASSERT_TRUE(form);
    form->show();
    QApplication::processEvents();
    // The print script and the report template, in the catalogue's order.
    ASSERT_EQ(form->PrintPopupMenu()->actions().size(), 2);
    const QAction *entry = form->PrintPopupMenu()->actions().at(0);
    EXPECT_EQ(entry->text(), QStringLiteral("Zestawienie VAT za miesiąc (czysta kartka A4)"));
    const QString report = form->PrintPopupMenu()->actions().at(1)->data().toString();
    EXPECT_TRUE(report.endsWith(QStringLiteral("Druki/zestawienie_vat.fr3"))) << report.toStdString();
    EXPECT_TRUE(QFileInfo(report).isFile()) << report.toStdString();
    const QString script = entry->data().toString();
    ASSERT_TRUE(QFileInfo(script).isFile()) << script.toStdString();

    // A statement as the user fills it in; the form computes the rest before it prints.
    form->LoadFieldValues(QStringLiteral("1=123-456-32-18\r\n2=Usługi Żółtowski\r\n3=4\r\n4=2026\r\n10=1000.45\r\n"
                                         "12=200\r\n16=350\r\n20=100\r\n21=300\r\n32=1\r\n"
                                         "33=12 1020 1055 0000 9402 0123 4567\r\n30=1\r\n31=Pominięta faktura 17/05\\nbez zmian w sprzedaży"));
    // Only the typed fields are loaded, so the totals must be computed before printing.
    form->Recalculate();
    ASSERT_EQ(form->GetFieldText(41), QStringLiteral("53.9"));
    const QList<QStringList> pages = textsByPage(printRecorded(script, form->GetFieldValues()));
    ASSERT_EQ(pages.size(), 2);

    const struct
    {
        int page;
        const char *text;
    } expected[] = {
        {0, "A. Dane podatnika"},  {0, "1. NIP"},         {0, "123-456-32-18"},       {0, "2. Nazwa podatnika"},
        {0, "Usługi Żółtowski"},   {0, "3. Miesiąc"},     {0, "maj"},                 {0, "2026"},
        {0, "Podstawa (netto)"},   {0, "5. Stawka 23%"},  {0, "1 000,45"},            {0, "230,10"},
        {0, "6. Stawka 8%"},       {0, "16,00"},          {0, "8. Stawka 0% i eksport"}, {0, "350,00"},
        {0, "9. Razem sprzedaż"},  {0, "1 550,45"},       {0, "246,10"},
        {1, "123-456-32-18"},      {1, "05.2026"},        {1, "C. Podatek naliczony"}, {1, "C1. Zakupy pozostałe"},
        {1, "100,00"},             {1, "C4. Razem podatek naliczony"}, {1, "300,00"}, {1, "D1. Kwota do wpłaty"},
        {1, "0,00"},               {1, "D2. Nadwyżka do przeniesienia"}, {1, "53,90"},
        {1, "Zwrot nadwyżki na rachunek bankowy"}, {1, "12 1020 1055 0000 9402 0123 4567"},
        {1, "Korekta zestawienia - uzasadnienie:"}, {1, "Pominięta faktura 17/05 bez zmian w sprzedaży"},
    };
    for (const auto &e : expected) {
        const QString text = QString::fromUtf8(e.text);
        EXPECT_TRUE(pages[e.page].contains(text)) << "page " << e.page + 1 << ": " << e.text;
    }
    // Both check boxes are ticked, each once; the settlement stays off the first page.
    // The memo's two lines print as one wrapped text, its line break as a blank.
    EXPECT_EQ(pages[1].count(QStringLiteral("X")), 2);
    // The amount printed with a dot must not appear on page 1.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("53.90")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("X")));
}

// The month is stored as the index of the list; the print names it as the list does.
TEST_F(DemoForm, PrintNamesTheChosenMonth)
{
    ASSERT_TRUE(form);
    // The script path is fixed here instead of being taken from the catalogue; the form is never
    // shown, and its month list serves only as the source of the twelve names.
    const QString script = AppDir() + QStringLiteral("Druki/zestawienie_vat.scr");
    auto *list = qobject_cast<QComboBox *>(field(3));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 12);
    // Index -1 means no month chosen: no month name may print, and neither may a period. For index
    // 0 the period prints as "01.2026".
    for (int index = -1; index < 12; ++index) {
        SCOPED_TRACE(index);
        const QList<QStringList> pages =
            textsByPage(printRecorded(script, QStringLiteral("3=%1\r\n4=2026").arg(index)));
        ASSERT_EQ(pages.size(), 2);
        for (int other = 0; other < 12; ++other)
            EXPECT_EQ(pages[0].contains(list->itemText(other)), other == index) << list->itemText(other).toStdString();
        EXPECT_EQ(pages[1].contains(QStringLiteral("%1.2026").arg(index + 1, 2, 10, QLatin1Char('0'))), index >= 0);
    }
}

} // namespace
