// The two editions of the sick note: the fields, defaults and checks that each adds to the common form.
#include "office/forms/sick_notes/sick_note_form.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/forms/sick_notes/sick_note_rules.h"

using namespace ui;

// --- The first edition

Element TfGabinetZwolnienieV1::EditionFields()
{
    // Choosing a workplace also sets the payer's NIP. While quiet_ is set nothing happens here,
    // which is why ChooseMainWorkplace calls WorkplaceChanged itself after setting the field.
    Field("id_miejsca_pracy").onChange = [this] {
        if (!quiet_)
            WorkplaceChanged();
    };
    // The dictionary and its parameter go together: a note with no id lists workplaces by the
    // patient's id, a stored one by the note's id. Changing one without the other would pass the
    // wrong kind of id.
    const QString workplaces = IsInserting() || !GetSickNoteId().HasValue() ? "QOLT&MIEJSCE_PRACY^PAC"
                                                                         : "QOLT&MIEJSCE_PRACY^ZWOL";
    const QString parameter = !GetSickNoteId().HasValue() ? QString::number(GetPatientId()) : GetSickNoteId().AsString();
    const Form insured{
        {Shown("01. PESEL ubezpieczonego", "pesel"), Shown("02. Imię pierwsze ubezpieczonego", "imie_1")},
        {Shown("03. Nazwisko ubezpieczonego", "nazwisko"), Shown("Ubezpieczony w:", "ubezpieczony_w")},
        {Shown("Inny numer", "rodzaj_dok_pac"), Shown("06. NIP lub seria i numer dokumentu ubezpieczonego", "nr_dok_pac")},
        {Shown("07. Data urodzenia ubezpieczonego", "data_ur")},
        {Shown("24. Kod pocztowy", "kod_poczt"), Shown("25. Miejscowość", "miasto")},
        {Shown("26. Ulica", "ulica"), Row{Shown("27.  Numer domu", "nr_domu"), Shown("28.  Numer lokalu", "nr_lokalu")}},
    };
    const Form note{
        {"08. Niezdolność do pracy od", Date{"data_pocz"}, "09. Niezdolność do pracy do", Date{"data_konc"}},
        {"10. Liczba dni", Number{"l_dni_zwol"}.Range(0, 999).Width(5), "11. Dni w szpitalu",
         Number{"l_dni_w_szpitalu"}.Range(0, 999).Width(5)},
        {"12. Wskazania lekarskie", Combo{"czy_moze_chodzic", "QOLT&ZWOL_ZALECENIA"}.Width(18), "13. Kod niezdolności",
         CheckCombo{"kod_niezd_do_pracy", "QOLT&KOD_NIEZDOLNOSCI"}},
        {"14. Numer\nstatystyczny\nchoroby", Text{"nr_stat_choroby"}.MaxLength(3).Width(5),
         "15. Kod pokrewieństwa", FieldText{"kod_pokrewienstwa"}.Bold().Boxed()},
        {"16. Data urodzenia\nosoby pozostającej\npod opieką", FieldText{"data_ur_podop"}.Bold().Boxed()},
    };
    const Form doctor{
        {Shown("17. Imię pierwsze lekarza", "imie_lekarza"), Shown("18. Nazwisko lekarza", "nazwisko_lekarza")},
        {Shown("19. Identyfikator lekarza", "nr_prawa_zawodu"), "20. Data wystawienia dokumentu", Date{"dt_wyst"}},
        {Shown("21. NIP Zakładu Opieki Zdrowotnej", "nip_inst"), Shown("22. NIP płatnika", "nip_platnika")},
        {"23. Nazwa skrócona / nazwisko i imię płatnika",
         Combo{"id_miejsca_pracy", workplaces}.AllowEmpty().Params(parameter).As(workplace_)},
    };
    return Column{Group{"Ubezpieczony", insured}, Group{"Niezdolność do pracy", note}, Group{"Lekarz i płatnik", doctor}};
}

void TfGabinetZwolnienieV1::EditionDefaults()
{
    // Row -1 of instytucja supplies the NIP shown as field 21; ValidateEdition requires it, so a
    // note can't be accepted if that row has none.
    Field("nip_inst") = db::Scalar(R"sql(SELECT nip FROM instytucja WHERE id_inst = -1)sql");
    ChooseMainWorkplace();
}

