// Saving and deleting the visit, the prescription or the referral of the coupon.
#include "settlement/forms/visit/visit_form.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "core/structured_data.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "office/logic/visit_checks.h"
#include "platform/dataset/provider.h"
#include "platform/postgres/database_error.h"
#include "patients/logic/coupons.h"
#include "scheduling/logic/queues/entries.h"
#include "settlement/forms/waiting_list/waiting_list_offer.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/position_row.h"
#include "settlement/logic/positions/position_sets.h"

#include <set>

using namespace VisitCompletion;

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

QString TfRozlUzupelnianieSwiadczen::GenerateCouponNumber(int patient)
{
    const QString number = TKupony::GenerateFreeNumber();
    if (number.isEmpty() || !TKupony::RegisterCouponNumber(number, patient, Field("idk_jos").AsString()))
        throw Error("Nie można wygenerować numeru kuponu.");
    return number;
}

Diagnoses TfRozlUzupelnianieSwiadczen::PresentDiagnoses() const
{
    Diagnoses present;
    for (size_t i = 0; i < kDiagnosisInputs.size(); ++i)
        present[i] = const_cast<TfRozlUzupelnianieSwiadczen*>(this)->Input(kDiagnosisInputs[i]).AsString().trimmed();
    return present;
}

void TfRozlUzupelnianieSwiadczen::PrepareSave()
{
    couponPrint_.reset();
    realisedEntries_.clear();
    if (!IsRealisation())
        return;
    const bool freshCoupon = GetCouponNumber().isEmpty();
    if (freshCoupon && printOnCoupon_ && !IsBulk())
        PrepareCouponPrint();
    // An edited visit that has its coupon realises nothing new.
    if (GetKeyValue(1).AsInt() != 0 && !freshCoupon)
        return;
    const VisitPanel panel = Panel();
    const int minutesApart = MinutesApart();
    const std::vector<TWizyta> visits = IsBulk() ? visitsToSave_ : std::vector{TWizyta{.patient = patient_.AsInt()}};
    for (int i = 0; i < int(visits.size()); ++i)
        realisedEntries_.push_back(TPF_RozlNfz_FunDod::OfferWaitingListRealisation(
            visits[i].patient, panel.cell, VisitTimes(visits[i], panel, i, minutesApart).first, GetBookingId()));
}

int TfRozlUzupelnianieSwiadczen::MinutesApart()
{
    // The patients selected for one day are seen one after another.
    return bulkForSelection_ && !bulkByDates_ ? Input("dl_wizyty").AsInt() : 0;
}

