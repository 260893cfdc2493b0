#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "dictionaries/controls/dict_combo_box.h"
#include "dictionaries/controls/dict_edit.h"
#include "patients/logic/age.h"
#include "patients/logic/coupons.h"
#include "patients/logic/identity.h"
#include "patients/logic/patient_records.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/forms/dictionaries/date_choice.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/life_saving.h"
#include "settlement/logic/visits/bulk_visits.h"
#include "settlement/logic/visits/visit_search.h"

#include <QScopedValueRollback>

using namespace TPF_RozlNfz_FunDod;

namespace {

constexpr const char* kAnnulled =
    "Podany numer kuponu dotyczy kuponu anulowanego. Nie można uzupełnić danych. Istnieje "
    "możliwość przywrócenia anulowanego kuponu za pomoca funkcji dostępnej w menu.";

constexpr const char* kUsedCoupon = "Podany numer kuponu został już wczesniej wykorzystany i nie może być użyty dla "
                                    "tych danych. Proszę wybrac inny numer kuponu.";

constexpr const char* kNotRegistered =
    "Kupon nie został zarejestrowany. Proszę zarejestrować kupon pacjentowi w oknie danych pacjenta";

} // namespace

/// A typed coupon is taken when it is registered to a patient and the user may see coupons of its kind.
void TfRozlUzupelnianieSwiadczen::CheckCouponNumber()
{
    if (couponAccepted_ || (NumbersItself() && !couponKnown_))
        return;
    const QString coupon = GetCouponNumber().trimmed();
    if (coupon.isEmpty())
        return;
    if (visitWithoutCoupon_) {
        if (serviceAuthMode_ != 3)
            CheckCouponOfVisit(coupon);
        return;
    }
    if (db::Exists(R"sql(SELECT 1 FROM opieka WHERE kupon_rum_nr = :0 AND r_wizyty = 'H')sql", coupon)) {
        Input("nr_kuponu").Clear();
        TMessageBox::Info(
            "Podany numer kuponu dotyczy realizacji hospitalizacji.\n\rPodgląd danych hospitalizacji jest "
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
            TMessageBox::Info(kNotRegistered);
        else if (state == CouponState::Annulled)
            TMessageBox::Info(kAnnulled);
        SetCouponEntry(true);
        return;
    }
    dataKindChoosable_ = dataKind_.isEmpty();
    Input("rodzaj_danych") = dataKind_.isEmpty() ? QString("-") : IsRealisation() ? QString("-") : dataKind_;
    if (!IsRealisation()) {
        SetKeyValue(0, coupon);
        LoadDocumentOrder();
        // The visit that issued the document is the form's, so that the document can be deleted.
        if (orderVisit_ > 0 && GetKeyValue(1).AsInt() != orderVisit_) {
            SetKeyValue(1, orderVisit_);
            RefreshData();
        }
        SetCouponEntry(false);
        return;
    }
    const std::optional<int> visit = GetCouponVisit(coupon);
    if (visit && GetKeyValue(1).AsInt() != *visit) {
        // A used coupon opens its visit.
        SetKeyValue(0, coupon);
        SetKeyValue(1, *visit);
        couponKnown_ = true;
        RefreshData();
        OpenVisit();
    } else if (visit && GetKeyValue(1).AsInt() != *visit) {
        TMessageBox::Info(kUsedCoupon);
        SetCouponEntry(true);
        return;
    }
    SetKeyValue(0, coupon);
    SetCouponEntry(false);
}

void TfRozlUzupelnianieSwiadczen::CouponEntered()
{
    const QString coupon = GetCouponNumber().trimmed();
    if (!couponAccepted_ && !NumbersItself() && !coupon.isEmpty() && !GetCouponPatient(coupon))
        RegisterCoupon();
    else
        CheckCouponNumber();
    if (couponAccepted_)
        Focus("rozp");
}

void TfRozlUzupelnianieSwiadczen::RegisterCoupon()
{
    const QString coupon = GetCouponNumber().trimmed();
    if (db::Exists(R"sql(SELECT 1 FROM rum_kupon WHERE nr_kuponu = :0 AND id_pac IS NOT NULL)sql", coupon)) {
        TMessageBox::Info("Kupon został już zarejestrowany. ");
        Focus("nr_kuponu");
        return;
    }
    if (coupon.size() != 20)
        throw Error("Błędny numer kuponu");
    const QString pesel = VisitCompletion::PeselOfCoupon(coupon);
    if (pesel.isEmpty() || pesel == u"00000000000") {
        TMessageBox::Info(kNotRegistered);
        Focus("nr_kuponu");
        return;
    }
    if (!TValidators::IsValidPesel(pesel))
        return;
    std::optional<int> patient = FindPatientByPesel(pesel);
    if (!patient) {
        if (!TMessageBox::Question("W kartotece pacjentów nie ma pacjenta o tym numerze PESEL.\r\n\r\nCzy chcesz dodać "
                                   "nowego pacjenta o takim numerze PESEL\r\ni domyślnych pozostałych danych "
                                   "osobowych?"))
            throw Error("Nie można zarejestrować kuponu.");
        if (const int added = TPF_Pacjent_FunDod::InsertPatientFromPesel(pesel); added != 0)
            patient = added;
        else
            throw Error("Nie udało się dodać pacjenta.");
    }
    if (!TKupony::RegisterCouponNumber(coupon, *patient))
        throw Error("Nie udało się zarejestrować kuponu");
    CheckCouponNumber();
}

/// A visit without coupon takes only a usable coupon of its own patient, or a blank one.
void TfRozlUzupelnianieSwiadczen::CheckCouponOfVisit(const QString& coupon)
{
    const auto row =
        db::FirstRow(R"sql(SELECT status_real, status_pers, id_pac FROM rum_kupon WHERE nr_kuponu = :0)sql", coupon);
    if (!row) {
        SetCouponEntry(true);
        return;
    }
    const QString status = (*row)["status_real"].AsString();
    if (status == u"P") {
        const bool fits = (*row)["status_pers"] == "W" || (*row)["id_pac"].AsString() == Field("id_pac").AsString();
        SetCouponEntry(!fits);
        return;
    }
    TMessageBox::Info(status == u"A" ? QString(kAnnulled) : QString(kUsedCoupon));
    SetCouponEntry(true);
}

void TfRozlUzupelnianieSwiadczen::SetCouponEntry(bool entry)
{
    couponAccepted_ = !entry;
    Focus(entry ? "nr_kuponu" : "rozp");
    // The accepted coupon starts its visit.
    if (!entry)
        ForEachPart([](VisitFormPart& part) { part.Opened(); });
}

void TfRozlUzupelnianieSwiadczen::LoadPatient(const Variant& patient)
{
    patient_ = patient.IsBlank() ? Variant::Null() : patient;
    // Visits by dates are the patient's; those of the patients selected keep their own.
    if (!bulkForSelection_)
        for (VisitCompletion::TWizyta& visit : visitsToSave_)
            visit = VisitCompletion::VisitForPatient(patient_.AsInt(), visit.coupon, visit.visit, visit.date);
    patientText_.clear();
    birthDate_ = {};
    patientArchived_ = false;
    ageText_.clear();
    if (patient_.IsNull())
        return;
    const PatientBasicData data = GetPatientBasicData(patient_.AsInt());
    birthDate_ = data.birthDate;
    patientArchived_ = data.isArchived;
    patientText_ = data.name;
    RefreshDateDependentLookups();
    if (!dsetMain.Editing())
        return;
    if (Field("id_pac").AsInt() != patient_.AsInt())
        Field("id_pac") = patient_;
    // The visits of a bulk save take each its own patient's.
    const auto entitle = [this](const char* field, const QString& value) {
        if (Field(field).AsString() != value)
            Field(field) = value.isEmpty() ? Variant::Null() : Variant(value);
    };
    entitle("uprawnienia_po", IsBulk() ? QString() : data.entitlementsPo);
    entitle("uprawnienie_po", IsBulk() ? QString() : data.entitlement);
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
    Input("data_zlec") = Field("dt_skier");
    Input("typ_zlec") = Field("typ_zlec").IsBlank() ? Variant("S") : Field("typ_zlec").Value();
    Input("inst_zlec") = Field("id_inst_kier");
    Input("zlecajacy") = Field("id_lekarza_kier");
    Input("kodres7") = Field("jos_kier_kod_res7");
    Input("kodres8") = Field("jos_kier_kod_res8");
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
    Input("data_zlec") = row["dt_skier"];
    Input("zlecajacy") = row["id_lekarza_kier"];
    Input("inst_zlec") = row["id_inst_kier"];
    Input("kodres7") = row["jos_kier_kod_res7"];
    Input("kodres8") = row["jos_kier_kod_res8"];
    Input("rozp") = row["kod_chor"];
    Input("typ_zlec") = row["typ_zlec"];
}

/// The prescription (its number is the coupon's) or the referral of the coupon, or what a new one starts with.
void TfRozlUzupelnianieSwiadczen::LoadDocumentOrder()
{
    const bool prescription = dataKind_ == u"R";
    const auto row = prescription ? db::FirstRow(R"sql(
        SELECT r.id_recepty AS id_obiektu, o.typ_zlec, r.dt_wyst AS data_zlec, r.uzy_wyst AS zlecajacy,
               r.idk_jos_wyst AS jos_zlec, r.kod_ch, o.id_opi, NULL AS kodres7, NULL AS kodres8
          FROM recepta r JOIN opieka o ON o.id_opi = r.id_opi
         WHERE r.nr_recepty = :0)sql",
                                                 GetCouponNumber())
                                  : db::FirstRow(R"sql(
        SELECT s.id_skier AS id_obiektu, o.typ_zlec, s.dt_wystawienia AS data_zlec, l.kod_uz_dbap AS zlecajacy,
               s.idk_jos_kier AS jos_zlec, s.kod_ch, o.id_opi, s.jos_kier_kod_res7 AS kodres7,
               s.jos_kier_kod_res8 AS kodres8
          FROM skierowanie s JOIN opieka o ON o.id_opi = s.id_opi LEFT JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
         WHERE s.nr_kuponu = :0)sql",
                                                 GetCouponNumber());
    Input("inst_zlec") = -1;
    if (!row) {
        orderDocument_ = Variant::Null();
        orderVisit_ = 0;
        Input("zlecajacy_uzy") = Input("dom_lekarz");
        Input("typ_zlec") = "S";
        Input("data_zlec") = Input("data_wizyty");
        Input("jos_zlec") = Input("dom_jos");
        return;
    }
    orderDocument_ = (*row)["id_obiektu"];
    orderVisit_ = (*row)["id_opi"].AsInt();
    Input("data_zlec") = (*row)["data_zlec"].AsDate();
    Input("typ_zlec") = (*row)["typ_zlec"].IsBlank() ? Variant("S") : (*row)["typ_zlec"];
    Input("zlecajacy_uzy") = (*row)["zlecajacy"];
    Input("jos_zlec") = (*row)["jos_zlec"];
    Input("rozp") = (*row)["kod_ch"];
    Input("kodres7") = (*row)["kodres7"];
    Input("kodres8") = (*row)["kodres8"];
}

