/*
 * Lays out the entry dialog: plan and patient on top, changes and notes below, then the buttons
 * for operations. Fields marked as insert-only are open for a new entry alone, and a few others
 * stay open as long as the entry is active. The date and category of a stored entry are therefore
 * changed through the buttons, which start separate activities whose result returns to the
 * dialog's EntryChanged.
 */
#include "dictionaries/controls/words.h"
#include "scheduling/forms/queues/activities.h"
#include "scheduling/forms/queues/entry_dialog.h"
#include "scheduling/forms/queues/shared_rules.h"

#include <QKeyEvent>

using namespace ui;

Element TfKol_DanePozycjiKolejki::Layout()
{
    return Column{
        Row{PlanGroup(), PatientGroup()},
        Row{HistoryGroup(), Group{"Uwagi", Memo{"uwagi"}}.Stretch()},
        OperationButtons(),
    };
}

Element TfKol_DanePozycjiKolejki::PlanGroup()
{
    // Asked again whenever the state of a field is needed, so it follows the entry now shown and
    // not the one present when the layout was built.
    const auto active = [this] { return IsActive(); };
    // Diagnosis and entry date can still be corrected on an active entry. Number, year and kind of
    // queue are read-only even for a new one, because the code fills them in.
    return Group{"Pozycja kolejki",
                 Form{
                     {"Kolejka:", Lookup{"id_kolejki", queue_dict::kQueues}.Required().InsertOnly()},
                     {"Rodzaj kolejki:", Combo{"rodzaj_kolejki", queue_dict::kKinds}.Shows(fsKodNazwa).ReadOnly()},
                     {"Nr na liście:", Row{Number{"kol_nr_poz"}.ReadOnly(), "Rok:", Number{"kol_rok"}.ReadOnly()}},
                     {"Kategoria medyczna:", Combo{"kat_medyczna", queue_dict::kCategories}.Required().InsertOnly()},
                     {"Planowana data:", DateTime{"data_na"}.Required().InsertOnly()},
                     {"Dokładność planowania:", Combo{"doklad_plan", queue_dict::kAccuracies}.Required().InsertOnly()},
                     {"Rozpoznanie:", Lookup{"kod_ch", queue_dict::kDiagnoses}.EnabledWhen(active)},
                     {"Data wpisu:", DateTime{"dt_rozp"}.Required().EnabledWhen(active)},
                     {"Wpisujący:", Lookup{"id_lek_plan", queue_dict::kUsers}.Required().InsertOnly()},
                 }}
        .Stretch();
}

Element TfKol_DanePozycjiKolejki::PatientGroup()
{
    // Enter on either part of the keyboard passes the typed text to the field at once, and the
    // field's change handler then searches for the patient. The editor pointer is filled in only
    // by As() below, so it is read through `this` when a key is pressed.
    const auto searchOnEnter = [this](QKeyEvent& key) {
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
            edNazwisko_->Flush();
        // False leaves the key to its normal handling as well.
        return false;
    };
    // Only the name and the other contact can be typed here. The rest is shown from the chosen
    // patient and is changed through the patient data activity. The label mentions PESEL only
    // while inserting, when the field also serves as a search.
    return Group{
        "Świadczeniobiorca",
        Form{
            {Label{[this] { return IsInserting() ? "Nazwisko / PESEL:" : "Nazwisko:"; }},
             ButtonText{"nazwisko", [this] { ChoosePatient(); }}.InsertOnly().OnKey(searchOnEnter).As(edNazwisko_)},
            {"Imię:", Text{"imie_1"}.ReadOnly(), "Drugie imię:", Text{"imie_2"}.ReadOnly()},
            {"Rodzaj dokumentu:", Combo{"pac_typ_id", "QOLT&PAC_R_DOK"}.ReadOnly()},
            {"Nr dokumentu:", Text{"pac_id_os"}.ReadOnly()},
            {"Telefon:", Text{"telefon"}.ReadOnly(), "Telefon 2:", Text{"telefon2"}.ReadOnly()},
            {"Inny kontakt:", Text{"kontakt_inny"}.EnabledWhen([this] { return IsActive(); })},
            {"Ulica:", Text{"ulica"}.ReadOnly()},
            {"Nr domu:", Text{"nr_domu"}.ReadOnly(), "Nr lokalu:", Text{"nr_lokalu"}.ReadOnly()},
            {"Kod pocztowy:", Text{"kod_poczt"}.ReadOnly(), "Miejscowość:", Text{"miasto"}.ReadOnly()},
        }}
        .Stretch();
}

Element TfKol_DanePozycjiKolejki::HistoryGroup()
{
    // Read-only throughout: the dialog only displays what the change and strike-off of an entry
    // have recorded.
    return Group{"Zmiany i skreślenie",
                 Form{
                     {"Data ostatniej zmiany:", DateTime{"dt_przes"}.ReadOnly()},
                     {"Przyczyna zmiany:", Text{"powod_zmiany"}.ReadOnly()},
                     {"Data skreślenia:",
                      Row{DateTime{"data_dezakt"}.ReadOnly(), "Id. wizyty:", Number{"id_opi_realiz"}.ReadOnly()}},
                     {"Przyczyna skreślenia:", Combo{"powod_dezakt", queue_dict::kRemovalReasons}.ReadOnly()},
                 }}
        .Stretch();
}

Element TfKol_DanePozycjiKolejki::OperationButtons()
{
    // The return type is written out because a lambda would otherwise return a copy of the action,
    // and the icon below would be set on that copy.
    const auto operation = [this](const QString& caption, int activity) -> Action& {
        // The activities work on the stored entry, so they are offered only outside editing, with
        // a row present and the entry still active. `activity` is captured by value, since the
        // action runs long after this call has ended.
        return AddAction(caption, [this, activity] { Flow().RunCallable(activity, this); }).EnabledWhen([this] {
            return Master().State() == DatasetState::Browse && HasRow() && IsActive();
        });
    };
    return Row{operation("Zmień termin", queue_activity::kChangeDate).Icon("view-calendar"),
               operation("Zmień kategorię", queue_activity::kChangeCategory).Icon("flag"),
               operation("Wykreśl z kolejki", queue_activity::kStrikeOff).Icon("list-remove")};
}
