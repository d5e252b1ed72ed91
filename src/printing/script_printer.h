#pragma once
// The print-script runner: reads a script, turns the document's field values into
// numbered parameters and executes the commands on the page engine, which then shows
// the preview, prints or (for automation) keeps the recorded pages.

#include "printing/print_engine.h"
#include "printing/print_items.h"
#include "printing/print_setup.h"
#include "printing/printers.h"

#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

// Why a run ended before the script did. A bound keeps a runaway script from printing for
// hours or exhausting memory, but what was printed up to it is incomplete, so the user is told.
enum class TScriptStop {
    None,         // the script ran to its end (or the user cancelled it)
    PageLimit,    // kMaxPages pages were made and the script asked for more
    CommandLimit, // kMaxCommands commands were run
    RepeatLimit,  // a repetition asked for more than kMaxRepetitions rounds
    CallDepth,    // procedures called each other deeper than kMaxCallDepth; the deeper calls were skipped
    QueryRows,    // an SQL query had more rows than TPrintItems::kMaxQueryRows; the rest were left out
};

class TScriptPrinter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ScriptFile MEMBER m_scriptFile)
    Q_PROPERTY(QString DataFile MEMBER m_dataFile)
    Q_PROPERTY(QString ParamsFile MEMBER m_paramsFile)
    Q_PROPERTY(QString Description MEMBER m_description)
    Q_PROPERTY(QString Title MEMBER m_title)
    Q_PROPERTY(bool ShowPrintDialog MEMBER m_showPrintDialog)
    Q_PROPERTY(int Copies READ copies WRITE setCopies)
    Q_PROPERTY(int LineWidthFactor MEMBER m_lineWidthFactor)
    Q_PROPERTY(bool PrintGraphics MEMBER m_printGraphics)
    Q_PROPERTY(QString ZeroAs MEMBER m_zeroAs)

public:
    // Runs stop themselves beyond these, whatever a script asks for.
    static constexpr int kMaxPages = 10000;
    static constexpr int kMaxCallDepth = 32;
    static constexpr int kMaxRepetitions = 10000;
    static constexpr qint64 kMaxCommands = 1000000;

    // Prints with the program's registered print setup.
    explicit TScriptPrinter(QObject *parent = nullptr);
    // Prints with the windows and the printer choice given.
    explicit TScriptPrinter(const TPrintSetup &setup, QObject *parent = nullptr);
    ~TScriptPrinter() override;

    void SetUi(TPrintUi *ui) { m_engine.SetUi(ui); }
    // None: a choice of this runner's own.
    void SetPrinterChoice(TPrinterChoice *choice);
    TPrinterChoice &printerChoice() { return *m_printerChoice; }

    QString scriptFile() const { return m_scriptFile; }
    void setScriptFile(const QString &file) { m_scriptFile = file; }
    QString dataFile() const { return m_dataFile; }
    void setDataFile(const QString &file) { m_dataFile = file; }
    QString paramsFile() const { return m_paramsFile; }
    void setParamsFile(const QString &file) { m_paramsFile = file; }
    QString description() const { return m_description; }
    void setDescription(const QString &text) { m_description = text; }
    QString title() const { return m_title; }
    void setTitle(const QString &text) { m_title = text; }
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool on) { m_showPrintDialog = on; }
    // The copies of a print run: as set here, else as the printer set-up says.
    int copies() const { return m_copies.value_or(m_printerChoice->copies()); }
    void setCopies(int copies) { m_copies = copies; }
    int lineWidthFactor() const { return m_lineWidthFactor; }
    void setLineWidthFactor(int factor) { m_lineWidthFactor = factor; }
    bool printGraphics() const { return m_printGraphics; }
    void setPrintGraphics(bool on) { m_printGraphics = on; }
    QString zeroAs() const { return m_zeroAs; }
    void setZeroAs(const QString &text) { m_zeroAs = text; }

    bool Print();
    bool Preview();
    void SetPages(const QString &pages) { m_pages = pages; }
    void AddParam(int number, const QString &value);
    void AddParamCond(int number, bool condition, const QString &ifTrue, const QString &ifFalse);
    void ClearParams() { m_params.clear(); }
    const QStringList &params() const { return m_params; }
    void AddTable(TPrintDataSet *dataSet);
    void SetupPrinter();
    // The script editor on ScriptFile, modally, through the print windows; a parameters file
    // set is read first, as a run would. False when nothing was saved or there is no editor.
    bool EditScript();
    static QString GetScriptName(const QString &fileName);
    // The entries "n=value" of a parameters file: positive integer numbers, trimmed values.
    static QStringList ReadParamsFile(const QString &fileName);
    // The same entries of a parameters text already read.
    static QStringList ParseParams(const QString &text);

    TMWPrintObject &Engine() { return m_engine; }
    TPrintItems &Items() { return m_items; }
    // The caption the runner shows while it works ("Trwa przygotowanie wydruku...").
    QString statusText() const { return m_status; }
    // True when the last run could not read its script.
    bool loadFailed() const { return m_loadFailed; }
    // Why the last run was cut short, and the same in words for the user ("" when it was not).
    TScriptStop stopReason() const { return m_stop; }
    QString stopText() const;
    // On (the default): a cut run ends with a warning box saying why, before the preview or
    // the printout. Off for callers that report stopText() themselves.
    void setWarnWhenCut(bool on) { m_warnWhenCut = on; }
    // Fewer commands than kMaxCommands for callers that run many scripts in a row (fuzzing).
    void setCommandLimit(qint64 commands) { m_commandLimit = commands; }

