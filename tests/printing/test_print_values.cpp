// The value language and the line reader, tested on a script held in memory.

#include "printing/print_items.h"
#include "common/user_interface.h"
#include "common/shared_routines.h"
#include "test_support.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so engine already exists when items is built with its
// address; swapping the two fields would hand TPrintItems a pointer to an unbuilt object.
struct TItemsFixture
{
    TMWPrintObject engine;
    TPrintItems items{&engine};

    // The order matters: LoadText turns the script into items first, and Params must be filled
    // before AddParamItems reads them. Each parameter is written as "N=value", and the tests read
    // it back as [N].
    explicit TItemsFixture(const QString &script = QString(), const QStringList &params = {})
    {
        items.LoadText(script);
        items.Params = params;
        items.AddParamItems();
    }
    // Evaluate rewrites its argument in place, so the text is copied and the rewritten copy is
    // returned.
    QString eval(const QString &text)
    {
        QString t = text;
        items.Evaluate(t);
        return t;
    }
};

TEST(PrintValues, EvaluateTable)
{
    // The script yields item 0 from SET A and item 1 from the text object OBJ placed at 12.5,40
    // with width 30. Parameters 1, 2, 3 and 7 exist, so [9] stands for a missing one.
    TItemsFixture f(QStringLiteral("SET A = x\r\nT NAME OBJ=12.5,40,30|abc\r\n"),
                    {QStringLiteral("1=Jan"), QStringLiteral("2=Kowalski"), QStringLiteral("3=1.5"),
                     QStringLiteral("7=2")});
    // Setting the Targets after loading makes STR A read "wartość" and OBJ.TEXT read "druk", in
    // place of what the script itself gave.
    f.items.item(0).Target = QStringLiteral("wartość");
    f.items.item(1).Target = QStringLiteral("druk");
    // Both [page] and [PAGE] read this counter, so the name is matched without regard to case.
    f.items.PageCounter = 4;
    // Worked rows: OBJ.TEXT[2] is the second letter of "druk", and an index past its four letters
    // gives a blank. EVAL [3]*2 with [3]=1.5 gives 3. EVAL 1/0 leaves the text as written. FORMAT
    // pads to the picture width: "###,###.##" has ten characters and "1,234.50" has eight, so two
    // blanks lead. STR joins quoted and bracketed parts at each plus sign.
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"  literal text ", "  literal text "},
        {"[12]", "12"},
        {"[page]", "4"},
        {"STR [1]+' '+[2]", "Jan Kowalski"},
        {"STR A", "wartość"},
        {"STR '+'", "+"},
        {"STR [1]+'-'", "Jan-"},
        {"STR [9]", ""},
        {"STR [1+1]", ""}, // STR splits at the plus sign even inside brackets
        {"STR OBJ.TEXT", "druk"},
        {"STR OBJ.TEXT[2]", "r"},
        {"STR OBJ.TEXT[9]", " "},
        {"STR A.TEXT[1]", "w"},
        {"STR OBJ.X", "12.5"},
        {"STR OBJ.W", "30"},
        {"STR OBJ.NOPE", ""},
        {"STR [PAGE]+'/'+[7]", "4/2"},
        {"EVAL [3]*2", "3"},
        {"EVAL [3]*2+10", "13"},
        {"EVAL [9]*2", "0"},
        {"EVAL 2^10", "0"}, // "^" is no operator run, so 2^10 is looked up as a name
        {"EVAL (1+2)*[7]", "6"},
        {"EVAL 1/0", "1/0"},
        {"EVAL 10/4", "2.5"},
        {"FORMAT 1234.5,###,###.##", "  1,234.50"},
        {"FORMAT [3]", "1.5"},
    };
    // SCOPED_TRACE tags each failure with its input, so a broken row can be found in the table.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(f.eval(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST(PrintValues, ZeroAsAndPictures)
{
    // Parameter 3 is empty, so every arithmetic use of [3] below gives zero, and ZeroAs decides
    // how that zero is printed.
    TItemsFixture f(QString(), {QStringLiteral("3=")});
    f.items.ZeroAs = QStringLiteral("-,--");
    EXPECT_EQ(f.eval(QStringLiteral("EVAL [3]*2")), QStringLiteral("-,--"));
    EXPECT_EQ(f.eval(QStringLiteral("FORMAT [3],###.##")), QStringLiteral("-,--"));
    // A picture that holds 0 digits prints the zero through FormatMask rather than as the ZeroAs
    // text, so the expected value is built with FormatMask instead of being written out.
    EXPECT_EQ(f.eval(QStringLiteral("FORMAT [3],##0.00")), FormatMask(QStringLiteral("###.##"), 0));
    // With ZeroAs empty, a zero result comes out as a plain "0".
    f.items.ZeroAs.clear();
    EXPECT_EQ(f.eval(QStringLiteral("EVAL [3]*2")), QStringLiteral("0"));
}

