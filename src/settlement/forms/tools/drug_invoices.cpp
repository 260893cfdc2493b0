/*
 * Keeps drug purchase invoices in four windows: a browse, the editable lines of the selected
 * invoice, a dialog for its header, and a dialog that prints a register for a month. The browse
 * publishes id_fakt as its selection; the lines and the header read it as key 0, and the lines
 * reload as it changes. Headers and lines are checked by their Validate methods, where the first
 * refusal ends the check. Removal differs by level: an invoice is only marked with usunieta = 'T',
 * while a line is deleted from its dataset.
 */
#include "settlement/forms/tools/drug_invoices.h"

#include "core/activities/flow.h"
#include "core/identifiers.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "settlement/prints/drug_invoice_register.h"

using namespace ui;

namespace {

// Used both by the lookup that picks a product and by the name fetched after the choice, so that
// code and name come from one dictionary.
constexpr const char* kCommercialProducts = "QOLT&PS_SL_PROD_HANDL";
// Opening a row and the check in IsActivityCallEnabled both use this code; they must stay the same
// for the rule to apply to the call.
constexpr int kInvoiceData = 1602;

} // namespace

// --- The invoices

void TfFakturyLek::Build()
{
    SetCaption("Faktury za leki");
    Query(R"sql(
        SELECT id_fakt, nr_faktury, nip, data_wyst, usunieta
          FROM chem_zak_faktura
         WHERE TRUE /*@FILTER_COND_BEG*//*@FILTER_COND_END*/
         ORDER BY data_wyst DESC, nr_faktury)sql");
    // The name given here has to match the one in FollowsSelection of the lines window, which
    // takes its invoice from it.
    Selects({"chem_zak_faktura/id_fakt"});
    SetFilter(Fields{
        {"Numer faktury:", Text{"nr_faktury__LIKE"}},
        {"NIP:", Text{"nip__LIKE"}},
        {"Data wystawienia od - do:", Row{Date{"data_wyst__GE"}, Date{"data_wyst__LE"}}},
        Check{"tylko_aktualne", "Tylko aktualne"}.Where("usunieta = 'N'"),
    });
    SetContent(Grid{{"nr_faktury", 30, "Numer faktury"},
                    {"nip", 20, "NIP"},
                    {"data_wyst", 10, "Data wystawienia"},
                    {"usunieta", 7, "Czy usunięta", Tick{"T", "N"}}}
                   .WhenEmpty("Brak faktur spełniających kryteria.")
                   .OnActivate([this] { Flow().RunCallable(kInvoiceData, this); }));
    // Invoices are never removed: the payer may still ask for one that was struck off.
    datamgrMain.onDeleteData = [this] {
        // The mark is set directly in the table and not through the dataset, so the list shows it
        // only after the RefreshData that follows. With "Tylko aktualne" ticked the invoice then
        // drops out of the list.
        db::InTransaction([&] {
            db::Execute(R"sql(UPDATE chem_zak_faktura SET usunieta = 'T' WHERE id_fakt = :0)sql", Field("id_fakt").AsInt());
        });
        RefreshData();
    };
    // Set before the first ApplyFilter, so that the list opens without the struck-off invoices.
    Filter("tylko_aktualne") = true;
    ApplyFilter();
}

void TfFakturyLek::ActFilterClearExecute()
{
    // The base clears first and the tick is taken off last. Clearing therefore doesn't return to
    // the opening state: the condition on usunieta no longer holds, and struck-off invoices count
    // too.
    TfABFDSetsBrw::ActFilterClearExecute();
    Filter("tylko_aktualne") = false;
}

