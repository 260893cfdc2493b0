/*
 * Fetches ordering data for the visit completion form with one query per function, returning a
 * plain struct, or an empty optional when no row fits. Nothing is written or kept between calls,
 * so they can be made in whatever order the caller likes. Visit and booking queries share one row
 * mapper and therefore have to select the same column names, and the two coupon queries use common
 * aliases for the same reason. The ids found this way can then be passed to the identifier lookups
 * at the end.
 */
#include "settlement/logic/visits/ordering_data.h"

#include "data/db.h"

namespace VisitCompletion {

namespace {

// Both ReferralOfVisit and ReadBookingOrder pass their rows here, so each query must select these
// six columns under exactly these names.
Referral ReferralOf(const db::Row& row)
{
    return {.date = row["dt_skier"],
            .party = row["typ_zlec"],
            .institution = row["id_inst_kier"],
            .person = row["id_lekarza_kier"],
            .resortCode7 = row["jos_kier_kod_res7"],
            .resortCode8 = row["jos_kier_kod_res8"]};
}

} // namespace

std::optional<VisitReferral> ReferralOfVisit(int visit)
{
    // The LEFT JOIN keeps a visit that has no matching diagnosis, and z_rozpoznaniem tells that
    // case apart from a joined row whose kod_ch is null.
    const auto row = db::FirstRow(R"sql(
        SELECT o.id_inst_kier, o.dt_skier, o.id_lekarza_kier, o.jos_kier_kod_res8, o.jos_kier_kod_res7, o.typ_zlec,
               c.kod_ch, c.id_opi IS NOT NULL AS z_rozpoznaniem
          FROM opieka o
          LEFT JOIN chor_rozp c ON c.id_opi = o.id_opi AND c.znacz_chor = 'ZAS' AND c.id_elecz = 'ROKON'
         WHERE o.id_opi = :0
         LIMIT 1)sql",
                                  visit);
    if (!row)
        return std::nullopt;
    VisitReferral found{.referral = ReferralOf(*row)};
    // An engaged optional can therefore hold a null code, while an empty one means that no
    // diagnosis row was joined.
    if ((*row)["z_rozpoznaniem"].AsBool())
        found.mainDiagnosis = (*row)["kod_ch"];
    return found;
}

std::optional<int> LastReferredVisit(int patient, const QDateTime& day, const QString& cell)
{
    // The cast drops the time of day and the comparison is strict: for 10 May 14:00 a referral
    // dated 9 May qualifies and one dated 10 May does not. Rows without dt_skier fail the
    // comparison.
    return db::Scalar<std::optional<int>>(R"sql(
        SELECT id_opi FROM opieka
         WHERE tryb_przyj_skier = 'S' AND czy_aktualna AND id_pac = :0 AND dt_skier < CAST(:1 AS date)
           AND idk_jos = :2
         ORDER BY dt_skier DESC LIMIT 1)sql",
                                          patient, day, cell);
}

std::optional<BookingOrder> ReadBookingOrder(int booking)
{
    // The inner joins are conditions too: a booking whose resource is not of type OSO, or that has
    // no ter_r_wydarz row, gives the same empty result as one with a status other than P.
    const auto row = db::FirstRow(R"sql(
        SELECT w.dt_konc, w.dt_pocz, w.dt_skier, w.id_inst_kier, w.id_lekarza_kier, w.jos_kier_kod_res7,
               w.jos_kier_kod_res8, w.kod_chor, w.typ_zlec, r.idk_jos, z.zas_uzy
          FROM ter_wydarzenie w
          JOIN zasob z ON z.idk_zas = w.idk_zas AND z.typ = 'OSO'
          JOIN ter_r_wydarz r ON r.id_r_wyd = w.id_r_wyd
         WHERE w.id_wydarzenia = :0 AND w.status = 'P')sql",
                                  booking);
    if (!row)
        return std::nullopt;
    BookingOrder order{.start = (*row)["dt_pocz"].AsDateTime(),
                       .end = (*row)["dt_konc"].AsDateTime(),
                       .doctor = (*row)["zas_uzy"],
                       .cell = (*row)["idk_jos"].AsString(),
                       .diagnosis = (*row)["kod_chor"]};
    // The date alone decides whether there is a referral. An institution or person stored without
    // dt_skier is not passed on.
    if (!(*row)["dt_skier"].IsNull())
        order.referral = ReferralOf(*row);
    return order;
}

std::optional<CouponOrder> ReadCouponOrder(const QString& coupon, CouponDocumentKind kind)
{
    // Both queries alias their columns alike so that one block below can read either; a new column
    // has to be added to both. A prescription has no resort codes and selects NULL for them. The
    // LEFT JOIN to lekarz keeps a referral whose staff member is not found, with a null issuer.
    const auto row = kind == CouponDocumentKind::Prescription ? db::FirstRow(R"sql(
        SELECT r.id_recepty AS id_obiektu, o.typ_zlec, r.dt_wyst AS data_zlec, r.uzy_wyst AS zlecajacy,
               r.idk_jos_wyst AS jos_zlec, r.kod_ch, o.id_opi, NULL AS kodres7, NULL AS kodres8
          FROM recepta r JOIN opieka o ON o.id_opi = r.id_opi
         WHERE r.nr_recepty = :0)sql",
                                                                             coupon)
                                                              : db::FirstRow(R"sql(
        SELECT s.id_skier AS id_obiektu, o.typ_zlec, s.dt_wystawienia AS data_zlec, l.kod_uz_dbap AS zlecajacy,
               s.idk_jos_kier AS jos_zlec, s.kod_ch, o.id_opi, s.jos_kier_kod_res7 AS kodres7,
               s.jos_kier_kod_res8 AS kodres8
          FROM skierowanie s JOIN opieka o ON o.id_opi = s.id_opi LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
         WHERE s.nr_kuponu = :0)sql",
                                                                             coupon);
    if (!row)
        return std::nullopt;
    // The party is taken from the visit and not from the document. The inner join on opieka
    // guarantees that id_opi is present here.
    return CouponOrder{.document = (*row)["id_obiektu"],
                       .party = (*row)["typ_zlec"],
                       .date = (*row)["data_zlec"].AsDate(),
                       .issuer = (*row)["zlecajacy"],
                       .cell = (*row)["jos_zlec"],
                       .diagnosis = (*row)["kod_ch"],
                       .visit = (*row)["id_opi"].AsInt(),
                       .resortCode7 = (*row)["kodres7"],
                       .resortCode8 = (*row)["kodres8"]};
}

std::optional<InstitutionIdentifiers> FindInstitutionIdentifiers(const Variant& institution)
{
    const auto row =
        db::FirstRow(R"sql(SELECT regon, nip, kod_inst FROM instytucja WHERE id_inst = :0)sql", institution);
    if (!row)
        return std::nullopt;
    return InstitutionIdentifiers{
        .code = (*row)["kod_inst"].AsString(), .regon = (*row)["regon"].AsString(), .nip = (*row)["nip"].AsString()};
}

// Expects id_lekarza, the key that Referral::person holds. CouponOrder::issuer is a user code and
// does not fit here.
std::optional<StaffIdentifiers> FindStaffIdentifiers(const Variant& staff)
{
    const auto row = db::FirstRow(R"sql(SELECT nr_prawa_zawodu, pesel FROM lekarz WHERE id_lekarza = :0)sql", staff);
    if (!row)
        return std::nullopt;
    return StaffIdentifiers{.licence = (*row)["nr_prawa_zawodu"].AsString(), .pesel = (*row)["pesel"].AsString()};
}

} // namespace VisitCompletion
