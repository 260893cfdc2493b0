// Single facts about staff, coupons, units and patients that the settlement asks for. What is missing reads as empty.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace TPF_RozlNfz_FunDod {

std::optional<int> GetUserOfDoctor(int staff);
std::optional<int> GetDoctorOfUser(int user);

enum class CouponState { Unknown, Valid, Annulled };

CouponState GetCouponState(const QString& coupon);
/// The visit that it paid for, or else the one that issued it.
std::optional<int> GetCouponVisit(const QString& coupon);
std::optional<int> GetCouponPatient(const QString& coupon);
QString GetCouponDataKind(const QString& coupon);
QString GetVisitCoupon(int visit);
std::optional<int> GetVisitPatient(int visit);

/// Parts VII and VIII of a resort code.
struct ResortCodes {
    QString part7;
    QString part8;
};

/// Without a date, today's.
std::optional<ResortCodes> GetCellResortCodes(const QString& cell, QDate date = {});
std::optional<ResortCodes> GetInstitutionResortCodes(int institution);

struct PatientBasicData {
    QString name = {};
    QDate birthDate = {};
    bool isArchived = false;
    QString entitlement = {};
    QString entitlementsPo = {};
};

PatientBasicData GetPatientBasicData(int patient);
QString GetPatientNameText(int patient);
QString GetPatientPesel(int patient);
QString GetPatientSex(int patient);
QString GetPatientInsuranceCardNumber(int patient);
QString GetPatientEntitlement(int patient);
QString GetPatientEntitlementsPo(int patient);
/// In completed years, by the birth date or else by the PESEL. Without a date, today's.
int GetPatientAge(int patient, QDate date = {});
int CountPatientVisits(int patient);
std::optional<int> FindPatientByPesel(const QString& pesel);

/// The bill's own, or else the installation's.
QString GetBillCalculationMethod(int bill);
bool IsCopyPozServicesEnabled();
/// How many characters an institution's identifier of the dictionary `dictId` takes: its number, REGON, NIP or code.
int InstitutionIdLength(QStringView dictId);

} // namespace TPF_RozlNfz_FunDod
