#include "core/rights.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "core/message_box.h"
#include "core/activities/flow.h"
#include "platform/values/format.h"
#include "settlement/forms/visit/visit_form.h"
#include "patients/logic/coupons.h"
#include "patients/logic/identity.h"
#include "patients/logic/patient_records.h"
#include "platform/values/clock.h"
#include "settlement/logic/visits/visit_search.h"
#include "settlement/forms/dictionaries/date_choice.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/positions/grid_writes.h"

using namespace TPF_RozlNfz_FunDod;

namespace {

constexpr const char* kAnnulled = "Podany numer kuponu dotyczy kuponu anulowanego. Nie można uzupełnić danych. Istnieje "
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
    TMessageBox::Info(status == u"A" ? QString(kAnnulled)
                                     : QString(kUsedCoupon));
    SetCouponEntry(true);
}

void TfRozlUzupelnianieSwiadczen::SetCouponEntry(bool entry)
{
    couponAccepted_ = !entry;
    Focus(entry ? "nr_kuponu" : "rozp");
    if (!entry)
        pages_.ShowVisitTemplates();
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
    // A prescription or a referral carries no positions, so the page of positions is closed to it.
    if (!IsRealisation())
        LoadDocumentOrder();
}

/// The day of the visit moves the visit and its new positions with it.
void TfRozlUzupelnianieSwiadczen::DefaultDateChanged()
{
    const QDate date = Input("data_wizyty").AsDate();
    if (!date.isValid() || !dsetMain.Editing())
        return;
    Field("dt_od") = date.startOfDay();
    Field("dt_opi_do") = date.startOfDay();
    const Bookmark current = positions_.GetBookmark();
    for (int index = 0; index < positions_.RowCount(); ++index) {
        positions_.MoveTo(index);
        const QString correction = positions_["fl_korekta"].AsString(), status = positions_["status_potw"].AsString();
        if ((correction.isEmpty() || correction == u"N") && (status.isEmpty() || status == u"N")) {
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
    if (Field("dt_od").IsBlank() || !dsetMain.Editing())
        return;
    if (TPF_SysAdmin_FunDod::IsOneDayVisitsOnly() || Field("dt_opi_do").IsBlank() ||
        Field("dt_od").AsDateTime() > Field("dt_opi_do").AsDateTime())
        Field("dt_opi_do") = Field("dt_od");
}

/// A referral's admission is of mode 4, one without a referral of mode 5.
void TfRozlUzupelnianieSwiadczen::AdmissionChanged()
{
    const QString mode = Field("tryb_przyj_skier").AsString();
    if (mode == u"Q" || mode == u"S")
        Field("tryb_przyj_amb") = "4";
    else if (mode == u"B" || mode == u"K")
        Field("tryb_przyj_amb") = "5";
}

void TfRozlUzupelnianieSwiadczen::DoctorChanged()
{
    if (!IsInserting() || !IsRealisation() || Field("id_lek_prow").IsBlank())
        return;
    const std::optional<int> staff = GetDoctorOfUser(Field("id_lek_prow").AsInt());
    if (!staff)
        return;
    staffDefaults_ = TPF_SysAdmin_FunDod::LoadStaffDefaults(*staff);
    const auto offer = [this](const char* field, const QString& value) {
        if (!value.isEmpty())
            Field(field) = value;
    };
    offer("r_wizyty", staffDefaults_.Wizyta);
    // The positions were settled for the cell they name.
    if (positions_.IsEmpty())
        offer("idk_jos", staffDefaults_.Jos);
    offer("kod_swiadcz", staffDefaults_.KodSwiadcz);
    offer("kod_swiadcz_podtyp", staffDefaults_.PodtypSwiadcz);
    offer("tryb_przyj_skier", staffDefaults_.RodzPrzyj);
    if (staffDefaults_.Wizyta == u"P")
        offer("umowa_nr_nfz", staffDefaults_.NrUmowyPoz);
    offer("tryb_przyj_amb", staffDefaults_.TrybPrzyjecia);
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
    if (choice->dates.size() > 1) {
        for (const QDate day : choice->dates)
            visitsToSave_.push_back(VisitCompletion::VisitForPatient(patient_.AsInt(), {}, 0, QDateTime(day, now)));
        bulkByDates_ = true;
    }
    dsetMain.Set({{"dt_od", QDateTime(first, now)}, {"dt_opi_do", last.startOfDay()}});
}

/// Removed from the list; the stored position goes when the visit is saved, with the dental service it was made for.
void TfRozlUzupelnianieSwiadczen::DeletePosition()
{
    if (positions_.IsEmpty() || !CanModifyPosition(positions_, Purpose::Delete))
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

/// The flag goes to the positions of the visit that can still change.
void TfRozlUzupelnianieSwiadczen::LifeSavingChanged()
{
    if (!datamgrMain.IsModified() || positions_.IsEmpty())
        return;
    if (!TMessageBox::Question("Zmiana wartości pola \"Ratujące życie\" zmieni wartości na powiązanych z wizytą "
                               "rozliczeniach.\r\nCzy chcesz kontynuować?",
                               {}, Message::Icon::Warning))
        return;
    const QString flag = Field("czy_rat_zycie").AsBool() ? "T" : "N";
    const Bookmark current = positions_.GetBookmark();
    for (int index = 0; index < positions_.RowCount(); ++index) {
        positions_.MoveTo(index);
        const QString status = positions_["v_status"].AsString();
        if (status != u"61" && status != u"62") {
            positions_.Edit();
            positions_["czy_rat_zycie"] = flag;
            positions_.Post();
        }
    }
    positions_.GotoBookmark(current);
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
