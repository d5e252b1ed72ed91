/*
 * Tests how object properties are saved to and loaded from an INI-style store file, the
 * configuration defaults, the command-line switch lookups, the message-box captions and the Polish
 * locale setup. TSample gives TComponentSaver one Qt property of each kind it handles; the saver
 * needs a store file, a component and a key before SaveToRegistry or LoadFromRegistry do anything.
 * DialogSeam records each box instead of showing it and answers with a preset value, so tests can
 * demand that failures stay silent. Command-line parameters and test mode are process-wide, and
 * the tests set them back after use.
 */
#include "common/app_paths.h"
#include "common/component_saver.h"
#include "common/user_interface.h"
#include "common/registry.h"
#include "common/switches.h"
#include "test_support.h"
#include "common/configuration.h"
#include "common/polish_locale.h"
#include "common/shared_routines.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace configtest {

// One Qt property per value kind the saver handles: int, bool, double, string, enum, flags, object
// pointer and 64-bit integer. The properties are declared under private, but the meta-object still
// lists them; the fields are public so tests set and read them directly.
class TSample : public QObject
{
    Q_OBJECT
public:
    enum TAlign { alNone, alTop, alClient };
    // Q_ENUM gives the saver the value names, so Align is stored as "alClient" rather than as a
    // number.
    Q_ENUM(TAlign)
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
    // The flag values are powers of two so they combine; the saver writes a set as a bracketed
    // list such as "[fsBold,fsUnderline]".
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

private:
    // The capitalised property names, not the field names, become the keys in the store, as Count=
    // for count; the Partner object pointer is never written, as the first test checks.
    Q_PROPERTY(int Count MEMBER count)
    Q_PROPERTY(bool Visible MEMBER visible)
    Q_PROPERTY(double Ratio MEMBER ratio)
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(TAlign Align MEMBER align)
    Q_PROPERTY(TFontStyles Style READ getStyle WRITE setStyle)
    Q_PROPERTY(QObject *Partner MEMBER partner)
    Q_PROPERTY(qlonglong Big MEMBER big)

public:
    int count = 0;
    bool visible = false;
    double ratio = 0;
    QString caption;
    TAlign align = alNone;
    TFontStyles style;
    QObject *partner = nullptr;
    qlonglong big = 0;
    TFontStyles getStyle() const { return style; }
    void setStyle(TFontStyles s) { style = s; }
};
// Declares operator| for the flag enum, so fsBold | fsUnderline yields a TFontStyles.
Q_DECLARE_OPERATORS_FOR_FLAGS(TSample::TFontStyles)

} // namespace configtest

using configtest::TSample;

