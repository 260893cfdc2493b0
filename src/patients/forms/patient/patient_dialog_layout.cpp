/*
 * Builds the tabbed pages of the patient dialog out of cards, groups of labelled controls that
 * name the dataset columns they edit. Layout puts the cards onto four fixed pages and, when the
 * form has a patient key, adds the pages listed by PatientCardPages, each an embedded form with
 * that same key. Cards needing nothing from the dialog are free functions; those that read its
 * fields, mode or datasets are members. Conditions such as VisibleWhen and ReadOnlyWhen are given
 * as functions over the current field values, so they capture the dialog and must not outlive it.
 */
#include "dictionaries/controls/words.h"
#include "patients/forms/patient/patient_card_pages.h"
#include "patients/forms/patient/patient_dialog.h"
#include "patients/logic/identity.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

// The prefix goes in front of every column name, so one form serves two addresses: "" edits
// kod_poczt and miasto, while "asz_" edits asz_kod_poczt and asz_miasto. A row added here
// therefore needs a column under both names.
Form AddressFields(const QString& prefix)
{
    return {
        {"Kod pocztowy:", Text{prefix + "kod_poczt"}.Width(8), "Miejscowość:", Text{prefix + "miasto"}.Capitalized()},
        {"Ulica:", Text{prefix + "ulica"}},
        {"Nr domu:", Text{prefix + "nr_domu"}.Width(8), "Nr lokalu:", Text{prefix + "nr_lokalu"}.Width(8)},
        {"Kod miejscowości:", Lookup{prefix + "kod_miejsc", "QOLT&MIEJSC"}},
        {"Gmina:", Lookup{prefix + "kod_teryt", "QOLT&TERYT"}},
    };
}

Element ContactCard()
{
    const Form fields{
        {"Telefon:", Text{"telefon"}, "Drugi telefon:", Text{"telefon2"}},
        {"E-mail:", Text{"email"}},
    };
    return Group{"Kontakt", fields};
}

Element IdentityPapersCard()
{
    const Form fields{
        {"Dowód osobisty:", Text{"nr_dowosob"}.UpperCase(), "Paszport:", Text{"nr_paszport"}.UpperCase()},
        {"Karta pobytu:", Text{"nr_kartypobytu"}, "Inny dokument:", Text{"nr_inny_dok"}},
        {"Nr pacjenta z UE:", Text{"nr_pac_ue"}, "NIP:", Text{"nip"}},
    };
    return Group{"Dokumenty tożsamości", fields};
}

Element InsuranceCard()
{
    // The empty first entry lets the user leave the insurer unset or clear it again. The second
    // text of each pair is the value kept in the field.
    const ListItems insurers{
        {"", ""}, {"ZUS", "1"}, {"KRUS", "2"}, {"inna instytucja w Polsce", "3"}, {"w innym państwie", "4"}};
    const Form fields{
        {"Oddział NFZ:", Combo{"kod_kasa_ch", "QOLT&KASA_CHORYCH"}.AllowEmpty(),
         "Ubezpieczony w:", Choice{"ubezpieczony_w", insurers}},
        {"Uprawnienie:", Combo{"uprawnienie", "QOLT&UPRAWNIENIE"}.AllowEmpty(),
         "Uprawnienie dodatkowe:", Combo{"uprawnienia_po", "QOLT&UPRAWNIENIE_PO"}.AllowEmpty()},
        {"Karta ubezpieczenia:", Text{"nr_karty_ubezp"}.Digits().MaxLength(22), "Karta EKUZ:", Text{"nr_eur_karty_ub"}},
        Check{"czy_nieubezp_upraw", "Nieubezpieczony uprawniony do świadczeń"},
    };
    return Group{"Ubezpieczenie", fields};
}

// Returns Group rather than Element, as MotherCard does, because Layout still calls Stretch on the
// result to let the two share a row.
Group RepresentativeCard()
{
    const Form fields{
        {"Nazwisko i imię:", Text{"przedst_ustaw_nii"}.Capitalized()},
        {"Adres:", Text{"przedst_ustaw_adres"}},
        Check{"czy_ubezwlasnowolniony", "Pacjent ubezwłasnowolniony"},
    };
    return Group{"Przedstawiciel ustawowy", fields};
}

