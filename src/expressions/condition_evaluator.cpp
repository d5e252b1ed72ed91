#include "condition_evaluator.h"

#include "field_value_source.h"
#include "form_functions.h"

#include "common/property_text.h"
#include "common/shared_routines.h"

// ---- TConditionEvaluator ----

TConditionEvaluator::TConditionEvaluator(QObject *parent)
    : QObject(parent)
{
}

void TConditionEvaluator::SetCondition(const QString &text)
{
    const QString trimmed = text.trimmed();
    m_condition = m_caseSensitive ? trimmed : UpperCaseText(trimmed);
}

TConditionEvaluator::TConditionType TConditionEvaluator::ReadTypePrefix(QString &text)
{
    if (text.startsWith(QLatin1String("STR"), Qt::CaseInsensitive)) {
        text = text.mid(3).trimmed();
        return ctString;
    }
    if (text.contains(QLatin1Char('\'')))
        return ctString;
    if (text.startsWith(QLatin1String("NUM"), Qt::CaseInsensitive)) {
        text = text.mid(3).trimmed();
        return ctNumeric;
    }
    if (text.startsWith(QLatin1String("BOOL"), Qt::CaseInsensitive)) {
        text = text.mid(4).trimmed();
        return ctBoolean;
    }
    return m_defaultConditionType;
}

QString TConditionEvaluator::GetReferenceValue(const QString &)
{
    return QString();
}

void TConditionEvaluator::SubstituteReferences(QString &text)
{
    // Each round searches from the start again, so a value that itself holds a reference is
    // expanded too; the bounds end a value that refers to itself.
    for (int replacements = 0; replacements < kMaxReferenceReplacements; ++replacements) {
        const qsizetype open = text.indexOf(QLatin1Char('['));
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (open < 0 || close < open || text.size() > kMaxSubstitutedLength)
            return;
        const QString name = text.mid(open + 1, close - open - 1);
        text = text.left(open) + GetReferenceValue(name) + text.mid(close + 1);
    }
}

TExpressionPtr TConditionEvaluator::parse(const QString &text)
{
    return ParseExpression(text, [this](const QString &name, TParameterListPtr &params) {
        return ResolveFunction(name, params);
    });
}

bool TConditionEvaluator::IsTrue(const QString &text)
{
    bool result = true;
    if (m_destroying)
        return result;
    QString t = text.trimmed();
    m_conditionType = ReadTypePrefix(t);
    if (t.isEmpty() || t == QLatin1String("TRUE"))
        return result;
    try {
        SubstituteReferences(t);
        const TExpressionPtr e = parse(t);
        result = e->Kind() == vkBoolean ? e->AsBoolean() : false;
    } catch (const std::exception &) {
        // A condition that cannot be understood counts as satisfied.
    }
    return result;
}

QString TConditionEvaluator::EvaluateToText()
{
    if (m_condition.isEmpty() || m_destroying)
        return QString();
    try {
        QString t = m_condition;
        m_conditionType = ReadTypePrefix(t);
        SubstituteReferences(t);
        const TExpressionPtr e = parse(t);
        return e->AsString();
    } catch (const std::exception &) {
        return QString();
    }
}

QString TConditionEvaluator::SyntaxProblem(const QString &text)
{
    QString t = m_caseSensitive ? text.trimmed() : UpperCaseText(text.trimmed());
    if (t.isEmpty())
        return QString();
    try {
        m_conditionType = ReadTypePrefix(t);
        SubstituteReferences(t);
        parse(t);
    } catch (const EExpressionSyntax &e) {
        return e.message();
    } catch (const std::exception &) {
    }
    return QString();
}

TExpressionPtr TConditionEvaluator::ResolveFunction(const QString &name, TParameterListPtr &params)
{
    const TFormFunction *function = FindFormFunction(name);
    if (!function)
        return nullptr;
    static const TParameterList noParameters;
    if (!params && !function->callableWithoutParameters)
        return nullptr;
    return CallFormFunction(*function, {params ? *params : noParameters, m_conditionType == ctNumeric, m_dialogs});
}

// ---- TObjectConditionEvaluator ----

TObjectConditionEvaluator::TObjectConditionEvaluator(QObject *parent)
    : TConditionEvaluator(parent)
{
}

TExpressionPtr TObjectConditionEvaluator::ResolveFunction(const QString &name, TParameterListPtr &params)
{
    TExpressionPtr node = TConditionEvaluator::ResolveFunction(name, params);
    if (node || Destroying() || !m_checkedObject)
        return node;
    const int index = PropertyText::findProperty(m_checkedObject, name);
    if (index < 0)
        return nullptr;
    const QMetaProperty property = m_checkedObject->metaObject()->property(index);
    return std::make_unique<TStringLiteral>(PropertyText::valueToText(m_checkedObject, property));
}

// ---- TFieldConditionEvaluator ----

TFieldConditionEvaluator::TFieldConditionEvaluator(QObject *parent)
    : TConditionEvaluator(parent)
{
    SetDefaultConditionType(ctNumeric);
}

namespace {

QString defaultReference(TConditionEvaluator::TConditionType type)
{
    switch (type) {
    case TConditionEvaluator::ctString: return QStringLiteral("''");
    case TConditionEvaluator::ctNumeric: return QStringLiteral("0");
    case TConditionEvaluator::ctBoolean: return QStringLiteral("FALSE");
    }
    return QString();
}

} // namespace

QString TFieldConditionEvaluator::GetReferenceValue(const QString &name)
{
    const QString fallback = defaultReference(ConditionType());
    try {
        const QString trimmed = name.trimmed();
        QString value;
        if (IsInteger(trimmed)) {
            bool ok = false;
            const int field = trimmed.toInt(&ok);
            if (!ok)
                return fallback;
            if (m_source)
                value = m_source->GetFieldText(field);
        } else if (m_source) {
            value = m_source->GetVariable(trimmed.toUpper());
        }
        if (value.isEmpty())
            return defaultReference(ConditionType());
        // A text where a number was expected turns the rest of this evaluation into text.
        if (ConditionType() == ctNumeric && !IsNumber(value))
            SetConditionType(ctString);
        if (ConditionType() == ctString)
            value = QLatin1Char('\'') + value + QLatin1Char('\'');
        return value;
    } catch (const std::exception &) {
        return fallback;
    }
}

void TFieldConditionEvaluator::SubstituteReferences(QString &text)
{
    if (text.contains(QLatin1Char('\'')))
        SetConditionType(ctString);
    TConditionEvaluator::SubstituteReferences(text);
}
