/*
 * Ties five activity numbers to the coupon windows. Printing goes through PrintPatientCoupons,
 * which settles patient and card first, while the others open their dialogs directly.
 */
#include "prescriptions/activities.h"

#include "core/activities/running_activity.h"
#include "prescriptions/forms/coupons/coupon_windows.h"

namespace {

constexpr int kPrintCoupons = 1215;
constexpr int kRegisterCoupons = 1216;
constexpr int kCancelCoupons = 1217;
constexpr int kRestoreCoupons = 1218;
constexpr int kPrintFreeCoupons = 1240;

} // namespace

Activities CouponActivities()
{
    // The closing 0 or 1 of the last two entries is the parameter by which their shared dialog
    // tells cancelling from restoring.
    return {
        {.id = kPrintCoupons,
         .opens = {[](TBryRunningActivity& activity) {
             // Raises when no patient is selected, because 0 would mean free coupons.
             PrintPatientCoupons(activity,
                                 activity.Required("pacjent/id_pac", "Brak identyfikatora pacjenta.").AsInt());
         }},
         .gives = "id_pac"},
        {.id = kPrintFreeCoupons, .opens = {[](TBryRunningActivity& activity) { PrintPatientCoupons(activity, 0); }}},
        {.id = kRegisterCoupons,
         .opens = {Modal<TfKuponRejestracja>({Sel{"pacjent/id_pac"}}, Op::None, {})},
         .gives = "id_pac"},
        {.id = kCancelCoupons, .opens = {Modal<TfKuponAnulowaniePrzywracanie>({}, Op::None, {}, 0)}},
        {.id = kRestoreCoupons, .opens = {Modal<TfKuponAnulowaniePrzywracanie>({}, Op::None, {}, 1)}},
    };
}