/// One transaction. What it sets outside the database is put back if it is rolled back, so that F9 again starts from
/// what the user typed.
void TfRozlUzupelnianieSwiadczen::Save()
{
    const PositionReads reads;
    const Variant key0 = GetKeyValue(0), key1 = GetKeyValue(1), visit = Field("id_opi").Value();
    const QString coupon = GetCouponNumber();
    const std::vector<TWizyta> visits = visitsToSave_;
    const int orderVisit = orderVisit_;
    const bool withoutCoupon = visitWithoutCoupon_, known = couponKnown_;
    std::set<int> storedPositions;
    for (const DataRow row : positions_)
        if (!row["id_rozliczenia"].IsBlank())
            storedPositions.insert(row["id_rozliczenia"].AsInt());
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
    {
        // The visit's positions and procedures go as sets, before the chart's work, which names the positions and
        // writes procedures of its own. The new positions draw their ids at once and read their patients' scores
        // once.
        int added = 0;
        std::vector<QDate> days;
        for (const DataRow row : positions_) {
            if (!row["id_rozliczenia"].IsBlank())
                continue;
            ++added;
            // The insurance basis of a position that prefers no document of its own is that of its patient's day.
            const Variant day = row["data_do"].IsBlank() ? row["data_od"] : row["data_do"];
            if (row["dok_ue_podst_re"].IsBlank() && row["id_dec"].IsBlank() && row["id_dok"].IsBlank() &&
                !day.IsBlank())
                days.push_back(day.AsDate());
        }
        if (added > 0) {
            std::vector<int> patients;
            if (!patient_.IsBlank())
                patients.push_back(patient_.AsInt());
            for (const TWizyta& saved : visitsToSave_)
                if (saved.patient != 0)
                    patients.push_back(saved.patient);
            std::sort(patients.begin(), patients.end());
            patients.erase(std::unique(patients.begin(), patients.end()), patients.end());
            std::sort(days.begin(), days.end());
            days.erase(std::unique(days.begin(), days.end()), days.end());
            std::vector<std::pair<int, QDate>> patientsOnDays;
            for (const int patient : patients)
                for (const QDate day : days)
                    patientsOnDays.emplace_back(patient, day);
            PositionReads::ReadPatients(patients, patientsOnDays);
        }
        PositionSet positions(added * std::max<int>(1, static_cast<int>(visitsToSave_.size())));
        TPF_RozlNfz_FunDod::ProcedureSet procedures;
        if (IsRealisation())
            SaveRealisation();
        else
            SaveCouponDocument();
        procedures.Write();
        positions.Write();
    }
    // What this save made, by which a repeat finds it should its commit go unconfirmed: taken now, as a rollback
    // gives the rows their state before the save back.
    for (const TWizyta& saved : visitsToSave_)
        if (saved.created)
            attempted_.visits.push_back(saved.visit);
    for (const DataRow row : positions_)
        if (!row["id_rozliczenia"].IsBlank() && !storedPositions.contains(row["id_rozliczenia"].AsInt()))
            attempted_.positions.push_back(row["id_rozliczenia"].AsInt());
    // What the dental chart of the visit changed, last, in the same transaction; a new visit's chart goes into the
    // visit that this save made for the chart's patient.
    if (chartRows_.headers.Active()) {
        const auto own = std::find_if(visitsToSave_.begin(), visitsToSave_.end(),
                                      [this](const TWizyta& saved) { return saved.patient == patient_.AsInt(); });
        chartRows_.Apply(own != visitsToSave_.end() ? Variant(own->visit) : Variant());
    }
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
    const int formVisit = GetKeyValue(1).AsInt();
    if (IsBulk()) {
        // The first visit takes the typed coupon, the others new numbers of their patients.
        for (size_t i = 0; i < visitsToSave_.size(); ++i)
            visitsToSave_[i].coupon = i == 0 && !freshCoupon ? coupon : GenerateCouponNumber(visitsToSave_[i].patient);
        coupon = visitsToSave_.front().coupon;
    } else {
        if (freshCoupon)
            coupon = couponPrint_ ? TakeCouponNumber() : GenerateCouponNumber(patient_.AsInt());
        // No coupon can be printed, so there is no number for the visit: nothing is saved.
        if (coupon.isEmpty())
            throw Abort();
        visitsToSave_ = {VisitForPatient(patient_.AsInt(), coupon, Field("id_opi").AsInt())};
    }
    if (!IsBulk() && !orderVisitFound_ && formVisit != 0 && formVisit == Field("id_opi").AsInt())
        RefuseChangedVisit(formVisit);
    const int minutesApart = MinutesApart();
    const VisitPanel panel = Panel();
    CreateMissingVisits(visitsToSave_, panel, minutesApart);
    const int visit = visitsToSave_.front().visit;
    WriteRealisation(visitsToSave_, panel, Order(), orderVisitFound_ ? Diagnoses{} : storedDiagnoses_,
                     PresentDiagnoses(),
                     {.formVisit = orderVisitFound_ ? 0 : formVisit,
                      .formCoupon = freshCoupon ? QString() : coupon,
                      .booking = GetBookingId(),
                      .minutesApart = minutesApart});
    ForEachPart([](VisitFormPart& part) { part.Save(); });
    // The entries chosen before the save, each realised by its own visit.
    for (size_t i = 0; i < realisedEntries_.size() && i < visitsToSave_.size(); ++i)
        for (const int entry : realisedEntries_[i])
            TPF_Kolejki_FunDod::MarkEntryRealised(entry, visitsToSave_[i].visit);
    datamgrMain.DoApplyData();
    SetKeyValue(0, coupon);
    // F9 of coupon completion clears the form for the next coupon: its pages are not read again for this visit.
    if (Param() != kCouponCompletion || stayAfterAccept_)
        SetKeyValue(1, visit);
    Input("nr_kuponu") = coupon;
    if (visitWithoutCoupon_) {
        visitWithoutCoupon_ = false;
        couponKnown_ = true;
    }
}

