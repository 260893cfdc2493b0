/*
 * Runs the settlement form of one visit from opening to save. The opening keys are first resolved
 * into a coupon, a stored visit or a patient, and the resulting flags decide whether the number is
 * typed, checked at once or given at the save. The visit's row, its positions and the inputs
 * outside the row are edited together, and a change to such an input is carried into the row so
 * that accepting still saves it. A save validates, may turn a new visit into an existing one of
 * the same doctor, and writes in one transaction with questions before it and printing after it.
 * Cancelling either restores the visit or clears the form for the next coupon.
 */
#include "settlement/forms/visit/visit_form.h"

#include "data/settings/staff_defaults.h"

#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/structured_data.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/dict_edit.h"
#include "office/logic/visit_checks.h"
#include "platform/postgres/database_error.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/visits/visit_search.h"

#include <QScopedValueRollback>

using namespace VisitCompletion;
using namespace TPF_RozlNfz_FunDod;

namespace {

/// New visits for a patient are printed on coupons, which give them their numbers.
constexpr Switch kPrintOnCoupon{"SYSTEM.DRUK_NA_KUPONIE", "SX"};
/// Visits of this installation end on the day they start.

} // namespace

void TfRozlUzupelnianieSwiadczen::Build()
{
    // A blank or non-numeric setting converts to 0 and is raised to 1, so the mode is at least 1
    // here.
    serviceAuthMode_ = std::max(GetAuthorizationKind().toInt(), 1);
    SetCaption(serviceAuthMode_ == 3 ? "Uzupełnianie świadczeń" : "Uzupełnianie kuponów");
    // A visit without an end shows its start as the end, and an export version of 0 reads as null.
    // The inner join means that a visit without its opieka_eksport row is not found. The constant
    // flaga belongs to no table: MarkChanged counts it up to make the row differ from what was
    // read.
    Query(R"sql(
        SELECT o.id_opi, o.id_pac, o.dt_od, COALESCE(o.dt_do, o.dt_od) AS dt_opi_do, o.id_lek_prow, o.r_wizyty,
               o.idk_jos, o.kod_swiadcz, o.kod_swiadcz_podtyp, o.kod_swiadcz_wersja, o.tryb_przyj_skier,
               o.tryb_przyj_amb, o.czy_rat_zycie, o.czy_eksport, o.czy_aktualna, o.liczba_dni, o.umowa_nr_nfz,
               o.uprawnienia_po, o.uprawnienie_po, o.id_dok_inne, o.id_opi_skier, o.id_sesja, o.data_wprow,
               o.uzy_wprow, o.data_mod, o.uzy_mod, w.akt_nr_wersji, NULLIF(w.eksp_nr_wersji, 0) AS eksp_nr_wersji,
               o.dt_skier, o.typ_zlec, o.id_inst_kier, o.id_lekarza_kier, o.jos_kier_kod_res7, o.jos_kier_kod_res8,
               o.czy_skierowanie, 0 AS flaga
          FROM opieka o JOIN opieka_eksport w USING (id_opi) WHERE o.id_opi = :id_opi)sql")
        .Link("id_opi", Key{1});
    // The visit is written by the save itself, statement by statement.
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& change) { change.applied = true; };
    // A visit that another desk changed meanwhile is refused with what was typed here kept.
    conflictKeepsTyping = true;
    // Missing factors count as neutral: krotnosc 2 with no waga_efekt, no taryfa and a taryfa_dod
    // of 0.5 gives 2 * 1 * (1 + 0.5) = 3 units. Days run upwards, and within a day the higher id
    // comes first; a row with id_rozl_kor sorts by that id and so stands next to the row it refers
    // to.
    Query(positions_, R"sql(
        SELECT *, krotnosc * coalesce(waga_efekt, 1) * (coalesce(taryfa, 1) + coalesce(taryfa_dod, 0))
                   AS liczba_wyk_jedn
          FROM v_ps_rozliczenia_new WHERE id_opi = :id_opi
         ORDER BY data_do, COALESCE(id_rozl_kor, id_rozliczenia) DESC)sql")
        .Link("id_opi", Key{1});
    // What the accepted dental chart adds and saves itself, until the visit is saved.
    positions_.AddMemoryField("z_diagramu", FieldType::String, 12);
    // A deletion goes on to SavePosition even for a position of the chart; inserts and edits of
    // chart positions stop here, or they would be written twice.
    positions_.provider.beforeUpdateRecord = [this](RowUpdate& change) {
        // The chart writes what it added, after the visit.
        if (change.kind != UpdateKind::Delete && IsChartPosition(change["id_rozliczenia"].Value())) {
            change.applied = true;
            return;
        }
        // The bulk flags, the visits and the patient are read when the row is written, not when
        // the form is built, so they have to keep this save's values until the positions are
        // through.
        SavePosition(change, visitsToSave_, IsBulk(), bulkByDates_, patient_.AsInt());
    };
    // The parts are created and built before Layout() runs, because the layout takes in their
    // pages and panels.
    parts_ = VisitFormParts(*this);
    ForEachPart([](VisitFormPart& part) { part.Build(); });
    // What asks the user, or reads the card, or prints, stays outside the transaction: no other desk waits on its
    // locks meanwhile, and nothing is printed for a visit that is rolled back.
    datamgrMain.onApplyData = [this] {
        // An earlier save may have reached the server although its confirmation was lost. When it
        // is found stored, this accept ends here; going on would store the same visit a second
        // time.
        if (TakeUnconfirmedSave())
            return;
        PrepareSave();
        // Starts with empty lists of visits and positions, so nothing from a previous attempt can
        // be mistaken for this one's.
        attempted_ = {.patient = patient_, .coupon = GetCouponNumber()};
        // These three tell how far a lost connection let the save get. Written without a rollback
        // means committed; begun and unconfirmed means the outcome must be looked up at the next
        // save; not begun means there is nothing to look for.
        bool begun = false;
        bool written = false;
        bool rolledBack = false;
        try {
            datamgrMain.Atomically([&] {
                begun = true;
                // Registered before Save() so that a rollback caused by a failure inside it is
                // noticed too.
                db::OnRollback([&rolledBack] { rolledBack = true; });
                Save();
                written = true;
            });
        } catch (const db::ConnectionError& error) {
            // Nothing rolled back: the visit is committed, and only reading it back on the way out was lost.
            saveCommitted_ = written && !rolledBack;
            // The prepared coupon survives only a committed visit; otherwise it is dropped, and a
            // new attempt prepares its own.
            if (!saveCommitted_)
                couponPrint_.reset();
            // A transaction lost before it began has stored nothing.
            if (!saveCommitted_ && begun && error.IsUnconfirmed())
                unconfirmed_ = attempted_;
            // Rethrown even when the visit is committed: the accept still learns of the lost
            // connection, and saveCommitted_ tells the two outcomes apart.
            throw;
        } catch (...) {
            // An earlier unconfirmed save is left alone here, as this failure says nothing about
            // whether that one was stored.
            couponPrint_.reset();
            throw;
        }
        // Reached only after Atomically returned normally. Printing stands outside the try block,
        // so a failure of the printer is not handled as a failed save.
        unconfirmed_.reset();
        realisedEntries_.clear();
        PrintCoupons();
    };
    // After a save the form either starts the next coupon or ends its activity: reading the visit again is wasted.
    datamgrMain.refreshAfterAccept = false;
    datamgrMain.onDeleteData = [this] { DeleteData(); };
    // Accepting the chart writes nothing yet. The row is marked as changed, so that accepting the
    // form saves the chart's rows even if nothing else was edited.
    chartRows_.onAccepted = [this] {
        MarkChanged();
        ShowChartPositions();
    };
    // The chart's rows are dropped before the grid is refreshed, or it would go on showing
    // positions that no longer exist. Cancelled() comes last because it may start a new record.
    datamgrMain.onCancelData = [this] {
        unconfirmed_.reset();
        datamgrMain.DoCancelData();
        chartRows_.CancelUpdates();
        ShowChartPositions();
        Cancelled();
    };
    SetContent(Layout());
    Field("dt_od").onChange = [this] { StartChanged(); };
    Field("dt_opi_do").onChange = [this] { EndChanged(); };
    Field("r_wizyty").onChange = [this] { VisitKindChanged(); };
    Field("czy_rat_zycie").onChange = [this] { LifeSavingChanged(); };
    Field("id_lek_prow").onChange = [this] { DoctorChanged(); };
    Field("tryb_przyj_skier").onChange = [this] { AdmissionChanged(); };
    WatchInputs();
}

