/*
 * Shows the searchable list of patients and hands the chosen ones to other activities. Build sets
 * up a query fetched on demand, its filters and the grid; everything after that tries not to read
 * the whole table. To stand on a given patient the form searches the rows already fetched, then
 * reloads, and at last filters by his name. A choice goes through ReturnSelection, which fills the
 * running activity's output before the form closes. Deletion asks first, then removes the row and
 * refreshes the list.
 */
#include "patients/forms/register/patient_register.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "patients/logic/address.h"
#include "patients/logic/age.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/theme.h"
#include "platform/values/format.h"

using namespace ui;
using namespace TPF_Pacjent_FunDod;

namespace {

// These codes repeat those in PatientRegisterActivities and must change together with them;
// otherwise the new-patient calls are disabled on an empty list and activating a row runs the
// wrong call.
constexpr int kNewPatient = 1202;
constexpr int kPatientData = 1203;
constexpr int kNewPatientToChoose = 1204;

/// The range on the index's own expression lets the server start in the middle of the sorted index and walk it in
/// name order: nothing sorts above U+FFFF in the collation, so the range holds every name with that beginning, and the
/// server estimates it. The exact beginning is then checked in a form the server counts as keeping nearly every row: as
/// a plain LIKE it would multiply the two, expect a few dozen names where thousands begin so, and sort them all.
constexpr auto kSurnameBegins =
    R"frag(upper(nazwisko) >= upper('#nazwisko#') AND upper(nazwisko) < upper('#nazwisko#') || chr(65535)
       AND CASE WHEN upper(nazwisko) LIKE upper('#nazwisko#') || '%' THEN 1 ELSE 0 END <> 0)frag";

QString AgeOf(const DataRow& row)
{
    return FormatAge(row["data_ur"].AsDate(), row["data_zgonu"].AsDate());
}

bool IsGone(const DataRow& row)
{
    return row["data_zgonu"].HasValue() || row["czy_archiwalny"].AsBool();
}

} // namespace

void TfPacjenciKartoteka::Build()
{
    SetCaption("Kartoteka pacjentów");
    // Rows arrive in portions, so the order must be complete: id_pac settles the place of
    // namesakes. The sort on upper(nazwisko) matches the expression in kSurnameBegins. The word
    // after -- is where the filter's conditions go; left alone it is a plain SQL comment.
    Query(R"sql(
        SELECT id_pac, nazwisko, imiona, pesel, id_dodatkowy, data_ur, data_zgonu, czy_archiwalny, telefon,
               ulica, nr_domu, nr_lokalu, kod_poczt, miasto
          FROM pacjent --WHERE_PHRASE
         ORDER BY upper(nazwisko), upper(imiona), id_pac)sql")
        .FetchOnDemand();
    Selects({"pacjent/id_pac", "pacjent/nazwisko", "pacjent/imiona", "pacjent/pesel", "pacjent/id_dodatkowy"});
    datamgrMain.onDeleteData = [this] { DeletePatient(); };

    filterOnTop = true;
    // Typing "kow" as the surname asks for names from "KOW" up to "KOW" followed by the highest
    // character, so "Kowal" and "KOWALSKA" are both found. FilterByNameOf and GetSelectionData use
    // these filter names too.
    SetFilter(Row{"Nazwisko:", Text{"nazwisko"}.Where(kSurnameBegins).Stretch(3), "Imię:",
                  Text{"_U_imiona__LIKE"}.Stretch(2), "PESEL:", Text{"pesel__LIKE"}.Digits().MaxLength(11).Width(13),
                  "Id dodatkowy:", Text{"id_dodatkowy__EQ"}.Width(10)});

    // Age and address are worked out from the row, so data_zgonu and the address columns must stay
    // in the query although the grid has no columns for them.
    Grid patients{
        {"nazwisko", 22, "Nazwisko"},
        {"imiona", 18, "Imiona"},
        {"pesel", 13, "PESEL"},
        {"data_ur", 11, "Data ur."},
        Col{"wiek", 6, "Wiek"}.Text(AgeOf).Right(),
        Col{"adres", 42, "Adres"}.Text([](const DataRow& row) { return FormatAddress(Address::Of(row)); }),
        {"telefon", 14, "Telefon"},
        {"id_dodatkowy", 9, "Id dod."},
    };
    SetContent(patients.As(grid_)
                   .Proportional()
                   .MultiSelect()
                   .Tint(theme::kDisabledText, IsGone)
                   .WhenEmpty("Nie znaleziono pacjenta.")
                   .OnActivate([this] { ActivateRow(); }));
    // Lets the user go from typing a filter straight into the list with one key.
    AddAction("Przejdź do listy", [this] { FocusControl(*grid_); }).Shortcut("Down");
}

void TfPacjenciKartoteka::IntActInitiateExecute()
{
    ActChoice.VisibleWhen([this] { return IsSelectMode(); }).EnabledWhen([this] { return IsSelectMode(); });
}

