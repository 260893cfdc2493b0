#include "settlement/forms/visit/visit_form.h"

#include "core/activities/flow.h"
#include "core/rights.h"
#include "core/structured_data.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/shared_settings.h"
#include "patients/logic/coupons.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/visits/visit_search.h"

#include <QScopedValueRollback>

using namespace VisitCompletion;

namespace {

constexpr const char* kDiagnosisInputs[] = {"rozp", "rozp_wsp1", "rozp_wsp2", "rozp_wsp3"};

} // namespace

void TfRozlUzupelnianieSwiadczen::Build()
{
    serviceAuthMode_ = std::max(GetAuthorizationKind().toInt(), 1);
    SetCaption(serviceAuthMode_ == 3 ? "Uzupełnianie świadczeń" : "Uzupełnianie kuponów");
    Query(R"sql(
        SELECT o.id_opi, o.id_pac, o.dt_od, COALESCE(o.dt_do, o.dt_od) AS dt_opi_do, o.id_lek_prow, o.r_wizyty,
               o.idk_jos, o.kod_swiadcz, o.kod_swiadcz_podtyp, o.kod_swiadcz_wersja, o.tryb_przyj_skier,
               o.tryb_przyj_amb, o.czy_rat_zycie, o.czy_eksport, o.czy_aktualna, o.liczba_dni, o.umowa_nr_nfz,
               o.uprawnienia_po, o.uprawnienie_po, o.id_dok_inne, o.id_opi_skier, o.id_sesja, o.data_wprow,
               o.uzy_wprow, o.data_mod, o.uzy_mod, o.akt_nr_wersji, NULLIF(o.eksp_nr_wersji, 0) AS eksp_nr_wersji,
               o.dt_skier, o.typ_zlec, o.id_inst_kier, o.id_lekarza_kier, o.jos_kier_kod_res7, o.jos_kier_kod_res8,
               0 AS flaga
          FROM opieka o WHERE o.id_opi = :id_opi)sql")
        .Link("id_opi", Key{1});
    // The visit is written by the save itself, statement by statement.
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& change) { change.applied = true; };
    Query(positions_, R"sql(
        SELECT *, krotnosc * coalesce(waga_efekt, 1) * (coalesce(taryfa, 1) + coalesce(taryfa_dod, 0))
                   AS liczba_wyk_jedn
          FROM v_ps_rozliczenia_new WHERE id_opi = :id_opi
         ORDER BY data_do, COALESCE(id_rozl_kor, id_rozliczenia) DESC)sql")
        .Link("id_opi", Key{1});
    positions_.provider.beforeUpdateRecord = [this](RowUpdate& change) {
        SavePosition(change, visitsToSave_, bulkByDates_, bulkByDates_, patient_.AsInt());
    };
    datamgrMain.onApplyData = [this] { datamgrMain.Atomically([this] { Save(); }); };
    datamgrMain.onDeleteData = [this] { DeleteData(); };
    datamgrMain.onCancelData = [this] {
        datamgrMain.DoCancelData();
        Cancelled();
    };
    Selects({"OPIEKA/id_opi", "OPIEKA/id_pac"});
    SetContent(Layout());
    Field("dt_od").onChange = [this] { StartChanged(); };
    Field("czy_rat_zycie").onChange = [this] { LifeSavingChanged(); };
    Field("id_lek_prow").onChange = [this] { DoctorChanged(); };
    Field("tryb_przyj_skier").onChange = [this] { AdmissionChanged(); };
    WatchInputs();
}

