// The check that F9 runs before the visit is written: the right, the general data, the ordering data of a
// prescription or referral coupon or the visit's own data, the ambulance entry, the procedures and the positions
// row by row, and last the stored rules, once for the whole visit.
#include "settlement/forms/visit/pages/visit_pages.h"

#include "core/identifiers.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/datasets/accept_errors.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "declarations/logic/declarations.h"
#include "forms/validation/validation.h"
#include "patients/logic/patient_facts.h"
#include "platform/values/clock.h"
#include "registers/logic/books.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/lookups.h"
#include "settlement/logic/visits/visit_pages_writes.h"
#include "settlement/logic/visits/visit_search.h"

using namespace VisitCompletion;

namespace {

// While this is off, ValidateRealisation accepts an end date after today.
constexpr Switch kBlockFutureVisits{"SYSTEM.WALID\\WIZ\\ZABL_PRZYSZLE", "UX"};

// Any kind other than "R" and "Z", an empty one included, needs the right to change settled
// visits.
Right SaveRight(const QString& dataKind)
{
    if (dataKind == u"R")
        return Right::SavePrescriptionCoupons;
    if (dataKind == u"Z")
        return Right::SaveReferralCoupons;
    return Right::ChangeSettledVisits;
}

bool IsWhole(const Variant& number)
{
    const Decimal value = number.AsDecimal();
    return value == Decimal(value.ToInt64()) && value >= Decimal(1);
}

} // namespace

// Returns normally only if the visit may be written. A missing right or a question answered with
// No ends in Abort, and a fault in the data in EValidateError with its message, so the caller must
// not catch and continue. The date checks come before the row checks, which compare rows with the
// visit's days.
void VisitPages::Validate()
{
    if (!Rights().HasRight(SaveRight(form_.dataKind_), Refusal::Shown))
        throw Abort();
    // Values still being typed in a row are posted first, so that the loops and rules below see
    // them. The ambulance table may be closed, hence its own test.
    procedures_.PostIfEditing();
    tests_.PostIfEditing();
    services_.PostIfEditing();
    if (ambulance_.Active())
        ambulance_.PostIfEditing();
    ValidateGeneral();
    if (IsRealisation()) {
        ValidateRealisation();
        if (IsAmbulanceVisit())
            ValidateAmbulance();
    } else
        ValidateOrder();
    // Several visits of the same doctor on these days: the user may attach the data to one of them. With exactly one
    // the correction step attaches them itself.
    form_.checkedDoctorVisit_.reset();
    // A realised visit is new while id_opi is blank; an order is new while it has no visit in
    // orderVisit_. A visit already stored has nothing to be attached to.
    const bool notStored = IsRealisation() ? form_.Field("id_opi").IsBlank() : form_.orderVisit_ == 0;
    if (notStored && !form_.IsBulk()) {
        const Variant doctor =
            IsRealisation() ? form_.Field("id_lek_prow").Value() : form_.Input("zlecajacy_uzy").Value();
        // An order has only a date, so its search runs from the start of that day and uses the
        // same moment as its end. A realised visit is searched with its own start and end.
        const QDateTime from =
            IsRealisation() ? form_.Field("dt_od").AsDateTime() : form_.Input("data_zlec").AsDate().startOfDay();
        const QDateTime to = IsRealisation() ? form_.Field("dt_opi_do").AsDateTime() : from;
        // Without a start there is no day to search, and an empty result is used in place of the
        // query.
        const DoctorVisit found = from.isNull()
                                      ? DoctorVisit{}
                                      : FindDoctorVisitOnDays(form_.patient_.AsInt(), doctor.AsInt(),
                                                              {.from = from, .to = to, .realisation = IsRealisation()});
        // The correction step of this save attaches the data to the one visit found.
        if (IsRealisation())
            form_.checkedDoctorVisit_ = found;
        // A result of -1 stands for several visits. Only then is the user asked, and Yes opens the
        // choice; No goes on with a new visit.
        if (found.visit == -1 &&
            TMessageBox::Question(
                QString("W danym dniu pacjent ma zaewidencjonowaną wizytę u: %1 . Czy przypisać te dane do istniejącej "
                        "już wizyty?\r\n\r\n[Tak] - w następnym kroku należy wybrać wizytę, \r\n[Nie] - stworzona "
                        "zostanie nowa wizyta. \r\n")
                    .arg(Slu().GetItemName("QOLT&UZYTK^PERS", doctor.AsString())),
                {}, Message::Icon::Information))
            form_.ChooseVisit();
    }
    // These checks run for orders too; RunRules alone returns at once for them.
    ValidateProcedureRow();
    ValidatePositionsInsurance();
    RunRules();
}