/// While the coupon has no data kind yet, the user says what it carries.
void TfRozlUzupelnianieSwiadczen::DataKindChosen()
{
    if (!dataKindChoosable_)
        return;
    const QString chosen = Input("rodzaj_danych").AsString();
    dataKind_ = chosen == u"R" || chosen == u"Z" ? chosen : QString();
    if (IsRealisation()) {
        LoadVisitOrder();
    } else {
        // A prescription or a referral carries no positions.
        positions_.DeleteAll();
        LoadDocumentOrder();
    }
    UpdateVisitChoice();
}

/// The day of the visit moves the visit and its new positions with it.
void TfRozlUzupelnianieSwiadczen::DefaultDateChanged()
{
    const QDate date = Input("data_wizyty").AsDate();
    if (!date.isValid())
        return;
    foundVisitStart_ = date.startOfDay();
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("data_wizyty"); });
    if (!dsetMain.Editing())
        return;
    if (Field("dt_od").AsDateTime() != date.startOfDay()) {
        Field("dt_od") = date.startOfDay();
        Field("dt_opi_do") = date.startOfDay();
    }
    const Bookmark current = positions_.GetBookmark();
    for (int index = 0; index < positions_.RowCount(); ++index) {
        positions_.MoveTo(index);
        const QString correction = positions_["fl_korekta"].AsString(), status = positions_["status_potw"].AsString();
        if ((correction.isEmpty() || correction == u"N") && (status.isEmpty() || status == u"N") &&
            !IsChartPosition(positions_["id_rozliczenia"].Value())) {
            positions_.Edit();
            positions_.Set({{"data_od", date}, {"data_do", date}, {"miesiac", date.month()}});
            positions_.Post();
        }
    }
    if (positions_.RowCount() > 0)
        positions_.GotoBookmark(current);
}