bool TfFakturyLek::IsActivityCallEnabled(int code)
{
    // An invoice already marked 'T' can't be deleted again. Its header can still be opened, as the
    // next rule asks only for a row, and the tick there can set it back to 'N'.
    if (code == call::kDelete)
        return HasRow() && Field("usunieta") == "N";
    if (code == kInvoiceData)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

// --- Its lines

void TfFakturyLek_aux::Build()
{
    SetCaption("Pozycje na fakturze");
    // The left join keeps a line whose product code has no match in ps_sl_prod_handl; its name is
    // just empty. Updates are tied to chem_zak_faktura_poz by invoice and line number, so the
    // joined name is for display only.
    Query(R"sql(
        SELECT p.id_fakt, p.nr_poz, p.kod_prod_handl, p.ilosc_opak, p.lb_sztuk, p.ilosc_subst, p.wartosc,
               p.nazwa_miedzyn, h.nazwa AS nazwa_prod_handl
          FROM chem_zak_faktura_poz p
          LEFT JOIN ps_sl_prod_handl h ON h.kod_leku = p.kod_prod_handl
         WHERE p.id_fakt = :idfakt
         ORDER BY p.nr_poz)sql")
        .Link("idfakt", Key{0}, "id_fakt")
        .Table("chem_zak_faktura_poz")
        .UpdateByKey("id_fakt;nr_poz");
    FollowsSelection({"chem_zak_faktura/id_fakt"});
    dsMain.autoEdit = true;
    // Accept and cancel are open while a line is being edited and also afterwards, as long as
    // changes are held, since many lines wait for one accept.
    for (Action* action : {&ActAccept, &ActCancel})
        action->onUpdate = [this, action] { action->enabled = Master().Editing() || IsModified(); };
    // A new line gets the invoice from key 0. The grid has no column for id_fakt, so the user
    // couldn't supply it.
    dsetMain.afterInsert = [this] { Field("id_fakt") = GetKeyValue(0); };
    // Without a selected invoice no cell can be edited, as a line would have nothing to belong to.
    const RowTest onInvoice = [this](const DataRow&) { return GetKeyValue(0).HasValue(); };
    SetContent(Grid{Col{"nr_poz", 6, "Nr pozycji"}.Editable(onInvoice),
                    Col{"kod_prod_handl", 8, "Kod~produktu"}
                        .Editable(onInvoice)
                        .Editor(Lookup{"kod_prod_handl", kCommercialProducts}.CodeOnly().OnChange([this] {
                            // The joined name isn't reread when the code changes, so it is set
                            // here; an emptied code empties the name as well.
                            const QString code = Field("kod_prod_handl").AsString();
                            Field("nazwa_prod_handl") =
                                code.isEmpty() ? Variant::Null() : Variant(Slu().GetItemName(kCommercialProducts, code));
                        })),
                    {"nazwa_prod_handl", 22, "Nazwa produktu"},
                    Col{"nazwa_miedzyn", 29, "Nazwa międzynarodowa"}.Editable(onInvoice),
                    Col{"ilosc_opak", 6, "Liczba~opakowań"}.Format("0.#####").Editable(onInvoice),
                    Col{"lb_sztuk", 7, "Liczba sztuk"}.Format("0.#####").Editable(onInvoice),
                    Col{"ilosc_subst", 7, "Ilość substancji~czynnej"}.Format("0.#####").Editable(onInvoice),
                    Col{"wartosc", 7, "Wartość"}.Money().Editable(onInvoice)}
                   .WhenEmpty("Faktura nie ma pozycji.")
                   .As(grid_));
    // Append triggers afterInsert, which fills in the invoice, before the cursor goes to the line
    // number. Tags 1 and 2 are what IsActivityCallEnabled tests.
    AddAction("Nowa pozycja", [this] {
        Master().Append();
        grid_->FocusField("nr_poz");
        grid_->setFocus();
    }).Tag(1).Shortcut("F7");
    AddAction("Usuń pozycję", [this] {
        Master().Delete();
        grid_->setFocus();
    }).Tag(2).Shortcut("F8");
}

bool TfFakturyLek_aux::IsActivityCallEnabled(int code)
{
    // Adding needs an invoice but no current line, otherwise an invoice without lines could never
    // get its first one.
    if (code == call::Tagged(1))
        return GetKeyValue(0).HasValue();
    if (code == call::Tagged(2))
        return HasRow();
    return TfABFDSetsDlg::IsActivityCallEnabled(code);
}

// Checks the current line of the dataset, so the caller must have moved to it. Each test for null
// comes before the test of the value, which gives a missing entry its own message.
void TfFakturyLek_aux::ValidateLine(const std::vector<int>& earlierNumbers)
{
    ::Field& number = Field("nr_poz");
    Refuse(number.IsNull(), number, "Brak numeru pozycji.");
    Refuse(number.AsInt() <= 0, number, "Numer pozycji musi być dodatni.");
    Refuse(std::find(earlierNumbers.begin(), earlierNumbers.end(), number.AsInt()) != earlierNumbers.end(), number,
           "Numery pozycji muszą być unikalne.");
    Refuse(Field("kod_prod_handl").IsNull(), Field("kod_prod_handl"), "Brak produktu handlowego.");
    const auto positive = [this](const char* name, const char* missing, const char* notPositive) {
        ::Field& field = Field(name);
        Refuse(field.IsNull(), field, missing);
        Refuse(field.AsDecimal() <= Decimal(0), field, notPositive);
    };
    const auto notNegative = [this](const char* name, const char* missing, const char* negative) {
        ::Field& field = Field(name);
        Refuse(field.IsNull(), field, missing);
        Refuse(field.AsDecimal() < Decimal(0), field, negative);
    };
    // Zero packages or pieces are refused, but zero active substance or zero value passes.
    positive("ilosc_opak", "Brak liczby opakowań.", "Liczba opakowań musi być dodatnia.");
    positive("lb_sztuk", "Brak liczby sztuk.", "Liczba sztuk musi być dodatnia.");
    notNegative("ilosc_subst", "Brak ilości substancji czynnej.", "Ilość substancji czynnej nie może być ujemna.");
    notNegative("wartosc", "Brak wartości.", "Wartość nie może być ujemna.");
}

/// Line by line from the first; a refusal leaves the grid on the line and column at fault.
void TfFakturyLek_aux::Validate()
{
    std::vector<int> numbers;
    Dataset& lines = Master();
    lines.First();
    while (!lines.Eof()) {
        ValidateLine(numbers);
        // Added only after the line has passed, so a line is never compared with itself. With
        // numbers 1, 2, 2 the third line is checked against {1, 2} and refused.
        numbers.push_back(Field("nr_poz").AsInt());
        lines.Next();
    }
}

// --- The header

void TfDaneFakturyLek::Build()
{
    SetCaption("Faktura za leki");
    // Key 0 picks the invoice; for a new one the id comes from the sequence.
    Query(R"sql(SELECT id_fakt, nr_faktury, nip, data_wyst, usunieta FROM chem_zak_faktura WHERE id_fakt = :idfakt)sql")
        .Link("idfakt", Key{0})
        .Id("id_fakt", "sysdbsequence")
        .UpdateByKey("id_fakt");
    SetContent(Form{
        {"Numer faktury:", Text{"nr_faktury"}.Required()},
        {"NIP:", Text{"nip"}.Required()},
        {"Data wystawienia:", Date{"data_wyst"}.Required()},
        {"", Check{"usunieta", "Czy usunięta"}.Values("T", "N")},
    });
}

void TfDaneFakturyLek::InitNewRecord()
{
    // A new invoice must start as 'N', or the "Tylko aktualne" filter would hide it from the list.
    Field("usunieta") = "N";
}

void TfDaneFakturyLek::Validate()
{
    Require("nr_faktury", "Brak numeru faktury.");
    // A new invoice has no id yet: any other invoice counts, a struck-off one too.
    const int id = Field("id_fakt").IsNull() ? 0 : Field("id_fakt").AsInt();
    // The invoice's own row is left out by its id, so saving it with an unchanged number passes.
    // Case is ignored: "fv/7" is refused when another invoice has "FV/7".
    Refuse(db::Scalar<bool>(R"sql(
               SELECT EXISTS (SELECT 1 FROM chem_zak_faktura WHERE id_fakt <> :0 AND upper(nr_faktury) = upper(:1)))sql",
                            id, Field("nr_faktury").AsString()),
           "nr_faktury", "W systemie istnieje już faktura o podanym numerze.");
    Require("nip", "Brak NIP.");
    // A NIP that fails the check is only a warning. Confirming goes on to the date checks;
    // declining puts the cursor in the field and aborts the accept.
    if (!IsValidNipNumber(Field("nip").AsString())
        && !TMessageBox::ConfirmWarning(
            "Numer NIP nie jest zgodny z obowiązującym w Polsce formatem.\rCzy na pewno zatwierdzić dane?", "Uwaga")) {
        Field("nip").FocusControl();
        throw Abort();
    }
    Require("data_wyst", "Brak daty wystawienia faktury.");
    // Today's date still passes; only a later one is refused.
    Refuse(Field("data_wyst").AsDate() > Today(), "data_wyst", "Data wystawienia faktury nie może być datą w przyszłości.");
}