void TfRozlUzupelnianieSwiadczen::IntActInitiateExecute()
{
    ActAccept.caption = Param() == kCouponCompletion ? "Zatwierdź i czyść" : "Zatwierdź i wyjdź";
    Input("data_wizyty") = Today();
    Input("rodzaj_danych") = "-";
    const QString coupon = GetKeyValue(0).AsString();
    couponKnown_ = !coupon.isEmpty() && TPF_RozlNfz_FunDod::GetCouponState(coupon) == TPF_RozlNfz_FunDod::CouponState::Valid;
    servicesForPatient_ = serviceAuthMode_ == 3 && !GetKeyValue(2).IsBlank();
    newVisitForPatient_ = Param() == kNewVisitForPatient && !GetKeyValue(2).IsBlank();
    if (!couponKnown_ && GetKeyValue(1).IsBlank() && !GetKeyValue(2).IsBlank())
        LoadPatient(GetKeyValue(2));
    else if (!couponKnown_ && !GetKeyValue(1).IsBlank()) {
        const int visit = GetKeyValue(1).AsInt();
        if (const QString own = TPF_RozlNfz_FunDod::GetVisitCoupon(visit); own.isEmpty()) {
            const std::optional<int> owner = TPF_RozlNfz_FunDod::GetVisitPatient(visit);
            LoadPatient(owner ? Variant(*owner) : Variant::Null());
            visitWithoutCoupon_ = owner.has_value();
        } else {
            SetKeyValue(0, own);
            couponKnown_ = TPF_RozlNfz_FunDod::GetCouponState(own) == TPF_RozlNfz_FunDod::CouponState::Valid;
        }
    }
    if (couponKnown_)
        Input("nr_kuponu") = GetKeyValue(0);
}

bool TfRozlUzupelnianieSwiadczen::NumbersItself() const
{
    return (serviceAuthMode_ == 3 && !couponKnown_) || (serviceAuthMode_ == 2 && newVisitForPatient_);
}

void TfRozlUzupelnianieSwiadczen::AfterStart()
{
    OpenVisit();
    if (couponKnown_)
        CheckCouponNumber();
    else
        SetCouponEntry(!(NumbersItself() && patient_.HasValue()));
    if (GetBookingId() != 0 && IsInserting())
        LoadOrderFromEvent();
}

QString TfRozlUzupelnianieSwiadczen::GetFormCaption()
{
    if (bulkByDates_)
        return Format("Wizyty zbiorczo (%d pozycji)", int(visitsToSave_.size()));
    return GetAuthorizationKind() == u"3" ? "Uzupełnianie świadczeń" : "Uzupełnianie kuponów";
}

QString TfRozlUzupelnianieSwiadczen::GetCouponNumber() const
{
    return const_cast<TfRozlUzupelnianieSwiadczen*>(this)->Input("nr_kuponu").AsString();
}

int TfRozlUzupelnianieSwiadczen::GetBookingId() const
{
    return GetKeyValue(4).AsInt();
}

void TfRozlUzupelnianieSwiadczen::WatchInputs()
{
    for (const char* input : {"rozp", "rozp_wsp1", "rozp_wsp2", "rozp_wsp3", "data_zlec", "inst_zlec", "typ_zlec",
                              "zlecajacy", "zlecajacy_uzy", "jos_zlec", "kodres7", "kodres8"})
        Input(input).onChange = [this] {
            if (loadingInputs_ || !HasRow() || !Allows(Op::Edit))
                return;
            if (!dsetMain.Editing())
                datamgrMain.EditData();
            Field("flaga") = Field("flaga").AsInt() + 1;
        };
}

/// The state and the diagnoses of a stored visit.
void TfRozlUzupelnianieSwiadczen::OpenVisit()
{
    const QScopedValueRollback quiet(loadingInputs_, true);
    orderVisitFound_ = false;
    visitWithdrawn_ = HasRow() && !Field("czy_aktualna").IsNull() && !Field("czy_aktualna").AsBool();
    LoadDiagnoses();
    LoadVisitOrder();
    infoCardOffered_ = Field("id_opi").AsInt() != 0 && Field("id_pac").AsInt() != 0 &&
                       db::Scalar<QString>(R"sql(SELECT status_nr_pesel FROM pacjent WHERE id_pac = :0)sql",
                                           Field("id_pac")) == u"U";
}