/// The end follows the start where visits last one day, and never stays before it.
void TfRozlUzupelnianieSwiadczen::StartChanged()
{
    if (!Field("dt_od").IsBlank())
        foundVisitStart_ = Field("dt_od").AsDateTime();
    if (!Field("dt_od").IsBlank() && dsetMain.Editing() &&
        (oneDayVisitsOnly_ || Field("dt_opi_do").IsBlank() ||
         Field("dt_od").AsDateTime() > Field("dt_opi_do").AsDateTime()))
        Field("dt_opi_do") = Field("dt_od");
    RefreshDateDependentLookups();
    UpdateVisitChoice();
    CountDays();
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("dt_od"); });
}

/// A change of the time alone leaves the visit's days, and so the visit that the choice offers, as they were.
void TfRozlUzupelnianieSwiadczen::EndChanged()
{
    RefreshDateDependentLookups();
    if (Field("dt_od").AsDate() != Field("dt_opi_do").AsDate())
        UpdateVisitChoice();
    CountDays();
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("dt_opi_do"); });
}

void TfRozlUzupelnianieSwiadczen::CountDays()
{
    if (bulkByDates_ || !dsetMain.Editing() || Field("dt_od").IsBlank() || Field("dt_opi_do").IsBlank())
        return;
    const qint64 days = Field("dt_od").AsDate().daysTo(Field("dt_opi_do").AsDate()) + 1;
    if (days > 0 && Field("liczba_dni").AsInt() != days)
        Field("liczba_dni") = int(days);
}

