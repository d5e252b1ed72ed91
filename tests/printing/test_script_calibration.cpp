// Offset calibration of print scripts: reading the PAGE lines, moving pages, writing back.

#include "common/code_page.h"
#include "printing/script_calibration.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString readBack(const QString &file)
{
    QString text;
    EXPECT_TRUE(ReadCp1250File(file, text));
    return text;
}

QStringList gridRows(const TScriptCalibration &c)
{
    QStringList rows;
    for (const auto &e : c.entries())
        rows << QStringList{TScriptCalibration::gridNumber(e.x), TScriptCalibration::gridNumber(e.y),
                            TScriptCalibration::gridNumber(e.dx), TScriptCalibration::gridNumber(e.dy)}
                    .join(QLatin1Char(' '));
    return rows;
}

TEST(ScriptCalibration, ThreeStepsRightOnPageTwo)
{
    TTestDir dir;
    const QString file = dir.write(QStringLiteral("f.scr"), "NAME = Deklaracja VAT-7\r\nPAGE 0,0\r\nT=1,1|a\r\npage 0,0\r\n");
    TScriptCalibration c;
    ASSERT_TRUE(c.LoadScript(file));
    EXPECT_EQ(c.formTitle(), QStringLiteral("Deklaracja VAT-7"));
    EXPECT_EQ(c.selectedPage(), 1);
    c.SelectPage(2);
    for (int i = 0; i < 3; ++i)
        c.MoveRight();
    EXPECT_EQ(gridRows(c), (QStringList{QStringLiteral("0.0 0.0 0.0 0.0"), QStringLiteral("0.0 0.0 1.5 0.0")}));
    ASSERT_TRUE(c.SaveScript());
    EXPECT_EQ(readBack(file), QStringLiteral("NAME = Deklaracja VAT-7\r\nPAGE 0.00,0.00\r\nT=1,1|a\r\nPAGE 1.50,0.00\r\n"));
}

TEST(ScriptCalibration, PageLinesAsRead)
{
    struct Case
    {
        const char *line;
        const char16_t *grid;    // X Y as the grid shows them
        const char16_t *written; // after a move up
    };
    const Case cases[] = {
        {"PAGE 1.5,2", u"1.5 2.0", u"PAGE 1.50,1.50"},
        {"PAGE 3,4,210,297", u"3.0 4.0", u"PAGE 3.00,3.50"},   // only the offsets survive
        {"PAGE", u"0.0 0.0", u"PAGE 0.00,-0.50"},              // missing fields count as 0
        {"PAGE 2,5", u"2.0 5.0", u"PAGE 2.00,4.50"},          // "," separates the fields
        {"PAGE  2.5 ,  1 ", u"2.5 1.0", u"PAGE 2.50,0.50"},
        {"  page x,1.75", u"0.0 1.8", u"PAGE 0.00,1.25"},      // not a number: 0
        {"PAGE -1.2,-0.5", u"-1.2 -0.5", u"PAGE -1.20,-1.00"},
    };
    for (const Case &c : cases) {
        TTestDir dir;
        const QString file = dir.write(QStringLiteral("f.scr"),
                                       Cp1250::encode(QString::fromLatin1(c.line) + QStringLiteral("\r\nT=1,1|Zażółć\r\n")));
        TScriptCalibration cal;
        ASSERT_TRUE(cal.LoadScript(file)) << c.line;
        ASSERT_EQ(cal.entries().size(), 1) << c.line;
        EXPECT_EQ(gridRows(cal).value(0).left(QString::fromUtf16(c.grid).size()), QString::fromUtf16(c.grid)) << c.line;
        cal.MoveUp();
        ASSERT_TRUE(cal.SaveScript());
        EXPECT_EQ(readBack(file), QString::fromUtf16(c.written) + QStringLiteral("\r\nT=1,1|Zażółć\r\n")) << c.line;
    }
}

TEST(ScriptCalibration, SelectionAndMoves)
{
    TTestDir dir;
    const QString file = dir.write(QStringLiteral("f.scr"), "PAGE 0,0\nPAGE 0,0\nPAGE 0,0");
    TScriptCalibration c;
    ASSERT_TRUE(c.LoadScript(file));
    c.SelectPage(5);
    EXPECT_EQ(c.selectedPage(), 0);
    c.MoveRight();
    c.MoveDown();
    EXPECT_EQ(gridRows(c), QStringList(3, QStringLiteral("0.0 0.0 0.0 0.0")));
    c.SelectPage(3);
    c.MoveLeft();
    c.MoveDown();
    c.MoveDown();
    EXPECT_EQ(gridRows(c).value(2), QStringLiteral("0.0 0.0 -0.5 1.0"));
    EXPECT_FALSE(c.Shift(4, 1, 1));
    EXPECT_TRUE(c.Shift(1, 0.5, 0));
    EXPECT_EQ(gridRows(c).value(0), QStringLiteral("0.0 0.0 0.5 0.0"));
}

TEST(ScriptCalibration, MissingOrUnwritableScript)
{
    TTestDir dir;
    TScriptCalibration c;
    EXPECT_FALSE(c.LoadScript(dir.file(QStringLiteral("none.scr"))));
    EXPECT_TRUE(c.entries().isEmpty());
    EXPECT_EQ(c.selectedPage(), 0);
    EXPECT_FALSE(c.SaveScript());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("none.scr"))));

    // A script in a folder that has gone away: the save fails and says so.
    const QString file = dir.write(QStringLiteral("sub/f.scr"), "PAGE 1,1\r\n");
    ASSERT_TRUE(c.LoadScript(file));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("sub")));
    EXPECT_FALSE(c.SaveScript());
}

} // namespace
