/*
 * Notes the highest visit and booking numbers, then sets up a KeptRows for each table concerned,
 * whose conditions take what lies above them as added.
 */
#include "bench/support/kept_visits.h"

#include "data/db.h"

namespace {

constexpr auto kAddedVisits = "id_opi > CAST(:0 AS integer)";

} // namespace

// The two numbers are declared before the copies, so they are ready for their conditions. Patients
// 1 to 0 select no coupons.
KeptNewVisits::KeptNewVisits(int firstPatient, int lastPatient)
    : lastVisit_(db::Scalar("SELECT coalesce(max(id_opi), 0) FROM opieka")),
      lastBooking_(db::Scalar("SELECT coalesce(max(id_wydarzenia), 0) FROM ter_wydarzenie")),
      visits_("opieka", {"id_opi"}, kAddedVisits, {lastVisit_}),
      coupons_("rum_kupon", {"nr_kuponu"}, "id_pac BETWEEN :0 AND :1", {firstPatient, lastPatient}),
      bookings_("ter_wydarzenie", {"id_wydarzenia"}, "id_wydarzenia > CAST(:0 AS integer)", {lastBooking_}),
      bookEntries_("ks_amb", {"id_opi"}, kAddedVisits, {lastVisit_}),
      findings_("wyniki_wizyta", {"id_opi"}, kAddedVisits, {lastVisit_}),
      diagnoses_("chor_rozp", {"id_opi"}, kAddedVisits, {lastVisit_}),
      freeNumbers_("wolny_num_ks", {"idk_ksiegi", "rok", "nr"}, "true")
{
}