void VisitPages::ValidateGeneral()
{
    auto& form = form_;
    // A bulk entry for a selection has no single patient, so none is required there.
    form.Refuse(!form.bulkForSelection_ && form.patient_.IsBlank(), "nr_kuponu", "Wybierz pacjenta");
    // A wrong coupon number matters only if a coupon is used at all: bulk entries, visits without
    // a coupon and forms that number themselves are exempt.
    form.Refuse(!form.IsBulk() && !form.couponAccepted_ && !form.visitWithoutCoupon_ && !form.NumbersItself(),
                "nr_kuponu", "Błędny numer kuponu");
    form.Refuse(form.Field("tryb_przyj_skier").IsBlank(), "tryb_przyj_skier", "Brak wypełnionego przyjęcia.");
    // Never true for a prescription coupon, so none of the three checks below touches one.
    const bool noDiagnosis = form.Input("rozp").IsBlank() && form.dataKind_ != u"R";
    // With no diagnosis, a realised visit is refused here unless r_wizyty is "P", an order is
    // refused by the next line, and a realised "P" visit only gets the question at the end.
    form.Refuse(noDiagnosis && IsRealisation() && form.Field("r_wizyty") != "P", "rozp", "Brak rozpoznania.");
    form.Refuse(noDiagnosis && !IsRealisation(), "rozp", "Brak rozpoznania.");
    form.AskIf(noDiagnosis && IsRealisation() && form.Field("r_wizyty") == "P", "rozp",
               "Pacjent nie ma wprowadzonego rozpoznania.\r\nCzy na pewno chcesz zatwierdzić dane?");
}

/// A prescription or a referral of the coupon: who ordered it, when and where.
void VisitPages::ValidateOrder()
{
    auto& form = form_;
    // The date comes first because the lifetime check below works with it.
    form.Require("data_zlec", "Należy podać Datę zlecenia.");
    const auto lifetime =
        TPF_Pacjent_FunDod::CheckVisitDatesInLifetime(form.patient_.AsInt(), {form.Input("data_zlec").AsDate()});
    form.Refuse(!lifetime.passed, "data_zlec", lifetime.message);
    form.Require("zlecajacy_uzy", "Należy podać Zlecającego.");
    // The question also appears when the ordering person has no row in lekarz at all. The person
    // is matched by kod_uz_dbap here, while ValidateRealisation matches its zlecajacy by
    // id_lekarza.
    form.AskIf(!db::Exists(R"sql(SELECT 1 FROM lekarz WHERE nr_prawa_zawodu IS NOT NULL AND kod_uz_dbap = :0)sql",
                           form.Input("zlecajacy_uzy")),
               "zlecajacy_uzy", "Personel zlecający nie posiada numeru prawa wyk. zawodu.\n\rCzy chcesz kontynuować?");
    form.Require("jos_zlec", "Należy podać Kom. zlecającą");
    // Only a referral carries the resort codes. Both check functions return an empty text for a
    // good code and the message to show otherwise.
    if (form.dataKind_ == u"Z") {
        const QString part8 = ValidateResortCodePart8(form.Input("kodres8").AsString());
        form.Refuse(!part8.isEmpty(), "kodres8", part8);
        const QString part7 = ValidateResortCodePart7(form.Input("kodres7").AsString());
        form.Refuse(!part7.isEmpty(), "kodres7", part7);
    }
}