/// A referral's admission is of mode 4, one without a referral of mode 5. Only a continued referral ("Q") names the
/// visit that it continues: the last earlier referral of the patient in the cell, unless one is named already.
void TfRozlUzupelnianieSwiadczen::AdmissionChanged()
{
    if (!dsetMain.Editing())
        return;
    const QString mode = Field("tryb_przyj_skier").AsString();
    if (mode == u"B" || mode == u"K")
        Field("czy_skierowanie") = false;
    if (mode != u"Q" && !Field("id_opi_skier").IsNull())
        Field("id_opi_skier") = Variant::Null();
    if (mode == u"Q" && !Field("idk_jos").IsBlank() && !Field("dt_od").IsBlank() && patient_.HasValue() &&
        Field("id_opi_skier").AsInt() == 0) {
        const auto referral = db::Scalar<std::optional<int>>(R"sql(
            SELECT id_opi FROM opieka
             WHERE tryb_przyj_skier = 'S' AND czy_aktualna AND id_pac = :0 AND dt_skier < CAST(:1 AS date)
               AND idk_jos = :2
             ORDER BY dt_skier DESC LIMIT 1)sql",
                                                             patient_, Field("dt_od"), Field("idk_jos"));
        if (referral)
            LoadOrderFromVisit(*referral);
    }
    if (mode == u"Q" || mode == u"S")
        Field("tryb_przyj_amb") = "4";
    else if (mode == u"B" || mode == u"K")
        Field("tryb_przyj_amb") = "5";
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("tryb_przyj_skier"); });
}

void TfRozlUzupelnianieSwiadczen::DoctorChanged()
{
    if (Field("id_lek_prow").IsBlank())
        return;
    const std::optional<int> staff = GetDoctorOfUser(Field("id_lek_prow").AsInt());
    // The sessions offered are the doctor's.
    if (session_)
        session_->SetDictPar1(staff ? QString::number(*staff) : QString());
    if (!staff || !GetKeyValue(1).IsBlank() || !IsRealisation())
        return;
    staffDefaults_ = TPF_SysAdmin_FunDod::LoadStaffDefaults(*staff);
    ApplyStaffDefaults();
}

/// What the doctor usually settles; the positions were settled for the cell they name.
void TfRozlUzupelnianieSwiadczen::ApplyStaffDefaults()
{
    if (!dsetMain.Editing())
        return;
    const auto offer = [this](const char* field, const QString& value) {
        if (!value.isEmpty() && Field(field).AsString() != value)
            Field(field) = value;
    };
    offer("r_wizyty", staffDefaults_.Wizyta);
    if (positions_.IsEmpty()) {
        offer("idk_jos", staffDefaults_.Jos);
        if (!staffDefaults_.Jos.isEmpty() && Input("dom_jos").IsBlank())
            Input("dom_jos") = staffDefaults_.Jos;
    }
    offer("kod_swiadcz", staffDefaults_.KodSwiadcz);
    offer("kod_swiadcz_podtyp", staffDefaults_.PodtypSwiadcz);
    if (IsRealisation())
        offer("tryb_przyj_skier", staffDefaults_.RodzPrzyj);
    if (staffDefaults_.Wizyta == u"P")
        offer("umowa_nr_nfz", staffDefaults_.NrUmowyPoz);
    offer("tryb_przyj_amb", staffDefaults_.TrybPrzyjecia);
}

/// The desk's doctor is the visit's, and for a prescription or a referral its issuer.
void TfRozlUzupelnianieSwiadczen::DefaultDoctorChanged()
{
    if (Input("dom_lekarz").IsBlank())
        return;
    const std::optional<int> staff = GetDoctorOfUser(Input("dom_lekarz").AsInt());
    if (!staff)
        return;
    if (!IsRealisation())
        Input("zlecajacy_uzy") = Input("dom_lekarz");
    if (dsetMain.Editing() && Field("id_lek_prow").AsInt() != Input("dom_lekarz").AsInt())
        Field("id_lek_prow") = Input("dom_lekarz");
    staffDefaults_ = TPF_SysAdmin_FunDod::LoadStaffDefaults(*staff);
    ApplyStaffDefaults();
}