// Turns the opening keys into the state that AfterStart and InitNewRecord rely on. A valid coupon
// takes precedence over the visit of key 1, and that visit over the patient of key 2.
void TfRozlUzupelnianieSwiadczen::IntActInitiateExecute()
{
    ActAccept.caption = Param() == kCouponCompletion ? "Zatwierdź i czyść" : "Zatwierdź i wyjdź";
    oneDayVisitsOnly_ = TPF_SysAdmin_FunDod::IsOneDayVisitsOnly();
    foundVisitStart_ = Now();
    Input("data_wizyty") = Today();
    Input("rodzaj_danych") = "-";
    Input("dl_wizyty") = 5;
    Input("typ_real") = kDoctorKind();
    Input("typ_inst") = kInstitutionKind();
    Input("typ_zlecajacy") = kOrderingKind();
    Input("typ_pac") = "QOLT&PACJENCI_PESEL";
    // The procedures' edition shows the installation's own until the user picks another.
    Input("edycja_icd9") = TPF_SysAdmin_FunDod::GetProcedureClassification();
    // These follow the assignments above because they switch the pickers to the dictionaries of
    // the kinds just entered.
    DoctorKindChosen();
    InstitutionKindChosen();
    OrderingKindChosen();
    PatientKindChosen();
    // The working year is a first value; RefreshDateDependentLookups sets the picker by the
    // visit's dates once the visit is open.
    if (cell_)
        cell_->SetParams({QString::number(AppCtxGeneral().GetWorkYear())});
    // An empty key skips the lookup, and a coupon in any state but Valid is treated as not known,
    // so the visit or patient key is tried next.
    const QString coupon = GetKeyValue(0).AsString();
    couponKnown_ =
        !coupon.isEmpty() && TPF_RozlNfz_FunDod::GetCouponState(coupon) == TPF_RozlNfz_FunDod::CouponState::Valid;
    newVisitForPatient_ = Param() == kNewVisitForPatient && !GetKeyValue(2).IsBlank();
    // The switch is asked last, so it matters only for a new visit of a patient in mode 1.
    printOnCoupon_ = serviceAuthMode_ == 1 && Param() == kNewVisitForPatient && kPrintOnCoupon();
    if (!couponKnown_ && GetKeyValue(1).IsBlank() && !GetKeyValue(2).IsBlank())
        LoadPatient(GetKeyValue(2));
    else if (!couponKnown_ && !GetKeyValue(1).IsBlank()) {
        const int visit = GetKeyValue(1).AsInt();
        // A visit without a coupon brings in its patient. If no owner is found, the patient is
        // cleared and visitWithoutCoupon_ stays false, so Validate keeps asking for an accepted
        // number.
        if (const QString own = TPF_RozlNfz_FunDod::GetVisitCoupon(visit); own.isEmpty()) {
            const std::optional<int> owner = TPF_RozlNfz_FunDod::GetVisitPatient(visit);
            LoadPatient(owner ? Variant(*owner) : Variant::Null());
            visitWithoutCoupon_ = owner.has_value();
        } else {
            // The key takes the visit's coupon even when its state is not Valid; the number then
            // stays out of the input, because couponKnown_ remains false.
            SetKeyValue(0, own);
            couponKnown_ = TPF_RozlNfz_FunDod::GetCouponState(own) == TPF_RozlNfz_FunDod::CouponState::Valid;
        }
    }
    if (couponKnown_)
        Input("nr_kuponu") = GetKeyValue(0);
    // The setting names a staff member while the visit stores a user, hence the conversion. An
    // empty setting gives 0 and is skipped, and so is an opening from a booking.
    if (const int staff = TPF_SysAdmin_FunDod::GetDefaultDoctor().toInt(); staff > 0 && GetBookingId() == 0)
        if (const std::optional<int> user = GetUserOfDoctor(staff))
            Input("dom_lekarz") = *user;
    StartBulkForSelection();
}