// A new patient brings a new list of workplaces, and a choice that isn't among that patient's
// current ones is cleared with its NIP. Even a valid choice gives way to the main workplace: with
// 7 kept and 9 marked as main, the note ends up with 9. Without a main one, 7 stays.
void TfGabinetZwolnienieV1::InsuredChanged()
{
    if (!workplace_)
        return;
    // From here on the list goes by patient, even in a stored note, for which EditionFields set up
    // the list by note.
    workplace_->SetDictId("QOLT&MIEJSCE_PRACY^PAC");
    workplace_->SetDictPar1(Field("id_pac").AsString());
    if (!Field("id_miejsca_pracy").IsNull() &&
        !db::Exists(R"sql(SELECT FROM pac_miejsca_pracy WHERE id_pac = :0 AND id_miejsca_pracy = :1 AND czy_aktualne)sql",
                    Field("id_pac").AsInt(), Field("id_miejsca_pracy").AsInt())) {
        Field("id_miejsca_pracy").Clear();
        Field("nip_platnika").Clear();
    }
    ChooseMainWorkplace();
}

// The copied row decides the patient, so the workplace list is pointed at its id_pac.
void TfGabinetZwolnienieV1::AfterCopy()
{
    if (workplace_)
        workplace_->SetDictPar1(Field("id_pac").AsString());
}

void TfGabinetZwolnienieV1::ChooseMainWorkplace()
{
    const Variant main = db::Scalar(R"sql(
        SELECT id_miejsca_pracy FROM pac_miejsca_pracy WHERE id_pac = :0 AND czy_aktualne AND czy_glowne LIMIT 1)sql",
                                    Field("id_pac").AsInt());
    // A patient without a main workplace keeps what the note has, and an unchanged choice doesn't
    // have its NIP read again.
    if (main.HasValue() && Field("id_miejsca_pracy") != main) {
        SetQuietly("id_miejsca_pracy", main);
        WorkplaceChanged();
    }
}

void TfGabinetZwolnienieV1::WorkplaceChanged()
{
    // The NIP is copied into the note. A null workplace matches no row, so no NIP is found for it.
    SetQuietly("nip_platnika", db::Scalar<QString>(R"sql(SELECT nip FROM miejsca_pracy WHERE id_miejsca_pracy = :0)sql",
                                                   Field("id_miejsca_pracy").Value()));
}

void TfGabinetZwolnienieV1::ValidateEdition()
{
    ValidateInsured(true);
    Require("imie_lekarza", "Brak imienia lekarza.");
    Require("nazwisko_lekarza", "Brak nazwiska lekarza.");
    Require("nr_prawa_zawodu", "Brak identyfikatora lekarza.");
    Require("nip_inst", "Brak numeru NIP Zakładu Opieki Zdrowotnej.");
    ValidateNote();
    Require("l_dni_zwol", "Brak liczby dni zwolnienia.");
    // The input allows 0 to 999, so 0 gets past it and is refused here.
    Refuse(Field("l_dni_zwol").AsInt() <= 0, "l_dni_zwol", "Liczba dni zwolnienia musi być dodatnia.");
    ValidateHospitalDays();
    Require("czy_moze_chodzic", "Brak wskazań lekarskich.");
    Require("nr_stat_choroby", "Brak numeru statystycznego choroby.");
    Require("dt_wyst", "Brak daty wystawienia zwolnienia.");
    Require("id_miejsca_pracy", "Brak nazwy płatnika.");
    // The message is tied to the workplace because the NIP has no input in this edition; it
    // changes with the workplace chosen.
    Refuse(Field("nip_platnika").IsBlank(), "id_miejsca_pracy", "Brak numeru NIP płatnika.");
}

// --- The second edition

