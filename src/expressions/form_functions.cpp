/*
 * Runs the built-in functions of calculated forms from one table of entries, each holding a name,
 * how many leading parameters must exist, a failure rule, a fallback number and a computation.
 * FindFormFunction finds an entry by name. CallFormFunction first checks that the required
 * parameters exist, then computes, and turns any std::exception into what the entry's rule asks
 * for: the same exception, the fallback as a number, or no node at all. Results are literal nodes,
 * and numbers always pass through number(), which rejects NaN and infinity.
 */
#include "form_functions.h"

#include "amount_in_words.h"
#include "condition_dialogs.h"

#include "common/user_interface.h"
#include "common/identification_numbers.h"
#include "common/shared_routines.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// Day numbers count from 30 December 1899; the calendar runs from 1 January 0001 to
// 31 December 9999.
const QDate kDayZero(1899, 12, 30);
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

bool dayNumberToDate(double x, QDate &date)
{
    // Written as a negated range test so that NaN also fails. The upper bound is exclusive at
    // kLastDay + 1, so a day number with a time part such as 2958465.75 still lands on the last
    // day.
    if (!(x >= kFirstDay && x < kLastDay + 1))
        return false;
    // Truncation goes toward zero, so -1.5 becomes day -1 (29 December 1899), not day -2.
    date = kDayZero.addDays(qint64(std::trunc(x)));
    return date.isValid();
}

// Numbers are answered as floating-point literals; a result outside the range of the
// double is an arithmetic fault like any other.
TExpressionPtr number(double v)
{
    // NaN is tested first because std::isfinite is false for NaN too; this order keeps the two
    // messages apart.
    if (std::isnan(v))
        throw EMathError(QStringLiteral("Invalid floating point operation"));
    if (!std::isfinite(v))
        throw EMathError(QStringLiteral("Floating point overflow"));
    return std::make_unique<TFloatLiteral>(v);
}

TExpressionPtr text(const QString &s)
{
    return std::make_unique<TStringLiteral>(s);
}

// An amount given as a number or as a number held in text (a field read into a text line,
// an amount written with blanks between its thousands); other text is no amount.
double amountParam(const TParameterList &params, int index)
{
    if (params.Kind(index) != vkString)
        return params.AsFloat(index);
    double amount = 0;
    // The blanks are removed only for parsing, e.g. "1 234" is read as 1234; the error names the
    // text as it was given.
    if (!TextToFloat(params.AsString(index).remove(QLatin1Char(' ')), amount))
        throw EExpression(QStringLiteral("'%1' is not a valid floating point value").arg(params.AsString(index)));
    return amount;
}

TExpressionPtr boolean(bool b)
{
    return std::make_unique<TBooleanLiteral>(b);
}

QStringList texts(const TParameterList &p)
{
    QStringList list;
    for (int i = 0; i < p.Count(); ++i)
        list << p.AsString(i);
    return list;
}

// An empty list sums to 0, so AVG with no parameters computes 0/0; number() turns that NaN into
// "Invalid floating point operation".
double sum(const TParameterList &p)
{
    double s = 0;
    for (int i = 0; i < p.Count(); ++i)
        s += p.AsFloat(i);
    return s;
}

template <bool Min>
TExpressionPtr extreme(const TFormFunctionCall &c)
{
    // Parameter 0 is known to exist because the MIN and MAX entries require one. Only a strictly
    // smaller or larger value replaces best, so ties keep the earlier value.
    double best = c.params.AsFloat(0);
    for (int i = 1; i < c.params.Count(); ++i) {
        const double v = c.params.AsFloat(i);
        if (Min ? v < best : v > best)
            best = v;
    }
    return number(best);
}

template <int (QDate::*Part)() const>
TExpressionPtr datePart(const TFormFunctionCall &c)
{
    QDate date;
    // A day number outside the calendar answers 0 instead of failing.
    if (!dayNumberToDate(c.params.AsFloat(0), date))
        return number(0);
    return number((date.*Part)());
}

template <bool On>
TExpressionPtr bitTest(const TFormFunctionCall &c)
{
    const quint32 a = quint32(c.params.AsInteger(0));
    // Only the low five bits of the bit number count, so bit 33 tests bit 1. The value is read as
    // 32 unsigned bits, so -1 has every bit on.
    const quint32 bit = quint32(c.params.AsInteger(1)) & 31u;
    const bool on = (a >> bit) & 1u;
    return boolean(On ? on : !on);
}

TExpressionPtr today(const TFormFunctionCall &)
{
    return number(double(kDayZero.daysTo(Today())));
}