Group MotherCard()
{
    const Form fields{
        {"PESEL matki:", Text{"matka_pesel"}.Digits().Width(13)},
        {"Dokument matki:", Text{"matka_nr_dok_ident"}},
    };
    return Group{"Matka noworodka", fields};
}

Element NotesCard()
{
    // Date of death and the archive mark are the two fields by which the register greys a
    // patient's row.
    const Row flags{"Data zgonu:", Date{"data_zgonu"}, Check{"czy_archiwalny", "Karta archiwalna"},
                    Check{"nn", "Tożsamość nieustalona (NN)"}, Spacer{}};
    return Column{Group{"Uwagi", Memo{"uwagi"}}.Stretch(), Group{"Stan karty", flags}};
}

} // namespace

Element TfPacjentDane::Layout()
{
    // While ten_sam_adres is ticked the second address is hidden, and ValidateAddresses skips its
    // postal code under the same condition, so the user is not stopped by a field he cannot see.
    const Column registeredAddress{
        Check{"ten_sam_adres", "Taki sam jak adres zamieszkania"},
        AddressFields("asz_").VisibleWhen([this] { return !Field("ten_sam_adres").AsBool(); }),
    };
    const Column person{
        PersonCard(),
        Row{Group{"Adres zamieszkania", AddressFields("")}.Stretch(),
            Group{"Adres zameldowania", registeredAddress}.Stretch()},
        ContactCard(),
    };
    std::vector<Page> pages{
        {"Dane osobowe", person},
        {"Opiekunowie", Column{CarerCards(), Row{RepresentativeCard().Stretch(), MotherCard().Stretch()}}},
        {"Ubezpieczenie i praca", Column{InsuranceCard(), IdentityPapersCard(), WorkplacesCard()}},
        {"Uwagi", NotesCard()},
    };
    // The embedded forms are opened on this key, so without one there is no patient for them to
    // show and the dialog keeps its four fixed pages.
    if (GetKeyValue(0).HasValue())
        for (const PatientCardPage& page : PatientCardPages())
            pages.emplace_back(page.caption, PluggedPage(page.factory));
    return Tabs{std::move(pages)}.As(tabs_);
}

// The form is made when the returned function is called with its host widget, not while the layout
// is being built, and the key is read at that moment. The factory is captured by copy because the
// parameter is gone by then.
Element TfPacjentDane::PluggedPage(FormFactory factory)
{
    return Embedded{[this, factory](QWidget& host) {
        std::unique_ptr<TfBFDSets> form = factory();
        // The page opens for viewing, with editing allowed. The key and modes are set before the
        // form is embedded and initiated.
        form->Prepare({.keys = {GetKeyValue(0)}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit});
        form->EmbedInto(&host);
        form->Initiate();
        // Until this line the unique_ptr destroys the form if a step throws; release ends that.
        // The form variable is empty afterwards, which is why JoinEditing takes the form from
        // plugged_.
        plugged_.push_back(form.release());
        JoinEditing(*plugged_.back());
    }};
}

Element TfPacjentDane::PersonCard()
{
    // Birth date and sex are locked only when the PESEL can be parsed, gives a valid date and both
    // fields already agree with it. If the stored date is one day off, or the sex differs, both
    // fields stay open for correction.
    const auto fromPesel = [this] {
        const auto known = TPF_Pacjent_FunDod::ParsePesel(Field("pesel").AsString());
        return known && known->birthDate.isValid() && Field("data_ur") == known->birthDate &&
               Field("plec") == known->sex;
    };
    const Label warning = Label{[this] { return peselWarning_; }}.Warning().Stretch();
    const Form fields = Form{
        {"PESEL:", Row{Text{"pesel"}.Digits().Width(13), warning}.Required(),
         "Status PESEL:", Combo{"status_nr_pesel", "QOLT&ST_NR_PESEL"}.Required()},
        {"Nazwisko:", Text{"nazwisko"}.Capitalized().Required(), "Nazwisko rodowe:", Text{"nazw_pan"}.Capitalized()},
        {"Imię:", Text{"imie_1"}.Capitalized().Required(), "Drugie imię:", Text{"imie_2"}.Capitalized()},
        {"Data urodzenia:", Date{"data_ur"}.Required().ReadOnlyWhen(fromPesel),
         "Miejsce urodzenia:", Text{"miejsce_ur"}.Capitalized()},
        {"Płeć:", Combo{"plec", "QOLT&PLEC"}.Required().ReadOnlyWhen(fromPesel), "Id dodatkowy:", Text{"id_dodatkowy"}},
    }.ByColumns();
    return Group{"Pacjent", fields};
}

