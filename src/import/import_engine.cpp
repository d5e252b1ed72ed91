#include "import_engine.h"

#include "import_dialogs.h"
#include "importer_classes.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/path_resolver.h"
#include "common/property_text.h"
#include "common/shared_routines.h"
#include "expressions/condition_evaluator.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The engine substitutes references itself, once; the evaluator must not scan the inserted
// values for brackets again.
class TImportEvaluator : public TObjectConditionEvaluator
{
public:
    using TObjectConditionEvaluator::TObjectConditionEvaluator;
    void SubstituteReferences(QString &) override {}
};

bool isCommentLine(const QString &line)
{
    return line.startsWith(QLatin1String("//")) || line.startsWith(QLatin1String("/*"))
        || line.startsWith(QLatin1String("(*"));
}

// The value part of "name=value" lines, by name.
QHash<QString, QString> valuesByName(const QStringList &lines)
{
    QHash<QString, QString> out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq);
        if (!out.contains(name))
            out.insert(name, line.mid(eq + 1));
    }
    return out;
}

} // namespace

TDataImportEngine::TDataImportEngine(QObject *owner)
    : TBaseDataImporter(owner)
    , m_evaluator(new TImportEvaluator(this))
{
    m_evaluator->SetCaseSensitive(true);
}

TDataImportEngine::~TDataImportEngine()
{
    delete m_current.data();
}

bool TDataImportEngine::loadScript()
{
    QString name = m_scriptFile.trimmed();
    if (name.isEmpty())
        return false;
    const QString path = IsAbsolutePath(name) ? ResolvePath(name) : ResolvePathIn(AppDir(), name);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxScriptSize)
        return false;
    QString text;
    if (!ReadCp1250File(path, text))
        return false;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    m_lines = text.split(lineBreak);
    return true;
}

bool TDataImportEngine::DoImport()
{
    m_scriptFailed = false;
    if (m_fromFile && !loadScript()) {
        if (m_scriptFile.trimmed().isEmpty())
            return fail(QStringLiteral("Ten formularz nie ma skryptu importu danych."));
        return fail(QStringLiteral("Nie można odczytać skryptu importu %1.").arg(m_scriptFile.trimmed()));
    }
    try {
        if (!SelectImporter())
            return false;
        // A parameter that did not convert anywhere in the script spoils the whole run.
        if (RunScript() && !m_scriptFailed)
            return true;
        results().clear();
        return false;
    } catch (...) {
        return false;
    }
}

bool TDataImportEngine::SelectImporter()
{
    qsizetype selectLine = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].toUpper().contains(QLatin1String("SELECT "))) {
            selectLine = i;
            break;
        }
    }
    if (selectLine < 0) {
        addScriptError(inScript(QStringLiteral("brak wiersza SELECT z importerami do wyboru.")));
        return false;
    }

    QList<const QMetaObject *> classes;
    QStringList captions;
    const TStringSplitter items(m_lines[selectLine].trimmed().mid(7), QStringLiteral(","));
    for (const QString &piece : items.pieces()) {
        const QString item = piece.trimmed();
        QString className = item;
        QString caption;
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            className = item.left(eq).trimmed();
            caption = item.mid(eq + 1).trimmed();
        }
        const QMetaObject *meta = ImporterClasses::Find(className);
        if (!meta)
            continue;
        if (caption.isEmpty())
            caption = TBaseDataImporter::Description(meta);
        if (caption.isEmpty())
            continue;
        classes << meta;
        captions << caption;
    }

    QStringList parameters;
    for (const QString &raw : std::as_const(m_lines)) {
        const QString line = raw.trimmed();
        if (line.toUpper().contains(QLatin1String("PARAMETERS"))) {
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            parameters << (blank < 0 ? QString() : line.mid(blank + 1));
        }
        if (line.startsWith(QLatin1String("CASE ")))
            break;
    }

    if (classes.isEmpty()) {
        m_selected = 0;
        addScriptError(inScript(QStringLiteral("wiersz SELECT nie podaje żadnego znanego importera.")));
    } else if (classes.size() == 1) {
        m_selected = 1;
    } else {
        TImportPickRequest request;
        request.kind = TImportPick::Importer;
        request.caption = QStringLiteral("Wybierz...");
        for (const QString &c : std::as_const(captions))
            request.rows.append({c});
        m_selected = ImportDialogs::Pick(request) + 1;
    }
    if (m_selected <= 0 || m_selected > classes.size()) {
        m_selected = 0;
        return false;
    }
    const QString chosenParameters = m_selected <= parameters.size() ? parameters[m_selected - 1] : QString();
    return RunImporter(classes[m_selected - 1], chosenParameters);
}