// True in mode 3 without a known coupon, in mode 2 for a new visit of a patient, and in mode 1
// when the coupon is to be printed and none is known. Validate then accepts a missing number, and
// AfterStart keeps the coupon entry closed.
bool TfRozlUzupelnianieSwiadczen::NumbersItself() const
{
    return (serviceAuthMode_ == 3 && !couponKnown_) || (serviceAuthMode_ == 2 && newVisitForPatient_) ||
           (printOnCoupon_ && !couponKnown_);
}

void TfRozlUzupelnianieSwiadczen::AfterStart()
{
    // The visit is opened first, so that the coupon check and the booking work on a loaded row and
    // its flags.
    OpenVisit();
    if (couponKnown_)
        CheckCouponNumber();
    else
        SetCouponEntry(!NumbersItself() && !printOnCoupon_);
    // Restricted to a new visit, so that a booking does not replace the ordering data of a stored
    // one.
    if (GetBookingId() != 0 && IsInserting())
        LoadOrderFromEvent();
}

QString TfRozlUzupelnianieSwiadczen::GetFormCaption()
{
    if (IsBulk())
        return Format("Wizyty zbiorczo (%d pozycji)", int(visitsToSave_.size()));
    if (!printCaption_.isEmpty())
        return printCaption_;
    // Asks the setting again instead of using serviceAuthMode_, which holds 1 until Build has run.
    return GetAuthorizationKind() == u"3" ? "Uzupełnianie świadczeń" : "Uzupełnianie kuponów";
}

