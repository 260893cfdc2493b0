/*
 * Collects the unit, contract, doctor and count for a pile of blank prescriptions and sends them
 * down one of two printing routes, chosen by a setting. The fields start from the defaults of the
 * logged-in doctor or, for other users, from the last choices. Changing the doctor may change the
 * unit and contract, the unit narrows the contract list, and both doctor and unit decide how many
 * free numbers are shown.
 */
#include "prescriptions/forms/blanks/blank_prescriptions.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "data/settings/staff_defaults.h"
#include "data/users.h"
#include "dictionaries/controls/words.h"
#include "office/logic/prescription_numbers.h"
#include "patients/logic/coupon_settings.h"
#include "platform/ui/layout.h"
#include "platform/ui/leaving.h"
#include "prescriptions/prints/coupons/coupon_engine.h"
#include "prescriptions/prints/print_runs.h"

using namespace ui;

namespace {

// The field itself accepts up to 999, so 101 can be typed and is refused only in Print. The
// message there spells the limit out and has to change with it.
constexpr int kMostPrescriptions = 100;

constexpr Switch IsPrintPatientByDefault{"ORGANIZACJA.RECEPTA\\DRUKUJ_DANE_PACJENTA", "SX"};
constexpr TextSetting GetLastUnit{"ORGANIZACJA.RECEPTA\\PORADNIA", "U"};
constexpr TextSetting GetLastContract{"ORGANIZACJA.RECEPTA\\UMOWA", "U"};
constexpr TextSetting GetLastDoctor{"ORGANIZACJA.RECEPTA\\LEKARZ", "U"};
// Stored for the user, but read from the installation's scope.
constexpr TextSetting GetLastCount{"ORGANIZACJA.RECEPTA\\ILOSC", "X"};

QString WorkYear()
{
    return QString::number(AppCtxGeneral().GetWorkYear());
}

} // namespace

void TfReceptyWydruk::Build()
{
    SetCaption("Wydruk pustych recept");
    const QString patient = db::Scalar<QString>(
        R"sql(SELECT nazwisko || ' ' || imiona FROM pacjent WHERE id_pac = :0)sql", GetKeyValue(0).AsInt());
    Action& print = AddAction("Drukuj", [this] { Print(); }).Icon("document-print").EnabledWhen([this] {
        return !Input("poradnia").IsBlank() && !Input("lekarz").IsBlank();
    });
    // The contract list is bound to contracts_ here; UnitChanged and DoctorChanged use that
    // pointer unchecked, so they need Build to have run.
    SetContent(Form{
        {"Pacjent:", Label{patient.isEmpty() ? QString("??") : patient}.Bold()},
        {"Poradnia:", Combo{"poradnia", "QOLT&JOS"}.Params(WorkYear()).OnChange([this] { UnitChanged(); })},
        {"Umowa:", Combo{"umowa", "QOLT&PS_UMOWY^JOS"}.AllowEmpty().As(contracts_)},
        {"Lekarz:", Combo{"lekarz", "QOLT&LEKARZ"}.OnChange([this] { DoctorChanged(); })},
        {"Liczba wolnych numerów recept w puli:", Label{[this] { return QString::number(free_); }}},
        {"Liczba recept do wydruku:", Number{"liczba"}.Max(999).Width(4).Spin()},
        {"", Check{"drukuj_pacjenta", "Drukuj dane pacjenta"}},
        {"", Check{"bez_numerow", "Recepty bez numerów"}},
    }
                   .Source(Inputs()));
    SetButtons(Row{Spacer{}, Button{print}.Primary().Default(), Button{"Wyjście (Alt-F4)", ModalResult::Cancel}.Cancels()});
}