/// The cell of a visit that has positions stays: they were settled for it.
void TfRozlUzupelnianieSwiadczen::DefaultCellChanged()
{
    if (!IsRealisation() && !Input("dom_jos").IsBlank())
        Input("jos_zlec") = Input("dom_jos");
    if (dsetMain.Editing() && !Input("dom_jos").IsBlank() && positions_.IsEmpty() &&
        Field("idk_jos").AsString() != Input("dom_jos").AsString())
        Field("idk_jos") = Input("dom_jos");
}

void TfRozlUzupelnianieSwiadczen::NewPosition()
{
    RequireVisitData({.cell = "Aby uzupełnić dane rozliczeniowe należy wypełnić komórkę realizującą.",
                      .patient = "Aby uzupełnić dane rozliczeniowe należy wypełnić pacjenta.",
                      .start = "Aby uzupełnić dane rozliczeniowe należy wypełnić datę początku realizacji.",
                      .end = "Aby uzupełnić dane rozliczeniowe należy wypełnić datę końca realizacji."});
    // The position dialog is an activity of its own; without it the callable is not offered.
    Flow().CallFromForm(kPositionDialog, *this);
}

void TfRozlUzupelnianieSwiadczen::AddVisitsByDates()
{
    EndBulkMode();
    const auto choice = TfSluKalendarz::ChooseDates(Field("dt_od").AsDate(), false);
    if (!choice || choice->dates.empty())
        return;
    const QTime now = Now().time();
    const auto first = std::ranges::min(choice->dates), last = std::ranges::max(choice->dates);
    if (choice->dates.size() == 1) {
        // One day is no bulk of dates, but the patients selected still have a visit each.
        bulkForSelection_ = HasBulkSelection();
    } else {
        std::vector<int> patients = {patient_.AsInt()};
        if (HasBulkSelection()) {
            patients.clear();
            for (const VisitCompletion::TWizyta& visit : visitsToSave_)
                patients.push_back(visit.patient);
        }
        bulkForSelection_ = patients.size() > 1;
        // Patient by patient, each day of each, read in one statement.
        visitsToSave_ = VisitCompletion::VisitsByDates(choice->dates, now, patients);
        bulkByDates_ = true;
    }
    if (!dsetMain.Editing())
        datamgrMain.EditData();
    dsetMain.Set({{"dt_od", QDateTime(first, now)}, {"dt_opi_do", last.startOfDay()}});
}

/// Removed from the list; the stored position goes when the visit is saved, with the dental service it was made for.
void TfRozlUzupelnianieSwiadczen::DeletePosition()
{
    if (positions_.IsEmpty() || IsChartPosition(positions_["id_rozliczenia"].Value()) ||
        !CanModifyPosition(positions_, Purpose::Delete))
        return;
    const Variant position = positions_["id_rozliczenia"].Value();
    if (!position.IsNull() &&
        db::Exists(R"sql(SELECT 1 FROM diag3_wykon WHERE id_opi = :0 AND id_rozliczenia = :1)sql", Field("id_opi"),
                   position) &&
        !TMessageBox::Question("Świadczenie jest powiązane z usługą stomatologiczną.\n\rJego usunięcie spowoduje "
                               "usunięcie całej usługi.\n\rCzy chcesz kontynuować?",
                               "Tavrel", Message::Icon::Warning))
        return;
    if (!ConfirmPositionDelete(positions_["status_potw"].AsString()))
        return;
    positions_.Delete();
}

/// Before the pages are open a new record is a new coupon.
void TfRozlUzupelnianieSwiadczen::ActNewExecute()
{
    if (!HasStarted() || !PagesOpen())
        return TfABFDSetsDlg::ActNewExecute();
    if (currentPage_ == kRealisationPage)
        ForEachPart([done = false](VisitFormPart& part) mutable { done = done || part.AddRow(); });
    else if (currentPage_ == kPositionsPage)
        newPosition_->Execute();
}

void TfRozlUzupelnianieSwiadczen::DeleteRowOfPage()
{
    if (!PagesOpen())
        return;
    if (currentPage_ == kRealisationPage)
        ForEachPart([done = false](VisitFormPart& part) mutable { done = done || part.DeleteRow(); });
    else if (currentPage_ == kPositionsPage)
        deletePosition_->Execute();
}

