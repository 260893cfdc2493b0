#include "core/rights.h"
#include "data/db.h"
#include "core/message_box.h"
#include "core/activities/flow.h"
#include "platform/values/format.h"
#include "settlement/forms/visit/visit_form.h"
#include "platform/values/clock.h"
#include "settlement/forms/dictionaries/date_choice.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/positions/grid_writes.h"

using namespace TPF_RozlNfz_FunDod;

namespace {

constexpr const char* kAnnulled = "Podany numer kuponu dotyczy kuponu anulowanego. Nie można uzupełnić danych. Istnieje "
                                  "możliwość przywrócenia anulowanego kuponu za pomoca funkcji dostępnej w menu.";

} // namespace

/// A typed coupon is taken when it is registered to a patient and the user may see coupons of its kind.
void TfRozlUzupelnianieSwiadczen::CheckCouponNumber()
{
    if (couponAccepted_ || (NumbersItself() && !couponKnown_))
        return;
    const QString coupon = GetCouponNumber().trimmed();
    if (coupon.isEmpty())
        return;
    if (db::Exists(R"sql(SELECT 1 FROM opieka WHERE kupon_rum_nr = :0 AND r_wizyty = 'H')sql", coupon)) {
        Input("nr_kuponu").Clear();
        TMessageBox::Info("Podany numer kuponu dotyczy realizacji hospitalizacji.\n\rPodgląd danych hospitalizacji jest "
                        "możliwy w oknie \"Przegląd wizyt\".");
        SetCouponEntry(true);
        return;
    }
    // The kind decides the right, so it is read before the right is asked.
    dataKind_ = GetCouponDataKind(coupon);
    const CouponState state = GetCouponState(coupon);
    if (!Rights().HasRight(VisitCompletion::CouponRight(dataKind_), Refusal::Shown)) {
        Input("nr_kuponu").Clear();
        SetCouponEntry(true);
        return;
    }
    const std::optional<int> owner = state == CouponState::Valid ? GetCouponPatient(coupon) : std::nullopt;
    LoadPatient(owner ? Variant(*owner) : Variant::Null());
    if (patient_.IsBlank()) {
        if (state == CouponState::Valid)
            TMessageBox::Info("Kupon nie został zarejestrowany. Proszę zarejestrować kupon pacjentowi w oknie danych "
                            "pacjenta");
        else if (state == CouponState::Annulled)
            TMessageBox::Info(kAnnulled);
        SetCouponEntry(true);
        return;
    }
    const std::optional<int> visit = GetCouponVisit(coupon);
    if (visit && dataKind_ != u"R" && dataKind_ != u"Z" && GetKeyValue(1).AsInt() != *visit) {
        // A used coupon opens its visit.
        SetKeyValue(0, coupon);
        SetKeyValue(1, *visit);
        couponKnown_ = true;
        RefreshData();
        OpenVisit();
    } else if (visit && GetKeyValue(1).AsInt() != *visit) {
        TMessageBox::Info("Podany numer kuponu został już wczesniej wykorzystany i nie może być użyty dla tych danych. "
                        "Proszę wybrac inny numer kuponu.");
        SetCouponEntry(true);
        return;
    }
    SetKeyValue(0, coupon);
    SetCouponEntry(false);
}

void TfRozlUzupelnianieSwiadczen::SetCouponEntry(bool entry)
{
    couponAccepted_ = !entry;
    Focus(entry ? "nr_kuponu" : "rozp");
}

void TfRozlUzupelnianieSwiadczen::LoadPatient(const Variant& patient)
{
    patient_ = patient.IsBlank() ? Variant::Null() : patient;
    for (VisitCompletion::TWizyta& visit : visitsToSave_)
        visit = VisitCompletion::VisitForPatient(patient_.AsInt(), visit.coupon, visit.visit, visit.date);
    patientText_.clear();
    if (patient_.IsNull())
        return;
    const PatientBasicData data = GetPatientBasicData(patient_.AsInt());
    patientText_ = Format("%s, wiek: %d", data.name, GetPatientAge(patient_.AsInt()));
    if (dsetMain.Editing() && Field("id_pac").AsInt() != patient_.AsInt())
        Field("id_pac") = patient_;
}

/// The visit's own final diagnoses.
void TfRozlUzupelnianieSwiadczen::LoadDiagnoses()
{
    storedDiagnoses_ = {};
    if (const int visit = Field("id_opi").AsInt(); visit > 0)
        storedDiagnoses_ = VisitCompletion::StoredDiagnoses(visit);
    const char* inputs[] = {"rozp", "rozp_wsp1", "rozp_wsp2", "rozp_wsp3"};
    for (int i = 0; i < 4; ++i)
        Input(inputs[i]) = storedDiagnoses_[i];
}

/// The referral that the stored visit came with.
void TfRozlUzupelnianieSwiadczen::LoadVisitOrder()
{
    order_ = {.date = Field("dt_skier").AsDate(),
              .institution = Field("id_inst_kier").Value(),
              .orderingParty = Field("typ_zlec").IsBlank() ? QString("S") : Field("typ_zlec").AsString(),
              .orderingPerson = Field("id_lekarza_kier").Value(),
              .resortCode7 = Field("jos_kier_kod_res7").AsString(),
              .resortCode8 = Field("jos_kier_kod_res8").AsString()};
}