TStructuredData TfRozlUzupelnianieSwiadczen::GetSelectionData()
{
    TStructuredData selection = TfABFDSetsDlg::GetSelectionData();
    // The year follows the end of the visit: one from 30 December 2023 to 2 January 2024 belongs
    // to 2024. Without an end the present year is used.
    const QDate end = Field("dt_opi_do").AsDate();
    // With no positions the id is null rather than read from an absent row. Until the grouper has
    // answered, jgpAnswer_ is empty and value() yields empty strings instead of failing.
    const std::vector<std::pair<const char*, Variant>> position = {
        {"ID_ROZLICZENIA", positions_.IsEmpty() ? Variant::Null() : positions_["id_rozliczenia"].Value()},
        {"ROK", end.isValid() ? end.year() : Today().year()},
        {"ID_OPI", Field("id_opi").Value()},
        {"DT_OD", Field("dt_od").Value()},
        {"DT_OPI_DO", Field("dt_opi_do").Value()},
        {"IDK_JOS", Field("idk_jos").Value()},
        {"ID_PAC", patient_},
        // The dialog works on the form's own positions, which the form saves with the visit.
        {"DATASET", Variant::Handle(static_cast<Dataset*>(&positions_))},
        {"DOM_UMOWA_NR", staffDefaults_.UmowaNr},
        {"DOM_PROD_KONTR", staffDefaults_.ProdKontr},
        {"DOM_WYROZNIK", staffDefaults_.Wyroznik},
        {"DOM_PROD_JEDN", staffDefaults_.ProdJedn},
        {"DOM_JOS", staffDefaults_.Jos},
        {"dom_spec_rozl", staffDefaults_.SposobRozl},
        {"JGP_ProdJedn", jgpAnswer_.value(1)},
        {"JGP_WerGrupera", jgpAnswer_.value(2)},
        {"JGP_Taryfa", jgpAnswer_.value(3)},
        {"JGP_TaryfaDod", jgpAnswer_.value(4)},
        {"WIZ_ZB_WG_DAT", bulkByDates_},
        {"ENABLE_ACCEPT_COPY", true},
        {"CZY_RAT_ZYCIE", Field("czy_rat_zycie").AsBool() ? "T" : "N"},
    };
    for (const auto& [name, value] : position)
        selection.Put(QString("PS_ROZLICZENIA/") + name, value);
    // These come from the form's keys, while the position dialog above gets the visit from the
    // row. For a new visit the key is blank, and Correct may already have put an existing visit's
    // id into the row.
    selection.Put("OPIEKA/ID_OPI", GetKeyValue(1).AsString());
    selection.Put("OPIEKA/ID_PAC", patient_.AsString());
    selection.Put("OPIEKA/NR_KUPONU", GetKeyValue(0).AsString());
    selection.Put("OPIEKA/R_WIZYTY", Field("r_wizyty").Value());
    selection.Put("OPIEKA/WALIDACJA", "Ukryj dane wizyty");
    // The visit as the dental chart takes it.
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, Variant>>{{"ID_OPI", Field("id_opi").Value()},
                                                      {"ID_PAC", patient_},
                                                      {"IDK_JOS", Field("idk_jos").Value()},
                                                      {"DT_OD", Field("dt_od").Value()},
                                                      {"DT_DO", Field("dt_opi_do").Value()},
                                                      {"PERS_REAL", Field("id_lek_prow").Value()},
                                                      {"CZY_KOMERCYJNA", false}})
        selection.Put(QString("STOMATOLOGIA/") + name, value);
    // Names and datasets are paired by index: this order must match that of chartRows_.All(),
    // which needs at least as many entries. A swap would hand the chart the wrong dataset without
    // an error.
    const std::array<const char*, 7> chartRows = {"DS_DIAGRAM", "DS_DIAGELEM", "DS_DIAGELEMSKL", "DS_USLUGI",
                                                  "DS_ROZL",    "DS_PROC",     "DS_USLUGI_KOMER"};
    for (std::size_t i = 0; i < chartRows.size(); ++i)
        selection.Put(QString("STOMATOLOGIA/") + chartRows[i], Variant::Handle(chartRows_.All()[i]));
    ForEachPart([&](VisitFormPart& part) { part.AddSelection(selection); });
    return selection;
}