/// The save writes these columns of the visit from what the form holds, so a change that another desk made to one of
/// them since the form read it would be lost without a word. The row stays locked until the save's commit.
void TfRozlUzupelnianieSwiadczen::RefuseChangedVisit(int visit)
{
    const auto read = [this](const char* column) { return Field(column).OldValue(); };
    const bool unchanged = db::Scalar<bool>(
        R"sql(
        SELECT dt_od IS NOT DISTINCT FROM CAST(:1 AS timestamp)
           AND COALESCE(dt_do, dt_od) IS NOT DISTINCT FROM CAST(:2 AS timestamp)
           AND id_lek_prow IS NOT DISTINCT FROM CAST(:3 AS integer) AND r_wizyty IS NOT DISTINCT FROM CAST(:4 AS text)
           AND idk_jos IS NOT DISTINCT FROM CAST(:5 AS text) AND kod_swiadcz IS NOT DISTINCT FROM CAST(:6 AS text)
           AND kod_swiadcz_podtyp IS NOT DISTINCT FROM CAST(:7 AS text)
           AND kod_swiadcz_wersja IS NOT DISTINCT FROM CAST(:8 AS text)
           AND tryb_przyj_skier IS NOT DISTINCT FROM CAST(:9 AS text)
           AND tryb_przyj_amb IS NOT DISTINCT FROM CAST(:10 AS text)
           AND czy_rat_zycie IS NOT DISTINCT FROM CAST(:11 AS boolean)
           AND czy_eksport IS NOT DISTINCT FROM CAST(:12 AS boolean)
           AND liczba_dni IS NOT DISTINCT FROM CAST(:13 AS integer)
           AND umowa_nr_nfz IS NOT DISTINCT FROM CAST(:14 AS text)
           AND uprawnienia_po IS NOT DISTINCT FROM CAST(:15 AS text)
           AND uprawnienie_po IS NOT DISTINCT FROM CAST(:16 AS text)
           AND id_dok_inne IS NOT DISTINCT FROM CAST(:17 AS integer)
           AND id_opi_skier IS NOT DISTINCT FROM CAST(:18 AS integer)
           AND id_sesja IS NOT DISTINCT FROM CAST(:19 AS integer) AND dt_skier IS NOT DISTINCT FROM CAST(:20 AS date)
           AND typ_zlec IS NOT DISTINCT FROM CAST(:21 AS text) AND id_inst_kier IS NOT DISTINCT FROM CAST(:22 AS integer)
           AND id_lekarza_kier IS NOT DISTINCT FROM CAST(:23 AS integer)
           AND jos_kier_kod_res7 IS NOT DISTINCT FROM CAST(:24 AS text)
           AND jos_kier_kod_res8 IS NOT DISTINCT FROM CAST(:25 AS text)
           AND czy_skierowanie IS NOT DISTINCT FROM CAST(:26 AS boolean)
          FROM opieka WHERE id_opi = :0 FOR UPDATE)sql",
        visit, read("dt_od"), read("dt_opi_do"), read("id_lek_prow"), read("r_wizyty"), read("idk_jos"),
        read("kod_swiadcz"), read("kod_swiadcz_podtyp"), read("kod_swiadcz_wersja"), read("tryb_przyj_skier"),
        read("tryb_przyj_amb"), read("czy_rat_zycie"), read("czy_eksport"), read("liczba_dni"), read("umowa_nr_nfz"),
        read("uprawnienia_po"), read("uprawnienie_po"), read("id_dok_inne"), read("id_opi_skier"), read("id_sesja"),
        read("dt_skier"), read("typ_zlec"), read("id_inst_kier"), read("id_lekarza_kier"), read("jos_kier_kod_res7"),
        read("jos_kier_kod_res8"), read("czy_skierowanie"));
    if (!unchanged)
        dsetProvMainUpdateError(RecordChangedError(), UpdateKind::Modify);
}

/// A save that the server could not confirm is looked for before the same coupon is saved again: where it is stored,
/// the form goes on as after it, and where nothing can tell, the repeat is refused with what to check.
bool TfRozlUzupelnianieSwiadczen::TakeUnconfirmedSave()
{
    if (!unconfirmed_)
        return false;
    if (unconfirmed_->patient != patient_ || unconfirmed_->coupon != GetCouponNumber()) {
        unconfirmed_.reset();
        return false;
    }
    // Refused for as long as the form holds these edits; once they are cancelled, the visit opened again shows what
    // the server kept.
    if (unconfirmed_->visits.empty() && unconfirmed_->positions.empty())
        throw Error("Serwer bazy danych nie potwierdził poprzedniego zapisu wizyty i nie wiadomo, czy został on "
                    "wykonany. Anuluj zmiany, otwórz wizytę jeszcze raz i sprawdź jej dane, rozpoznania i pozycje "
                    "rozliczeniowe, zanim zapiszesz je ponownie.");
    const UnconfirmedSave earlier = *std::exchange(unconfirmed_, std::nullopt);
    const std::optional<db::Row> stored = db::FirstRow(R"sql(
        SELECT o.id_opi, o.kupon_rum_nr FROM opieka o
         WHERE o.id_opi = ANY(CAST(:0 AS integer[]))
            OR o.id_opi IN (SELECT p.id_opi FROM ps_rozliczenia p WHERE p.id_rozliczenia = ANY(CAST(:1 AS integer[])))
         ORDER BY o.id_opi LIMIT 1)sql",
                                                       Variant::List(earlier.visits.begin(), earlier.visits.end()),
                                                       Variant::List(earlier.positions.begin(), earlier.positions.end()));
    if (!stored)
        return false;
    TMessageBox::Info("Wizyta została zapisana już przy poprzedniej próbie; nie zapisano jej ponownie.");
    // As the save would have left the form.
    for (Dataset* dataset : datamgrMain.Details())
        if (dataset->Active())
            dataset->MergeChangeLog();
    Master().MergeChangeLog();
    chartRows_.CancelUpdates();
    realisedEntries_.clear();
    couponPrint_.reset();
    SetKeyValue(0, (*stored)["kupon_rum_nr"]);
    if (Param() != kCouponCompletion || stayAfterAccept_)
        SetKeyValue(1, (*stored)["id_opi"]);
    Input("nr_kuponu") = (*stored)["kupon_rum_nr"].AsString();
    return true;
}

