/*
 * Maps each supported control kind to one text value and back. It also turns a form's tagged
 * controls into numbered tag=value lines and back. GetControlValue and SetControlValue test the
 * control against every kind in turn. GetFieldValues and ApplyFieldValues walk the owner's
 * components, using the tag as the field number and escaping CRLF as backslash-n so each field
 * stays on one line.
 */
#include "forms/control_value_setter.h"

#include "forms/container_controls.h"
#include "forms/control_helpers.h"
#include "forms/list_controls.h"
#include "forms/plain_controls.h"
#include "forms/field_controls.h"

#include "common/shared_routines.h"

#include "forms/class_registry.h"

#include <QRegularExpression>

namespace {

// The line edit inside a combo box is left out, so a combo box is handled only by the combo
// branch.
bool isPlainEdit(const QObject *c)
{
    // Plain, labelled and masked edits (so the field edit too); the calculator and the
    // data-bound edit have kinds of their own.
    return qobject_cast<const QLineEdit *>(c) && !qobject_cast<const TZeltoCalcEdit *>(c)
           && !qobject_cast<const TZeltoDBEdit *>(c) && !qobject_cast<const QComboBox *>(c->parent());
}

bool isListOnly(const QComboBox *box)
{
    if (auto *t = qobject_cast<const TComboBox *>(box))
        return t->Style() == Vcl::csDropDownList;
    return !box->isEditable();
}

// Accepts leading but not trailing whitespace: " 2" gives 2 and true, while "2 " and an empty text
// give false.
bool textToInteger(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && !text.isEmpty() && !text.at(text.size() - 1).isSpace();
}

} // namespace

TControlValueSetter::TControlValueSetter(QObject *owner)
    : QObject(owner)
{
}

QString TControlValueSetter::GetControlValue(const QObject *control) const
{
    if (!control)
        return QString();
    // The checks are independent, so a later matching kind overwrites an earlier result. A kind
    // matching none gives an empty string.
    QString result;
    if (isPlainEdit(control))
        result = static_cast<const QLineEdit *>(control)->text();
    if (auto *panel = qobject_cast<const TPanel *>(control))
        result = panel->Caption();
    if (auto *label = qobject_cast<const TLabel *>(control))
        result = label->Caption();
    else if (auto *plain = qobject_cast<const QLabel *>(control))
        result = plain->text();
    if (auto *calc = qobject_cast<const TZeltoCalcEdit *>(control))
        result = FloatToText(calc->Value());
    // A list-only combo box reports its index as text, for example "2", or "-1" with nothing
    // selected; an editable one reports its text.
    if (auto *box = qobject_cast<const QComboBox *>(control))
        result = isListOnly(box) ? QString::number(box->currentIndex()) : box->currentText();
    if (auto *button = qobject_cast<const QAbstractButton *>(control)) {
        if (qobject_cast<const QCheckBox *>(control) || qobject_cast<const QRadioButton *>(control))
            result = button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (auto *group = qobject_cast<const TRadioGroup *>(control))
        result = QString::number(group->ItemIndex());
    // Plain text edits are normalised to CRLF-terminated lines, so a\nb reads as a\r\nb\r\n.
    if (auto *memo = qobject_cast<const TMemo *>(control))
        result = memo->Lines();
    else if (auto *plainMemo = qobject_cast<const QPlainTextEdit *>(control))
        result = Vcl::JoinLines(Vcl::SplitLines(plainMemo->toPlainText()));
    return result;
}

void TControlValueSetter::SetControlValue(QObject *control, const QString &text) const
{
    if (!control)
        return;
    if (isPlainEdit(control))
        static_cast<QLineEdit *>(control)->setText(text);
    if (auto *panel = qobject_cast<TPanel *>(control))
        panel->setCaption(text);
    if (auto *label = qobject_cast<TLabel *>(control))
        label->setCaption(text);
    else if (auto *plain = qobject_cast<QLabel *>(control))
        plain->setText(text);
    if (auto *calc = qobject_cast<TZeltoCalcEdit *>(control)) {
        double v = 0;
        if (!TextToFloat(text, v))
            v = 0;
        calc->setValue(v);
    }
    if (auto *box = qobject_cast<QComboBox *>(control)) {
        if (isListOnly(box)) {
            // Unparsable text leaves the selection alone. An index outside the list, such as 5 in
            // a three-item box, clears the selection to -1.
            int index = 0;
            if (textToInteger(text, index))
                box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
        } else if (auto *t = qobject_cast<TComboBox *>(control)) {
            t->setText(text);
        } else {
            box->setEditText(text);
        }
    }
    // Only the exact text "1" checks the button; "0", "true" or an empty string all clear it.
    if (qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control)) {
        auto *button = static_cast<QAbstractButton *>(control);
        // A radio button can only be cleared with its group's exclusivity out of the way.
        if (text == QLatin1String("1")) {
            button->setChecked(true);
        } else {
            const bool exclusive = button->autoExclusive();
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(exclusive);
        }
    }
    if (auto *group = qobject_cast<TRadioGroup *>(control)) {
        int index = 0;
        if (textToInteger(text, index))
            group->setItemIndex(index);
    }
    // Plain text edits get the lines joined with LF and no final break, so a\r\nb\r\n becomes
    // a\nb.
    if (auto *memo = qobject_cast<TMemo *>(control))
        memo->setLines(text);
    else if (auto *plainMemo = qobject_cast<QPlainTextEdit *>(control))
        plainMemo->setPlainText(Vcl::SplitLines(text).join(QLatin1Char('\n')));
}

QObject *TControlValueSetter::FindField(const QObject *owner, int number)
{
    // Field numbers start at 1. If two components share a tag, the first one Components::Owned
    // yields wins.
    if (number <= 0)
        return nullptr;
    for (QObject *c : Components::Owned(owner))
        if (Vcl::Tag(c) == number)
            return c;
    return nullptr;
}

QString TControlValueSetter::GetFieldValues(const QObject *owner) const
{
    QStringList lines;
    for (QObject *c : Components::Owned(owner)) {
        const int tag = Vcl::Tag(c);
        // Components with tag 0 or less are not fields and are left out.
        if (tag <= 0)
            continue;
        QString value = GetControlValue(c);
        value.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
        lines << QString::number(tag) + QLatin1Char('=') + value;
    }
    return lines.join(QLatin1String("\r\n"));
}

QStringList FieldTextLines(const QString &text)
{
    // Unlike SplitLines, a final break yields a trailing empty piece; that piece has no '=' and
    // ParseFieldValues skips it.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

QList<TFieldValueLine> ParseFieldValues(const QString &text)
{
    QList<TFieldValueLine> lines;
    for (const QString &line : FieldTextLines(text)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        bool ok = false;
        // Only the part before the first '=' is the number, so " 12 =a=b" gives field 12 with
        // value a=b. Lines with no '=' or no decimal number are dropped.
        const int number = line.left(eq).trimmed().toInt(&ok, 10);
        if (!ok)
            continue;
        QString value = line.mid(eq + 1);
        value.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
        lines.append({number, value});
    }
    return lines;
}

void TControlValueSetter::ApplyFieldValues(QObject *owner, const QString &text) const
{
    for (const TFieldValueLine &line : ParseFieldValues(text)) {
        // Numbers naming no owned component are ignored, and a number repeated later in the text
        // overwrites the earlier value.
        if (QObject *field = FindField(owner, line.number))
            SetControlValue(field, line.value);
    }
}
