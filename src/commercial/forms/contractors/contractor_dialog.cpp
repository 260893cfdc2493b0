/*
 * Edits one contractor and its contact persons on two tabs, as a modal dialog or embedded under a
 * register. Accepting first validates both the contractor and the persons, then drops the cached
 * dictionary data, and finally either closes the dialog or tells the calling activity which row to
 * show. Deleting takes a path of its own through the contractor logic, but ends with the same
 * invalidation and refresh.
 */
#include "commercial/forms/contractors/contractor_dialog.h"

#include "commercial/logic/contractors.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/datasets/dataset_routines.h"
#include "data/dictionaries/registry.h"
#include "forms/controls/words.h"
#include "patients/logic/identity.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"

using namespace ui;

void TfKomRejestrKontrahentow_aux::Build()
{
    SetCaption("Kontrahent");
    // Contractors and contact persons draw their ids from the same sequence, so gaps in either
    // table's numbering are normal.
    Query(R"sql(SELECT * FROM kom_kontrahenci WHERE id_kontr = :id)sql")
        .Link("id", Key{0})
        .Id("id_kontr", "komercja_seq");
    Query(persons_, R"sql(SELECT * FROM kom_kontrahent_osoby WHERE id_kontr = :id ORDER BY upper(nazwisko))sql")
        .Link("id", "id_kontr", "id_kontr")
        .Id("id_osoby", "komercja_seq");
    FollowsSelection({"id_kontr"});
    Field("kod_poczt").onChange = FormatPostalCodeField;
    // Deletion is handed to DeleteContractor, so the contractor logic can refuse it.
    datamgrMain.onDeleteData = [this] { DeleteContractor(); };

    SetContent(Tabs{{"&1. Dane podstawowe", BasicData()}, {"&2. Osoby kontaktowe", Persons()}});
}

Element TfKomRejestrKontrahentow_aux::BasicData()
{
    // The dash is allowed because postal codes are written like 00-001. This limits only the
    // characters; whether the NIP is valid is checked in Validate.
    constexpr auto kDigitsAndDash = "0123456789-";
    return Form{
        {"Nazwa:", Text{"nazwa"}.Required()},
        {"NIP:", Text{"nip"}.Only(kDigitsAndDash), "Ulica i nr domu:", Text{"ulica"}},
        {"Kod pocztowy:", Text{"kod_poczt"}.Only(kDigitsAndDash), "Miejscowość:", Text{"miejscowosc"}},
        {"Telefon:", Text{"telefon"}, "Fax:", Text{"fax"}},
        {"E-mail:", Text{"email"}},
        {"", Check{"czy_aktualny", "Czy aktualny"}},
    };
}

Element TfKomRejestrKontrahentow_aux::Persons()
{
    // The row is required as well as the operation, since an embedded form may have no contractor
    // for a person to belong to. The buttons and the grid share this condition, so they lock and
    // unlock together.
    const auto editable = [this] { return GetOperations().HasAny(Op::New | Op::Edit) && HasRow(); };
    const auto append = [this] {
        persons_.Append();
        persons_["nazwisko"].FocusControl();
    };
    Action& add = AddAction("Dodaj osobę", append).Icon("list-add").EnabledWhen(editable);
    Action& remove = AddAction("Usuń osobę", [this] { persons_.Delete(); }).Icon("list-remove").EnabledWhen([=, this] {
        return editable() && !persons_.IsEmpty();
    });
    const std::vector<Col> columns{
        Col{"nazwisko", 24, "Nazwisko i imię"}.Editable(),
        Col{"kontakt", 18, "Kontakt"}.Editable(),
        Col{"uwagi", 24, "Uwagi"}.Editable(),
    };
    return Column{Grid{columns}.Source(persons_).ReadOnlyWhen([=] { return !editable(); }), Row{add, remove, Spacer{}}};
}

Element TfKomRejestrKontrahentow_aux::StandardButtons()
{
    return Row{Spacer{}, Button{ActAccept}.Primary(), Button{ActExit}.Cancels()};
}

QString TfKomRejestrKontrahentow_aux::GetFormTitle()
{
    if (IsInserting())
        return "Nowy kontrahent";
    return HasRow() ? Markup("Kontrahent <B>%1</B>", Field("nazwa").AsString()) : "Brak danych do wyświetlenia";
}

void TfKomRejestrKontrahentow_aux::InitNewRecord()
{
    Field("czy_aktualny") = true;
    // The focus is posted, so it is set after the current handling of the new record and not in
    // the middle of it.
    Post([this] { Focus("nazwa"); });
}

void TfKomRejestrKontrahentow_aux::Validate()
{
    Require("nazwa", "Brak nazwy kontrahenta.");
    // Every person row is checked, so one added and left without a name stops the save.
    datamgrMain.ForEachRecord(persons_, [this](Dataset& person) {
        Require(person["nazwisko"], "Brak nazwiska i imienia osoby kontaktowej.");
    });
    // A blank NIP passes without a question. An invalid one only asks, so the user may still save
    // it.
    AskIf(!Field("nip").IsBlank() && !TPF_Pacjent_FunDod::IsValidNip(Field("nip").AsString()), "nip",
          "Nieprawidłowy NIP.\r\nKontynuować?");
}

void TfKomRejestrKontrahentow_aux::AfterAccept()
{
    // This comes before the dialog closes or the caller refreshes, so that lists of contractors
    // read afterwards do not use the old data.
    Slu().InvalidateTable("kom_kontrahenci");
    // A modal dialog closes with Ok. An embedded form stays open and passes the saved id_kontr to
    // its caller, but only when it runs within a flow.
    if (!IsEmbedded())
        Close(ModalResult::Ok);
    else if (HasFlow())
        Flow().RefreshCaller(CreateRefreshData({{"id_kontr", resultValue}}));
}

void TfKomRejestrKontrahentow_aux::DeleteContractor()
{
    // A refusal throws here, so neither the dictionary nor the form is refreshed for a contractor
    // that still exists.
    if (!TKontrahent::Delete(Field("id_kontr").AsInt()))
        throw Error("Nie można usunąć kontrahenta.");
    Slu().InvalidateTable("kom_kontrahenci");
    RefreshData();
    // The caller's refresh is posted to run after this deletion has finished. It carries no id,
    // unlike the one after a save, because the row is gone.
    if (IsEmbedded() && HasFlow())
        Post([] { Flow().RefreshCaller(); });
}
