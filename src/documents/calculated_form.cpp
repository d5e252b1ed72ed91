/*
 * A form whose field values are computed by rule lines read from an expression file, all run
 * through one condition evaluator. SetRuleLines turns each line into a rule: either an action, or
 * "IF condition THEN action ELSE action". An action either only evaluates, or assigns to a
 * numbered field or to an upper-cased variable. HINT and ERROR lines are also collected for the
 * hint and error controls. Recalculate runs every rule in file order, then refreshes those
 * controls; showing, closing, leaving or clicking a field, importing and loading an expression
 * file all start it. The evaluator is case-insensitive except while hint and error texts are
 * evaluated, and each of those places sets it back to false afterwards.
 */
#include "calculated_form.h"

#include "adding_list_dialog.h"
#include "document_services.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/path_resolver.h"
#include "common/shared_routines.h"
#include "expressions/condition_evaluator.h"
#include "forms/class_registry.h"
#include "forms/control_value_setter.h"
#include "forms/field_controls.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSet>

TZeltoCalculatedForm::TZeltoCalculatedForm(QWidget *parent)
    : TZeltoBaseForm(parent)
    , m_evaluator(new TFieldConditionEvaluator(this))
{
    // The form itself is the evaluator's source, and numeric is the condition type used when none
    // is given.
    m_evaluator->SetDefaultConditionType(TConditionEvaluator::ctNumeric);
    m_evaluator->SetSource(this);
    m_evaluator->SetDialogs(DocumentServices::ConditionDialogs());
}

TZeltoCalculatedForm::~TZeltoCalculatedForm()
{
    // A question box of a rule must not start while the window goes away.
    m_evaluator->SetDestroying(true);
}

// --- rules --------------------------------------------------------------------------

TZeltoCalculatedForm::TAction TZeltoCalculatedForm::parseAction(const QString &text)
{
    // Every parsed action is marked present. The text is split at the first "=", so "3 = [1]+[2]"
    // assigns "[1]+[2]" to field 3, and text without "=" is only evaluated.
    TAction a;
    a.present = true;
    const int eq = text.indexOf(QLatin1Char('='));
    if (eq < 0) {
        a.expression = text.trimmed();
        return a;
    }
    a.assignment = true;
    const QString target = text.left(eq).trimmed();
    a.expression = text.mid(eq + 1).trimmed();
    // An integer target names a field; any other target names a variable, upper-cased so that
    // GetVariable finds it whatever case a rule used.
    if (IsInteger(target)) {
        a.fieldTarget = true;
        a.field = StrToIntIfInteger(target);
    } else {
        a.target = target.toUpper();
    }
    return a;
}

TZeltoCalculatedForm::TRule TZeltoCalculatedForm::parseRule(const QString &raw)
{
    const QString line = raw.trimmed();
    TRule rule;
    // "IF " and " THEN " in any letter case, " ELSE " only in capitals.
    const int then = line.indexOf(QLatin1String(" THEN "), 0, Qt::CaseInsensitive);
    // In "IF [1]>0 THEN 2=1 ELSE 2=0", mid(3) skips "IF " and then+6 skips " THEN ", giving
    // condition "[1]>0", first "2=1" and second "2=0". A line without " THEN " is one plain
    // action.
    if (line.startsWith(QLatin1String("IF "), Qt::CaseInsensitive) && then >= 2) {
        rule.conditional = true;
        rule.condition = line.mid(3, then - 3).trimmed();
        const QString rest = line.mid(then + 6);
        // Only the first capital " ELSE " splits the rest; without one, only the THEN action is
        // parsed.
        const int otherwise = rest.indexOf(QLatin1String(" ELSE "));
        if (otherwise >= 0) {
            rule.first = parseAction(rest.left(otherwise).trimmed());
            rule.second = parseAction(rest.mid(otherwise + 6).trimmed());
        } else {
            rule.first = parseAction(rest.trimmed());
        }
        return rule;
    }
    rule.first = parseAction(line);
    return rule;
}

