// The numbers of the activities of bookings and registrations, and the paths of their selection.
#pragma once

namespace booking_activity {
// The numbers are spelled out rather than counted up, so a new activity can be added anywhere
// without shifting the others.
inline constexpr int kPatientData = 1203;
inline constexpr int kPrintPatientData = 1214;
inline constexpr int kPrintCoupon = 1215;
inline constexpr int kRegisterCoupon = 1216;
inline constexpr int kPrintBlankPrescriptions = 1237;
inline constexpr int kFreeCouponsPrint = 1240;
inline constexpr int kSettleServices = 1522;
inline constexpr int kSchedule = 2415;
inline constexpr int kBookings = 2431;
inline constexpr int kNewBooking = 2432;
inline constexpr int kBookingData = 2433;
inline constexpr int kChangeBooking = 2434;
inline constexpr int kCancelBooking = 2435;
inline constexpr int kDeleteBooking = 2436;
inline constexpr int kRealiseBooking = 2437;
inline constexpr int kChoosePatientBooking = 2438;
inline constexpr int kChangeBookEntry = 2439;
inline constexpr int kNewRegistration = 2441;
inline constexpr int kRegistration = 2442;
inline constexpr int kCorrectRegistration = 2443;
inline constexpr int kWithdrawRegistration = 2444;
inline constexpr int kFreeSlots = 2445;
inline constexpr int kPlannedVisitsReport = 2446;
inline constexpr int kSettleBooking = 2447;
// When the booking dialog starts this one, its selection also carries a queue, provided that the
// visit type yields a single one.
inline constexpr int kNewQueueEntry = 2455;
// The booking dialog enables this only while it changes a booking that still has a queue entry.
inline constexpr int kQueueEntry = 2456;
inline constexpr int kAppointmentBook = 2460;
inline constexpr int kPrintBooking = 2465;
inline constexpr int kChooseBookingInOffice = 2466;

/// The callables that the screens' own actions give, by the tags of those actions.
namespace tag {
// The registration dialog
inline constexpr int kBlankCoupons = 1;
// Tags are unique within one screen only: 1 is kBlankCoupons here and kBookingReferral below, so a
// tag has to be read together with its screen.
inline constexpr int kRegistrationReferral = 2;
// The booking dialog and the booking's data
inline constexpr int kBookingReferral = 1;
inline constexpr int kRestorePlanned = 2;
} // namespace tag
} // namespace booking_activity

namespace booking_path {
inline constexpr auto kBooking = "ter_wydarzenie/id_wydarzenia";
inline constexpr auto kStatus = "ter_wydarzenie/status";
// The booking dialog joins its day and hour fields into this one value, and leaves it out when
// there is no day.
inline constexpr auto kStart = "ter_wydarzenie/dt_pocz";
inline constexpr auto kResource = "ter_wydarzenie/idk_zas";
inline constexpr auto kVisitType = "ter_r_wydarz/id_r_wyd";
inline constexpr auto kPlace = "ter_wydarzenie/idk_zas_miejsca";
inline constexpr auto kPatient = "pacjent/id_pac";
inline constexpr auto kVisit = "opieka/id_opi";
inline constexpr auto kQueue = "kolejka/id_kolejki";
// From the booking dialog this goes out together with kQueue and kReportedStatus, all three read
// from the entry of the booking being changed.
inline constexpr auto kQueueEntry = "plan_przyjecie/id_plan_przyj";
inline constexpr auto kReportedStatus = "plan_przyjecie/status_ost";
} // namespace booking_path

namespace booking_dict {
// The parameter is the day as yyyy-mm-dd text, so the list has to be given a new one whenever the
// date changes.
inline constexpr auto kStaffOfDay = "QOLT&ZASOB^OSO^PAR1";
// Takes the staff member as a second parameter besides the day, as kPlacesOfDay does.
inline constexpr auto kVisitTypesOfDay = "QOLT&TER_R_WYD^PAR1";
inline constexpr auto kPlacesOfDay = "QOLT&ZASOB^MIE^PAR1";
inline constexpr auto kStaff = "QOLT&ZASOB^OSO";
inline constexpr auto kPlaces = "QOLT&ZASOB^MIE";
inline constexpr auto kVisitTypes = "QOLT&TER_R_WYDARZ";
inline constexpr auto kStatuses = "QOLT&TER_ST_DOST_TER";
inline constexpr auto kVisitKinds = "QOLT&R_WIZYTY";
inline constexpr auto kPatients = "QOLT&PACJENCI";
} // namespace booking_dict