private:
    struct TStep;
    struct TCommandRule;
    // The rule of a command kind: where it runs, what it reads first and its handler.
    static const TCommandRule &ruleOf(TPrintItemKind kind);

    bool run(bool preview);
    void loadParamsFile();
    void executeRange(int from, int to); // 0-based, inclusive
    void execute(int index, int &next, bool &stop);

    // One handler per command kind; the table in ruleOf says which.
    void runText(TStep &step);
    void runRect(TStep &step);
    void runBox(TStep &step);
    void runLine(TStep &step);
    void runImage(TStep &step);
    void runBarCode(TStep &step);
    void runPage(TStep &step);
    void runFont(TStep &step);
    void runTextBlock(TStep &step);
    void runEndTextBlock(TStep &step);
    void runPos(TStep &step);
    void runTextLine(TStep &step);
    void runEmptyLine(TStep &step);
    void runBack(TStep &step);
    void runSetDX(TStep &step);
    void runSetDY(TStep &step);
    void runRepeat(TStep &step);
    void runCall(TStep &step);
    void runRepeatCall(TStep &step);
    void runSet(TStep &step);
    void runEval(TStep &step);
    void runRepeatPage(TStep &step);
    void runRecordMove(TStep &step);
    void runDataSetCommand(TStep &step);
    void runPrepareSql(TStep &step);
    void runMessage(TStep &step);
    void runBlackMode(TStep &step);
    void runColorMode(TStep &step);
    void runTransparent(TStep &step);
    void runOpaque(TStep &step);
    void runFill(TStep &step);
    void runNoFill(TStep &step);
    void runBlockEnd(TStep &step);

    // The value a text or bar-code object prints (its parameter or its expression), kept in
    // the object's Target for later references.
    QString objectValue(int index, const TPrintItem &it);
    void callProcedure(const QString &name, double x, double y);
    void printHeader();
    void printFooter();
    void checkOverflow();
    double number(const QString &text);
    bool budgetExceeded();
    // Keeps the first reason: it is where the print went wrong.
    void noteStop(TScriptStop reason);

    QString m_scriptFile;
    QString m_dataFile;
    QString m_paramsFile;
    QString m_description;
    QString m_title = QStringLiteral("Drukowanie");
    bool m_showPrintDialog = false;
    std::optional<int> m_copies;
    int m_lineWidthFactor = 0;
    bool m_printGraphics = false;
    QString m_zeroAs;
    QString m_pages;
    QStringList m_params;
    std::vector<TPrintDataSet *> m_tables;

    TPrinterChoice m_ownPrinterChoice;
    TPrinterChoice *m_printerChoice = &m_ownPrinterChoice;
    TMWPrintObject m_engine;
    TPrintItems m_items;
    QString m_status;
    QString m_currentBlock;
    bool m_repeating = false;
    bool m_recordsEnded = false; // the round of a repetition ended at the table's last record
    bool m_textBlockOpen = false;
    bool m_abort = false;
    bool m_loadFailed = false;
    TScriptStop m_stop = TScriptStop::None;
    bool m_warnWhenCut = true;
    int m_callDepth = 0;
    qint64 m_executed = 0;
    qint64 m_commandLimit = kMaxCommands;
};
