// The list query, line by line, for the filter combinations the list and search views use.

#include "storage_test_support.h"

#include "common/switches.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the inputs of the list query and the exact lines it must produce. The name
// becomes the test's suffix, so each must be unique and usable as a test name.
struct TQueryCase
{
    const char *name;
    // Only when this is true and dontFilter is false does the query get a company condition; an
    // empty company is then written as 'DEFAULT'.
    bool common;
    bool dontFilter;
    QString company;
    QString formID;
    QString category;
    QDate from;
    QDate to;
    QString search;
    // The cases show 0 sorting by Description1,Description2, 1 by EditDate and 2 by
    // Category,EditDate, while 7 and -1 add no ORDER BY line.
    int sortBy;
    QStringList expected;
};

// Turns a UTF-8 literal into a QString so the table rows stay short.
QString L(const char *text)
{
    return QString::fromUtf8(text);
}

class FormsQuery : public ::testing::TestWithParam<TQueryCase>
{
};

// Each case gets its own directory and configuration file, so the common-database and sort
// settings of one case cannot reach the next.
TEST_P(FormsQuery, BuildsTheLines)
{
    const TQueryCase &c = GetParam();
    TTestDir dir;
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    config.setDatabaseCommon(c.common);
    config.setSortBy(c.sortBy);
    TFormsDatabase db(nullptr, &config);
    db.setDontFilterByCompany(c.dontFilter);
    db.setCurrentCompanyCode(c.company);
    // The category is set before the form ID because setting a category clears the form ID. In
    // this order both stay set, so FormTypeWinsOverCategory tests the query builder's own choice.
    db.SetCategoryFilter(c.category);
    db.SetFormIDFilter(c.formID);
    db.setDateFrom(c.from);
    db.setDateTo(c.to);
    db.setSearchText(c.search);
    // Comparing whole lists checks that each condition is its own entry, joined by separate "AND"
    // entries in the order company, form or category, lower date, upper date, text.
    EXPECT_EQ(db.BuildListQuery(), c.expected);
}

// The first line of every expected query.
const QString kSelect = QStringLiteral("SELECT * from Forms");

// Dates are written dd.MM.yyyy, an invalid date drops its bound, the text is searched in all three
// descriptions, and every apostrophe in a value is doubled.
INSTANTIATE_TEST_SUITE_P(
    Lines, FormsQuery,
    ::testing::Values(
        TQueryCase{"NoFiltersSortByDate", false, false, {}, {}, {}, {}, {}, {}, 1,
                   {kSelect, L("ORDER BY EditDate")}},
        TQueryCase{"CommonDatabaseDefaultCompanyAndFormType", true, false, {}, L("{F-1}"), {}, {}, {}, {}, 0,
                   {kSelect, L("WHERE"), L("(CompanyCode='DEFAULT')"), L("AND"), L("(FormID='{F-1}')"),
                    L("ORDER BY Description1,Description2")}},
        TQueryCase{"FormTypeWinsOverCategory", false, false, {}, L("{F-1}"), L("PIT"), {}, {}, {}, 2,
                   {kSelect, L("WHERE"), L("(FormID='{F-1}')"), L("ORDER BY Category,EditDate")}},
        TQueryCase{"CategoryOnly", false, false, {}, {}, L("VAT"), {}, {}, {}, 7,
                   {kSelect, L("WHERE"), L("(Category='VAT')")}},
        TQueryCase{"DontFilterByCompany", true, true, L("FIRMA1"), {}, L("VAT"), {}, {}, {}, 1,
                   {kSelect, L("WHERE"), L("(Category='VAT')"), L("ORDER BY EditDate")}},
        TQueryCase{"EverythingInOrder", true, false, L("FIRMA1"), L("{F-1}"), {}, QDate(2007, 3, 5),
                   QDate(2007, 12, 31), L("Kowal"), 0,
                   {kSelect, L("WHERE"), L("(CompanyCode='FIRMA1')"), L("AND"), L("(FormID='{F-1}')"), L("AND"),
                    L("(EditDate>='05.03.2007')"), L("AND"), L("(EditDate<='31.12.2007')"), L("AND"),
                    L("((Description1 CONTAINING 'Kowal') OR (Description2 CONTAINING 'Kowal') OR "
                      "(Description3 CONTAINING 'Kowal'))"),
                    L("ORDER BY Description1,Description2")}},
        TQueryCase{"OnlyUpperDateBound", false, false, {}, {}, {}, {}, QDate(2006, 1, 2), {}, 1,
                   {kSelect, L("WHERE"), L("(EditDate<='02.01.2006')"), L("ORDER BY EditDate")}},
        TQueryCase{"ApostrophesDoubled", true, false, L("O'K"), L("{it's}"), {}, {}, {}, L("O'Brien"), 1,
                   {kSelect, L("WHERE"), L("(CompanyCode='O''K')"), L("AND"), L("(FormID='{it''s}')"), L("AND"),
                    L("((Description1 CONTAINING 'O''Brien') OR (Description2 CONTAINING 'O''Brien') OR "
                      "(Description3 CONTAINING 'O''Brien'))"),
                    L("ORDER BY EditDate")}},
        TQueryCase{"UnknownSortAddsNoOrder", false, false, {}, {}, {}, {}, {}, {}, -1, {kSelect}}),
    [](const ::testing::TestParamInfo<TQueryCase> &info) { return std::string(info.param.name); });

