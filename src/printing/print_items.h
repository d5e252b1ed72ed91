#pragma once
// A print script read into command records, with the value language the commands are
// written in (literals, references, STR concatenation, EVAL arithmetic, FORMAT pictures,
// conditions, variables and string functions) and the script's access to data-file
// tables, caller data sets and SQL queries.

#include "printing/print_engine.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TLocalTables;

class QSqlQuery;

enum TPrintItemKind {
    pkNone,
    pkText,
    pkRect,
    pkBox,
    pkImage,
    pkLine,
    pkBarCode,
    pkPage,
    pkPos,
    pkFont,
    pkTextLine,
    pkEmptyLine,
    pkBack,
    pkSetDX,
    pkSetDY,
    pkLabel,
    pkRepeat,
    pkBlockStart,
    pkBlockEnd,
    pkCall,
    pkRepeatCall,
    pkSet,
    pkEval,
    pkRepeatPage,
    pkNextRecord,
    pkPrevRecord,
    pkDataSetCommand,
    pkPrepareSql,
    pkMessage,
    pkTextBlock,
    pkEndTextBlock,
    pkBlackMode,
    pkColorMode,
    pkTransparent,
    pkOpaque,
    pkFill,
    pkNoFill
};

// The functions of EVAL lines, in capitals.
const QStringList &EvalFunctionNames();

// The name of a kind as the diagnostics write it ("Text", "RepeatCall").
QString PrintItemKindName(TPrintItemKind kind);

struct TPrintItem
{
    TPrintItemKind Kind = pkNone;
    QString X = QStringLiteral("0");
    QString Y = QStringLiteral("0");
    QString Count = QStringLiteral("0");
    QString Width = QStringLiteral("0");
    QString Height = QStringLiteral("0");
    QString Radius;
    bool Clip = false;
    QString MeasuredWidth;
    QString Align = QStringLiteral("L");
    QString Angle;
    int ParamNo = 0;
    int PenWidth = 1;
    QString Target;
    QString Target2;
    QString Spare;
    QString VarName;
    QString FuncName;
    QString FontName;
    int FontSize = 0;
    int FontStyle = 0;
    QColor Color = Qt::black;
    QString Block;
    QString QueryName;
    QString SqlText;
    QString SqlParams;
    QString Condition;
    QString Expression;
    int PageNo = 0;
    bool DefaultFont = true;
    bool BlankZero = false;
    bool PenInMM = false;
    int SourceLine = 0; // where the command stands in SourceFile (counting from 1)
    QString SourceFile; // the script or the INCLUDE file that holds it
};

// What the reader passed over in a script without a word: a line it could not read as any
// command, a block left open, a CALL of a procedure that is not there. The printout goes on
// without them; `papyra-cli print` tells them to the author.
struct TScriptProblem
{
    QString file;
    int line = 0;
    QString text;
};

// A data set handed over by the calling code (a document list, a query of its own).
// Field values are texts; positions count from 1.
class TPrintDataSet
{
public:
    virtual ~TPrintDataSet() = default;
    virtual QString name() const = 0;
    virtual bool prior() = 0;
    virtual bool next() = 0;
    virtual bool first() = 0;
    virtual bool last() = 0;
    virtual int recNo() const = 0;
    virtual int recordCount() const = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    // False when the field does not exist.
    virtual bool fieldValue(const QString &field, QString &value) const = 0;
};

// Settings shared by the reader and the runner; put back before every run, so that a
// setting one script makes never reaches the next.
struct TPrintState
{
    TMWFontInfo defaultFont; // "MS SANS SERIF", 8, no style, black
    int defaultLineWidth = 1;
    bool blackMode = false;
    bool fillMode = false;
    bool graphicsOn = false;
    bool transparent = true;
    double pageX = 0, pageY = 0;
    double dx = 0, dy = 0;
    double baseDX = 0, baseDY = 0;
    double headerHeight = 0, footerHeight = 0;
    double cursorX = 20, cursorY = 20;