void TfPacjenciKartoteka::AfterStart()
{
    // The fetched rows are tried first, which spares a reload when the patient is already there. A
    // key that is not positive is ignored.
    if (const int patient = GetKeyValue(0).AsInt(); patient > 0 && !LocateAmongFetched(patient))
        RefreshAndLocate("id_pac", {patient});
}

std::vector<int> TfPacjenciKartoteka::SelectedPatients() const
{
    std::vector<int> patients;
    for (const Bookmark row : grid_->SelectedRows())
        patients.push_back(DataRow(dsetMain, row)["id_pac"].AsInt());
    // The current row stands in only when nothing is marked. With an empty list the result is
    // empty too.
    if (patients.empty() && HasRow())
        patients.push_back(Field("id_pac").AsInt());
    return patients;
}

TStructuredData TfPacjenciKartoteka::GetSelectionData()
{
    TStructuredData records = TStructuredData::CreateList("records");
    for (const int patient : SelectedPatients())
        records.AddChild(TStructuredData::CreateRecord("pacjent", {{"id_pac", patient}}));

    TStructuredData selection = TfABFDSetsBrw::GetSelectionData();
    selection.AddChild(std::move(records));
    // The PESEL typed in the filter is passed on even when it found nobody.
    return selection.Put("pesel", qbldrMain["pesel__LIKE"]);
}

void TfPacjenciKartoteka::ReturnSelection(Then then)
{
    if (TBryRunningActivity* activity = Flow().CurrentActivity())
        activity->output = GetSelectionData();
    // Holds the current row alone, while the activity's output lists all the marked ones.
    resultValue = Field("id_pac");
    // The base method is named explicitly: this class's own ActChoiceExecute calls ReturnSelection
    // and would recurse without end.
    if (then == Then::Close)
        TfABFDSetsBrw::ActChoiceExecute();
}

bool TfPacjenciKartoteka::IsActivityCallEnabled(int code)
{
    // A new patient can be entered while the list is empty, which is just when a search has
    // failed. Other calls need the base's consent and, unless standard, a row.
    if (code == kNewPatient || code == kNewPatientToChoose)
        return true;
    return TfABFDSetsBrw::IsActivityCallEnabled(code) && (HasRow() || call::IsStandard(code));
}

void TfPacjenciKartoteka::ActivateRow()
{
    Flow().RunCallable(IsSelectMode() ? call::kChoice : kPatientData, this);
}

// Reloads from the top and looks among the first rows; failing that, narrows the list to the
// patient's name and lets the base find him there. The key field's name is ignored, so values must
// begin with an id_pac.
bool TfPacjenciKartoteka::RefreshAndLocate(const QString&, const std::vector<Variant>& values)
{
    const int patient = values.at(0).AsInt();
    RefreshData(Position::Reset);
    if (LocateAmongFetched(patient))
        return true;
    FilterByNameOf(patient);
    return TfABFDSetsBrw::RefreshAndLocate("id_pac", {patient});
}

// Goes by index over the rows already in memory and moves the cursor only on a match, so a failed
// search leaves the current row as it was.
bool TfPacjenciKartoteka::LocateAmongFetched(int patient)
{
    for (int index = 0; index < dsetMain.RowCount(); ++index) {
        if (dsetMain.RowAt(index)["id_pac"] == patient) {
            dsetMain.MoveTo(index);
            return true;
        }
    }
    return false;
}

void TfPacjenciKartoteka::FilterByNameOf(int patient)
{
    // Read from the database because the patient is not among the fetched rows. If he no longer
    // exists, the error comes before the user's filter is cleared.
    const auto name = db::FirstRow(R"sql(SELECT nazwisko, imiona FROM pacjent WHERE id_pac = :0)sql", patient);
    if (!name)
        throw Error("Nie znaleziono pacjenta.");
    // Cleared first, since a remaining condition such as another PESEL could hide the patient.
    ActFilterClearExecute();
    Filter("nazwisko") = (*name)["nazwisko"];
    Filter("_U_imiona__LIKE") = (*name)["imiona"];
    ApplyFilter();
}

void TfPacjenciKartoteka::ConfirmDelete()
{
    // The right is checked before the question, so a user without it is not asked to confirm what
    // he may not do.
    Rights().Require({Right::ChangePatients});
    if (!TMessageBox::ConfirmWarning(
            Format("Czy usunąć z kartoteki pacjenta %s %s?", Field("nazwisko"), Field("imiona"))))
        throw Abort();
}

void TfPacjenciKartoteka::DeletePatient()
{
    // A patient whom other records refer to is kept, and the user is told why. The cached table is
    // invalidated and the list refreshed only after a successful delete.
    if (!db::UnlessReferenced(
            [this] { db::Execute(R"sql(DELETE FROM pacjent WHERE id_pac = :0)sql", Field("id_pac")); }))
        throw Error("Nie można usunąć pacjenta, który ma wizyty, rezerwacje, deklaracje lub dokumenty.");
    Slu().InvalidateTable("pacjent");
    PostRefresh();
}