// Setting a category empties the form ID filter, but setting a form ID keeps the category.
// ClearFilters then empties the form, category and text filters and invalidates both dates.
TEST(FormsFilters, CategoryClearsFormTypeButNotTheOtherWayRound)
{
    TTestDir dir;
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    TFormsDatabase db(nullptr, &config);
    db.SetFormIDFilter(QStringLiteral("{F}"));
    db.SetCategoryFilter(QStringLiteral("PIT"));
    EXPECT_EQ(db.FormIDFilter(), QString());
    EXPECT_EQ(db.CategoryFilter(), QStringLiteral("PIT"));
    db.SetFormIDFilter(QStringLiteral("{F}"));
    EXPECT_EQ(db.CategoryFilter(), QStringLiteral("PIT"));
    EXPECT_EQ(db.FormIDFilter(), QStringLiteral("{F}"));

    db.setSearchText(QStringLiteral("x"));
    db.setDateFrom(QDate(2007, 1, 1));
    db.setDateTo(QDate(2007, 2, 1));
    db.ClearFilters();
    EXPECT_TRUE(db.FormIDFilter().isEmpty());
    EXPECT_TRUE(db.CategoryFilter().isEmpty());
    EXPECT_TRUE(db.SearchText().isEmpty());
    EXPECT_FALSE(db.DateFrom().isValid());
    EXPECT_FALSE(db.DateTo().isValid());
}

// The sort order is changed in the configuration after the module is built, and the next query
// follows it. It can also be read through the Qt property "SortBy".
TEST(FormsFilters, SortOrderIsReadFromTheConfigurationEachTime)
{
    TTestDir dir;
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    config.setDatabaseCommon(false);
    TFormsDatabase db(nullptr, &config);
    config.setSortBy(2);
    EXPECT_EQ(db.SortBy(), 2);
    EXPECT_EQ(db.BuildListQuery().last(), QStringLiteral("ORDER BY Category,EditDate"));
    config.setSortBy(1);
    EXPECT_EQ(db.property("SortBy").toInt(), 1);
    EXPECT_EQ(db.BuildListQuery().last(), QStringLiteral("ORDER BY EditDate"));
}

// The database path gains a trailing slash and firma.gdb by default. A /database: switch is
// matched without regard to case and its value is trimmed. A relative name is joined to the path,
// and an absolute one replaces it. The connection target is the server name, a colon and the file.
TEST(FormsDatabaseFile, SwitchDefaultAndDirectoryPart)
{
    TTestDir dir;
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    {
        SetCommandLineParameters({});
        TFormsDatabase db(nullptr, &config);
        db.setDatabasePath(QStringLiteral("/data/firmy"));
        EXPECT_EQ(db.DatabasePath(), QStringLiteral("/data/firmy/"));
        EXPECT_EQ(db.DatabaseFile(), QStringLiteral("/data/firmy/firma.gdb"));
    }
    {
        SetCommandLineParameters({QStringLiteral("/LDG"), QStringLiteral("/database:  Biuro.gdb ")});
        TFormsDatabase db(nullptr, &config);
        db.setDatabasePath(QStringLiteral("/data/"));
        EXPECT_EQ(db.DatabaseFile(), QStringLiteral("/data/Biuro.gdb"));
        // The first value read stays in force.
        SetCommandLineParameters({});
        EXPECT_EQ(db.DatabaseFile(), QStringLiteral("/data/Biuro.gdb"));
    }
    {
        SetCommandLineParameters({QStringLiteral("/DATABASE:/srv/dane/Firma.gdb")});
        TFormsDatabase db(nullptr, &config);
        db.setDatabasePath(QStringLiteral("/data/"));
        EXPECT_EQ(db.DatabaseFile(), QStringLiteral("/srv/dane/Firma.gdb"));
        db.setServerName(QStringLiteral("serwer"));
        EXPECT_EQ(db.ConnectionTarget(), QStringLiteral("serwer:/srv/dane/Firma.gdb"));
    }
    // Leaves the switches empty for the tests that follow.
    SetCommandLineParameters({});
}

} // namespace