/// A new visit starts from the defaults of the desk.
void TfRozlUzupelnianieSwiadczen::InitNewRecord()
{
    const QDate day = Input("data_wizyty").IsBlank() ? Today() : Input("data_wizyty").AsDate();
    dsetMain.Set({{"dt_od", day.startOfDay()},
                  {"dt_opi_do", day.startOfDay()},
                  {"r_wizyty", "P"},
                  {"tryb_przyj_skier", "B"},
                  {"czy_eksport", true},
                  {"czy_rat_zycie", false},
                  {"czy_aktualna", true},
                  {"kod_swiadcz_wersja", TPF_SysAdmin_FunDod::GetHealthFunctionVersion()},
                  {"tryb_przyj_amb", "5"}});
    if (!Input("dom_lekarz").IsBlank())
        Field("id_lek_prow") = Input("dom_lekarz");
    if (!Input("dom_jos").IsBlank())
        Field("idk_jos") = Input("dom_jos");
    if (patient_.HasValue())
        Field("id_pac") = patient_;
}

void TfRozlUzupelnianieSwiadczen::Validate()
{
    if (!IsRealisation()) {
        Refuse(!couponAccepted_, "nr_kuponu", "Numer kuponu nie został zaakceptowany.");
        Require(Input("data_zlec"), "Brak daty wystawienia.");
        Require(Input("zlecajacy_uzy"), "Brak wystawiającego.");
        return;
    }
    Refuse(!couponAccepted_ && !visitWithoutCoupon_ && !NumbersItself(), "nr_kuponu",
           "Numer kuponu nie został zaakceptowany.");
    Refuse(visitWithoutCoupon_ && !couponAccepted_ && !GetCouponNumber().isEmpty(), "nr_kuponu",
           "Numer kuponu nie został zaakceptowany.");
    Refuse(patient_.IsBlank(), "nr_kuponu", "Aby zapisać wizytę należy wskazać kupon pacjenta.");
    Require("id_lek_prow", "Brak lekarza realizującego.");
    Require("idk_jos", "Brak komórki realizującej.");
    Require("dt_od", "Brak daty początku realizacji.");
    Refuse(!Field("dt_opi_do").IsBlank() && Field("dt_opi_do").AsDateTime() < Field("dt_od").AsDateTime(),
           "dt_opi_do", "Data końca realizacji jest wcześniejsza niż data początku.");
}

/// A new visit of a doctor who already has the patient's visit that day completes that visit.
void TfRozlUzupelnianieSwiadczen::Correct()
{
    if (!IsRealisation())
        return;
    // A bulk save creates its own visits: none of them is an existing one.
    if (Field("id_opi").IsBlank() && !bulkByDates_) {
        const DoctorVisit found = FindDoctorVisitOnDays(
            patient_.AsInt(), Field("id_lek_prow").AsInt(),
            {.from = Field("dt_od").AsDateTime(), .to = Field("dt_opi_do").AsDateTime(), .realisation = true});
        if (found.visit > 0) {
            Field("id_opi") = found.visit;
            orderVisitFound_ = true;
        }
    }
    if (Field("liczba_dni").IsBlank() && !Field("dt_od").IsBlank()) {
        const qint64 days = Field("dt_od").AsDate().daysTo(Field("dt_opi_do").AsDate()) + 1;
        if (days > 0)
            Field("liczba_dni") = int(days);
    }
}

VisitPanel TfRozlUzupelnianieSwiadczen::Panel() const
{
    return {.kind = Field("r_wizyty").AsString(),
            .cell = Field("idk_jos").AsString(),
            .start = Field("dt_od").AsDateTime(),
            .end = !Field("dt_opi_do").IsBlank() ? Field("dt_opi_do").AsDateTime() : Field("dt_od").AsDateTime(),
            .leadingUser = Field("id_lek_prow").AsInt(),
            .admissionMode = Field("tryb_przyj_skier").IsBlank() ? QString("B") : Field("tryb_przyj_skier").AsString(),
            .ambulatoryMode = Field("tryb_przyj_amb").AsString(),
            .serviceCode = Field("kod_swiadcz").AsString(),
            .serviceSubtype = Field("kod_swiadcz_podtyp").AsString(),
            .serviceVersion = Field("kod_swiadcz_wersja").AsString(),
            .pozContract = Field("umowa_nr_nfz").AsString(),
            .dayCount = Field("liczba_dni").Value(),
            .lifeSaving = Field("czy_rat_zycie").AsBool(),
            .exported = Field("czy_eksport").IsNull() || Field("czy_eksport").AsBool(),
            .otherDocument = Field("id_dok_inne").Value(),
            .continuedVisit = Field("id_opi_skier").Value(),
            .session = Field("id_sesja").Value(),
            .entitlementsPo = Field("uprawnienia_po").AsString(),
            .entitlement = Field("uprawnienie_po").AsString()};
}