void VisitPages::ValidateRealisation()
{
    auto& form = form_;
    const int patient = form.patient_.AsInt();
    form.Require("id_lek_prow", "Brak lekarza realizującego wizytę.");
    // Required before it is read, since everything below is measured from the start.
    form.Require("dt_od", "Brak daty rozpoczęcia wizyty.");
    const QDateTime start = form.Field("dt_od").AsDateTime();
    // A missing end counts as the start for now, so the lifetime check can run on both dates
    // before the end is demanded two steps later.
    const QDateTime end = form.Field("dt_opi_do").IsBlank() ? start : form.Field("dt_opi_do").AsDateTime();
    const auto lifetime = TPF_Pacjent_FunDod::CheckVisitDatesInLifetime(patient, {start.date(), end.date()});
    form.Refuse(!lifetime.passed, "dt_od", lifetime.message);
    form.Require("dt_opi_do", "Brak daty zakończenia wizyty.");
    // Any time of today passes, and tomorrow from its first minute does not.
    form.Refuse(kBlockFutureVisits() && end >= Today().addDays(1).startOfDay(), "dt_opi_do",
                "Data zakończenia wizyty nie może być większa od daty bieżącej.");
    // The start is cut to midnight, so only days are compared. A start on 5 May at 14:00 with an
    // end on 5 May at 00:00 passes, while an end on 4 May is refused.
    form.Refuse(start.date().startOfDay() > end, "dt_od",
                "Data rozpoczęcia wizyty nie może być większa od daty zakończenia.");
    form.Require("tryb_przyj_amb", "Brak trybu przyjęcia.");
    // A blank r_wizyty also differs from "P", so with mode "0" this message comes before the one
    // about the empty field.
    form.Refuse(form.Field("tryb_przyj_amb") == "0" && form.Field("r_wizyty") != "P", "tryb_przyj_amb",
                "Błędny tryb przyjęcia. Wybrany tryb przyjęcia dostępny tylko dla wizyt POZ.");
    form.Require("r_wizyty", "Pole Wizyta nie może być puste.");
    form.Require("idk_jos", "Pole Kom. real. nie może być puste.");
    form.Require("kod_swiadcz", "Pole Kod świadcz. nie może być puste.");
    form.Require("kod_swiadcz_wersja", "Pole Wersja nie może być puste.");
    const QString entitlement = form.Field("uprawnienia_po").AsString();
    // Only a sex recorded as "M" is refused; a patient whose sex is not known passes.
    form.Refuse(entitlement == u"31C" && TPF_RozlNfz_FunDod::GetPatientSex(patient) == u"M", "uprawnienia_po",
                "Wybrane uprawnienie dotyczy tylko kobiet.");
    // The age is taken on the day the visit starts, not today, so a visit entered late is judged
    // by its own date.
    form.Refuse(entitlement == u"31D" && TPF_RozlNfz_FunDod::GetPatientAge(patient, start.date()) > 18,
                "uprawnienia_po", "Wybrane uprawnienie dotyczy tylko osób do 18 roku życia.");
    if (form.Field("r_wizyty") == "P") {
        form.AskIf(form.Field("umowa_nr_nfz").IsBlank(), "umowa_nr_nfz",
                   "Nie podano numeru umowy POZ.\r\nCzy na pewno zatwierdzić dane?");
        // The contract year is that of the end day, as umowa_rok is for a position pasted from a
        // template. A visit from 30 December 2024 to 2 January 2025 must have its contract in
        // 2025. A blank number has already been asked about and is not looked up.
        const QString year = QString::number(end.date().year());
        form.Refuse(!form.Field("umowa_nr_nfz").IsBlank() &&
                        !db::Exists(R"sql(SELECT 1 FROM ps_umowy WHERE umowa_rok = :0 AND umowa_nr = :1)sql", year,
                                    form.Field("umowa_nr_nfz")),
                    "umowa_nr_nfz", "Obecna umowa nie występuje w roku rozliczeniowym " + year);
        // Asked only for a visit not yet stored, so saving it again does not repeat the question.
        // The declaration must cover the start day.
        form.AskIf(form.Field("id_opi").IsBlank() && !TPF_Dekl_FunDod::HasDeclarationOnDate(patient, start.date()),
                   "Pacjent nie ma wprowadzonych deklaracji POZ.\r\nCzy na pewno zatwierdzić dane przed złożeniem "
                   "deklaracji pacjenta?");
    }
    const QString admission = form.Field("tryb_przyj_skier").AsString();
    // Admission "S" is the one kind for which the ordering data is checked here.
    if (admission == u"S") {
        form.Require("typ_zlec", "Należy podać typ zlecenia.");
        form.Require("inst_zlec", "Należy podać instytucję zlecającą.");
        form.Require("data_zlec", "Należy podać datę zlecenia.");
        // Read only after the requirement above, so the comparisons below have a date to work
        // with.
        const QDate ordered = form.Input("data_zlec").AsDate();
        const auto orderLifetime = TPF_Pacjent_FunDod::CheckVisitDatesInLifetime(patient, {ordered});
        form.Refuse(!orderLifetime.passed, "data_zlec", orderLifetime.message);
        const QDate born = TPF_RozlNfz_FunDod::GetPatientBasicData(patient).birthDate;
        // An unknown birth date raises no question.
        form.AskIf(born.isValid() && ordered < born, "data_zlec",
                   "Data zlecenia nie może być mniejsza od daty urodzenia pacjenta.\n\rCzy chcesz kontynuować?");
        form.AskIf(!db::Exists(R"sql(SELECT 1 FROM lekarz WHERE nr_prawa_zawodu IS NOT NULL AND id_lekarza = :0)sql",
                               form.Input("zlecajacy")),
                   "zlecajacy", "Personel zlecający nie posiada numeru prawa wyk. zawodu.\n\rCzy chcesz kontynuować?");
        // An order given on the very day the visit starts is accepted.
        form.Refuse(ordered > start.date(), "data_zlec",
                    "Pole data zlecenia musi być mniejsza lub równa dacie realizacji");
        form.Require("zlecajacy", "Należy podać Zlecającego.");
        // The condition is fixed to true because the blank test has already been made. The default
        // is written only if the user agrees to go on, and then passes through the same check as a
        // typed code.
        if (form.Input("kodres7").IsBlank()) {
            form.AskIf(true, "kodres7",
                       "Nie podano Kodu resortowego cz. VII. Czy kontynuować?\r\n(kod zostanie uzupełniony wartością "
                       "000)");
            form.Input("kodres7") = "000";
        }
        const QString part7 = ValidateResortCodePart7(form.Input("kodres7").AsString());
        form.Refuse(!part7.isEmpty(), "kodres7", part7);
    }
    form.Refuse(admission == u"Q" && form.Field("id_opi_skier").IsBlank(), "tryb_przyj_skier",
                "Należy powiązać wizytę ze skierowaniem");
    // Other visits that name this one as their referral lose the link when the save goes through.
    dropReferralLinks_ = false;
    // The link question is put only when a stored visit had "S" and now has something else, and
    // other visits really point to it. Changing "S" to "Q" on a visit that two others name asks;
    // leaving "S", or saving a new visit, does not.
    const ::Field& mode = form.Field("tryb_przyj_skier");
    const int visit = form.Field("id_opi").AsInt();
    if (visit > 0 && mode.OldValue() == "S" && !(mode.Value() == "S") && CountVisitsReferredBy(visit) > 0) {
        if (!TMessageBox::Question("Skierowanie jest powiązane z innymi wizytami.\n\rCzy usunąć te powiązania?"))
            throw Abort();
        // Only noted here, because the later checks can still stop the save. BeforeDetailsSaved
        // does the removal.
        dropReferralLinks_ = true;
    }
}