void TZeltoCalculatedForm::SetRuleLines(const QStringList &lines)
{
    // The untrimmed lines are kept so that CheckRules and Hints can report and read them by file
    // position. Every line, HINT and ERROR lines included, also becomes a rule, so "HINT5=..."
    // assigns the variable HINT5 on each pass.
    m_lines = lines;
    m_rules.clear();
    m_rules.reserve(size_t(lines.size()));
    m_hints.clear();
    m_errorExpressions.clear();
    for (const QString &line : lines) {
        m_rules.push_back(parseRule(line));
        const int eq = line.indexOf(QLatin1Char('='));
        // Hints are found by the untrimmed name before the first "=".
        if (eq >= 0) {
            const QString name = line.left(eq).toUpper();
            // The key is everything before "=", untrimmed, and the first HINT line for a name
            // wins. "HINT5 =x" is stored as "HINT5 ", which UpdateHint never looks up.
            if (name.startsWith(QLatin1String("HINT")) && !m_hints.contains(name))
                m_hints.insert(name, line.mid(eq + 1));
        }
        // Each ERROR line's text after the first "=" is kept in file order for UpdateErrors.
        if (line.toUpper().startsWith(QLatin1String("ERROR")))
            m_errorExpressions << line.mid(eq + 1);
    }
}

