// Finding the payer's coupon for a visit or a document, and spending it.
#pragma once

#include <QDate>
#include <QString>

/// rum_kupon.rodzaj_danych
enum class CouponUse : char { Visit = 'B', Prescription = 'R', Referral = 'Z' };

/// Both searches give nothing where the clinic does not assign coupons by itself. No day means today.
namespace TPF_Gabinet_FunDod {

/// An unused, unprinted coupon that the patient's card authorised on that day.
QString FindCardAuthorisedCoupon(int patient, QDate day = {});
/// The patient's own coupon of that day where the payer's branch uses such, otherwise a new free one.
QString FindPatientCoupon(int patient, QDate day = {}, const QString& cell = {});

/// Does nothing without a number.
void MarkCouponUsed(CouponUse use, const QString& coupon, int visit);
/// For a visit about to be deleted: frees its coupons, or leaves them to the other visit that ordered or used them.
void ReturnVisitCoupons(int visit);

} // namespace TPF_Gabinet_FunDod