void VisitPages::ValidateAmbulance()
{
    auto& form = form_;
    // Without an entry there would be no row to check, so the book of the realising unit is
    // assigned first. The reference to the number is taken only after that.
    if (!ambulance_.Active() || ambulance_.IsEmpty())
        AssignAmbulanceBook(form.Field("idk_jos").AsString());
    ::Field& number = ambulance_["ks_rat_nr"];
    // A missing number is caught before the test for a whole one, so that it gets its own message.
    form.Refuse(number.IsNull(), number, "Brak numeru w księdze ratownictwa medycznego.");
    form.Refuse(!IsWhole(number.Value()), number, "Numer w księdze ratownictwa musi być dodatnią liczbą całkowitą.");
    // An entry saved earlier under the same number would find itself in the book and be reported
    // as used. Resaving an entry with number 15 therefore asks nothing, while changing it to 16
    // does if 16 is taken.
    const bool changed = ambulance_.State() == DatasetState::Insert || ambulance_["id_ks_rat_med"].IsBlank() ||
                         !(number.OldValue() == number.Value());
    // The conditions run from left to right, so the book is queried only for a changed number in a
    // book that is not numbered by itself, and the question appears only if the number is used.
    // Yes lets the save go on; No returns the user to the number.
    if (!IsAmbulanceBookNumberedItself() && changed && !ambulance_["idk_ks_rat"].IsBlank() &&
        TKsiega::IsNumberUsed(ambulance_["ks_rat_rok"].AsInt(), number.AsInt(), ambulance_["idk_ks_rat"].AsString()) &&
        !TMessageBox::Question("Numer w księdze ratownictwa jest już wykorzystany.\r\nZostanie nadany pierwszy wolny "
                               "numer.\r\n\r\nKontynuować?",
                               {}, Message::Icon::Warning)) {
        number.FocusControl();
        throw Abort();
    }
    form.Refuse(ambulance_["idk_ks_rat"].IsBlank() || number.IsBlank() || ambulance_["ks_rat_rok"].IsBlank(),
                "Brak wpisu do księgi ratownictwa medycznego");
    // Reports against the ambulance table's own field, so that the fault points to the entry and
    // not to a field of the visit.
    const auto require = [&](const char* field, const char* message) {
        form.Refuse(ambulance_[field].IsBlank(), ambulance_[field], message);
    };
    require("rat_przycz_wyjazdu", "Należy podać przyczynę wyjazdu dla ratownictwa medycznego");
    require("rat_nr_powiadomienia", "Należy wypełnić pole \"nr powiadomienia\" dla ratownictwa medycznego");
    require("rat_kod_zespolu", "Należy wypełnić pole \"kod zespołu\" dla ratownictwa medycznego");
    require("rat_dt_powiadomienia", "Należy wypełnić czas powiadomienia o zdarzeniu dla ratownictwa medycznego");
    require("rat_dt_przekaz_dysp", "Należy wypełnić czas przekazania dyspozycji wyjazdu dla ratownictwa medycznego");
    require("rat_dt_wyjazdu", "Należy wypełnić czas wyjazdu zespołu dla ratownictwa medycznego");
    require("rat_dt_przybycia", "Należy wypełnić czas przybycia dla ratownictwa medycznego");
    require("rat_tryb_zakoncz", "Należy wypełnić tryb zakończenia dla ratownictwa medycznego");
    require("rat_personel_1", "Należy wypełnić czł. zespołu nr 1 dla ratownictwa medycznego");
    require("rat_personel_2", "Należy wypełnić czł. zespołu nr 2 dla ratownictwa medycznego");
    // The third member is optional, so it is compared only when given. The first two are known to
    // be filled by now, so two blanks cannot count as the same person. Crew 7, 9 and none passes;
    // 7, 9 and 9 is refused.
    const Variant first = ambulance_["rat_personel_1"].Value(), second = ambulance_["rat_personel_2"].Value(),
                  third = ambulance_["rat_personel_3"].Value();
    form.Refuse(first == second || (!third.IsBlank() && (third == first || third == second)),
                ambulance_["rat_personel_2"], "W skład grupy ratowniczej muszą wchodzić różne osoby personelu");
}

