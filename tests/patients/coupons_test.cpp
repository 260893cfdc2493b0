/*
 * Tests the life of a coupon number: how it is composed, registered to a patient and moved between
 * the states T, P and A. The state is read straight from rum_kupon, not through the functions
 * under test. The last test covers the coupon settings instead.
 */
#include "data/settings/setting.h"
#include "patients/logic/coupon_settings.h"
#include "patients/logic/coupons.h"
#include "patients/logic/patient_records.h"
#include "support/card_reader.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"

using namespace TKupony;

class Coupons : public DatabaseTest {
protected:
    // Set before each test, because the functions depend on it: with 3 instead of 1, CancelCoupon
    // throws.
    Coupons() { WriteSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", 'X', "1"); }

    static QString Status(const QString& number)
    {
        return db::Scalar<QString>("SELECT status_real FROM rum_kupon WHERE nr_kuponu = :0", number);
    }

    const int patient = TPF_Pacjent_FunDod::InsertPatientFromPesel("44051401359");
    const int other = TPF_Pacjent_FunDod::InsertPatientFromPesel("02270803624");
};

TEST_F(Coupons, EachSourceHasItsLayout)
{
    WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "T-4711");
    // The installation's id loses its letter and dash and is padded with zeros to eight places:
    // T-4711 gives 00004711.
    const QString free = CreateCoupon(Source::Free, patient);
    EXPECT_EQ(free.left(8), "00004711");
    EXPECT_TRUE(IsFreeKindNumber(free));

    EXPECT_THROW(CreateCoupon(Source::Card, patient), ECzytnikKartUbezpException);
    SimulatedCardReader reader;
    reader.card = {.cardNumber = "0712345", .pesel = "44051401359"};
    const QString personal = CreateCoupon(Source::Card, patient);
    // The first two characters of the card number, 07, followed by the 11 digits of the PESEL.
    EXPECT_EQ(personal.left(13), "0744051401359");
    EXPECT_TRUE(IsCardCouponNumber(personal));
    EXPECT_FALSE(IsFreeKindNumber(personal));
}

TEST_F(Coupons, TheAnswerAboutThePrintSettlesOnlyThatPatientsCoupons)
{
    const QString spoilt = CreateCoupon(Source::Free, patient);
    const QString another = CreateCoupon(Source::Free, other);
    ExpectMessage("Czy wszystkie kupony zostały prawidłowo wydrukowane?", Answer::No);
    ExpectMessage("zostały anulowane");
    EXPECT_FALSE(ConfirmCouponsPrinted(patient));
    EXPECT_EQ(Status(spoilt) + Status(another), "AT");

    CommitPrintedCoupons(other);
    // Each call reports whether it changed the state: the spoilt coupon goes from A to P and back
    // to A, and repeating either step returns false.
    EXPECT_TRUE(RestoreCoupon(spoilt));
    EXPECT_EQ(Status(spoilt) + Status(another), "PP");
    EXPECT_FALSE(RestoreCoupon(spoilt));
    EXPECT_TRUE(CancelCoupon(spoilt));
    EXPECT_FALSE(CancelCoupon(spoilt));

    WriteSetting("SYSTEM.RODZ_AUTOR_SWIADCZ", 'X', "3");
    EXPECT_EQ(ErrorOf([&] { CancelCoupon(another); }), "Błędny rodzaj autoryzacji świadczeń.");
}

TEST_F(Coupons, ANumberIsRegisteredToOnePatientOnly)
{
    for (const QString& number : {GenerateFreeNumber(), QString("07000000000000010189")}) {
        EXPECT_TRUE(RegisterCouponNumber(number, patient));
        EXPECT_TRUE(RegisterCouponNumber(number, patient));
        EXPECT_FALSE(RegisterCouponNumber(number, other));
        // Even the owner cannot register a cancelled number again, though repeating the call
        // before the cancellation returned true.
        CancelCoupon(number);
        EXPECT_FALSE(RegisterCouponNumber(number, patient));
    }
    for (const QString wrong : {"07000000000000010188", "abc", ""})
        EXPECT_EQ(ErrorOf([&] { RegisterCouponNumber(wrong, patient); }), "Błędny numer kuponu") << wrong;
}

TEST_F(Coupons, EightStationsNeverGetTheSameOne)
{
    database.AtManyStations(8, [&](int) {
        for (int i = 0; i < 100; ++i)
            db::InTransaction([&] { CreateCoupon(Source::Free, patient); });
    });
    // 8 stations times 100 coupons; a number given out twice would bring the distinct count below
    // 800.
    EXPECT_EQ(db::Scalar<int>("SELECT count(DISTINCT nr_kuponu) FROM rum_kupon"), 800);
}

TEST_F(Coupons, AKindHasItsOwnSettingsUnlessItSharesThem)
{
    using Dimension = TKuponUstawienia::Dimension;
    WriteSetting("ORGANIZACJA.KUPON_WYMIARY", 'X', "V=3^L=-51^P=-2");
    WriteSetting("ORGANIZACJA.KUPON_EW_WYMIARY", 'X', "V=9");
    // The stored -51 is read as 0, while -2 comes back as it is below: a value too far out is
    // dropped, not moved to the nearest limit.
    EXPECT_EQ(TKuponUstawienia().GetDimension(Dimension::Left), 0);
    EXPECT_EQ(TKuponUstawienia(CouponKind::Visit).GetDimension(Dimension::Vertical), 9);
    WriteSetting("ORGANIZACJA.KUPON_EW\\WSPOLNY_FORMAT", 'X', "1");
    EXPECT_EQ(TKuponUstawienia(CouponKind::Visit).GetDimension(Dimension::Right), -2);

    using namespace TPF_Pacjent_FunDod;
    SetCouponCopyCount(CouponKind::Referral, "1", 4);
    SetCouponCopyCount(CouponKind::Referral, "2", 0);
    // Returning to the default removes the entry, while 0 is a real count and stays stored.
    SetCouponCopyCount(CouponKind::Referral, "1", kDefaultCouponCopies);
    EXPECT_EQ(ReadSetting("ORGANIZACJA.KUPON_SK\\LICZBA"), "2=0");
}