QString TfRozlUzupelnianieSwiadczen::GetCouponNumber() const
{
    // Input() is not const, hence the cast; the value is merely read.
    return const_cast<TfRozlUzupelnianieSwiadczen*>(this)->Input("nr_kuponu").AsString();
}

int TfRozlUzupelnianieSwiadczen::GetBookingId() const
{
    // Callers take 0 as opened without a booking.
    return GetKeyValue(4).AsInt();
}

void TfRozlUzupelnianieSwiadczen::WatchInputs()
{
    std::vector<const char*> inputs(kDiagnosisInputs.begin(), kDiagnosisInputs.end());
    inputs.insert(inputs.end(), kOrderInputs.begin(), kOrderInputs.end());
    for (const char* input : inputs)
        Input(input).onChange = [this, input = QString(input)] {
            // Without this, filling the inputs while a visit is opened would mark an untouched
            // visit as changed.
            if (loadingInputs_)
                return;
            // The visit that the choice offers is one of the order's days, for a prescription or a referral.
            if (input == u"data_zlec" || input == u"zlecajacy_uzy" || input == u"jos_zlec")
                UpdateVisitChoice();
            MarkChanged();
        };
}

void TfRozlUzupelnianieSwiadczen::MarkChanged()
{
    // Without a row or the right to edit, the change is not recorded at all.
    if (!HasRow() || !Allows(Op::Edit))
        return;
    if (!dsetMain.Editing())
        datamgrMain.EditData();
    // The value differs after every call (0, 1, 2), so the row counts as modified although none of
    // the visit's own columns has been touched.
    Field("flaga") = Field("flaga").AsInt() + 1;
}

