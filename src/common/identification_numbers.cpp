#include "identification_numbers.h"

#include <QDate>

#include <array>

namespace {

// The digits of the text without blanks and dashes; empty when anything else is in it.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char('-'))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
        digits += c;
    }
    if (digits.count(QLatin1Char('0')) == digits.size())
        return {};
    return digits;
}

int digit(const QString &digits, int i)
{
    return digits.at(i).unicode() - '0';
}

template <std::size_t N>
int weightedSum(const QString &digits, const std::array<int, N> &weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < N; ++i)
        sum += weights[i] * digit(digits, int(i));
    return sum;
}

bool regon9(const QString &digits)
{
    static constexpr std::array<int, 8> kWeights{8, 9, 2, 3, 4, 5, 6, 7};
    return weightedSum(digits, kWeights) % 11 % 10 == digit(digits, 8);
}

} // namespace

bool IsValidNip(const QString &text)
{
    const QString digits = digitsOf(text);
    if (digits.size() != 10)
        return false;
    static constexpr std::array<int, 9> kWeights{6, 5, 7, 2, 3, 4, 5, 6, 7};
    // A remainder of 10 cannot be written as one digit: such numbers are never issued.
    const int check = weightedSum(digits, kWeights) % 11;
    return check != 10 && check == digit(digits, 9);
}

bool IsValidPesel(const QString &text)
{
    const QString digits = digitsOf(text);
    if (digits.size() != 11)
        return false;
    static constexpr std::array<int, 10> kWeights{1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    if ((10 - weightedSum(digits, kWeights) % 10) % 10 != digit(digits, 10))
        return false;
    // The first six digits are the birth date; the century is in the month: 1800-1899 add
    // 80 to it, 1900-1999 nothing, 2000-2099 20, 2100-2199 40, 2200-2299 60.
    const int encodedMonth = digit(digits, 2) * 10 + digit(digits, 3);
    static constexpr std::array<int, 5> kCenturies{1900, 2000, 2100, 2200, 1800};
    const int century = kCenturies[std::size_t(encodedMonth / 20)];
    const int year = century + digit(digits, 0) * 10 + digit(digits, 1);
    const int day = digit(digits, 4) * 10 + digit(digits, 5);
    return QDate::isValid(year, encodedMonth % 20, day);
}

bool IsValidRegon(const QString &text)
{
    const QString digits = digitsOf(text);
    if (digits.size() == 9)
        return regon9(digits);
    if (digits.size() != 14 || !regon9(digits.left(9)))
        return false;
    static constexpr std::array<int, 13> kWeights{2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8};
    return weightedSum(digits, kWeights) % 11 % 10 == digit(digits, 13);
}

bool IsValidNrb(const QString &text)
{
    QString rest = text.trimmed();
    if (rest.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
        rest = rest.mid(2);
    const QString digits = digitsOf(rest);
    if (digits.size() != 26)
        return false;
    // IBAN: the check digits go behind the account and the country code, P = 25 and L = 21;
    // the whole number must leave 1 when divided by 97. Taken digit by digit, so nothing
    // overflows.
    const QString rearranged = digits.mid(2) + QLatin1String("2521") + digits.left(2);
    int remainder = 0;
    for (const QChar c : rearranged)
        remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
    return remainder == 1;
}

QString FormatNrb(const QString &text)
{
    // A domestic form has room for the 26 digits only: a country code in front is dropped.
    QString rest = text.trimmed();
    if (rest.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
        rest = rest.mid(2);
    QString digits;
    for (const QChar c : rest) {
        if (c.isSpace() || c == QLatin1Char('-'))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return text;
        digits += c;
    }
    if (digits.size() != 26)
        return text;
    QString grouped = digits.left(2);
    for (int i = 2; i < 26; i += 4)
        grouped += QLatin1Char(' ') + digits.mid(i, 4);
    return grouped;
}