void TZeltoCalculatedForm::setExpressionFile(const QString &file)
{
    // Setting the same name again reloads nothing.
    if (file == ExpressionFile())
        return;
    TZeltoBaseForm::setExpressionFile(file);
    // A relative name is resolved against the application directory.
    const QString path = IsAbsolutePath(file) ? ResolvePath(file) : ResolvePathIn(AppDir(), file);
    // An empty name or a missing file stores the name but leaves the previous rules in place. A
    // file that cannot be read clears them.
    if (file.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return;
    QString text;
    if (!ReadCp1250File(path, text)) {
        SetRuleLines({});
        return;
    }
    // CRLF, CR and LF all end a line. The empty piece after a final line break is dropped, so line
    // numbers match the file.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    SetRuleLines(lines);
    // The new rules take effect at once.
    Recalculate();
}

QString TZeltoCalculatedForm::EvaluateText(const QString &expression)
{
    // Any exception from the evaluator gives empty text, so a failing assignment writes "" to its
    // field or variable.
    try {
        m_evaluator->SetCondition(expression);
        // The program writes numbers with "." everywhere, so a number result is already in
        // the form fields and files expect.
        return m_evaluator->EvaluateToText();
    } catch (...) {
        return QString();
    }
}

void TZeltoCalculatedForm::perform(const TAction &action)
{
    if (!action.present)
        return;
    // Without "=", the result is discarded.
    if (!action.assignment) {
        EvaluateText(action.expression);
        return;
    }
    const QString value = EvaluateText(action.expression);
    if (action.fieldTarget)
        SetFieldText(action.field, value);
    else
        m_variables.insert(action.target, value);
}

void TZeltoCalculatedForm::Recalculate()
{
    // A rule's question box takes the focus away and back; that must not start another pass.
    if (m_recalculating)
        return;
    // The index scope ends before the guard is cleared, so every lookup in the pass uses one
    // index.
    m_recalculating = true;
    {
        TFieldIndexScope index(this);
        m_evaluator->SetCaseSensitive(false);
        for (const TRule &rule : m_rules) {
            try {
                if (rule.conditional) {
                    // Only a result reading "TRUE" in any case takes the THEN action. Anything
                    // else, including the empty text of a failed evaluation, takes the ELSE
                    // action.
                    const bool holds = EvaluateText(rule.condition).toUpper() == QLatin1String("TRUE");
                    perform(holds ? rule.first : rule.second);
                } else {
                    perform(rule.first);
                }
            } catch (...) {
                // The line has no effect; the next one runs.
            }
        }
        // Hints and errors are evaluated after all rules, so they see this pass's values.
        UpdateHint();
        UpdateErrors();
    }
    m_recalculating = false;
}

// --- checks for form authors ---------------------------------------------------------

void TZeltoCalculatedForm::checkExpression(QList<TRuleProblem> &problems, int line, const QString &expression,
                                           bool caseSensitive)
{
    // The check uses the case sensitivity its expression is evaluated with, then returns to false.
    m_evaluator->SetCaseSensitive(caseSensitive);
    const QString problem = m_evaluator->SyntaxProblem(expression);
    m_evaluator->SetCaseSensitive(false);
    if (!problem.isEmpty())
        problems.append({line, QStringLiteral("\"%1\" does not read as an expression (%2); the line does nothing")
                                   .arg(expression, problem)});
}

// Reports problems line by line; line numbers are 1-based positions in the expression file.
// Variables assigned anywhere are gathered first, so reading a variable that a later line assigns
// is not reported.
QList<TZeltoCalculatedForm::TRuleProblem> TZeltoCalculatedForm::CheckRules()
{
    QList<TRuleProblem> problems;
    static const QRegularExpression reference(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    static const QRegularExpression hintName(QStringLiteral("^HINT(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression errorName(QStringLiteral("^ERROR\\w*$"), QRegularExpression::CaseInsensitiveOption);
    QSet<QString> assigned;
    for (const TRule &rule : m_rules) {
        for (const TAction *a : {&rule.first, &rule.second})
            if (a->present && a->assignment && !a->fieldTarget)
                assigned.insert(a->target);
    }
    TFieldIndexScope index(this);
    for (int i = 0; i < m_lines.size(); ++i) {
        const int number = i + 1;
        const QString line = m_lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const QString upper = line.toUpper();
        const int eq = line.indexOf(QLatin1Char('='));
        const bool hint = upper.startsWith(QLatin1String("HINT"));
        const bool error = upper.startsWith(QLatin1String("ERROR"));
        // Such a line is never stored as a hint or error, so nothing else about it is checked.
        if ((hint || error) && eq < 0) {
            problems.append({number, QStringLiteral("%1 line without \"=\": it is never shown")
                                         .arg(hint ? QStringLiteral("HINT") : QStringLiteral("ERROR"))});
            continue;
        }
        if (hint) {
            // The form finds a hint by the name exactly as written before "=".
            const QRegularExpressionMatch m = hintName.match(m_lines[i].left(m_lines[i].indexOf(QLatin1Char('='))));
            if (!m.hasMatch())
                problems.append({number, QStringLiteral("\"%1\" is no hint name: write HINT and the field number, "
                                                        "no blanks, before \"=\"")
                                             .arg(m_lines[i].left(m_lines[i].indexOf(QLatin1Char('='))))});
            else if (!FindField(m.captured(1).toInt()))
                problems.append({number, QStringLiteral("hint for field %1, which no control holds").arg(m.captured(1))});
        }
        // An ERROR name is ERROR followed by word characters, checked after trimming.
        if (error && !errorName.match(line.left(eq).trimmed()).hasMatch()) {
            problems.append({number, QStringLiteral("\"%1\" is no error name: write ERROR and a number, then \"=\" and "
                                                    "the message")
                                         .arg(line.left(eq))});
            continue;
        }
        if (hint || error) {
            // Hint and error texts are evaluated case-sensitively by UpdateHint and UpdateErrors,
            // so they are checked that way.
            checkExpression(problems, number, line.mid(eq + 1), true);
        } else {
            const TRule rule = parseRule(line);
            if (!rule.conditional && upper.startsWith(QLatin1String("IF ")))
                problems.append({number, QStringLiteral("IF without \" THEN \": the line is read as one assignment")});
            if (rule.conditional) {
                checkExpression(problems, number, rule.condition, false);
                // A lower-case " else " stays inside the THEN action, because parseRule splits
                // only on capitals.
                if (rule.first.expression.contains(QLatin1String(" else "), Qt::CaseInsensitive))
                    problems.append({number, QStringLiteral("\"ELSE\" counts only in capitals: here it is part of the "
                                                            "THEN action")});
            }
            for (const TAction *a : {&rule.first, &rule.second}) {
                if (!a->present)
                    continue;
                if (a->assignment && a->fieldTarget && !FindField(a->field))
                    problems.append({number, QStringLiteral("field %1 has no control: the value computed for it is "
                                                            "neither stored nor printed (give it a control, hidden "
                                                            "if need be)")
                                                 .arg(a->field)});
                if (a->assignment && !a->fieldTarget && a->target.isEmpty())
                    problems.append({number, QStringLiteral("nothing before \"=\" to receive the value")});
                checkExpression(problems, number, a->expression, false);
            }
        }
        QSet<QString> said;
        // Each bracketed name is reported once per line, ignoring case. Integer names must match a
        // field; other non-empty names must be assigned by some line.
        for (auto it = reference.globalMatch(line); it.hasNext();) {
            const QString name = it.next().captured(1).trimmed();
            if (said.contains(name.toUpper()))
                continue;
            said.insert(name.toUpper());
            if (IsInteger(name)) {
                if (!FindField(StrToIntIfInteger(name)))
                    problems.append({number, QStringLiteral("[%1]: no control holds field %1; it reads as empty").arg(name)});
            } else if (!name.isEmpty() && !assigned.contains(name.toUpper())) {
                problems.append(
                    {number, QStringLiteral("[%1]: no line gives the variable %1 a value; it reads as empty").arg(name)});
            }
        }
    }
    return problems;
}

QList<QPair<int, QString>> TZeltoCalculatedForm::Hints()
{
    // Returns the number and evaluated text of every HINT line, in file order. Unlike the lookup
    // in UpdateHint, this includes duplicate lines.
    QList<QPair<int, QString>> hints;
    static const QRegularExpression hintName(QStringLiteral("^HINT(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    TFieldIndexScope index(this);
    m_evaluator->SetCaseSensitive(true);
    for (const QString &line : std::as_const(m_lines)) {
        const int eq = line.indexOf(QLatin1Char('='));
        // A line without "=" is matched against empty text, so it never matches.
        const QRegularExpressionMatch m = hintName.match(line.left(qMax(eq, 0)));
        if (eq >= 0 && m.hasMatch())
            hints.append({m.captured(1).toInt(), EvaluateText(line.mid(eq + 1))});
    }
    m_evaluator->SetCaseSensitive(false);
    return hints;
}

int TZeltoCalculatedForm::focusedFieldTag() const
{
    // The field is the form's component holding the focus, or the one an inner part of it
    // (the edit of a combo box) belongs to.
    for (QWidget *w = focusWidget(); w && w != this; w = w->parentWidget()) {
        if (Components::Owner(w) == this)
            return Vcl::Tag(w);
    }
    // No field has the focus.
    return -1;
}

void TZeltoCalculatedForm::UpdateHint()
{
    // Without a hint control or a focused widget, the hint shown stays as it is.
    if (!m_hintControl || !focusWidget())
        return;
    const int tag = focusedFieldTag();
    m_evaluator->SetCaseSensitive(true);
    QString text;
    const auto it = m_hints.constFind(QStringLiteral("HINT") + QString::number(tag));
    // When the focused field has no hint, the hint control is cleared.
    if (tag >= 0 && it != m_hints.constEnd())
        text = EvaluateText(it.value());
    ControlValueSetter()->SetControlValue(m_hintControl, text);
    m_evaluator->SetCaseSensitive(false);
}

void TZeltoCalculatedForm::UpdateErrors()
{
    if (!m_errorControl)
        return;
    // A multi-line edit shows every non-empty message, joined with CRLF. Any other control shows
    // the first non-empty message, or "" after the last expression when all are empty. With no
    // ERROR lines it is left untouched.
    const bool memo = qobject_cast<QPlainTextEdit *>(m_errorControl.data()) || qobject_cast<QTextEdit *>(m_errorControl.data());
    QStringList messages;
    m_evaluator->SetCaseSensitive(true);
    try {
        for (const QString &expression : std::as_const(m_errorExpressions)) {
            const QString message = EvaluateText(expression);
            if (memo) {
                if (!message.isEmpty())
                    messages << message;
                continue;
            }
            ControlValueSetter()->SetControlValue(m_errorControl, message);
            if (!message.isEmpty())
                break;
        }
    } catch (...) {
    }
    if (memo)
        ControlValueSetter()->SetControlValue(m_errorControl, messages.join(QLatin1String("\r\n")));
    m_evaluator->SetCaseSensitive(false);
}

// --- references ---------------------------------------------------------------------

QString TZeltoCalculatedForm::GetFieldText(int number) const
{
    return TZeltoBaseForm::GetFieldText(number);
}

QString TZeltoCalculatedForm::GetVariable(const QString &name) const
{
    // Unknown names give an empty string.
    return m_variables.value(name.toUpper());
}

// --- triggers -----------------------------------------------------------------------

void TZeltoCalculatedForm::FindMessageControls()
{
    m_hintControl = qobject_cast<QWidget *>(Components::FindComponent(this, QStringLiteral("HintControl")));
    m_errorControl = qobject_cast<QWidget *>(Components::FindComponent(this, QStringLiteral("ErrorControl")));
    // The message controls cannot take the focus, so focusedFieldTag keeps finding the field whose
    // hint is shown.
    for (QWidget *w : {m_hintControl.data(), m_errorControl.data()}) {
        if (w) {
            Vcl::SetTabStop(w, false);
            w->setFocusPolicy(Qt::NoFocus);
        }
    }
}

void TZeltoCalculatedForm::showEvent(QShowEvent *event)
{
    TZeltoBaseForm::showEvent(event);
    // A show raised by the window system does not find the controls or recalculate again; only a
    // show by the program does.
    if (event->spontaneous())
        return;
    FindMessageControls();
    Recalculate();
}

void TZeltoCalculatedForm::closeEvent(QCloseEvent *event)
{
    // A stored document holds the values of a final pass.
    Recalculate();
    TZeltoBaseForm::closeEvent(event);
}

void TZeltoCalculatedForm::FieldEnter(QObject *)
{
    // Entering a field only changes the hint; values are recomputed when the field is left.
    UpdateHint();
}

void TZeltoCalculatedForm::FieldExit(QObject *)
{
    Recalculate();
}

void TZeltoCalculatedForm::FieldClick(QObject *)
{
    // Check boxes and radio buttons change value without the focus leaving, so a click
    // recalculates.
    Recalculate();
}

void TZeltoCalculatedForm::onFieldClicked()
{
    FieldClick(sender());
}

void TZeltoCalculatedForm::PrepareControl(QObject *control)
{
    TZeltoBaseForm::PrepareControl(control);
    // UniqueConnection keeps a control that is prepared twice from recalculating twice per click.
    if (qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control))
        connect(static_cast<QAbstractButton *>(control), &QAbstractButton::clicked, this,
                &TZeltoCalculatedForm::onFieldClicked, Qt::UniqueConnection);
}

void TZeltoCalculatedForm::ImportData()
{
    TZeltoBaseForm::ImportData();
    // Imported values are recomputed through the rules.
    Recalculate();
}

bool TZeltoCalculatedForm::FormKeyDown(QKeyEvent *event)
{
    // S, whatever the modifiers, on a focused calculator edit of this form with a tag above 0 and
    // its calculator closed, opens the adding list. The list starts from the field's number, with
    // its entries kept as the field comment, and both are written back only on confirm. The key is
    // consumed even when the list is cancelled.
    if (event->key() == Qt::Key_S) {
        auto *calc = qobject_cast<TZeltoCalcEdit *>(QApplication::focusWidget());
        const bool calculatorOpen = calc && calc->calculator() && calc->calculator()->isVisible();
        if (calc && !calculatorOpen && Vcl::Tag(calc) > 0 && Components::Owner(calc) == this) {
            const int tag = Vcl::Tag(calc);
            double number = GetFieldFloat(tag);
            QString list = GetFieldComment(tag);
            if (EditAddingList(number, list, this)) {
                SetFieldFloat(tag, number);
                SetFieldComment(tag, list);
            }
            return true;
        }
    }
    return TZeltoBaseForm::FormKeyDown(event);
}