OrderData TfRozlUzupelnianieSwiadczen::Order() const
{
    auto& self = *const_cast<TfRozlUzupelnianieSwiadczen*>(this);
    return {.document = orderDocument_,
            .date = self.Input("data_zlec").AsDate(),
            .institution = self.Input("inst_zlec").Value(),
            .orderingParty = self.Input("typ_zlec").AsString(),
            .orderingPerson = IsRealisation() ? self.Input("zlecajacy").Value() : self.Input("zlecajacy_uzy").Value(),
            .cell = self.Input("jos_zlec").AsString(),
            .resortCode7 = self.Input("kodres7").AsString(),
            .resortCode8 = self.Input("kodres8").AsString()};
}

QString TfRozlUzupelnianieSwiadczen::GenerateCouponNumber()
{
    const QString number = TKupony::GenerateFreeNumber();
    if (number.isEmpty() ||
        !TKupony::RegisterCouponNumber(number, patient_.AsInt(), Field("idk_jos").AsString()))
        throw Error("Nie można wygenerować numeru kuponu.");
    return number;
}

Diagnoses TfRozlUzupelnianieSwiadczen::PresentDiagnoses() const
{
    Diagnoses present;
    for (int i = 0; i < 4; ++i)
        present[i] = const_cast<TfRozlUzupelnianieSwiadczen*>(this)->Input(kDiagnosisInputs[i]).AsString().trimmed();
    return present;
}

/// One transaction. What it sets outside the database is put back if it is rolled back, so that F9 again starts from
/// what the user typed.
void TfRozlUzupelnianieSwiadczen::Save()
{
    const Variant key0 = GetKeyValue(0), key1 = GetKeyValue(1), visit = Field("id_opi").Value();
    const QString coupon = GetCouponNumber();
    const std::vector<TWizyta> visits = visitsToSave_;
    const int orderVisit = orderVisit_;
    const bool withoutCoupon = visitWithoutCoupon_, known = couponKnown_;
    db::OnRollback([this, key0, key1, visit, coupon, visits, orderVisit, withoutCoupon, known] {
        visitWithoutCoupon_ = withoutCoupon;
        couponKnown_ = known;
        SetKeyValue(0, key0);
        SetKeyValue(1, key1);
        orderVisit_ = orderVisit;
        Input("nr_kuponu") = coupon;
        visitsToSave_ = visits;
        if (!visit.HasValue())
            orderVisitFound_ = false;
    });
    if (IsRealisation())
        SaveRealisation();
    else
        SaveCouponDocument();
}

void TfRozlUzupelnianieSwiadczen::SaveCouponDocument()
{
    const OrderData order = Order();
    if (orderVisit_ == 0)
        orderVisit_ = CreateIssuingVisit(patient_.AsInt(), order);
    const CouponDocument document{.order = order,
                                  .patient = patient_.AsInt(),
                                  .visit = orderVisit_,
                                  .coupon = GetCouponNumber(),
                                  .payerBranch = GetDepartmentCode(),
                                  .diagnosis = PresentDiagnoses()[0]};
    if (dataKind_ == u"R")
        WritePrescription(document);
    else
        WriteReferral(document);
}