Element TfGabinetZwolnienieV2::EditionFields()
{
    const Form insured{
        {Shown("01. PESEL ubezpieczonego", "pesel"), Shown("02. Imię pierwsze ubezpieczonego", "imie_1")},
        {Shown("03. Nazwisko ubezpieczonego", "nazwisko"), Shown("Ubezpieczony w:", "ubezpieczony_w")},
        {Shown("Inny numer", "rodzaj_dok_pac"), Shown("06. NIP lub seria i numer paszportu", "nr_dok_pac")},
        {Shown("07. Data urodzenia ubezpieczonego", "data_ur")},
    };
    const Form address{
        {Shown("08. Kod pocztowy", "kod_poczt"), Shown("09. Miejscowość", "miasto")},
        {Shown("10. Ulica", "ulica"), Row{Shown("11.  Numer domu", "nr_domu"), Shown("12.  Numer lokalu", "nr_lokalu")}},
    };
    // This edition has no field for the number of days; PeriodChanged works it out from the two
    // dates.
    const Form note{
        {"13. Niezdolność do pracy od", Date{"data_pocz"}, "14. Niezdolność do pracy do", Date{"data_konc"}},
        {"15. Dni w szpitalu", Number{"l_dni_w_szpitalu"}.Range(0, 999).Width(5), "16. Wskazania lekarskie",
         Combo{"czy_moze_chodzic", "QOLT&ZWOL_ZALECENIA"}.Width(18)},
        {"17. Kod niezdolności", CheckCombo{"kod_niezd_do_pracy", "QOLT&KOD_NIEZDOLNOSCI"},
         "18. Numer\nstatystyczny\nchoroby", Text{"nr_stat_choroby"}.MaxLength(3).Width(5)},
        {"19. Kod pokrewieństwa", FieldText{"kod_pokrewienstwa"}.Bold().Boxed(),
         "20. Data urodzenia\nosoby pozostającej\npod opieką", FieldText{"data_ur_podop"}.Bold().Boxed()},
    };
    // Unlike in the first edition, the payer is given by NIP alone, picked from the patient's
    // workplaces or typed, and no workplace id is asked for.
    const Form doctor{
        {"21. NIP płatnika", Choice{"nip_platnika"}.Editable().Only("0123456789-").As(payerNip_)},
        {Shown("22. Identyfikator lekarza", "nr_prawa_zawodu"), "23. Data wystawienia dokumentu", Date{"dt_wyst"}},
    };
    return Column{Group{"Ubezpieczony", insured}, Group{"Adres pobytu w czasie niezdolności do pracy", address},
                  Group{"Niezdolność do pracy", note}, Group{"Płatnik i lekarz", doctor}};
}

void TfGabinetZwolnienieV2::EditionDefaults()
{
    LoadPayerNips();
}

void TfGabinetZwolnienieV2::AfterCopy()
{
    LoadPayerNips();
}

void TfGabinetZwolnienieV2::LoadPayerNips()
{
    if (!payerNip_)
        return;
    ListItems items;
    // Only current workplaces with a NIP are offered; the comparison with '' drops null ones too.
    // The user sees the formatted NIP and the name, while the bare NIP is the item's value, so two
    // workplaces with one NIP give two items of equal value.
    for (const db::Row& workplace : db::Rows(R"sql(
            SELECT m.nip, m.nazwa FROM pac_miejsca_pracy p JOIN miejsca_pracy m USING (id_miejsca_pracy)
             WHERE p.id_pac = :0 AND p.czy_aktualne AND m.nip <> '' ORDER BY m.nip)sql",
                                             GetPatientId()))
        items.push_back({SickNote::FormatNip(workplace[0].AsString()) + " - " + workplace[1].AsString(),
                         workplace[0].AsString()});
    payerNip_->SetItems(items);
}

void TfGabinetZwolnienieV2::PeriodChanged(const QString& field)
{
    // The day count follows the dates unless it is itself the field that changed, as it would then
    // be overwritten. If DaysBetween gives nothing, the count is emptied and not left at its old
    // value. This comes before UpdateContinuousDays, so that step runs with the new number in
    // place.
    if (field != u"l_dni_zwol") {
        const std::optional<int> days = SickNote::DaysBetween(Field("data_pocz").AsDate(), Field("data_konc").AsDate());
        SetQuietly("l_dni_zwol", days ? Variant(*days) : Variant());
    }
    UpdateContinuousDays();
}

void TfGabinetZwolnienieV2::ValidateEdition()
{
    ValidateInsured(false);
    ValidateNote();
    ValidateHospitalDays();
    Require("czy_moze_chodzic", "Brak wskazań lekarskich.");
    Require("nr_stat_choroby", "Brak numeru statystycznego choroby.");
    // These two codes allow a note without a payer's NIP: with "00" or "099" a blank NIP only
    // brings the question at the end, while with another code, such as "01", it is refused.
    const bool withoutPayer = Field("kod_kasa_ch") == "00" || Field("kod_kasa_ch") == "099";
    Refuse(Field("nip_platnika").IsBlank() && !withoutPayer, "nip_platnika", "Brak numeru NIP płatnika.");
    Require("nr_prawa_zawodu", "Brak identyfikatora lekarza.");
    Require("dt_wyst", "Brak daty wystawienia zwolnienia.");
    // Asked last, so that the checks which refuse the note come before a question the user may
    // simply accept.
    AskIf(Field("nip_platnika").IsBlank() && withoutPayer, "nip_platnika", "Brak numeru NIP płatnika.\n\nKontynuować?");
}
