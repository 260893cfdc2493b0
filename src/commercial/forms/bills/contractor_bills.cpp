/*
 * Lists contractors' bills and offers opening one or deleting one that is not yet approved. The
 * filter fields supply the conditions of the query, and the contractor chosen there also narrows
 * the list of contracts. CanDelete decides for both the form's own delete action and the
 * activity's call, while the deletion itself checks the state again in the logic layer.
 */
#include "commercial/forms/bills/contractor_bills.h"

#include "commercial/forms/contractors/contractor_dictionary.h"
#include "commercial/logic/documents.h"
#include "core/activities/callable.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

void TfKomPrzegladRachunkowKontr::Build()
{
    SetCaption("Przegląd rachunków kontrahentów");
    // The marker stands in an SQL comment after WHERE TRUE, so the query is valid without
    // conditions too. The value is summed from the positions, and a bill that has none shows an
    // empty value, not zero.
    Query(R"sql(
        SELECT r.id_rachunku, r.numer, r.rok, r.miesiac, r.data_wystawienia, r.czy_zatwierdzony,
               n.nazwa AS nabywca, o.nazwa AS odbiorca,
               CASE WHEN r.czy_zatwierdzony THEN 'Zatwierdzony' ELSE 'Wprowadzony' END AS status,
               (SELECT sum(p.ilosc * p.cena) FROM kom_rachunek_pozycje p WHERE p.id_rachunku = r.id_rachunku)
                   AS wartosc
          FROM kom_rachunki r
          JOIN kom_umowy u ON u.id_umowy = r.id_umowy_podst
          LEFT JOIN kom_kontrahenci n ON n.id_kontr = r.id_nabywcy
          LEFT JOIN kom_kontrahenci o ON o.id_kontr = r.id_odbiorcy
         WHERE TRUE --WHERE_COND
         ORDER BY r.rok DESC, r.miesiac DESC, upper(r.numer))sql");
    Selects({"id_rachunku"});
    SetFilter(Fields{
        {"Kontrahent:", Lookup{"u.id_kontr__EQ", kContractors}.OnChange([this] {
             // The contracts control is created after this one, but the pointer is read when the
             // contractor changes, by which time With has set it.
             contracts_->SetDictPar1(Filter("u.id_kontr__EQ").AsString());
         })},
        {"Umowa:", Lookup{"r.id_umowy_podst__EQ", "QOLT&KOM_UMOWY"}.With([this](DictBinding& control) {
             contracts_ = &control;
         })},
        {"Rok:", Combo{"r.rok__EQ", "QOLT&KOM_ROK_UMOWY"}.AllowEmpty()},
        {"Miesiąc:", Combo{"r.miesiac__EQ", "QOLT&MIESIACE"}.AllowEmpty()},
        {"Nr rachunku:", Text{"_U_r.numer__LIKE"}},
    });
    ActDelete.EnabledWhen([this] { return CanDelete(); });
    datamgrMain.onDeleteData = [this] {
        if (!TRachunekKontr::Delete(Field("id_rachunku").AsInt()))
            TMessageBox::Info("Rachunek został w międzyczasie zatwierdzony lub usunięty.");
        // The list is reloaded after a refusal too, since a refusal means that the row shown is
        // out of date.
        RefreshData();
    };
    SetContent(Grid{{"numer", 12, "Nr rachunku"},
                    {"rok", 6, "Rok"},
                    {"miesiac", 12, "Miesiąc", "QOLT&MIESIACE"},
                    {"data_wystawienia", 11, "Data wystawienia"},
                    {"nabywca", 28, "Nabywca"},
                    {"odbiorca", 28, "Odbiorca"},
                    {"status", 14, "Status"},
                    Col{"wartosc", 12, "Wartość"}.Money()}
                   .Proportional()
                   .WhenEmpty("Brak rachunków.")
                   .OnActivate([this] {
                       // Activating an empty grid would otherwise start the bill's activity with
                       // no bill to open.
                       if (HasRow())
                           Flow().RunCallable(contractor_bills::kBill, this);
                   }));
    ApplyFilter();
}

// This judges by the row as it was loaded, so it can enable a deletion that the logic layer then
// refuses.
bool TfKomPrzegladRachunkowKontr::CanDelete() const
{
    return HasRow() && !Field("czy_zatwierdzony").AsBool();
}

bool TfKomPrzegladRachunkowKontr::IsActivityCallEnabled(int code)
{
    if (code == contractor_bills::kBill)
        return HasRow();
    if (code == call::kDelete)
        return CanDelete();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}
