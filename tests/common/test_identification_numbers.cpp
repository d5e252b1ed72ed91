#include "common/identification_numbers.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *text;
    bool valid;
};

void expectAll(bool (*isValid)(const QString &), std::initializer_list<Case> cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(isValid(QString::fromUtf8(c.text)), c.valid) << c.text;
}

} // namespace

TEST(IdentificationNumbers, Nip)
{
    expectAll(IsValidNip, {
        {"5260250274", true}, {"526-025-02-74", true}, {"526 025 02 74", true}, {"7680002466", true},
        {"1234563218", true}, {"123-45-63-218", true},
        {"5260250275", false},  // wrong check digit
        {"5262050274", false},  // two digits swapped
        {"1234567890", false},  // the weighted sum leaves 10: no check digit fits
        {"526025027", false}, {"52602502744", false}, {"", false}, {"   ", false}, {"--", false},
        {"0000000000", false},  // the placeholder of an empty box
        {"PL5260250274", false}, {"526.025.02.74", false}, {"526025O274", false},
    });
}

TEST(IdentificationNumbers, Pesel)
{
    expectAll(IsValidPesel, {
        {"44051401458", true}, {"44051401359", true}, {"02070803628", true}, {"90090515836", true},
        {"440514 01458", true},
        {"44051401457", false}, {"44051041458", false}, {"4405140145", false}, {"440514014580", false},
        {"00000000000", false}, {"", false}, {"4405140145x", false},
        {"85010112390", true},  // the weighted sum ends in 0: so does the check digit
    });
}

// Every case below has a correct check digit: only the birth date decides.
TEST(IdentificationNumbers, PeselCarriesAPossibleBirthDate)
{
    expectAll(IsValidPesel, {
        {"44811401458", true},   // 14.01.1844: month + 80
        {"00212901450", true},   // 29.01.2000: month + 20
        {"00222901451", true},   // 29.02.2000, a leap year
        {"04222901459", true},   // 29.02.2004
        {"00410101452", true},   // 01.01.2100: month + 40
        {"00610101458", true},   // 01.01.2200: month + 60
        {"44131401459", false},  // month 13
        {"44053201452", false},  // day 32
        {"44050001451", false},  // day 00
        {"00023001451", false},  // 30 February
        {"00022901455", false},  // 29.02.1900: not a leap year
        {"44931401453", false},  // month 93
        {"44001401453", false},  // month 00
    });
}

TEST(IdentificationNumbers, Regon)
{
    expectAll(IsValidRegon, {
        {"123456785", true}, {"732065814", true}, {"12-3456785", true},
        {"100000050", true},  // remainder 10 gives the check digit 0
        {"123456786", false}, {"012345678", false}, {"12345678", false}, {"1234567850", false},
        {"12345678512347", true},
        {"12345678500010", true},  // remainder 10 of the fourteen gives the check digit 0
        {"12345678512346", false},  // wrong check digit of the fourteen
        {"12345678612342", false},  // the fourteenth digit fits, but the first nine are no REGON
        {"000000000", false}, {"", false},
    });
}

TEST(IdentificationNumbers, NrbThroughTheIbanCheck)
{
    expectAll(IsValidNrb, {
        {"61109010140000071219812874", true}, {"61 1090 1014 0000 0712 1981 2874", true},
        {"PL61 1090 1014 0000 0712 1981 2874", true}, {"pl61109010140000071219812874", true},
        {"61-1090-1014-0000-0712-1981-2874", true}, {"27114020040000300201355387", true},
        {"61109010140000071219812875", false}, {"61109010140000071219812847", false},
        {"6110901014000007121981287", false}, {"611090101400000712198128744", false},
        {"DE61109010140000071219812874", false}, {"00000000000000000000000000", false}, {"", false},
    });
}

TEST(IdentificationNumbers, FormatNrbGroupsTwentySixDigits)
{
    EXPECT_EQ(FormatNrb(QStringLiteral("61109010140000071219812874")), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(FormatNrb(QStringLiteral("61-1090-10140000 0712 1981 2874")), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(FormatNrb(QStringLiteral("1234")), QStringLiteral("1234"));
    EXPECT_EQ(FormatNrb(QStringLiteral("PL61109010140000071219812874")), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(FormatNrb(QStringLiteral("DE61109010140000071219812874")), QStringLiteral("DE61109010140000071219812874"));
    EXPECT_EQ(FormatNrb(QString()), QString());
}