/// The flag goes to the positions of the visit that can still change. Writing the value they already carry, as a
/// pasted template does, asks nothing.
void TfRozlUzupelnianieSwiadczen::LifeSavingChanged()
{
    if (!datamgrMain.IsModified() || positions_.IsEmpty())
        return;
    const QString flag = Field("czy_rat_zycie").AsBool() ? "T" : "N";
    const bool changes = positions_
                             .Find([&](const DataRow& row) {
                                 const QString status = row["v_status"].AsString();
                                 const QString carried =
                                     row["czy_rat_zycie"].IsBlank() ? "N" : row["czy_rat_zycie"].AsString();
                                 return status != u"61" && status != u"62" && carried != flag;
                             })
                             .has_value();
    if (!changes)
        return;
    AskToCarryLifeSavingFlag(positions_, Field("czy_rat_zycie").AsBool());
}

/// Over the positions that are not deleted; correction rows count.
Decimal TfRozlUzupelnianieSwiadczen::UnitsTotal()
{
    const auto valueOr = [](const Variant& value, int fallback) {
        return value.IsNull() ? Decimal(fallback) : value.AsDecimal();
    };
    return positions_.Sum([&](const DataRow& row) {
        if (row["czy_usuniete"] == "1")
            return Decimal();
        return row["krotnosc"].AsDecimal() * valueOr(row["waga_efekt"], 1) *
               (valueOr(row["taryfa"], 1) + valueOr(row["taryfa_dod"], 0));
    });
}

/// The doctors offered are those of the cell in the visit's year.
void TfRozlUzupelnianieSwiadczen::CellChanged()
{
    RefreshDateDependentLookups();
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("idk_jos"); });
}

/// Only a POZ visit is settled under a POZ contract.
void TfRozlUzupelnianieSwiadczen::VisitKindChanged()
{
    if (!PozVisit() && dsetMain.Editing() && !Field("umowa_nr_nfz").IsBlank())
        Field("umowa_nr_nfz") = Variant::Null();
    ForEachPart([](VisitFormPart& part) { part.FieldChanged("r_wizyty"); });
}

/// Without an additional entitlement there is no document of it.
void TfRozlUzupelnianieSwiadczen::EntitlementChanged()
{
    if (Field("uprawnienia_po").IsBlank() && dsetMain.Editing() && !Field("id_dok_inne").IsNull())
        Field("id_dok_inne") = Variant::Null();
}

/// The ordering person's usual cell, institution and resort codes, for a new visit or a booked one. For a prescription
/// or a referral the person is a user.
void TfRozlUzupelnianieSwiadczen::OrderingPersonChanged()
{
    if (loadingInputs_ || (!GetKeyValue(1).IsBlank() && !visitHasAppointment_))
        return;
    const Variant person = IsRealisation() ? Input("zlecajacy").Value() : Input("zlecajacy_uzy").Value();
    if (person.AsInt() == 0)
        return;
    const int staff = IsRealisation() ? person.AsInt() : GetDoctorOfUser(person.AsInt()).value_or(0);
    if (staff == 0)
        return;
    const TParDomPers defaults = TPF_SysAdmin_FunDod::LoadStaffDefaults(staff);
    const auto offer = [this](const char* input, const QString& value) {
        if (!value.isEmpty())
            Input(input) = value;
    };
    if (!dataKind_.isEmpty()) {
        offer("jos_zlec", defaults.Jos);
        if (dataKind_ == u"Z" && (defaults.InstZlec.isEmpty() || defaults.InstZlec == u"-1")) {
            offer("kodres7", defaults.KodRes7);
            offer("kodres8", defaults.KodRes8);
        }
        return;
    }
    offer("typ_zlec", defaults.TypZleceniodawcy);
    offer("inst_zlec", defaults.InstZlec);
    offer("kodres7", defaults.KodRes7);
    offer("kodres8", defaults.KodRes8);
}

/// The resort codes of the ordering institution, where it has them.
void TfRozlUzupelnianieSwiadczen::InstitutionChanged()
{
    if (orderingPerson_)
        orderingPerson_->SetDictPar1(Input("inst_zlec").AsInt() > 0 ? QString("1") : QString());
    if (loadingInputs_ || Input("inst_zlec").IsBlank())
        return;
    if (const std::optional<ResortCodes> codes = GetInstitutionResortCodes(Input("inst_zlec").AsInt())) {
        if (!codes->part7.isEmpty())
            Input("kodres7") = codes->part7;
        if (!codes->part8.isEmpty())
            Input("kodres8") = codes->part8;
    }
}

/// The resort codes of the ordering cell, as they stand in the month of the order.
void TfRozlUzupelnianieSwiadczen::OrderingCellChanged()
{
    if (loadingInputs_ || (Input("jos_zlec").IsBlank() && Input("inst_zlec").IsBlank()))
        return;
    const std::optional<ResortCodes> codes =
        GetCellResortCodes(Input("jos_zlec").AsString(), Input("data_zlec").AsDate());
    Input("kodres7") = codes && !codes->part7.isEmpty() ? codes->part7 : QString("000");
    if (codes && !codes->part8.isEmpty())
        Input("kodres8") = codes->part8;
}