void TfDaneFakturyLek::ActAcceptExecute()
{
    // Close comes after the base accept, so an exception thrown from it leaves the window open
    // with the entered data.
    TfABFDSetsDlg::ActAcceptExecute();
    Close(ModalResult::Ok);
}

// --- The register

void TfWydrukFakturLek::Build()
{
    SetCaption("Załącznik sprawozdawczo-rozliczeniowy - ewidencja faktur");
    ListItems years;
    // The union adds the current year to the years of the invoices and drops duplicates, so the
    // list has at least one entry even with no invoices. It runs from the oldest year up.
    for (const int year : db::Column<int>(R"sql(
            SELECT DISTINCT CAST(extract(YEAR FROM data_wyst) AS integer) AS rok FROM chem_zak_faktura
             WHERE data_wyst IS NOT NULL
            UNION SELECT CAST(extract(YEAR FROM current_date) AS integer) ORDER BY rok)sql"))
        years.push_back({QString::number(year), QString::number(year)});
    SetContent(Column{
        Form{
            {"Miesiąc:", Combo{"miesiac", "QOLT&MIESIACE"}.SortedBy(DictOrder::Code)},
            {"Rok:", Choice{"rok", years}},
        }
            .Source(Inputs()),
        Group{" Opis załącznika ",
              Radio{"typ",
                    {{"dla świadczeń opieki zdrowotnej z katalogu świadczeń onkologicznych - chemioterapia", "0"},
                     {"dla świadczeń opieki zdrowotnej z katalogu świadczeń programów terapeutycznych", "1"},
                     {"dla świadczeń opieki zdrowotnej z katalogu świadczeń programów terapeutycznych i chemioterapii",
                      "2"}}}
                  .Vertical()
                  .Source(Inputs())},
    });
    Action& print = AddAction("Drukuj", [this] {
                        TrFakturyLek::CreateForPeriod(Input("miesiac").AsInt(), Input("rok").AsInt(),
                                                      Input("typ").AsInt())
                            ->Execute();
                    }).Icon("document-print");
    SetButtons(Row{Spacer{}, Button{print}.Default(), Button{"Wyjście", ModalResult::Cancel}.Cancels()});
    Input("miesiac") = Today().month();
    const QString year = QString::number(Today().year());
    // The list takes the current year from the database, this line from Today(). Should the two
    // differ and the year be absent, the first entry, the oldest year, is chosen; front() is valid
    // because the list is never empty.
    Input("rok") = std::any_of(years.begin(), years.end(), [&](const ListItem& item) { return item.value == year; })
                       ? year
                       : years.front().value;
    Input("typ") = "0";
}