/// A carer who is in the register is chosen from it, and his data then follow his own card.
Element TfPacjentDane::CarerCards()
{
    // Finds the carer link that governs a typed field and locks the field while that link is set.
    // "opiekun2_nii" follows id_opiekuna2, whereas "opiekun_telefon2" begins with "opiekun_" and
    // so follows id_opiekuna; the digit counts only directly after "opiekun". The link is captured
    // by copy since it is local to this call.
    const auto typed = [this](const QString& field) {
        const QString link = field.startsWith("opiekun2") ? "id_opiekuna2" : "id_opiekuna";
        return Text{field}.ReadOnlyWhen([this, link] { return !Field(link).IsNull(); });
    };
    const ListItems kinship{{"", ""}, {"pacjent jest dzieckiem opiekuna", "1"}, {"bliska rodzina", "2"}, {"inne", "3"}};
    const Form first{
        {"Z kartoteki:", Lookup{"id_opiekuna", "QOLT&PACJENCI_PESEL"}.CodeWidth(13),
         "Pokrewieństwo:", Choice{"opiekun_kod_pokrewienstwa", kinship}},
        {"Nazwisko i imię:", typed("opiekun_nii").Capitalized(), "PESEL:", typed("opiekun_pesel").Digits().Width(13)},
        {"Kod pocztowy:", typed("opiekun_adr_kpoczt").Width(8), "Miejscowość:", typed("opiekun_adr_miejsc")},
        {"Ulica:", typed("opiekun_adr_ulica"),
         "Nr domu:", Row{typed("opiekun_adr_nr_domu").Width(8), "Nr lokalu:", typed("opiekun_adr_nr_lokalu").Width(8)}},
        {"Telefon:", typed("opiekun_telefon"), "Drugi telefon:", typed("opiekun_telefon2")},
    };
    const Form second{
        {"Z kartoteki:", Lookup{"id_opiekuna2", "QOLT&PACJENCI_PESEL"}.CodeWidth(13)},
        {"Nazwisko i imię:", typed("opiekun2_nii").Capitalized(), "PESEL:", typed("opiekun2_pesel").Digits().Width(13)},
    };
    return Column{Group{"Opiekun", first}, Group{"Drugi opiekun", second}};
}

Element TfPacjentDane::WorkplacesCard()
{
    Grid list{
        Col{"nazwa", 50, "Pracodawca"}.Editable(),
        Col{"nip", 16, "NIP"}.Editable(),
        Col{"czy_aktualne", 10, "Aktualne"}.Editable(),
        Col{"czy_glowne", 10, "Główne"}.Editable(),
    };
    // A new employer starts as current, and as the main one only when the list is empty: the first
    // gets czy_glowne true, the second false.
    workplaces_.onNewRecord = [](Dataset& row) {
        row.Set({{"czy_aktualne", true}, {"czy_glowne", row.RecordCount() == 0}});
    };
    // Read at each evaluation, so the buttons follow a change of the form's mode after the layout
    // is built.
    const auto editable = [this] { return GetFormMode() != fmodeView; };
    const auto append = [this] {
        workplaces_.Append();
        workplaces_["nazwa"].FocusControl();
    };
    Action& add = AddAction("Dodaj pracodawcę", append).Icon("list-add").EnabledWhen(editable);
    Action& remove = AddAction("Usuń pracodawcę", [this] { workplaces_.Delete(); }).Icon("list-remove");
    // Deleting needs a row as well as an editable mode; adding needs just the mode.
    remove.EnabledWhen([this, editable] { return editable() && !workplaces_.IsEmpty(); });
    const Element grid = list.Source(workplaces_).Proportional().WhenEmpty("Brak miejsc pracy.").Height(5).Stretch();
    return Group{"Miejsca pracy", Row{grid, Column{add, remove, Spacer{}}}}.Stretch();
}
