/*
 * Finds or creates a coupon number in rum_kupon, ties it to a visit, and unties it again when the
 * visit is deleted. The searches look for status_real 'P', MarkCouponUsed moves a coupon on to 'R'
 * or 'Z', and ReturnVisitCoupons takes it back. Finding a coupon does not reserve it, so the
 * caller has to mark it afterwards.
 */
#include "office/logic/visit_coupons.h"

#include "data/db.h"
#include "data/settings/installation.h"
#include "patients/logic/coupons.h"
#include "platform/values/clock.h"

namespace TPF_Gabinet_FunDod {

namespace {

bool AssignsCoupons()
{
    return ReadSetting("ORGANIZACJA.GABINET\\AUTO_GEN_KUPON", "X", "1") != u"0";
}

QDate OrToday(QDate day)
{
    return day.isValid() ? day : Today();
}

// The range is half open: for the 5th it takes m_modyf from midnight of the 5th up to, but not
// including, midnight of the 6th. The day must be valid, which the caller ensures with OrToday.
QString FindPersonalCoupon(int patient, QDate day)
{
    return db::Scalar<QString>(R"sql(
        SELECT nr_kuponu FROM rum_kupon
         WHERE id_pac = :0 AND status_pers = 'S' AND status_real = 'P' AND m_modyf >= :1 AND m_modyf < :2)sql",
                               patient, day, day.addDays(1));
}

} // namespace

QString FindCardAuthorisedCoupon(int patient, QDate day)
{
    if (!AssignsCoupons())
        return {};
    day = OrToday(day);
    return db::Scalar<QString>(R"sql(
        SELECT nr_kuponu FROM rum_kupon
         WHERE id_pac = :0 AND status_pers = 'S' AND status_real = 'P' AND m_wydruku IS NULL AND czy_wydruk IS NULL
           AND m_autoryz_karta >= :1 AND m_autoryz_karta < :2)sql",
                               patient, day, day.addDays(1));
}

// Kind "1" searches by card and kind "2" by personal coupon. With another kind, or when the search
// finds nothing, a new coupon is created, so calling this can write data.
QString FindPatientCoupon(int patient, QDate day, const QString& cell)
{
    if (!AssignsCoupons())
        return {};
    const QString authorization = GetAuthorizationKind();
    QString coupon;
    if (authorization == u"1")
        coupon = FindCardAuthorisedCoupon(patient, day);
    else if (authorization == u"2")
        coupon = FindPersonalCoupon(patient, OrToday(day));
    return coupon.isEmpty() ? TKupony::CreateCoupon(TKupony::Source::Free, patient, cell) : coupon;
}

// A visit of 0 is stored as null. A referral leaves the coupon at 'Z' and the other uses at 'R';
// fl_recepta is what ReturnVisitCoupons later reads to restore the kind of an ordered coupon.
void MarkCouponUsed(CouponUse use, const QString& coupon, int visit)
{
    if (coupon.isEmpty())
        return;
    db::Execute(R"sql(
        UPDATE rum_kupon
           SET rodzaj_danych = :1, id_opi = :2, fl_recepta = :3, status_real = :4,
               m_rejestracji = localtimestamp, m_modyf = localtimestamp
         WHERE nr_kuponu = :0)sql",
                coupon, static_cast<char>(use), Variant(visit).NullIfZero(), use == CouponUse::Prescription,
                use == CouponUse::Referral ? "Z" : "R");
}

void ReturnVisitCoupons(int visit)
{
    // The order matters. A coupon both ordered and used by this visit loses id_opi in the second
    // step, is passed over by the third, and is freed by the fourth. The fourth has no test on
    // id_opi, so the third must first detach the coupons that another visit has used.
    constexpr const char* kSteps[] = {
        // Used here, ordered by nobody: free again.
        R"sql(UPDATE rum_kupon
                 SET id_opi = NULL, m_rejestracji = NULL, fl_recepta = NULL, rodzaj_danych = NULL, status_real = 'P'
               WHERE id_opi = :0 AND id_opi_zlec IS NULL)sql",
        // Used here on an order: ordered again.
        R"sql(UPDATE rum_kupon
                 SET id_opi = NULL, status_real = 'Z', rodzaj_danych = CASE fl_recepta WHEN '1' THEN 'R' ELSE 'Z' END
               WHERE id_opi = :0 AND id_opi_zlec IS NOT NULL AND fl_recepta IN ('0', '1'))sql",
        // Ordered here, used elsewhere: stays used.
        R"sql(UPDATE rum_kupon SET id_opi_zlec = NULL WHERE id_opi_zlec = :0 AND id_opi IS NOT NULL)sql",
        // Ordered here, never used: free again.
        R"sql(UPDATE rum_kupon
                 SET id_opi_zlec = NULL, m_rejestracji = NULL, fl_recepta = NULL, rodzaj_danych = NULL, status_real = 'P'
               WHERE id_opi_zlec = :0)sql",
    };
    db::InTransaction([&] {
        for (const char* step : kSteps)
            db::Execute(step, visit);
    });
}

} // namespace TPF_Gabinet_FunDod
