#pragma once
// Check digits of the Polish identification numbers that forms carry: the tax number
// (NIP), the personal number (PESEL), the statistical number (REGON, 9 or 14 digits) and
// the domestic bank account number (NRB, the 26 digits of a Polish IBAN). Blanks and dashes
// are the way people group these numbers on paper, so they are skipped; any other character
// makes the number invalid, and so does a number of nothing but zeros, which forms use as a
// placeholder and no office ever assigns.

#include <QString>

bool IsValidNip(const QString &text);
// The check digit and the birth date in the first six digits (the century in the month).
bool IsValidPesel(const QString &text);
// 9 digits, or 14 digits whose first nine are themselves a valid REGON.
bool IsValidRegon(const QString &text);
// 26 digits, optionally after the country code "PL"; checked through mod 97 as an IBAN.
bool IsValidNrb(const QString &text);

// The 26 digits of an account number in the grouping printed on bank forms
// ("61 1090 1014 0000 0712 1981 2874"), a leading "PL" dropped; any other text comes back
// as it was.
QString FormatNrb(const QString &text);