bool TDataImportEngine::RunImporter(const QMetaObject *importerClass, const QString &parameters)
{
    delete m_current.data();
    m_current = ImporterClasses::Create(importerClass, this);
    if (!m_current)
        return false;

    bool allow = true;
    if (OnImporterInitialize)
        OnImporterInitialize(this, m_current, allow);
    if (!allow || !m_current) {
        // The handler says why (no company, no ledger directory) unless the user cancelled.
        if (m_current)
            for (const QString &message : m_current->messages())
                addMessage(message);
        delete m_current.data();
        return false;
    }

    if (!applyParameters(parameters))
        return false;

    m_imported.clear();
    const bool done = m_current->Execute();
    for (const QString &message : m_current->messages())
        addMessage(message);
    if (done) {
        m_currentName = QString::fromLatin1(m_current->metaObject()->className()).toUpper();
        m_imported = valuesByName(m_current->Results());
    }
    return done;
}

bool TDataImportEngine::applyParameters(const QString &parameters)
{
    if (parameters.trimmed().isEmpty())
        return true;
    bool converted = true;
    const TStringSplitter pieces(parameters, QStringLiteral(","));
    for (const QString &piece : pieces.pieces()) {
        const QStringList parts = piece.split(QLatin1Char('='));
        const QString name = parts.value(0).trimmed();
        const int index = name.isEmpty() ? -1 : PropertyText::findProperty(m_current, name);
        if (index < 0)
            continue;
        m_overflow = false;
        const QString value = Dequote(SubstituteFields(parts.value(1).trimmed()), QLatin1Char('\''));
        if (m_overflow)
            continue;
        const QMetaProperty property = m_current->metaObject()->property(index);
        if (!PropertyText::setFromText(m_current, property, ParameterText(property, value))) {
            // A value the importer cannot take would leave its default in force and import
            // something else than the script asked for: the run is not done.
            addScriptError(inScript(QStringLiteral("parametr %1 importera %2 ma nieprawidłową wartość „%3”.")
                                        .arg(name, QString::fromLatin1(m_current->metaObject()->className()), value)));
            m_scriptFailed = true;
            converted = false;
        }
    }
    return converted;
}

QString TDataImportEngine::ParameterText(const QMetaProperty &property, const QString &value)
{
    // Form authors write Booleans as the ledger's screens show them, too.
    if (property.metaType().id() != QMetaType::Bool)
        return value;
    const QString v = value.trimmed();
    for (const QString &yes : {QStringLiteral("1"), QStringLiteral("Tak"), QStringLiteral("True")})
        if (v.compare(yes, Qt::CaseInsensitive) == 0)
            return QStringLiteral("True");
    for (const QString &no : {QStringLiteral("0"), QStringLiteral("Nie"), QStringLiteral("False")})
        if (v.compare(no, Qt::CaseInsensitive) == 0)
            return QStringLiteral("False");
    return value;
}

QString TDataImportEngine::inScript(const QString &error) const
{
    if (!m_fromFile || m_scriptFile.trimmed().isEmpty())
        return error.left(1).toUpper() + error.mid(1);
    return QStringLiteral("Skrypt importu %1: %2").arg(m_scriptFile.trimmed(), error);
}

bool TDataImportEngine::caseConditionHolds(const QString &condition)
{
    const QString c = condition.toUpper().trimmed();
    if (c.isEmpty())
        return true;
    // The engine's own published properties are the names a CASE condition may use; no
    // brackets are substituted here.
    m_evaluator->SetCheckedObject(this);
    const bool holds = m_evaluator->IsTrue(c);
    m_evaluator->SetCheckedObject(nullptr);
    return holds;
}