// Goes through all procedures, despite its name, and stops at the first faulty one.
void VisitPages::ValidateProcedureRow()
{
    const QDate from = VisitStartDay(), to = VisitEndDay();
    for (int index = 0; index < procedures_.RowCount(); ++index) {
        // Moving the cursor makes the faulty row the current one, so the focus set below lands on
        // that procedure.
        procedures_.MoveTo(index);
        const std::optional<QString> fault = ProcedureFault({.code = procedures_["kod_proc"].AsString(),
                                                             .multiplicity = procedures_["krotnosc"].Value(),
                                                             .start = procedures_["dt_wykon"].AsDateTime(),
                                                             .end = procedures_["dt_zakoncz"].AsDateTime()},
                                                            from, to);
        // An empty result means the row is in order. The control goes into the exception together
        // with the message.
        if (fault) {
            form_.Focus("kod_proc", &procedures_.source);
            throw EValidateError(*fault, form_.FindControl("kod_proc", &procedures_.source));
        }
    }
}

void VisitPages::ValidatePositionsInsurance()
{
    Dataset& positions = form_.positions_;
    // Emptied on every check, so that a basis from an earlier run cannot remain when the visit has
    // no positions left to look at.
    firstInsuranceBasis_.clear();
    const QDate from = VisitStartDay(), to = VisitEndDay();
    // The loop below moves the cursor, so the focus goes to the position at fault.
    const auto refuse = [&](const QString& message) {
        form_.Focus("kod_prod", &form_.positions_.source);
        throw EValidateError(message, form_.FindControl("kod_prod", &form_.positions_.source));
    };
    bool first = true;
    for (int index = 0; index < positions.RowCount(); ++index) {
        positions.MoveTo(index);
        const QString status = positions["status_potw"].AsString();
        // Both conditions are needed to skip a row: a removed position with status "N" is still
        // checked, and so is a "P" or "Z" position that is not removed.
        if (positions["czy_usuniete"] == "1" && (status == u"P" || status == u"Z"))
            continue;
        // Both end days count as inside. In a visit from 3 to 5 March, a position from 5 to 6
        // March is refused.
        const auto inVisit = [&](QDate day) { return day >= from && day <= to; };
        form_.Refuse(!inVisit(positions["data_od"].AsDate()) || !inVisit(positions["data_do"].AsDate()), "dt_od",
                     "Daty realizacji pozycji rozliczeniowych wykraczają poza czas realizacji wizyty.");
        const QString basis = positions["podst_ubezp"].AsString();
        if (basis.isEmpty())
            refuse("Brak podstawy ubezpieczenia pozycji rozliczeniowej.");
        // Basis "UE" must name its document and basis "N" its decision; other bases need neither.
        if ((basis == u"UE" && positions["dok_ue_podst_re"].IsNull()) ||
            (basis == u"N" && positions["id_dec"].IsNull()))
            refuse("Brak dokumentu uprawniającego do świadczeń \n\rdla określonej podstawy ubezpieczenia pozycji "
                   "rozliczeniowej.");
        if (positions["kod_kasa_ch"].IsBlank())
            refuse("Brak określonego ubezpieczyciela pozycji rozliczeniowej.");
        // Comparing with the first position is enough: if that one is "UE", any other basis is
        // refused, and if it is not, any "UE" is. Different bases without "UE" among them may
        // stand together. Skipped rows never set the first basis.
        if (first) {
            firstInsuranceBasis_ = basis;
            first = false;
        } else if (basis != firstInsuranceBasis_ && (basis == u"UE" || firstInsuranceBasis_ == u"UE"))
            form_.Refuse(true, "Istnieją nieskorygowane pozycje rozliczeniowe na różnych podstawach ubezpieczenia");
    }
}

