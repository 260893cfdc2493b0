/*
 * Feeds the gallery with booking screens, some through declarations with ready keys and others
 * through tests that must first look up a booking or build a record. The looked-up bookings come
 * from the database at run time, because their ids are not known beforehand.
 */
#include "data/db.h"
#include "platform/values/clock.h"
#include "scheduling/forms/booking/bookings_browser.h"
#include "scheduling/forms/registration/referral_dialog.h"
#include "support/screens/shell.h"

namespace {

// Takes the lowest id among bookings from today onwards, so later days count too; with no match
// min gives null.
Variant TodaysBooking(const QString& status)
{
    return db::Scalar("SELECT min(id_wydarzenia) FROM ter_wydarzenie WHERE dt_pocz >= current_date AND status = :0",
                      status);
}

} // namespace

GALLERY_ACTIVITY(2460)
GALLERY_ACTIVITY(2431)
GALLERY_ACTIVITY(2432, {"ter_wydarzenie/idk_zas", "LEKARZ1"}, {"ter_wydarzenie/dt_pocz", Today()})
GALLERY_ACTIVITY(2441, {"pacjent/id_pac", 12}, {"ter_wydarzenie/idk_zas", "LEKARZ1"})
GALLERY_FORM(TfTerm_RezerwacjePacWybor, .keys = {12}, .allow = Op::Refresh | Op::Choice)

TEST_F(Gallery, ActivitiesOfTodaysBookings)
{
    user.reset();
    const Variant booked = TodaysBooking("P");
    const Variant registered = TodaysBooking("G");
    RunningShell(GalleryPackages()).ExhibitActivity(2433, {{"ter_wydarzenie/id_wydarzenia", booked}});
    RunningShell(GalleryPackages()).ExhibitActivity(2434, {{"ter_wydarzenie/id_wydarzenia", booked}});
    // The patient is read from the booking itself, so that the two keys passed to the activity
    // agree.
    RunningShell(GalleryPackages())
        .ExhibitActivity(2442, {{"ter_wydarzenie/id_wydarzenia", booked},
                                {"pacjent/id_pac",
                                 db::Scalar("SELECT id_pac FROM ter_wydarzenie WHERE id_wydarzenia = :0", booked)}});
    RunningShell(GalleryPackages())
        .ExhibitActivity(
            2443,
            {{"ter_wydarzenie/id_wydarzenia", registered},
             {"pacjent/id_pac", db::Scalar("SELECT id_pac FROM ter_wydarzenie WHERE id_wydarzenia = :0", registered)}});
}

TEST_F(Gallery, TfPrzyjeteSkierowanie)
{
    // The form gets the address of this dataset, so the dataset must be defined first and outlive
    // the form.
    Dataset referral;
    DefineReferralRecord(referral);
    Exhibit(*OpenForm<TfPrzyjeteSkierowanie>(
                {.start = Op::Refresh, .allow = Op::Refresh | Op::Edit, .extras = {Today()}, .dataset = &referral}),
            "form-TfPrzyjeteSkierowanie");
}
