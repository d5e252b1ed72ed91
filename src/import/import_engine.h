#pragma once
// The import script engine every fillable form owns. Its script names the importers the
// user may choose from, the settings each runs with and how the values an importer
// delivers become the form's numbered fields. The engine is an importer itself: after a
// successful Execute its Results hold the lines for the form.

#include "data_importer.h"

#include <QHash>
#include <QMetaProperty>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class TObjectConditionEvaluator;

// Called after each importer is created and before it runs; clearing allow cancels the run.
using TImporterInitializeEvent = std::function<void(QObject *sender, TBaseDataImporter *importer, bool &allow)>;

class TDataImportEngine : public TBaseDataImporter
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Import danych na podstawie pomocą skryptu importu")
    Q_PROPERTY(QString ScriptFile READ ScriptFile WRITE setScriptFile)
    Q_PROPERTY(int Selected READ Selected WRITE setSelected)

public:
    explicit TDataImportEngine(QObject *owner = nullptr);
    ~TDataImportEngine() override;

    QString ScriptFile() const { return m_scriptFile; }
    void setScriptFile(const QString &file)
    {
        m_scriptFile = file;
        m_fromFile = true;
    }
    int Selected() const { return m_selected; }
    void setSelected(int selected) { m_selected = selected; }
    TImporterInitializeEvent OnImporterInitialize;

    // The script as lines, instead of reading ScriptFile (tests, benchmarks, fuzzing).
    void setScriptLines(const QStringList &lines)
    {
        m_lines = lines;
        m_fromFile = false;
    }
    const QStringList &scriptLines() const { return m_lines; }

    virtual QString SubstituteFields(const QString &text);
    virtual QString EvaluateExpression(const QString &text);
    virtual bool EvaluateCondition(const QString &text);
    virtual bool SelectImporter();
    virtual bool RunScript();
    bool RunImporter(const QMetaObject *importerClass, const QString &parameters);

    // What the last run left.
    TBaseDataImporter *currentImporter() const { return m_current; }
    QString currentImporterName() const { return m_currentName; }
    const QHash<QString, QString> &importedValues() const { return m_imported; }
    const QHash<QString, QString> &variables() const { return m_variables; }

    // Import scripts larger than this are not read.
    static constexpr qint64 kMaxScriptSize = 4 * 1024 * 1024;

protected:
    bool DoImport() override;

    // The text a parameter value is assigned as: for a Boolean also 1/0 and Tak/Nie.
    static QString ParameterText(const QMetaProperty &property, const QString &value);

private:
    bool loadScript();
    // Sets the importer's properties from "Name=Value, ..."; false (with a script error)
    // when a value does not convert.
    bool applyParameters(const QString &parameters);
    // The error with the script file's name in front, when the script has one.
    QString inScript(const QString &error) const;
    bool caseConditionHolds(const QString &condition);
    void runStatement(const QString &line);

    QString m_scriptFile;
    int m_selected = 0;
    QStringList m_lines;
    QPointer<TBaseDataImporter> m_current;
    QString m_currentName;
    QHash<QString, QString> m_imported;
    QHash<QString, QString> m_variables;
    TObjectConditionEvaluator *m_evaluator;
    // Set when a substitution outgrew its bound: the statement is skipped.
    bool m_overflow = false;
    bool m_fromFile = true;
    // Set when a parameter value did not convert during the run.
    bool m_scriptFailed = false;
};
