/*
 * Answers single questions about doctors, coupons, visits, patients and bills, with a fresh query
 * at each database lookup, so two calls may see different data. The getters of a patient's own
 * fields share PatientRow and pick one column from it. Resort codes of cells and institutions pass
 * through CodesOf in the same way. The bill's method also depends on a setting and on the branch's
 * software family.
 */
#include "settlement/logic/lookups.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "patients/logic/age.h"
#include "patients/logic/identity.h"
#include "platform/values/clock.h"
#include "settlement/logic/payer_codes.h"

namespace TPF_RozlNfz_FunDod {

namespace {

using OptionalId = std::optional<int>;

// Callers read the row by column name, so the alias `nazwa` and the other names must stay in step
// with them. The cast cuts the joined name to 80 characters, and in SQL a NULL surname or first
// name makes the whole name NULL.
std::optional<db::Row> PatientRow(int patient)
{
    return db::FirstRow(R"sql(
        SELECT CAST(nazwisko || ' ' || imiona AS varchar(80)) AS nazwa, pesel, plec, data_ur, czy_archiwalny,
               nr_karty_ubezp, uprawnienie, uprawnienia_po
          FROM pacjent WHERE id_pac = :0)sql",
                        patient);
}

// `column` must be one that PatientRow selects. An unknown patient gives an empty text, which a
// caller can't tell from an empty field.
QString PatientText(int patient, const char* column)
{
    const auto row = PatientRow(patient);
    return row ? (*row)[column].AsString() : QString();
}

// Reads by position, so each query handed to it must select part VII first and part VIII second.
// No row gives nullopt, not a pair of empty codes.
std::optional<ResortCodes> CodesOf(const std::optional<db::Row>& row)
{
    return row ? std::optional(ResortCodes{(*row)[0].AsString(), (*row)[1].AsString()}) : std::nullopt;
}

} // namespace

OptionalId GetUserOfDoctor(int staff)
{
    return db::Scalar<OptionalId>(R"sql(SELECT kod_uz_dbap FROM lekarz WHERE id_lekarza = :0)sql", staff);
}

OptionalId GetDoctorOfUser(int user)
{
    return db::Scalar<OptionalId>(R"sql(SELECT id_lekarza FROM lekarz WHERE kod_uz_dbap = :0)sql", user);
}

CouponState GetCouponState(const QString& coupon)
{
    const Variant status = db::Scalar(R"sql(SELECT status_real FROM rum_kupon WHERE nr_kuponu = :0)sql", coupon);
    // Only "A" means annulled; whatever other status is present counts as valid.
    return !status.HasValue() ? CouponState::Unknown : status == "A" ? CouponState::Annulled : CouponState::Valid;
}

OptionalId GetCouponVisit(const QString& coupon)
{
    // The ordering visit is used only when `id_opi` is NULL: NULL and 70 give 70, while 50 and 70
    // give 50.
    return db::Scalar<OptionalId>(R"sql(SELECT coalesce(id_opi, id_opi_zlec) FROM rum_kupon WHERE nr_kuponu = :0)sql",
                                  coupon);
}

OptionalId GetCouponPatient(const QString& coupon)
{
    return db::Scalar<OptionalId>(R"sql(SELECT id_pac FROM rum_kupon WHERE nr_kuponu = :0)sql", coupon);
}

QString GetCouponDataKind(const QString& coupon)
{
    return db::Scalar<QString>(R"sql(SELECT rodzaj_danych FROM rum_kupon WHERE nr_kuponu = :0)sql", coupon);
}

QString GetVisitCoupon(int visit)
{
    // A coupon without a kind counts as kind 'B'; one of another kind is not returned, even if it
    // belongs to the visit.
    return db::Scalar<QString>(
        R"sql(SELECT nr_kuponu FROM rum_kupon WHERE id_opi = :0 AND coalesce(rodzaj_danych, 'B') = 'B')sql", visit);
}

OptionalId GetVisitPatient(int visit)
{
    return db::Scalar<OptionalId>(R"sql(SELECT id_pac FROM opieka WHERE id_opi = :0)sql", visit);
}