bool TDataImportEngine::RunScript()
{
    bool inSection = false;
    bool inIf = false;
    bool inElse = false;
    bool condition = false;
    for (const QString &raw : std::as_const(m_lines)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || isCommentLine(line))
            continue;
        const QString upper = line.toUpper();
        if (!inSection) {
            const QString head = QStringLiteral("CASE ") + m_currentName;
            if (!m_currentName.isEmpty() && upper.startsWith(head)) {
                const qsizetype comma = line.indexOf(QLatin1Char(','));
                inSection = comma < 0 || caseConditionHolds(line.mid(comma + 1));
                inIf = inElse = false;
            }
            continue;
        }
        if (upper == QLatin1String("ENDCASE")) {
            inSection = inIf = inElse = false;
            continue;
        }
        if (!inIf) {
            if (upper.startsWith(QLatin1String("IF "))) {
                QString c = upper.mid(3).trimmed();
                const qsizetype then = c.indexOf(QLatin1String(" THEN"));
                if (then >= 0)
                    c = c.left(then);
                condition = EvaluateCondition(c);
                inIf = true;
                inElse = false;
                continue;
            }
        } else if (upper == QLatin1String("ENDIF")) {
            inIf = inElse = false;
            continue;
        } else if (upper == QLatin1String("ELSE")) {
            inElse = true;
            continue;
        }
        if (!inIf || (!inElse && condition) || (inElse && !condition))
            runStatement(line);
    }
    return true;
}

void TDataImportEngine::runStatement(const QString &line)
{
    try {
        if (line.startsWith(QLatin1String("IMPORT"))) {
            const QString statement = line.mid(6).trimmed();
            const qsizetype comma = statement.indexOf(QLatin1Char(','));
            const QString className = (comma < 0 ? statement : statement.left(comma)).trimmed();
            const QString parameters = comma < 0 ? QString() : statement.mid(comma + 1).trimmed();
            if (const QMetaObject *meta = ImporterClasses::Find(className))
                RunImporter(meta, parameters);
            return;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return;
        const QString target = line.left(eq).trimmed();
        m_overflow = false;
        const QString value = EvaluateExpression(line.mid(eq + 1).trimmed());
        if (m_overflow)
            return;
        if (IsInteger(target)) {
            setResultLine(target, value);
        } else if (!target.isEmpty()) {
            if (value.isEmpty())
                m_variables.remove(target.toUpper());
            else
                m_variables.insert(target.toUpper(), value);
        }
    } catch (...) {
        // A statement that fails is skipped; the script goes on.
    }
}

QString TDataImportEngine::SubstituteFields(const QString &text)
{
    QString rest = text;
    const TConditionEvaluator::TConditionType type = m_evaluator->ReadTypePrefix(rest);
    bool quoting = type == TConditionEvaluator::ctString;
    QString out;
    // Inserted values go to out and are never scanned again, so a value holding brackets
    // cannot make the substitution run on.
    for (;;) {
        const qsizetype open = rest.indexOf(QLatin1Char('['));
        if (open < 0)
            break;
        const qsizetype close = rest.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        const QString name = rest.mid(open + 1, close - open - 1).trimmed();
        const QString value = IsInteger(name) ? m_imported.value(name) : m_variables.value(name.toUpper());
        if (!quoting && !IsNumber(value))
            quoting = true;
        out += QStringView(rest).left(open);
        if (quoting)
            out += QLatin1Char('\'') + value + QLatin1Char('\'');
        else
            out += value;
        rest = rest.mid(close + 1);
        if (out.size() > TConditionEvaluator::kMaxSubstitutedLength) {
            m_overflow = true;
            return QString();
        }
    }
    return out + rest;
}

QString TDataImportEngine::EvaluateExpression(const QString &text)
{
    m_evaluator->SetCheckedObject(nullptr);
    const QString substituted = SubstituteFields(text);
    if (m_overflow)
        return QString();
    m_evaluator->SetCondition(substituted);
    return m_evaluator->EvaluateToText();
}

bool TDataImportEngine::EvaluateCondition(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    m_overflow = false;
    return EvaluateExpression(text) == QLatin1String("TRUE");
}