    void reset(bool printGraphics);
};

class TPrintItems
{
public:
    static constexpr int kSlots = 50;
    // Rows one SQL query keeps; the rest are not fetched.
    static constexpr int kMaxQueryRows = 100000;
    static const QString InternalVarBlock; // "INTERNALVAR"

    explicit TPrintItems(TMWPrintObject *engine);
    ~TPrintItems();
    TPrintItems(const TPrintItems &) = delete;
    TPrintItems &operator=(const TPrintItems &) = delete;

    TMWPrintObject *Engine() const { return m_engine; }
    TPrintState &State() { return m_state; }

    // ---- reading ----
    bool Load(const QString &fileName);
    // Reads script text directly (tests, fuzzing); INCLUDE names are taken from AppDir.
    void LoadText(const QString &text);
    // The existing file a script names (INCLUDE, picture, data file). A relative name, with
    // or without a folder part, is looked for beside the loaded script, then in the program
    // directory, so that a script finds its files wherever the program was started; an
    // absolute one is taken as it is. Empty when no file answers.
    QString findFile(const QString &name) const;
    // The diagnostic for a file that could not be opened (system error code), shown when
    // "DEBUG.TXT" exists in the current directory; once per name and load.
    void reportOpenError(const QString &name, int code);
    // Any other trouble a script cannot show on paper (a failing SQL statement, a table file
    // it cannot read), shown the same way; once per key and load.
    void reportDebug(const QString &key, const QString &message);
    void Clear();
    void AddDataSet(TPrintDataSet *dataSet);

    int count() const { return int(m_items.size()); }
    TPrintItem &item(int index) { return m_items[size_t(index)]; }
    const TPrintItem &item(int index) const { return m_items[size_t(index)]; }
    std::vector<TPrintItem> &items() { return m_items; }

    int PageCounter = 0;
    int PagesRead = 0;
    QString CurrentBlock;
    int SqlCollector = -1; // index of the SQL block command being collected
    bool InTextBlock = false;
    bool InInclude = false;
    // A query since the last Clear() had more rows than kMaxQueryRows.
    bool QueryRowsCut = false;
    // The files INCLUDE lines named that could not be read, as the script names them; the
    // print goes on without them, and automation reports them.
    QStringList MissingIncludes;
    // What the last Load or LoadText passed over, in reading order.
    QList<TScriptProblem> Problems;
    QStringList Params;
    QString PageFilter;
    QString DataFile;
    QString TableName;
    int TableFieldBase = 0;
    int TableFieldCount = 0;
    QStringList TableRecords;
    int TableRecNo = 0;
    int TableRecordCount = 0;
    QString ScriptName;
    QString ZeroAs;

    // ---- values and data ----
    void AddParamItems();
    void Evaluate(QString &text);
    QString EvaluateNumber(const QString &text);
    bool TestCondition(const QString &condition);
    QString SubstituteBrackets(const QString &text);
    QString GetVariable(const QString &name);
    void SetVariable(const QString &target, const QString &value);
    void ApplyFunction(const QString &function, const QString &arguments);
    void MoveTableRecord(const QString &table, bool backwards);
    int DataSetCommand(const QString &text);
    void PrepareQuery(const QString &block, const QString &parameters);
    void CloseQueries();
    // The internal variable of a number; empty when there is none.
    QString InternalVariable(int number) const;
    // The value of a run-time name (PAGE, DATE …); false when the term is none.
    bool RunTimeValue(const QString &term, QString &value) const;
    // An EVAL expression computed (the text after "EVAL ").
    QString EvaluateArithmetic(const QString &expression);
    // A coordinate value read from a text (leading valid part, "." point).
    static double CoordinateValue(const QString &text);
    // The colour rule, with black mode applied to integer colours.
    static QColor ParseColor(const QString &text, bool blackMode);

private:
    struct TLine;
    struct TLineRule;
    // The rule of the command word of a line; none when the line is a text-block line or
    // an object line.
    static const TLineRule *lineRule(const TLine &line, bool inTextBlock);

