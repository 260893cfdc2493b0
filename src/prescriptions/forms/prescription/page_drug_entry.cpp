// The drug being written on the prescriptions page: the panel that a chosen drug fills, its earlier dosages and
// administrations, and adding it to a prescription.
#include "prescriptions/forms/prescription/page_parts.h"

#include "data/db.h"
#include "platform/ui/leaving.h"
#include "platform/values/format.h"
#include "prescriptions/logic/drug_lines.h"

using namespace prescriptions_page;

namespace {

// Count and amount appear only when both are positive: 2, 1 and "tabl." give "2 x po 1 tabl.".
// Otherwise the unit stands alone, and trimming drops the space before it.
QString DosageCaption(const TLek::TUzyteDawk& dosage)
{
    QString text;
    if (dosage.czestosc > 0 && dosage.ilosc > 0)
        text = Format("%d x po %s", dosage.czestosc, FormatNumber(dosage.ilosc, "0.####"));
    return (text + " " + dosage.jednostka).trimmed();
}

QString AdministrationCaption(const TLek::TUzytePodanie& administration)
{
    QString text = administration.sposob;
    if (!administration.czas.isEmpty())
        text += " | " + administration.czas;
    return text.trimmed();
}

// Zero and negative numbers mean "not given" here, so the field is left empty instead of showing
// 0.
Variant PositiveOrNull(int value)
{
    return value > 0 ? Variant(value) : Variant::Null();
}

} // namespace

// picked_ must be set before FillPanel runs, because filling may call UseDosage, which reads
// picked_ and not the argument. With three earlier dosages and five items, items 0 to 2 get
// captions and the other two are left as they were.
void TfGabinetRecepty::DrugChosen(const TLek& drug)
{
    picked_ = drug;
    FillPanel(*picked_);
    for (size_t item = 0; item < dosageItems_.size(); ++item)
        if (item < drug.usedDosages.size())
            dosageItems_[item]->Named(DosageCaption(drug.usedDosages[item]));
    for (size_t item = 0; item < administrationItems_.size(); ++item)
        if (item < drug.usedAdministrations.size())
            administrationItems_[item]->Named(AdministrationCaption(drug.usedAdministrations[item]));
}

void TfGabinetRecepty::ClearPanel()
{
    for (const char* field : {"nazwa", "opakowanie", "sklad", "liczba_opak", "ilosc_w_opak", "jedn_w_opak",
                              "ilosc_slownie", "dawkowanie_czestosc", "dawkowanie_ilosc", "dawkowanie_jednostka",
                              "podanie_sposob", "podanie_czas", "zalecenia", "odplatnosc"})
        Input(field) = Variant::Null();
    for (const char* flag : {"czy_lek_staly", "czy_osobna_rec", "czy_cito", "czy_nie_zamieniac"})
        Input(flag) = false;
}

void TfGabinetRecepty::FillPanel(const TLek& drug)
{
    // Clearing first matters: a compounded drug returns early below, and the dosage amount and the
    // amount in words are written only when the drug has them. Without it the previous drug's
    // values would stay in the panel.
    ClearPanel();
    Input("czy_lek_staly") = drug.czy_lek_staly;
    Input("nazwa") = drug.czy_recepturowy ? drug.nazwa : drug.FullName();
    Input("podanie_czas") = drug.podanie_czas;
    Input("podanie_sposob") = drug.podanie_sposob;
    // An earlier administration is taken over only when the drug brings neither time nor manner
    // and there is exactly one to take; with two or more the choice is left to the user.
    if (drug.podanie_czas.isEmpty() && drug.podanie_sposob.isEmpty() && drug.usedAdministrations.size() == 1) {
        Input("podanie_czas") = drug.usedAdministrations[0].czas;
        Input("podanie_sposob") = drug.usedAdministrations[0].sposob;
    }
    // A compounded drug shows its composition; the package, dosage, payment and recommendation
    // fields stay cleared.
    if (drug.czy_recepturowy) {
        Input("sklad") = drug.opis;
        return;
    }
    Input("czy_cito") = drug.czy_cito;
    Input("czy_nie_zamieniac") = drug.czy_nie_zamieniac;
    Input("czy_osobna_rec") = drug.czy_osobna_rec;
    Input("liczba_opak") = drug.liczba_opak;
    Input("opakowanie") = drug.opakowanie;
    Input("zalecenia") = drug.zalecenia;
    Input("odplatnosc") = drug.odplatnosc.isEmpty() ? QString("PP") : drug.odplatnosc;
    Input("dawkowanie_jednostka") = drug.dawkowanie_jednostka;
    Input("dawkowanie_czestosc") = PositiveOrNull(drug.dawkowanie_czestosc);
    if (drug.dawkowanie_ilosc > 0)
        Input("dawkowanie_ilosc") = drug.dawkowanie_ilosc;
    const bool noDosage =
        drug.dawkowanie_czestosc <= 0 && drug.dawkowanie_ilosc <= 0 && drug.dawkowanie_jednostka.isEmpty();
    // The same rule as for administrations: one earlier dosage is filled in, and only if count,
    // amount and unit are all missing. The test looks at drug but UseDosage reads picked_, so both
    // must be the same drug.
    if (noDosage && drug.usedDosages.size() == 1)
        UseDosage(0);
    // The package capacity stands in for a missing amount: amount 0 and capacity 30 give 30, and 0
    // with 0 leaves the field empty.
    Input("ilosc_w_opak") = PositiveOrNull(drug.ilosc_w_opak >= 1 ? drug.ilosc_w_opak : drug.pojemnosc_opak);
    Input("jedn_w_opak") = drug.jedn_w_opak.isEmpty() ? drug.jednostka : drug.jedn_w_opak;
    if (!drug.ilosc_slownie.isEmpty())
        Input("ilosc_slownie") = drug.ilosc_slownie;
}