/// A booking of a person that is still to come gives the times, the doctor, the cell and the referral.
void TfRozlUzupelnianieSwiadczen::LoadOrderFromEvent()
{
    const auto booking = db::FirstRow(R"sql(
        SELECT w.dt_konc, w.dt_pocz, w.dt_skier, w.id_inst_kier, w.id_lekarza_kier, w.jos_kier_kod_res7,
               w.jos_kier_kod_res8, w.kod_chor, w.typ_zlec, r.idk_jos, z.zas_uzy
          FROM ter_wydarzenie w
          JOIN zasob z ON z.idk_zas = w.idk_zas AND z.typ = 'OSO'
          JOIN ter_r_wydarz r ON r.id_r_wyd = w.id_r_wyd
         WHERE w.id_wydarzenia = :0 AND w.status = 'P')sql",
                                      GetBookingId());
    if (!booking)
        return;
    const db::Row& row = *booking;
    dsetMain.Set({{"dt_od", row["dt_pocz"]},
                  {"dt_opi_do", row["dt_konc"]},
                  {"id_lek_prow", row["zas_uzy"]},
                  {"idk_jos", row["idk_jos"]}});
    if (row["dt_skier"].IsNull())
        return;
    Field("tryb_przyj_skier") = "S";
    order_ = {.date = row["dt_skier"].AsDate(),
              .institution = row["id_inst_kier"],
              .orderingParty = row["typ_zlec"].AsString(),
              .orderingPerson = row["id_lekarza_kier"],
              .resortCode7 = row["jos_kier_kod_res7"].AsString(),
              .resortCode8 = row["jos_kier_kod_res8"].AsString()};
    Input("rozp") = row["kod_chor"];
}

void TfRozlUzupelnianieSwiadczen::DefaultDateChanged()
{
    const QDate date = Input("data_wizyty").AsDate();
    if (!date.isValid() || !dsetMain.Editing())
        return;
    Field("dt_od") = date.startOfDay();
    Field("dt_opi_do") = date.startOfDay();
}

void TfRozlUzupelnianieSwiadczen::StartChanged()
{
    if (!Field("dt_od").IsBlank() &&
        (Field("dt_opi_do").IsBlank() || Field("dt_od").AsDateTime() > Field("dt_opi_do").AsDateTime()))
        Field("dt_opi_do") = Field("dt_od");
}

void TfRozlUzupelnianieSwiadczen::DefaultDoctorChanged()
{
    if (dsetMain.Editing() && !Input("dom_lekarz").IsBlank())
        Field("id_lek_prow") = Input("dom_lekarz");
}

/// The cell of a visit that has positions stays: they were settled for it.
void TfRozlUzupelnianieSwiadczen::DefaultCellChanged()
{
    if (dsetMain.Editing() && !Input("dom_jos").IsBlank() && positions_.IsEmpty())
        Field("idk_jos") = Input("dom_jos");
}

void TfRozlUzupelnianieSwiadczen::NewPosition()
{
    Refuse(Field("idk_jos").IsBlank(), "idk_jos",
           "Aby uzupełnić dane rozliczeniowe należy wypełnić komórkę realizującą.");
    Refuse(patient_.IsBlank(), "nr_kuponu", "Aby uzupełnić dane rozliczeniowe należy wypełnić pacjenta.");
    Refuse(Field("dt_od").IsBlank(), "dt_od",
           "Aby uzupełnić dane rozliczeniowe należy wypełnić datę początku realizacji.");
    Refuse(Field("dt_opi_do").IsBlank(), "dt_opi_do",
           "Aby uzupełnić dane rozliczeniowe należy wypełnić datę końca realizacji.");
    // The position dialog is an activity of its own; without it the callable is not offered.
    Flow().CallFromForm(1536, *this);
}

void TfRozlUzupelnianieSwiadczen::AddVisitsByDates()
{
    EndBulkMode();
    const auto choice = TfSluKalendarz::ChooseDates(Field("dt_od").AsDate(), false);
    if (!choice || choice->dates.empty())
        return;
    const QTime now = Now().time();
    const auto first = std::ranges::min(choice->dates), last = std::ranges::max(choice->dates);
    if (choice->dates.size() > 1) {
        for (const QDate day : choice->dates)
            visitsToSave_.push_back(VisitCompletion::VisitForPatient(patient_.AsInt(), {}, 0, QDateTime(day, now)));
        bulkByDates_ = true;
    }
    dsetMain.Set({{"dt_od", QDateTime(first, now)}, {"dt_opi_do", last.startOfDay()}});
}

/// Removed from the list; the stored position goes when the visit is saved.
void TfRozlUzupelnianieSwiadczen::DeletePosition()
{
    if (positions_.IsEmpty() || !CanModifyPosition(positions_, Purpose::Delete))
        return;
    if (!ConfirmPositionDelete(positions_["status_potw"].AsString()))
        return;
    positions_.Delete();
}