/// The state and the diagnoses of a stored visit.
void TfRozlUzupelnianieSwiadczen::OpenVisit()
{
    // The guard restores the previous value on every way out, including an exception, so the
    // inputs cannot stay muted.
    const QScopedValueRollback quiet(loadingInputs_, true);
    orderVisitFound_ = false;
    // A missing czy_aktualna counts as current; only an explicit false marks the visit as
    // withdrawn.
    visitWithdrawn_ = HasRow() && !Field("czy_aktualna").IsNull() && !Field("czy_aktualna").AsBool();
    LoadDiagnoses();
    LoadVisitOrder();
    LoadContinuedReferral();
    const int visit = Field("id_opi").AsInt();
    // A new visit has id 0 and is not looked up.
    visitHasAppointment_ = visit > 0 && TPF_Gabinet_FunDod::VisitHasActiveAppointment(visit);
    if (visit > 0 && !Field("id_lek_prow").IsBlank())
        if (const std::optional<int> staff = GetDoctorOfUser(Field("id_lek_prow").AsInt()))
            staffDefaults_ = TPF_SysAdmin_FunDod::LoadStaffDefaults(*staff);
    ChooseIdentifierKinds();
    RefreshDateDependentLookups();
    UpdateVisitChoice();
    ForEachPart([](VisitFormPart& part) { part.Opened(); });
    // The query runs only for a stored visit with a patient, since the earlier conditions end the
    // evaluation.
    infoCardOffered_ =
        visit != 0 && Field("id_pac").AsInt() != 0 &&
        db::Scalar<QString>(R"sql(SELECT status_nr_pesel FROM pacjent WHERE id_pac = :0)sql", Field("id_pac")) == u"U";
}

/// A new visit starts from the defaults of the desk.
void TfRozlUzupelnianieSwiadczen::InitNewRecord()
{
    // The day of the start found, at the present time.
    const QDateTime found = foundVisitStart_.isValid() ? foundVisitStart_ : Now();
    orderVisitFound_ = false;
    dsetMain.Set({{"dt_od", QDateTime(found.date(), Now().time())},
                  {"dt_opi_do", found},
                  {"r_wizyty", "S"},
                  {"tryb_przyj_skier", "B"},
                  {"czy_eksport", true},
                  {"czy_rat_zycie", false},
                  {"czy_aktualna", true},
                  {"kod_swiadcz_wersja", TPF_SysAdmin_FunDod::GetHealthFunctionVersion()},
                  {"tryb_przyj_amb", "5"}});
    // Blank desk defaults leave the fields empty, and Validate then asks for the doctor and the
    // cell.
    if (!Input("dom_lekarz").IsBlank())
        Field("id_lek_prow") = Input("dom_lekarz");
    if (!Input("dom_jos").IsBlank())
        Field("idk_jos") = Input("dom_jos");
    // In coupon completion the patient is usually unknown at this point; the coupon brings it
    // later.
    if (patient_.HasValue())
        Field("id_pac") = patient_;
}

void TfRozlUzupelnianieSwiadczen::Validate()
{
    // A prescription or referral needs an accepted coupon, a date and an issuer. It leaves before
    // the checks of doctor, cell and dates, which concern a realisation.
    if (!IsRealisation()) {
        Refuse(!couponAccepted_, "nr_kuponu", "Numer kuponu nie został zaakceptowany.");
        Require(Input("data_zlec"), "Brak daty wystawienia.");
        Require(Input("zlecajacy_uzy"), "Brak wystawiającego.");
        ForEachPart([](VisitFormPart& part) { part.Validate(); });
        return;
    }
    // An unaccepted number passes for a bulk save, for a stored visit that has no coupon yet, and
    // where the form numbers the visit itself.
    Refuse(!IsBulk() && !couponAccepted_ && !visitWithoutCoupon_ && !NumbersItself(), "nr_kuponu",
           "Numer kuponu nie został zaakceptowany.");
    // Narrows the exemption above: a visit without a coupon may be saved with the number left
    // empty, but once something is typed it has to be accepted.
    Refuse(visitWithoutCoupon_ && !couponAccepted_ && !GetCouponNumber().isEmpty(), "nr_kuponu",
           "Numer kuponu nie został zaakceptowany.");
    // Visits for selected patients carry their own patients, so the form's may be blank. Adding
    // visits by dates still needs one.
    Refuse(!bulkForSelection_ && patient_.IsBlank(), "nr_kuponu", "Aby zapisać wizytę należy wskazać kupon pacjenta.");
    Require("id_lek_prow", "Brak lekarza realizującego.");
    Require("idk_jos", "Brak komórki realizującej.");
    Require("dt_od", "Brak daty początku realizacji.");
    // Equal start and end times pass, and so does a missing end.
    Refuse(!Field("dt_opi_do").IsBlank() && Field("dt_opi_do").AsDateTime() < Field("dt_od").AsDateTime(), "dt_opi_do",
           "Data końca realizacji jest wcześniejsza niż data początku.");
    ForEachPart([](VisitFormPart& part) { part.Validate(); });
}