/// Both groups of rules run, once for the whole visit. Any hard result stops the save with the first one's message;
/// only warnings are asked about, all at once.
void VisitPages::RunRules()
{
    // A prescription or referral order has no rules to run.
    if (!IsRealisation())
        return;
    TWalidacja settlement("rozliczenia");
    // The diagnoses live in the form's inputs rather than in the main table, so the rules get that
    // dataset for them.
    Dataset& diagnoses = *form_.Inputs().GetDataset();
    // Positions and procedures are added both by name and as walked tables; the visit, the
    // diagnoses and the ambulance entry by name only.
    settlement.Add("opieka", form_.dsetMain)
        .Add("chor_rozp", diagnoses)
        .Add("ps_rozliczenia", form_.positions_)
        .Add("procedury", procedures_)
        .Add("ksiega_rat_med", ambulance_)
        .AddWalked(form_.positions_)
        .AddWalked(procedures_);
    // True for a position that is removed or has status "P" or "Z"; either is enough here, while
    // ValidatePositionsInsurance skips a row only when both hold. The values come from the current
    // row of the positions, not from an argument, and other tables always get false.
    settlement.onValidate = [this](Dataset& dataset) {
        if (&dataset != &form_.positions_)
            return false;
        const QString status = form_.positions_["status_potw"].AsString();
        return form_.positions_["czy_usuniete"] == "1" || status == u"P" || status == u"Z";
    };
    // Narrower than the test above: only the removed mark counts here, so the status "P" or "Z"
    // makes no difference. The row is handed in, so the cursor does not matter.
    settlement.onAggregate = [this](Dataset& dataset, const DataRow& row) {
        return &dataset == &form_.positions_ && row["czy_usuniete"] == "1";
    };
    // Both groups write into the same list, so the user gets one question for all warnings instead
    // of one per group.
    TWalidacjaResults results;
    settlement.ValidateInto(results);
    TWalidacja visit("wizyty");
    visit.Add("opieka", form_.dsetMain).Add("chor_rozp", diagnoses).Add("ksiega_rat_med", ambulance_);
    visit.ValidateInto(results);
    if (results.empty())
        return;
    // The two groups share the visit, the diagnoses and the ambulance entry, so the same result
    // can come up twice and would be shown twice in the question.
    RemoveDuplicates(results);
    // The first hard result in list order supplies the message, and warnings are not shown beside
    // it.
    const auto hard = std::ranges::find_if(results, [](const TWalidacjaResult& result) { return result.IsHard(); });
    if (hard != results.end())
        throw EValidateError(hard->message);
    QString text;
    for (const TWalidacjaResult& result : results)
        text += result.message + "\r\n";
    // The warnings are listed one per line. Answering No stops the save without any further
    // message.
    if (!TMessageBox::Question(text + "\r\nCzy zatwierdzić dane ?"))
        throw Abort();
}

// Relies on Validate having run for the same save, since ValidateRealisation decides there whether
// the referral links go. Both removals need an id above 0, as a new visit has neither links nor an
// entry to remove.
void VisitPages::BeforeDetailsSaved()
{
    const int visit = form_.Field("id_opi").AsInt();
    if (dropReferralLinks_ && visit > 0)
        DropReferralLinks(visit);
    // Reset once used, so that the next save does not act on an old answer.
    dropReferralLinks_ = false;
    // A visit that is no longer of the ambulance kind keeps no entry, whether or not the entry was touched.
    if (!IsAmbulanceVisit() && visit > 0)
        DeleteAmbulanceEntryOfVisit(visit);
    // Refreshes the copy at each save, so F4 in the next visit pastes this one. It also replaces
    // whatever a template had put into copy_.
    CopyVisitData();
}