TExpressionPtr ask(const TFormFunctionCall &c)
{
    const QStringList items = texts(c.params);
    // Without dialogs no choice can be made, and the answer is 0.
    return std::make_unique<TIntegerLiteral>(c.dialogs ? c.dialogs->SelectItem(items) : 0);
}

TExpressionPtr messageBox(const TFormFunctionCall &c)
{
    const QString message = texts(c.params).join(QLatin1Char('\n'));
    if (c.dialogs)
        c.dialogs->ShowInformation(message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return std::make_unique<TIntegerLiteral>(0);
}

TExpressionPtr roundToStep(const TFormFunctionCall &c)
{
    const double value = c.params.AsFloat(0);
    const double step = c.params.AsFloat(1);
    // The fault is raised only when there is something to round; a zero value with a zero step
    // goes on to RoundToStep.
    if (step == 0 && value != 0)
        throw EMathError(QStringLiteral("Floating point division by zero"));
    return number(RoundToStep(step, value));
}

TExpressionPtr dayOfWeek(const TFormFunctionCall &c)
{
    const double x = c.params.AsFloat(0);
    // NaN, infinities and magnitudes of 1e15 or more all answer 8, the same value as the entry's
    // fallback.
    if (!(std::fabs(x) < 1e15))
        return number(8);
    // Day 0 (30.12.1899) was a Saturday.
    const qint64 day = qint64(std::trunc(x));
    // The result runs from Sunday = 1 to Saturday = 7. Day 0 gives (0+7+6)%7+1 = 7. Day -1 gives
    // (-1+13)%7+1 = 6, because % keeps the sign of a negative day and the +7 lifts it.
    return number(double(((day % 7 + 7 + 6) % 7) + 1));
}

TExpressionPtr format(const TFormFunctionCall &c)
{
    const TParameterList &p = c.params;
    double x = 0;
    try {
        // A parameter that cannot be read as a number makes AsFloat throw; that case is answered
        // with the parameter's text unchanged.
        x = p.AsFloat(0);
    } catch (const EExpression &) {
        // Not a number: the text itself.
        return text(p.AsString(0));
    }
    const QString mask = p.Count() > 1 ? p.AsString(1) : QStringLiteral("########.##");
    return text(FormatMaskWithOptions(mask, x).trimmed());
}

TExpressionPtr dateToText(const TFormFunctionCall &c)
{
    QDate date;
    // An unusable day number gives no node rather than a text.
    if (!dayNumberToDate(c.params.AsFloat(0), date))
        return nullptr;
    return text(DateToText(date));
}

TExpressionPtr timeToText(const TFormFunctionCall &c)
{
    const double x = c.params.AsFloat(0);
    if (!std::isfinite(x))
        return nullptr;
    // Only the time part counts, and negative numbers use their magnitude: 0.5 and -3.5 both give
    // 43200000 ms, which is 12:00.
    const double fraction = std::fabs(x - std::trunc(x));
    // The cap stops a time part like 0.9999999999 from rounding up to 86400000, which is past the
    // last millisecond of the day.
    const int ms = std::min(int(std::lround(fraction * 86400000.0)), 86399999);
    return text(TimeToText(QTime::fromMSecsSinceStartOfDay(ms)));
}

// The first value unless it is empty (or 0 in a numeric evaluation), else the second.
TExpressionPtr ifEmpty(const TFormFunctionCall &c)
{
    const TParameterList &p = c.params;
    if (c.numeric) {
        const double a = p.AsFloat(0);
        // In a numeric evaluation, a first value of 0, or one whose text is empty, gives way to
        // the second.
        if (a != 0 && !p.AsString(0).isEmpty())
            return number(a);
        return number(p.AsFloat(1));
    }
    const QString a = p.AsString(0);
    // A text made of two apostrophes counts as empty as well.
    if (!a.isEmpty() && a != QLatin1String("''"))
        return text(a);
    return text(p.AsString(1));
}

// A NIP written with dashes ("123-456-78-90", 13 characters and more) loses them.
TExpressionPtr nip(const TFormFunctionCall &c)
{
    const QString s = c.params.AsString(0);
    return text(s.size() >= 13 ? QString(s).remove(QLatin1Char('-')) : s);
}

// The check-digit tests read their argument as text: a number too long for 32 bits arrives
// as its digits already, and a blank or dashed number as a text.
template <bool (*IsValid)(const QString &)>
TExpressionPtr checkDigits(const TFormFunctionCall &c)
{
    return boolean(IsValid(c.params.AsString(0)));
}

using F = TFormFunction;
using namespace Qt::Literals::StringLiterals;

// name, parameters read, failure rule, fallback, computation
const std::array kFunctions{
    F{"DATE"_L1, 0, F::Raise, 0, today, true},
    F{"SUM"_L1, 0, F::Raise, 0, [](const TFormFunctionCall &c) { return number(sum(c.params)); }},
    F{"AVG"_L1, 0, F::Raise, 0, [](const TFormFunctionCall &c) { return number(sum(c.params) / c.params.Count()); }},
    F{"MIN"_L1, 1, F::Raise, 0, extreme<true>},
    F{"MAX"_L1, 1, F::Raise, 0, extreme<false>},
    F{"ASK"_L1, 0, F::Raise, 0, ask},
    F{"MESSAGEBOX"_L1, 0, F::Raise, 0, messageBox},
    F{"DOGROSZA"_L1, 1, F::Raise, 0, [](const TFormFunctionCall &c) { return number(Round2(c.params.AsFloat(0))); }},
    F{"BCROUND"_L1, 2, F::Raise, 0, roundToStep},
    F{"YEAR"_L1, 1, F::Fallback, 0, datePart<&QDate::year>},
    F{"MONTH"_L1, 1, F::Fallback, 0, datePart<&QDate::month>},
    F{"DAY"_L1, 1, F::Fallback, 0, datePart<&QDate::day>},
    F{"DAYOFWEEK"_L1, 1, F::Fallback, 8, dayOfWeek},
    F{"FORMAT"_L1, 1, F::AsUnknown, 0, format},
    F{"DATETOSTR"_L1, 1, F::AsUnknown, 0, dateToText},
    F{"TIMETOSTR"_L1, 1, F::AsUnknown, 0, timeToText},
    F{"IFEMPTY"_L1, 2, F::Raise, 0, ifEmpty},
    F{"BITISON"_L1, 2, F::AsUnknown, 0, bitTest<true>},
    F{"BITISOFF"_L1, 2, F::AsUnknown, 0, bitTest<false>},
    F{"NIP"_L1, 1, F::Raise, 0, nip},
    F{"NOKRESKA"_L1, 1, F::Raise, 0, [](const TFormFunctionCall &c) { return text(c.params.AsString(0).remove(QLatin1Char('-'))); }},
    F{"POSITIV"_L1, 1, F::AsUnknown, 0,
      [](const TFormFunctionCall &c) {
          const double x = c.params.AsFloat(0);
          return number(x >= 0 ? x : 0);
      }},
    F{"LVTO"_L1, 2, F::AsUnknown, 0,
      [](const TFormFunctionCall &c) {
          const double a = c.params.AsFloat(0);
          const double b = c.params.AsFloat(1);
          return number(b < a ? b : a);
      }},
    F{"CHECKNIP"_L1, 1, F::Raise, 0, checkDigits<IsValidNip>},
    F{"CHECKPESEL"_L1, 1, F::Raise, 0, checkDigits<IsValidPesel>},
    F{"CHECKREGON"_L1, 1, F::Raise, 0, checkDigits<IsValidRegon>},
    F{"CHECKNRB"_L1, 1, F::Raise, 0, checkDigits<IsValidNrb>},
    F{"SLOWNIE"_L1, 1, F::Raise, 0, [](const TFormFunctionCall &c) { return text(AmountInWords(amountParam(c.params, 0))); }},
    F{"FORMATNRB"_L1, 1, F::Raise, 0, [](const TFormFunctionCall &c) { return text(FormatNrb(c.params.AsString(0))); }},
};

} // namespace

const TFormFunction *FindFormFunction(const QString &name)
{
    // The comparison is exact and case-sensitive; it matches only because identifier names arrive
    // upper-cased.
    for (const TFormFunction &f : kFunctions) {
        if (name == f.name)
            return &f;
    }
    return nullptr;
}

TExpressionPtr CallFormFunction(const TFormFunction &function, const TFormFunctionCall &call)
{
    try {
        // Param throws "List index out of bounds" for a missing parameter. That throw happens
        // inside the try, so a short call is also handled by the entry's failure rule.
        for (int i = 0; i < function.arity; ++i)
            call.params.Param(i);
        return function.compute(call);
    } catch (const std::exception &) {
        switch (function.onFailure) {
        // A bare throw rethrows the original exception with its own type, such as EMathError.
        case TFormFunction::Raise: throw;
        case TFormFunction::Fallback: return number(function.fallbackValue);
        case TFormFunction::AsUnknown: return nullptr;
        }
        // Reached only when onFailure holds a value outside the three enumerators.
        throw;
    }
}