/// A new visit of a doctor who already has the patient's visit that day completes that visit.
void TfRozlUzupelnianieSwiadczen::Correct()
{
    if (!IsRealisation())
        return;
    // A bulk save creates its own visits: none of them is an existing one.
    // The check has just looked for them, with the same values.
    const std::optional<DoctorVisit> checked = std::exchange(checkedDoctorVisit_, std::nullopt);
    // Only a row without an id is matched, so a stored visit is never redirected to another. The
    // result of the check is used up above, which keeps a later save with other values from
    // reusing it.
    if (Field("id_opi").IsBlank() && !IsBulk()) {
        const DoctorVisit found = checked ? *checked
                                          : FindDoctorVisitOnDays(patient_.AsInt(), Field("id_lek_prow").AsInt(),
                                                                  {.from = Field("dt_od").AsDateTime(),
                                                                   .to = Field("dt_opi_do").AsDateTime(),
                                                                   .realisation = true});
        // Taking over the id makes the save complete that visit instead of adding a second one for
        // the same doctor and days.
        if (found.visit > 0) {
            Field("id_opi") = found.visit;
            orderVisitFound_ = true;
        }
    }
    // Both ends count: 3 to 5 March gives 2 + 1 = 3 days, and a visit within one day gives 1. A
    // count already present is kept, and a result of zero or less is not stored.
    if (Field("liczba_dni").IsBlank() && !Field("dt_od").IsBlank()) {
        const qint64 days = Field("dt_od").AsDate().daysTo(Field("dt_opi_do").AsDate()) + 1;
        if (days > 0)
            Field("liczba_dni") = int(days);
    }
}

/// A cancelled coupon of coupon completion makes room for the next one; a known coupon stays with its visit.
void TfRozlUzupelnianieSwiadczen::Cancelled()
{
    // ResetForNextCoupon sets the same flag again; its guard restores true on leaving, so the
    // inputs stay muted until this method ends too.
    const QScopedValueRollback quiet(loadingInputs_, true);
    EndBulkMode();
    ForEachPart([](VisitFormPart& part) { part.Cleared(); });
    // The diagnoses are inputs outside the row, so cancelling the row does not bring them back;
    // where the visit stays open they are loaded again.
    if (Param() == kCouponCompletion && GetKeyValue(1).IsBlank())
        ResetForNextCoupon();
    else
        LoadDiagnoses();
}

void TfRozlUzupelnianieSwiadczen::EndBulkMode()
{
    // Both flags and the list go together: IsBulk() reads the flags, while the caption and the
    // saving of positions use the list.
    bulkByDates_ = false;
    bulkForSelection_ = false;
    visitsToSave_.clear();
}

void TfRozlUzupelnianieSwiadczen::ResetForNextCoupon()
{
    const QScopedValueRollback quiet(loadingInputs_, true);
    SetKeyValue(0, Variant::Null());
    SetKeyValue(1, Variant::Null());
    // Clears the patient before the new record starts; InitNewRecord would otherwise copy the
    // previous coupon's patient into it.
    LoadPatient(Variant::Null());
    couponKnown_ = false;
    dataKind_.clear();
    dataKindChoosable_ = false;
    // The document and its visit belong to the coupon just finished and must not reach the next
    // one.
    orderDocument_ = Variant::Null();
    orderVisit_ = 0;
    for (const char* input : kOrderInputs)
        Input(input).Clear();
    for (const char* input : kDiagnosisInputs)
        Input(input).Clear();
    Input("nr_kuponu").Clear();
    storedDiagnoses_ = {};
    ForEachPart([](VisitFormPart& part) { part.Cleared(); });
    SetCouponEntry(true);
    // Comes after the clearing because InitNewRecord fills the new row from the form's state.
    StartOperation(Op::New);
    // The focus is posted rather than set at once, so that it is handled after this reset has
    // finished.
    Post([this] { Focus("nr_kuponu"); });
}
