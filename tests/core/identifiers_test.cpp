/*
 * Checks the validators and formatters of Polish identifiers with valid numbers and with ones
 * broken in a single way. Some checks ask the user whether to keep a doubtful number, so their
 * result also depends on the answer prepared beforehand.
 */
#include "core/identifiers.h"
#include "support/expectations.h"
#include "support/messages.h"

TEST(Pesel, NeedsARealDateASerialAndItsChecksum)
{
    for (const char* valid : {"44051401359", " 02270803624 "})
        EXPECT_TRUE(IsValidPesel(valid)) << valid;
    // Wrong check digit, the 2100s, 30 February, serial 0000, a letter, all zeros.
    for (const char* wrong : {"44051401358", "44451401351", "44023001356", "44051400008", "4405140135x", "00000000000"})
        EXPECT_FALSE(IsValidPesel(wrong)) << wrong;
    EXPECT_TRUE(IsValidPesel("00000000000", ZeroPesel::Accepted));
    // The month carries the century: 27 is July of the 2000s, and 92 is December of the 1800s. The
    // second number has the serial 0000, so its date is read although it would not pass as valid.
    EXPECT_EQ(PeselBirthDate("02270803624"), QDate(2002, 7, 8));
    EXPECT_EQ(PeselBirthDate("99923100000"), QDate(1899, 12, 31));
}

TEST(Nip, IgnoresSeparatorsAndLetsTheUserKeepAWrongOne)
{
    EXPECT_TRUE(ConfirmNip("123-456-32 18"));
    // The weighted sum is 230, which leaves 10 when divided by 11. For 1234563218 it is 118,
    // leaving 8, the last digit.
    EXPECT_FALSE(IsValidNipNumber("1234567890")) << "the remainder 10 is no check digit";
    EXPECT_EQ(FormatNip("12 34563218"), "123-456-32-18");
    ExpectMessage("Niepoprawny numer NIP (1234563219)", Answer::No);
    EXPECT_FALSE(ConfirmNip("1234563219"));
}

TEST(Regon, TheLongFormAlsoNeedsAValidHead)
{
    for (const char* valid : {"123456785", "12345678512347", "12345678500000"})
        EXPECT_EQ(ValidateRegon(valid).message, "") << valid;
    EXPECT_THAT(ValidateRegon("1234567").message, HasText("długość"));
    EXPECT_THAT(ValidateRegon14("123456785").message, HasText("długość"));
    EXPECT_THAT(ValidateRegon("12345678x").message, HasText("znak"));
    EXPECT_TRUE(ValidateRegon("123456789").checksumFailed);

    AllowMessage("Czy chcesz kontynuować?", Answer::Yes);
    // Only the long form's own check digit is wrong here, and the user may accept that. Below, the
    // first nine digits fail, which the same answer does not excuse.
    EXPECT_TRUE(ValidateRegon("12345678512340").IsValid());
    EXPECT_TRUE(ValidateRegon("12345678912340").checksumFailed);
}

TEST(LicenceNumber, DependsOnTheKindOfStaff)
{
    // The last column is how the message must begin; an empty one means that the number is valid.
    // The same number can pass for one kind and fail for another.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"5425740", 11, ""},       {"5425740H", 8, ""},       {"1234567P", 18, ""},
        {"0000000", 0, ""},        {"", 11, "Brak"},          {"5425740H", 11, "Błędna długość"},
        {"5425740P", 8, "Niedoz"}, {"0000000", 11, "Błędny"}, {"5425741", 12, "Błędna suma"}};
    for (const auto& [number, kind, beginning] : cases) {
        const QString message = ValidateLicenceNumber(number, kind);
        EXPECT_TRUE(*beginning ? message.startsWith(beginning) : message.isEmpty()) << number;
    }
}

TEST(Codes, PostalAndDepartmentCodesHaveTheirShapes)
{
    EXPECT_EQ(FormatPostalCode("12345"), "12-345");
    EXPECT_EQ(FormatPostalCode("1234"), "1234");
    EXPECT_EQ(NormalizePostalCode("123 4-5"), "12-345");
    EXPECT_FALSE(IsValidPostalCode("12-34x"));
    EXPECT_EQ(ValidateResortCodePart7("001"), "");
    EXPECT_EQ(ValidateResortCodePart8("001"), "Nieprawidłowa liczba cyfr w polu Kod resortowy cz.VIII.");
    EXPECT_THAT(ValidateResortCodePart7("-01"), HasText("nieprawidłowego znaku"));
}