void TfReceptyWydruk::IntActInitiateExecute()
{
    Input("drukuj_pacjenta") = IsPrintPatientByDefault();
    Input("liczba") = 1;
    // Finds the doctor's record that belongs to the logged-in user; 0 means that the user has
    // none.
    const int doctor = db::Scalar<int>(R"sql(
        SELECT id_lekarza FROM lekarz WHERE kod_uz_dbap = :0 AND r_personelu = '11')sql",
                                       AppCtxGeneral().GetUserId());
    if (doctor != 0) {
        Input("lekarz") = doctor;
        const TParDomPers defaults = TPF_SysAdmin_FunDod::LoadStaffDefaults(doctor);
        if (!defaults.Jos.isEmpty())
            Input("poradnia") = defaults.Jos;
        // Called before the contract is filled in, so that the list is already narrowed to the
        // unit.
        UnitChanged();
        if (!defaults.UmowaNr.isEmpty())
            Input("umowa") = defaults.UmowaNr;
    } else {
        Input("poradnia") = GetLastUnit();
        UnitChanged();
        Input("umowa") = GetLastContract();
        Input("lekarz") = GetLastDoctor();
        // A missing or unreadable setting converts to 0, and the field then keeps the 1 set above.
        if (const int count = GetLastCount().toInt(); count > 0)
            Input("liczba") = count;
    }
    Input("bez_numerow") = TPF_SysAdmin_FunDod::IsRxWithoutNumber();
    // Counted once more because UnitChanged, in the branch of the last choices, ran before the
    // doctor was filled in.
    CountFreeNumbers();
}

void TfReceptyWydruk::UnitChanged()
{
    contracts_->SetParams({.par1 = WorkYear(), .par3 = Input("poradnia").AsString()});
    CountFreeNumbers();
}

void TfReceptyWydruk::DoctorChanged()
{
    if (!Input("lekarz").IsBlank()) {
        const TParDomPers defaults = TPF_SysAdmin_FunDod::LoadStaffDefaults(Input("lekarz").AsInt());
        if (!defaults.Jos.isEmpty()) {
            // An empty default leaves the present choice standing. The list gets the same
            // parameters as in UnitChanged, without its count, which follows below anyway.
            Input("poradnia") = defaults.Jos;
            contracts_->SetParams({.par1 = WorkYear(), .par3 = defaults.Jos});
        }
        if (!defaults.UmowaNr.isEmpty())
            Input("umowa") = defaults.UmowaNr;
    }
    CountFreeNumbers();
}

void TfReceptyWydruk::CountFreeNumbers()
{
    // The pool is looked up by user account, not by the doctor's id, hence the translation.
    // Without a doctor, an account or a unit the count shown is 0.
    const int user = Input("lekarz").IsBlank() ? 0 : UserIdOfDoctor(Input("lekarz").AsInt());
    const QString unit = Input("poradnia").AsString();
    free_ = user > 0 && !unit.isEmpty() ? TPulaRecept::CountFreeNumbers(user, unit) : 0;
}

void TfReceptyWydruk::Print()
{
    // Text still being typed in the focused field has to reach the inputs before they are read.
    FlushFocusedEditor(this);
    const QString unit = Input("poradnia").AsString();
    if (unit.isEmpty())
        throw Error("Nie wybrano komórki JOS (poradni).");
    if (Input("lekarz").IsBlank())
        throw Error("Nie wybrano lekarza.");
    const int count = Input("liczba").AsInt();
    if (count < 1 || count > kMostPrescriptions)
        throw Error("Liczba recept musi się zawierać w zakresie od 1 do 100");
    // With the box unticked 0 goes to either printing route in place of the patient.
    const int patient = Input("drukuj_pacjenta").AsBool() ? GetKeyValue(0).AsInt() : 0;
    const int doctor = Input("lekarz").AsInt();
    const QString contract = Input("umowa").AsString();
    const bool withoutNumbers = Input("bez_numerow").AsBool();
    // Only the coupon route stores the choices here for next time; the other leaves the stored
    // values as they were.
    if (TPF_SysAdmin_FunDod::IsRxPrintOnCoupon()) {
        const TKuponUstawienia settings(CouponKind::Plain);
        TDrukKuponow engine(settings, true);
        engine.SetSource('P');
        engine.UnitId = unit;
        engine.DoctorId = doctor;
        engine.ContractNumber = contract;
        engine.PatientId = patient;
        // Without numbers nothing is taken from the pool or registered to the patient.
        engine.WithoutNumbers = withoutNumbers;
        engine.Print(count);
        GetLastUnit.Save(unit);
        GetLastContract.Save(contract);
        GetLastDoctor.Save(QString::number(doctor));
        WriteSetting(GetLastCount.key, 'U', count);
    } else {
        TrRecepta::PrintBlankPrescriptions(count, patient, withoutNumbers, contract, doctor, unit);
    }
    // Reached only when printing raised nothing, so after an error the dialog stays open with its
    // values.
    Close(ModalResult::Ok);
}