TEST(PrintValues, EvaluateNumberKeepsNumbers)
{
    TItemsFixture f(QString(), {QStringLiteral("3=4")});
    // EvaluateNumber leaves "12,5" unchanged because the comma is not a decimal sign here. With
    // [3]=4 the second call gives 4*2+10 = 18.
    EXPECT_EQ(f.items.EvaluateNumber(QStringLiteral("12,5")), QStringLiteral("12,5"));
    EXPECT_EQ(f.items.EvaluateNumber(QStringLiteral("[3]*2+10")), QStringLiteral("18"));
    // CoordinateValue reads only the leading number: "12,5" stops at the comma and gives 12,
    // leading blanks and a trailing "mm" are skipped, text with no digits gives 0, and "1e" with
    // no exponent digits gives 1.
    EXPECT_DOUBLE_EQ(TPrintItems::CoordinateValue(QStringLiteral("12,5")), 12.0);
    EXPECT_DOUBLE_EQ(TPrintItems::CoordinateValue(QStringLiteral("  7.25mm")), 7.25);
    EXPECT_DOUBLE_EQ(TPrintItems::CoordinateValue(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(TPrintItems::CoordinateValue(QStringLiteral("1e")), 1.0);
}

TEST(PrintValues, ConditionTable)
{
    // Parameter 5 holds X, 6 holds 9.5 and 7 holds ABCD, while 9 is missing and so empty.
    TItemsFixture f(QStringLiteral("SET X = STR 'Q'\r\n"),
                    {QStringLiteral("5=X"), QStringLiteral("6=9.5"), QStringLiteral("7=ABCD")});
    // The SET item's Target is set to the same text X as parameter 5, so the unquoted X in "[5]=X"
    // matches as well.
    f.items.item(0).Target = QStringLiteral("X");
    // An empty condition holds. A bare bracket holds when its value is not empty. Without EVAL the
    // values compare as text, so "9.5" sorts after "10" because '9' follows '1', and "[6]<10"
    // fails. With EVAL they compare as numbers, 9.5 <= 10. The $ operator tests whether the right
    // text occurs in the left: "BC" is in "ABCD" but "CB" is not.
    const struct
    {
        const char *cond;
        bool result;
    } cases[] = {
        {"", true},
        {"[5]='X'", true},
        {"[5]=X", true},
        {"[5]<>'X'", false},
        {"[9]=''", true},
        {"[9]", false},
        {"[5]", true},
        {"EVAL [6]<=10", true},
        {"EVAL [6]>=10", false},
        {"EVAL [6]>9", true},
        {"[6]<10", false}, // texts: "9.5" after "10"
        {"[7]$'BC'", true},
        {"[7]$'CB'", false},
        {"EVAL 1", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cond);
        EXPECT_EQ(f.items.TestCondition(QString::fromUtf8(c.cond)), c.result);
    }
}

TEST(PrintValues, SubstituteBracketsTable)
{
    // Only parameters 12 and 3 exist, so [99] has no value.
    TItemsFixture f(QString(), {QStringLiteral("12=XY"), QStringLiteral("3=z")});
    // A numbered bracket becomes its parameter and a missing number becomes empty. In "[[12]]"
    // only the inner pair is replaced, so the outer brackets stay. A bracket holding no number, an
    // unclosed "[12", and any text with a stray "]" ahead of a bracket all come back unchanged.
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"a[12]b", "aXYb"},   {"[[12]]", "[12]"},   {"[abc]", "[abc]"},     {"[3][12]", "zXY"},
        {"x]y[12]", "x]y[12]"}, {"[99]", ""},         {"no brackets", "no brackets"}, {"[12", "[12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(f.items.SubstituteBrackets(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST(PrintValues, FunctionTable)
{
    // Each row puts value into parameter 1; ApplyFunction then writes its result back into
    // internal variable 1. Worked rows: COPY 2,3 of "ABCDEF" takes three letters from the second,
    // "BCD", and a start of "x" reads from the first letter. PAD fills with blanks when no fill
    // character is given. ROUND 0.05 moves 1.23 to the nearest multiple, 1.25, while a step of 0
    // leaves it. INT of -7.8 drops the fraction to -7. ODD of 7.9 tests its whole part 7. An
    // unknown function leaves the value as it was.
    const struct
    {
        const char *function;
        const char *args;
        const char *value;
        const char *result;
    } cases[] = {
        {"FORMAT", "[1],###.##", "12.5", " 12.50"},
        {"UPCASE", "[1]", "zażółć", "ZAŻÓŁĆ"},
        {"LOCASE", "[1]", "ĄB", "ąb"},
        {"COPY", "[1],2,3", "ABCDEF", "BCD"},
        {"COPY", "[1],x,3", "ABCDEF", "ABC"},
        {"PAD", "[1],5,.", "ab", "ab..."},
        {"PAD", "[1],4", "ab", "ab  "},
        {"LEFTPAD", "[1],5,0", "12", "00012"},
        {"TRIM", "[1]", "  a b  ", "a b"},
        {"LEN", "[1]", "  abc ", "3"},
        {"ROUND", "[1],0.05", "1.23", "1.25"},
        {"ROUND", "[1],0", "1.23", "1.23"},
        {"INC", "[1],2.5", "1", "3.5"},
        {"INT", "[1]", "-7.8", "-7"},
        {"ODD", "[1]", "7.9", "1"},
        {"ODD", "[1]", "8", "0"},
        {"FRAC", "[1]", "2.25", "0.25"},
        {"SAY", "[1]", "21000", "dwadzieściajedentysięcy zł"},
        {"NOSUCH", "[1]", "same", "same"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.function) + " " + c.args);
        // A fresh fixture for each row keeps one function's result out of the next row's parameter
        // 1.
        TItemsFixture f(QString(), {QStringLiteral("1=") + QString::fromUtf8(c.value)});
        f.items.ApplyFunction(QString::fromUtf8(c.function), QString::fromUtf8(c.args));
        EXPECT_EQ(f.items.InternalVariable(1), QString::fromUtf8(c.result));
    }
}

TEST(PrintValues, ColourRule)
{
    // Colour names match in any case, and names that are not known give black. With false, a
    // number is a packed value whose low byte is red, so 255 is red and $FF0000 is blue. With
    // true, the same 255 gives black while 16777215 gives white, and SHADE n gives the gray n,n,n.
    EXPECT_EQ(TPrintItems::ParseColor(QStringLiteral("blue"), false), QColor(0, 0, 255));
    EXPECT_EQ(TPrintItems::ParseColor(QStringLiteral("NAVY"), false), QColor(0, 0, 128));
    EXPECT_EQ(TPrintItems::ParseColor(QStringLiteral("SHADE 230"), true), QColor(230, 230, 230));
    EXPECT_EQ(TPrintItems::ParseColor(QStringLiteral("SHADE x"), false), QColor(0, 0, 0));
    EXPECT_EQ(TPrintItems::ParseColor(QStringLiteral("255"), false), QColor(255, 0, 0));
    EXPECT_EQ(TPrintItems::ParseColor(QStringLiteral("$FF0000"), false), QColor(0, 0, 255));
    EXPECT_EQ(TPrintItems::ParseColor(QStringLiteral("255"), true), QColor(0, 0, 0));
    EXPECT_EQ(TPrintItems::ParseColor(QStringLiteral("16777215"), true), QColor(255, 255, 255));
    EXPECT_EQ(TPrintItems::ParseColor(QStringLiteral("RED"), true), QColor(255, 0, 0));
    EXPECT_EQ(TPrintItems::ParseColor(QStringLiteral("mauve"), false), QColor(0, 0, 0));
}

TEST(PrintReader, ObjectLinesAndFields)
{
    // The script has 23 lines but yields 17 items. These lines add no item: "X=1,2" (its letter is
    // not an object), "T 1,2" (it has no "="), the bare IF, "DX =5", the comment and LINEWIDTH=3.
    TItemsFixture f(QStringLiteral(
        "T NAME SUMA=180,40,R|[PAGE]|Arial,10,B\r\n"
        "T=10,20,120EX,90|STR 'a'\r\n"
        "P12=1,2,C\r\n"
        "R=10,20,50,8,3|0,MM|RED\r\n"
        "B=1,2,3,4|0\r\n"
        "B=1,2,3,4|1\r\n"
        "L=1,2,3,4|1\r\n"
        "I=1,2|/pics/a.jpg\r\n"
        "K=1,2,30,10|[3]\r\n"
        "X=1,2\r\n"
        "T 1,2\r\n"
        "IF {[1]='A'} T=0,0|x\r\n"
        "IF {[1]='A'}\r\n"
        "CALL Q1:NEXT\r\n"
        "REPEAT A , B ,s,1,2,3\r\n"
        "SET  v = STR 'x'\r\n"
        "EVAL copy [3],1,2\r\n"
        "DX=5\r\n"
        "DX =5\r\n"
        "MESSAGE [page]\r\n"
        "; comment\r\n"
        "LINEWIDTH=3\r\n"
        "R=0,0,1,1|1\r\n"));
    // Items are numbered in script order, counting only the lines that yield an item.
    TPrintItems &it = f.items;
    ASSERT_EQ(it.count(), 17);
    EXPECT_EQ(it.item(0).Kind, pkText);
    EXPECT_EQ(it.item(0).VarName, QStringLiteral("SUMA"));
    EXPECT_EQ(it.item(0).Align, QStringLiteral("R"));
    // The font part "Arial,10,B" sets name, size and bold, and writing a font clears DefaultFont.
    EXPECT_EQ(it.item(0).FontName, QStringLiteral("Arial"));
    EXPECT_EQ(it.item(0).FontSize, 10);
    EXPECT_EQ(it.item(0).FontStyle, int(fsBold));
    EXPECT_FALSE(it.item(0).DefaultFont);
    // The letters after 120 set Clip and BlankZero and are stripped from Width. A fourth field
    // gives the Angle, and a line with no font part keeps DefaultFont.
    EXPECT_TRUE(it.item(1).Clip);
    EXPECT_TRUE(it.item(1).BlankZero);
    EXPECT_EQ(it.item(1).Width, QStringLiteral("120"));
    EXPECT_EQ(it.item(1).Angle, QStringLiteral("90"));
    EXPECT_TRUE(it.item(1).DefaultFont);
    // The digits after P give ParamNo 12, and the third field gives the alignment.
    EXPECT_EQ(it.item(2).ParamNo, 12);
    EXPECT_EQ(it.item(2).Align, QStringLiteral("C"));
    EXPECT_EQ(it.item(3).Kind, pkRect);
    EXPECT_EQ(it.item(3).Radius, QStringLiteral("3"));
    EXPECT_EQ(it.item(3).PenWidth, 1); // 0 counts as the default width for rectangles
    EXPECT_TRUE(it.item(3).PenInMM);
    // In "R=10,20,50,8,3|0,MM|RED" the fifth number is the Radius, the pen part "0,MM" gives width
    // and unit, and the last part is the colour.
    EXPECT_EQ(it.item(3).Color, QColor(255, 0, 0));
    EXPECT_EQ(it.item(4).PenWidth, 0); // a box keeps 0: no frame
    EXPECT_EQ(it.item(5).PenWidth, 1);
    EXPECT_EQ(it.item(6).Kind, pkLine);
    // An image line keeps its file path in Target2.
    EXPECT_EQ(it.item(7).Target2, QStringLiteral("/pics/a.jpg"));
    EXPECT_EQ(it.item(8).Kind, pkBarCode);
    EXPECT_EQ(it.item(9).Kind, pkText);
    // The IF braces are stripped from Condition, and the command after them makes its own item.
    EXPECT_EQ(it.item(9).Condition, QStringLiteral("[1]='A'"));
    EXPECT_EQ(it.item(10).Kind, pkDataSetCommand);
    // A CALL whose name holds a colon becomes a data-set command, and the whole name is kept as
    // QueryName.
    EXPECT_EQ(it.item(10).QueryName, QStringLiteral("Q1:NEXT"));
    EXPECT_EQ(it.item(11).Kind, pkRepeat);
    // REPEAT fields are trimmed of blanks, and the sixth field, "3", is the Count.
    EXPECT_EQ(it.item(11).Target, QStringLiteral("A"));
    EXPECT_EQ(it.item(11).Target2, QStringLiteral("B"));
    EXPECT_EQ(it.item(11).Count, QStringLiteral("3"));
    EXPECT_EQ(it.item(12).VarName, QStringLiteral("V"));
    // The variable name is upper-cased, and the Expression keeps everything after "=", including
    // the leading blank.
    EXPECT_EQ(it.item(12).Expression, QStringLiteral(" STR 'x'"));
    // EVAL upper-cases the function name and keeps the argument text in Target.
    EXPECT_EQ(it.item(13).FuncName, QStringLiteral("COPY"));
    EXPECT_EQ(it.item(13).Target, QStringLiteral("[3],1,2"));
    EXPECT_EQ(it.item(14).Kind, pkSetDX);
    // "DX =5": the blank spoils the keyword and the line is an object line of letter D.
    EXPECT_EQ(it.item(15).Kind, pkMessage);
    EXPECT_EQ(it.item(15).Expression, QStringLiteral("[PAGE]"));
    EXPECT_EQ(it.item(16).Kind, pkRect);
    EXPECT_EQ(it.item(16).PenWidth, 3); // LINEWIDTH=3 is the default from then on
}

// The command word of a line decides its kind; words that begin with another word are
// their own, and inside a TEXT block or an SQL statement most words are not commands.
TEST(PrintReader, CommandWordsTable)
{
    // Each case loads its script and compares the names of the kinds it yields, in order. Lines
    // missing from a list, such as LINEWIDTH=2 or FONT =Arial, yield no item.
    const struct
    {
        const char *name;
        const char *script;
        std::vector<const char *> kinds;
    } cases[] = {
        {"longer words are not read as the shorter ones",
         "REPEATPAGE 1\r\nREPEATCALL P,0,0,1\r\nREPEAT A,B,,0,0,1\r\nNOTRANSPARENT\r\nTRANSPARENT\r\nNOFILL\r\nFILL\r\n"
         "PREPARESQL Q\r\nENDTEXT\r\n",
         {"RepeatPage", "RepeatCall", "Repeat", "Opaque", "Transparent", "NoFill", "Fill", "PrepareSql",
          "EndTextBlock"}},
        {"a TEXT block reads its lines as text except the words that steer it",
         "TEXT 1,2\r\nCALL P\r\nPOS=3,4\r\nBACK\r\n\r\nFONT=Arial,9\r\nPAGE 0,0\r\nENDTEXT\r\nBACK\r\nCALL P\r\n",
         {"TextBlock", "TextLine", "Pos", "Back", "EmptyLine", "Font", "Page", "EndTextBlock", "Call"}},
        {"an SQL statement takes its lines up to ENDPROC, but a page still starts",
         "SQL Q\r\nSELECT 1\r\nPAGE 0,0\r\nEXIT\r\nENDPROC\r\nEXIT\r\n", {"BlockStart", "Page", "BlockEnd"}},
        {"words before = count only when written right before it",
         "DX=1\r\nDY=2\r\nLINEWIDTH=2\r\nMEASURE=MM\r\nFORM=A4\r\nNAME=x\r\nFONT =Arial\r\n", {"SetDX", "SetDY"}},
        {"IF reads its command as a line of its own", "IF {1=1} NOFILL\r\nIF {1=1} FONT=Arial,9\r\nIF {1=1}\r\n",
         {"NoFill", "Font"}},
        {"CALL with a colon is a data-set command", "CALL Q:NEXT\r\nCALL P,1,2\r\nNEXTRECORD T\r\nPREVRECORD T\r\n",
         {"DataSetCommand", "Call", "NextRecord", "PrevRecord"}},
        {"blocks, modes and values",
         "PROCEDURE P\r\nENDPROC\r\nHEADER 5\r\nENDHEADER\r\nFOOTER 5\r\nENDFOOTER\r\nLABEL L\r\nBLACK\r\nCOLOR\r\n"
         "SET A = 1\r\nEVAL INC A,1\r\nMESSAGE x\r\nLANDSCAPE\r\nNOGRAPHIC\r\n",
         {"BlockStart", "BlockEnd", "BlockStart", "BlockEnd", "BlockStart", "BlockEnd", "Label", "BlackMode",
          "ColorMode", "Set", "Eval", "Message"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // No parameters are passed, so only the script decides the items.
        TItemsFixture f(QString::fromUtf8(c.script));
        QStringList kinds;
        for (int i = 0; i < f.items.count(); ++i)
            kinds << PrintItemKindName(f.items.item(i).Kind);
        QStringList expected;
        for (const char *kind : c.kinds)
            expected << QLatin1String(kind);
        EXPECT_EQ(kinds, expected);
    }
}

TEST(PrintReader, BlocksDoNotNest)
{
    // Five lines yield four items. The second PROCEDURE opens no block of its own, so the
    // following items still belong to A, and ENDPROC closes A for the last object.
    TItemsFixture f(QStringLiteral("PROCEDURE A\r\nPROCEDURE B\r\nT=0,0|x\r\nENDPROC\r\nT=0,0|y\r\n"));
    ASSERT_EQ(f.items.count(), 4);
    EXPECT_EQ(f.items.item(0).Block, QStringLiteral("A"));
    EXPECT_EQ(f.items.item(1).Block, QStringLiteral("A"));
    EXPECT_EQ(f.items.item(3).Block, QString());
}

TEST(PrintReader, SqlBlockCollectsItsStatement)
{
    // The statement lines are joined, each with a leading blank, and the comment line is dropped:
    // " SELECT 1" plus " " plus "  FROM x" gives three blanks before FROM. TABLE QN sets the
    // QueryName.
    TItemsFixture f(QStringLiteral("SQL Q TABLE QN\r\nSELECT 1\r\n; note\r\n  FROM x\r\nENDPROC\r\nPREPARESQL q,[1],[2]\r\n"));
    ASSERT_EQ(f.items.count(), 2);
    EXPECT_EQ(f.items.item(0).Block, QStringLiteral("Q"));
    EXPECT_EQ(f.items.item(0).QueryName, QStringLiteral("QN"));
    EXPECT_EQ(f.items.item(0).SqlText, QStringLiteral(" SELECT 1   FROM x"));
    // The first PREPARESQL argument, upper-cased, becomes its Block, and the remaining text goes
    // to SqlParams.
    EXPECT_EQ(f.items.item(1).Kind, pkPrepareSql);
    EXPECT_EQ(f.items.item(1).Block, QStringLiteral("Q"));
    EXPECT_EQ(f.items.item(1).SqlParams, QStringLiteral("[1],[2]"));
}

// The position is held in 0..2 by clamping, so moving past either end stays put and still returns
// true. eof holds at the last record, not past it. Only the field NAZWISKO is known, and its first
// record holds a line break.
class TListDataSet : public TPrintDataSet
{
public:
    QString name() const override { return QStringLiteral("Osoby"); }
    bool prior() override { m_pos = std::max(0, m_pos - 1); return true; }
    bool next() override { m_pos = std::min(2, m_pos + 1); return true; }
    bool first() override { m_pos = 0; return true; }
    bool last() override { m_pos = 2; return true; }
    int recNo() const override { return m_pos + 1; }
    int recordCount() const override { return 3; }
    bool eof() const override { return m_pos == 2; }
    bool bof() const override { return m_pos == 0; }
    bool fieldValue(const QString &field, QString &value) const override
    {
        if (field.compare(QLatin1String("NAZWISKO"), Qt::CaseInsensitive) != 0)
            return false;
        value = QStringList{QStringLiteral("Nowak\r\nAnna"), QStringLiteral("Lis"), QStringLiteral("Wrona")}[m_pos];
        return true;
    }
    int m_pos = 0;
};

TEST(PrintValues, CallerDataSets)
{
    TItemsFixture f;
    TListDataSet ds;
    f.items.AddDataSet(&ds);
    // Data-set and field names match in any case. The CR LF inside "Nowak\r\nAnna" comes back as
    // one blank.
    EXPECT_EQ(f.items.GetVariable(QStringLiteral("osoby:nazwisko")), QStringLiteral("Nowak Anna"));
    EXPECT_EQ(f.items.DataSetCommand(QStringLiteral("OSOBY:NEXT")), 0);
    EXPECT_EQ(f.items.GetVariable(QStringLiteral("OSOBY:NAZWISKO")), QStringLiteral("Lis"));
    EXPECT_EQ(f.items.GetVariable(QStringLiteral("OSOBY:RECNO")), QStringLiteral("2"));
    EXPECT_EQ(f.items.GetVariable(QStringLiteral("OSOBY:COUNT")), QStringLiteral("3"));
    // After NEXT the record is 2 of 3, so one record is left: 3 - 2 = 1.
    EXPECT_EQ(f.items.GetVariable(QStringLiteral("OSOBY:LEFT")), QStringLiteral("1"));
    // A fragment of a keyword selects its slot, as the keyword text is searched.
    EXPECT_EQ(f.items.DataSetCommand(QStringLiteral("OSOBY:EXT")), 0);
    // "EXT" selected NEXT, moving from record 2 to 3, which is the last, so EOF reads 1.
    EXPECT_EQ(f.items.GetVariable(QStringLiteral("OSOBY:EOF")), QStringLiteral("1"));
    // An unknown field gives an empty string. An unknown data set answers EOF with 1 and a move
    // with -1.
    EXPECT_EQ(f.items.GetVariable(QStringLiteral("OSOBY:BRAK")), QString());
    EXPECT_EQ(f.items.DataSetCommand(QStringLiteral("NIEMA:EOF")), 1);
    EXPECT_EQ(f.items.DataSetCommand(QStringLiteral("NIEMA:NEXT")), -1);
}

// The same words move and count a query the script opened and a data set of the caller;
// each row runs on both, in turn, from their first record.
TEST(PrintValues, DataSetWordsTable)
{
    // The query yields three rows, the same number the list data set has, so both run in step.
    TItemsFixture f(QStringLiteral("SQL Q\r\nSELECT 1 AS V UNION ALL SELECT 2 UNION ALL SELECT 3\r\nENDPROC\r\n"));
    f.items.PrepareQuery(QStringLiteral("Q"), QString());
    TListDataSet ds;
    f.items.AddDataSet(&ds);
    // Moves return 0. In the row "IOR", a fragment of PRIOR moves from record 3 back to 2. An
    // unknown word or an empty word returns -1.
    const struct
    {
        const char *word;
        int query;
        int dataSet;
    } steps[] = {
        {"BOF", 1, 1},   {"NEXT", 0, 0},  {"RECNO", 2, 2},  {"LEFT", 1, 1},  {"BOF", 0, 0},   {"LAST", 0, 0},
        {"EOF", 1, 1},   {"PRIOR", 0, 0}, {"EOF", 0, 0},    {"FIRST", 0, 0}, {"PRIOR", 0, 0}, {"BOF", 1, 1},
        {"COUNT", 3, 3}, {"RECNO", 1, 1}, {"NEXT", 0, 0},   {"NEXT", 0, 0},  {"NEXT", 0, 0},  {"EOF", 1, 1},
        {"IOR", 0, 0},   {"RECNO", 2, 2}, {"MISSING", -1, -1}, {"", -1, -1},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.word);
        EXPECT_EQ(f.items.DataSetCommand(QStringLiteral("Q:") + QLatin1String(s.word)), s.query);
        EXPECT_EQ(f.items.DataSetCommand(QStringLiteral("osoby:") + QLatin1String(s.word)), s.dataSet);
    }
}

// A bracketed name is a run-time value only when it is the whole name; a term given to
// RunTimeValue names the first run-time name it contains as a word.
TEST(PrintValues, RunTimeNamesTable)
{
    // RECORDLEFT is worked out as count - recno + 1, here 5 - 2 + 1 = 4.
    TItemsFixture f;
    f.items.PageCounter = 4;
    f.items.TableRecNo = 2;
    f.items.TableRecordCount = 5;
    f.items.TableFieldCount = 3;
    // Fixing the clock makes DATE and TIME predictable, and the expected texts use the current
    // locale's short date and long time formats.
    SetNowForTesting(QDateTime(QDate(2007, 3, 5), QTime(8, 30)));
    const QString date = QLocale().toString(QDate(2007, 3, 5), QLocale::ShortFormat);
    const QString time = QLocale().toString(QTime(8, 30), QLocale::LongFormat);
    const struct
    {
        const char *term;
        QString evaluated;  // Evaluate of the term in brackets
        QString runTime;    // RunTimeValue of the term; null: not a run-time name
    } cases[] = {
        {"PAGE", QStringLiteral("4"), QStringLiteral("4")},
        {"page", QStringLiteral("4"), QStringLiteral("4")},
        {"DATE", date, date},
        {"TIME", time, time},
        {"RECNO", QStringLiteral("2"), QStringLiteral("2")},
        {"RECORDCOUNT", QStringLiteral("5"), QStringLiteral("5")},
        {"FIELDCOUNT", QStringLiteral("3"), QStringLiteral("3")},
        {"RECORDLEFT", QStringLiteral("4"), QStringLiteral("4")},
        {"PAGE X", QStringLiteral("PAGE X"), QStringLiteral("4")},
        {"RECNO PAGE", QStringLiteral("RECNO PAGE"), QStringLiteral("4")},
        {"PAGES", QStringLiteral("PAGES"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.term);
        const QString term = QLatin1String(c.term);
        // A bracket holding more than a run-time name stays as written. RunTimeValue still finds a
        // name inside it: "RECNO PAGE" gives 4, so PAGE is tried before RECNO whatever their order
        // in the term. "PAGES" is not a whole name.
        EXPECT_EQ(f.eval(QLatin1Char('[') + term + QLatin1Char(']')), c.evaluated);
        QString value;
        EXPECT_EQ(f.items.RunTimeValue(term, value), !c.runTime.isNull());
        EXPECT_EQ(value, c.runTime);
    }
    // Clears the fixed time set above.
    SetNowForTesting(QDateTime());
}

TEST(PrintValues, DataFileTables)
{
    TTestDir dir;
    TItemsFixture f;
    // Each TABLE header gives name, field count and the first variable number. Fields are split at
    // "</>". Table B has three records, the middle one empty. A lower-case header, a lower-case
    // lookup and text after the numbers are all accepted.
    f.items.DataFile = dir.write(QStringLiteral("d.txt"),
                                 "TABLE A,2,10\r\n1</>2\r\nENDTABLE\r\ntable B,3,20 comment\r\nx</>y\r\n\r\np\r\nENDTABLE\r\n");
    f.items.MoveTableRecord(QStringLiteral("b"), false);
    EXPECT_EQ(f.items.TableName, QStringLiteral("B"));
    // The first move lands on record 1 of 3, so its fields fill variables 20, 21 and 22, and a
    // field that is not given comes back empty.
    EXPECT_EQ(f.items.TableRecordCount, 3);
    EXPECT_EQ(f.items.InternalVariable(20), QStringLiteral("x"));
    EXPECT_EQ(f.items.InternalVariable(21), QStringLiteral("y"));
    EXPECT_EQ(f.items.InternalVariable(22), QString());
    QString left;
    f.items.RunTimeValue(QStringLiteral("RECORDLEFT"), left);
    // RECORDLEFT here is 3 - 1 + 1 = 3.
    EXPECT_EQ(left, QStringLiteral("3"));
    f.items.MoveTableRecord(QStringLiteral("B"), false);
    f.items.MoveTableRecord(QStringLiteral("B"), false);
    f.items.MoveTableRecord(QStringLiteral("B"), false);
    // Three more forward moves stop at the last record, 3.
    EXPECT_EQ(f.items.TableRecNo, 3);
    EXPECT_EQ(f.items.InternalVariable(20), QStringLiteral("p"));
    f.items.MoveTableRecord(QStringLiteral("B"), true);
    EXPECT_EQ(f.items.TableRecNo, 2);
    EXPECT_EQ(f.items.InternalVariable(20), QString()); // the empty record
    // An unknown table name clears TableName.
    f.items.MoveTableRecord(QStringLiteral("NONE"), false);
    EXPECT_EQ(f.items.TableName, QString());
}

TEST(PrintValues, HugeFieldCountIsBounded)
{
    TTestDir dir;
    TItemsFixture f;
    // The header asks for two billion fields, and the test expects the count held at no more than
    // 1000.
    f.items.DataFile = dir.write(QStringLiteral("d.txt"), "TABLE A,2000000000,1\r\nx\r\nENDTABLE\r\n");
    f.items.MoveTableRecord(QStringLiteral("A"), false);
    EXPECT_LE(f.items.TableFieldCount, 1000);
    // The single field still lands in variable 1, the first variable number given in the header.
    EXPECT_EQ(f.items.InternalVariable(1), QStringLiteral("x"));
}

} // namespace