    QString lookUpFile(const QString &trimmedName) const;
    void readFile(const QString &fileName);
    void readLines(const QString &text, const QString &fileName);
    void problem(const QString &text);
    // After the whole script is read: blocks left open, calls of missing procedures.
    void checkWhole();
    void parseLine(TPrintItem &item, const QString &rawLine);
    void parseObjectLine(TPrintItem &item, const QString &trimmed);
    void parseTextObject(TPrintItem &item, const QString &head, QString &position, const QStringList &parts);
    bool startBlock(TPrintItem &item, const QString &name);

    // One parser per line kind; the table in lineRule says which word leads to which.
    void parsePage(TPrintItem &item, TLine &line);
    void collectSql(TPrintItem &item, TLine &line);
    void parseSqlBlock(TPrintItem &item, TLine &line);
    void parsePrepareSql(TPrintItem &item, TLine &line);
    void parseFont(TPrintItem &item, TLine &line);
    void parseTextBlock(TPrintItem &item, TLine &line);
    void parseEndTextBlock(TPrintItem &item, TLine &line);
    void parsePos(TPrintItem &item, TLine &line);
    void parseTextBlockLine(TPrintItem &item, TLine &line);
    void parseProcedure(TPrintItem &item, TLine &line);
    void parseBlockEnd(TPrintItem &item, TLine &line);
    void parseHeader(TPrintItem &item, TLine &line);
    void parseFooter(TPrintItem &item, TLine &line);
    void parseCall(TPrintItem &item, TLine &line);
    void parseRepeatCall(TPrintItem &item, TLine &line);
    void parseLabel(TPrintItem &item, TLine &line);
    void parseRepeat(TPrintItem &item, TLine &line);
    void parseRepeatPage(TPrintItem &item, TLine &line);
    void parseName(TPrintItem &item, TLine &line);
    void parseLineWidth(TPrintItem &item, TLine &line);
    void parseLandscape(TPrintItem &item, TLine &line);
    void parseBlack(TPrintItem &item, TLine &line);
    void parseColor(TPrintItem &item, TLine &line);
    void parseMeasure(TPrintItem &item, TLine &line);
    void parseForm(TPrintItem &item, TLine &line);
    void parseNoGraphic(TPrintItem &item, TLine &line);
    void parseRecordMove(TPrintItem &item, TLine &line);
    void parseSet(TPrintItem &item, TLine &line);
    void parseEval(TPrintItem &item, TLine &line);
    void parseIf(TPrintItem &item, TLine &line);
    void parseDX(TPrintItem &item, TLine &line);
    void parseDY(TPrintItem &item, TLine &line);
    void parseMessage(TPrintItem &item, TLine &line);

    int findVariable(const QString &name) const;
    QString resolveTerm(const QString &term);
    QString resolveOperand(const QString &run);
    QString dataSetAccess(const QString &term);
    void forgetTable();

    struct TQuerySlot;
    struct TDataSetWord;
    // The data-set word a command names ("NEXT" in "Q1:NEXT"); none when it names none.
    static const TDataSetWord *dataSetWord(const QString &word);

    TMWPrintObject *m_engine;
    QString m_scriptDir; // of the loaded script file, with "/"; empty after LoadText
    QString m_readingFile; // the file and line the reader is at, for Problems
    int m_readingLine = 0;
    QStringList m_reportedFiles;
    // Answers of findFile since the last load: a picture in a footer is looked up once, not
    // once per page with a scan of its folder each time.
    mutable QHash<QString, QString> m_foundFiles;
    TPrintState m_state;
    std::vector<TPrintItem> m_items;
    std::vector<std::unique_ptr<TQuerySlot>> m_queries;
    std::vector<TPrintDataSet *> m_dataSets;
    QString m_connection;
    std::unique_ptr<TLocalTables> m_localTables; // table files the statements name
};