/// A prescription or a referral is dated by its order.
void TfRozlUzupelnianieSwiadczen::OrderDateChanged()
{
    if (!IsRealisation() && !Input("data_zlec").IsBlank())
        foundVisitStart_ = Input("data_zlec").AsDate().startOfDay();
}

/// A patient chosen on the form, where the number is the form's own.
void TfRozlUzupelnianieSwiadczen::PatientChosen()
{
    if (!PatientPickerShown())
        return;
    const Variant chosen = Input("pacjent").Value();
    if (chosen.IsBlank()) {
        LoadPatient(Variant::Null());
        return;
    }
    if (chosen.AsInt() != patient_.AsInt()) {
        if (!dsetMain.Editing() && HasRow())
            datamgrMain.EditData();
        LoadPatient(chosen);
    }
    UpdateVisitChoice();
    RefreshDateDependentLookups();
    Post([this] { Focus("rozp"); });
}

/// The pickers are typed by the identifier of the kind chosen beside them; the item they hold stays.
void TfRozlUzupelnianieSwiadczen::DoctorKindChosen()
{
    if (doctor_ && !Input("typ_real").IsBlank())
        doctor_->SetDictId(Input("typ_real").AsString());
}

void TfRozlUzupelnianieSwiadczen::OrderingKindChosen()
{
    if (orderingPerson_ && !Input("typ_zlecajacy").IsBlank())
        orderingPerson_->SetDictId(Input("typ_zlecajacy").AsString());
}

/// Each identifier of an institution has its own length.
void TfRozlUzupelnianieSwiadczen::InstitutionKindChosen()
{
    const QString kind = Input("typ_inst").AsString();
    if (!institution_ || kind.isEmpty())
        return;
    institution_->SetDictId(kind);
    institution_->setMaxLength(TPF_RozlNfz_FunDod::InstitutionIdLength(kind));
}

void TfRozlUzupelnianieSwiadczen::PatientKindChosen()
{
    const QString kind = Input("typ_pac").AsString();
    if (!patientPicker_ || kind.isEmpty())
        return;
    patientPicker_->SetDictId(kind);
    patientPicker_->setMaxLength(kind == u"QOLT&PACJENCI_PESEL" ? 11 : 16);
}

/// The codes of services are those of their version.
void TfRozlUzupelnianieSwiadczen::ServiceVersionChanged()
{
    if (serviceCode_)
        serviceCode_->SetDictId(GetHealthFunctionDictKey(Field("kod_swiadcz_wersja").AsString()));
}

/// A stored ordering institution or person is shown by the identifier that the user prefers, where it has one.
void TfRozlUzupelnianieSwiadczen::ChooseIdentifierKinds()
{
    const QString institutionKind = ReadSetting(kInstitutionKind.key, "U", "QOLT&INSTYTUCJA");
    QString kind = institutionKind;
    if (!Input("inst_zlec").IsBlank() && Input("inst_zlec").AsInt() > 0) {
        kind = "QOLT&INSTYTUCJA";
        if (const auto row = db::FirstRow(R"sql(SELECT regon, nip, kod_inst FROM instytucja WHERE id_inst = :0)sql",
                                          Input("inst_zlec"))) {
            for (const auto& [column, candidate] :
                 {std::pair{"kod_inst", "QOLT&INST_KOD_SWIADCZ"}, std::pair{"regon", "QOLT&INST_REGON"},
                  std::pair{"nip", "QOLT&INST_NIP"}})
                if (!(*row)[column].IsBlank() && institutionKind == candidate) {
                    kind = candidate;
                    break;
                }
        }
    }
    Input("typ_inst") = kind;
    InstitutionKindChosen();
    if (!dataKind_.isEmpty())
        return;
    const QString orderingKind = kOrderingKind();
    kind = orderingKind;
    if (!Input("zlecajacy").IsBlank()) {
        kind = "QOLT&PERSONEL";
        if (const auto row = db::FirstRow(R"sql(SELECT nr_prawa_zawodu, pesel FROM lekarz WHERE id_lekarza = :0)sql",
                                          Input("zlecajacy"))) {
            if (!(*row)["nr_prawa_zawodu"].IsBlank() && orderingKind == u"QOLT&PERSONEL_NRP")
                kind = orderingKind;
            else if (!(*row)["pesel"].IsBlank() && orderingKind == u"QOLT&PERSONEL_PESEL")
                kind = orderingKind;
        }
    }
    Input("typ_zlecajacy") = kind;
    OrderingKindChosen();
}