void TfRozlUzupelnianieSwiadczen::SaveRealisation()
{
    QString coupon = GetCouponNumber();
    const bool freshCoupon = coupon.isEmpty();
    if (freshCoupon)
        coupon = GenerateCouponNumber();
    const int formVisit = GetKeyValue(1).AsInt();
    if (bulkByDates_) {
        // The first visit takes the typed coupon, the others new numbers.
        for (size_t i = 0; i < visitsToSave_.size(); ++i)
            visitsToSave_[i].coupon = i == 0 ? coupon : GenerateCouponNumber();
    } else
        visitsToSave_ = {VisitForPatient(patient_.AsInt(), coupon, Field("id_opi").AsInt())};
    const VisitPanel panel = Panel();
    CreateMissingVisits(visitsToSave_, panel, 0);
    const int visit = visitsToSave_.front().visit;
    WriteRealisation(visitsToSave_, panel, Order(), orderVisitFound_ ? Diagnoses{} : storedDiagnoses_,
                     PresentDiagnoses(),
                     {.formVisit = orderVisitFound_ ? 0 : formVisit,
                      .formCoupon = freshCoupon ? QString() : coupon,
                      .booking = GetBookingId()});
    datamgrMain.DoApplyData();
    SetKeyValue(0, coupon);
    SetKeyValue(1, visit);
    Input("nr_kuponu") = coupon;
    if (visitWithoutCoupon_) {
        visitWithoutCoupon_ = false;
        couponKnown_ = true;
    }
}

/// Coupon completion goes on with the next coupon; any other opening ends its activity, handing a booking back.
void TfRozlUzupelnianieSwiadczen::AfterSave()
{
    EndBulkMode();
    if (Param() == kCouponCompletion)
        ResetForNextCoupon();
    else if (InActivity())
        Flow().FinishActivity(GetBookingId() != 0 ? std::optional(TStructuredData("id_wyd", GetBookingId()))
                                                  : std::nullopt);
}

bool TfRozlUzupelnianieSwiadczen::InActivity()
{
    return HasFlow() && Flow().ActivityOf(*this);
}

/// A cancelled coupon of coupon completion makes room for the next one; a known coupon stays with its visit.
void TfRozlUzupelnianieSwiadczen::Cancelled()
{
    const QScopedValueRollback quiet(loadingInputs_, true);
    EndBulkMode();
    if (Param() == kCouponCompletion && GetKeyValue(1).IsBlank())
        ResetForNextCoupon();
    else
        LoadDiagnoses();
}

void TfRozlUzupelnianieSwiadczen::EndBulkMode()
{
    bulkByDates_ = false;
    visitsToSave_.clear();
}

void TfRozlUzupelnianieSwiadczen::ResetForNextCoupon()
{
    const QScopedValueRollback quiet(loadingInputs_, true);
    SetKeyValue(0, Variant::Null());
    SetKeyValue(1, Variant::Null());
    LoadPatient(Variant::Null());
    couponKnown_ = false;
    dataKind_.clear();
    dataKindChoosable_ = false;
    orderDocument_ = Variant::Null();
    orderVisit_ = 0;
    for (const char* input : {"data_zlec", "inst_zlec", "typ_zlec", "zlecajacy", "zlecajacy_uzy", "jos_zlec", "kodres7",
                              "kodres8"})
        Input(input).Clear();
    for (const char* input : kDiagnosisInputs)
        Input(input).Clear();
    Input("nr_kuponu").Clear();
    storedDiagnoses_ = {};
    SetCouponEntry(true);
    StartOperation(Op::New);
    Post([this] { Focus("nr_kuponu"); });
}

void TfRozlUzupelnianieSwiadczen::ActDeleteExecute()
{
    if (IsRealisation())
        Rights().Require({Right::ChangeSettledVisits});
    TfABFDSetsDlg::ActDeleteExecute();
}

/// A visit that the office refuses to withdraw, or whose withdrawal the user declines, stays on the form.
void TfRozlUzupelnianieSwiadczen::DeleteData()
{
    if (dataKind_ == u"R")
        DeletePrescriptionOrder(orderDocument_, GetCouponNumber());
    else if (dataKind_ == u"Z")
        DeleteReferralOrder(orderDocument_, GetCouponNumber());
    else if (const int visit = Field("id_opi").AsInt();
             visit == 0 || DeleteVisitData(visit, GetCouponNumber()) == DeleteResult::Kept)
        return;
    if (Param() == kCouponCompletion)
        ResetForNextCoupon();
    else if (InActivity())
        Flow().FinishActivity(TStructuredData("id_opi", Variant::Null()));
}