namespace {

// Gives an empty string when the file cannot be opened, so a missing store fails the contains()
// checks instead of stopping the test.
QString readStore(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(ComponentSaver, WritesSimplePropertiesSortedAndReadsThemBack)
{
    TTestDir dir;
    const QString store = dir.file(QStringLiteral("registry.ini"));
    TSample a;
    a.setObjectName(QStringLiteral("sample"));
    a.count = -42;
    a.visible = true;
    a.ratio = 2.5;
    // Quotes, Polish letters and a CRLF inside the caption must come back unchanged.
    a.caption = QStringLiteral("Zażółć \"gęślą\"\r\ndruga");
    a.align = TSample::alClient;
    a.style = TSample::fsBold | TSample::fsUnderline;
    // 2 to the 40th needs more than 32 bits, so Big goes through the 64-bit path.
    a.big = 1LL << 40;
    TComponentSaver saver;
    saver.setStoreFile(store);
    saver.setComponent(&a);
    saver.setRegistryKey(QStringLiteral("Software\\Zelto\\Test"));
    // The key is reported with a leading backslash added, while the section in the file, checked
    // below, has none; the loader gets the backslashed form and still finds the same section.
    EXPECT_EQ(saver.RegistryKey(), QStringLiteral("\\Software\\Zelto\\Test"));
    // Without this the object name would be stored as Name=, as the next test shows.
    saver.setSaveComponentName(false);
    ASSERT_TRUE(saver.SaveToRegistry());

    const QString text = readStore(store);
    EXPECT_TRUE(text.contains(QStringLiteral("[Software\\Zelto\\Test]")));
    // Keys follow alphabetical order: each key's offset in the text must exceed the one before it.
    const QStringList order = {QStringLiteral("Align="), QStringLiteral("Big="), QStringLiteral("Caption="), QStringLiteral("Count="),
                               QStringLiteral("Ratio="), QStringLiteral("Style="), QStringLiteral("Visible=")};
    int last = -1;
    for (const QString &key : order) {
        const int at = text.indexOf(key);
        EXPECT_GT(at, last) << key.toStdString();
        last = at;
    }
    // Values are quoted, booleans as True, enums and flags by name, doubles in their short form.
    EXPECT_TRUE(text.contains(QStringLiteral("Visible=\"True\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Align=\"alClient\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Style=\"[fsBold,fsUnderline]\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ratio=\"2.5\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("Partner")));
    EXPECT_FALSE(text.contains(QStringLiteral("\nName=")));

    TSample b;
    TComponentSaver loader;
    loader.setStoreFile(store);
    loader.setComponent(&b);
    loader.setRegistryKey(QStringLiteral("\\Software\\Zelto\\Test"));
    ASSERT_TRUE(loader.LoadFromRegistry());
    EXPECT_EQ(b.count, -42);
    EXPECT_TRUE(b.visible);
    EXPECT_DOUBLE_EQ(b.ratio, 2.5);
    EXPECT_EQ(b.caption, a.caption);
    EXPECT_EQ(b.align, TSample::alClient);
    EXPECT_EQ(b.style, a.style);
    EXPECT_EQ(b.big, a.big);
}

TEST(ComponentSaver, SaveAndExcludedListsAndTheName)
{
    TTestDir dir;
    const QString store = dir.file(QStringLiteral("registry.ini"));
    TSample a;
    a.setObjectName(QStringLiteral("cfg"));
    TComponentSaver saver;
    saver.setStoreFile(store);
    saver.setComponent(&a);
    saver.setRegistryKey(QStringLiteral("K1"));
    // Excluded names match after trimming and regardless of case: " count " drops Count and
    // "ratio" drops Ratio. The object name is written as Name= because the name switch is left on.
    saver.setExcludedProperties({QStringLiteral(" count "), QStringLiteral("ratio")});
    ASSERT_TRUE(saver.SaveToRegistry());
    QString text = readStore(store);
    EXPECT_TRUE(text.contains(QStringLiteral("Name=\"cfg\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("Count=")));
    EXPECT_FALSE(text.contains(QStringLiteral("Ratio=")));

    saver.setRegistryKey(QStringLiteral("K2"));
    saver.setSaveProperties({QStringLiteral("Count")}); // wins over the excluded list
    ASSERT_TRUE(saver.SaveToRegistry());
    // Reading the section directly shows that a save list leaves only its own entries; not even
    // Name= is written under K2.
    TRegistry reg(store);
    ASSERT_TRUE(reg.openKeyReadOnly(QStringLiteral("K2")));
    EXPECT_EQ(reg.valueNames(), QStringList{QStringLiteral("Count")});
}

TEST(ComponentSaver, NothingWithoutKeyOrComponentAndForgetsDestroyedComponents)
{
    TTestDir dir;
    TComponentSaver saver;
    saver.setStoreFile(dir.file(QStringLiteral("r.ini")));
    // Both calls fail until a component and a key are set. Deleting the component clears the
    // saver's pointer, so later calls fail, and none of the failed calls creates the store file.
    EXPECT_FALSE(saver.SaveToRegistry());
    auto *a = new TSample;
    saver.setComponent(a);
    EXPECT_FALSE(saver.SaveToRegistry()); // no key
    saver.setRegistryKey(QStringLiteral("K"));
    delete a;
    EXPECT_EQ(saver.Component(), nullptr);
    EXPECT_FALSE(saver.SaveToRegistry());
    EXPECT_FALSE(saver.LoadFromRegistry());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("r.ini"))));
}

TEST(ComponentSaver, BadValuesKeepThePreviousValue)
{
    TTestDir dir;
    // Every stored value but the caption is unusable: "12x" is no integer, yes no boolean,
    // alMiddle no enum name, "1,5" has a comma, and fsNone spoils the whole flag list. Those
    // properties keep their earlier values, the unknown key is ignored, an unquoted value is taken
    // as it stands, and the load still reports true without a box.
    const QString store = dir.write(QStringLiteral("registry.ini"),
                                    "[K]\nCount=\"12x\"\nVisible=yes\nAlign=alMiddle\nRatio=\"1,5\"\nCaption=plain text\nUnknown=1\n"
                                    "Style=\"[fsItalic,fsNone]\"\n");
    TSample s;
    s.count = 3;
    s.visible = true;
    s.ratio = 9;
    s.align = TSample::alTop;
    s.style = TSample::fsBold;
    TComponentSaver saver;
    saver.setStoreFile(store);
    saver.setComponent(&s);
    saver.setRegistryKey(QStringLiteral("K"));
    EXPECT_TRUE(saver.LoadFromRegistry());
    EXPECT_EQ(s.count, 3);
    EXPECT_TRUE(s.visible);
    EXPECT_DOUBLE_EQ(s.ratio, 9);
    EXPECT_EQ(s.align, TSample::alTop);
    EXPECT_EQ(s.style, TSample::TFontStyles(TSample::fsBold));
    EXPECT_EQ(s.caption, QStringLiteral("plain text"));
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

TEST(ComponentSaver, AnUnwritableStoreGivesFalseWithoutBoxes)
{
    TSample s;
    TComponentSaver saver;
    // Files cannot be created under /proc, so both calls fail, again without a box.
    saver.setStoreFile(QStringLiteral("/proc/papyra-no/registry.ini"));
    saver.setComponent(&s);
    saver.setRegistryKey(QStringLiteral("K"));
    EXPECT_FALSE(saver.SaveToRegistry());
    EXPECT_FALSE(saver.LoadFromRegistry());
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

TEST(VarkoConfig, DefaultsWhenNothingIsStored)
{
    TTestDir dir;
    // A null parent and a store file that does not exist yet: every getter gives its default, the
    // database path being the program directory.
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    EXPECT_EQ(config.LDGPath(), TVarkoConfig::defaultLDGPath());
    EXPECT_EQ(config.LDGPL(), 1);
    EXPECT_FALSE(config.ConfirmCancelDocument());
    EXPECT_FALSE(config.OnClickExpandIsCool());
    EXPECT_FALSE(config.SelectCompanyNag());
    EXPECT_EQ(config.DatabasePath(), AppDir());
    EXPECT_EQ(config.ServerName(), QString());
    EXPECT_EQ(config.DatabaseUser(), QStringLiteral("sysdba"));
    EXPECT_EQ(config.DatabasePassword(), QStringLiteral("bluecrane"));
    EXPECT_FALSE(config.UseLDGZX());
    EXPECT_EQ(config.SortBy(), 0);
    EXPECT_TRUE(config.DatabaseCommon());
    EXPECT_EQ(config.Oktan2KPath(), QString());
}

TEST(VarkoConfig, StoredValuesAndTheirEmptyDefaults)
{
    TTestDir dir;
    const QString store = dir.write(QStringLiteral("registry.ini"),
                                    "[Software\\Zelto\\Varko\\Config]\nLDGPL=\"0\"\nLDGPath=\"\"\nDatabaseCommon=\"False\"\n"
                                    "DatabaseUser=\"ksiegowa\"\nSortBy=\"2\"\nUseLDGZX=\"True\"\nServerName=\"srv\"\n");
    TVarkoConfig config(nullptr, store);
    // A stored 0 for LDGPL and an empty LDGPath both read as the defaults, while the other stored
    // values are taken; the password, not stored, keeps its default.
    EXPECT_EQ(config.LDGPL(), 1);
    EXPECT_EQ(config.LDGPath(), TVarkoConfig::defaultLDGPath());
    EXPECT_FALSE(config.DatabaseCommon());
    EXPECT_EQ(config.DatabaseUser(), QStringLiteral("ksiegowa"));
    EXPECT_EQ(config.DatabasePassword(), QStringLiteral("bluecrane"));
    EXPECT_EQ(config.SortBy(), 2);
    EXPECT_EQ(config.ServerName(), QStringLiteral("srv"));
}

TEST(VarkoConfig, SaveAndLoadRoundTripWithoutTheName)
{
    TTestDir dir;
    const QString store = dir.file(QStringLiteral("registry.ini"));
    {
        // The first config lives in its own block and is destroyed before the second one reads the
        // store.
        TVarkoConfig config(nullptr, store);
        config.setObjectName(QStringLiteral("VarkoConfig"));
        config.setLDGPath(QStringLiteral("/dane/ldg"));
        config.setLDGPL(2);
        config.setSortBy(1);
        config.setConfirmCancelDocument(true);
        config.setDatabasePassword(QStringLiteral("tajne hasło "));
        config.SelectCompanyDirectory(QStringLiteral("/dane/ldg/firma1"));
        ASSERT_TRUE(config.Save());
    }
    // The object name is not written although it is set, and the selected company directory is not
    // written at all, so it comes back empty.
    EXPECT_FALSE(readStore(store).contains(QStringLiteral("\nName=")));
    EXPECT_FALSE(readStore(store).contains(QStringLiteral("firma1")));
    TVarkoConfig again(nullptr, store);
    EXPECT_EQ(again.LDGPath(), QStringLiteral("/dane/ldg"));
    EXPECT_EQ(again.LDGPL(), 2);
    EXPECT_EQ(again.SortBy(), 1);
    EXPECT_TRUE(again.ConfirmCancelDocument());
    // The trailing space and the Polish letter of the password survive the round trip.
    EXPECT_EQ(again.DatabasePassword(), QStringLiteral("tajne hasło "));
    EXPECT_EQ(again.CompanyDirectory(), QString());
}

TEST(VarkoConfig, AMalformedStoreGivesTheDefaults)
{
    TTestDir dir;
    // The section header lacks its closing bracket, and the SortBy line under it is not taken, so
    // the defaults remain.
    const QString store = dir.write(QStringLiteral("registry.ini"), "\x01\x02garbage[[[\n=\n[Software\\Zelto\\Varko\\Config\nSortBy=5\n");
    TVarkoConfig config(nullptr, store);
    EXPECT_EQ(config.SortBy(), 0);
    EXPECT_EQ(config.LDGPL(), 1);
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
}

TEST(VarkoConfig, SelectCompanyDirectoryRaisesTheEvent)
{
    TTestDir dir;
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("r.ini")));
    config.SelectCompanyDirectory(QStringLiteral("/a")); // no handler attached: nothing happens
    QStringList seen;
    // The handler runs after the directory is set, so it sees the new value; choosing a directory
    // leaves the company name as it was.
    config.OnSelectDirectory = [&] { seen << config.CompanyDirectory(); };
    config.setCompanyName(QStringLiteral("Firma"));
    config.SelectCompanyDirectory(QStringLiteral("/ldg/f2"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("/ldg/f2")});
    EXPECT_EQ(config.CompanyName(), QStringLiteral("Firma"));
}

TEST(Switches, TheFirstParameterContainingTheTextDecides)
{
    struct Case { QStringList params; const char *sw; bool present; };
    // The first parameter containing the switch, ignoring case, decides, and it counts only if it
    // equals the switch: "/ldgx" before "/LDG" hides the exact match, while for "/TESTMODE" the
    // parameter "/test" does not contain it, so "/testmode" decides.
    const Case cases[] = {
        {{QStringLiteral("/ldg")}, "/LDG", true},
        {{QStringLiteral("/LDGX")}, "/LDG", false},
        {{QStringLiteral("/ldgx"), QStringLiteral("/LDG")}, "/LDG", false},
        {{QStringLiteral("/LDG"), QStringLiteral("/ldgx")}, "/LDG", true},
        {{QStringLiteral("/TESTMODE")}, "/TEST", false},
        {{QStringLiteral("/test"), QStringLiteral("/testmode")}, "/TEST", true},
        {{QStringLiteral("/test"), QStringLiteral("/testmode")}, "/TESTMODE", true},
        {{}, "/LDG", false},
    };
    for (const Case &c : cases) {
        SetCommandLineParameters(c.params);
        EXPECT_EQ(SwitchPresent(QString::fromLatin1(c.sw)), c.present) << c.params.join(QLatin1Char(' ')).toStdString() << " " << c.sw;
    }
    SetCommandLineParameters({QStringLiteral("/forms:/home/Ja/Katalog.xml "), QStringLiteral("/Database:  biuro.gdb")});
    // FindSwitch gives the whole parameter in capitals, trailing space included; SwitchValue cuts
    // off the switch and trims, so "/Database:  biuro.gdb" gives "BIURO.GDB", and a switch that no
    // parameter holds gives an empty string.
    EXPECT_EQ(FindSwitch(QStringLiteral("/FORMS:")), QStringLiteral("/FORMS:/HOME/JA/KATALOG.XML "));
    EXPECT_EQ(SwitchValue(QStringLiteral("/FORMS:")), QStringLiteral("/HOME/JA/KATALOG.XML"));
    EXPECT_EQ(SwitchValue(QStringLiteral("/DATABASE:")), QStringLiteral("BIURO.GDB"));
    EXPECT_EQ(SwitchValue(QStringLiteral("/LDG")), QString());
    // Parameters are process-wide, so they are cleared for the tests that follow.
    SetCommandLineParameters({});
}

TEST(Switches, TraceStartupOnlyInTestMode)
{
    SetTestMode(false);
    TraceStartup(QStringLiteral("stage 1"));
    EXPECT_TRUE(DialogSeam::shownBoxes().isEmpty());
    SetTestMode(true);
    // The answer is preset so the recorded box returns at once.
    DialogSeam::presetBoxAnswer(mrOk);
    TraceStartup(QStringLiteral("stage 2"));
    // Test mode is switched off before the asserts, so an early return from ASSERT_EQ still leaves
    // it off.
    SetTestMode(false);
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].kind, bkInformation);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, QStringLiteral("stage 2"));
    EXPECT_EQ(DialogSeam::shownBoxes()[0].caption, QStringLiteral("PASSED SUCCESFULLY:"));
}

TEST(Dialogs, ShowBoxCaptionsAndPresetAnswers)
{
    // The preset answer is what the yes/no box returns. Boxes shown without a caption get one from
    // their kind, and a given caption replaces it.
    DialogSeam::presetBoxAnswer(mrYes);
    EXPECT_EQ(ShowBox(bkYesNo, QStringLiteral("Usunąć?")), 6);
    EXPECT_EQ(ShowBox(bkError, QStringLiteral("x")), mrOk); // no window library here: OK
    ShowBox(bkWarning, QStringLiteral("y"), QStringLiteral("Własny"));
    const auto &shown = DialogSeam::shownBoxes();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(shown[1].caption, QStringLiteral("Błąd!"));
    EXPECT_EQ(shown[2].caption, QStringLiteral("Własny"));
    EXPECT_EQ(BoxCaption(0), QStringLiteral("Informacje"));
    EXPECT_EQ(BoxCaption(4), QStringLiteral("Uwaga!"));
}

#include "test_configuration.moc"

// Whatever the system is set to (the C locale of LANG=C, or a Polish one that writes a
// decimal comma), the program shows Polish names and sorts in the Polish order, while every
// number it writes to a file, the database or the registry keeps the point.
TEST(PolishLocale, NamesAndOrderArePolishWhileWrittenNumbersKeepThePoint)
{
    // The current default QLocale is kept, and the guard restores it and the C library's C locale
    // however the test ends, skips included.
    const QLocale keep;
    const auto restore = qScopeGuard([&] {
        QLocale::setDefault(keep);
        std::setlocale(LC_ALL, "C");
    });
    TTestDir dir;
    for (const char *system : {"C", "pl_PL.UTF-8"}) {
        SCOPED_TRACE(system);
        // A system without the locale skips the test rather than passing on the C case alone.
        if (!std::setlocale(LC_ALL, system))
            SKIP_FOR_MISSING_PACKAGE() << "the locale " << system
                                       << " is not generated (scripts/install-deps: locales, locale-gen)";
        // Resetting the default to the C locale first means the Polish names can only come from
        // InstallPolishLocale, not from the previous pass.
        QLocale::setDefault(QLocale::c());
        InstallPolishLocale();

        const QLocale locale;
        // The standalone month name is in the nominative, while a date format uses the genitive,
        // "marca" for March.
        EXPECT_EQ(locale.standaloneMonthName(1), QStringLiteral("styczeń"));
        EXPECT_EQ(locale.toString(QDate(2007, 3, 5), QStringLiteral("d MMMM yyyy, dddd")),
                  QStringLiteral("5 marca 2007, poniedziałek"));
        QStringList names{QStringLiteral("Łódź"), QStringLiteral("Zabrze"), QStringLiteral("Lublin"),
                          QStringLiteral("Ączewo"), QStringLiteral("Bytom"), QStringLiteral("Augustów")};
        // Locale-aware comparison puts Ą right after A and Ł after L, where plain code-point order
        // would put both after Z.
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
        EXPECT_EQ(names, (QStringList{QStringLiteral("Augustów"), QStringLiteral("Ączewo"), QStringLiteral("Bytom"),
                                      QStringLiteral("Lublin"), QStringLiteral("Łódź"), QStringLiteral("Zabrze")}));

        // The C library's conversions, which the database client and other libraries use.
        char printed[32];
        // With the system locale set to Polish just before, a point here shows that
        // InstallPolishLocale leaves the C library formatting and parsing numbers with a point.
        std::snprintf(printed, sizeof printed, "%.2f", 1234.5);
        EXPECT_STREQ(printed, "1234.50");
        EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
        // The program's own number texts: amounts in importer lines and field values, and
        // numbers in the registry.
        EXPECT_EQ(FormatAmount(1234.5), QStringLiteral("1234.50"));
        EXPECT_EQ(FloatToText(2.5), QStringLiteral("2.5"));
        TSample sample;
        sample.ratio = 2.5;
        TComponentSaver saver;
        saver.setStoreFile(dir.file(QStringLiteral("registry.ini")));
        saver.setComponent(&sample);
        saver.setRegistryKey(QStringLiteral("Software\\Zelto\\Test"));
        // The store gets Ratio with a point and reads it back into the zeroed field.
        ASSERT_TRUE(saver.SaveToRegistry());
        EXPECT_TRUE(readStore(dir.file(QStringLiteral("registry.ini"))).contains(QStringLiteral("Ratio=\"2.5\"")));
        sample.ratio = 0;
        ASSERT_TRUE(saver.LoadFromRegistry());
        EXPECT_EQ(sample.ratio, 2.5);
    }
}

// The windows Qt draws for the program speak Polish: standard buttons and the context
// menu of an edit field.
TEST(PolishLocale, QtsOwnTextsArePolish)
{
    // Skipped when Qt's Polish translations cannot be installed.
    if (!InstallQtPolishTranslations(*QCoreApplication::instance()))
        SKIP_FOR_MISSING_PACKAGE() << "Qt's Polish translations are not installed (qt6-translations-l10n)";
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Tak"));
    QLineEdit edit;
    // createStandardContextMenu hands ownership of the menu to the caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("&Cofnij"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Zaznacz wszystko"))) << texts.join(u'|').toStdString();
}