/// The cells offered are those of the visit's year and months, its doctors those of its cell and year, the sessions
/// those around its times; the age is the patient's on the visit's day.
void TfRozlUzupelnianieSwiadczen::RefreshDateDependentLookups()
{
    const QDateTime start = Field("dt_od").AsDateTime(), end = Field("dt_opi_do").AsDateTime();
    const QDateTime reference = start.isValid() ? start : end;
    const int year = reference.isValid() ? reference.date().year() : AppCtxGeneral().GetWorkYear();
    const auto month = [](const QDateTime& moment) {
        return moment.isValid() ? QString::number(moment.date().month()) : QString();
    };
    if (cell_)
        cell_->SetParams({QString::number(year), month(start), month(end)});
    if (session_) {
        QStringList window;
        for (const QDateTime& moment : {start, end})
            if (moment.isValid())
                window << moment.toString("yyyy-MM-dd HH:mm:ss");
        session_->SetParams({session_->Params().par1, window.join('|'), patient_.AsString()});
    }
    if (doctor_)
        doctor_->SetParams({Field("idk_jos").AsString(), QString::number(year)});
    // The POZ contracts of the year in which the visit ends.
    if (pozContract_)
        pozContract_->SetDictPar1(end.isValid() ? QString::number(end.date().year()) : QString());
    ageText_ = birthDate_.isValid() && reference.isValid()
                   ? TPF_Pacjent_FunDod::FormatAge(birthDate_, reference.date(), {.isShort = false})
                   : QString();
}

/// The ordering data of the referral that an earlier visit came with, and its diagnosis where none is typed.
void TfRozlUzupelnianieSwiadczen::LoadOrderFromVisit(int visit)
{
    if (visit == 0)
        return;
    const auto row = db::FirstRow(R"sql(
        SELECT o.id_inst_kier, o.dt_skier, o.id_lekarza_kier, o.jos_kier_kod_res8, o.jos_kier_kod_res7, o.typ_zlec,
               c.kod_ch
          FROM opieka o JOIN chor_rozp c ON c.id_opi = o.id_opi AND c.znacz_chor = 'ZAS' AND c.id_elecz = 'ROKON'
         WHERE o.id_opi = :0)sql",
                                  visit);
    if (row) {
        const QScopedValueRollback quiet(loadingInputs_, true);
        ShowReferral(*row);
        if (Input("rozp").IsBlank())
            Input("rozp") = (*row)["kod_ch"];
    }
    if (!dsetMain.Editing())
        datamgrMain.EditData();
    Field("id_opi_skier") = visit;
    Post([this] { Focus("data_zlec"); });
}

/// A visit that continues the referral of another shows that referral.
void TfRozlUzupelnianieSwiadczen::LoadContinuedReferral()
{
    if (!QMode() || Field("id_opi_skier").AsInt() <= 0)
        return;
    const auto row = db::FirstRow(R"sql(
        SELECT o.id_inst_kier, o.dt_skier, o.id_lekarza_kier, o.jos_kier_kod_res8, o.jos_kier_kod_res7, o.typ_zlec
          FROM opieka o WHERE o.id_opi = :0)sql",
                                  Field("id_opi_skier"));
    if (row)
        ShowReferral(*row);
}

/// The ordering data of a visit's referral.
void TfRozlUzupelnianieSwiadczen::ShowReferral(const db::Row& visit)
{
    Input("data_zlec") = visit["dt_skier"];
    Input("typ_zlec") = visit["typ_zlec"];
    Input("inst_zlec") = visit["id_inst_kier"];
    Input("zlecajacy") = visit["id_lekarza_kier"];
    Input("kodres7") = visit["jos_kier_kod_res7"];
    Input("kodres8") = visit["jos_kier_kod_res8"];
}

/// Started for the patients selected in a list (key 3, the patients in the first extra value): one visit for each,
/// when there are at least two.
bool TfRozlUzupelnianieSwiadczen::HasBulkSelection()
{
    visitsToSave_.clear();
    const Variant selected = ExtraValue(0);
    if (!GetKeyValue(3).AsBool() || selected.IsBlank())
        return false;
    std::vector<int> patients;
    for (const Variant& patient : selected.AsList())
        if (patient.AsInt() > 0 && std::ranges::find(patients, patient.AsInt()) == patients.end())
            patients.push_back(patient.AsInt());
    if (patients.size() < 2)
        return false;
    // A day that is none: the visits take the dates of the form.
    visitsToSave_ = VisitCompletion::VisitsByDates({QDate()}, {}, patients);
    return true;
}