void TfGabinetRecepty::UseDosage(int index)
{
    // Needs a picked drug; at() throws if the index is beyond its earlier dosages. All three
    // fields are overwritten, so a part missing from the dosage clears what was typed.
    const TLek::TUzyteDawk& dosage = picked_->usedDosages.at(size_t(index));
    Input("dawkowanie_czestosc") = PositiveOrNull(dosage.czestosc);
    Input("dawkowanie_ilosc") = dosage.ilosc > 0 ? Variant(dosage.ilosc) : Variant::Null();
    Input("dawkowanie_jednostka") = dosage.jednostka;
}

void TfGabinetRecepty::UseAdministration(int index)
{
    const TLek::TUzytePodanie& administration = picked_->usedAdministrations.at(size_t(index));
    Input("podanie_czas") = administration.czas;
    Input("podanie_sposob") = administration.sposob;
}

void TfGabinetRecepty::FillAmountInWords()
{
    if (!picked_)
        return;
    // Counts and unit come from the panel, as the user may have changed them, while capacity and
    // active substance come from the picked drug. An empty phrase is stored as null and replaces
    // any earlier text.
    const QString words =
        AmountInWords(Input("liczba_opak").AsInt(), Input("ilosc_w_opak").AsInt(), picked_->pojemnosc_opak,
                      Input("jedn_w_opak").AsString(),
                      {picked_->ilosc_subst_czynnej, picked_->jedn_subst_czynnej, picked_->nazwa_subst_czynnej});
    Input("ilosc_slownie") = words.isEmpty() ? Variant::Null() : Variant(words);
}

void TfGabinetRecepty::AddPickedDrug()
{
    // Must precede every reading of the inputs, so that a value still being typed in the focused
    // editor is counted.
    FlushFocusedEditor(this);
    if (!picked_ || !MayAddDrugs())
        return;
    // The panel's values go into a copy; picked_ keeps the drug as it was chosen until the line
    // has been added.
    TLek drug = *picked_;
    // For a compounded drug FillPanel left these fields empty, so they are neither checked nor
    // read back; reading them would replace the drug's own values with blanks.
    if (!drug.czy_recepturowy) {
        if (const std::optional<LineProblem> problem = CheckDrugLine(
                Input("liczba_opak"), Input("ilosc_w_opak"), Input("jedn_w_opak").AsString(), drug.pojemnosc_opak,
                Input("dawkowanie_czestosc"), Input("dawkowanie_ilosc"), Input("dawkowanie_jednostka").AsString())) {
            // A doubtful dosage is put to the user as a question; the other kinds of problem are
            // refused.
            if (problem->kind == LineProblem::Kind::DosageQuestion)
                AskIf(true, problem->field, problem->message);
            else
                Refuse(true, problem->field, problem->message);
        }
        drug.czy_cito = Input("czy_cito").AsBool();
        drug.czy_nie_zamieniac = Input("czy_nie_zamieniac").AsBool();
        drug.czy_osobna_rec = Input("czy_osobna_rec").AsBool();
        drug.dawkowanie_czestosc = Input("dawkowanie_czestosc").AsInt();
        drug.dawkowanie_ilosc = Input("dawkowanie_ilosc").AsDecimal();
        drug.dawkowanie_jednostka = Input("dawkowanie_jednostka").AsString();
        drug.ilosc_slownie = Input("ilosc_slownie").AsString();
        drug.ilosc_w_opak = Input("ilosc_w_opak").AsInt();
        drug.jedn_w_opak = Input("jedn_w_opak").AsString();
        drug.liczba_opak = Input("liczba_opak").AsInt();
    }
    drug.czy_lek_staly = Input("czy_lek_staly").AsBool();
    drug.podanie_czas = Input("podanie_czas").AsString();
    drug.podanie_sposob = Input("podanie_sposob").AsString();
    drug.zalecenia = Input("zalecenia").AsString();
    drug.odplatnosc = Input("odplatnosc").AsString();

    // Pending edits in the open tabs are saved before the drug is added and the list reloaded.
    SaveEditor();
    // The id that AddDrug returns, not the one passed in, decides which prescription is reloaded
    // and shown.
    const int prescription = TPF_Recepty_FunDod::AddDrug(PageContext(), drug, CurrentPrescription());
    // With picked_ empty, adding again does nothing until another drug is chosen.
    picked_.reset();
    ClearPanel();
    ReloadList(prescription);
    ShowPrescription(prescription);
    // Refreshes only a chooser whose list the new line can affect: the chronic and compounded ones
    // if the drug is of that kind, the preferred and history ones after each drug. Pharmindex and
    // Bazyl are left alone.
    if ((drug.czy_lek_staly && source_ == kChronic) || (drug.czy_recepturowy && source_ == kCompounded) ||
        source_ == kPreferred || source_ == kHistory)
        RefreshChooser(true);
}

// Adds several drugs straight from a chooser, past the panel: no line check runs here, and a drug
// already picked stays in the panel.
void TfGabinetRecepty::DrugsChosen(const std::vector<TLek>& drugs)
{
    // The same test as for one drug: without a visit nobody writes in another's name.
    if (drugs.empty() || !MayAddDrugs())
        return;
    SaveEditor();
    int prescription = CurrentPrescription();
    // Each drug goes to the prescription returned for the one before it. One transaction covers
    // them all, so if the third of three throws, the first two are not kept either.
    db::InTransaction([&] {
        for (const TLek& drug : drugs)
            prescription = TPF_Recepty_FunDod::AddDrug(PageContext(), drug, prescription);
    });
    ReloadList(prescription);
    ShowPrescription(prescription);
    RefreshChooser();
}