std::optional<ResortCodes> GetCellResortCodes(const QString& cell, QDate date)
{
    date = date.isValid() ? date : Today();
    // A row covers a span of months within one year: a day in March 2011 matches year 2011 with
    // months 1 to 6. A span across New Year therefore needs a row for each year.
    return CodesOf(db::FirstRow(R"sql(
        SELECT kod_res_7, kod_res_8 FROM jos_kody_nfz
         WHERE idk_jos = :0 AND rok = :1 AND :2 BETWEEN miesiac_od AND miesiac_do)sql",
                                cell, date.year(), date.month()));
}

std::optional<ResortCodes> GetInstitutionResortCodes(int institution)
{
    return CodesOf(
        db::FirstRow(R"sql(SELECT kod_resort7, kod_resort8 FROM instytucja WHERE id_inst = :0)sql", institution));
}

PatientBasicData GetPatientBasicData(int patient)
{
    const auto row = PatientRow(patient);
    if (!row)
        return {};
    // Filled by position: the order must follow the fields of PatientBasicData, or texts would
    // land in each other's place without a compile error.
    return {(*row)["nazwa"].AsString(), (*row)["data_ur"].AsDate(), (*row)["czy_archiwalny"].AsBool(),
            (*row)["uprawnienie"].AsString(), (*row)["uprawnienia_po"].AsString()};
}

QString GetPatientNameText(int patient)
{
    return PatientText(patient, "nazwa");
}

QString GetPatientPesel(int patient)
{
    return PatientText(patient, "pesel");
}

QString GetPatientSex(int patient)
{
    return PatientText(patient, "plec");
}

QString GetPatientInsuranceCardNumber(int patient)
{
    return PatientText(patient, "nr_karty_ubezp");
}

QString GetPatientEntitlement(int patient)
{
    return PatientText(patient, "uprawnienie");
}

QString GetPatientEntitlementsPo(int patient)
{
    return PatientText(patient, "uprawnienia_po");
}

int GetPatientAge(int patient, QDate date)
{
    const auto row = PatientRow(patient);
    // An unknown patient gives 0, the same as a child under one year.
    if (!row)
        return 0;
    const auto fromPesel = TPF_Pacjent_FunDod::ParsePesel((*row)["pesel"].AsString());
    // The PESEL only stands in for a missing birth date. If it can't be parsed either, AgeInYears
    // receives an invalid date.
    return TPF_Pacjent_FunDod::AgeInYears((*row)["data_ur"].Or(fromPesel ? fromPesel->birthDate : QDate()).AsDate(),
                                          date);
}

int CountPatientVisits(int patient)
{
    return db::Scalar<int>(R"sql(SELECT count(*) FROM opieka WHERE id_pac = :0)sql", patient);
}

OptionalId FindPatientByPesel(const QString& pesel)
{
    // Where several patients share a PESEL, the order puts the lowest id first, so the choice does
    // not vary between calls.
    return db::Scalar<OptionalId>(R"sql(SELECT id_pac FROM pacjent WHERE pesel = :0 ORDER BY id_pac)sql", pesel);
}

QString GetBillCalculationMethod(int bill)
{
    const QString own =
        db::Scalar<QString>(R"sql(SELECT sposob_wylicz FROM ps_rachunek WHERE id_rachunku = :0)sql", bill);
    if (!own.isEmpty())
        return own;
    // The last argument follows the branch: "C" for the "KS" family, "L" for "CL". It is worked
    // out before the call, so the branch code is looked up even when the setting has a value.
    return ReadSetting("SYSTEM.ROZLNFZ\\RACH_WSPOLCZ", "X", TRNFun::GetBranchSystemFamily() == u"KS" ? "C" : "L");
}

bool IsCopyPozServicesEnabled()
{
    return db::Scalar<bool>(R"sql(SELECT wartosc FROM kfg_wart_param WHERE kod_par_kfg = 'KOPIUJ_DOD_SWIADCZ_POZ')sql");
}

int InstitutionIdLength(QStringView dictId)
{
    // A dictionary that is none of the three named ones gets 16, so a mistyped id raises no error.
    return dictId == u"QOLT&INSTYTUCJA" ? 9 : dictId == u"QOLT&INST_REGON" ? 20 : dictId == u"QOLT&INST_NIP" ? 15 : 16;
}

} // namespace TPF_RozlNfz_FunDod
