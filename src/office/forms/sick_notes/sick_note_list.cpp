/*
 * Lists the sick notes of all patients and lets the user view, mark or print the current one.
 * Build sets up the query, the filter, the actions and the grid; the overrides give the filter its
 * starting values and clear it. Viewing and printing choose their class through TfZwolnienieBase
 * by the edition stored in the row. Marking and printing change the stored note, so both end by
 * reloading the list and returning to the same note.
 */
#include "office/forms/sick_notes/sick_note_list.h"

#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "forms/reports/report_base.h"
#include "office/forms/sick_notes/sick_note_form.h"
#include "office/forms/sick_notes/sick_note_rules.h"
#include "office/logic/sick_notes.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"

using namespace ui;

void TfListaZwolnien::Build()
{
    SetCaption("Lista zwolnień");
    SetPreferredSize(1280, 560);
    // A payer's NIP on the note itself wins over that of its workplace. Notes without a patient or
    // workplace row stay in the list through the left joins, while one without a matching user is
    // dropped.
    Query(R"sql(
        SELECT p.pesel, z.data_konc, z.data_pocz, z.data_wydruku, z.dt_wyst, z.id_opi, z.id_pac, z.id_zwol_lekar,
               z.l_dni_zwol, z.status, z.wersja_form, concat_ws(' ', p.nazwisko, p.imiona) AS pac_nii,
               concat_ws(' ', u.nazwisko, u.imiona) AS lekarz_nii, coalesce(z.nip_platnika, m.nip) AS nip_platnika
          FROM zwol_lekar z
          JOIN dbap_uzytkownicy u ON u.kod = z.uzy_wyst
          LEFT JOIN pacjent p ON p.id_pac = z.id_pac
          LEFT JOIN miejsca_pracy m ON m.id_miejsca_pracy = z.id_miejsca_pracy
         --WHERE_PHRASE
         ORDER BY z.dt_wyst DESC, upper(p.nazwisko))sql")
        .FetchOnDemand();
    Selects({"pacjent/id_pac", "zwol_lekar/id_zwol_lekar"});

    SetFilter(Fields{
        {"Data wystawienia:", Date{"z.dt_wyst__EQ"}},
        {"Lekarz:", Lookup{"z.uzy_wyst__EQ", "QOLT&UZYTK^PERS"}},
        {"Pacjent:", Text{"p.nazwisko__ILIKE"}},
        Check{"niewypisane", "Niewypisane"}.Where("z.status = 'G'"),
        Check{"niewydrukowane", "Niewydrukowane"}.Where("z.data_wydruku IS NULL"),
    });

    const auto any = [this] { return HasRow(); };
    AddAction("Dane zwolnienia", [this] { ShowNote(); }).Tag(kShow).EnabledWhen(any);
    // Open only while the note still waits to be written out, so a written-out note can't be
    // marked again from here.
    AddAction("Wypisano", [this] { MarkIssued(); }).Tag(kMarkIssued).EnabledWhen([this] {
        return HasRow() && Field("status") == SickNote::kToWriteOut;
    });
    AddAction("Drukuj", [this] { PrintNote(false); }).Tag(kPrint).EnabledWhen(any);
    AddAction("Drukuj dla zakładu", [this] { PrintNote(true); }).Tag(kPrintForEmployer).EnabledWhen(any);

    SetContent(Grid{
        Col{"dt_wyst", 10, "Data~wystawienia"},
        {"lekarz_nii", 16, "Wystawił"},
        {"data_pocz", 10, "Data od"},
        {"data_konc", 10, "Data do"},
        {"l_dni_zwol", 7, "Liczba~dni"},
        {"status", 7, "Do~wypisania"},
        {"pac_nii", 20, "Pacjent"},
        {"pesel", 12, "PESEL"},
        {"nip_platnika", 13, "NIP płatnika"},
        {"data_wydruku", 17, "Data wydruku"},
    }
                   .WhenEmpty("Brak zwolnień spełniających warunki.")
                   .OnActivate([this] { ShowNote(); }));
}

void TfListaZwolnien::IntActInitiateExecute()
{
    // The list starts with today's notes that are neither written out nor printed.
    Filter("z.dt_wyst__EQ") = Today();
    Filter("niewypisane") = true;
    Filter("niewydrukowane") = true;
    ApplyFilter();
}

void TfListaZwolnien::ActFilterClearExecute()
{
    // The two check boxes go back to false explicitly, the value IsFilterSet reads as no
    // condition.
    TfABFDSetsBrw::ActFilterClearExecute();
    Filter("niewypisane") = false;
    Filter("niewydrukowane") = false;
}

bool TfListaZwolnien::IsFilterSet()
{
    return !Filter("z.dt_wyst__EQ").IsNull() || !Filter("z.uzy_wyst__EQ").IsNull() ||
           !Filter("p.nazwisko__ILIKE").IsBlank() || Filter("niewypisane").AsBool() ||
           Filter("niewydrukowane").AsBool();
}

bool TfListaZwolnien::IsActivityCallEnabled(int code)
{
    // This activity needs a row with a patient; other codes are left to the base class.
    if (code == 1203)
        return HasRow() && !Field("id_pac").IsNull();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

void TfListaZwolnien::ShowNote()
{
    if (!HasRow())
        return;
    const TfZwolnienieBase::Factory editor = TfZwolnienieBase::GetZwolnienieFormClass(Field("wersja_form").AsString());
    // The blank test matters because GetZwolnienieFormClass turns an empty edition into the
    // configured one, which would open such a note in a form it wasn't stored for.
    if (!editor || Field("wersja_form").IsBlank())
        return;
    std::unique_ptr<TfZwolnienieBase> form = editor();
    // Parameter 1 makes the editor's Build allow refreshing only and offer a single closing
    // button.
    form->Prepare({.keys = {Field("id_zwol_lekar"), Field("id_opi"), Field("id_pac")},
                   .start = Op::Refresh,
                   .allow = Op::Refresh,
                   .param = 1});
    form->ExecuteModal(Backdrop::Grayed);
}

void TfListaZwolnien::MarkIssued()
{
    if (!TMessageBox::Question("Czy na pewno zmienić status zwolnienia?"))
        return;
    // The id is taken before the reload, which needs it to find the row again.
    const Variant note = Field("id_zwol_lekar");
    TZwolnienie::MarkIssued(note.AsInt());
    RefreshAndLocate("id_zwol_lekar", {note});
}

void TfListaZwolnien::PrintNote(bool forEmployer)
{
    const Variant note = Field("id_zwol_lekar");
    const std::unique_ptr<TqrRapBaseClear> printout =
        TfZwolnienieBase::PrintoutClass(Field("wersja_form").AsString(), forEmployer, note.AsInt());
    // Without a printout for the edition nothing is printed, and the note must not be marked.
    if (!printout)
        return;
    printout->Print();
    TZwolnienie::MarkPrinted(note.AsInt());
    RefreshAndLocate("id_zwol_lekar", {note});
}