/// Accepting again after the commit, only the reading back having been lost, would store the visit twice: the form
/// goes on as after the save, and the user is told that it is stored.
void TfRozlUzupelnianieSwiadczen::ActAcceptExecute()
{
    saveCommitted_ = false;
    try {
        TfABFDSetsDlg::ActAcceptExecute();
    } catch (const db::ConnectionError&) {
        if (!std::exchange(saveCommitted_, false))
            throw;
        Guarded([this] {
            realisedEntries_.clear();
            PrintCoupons();
            datamgrMain.afterAccept();
        });
        throw;
    }
}

/// Coupon completion goes on with the next coupon; any other opening ends its activity, handing a booking back.
void TfRozlUzupelnianieSwiadczen::AfterSave()
{
    printCaption_.clear();
    Remember(kInstitutionKind.key, 'U', Input("typ_inst").AsString());
    if (Param() == kCouponCompletion && IsRealisation())
        Remember(kOrderingKind.key, 'X', Input("typ_zlecajacy").AsString());
    EndBulkMode();
    if (stayAfterAccept_) {
        stayAfterAccept_ = false;
        couponKnown_ = true;
        RefreshData();
        OpenVisit();
    } else if (Param() == kCouponCompletion)
        ResetForNextCoupon();
    else if (InActivity())
        Flow().FinishActivity(GetBookingId() != 0 ? TStructuredData("id_wyd", GetBookingId())
                                                  : TStructuredData("id_opi", GetKeyValue(1)));
}

void TfRozlUzupelnianieSwiadczen::ActAcceptExExecute()
{
    stayAfterAccept_ = true;
    try {
        ActAccept.Execute();
    } catch (...) {
        stayAfterAccept_ = false;
        throw;
    }
    stayAfterAccept_ = false;
}

void TfRozlUzupelnianieSwiadczen::Remember(const char* key, QChar scope, const QString& value)
{
    if (!value.isEmpty() && ReadSetting(key, QString(scope)) != value)
        WriteSetting(key, scope, value);
}

bool TfRozlUzupelnianieSwiadczen::FormCloseQuery(ModalResult result)
{
    if (!TfABFDSetsDlg::FormCloseQuery(result))
        return false;
    // A preference that cannot be stored now never keeps the form open.
    try {
        Remember(kInstitutionKind.key, 'X', Input("typ_inst").AsString());
        if (IsRealisation())
            Remember(kOrderingKind.key, 'X', Input("typ_zlecajacy").AsString());
        Remember(kDoctorKind.key, 'U', Input("typ_real").AsString());
    } catch (const Error&) {
    }
    return true;
}

bool TfRozlUzupelnianieSwiadczen::InActivity()
{
    return HasFlow() && Flow().ActivityOf(*this);
}

void TfRozlUzupelnianieSwiadczen::ActDeleteExecute()
{
    if (IsRealisation())
        Rights().Require({Right::ChangeSettledVisits});
    TfABFDSetsDlg::ActDeleteExecute();
}

void TfRozlUzupelnianieSwiadczen::ConfirmDelete()
{
    const int visit = IsRealisation() ? Field("id_opi").AsInt() : orderVisit_;
    if (visit == 0 || !TPF_Gabinet_FunDod::VisitHasSettlementPositions(visit))
        return TfABFDSetsDlg::ConfirmDelete();
    if (!TMessageBox::ConfirmWarning("Wizyta posiada pozycje rozliczeniowe.\r\n\r\nCzy na pewno usunąć wizytę?"))
        throw Abort();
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
