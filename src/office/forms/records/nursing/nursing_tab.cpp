/*
 * Shows a patient's nursing cards and, below them, the entries of the selected card, and carries
 * out deletion, printing and opening. The constructor hands the two delete functions to the base
 * class, which serves the common card actions. Build links the card list to the patient and the
 * entry list to the current card, so moving in the upper grid changes the lower one. EditCard
 * opens the card form on the keys which that form's saving code expects.
 */
#include "office/forms/records/nursing/nursing_tab.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/forms/records/nursing/nursing_card.h"
#include "office/prints/records/nursing_card_prints.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

// Removes the entries before the card they refer to, both in one transaction, so a failure leaves
// the card with its entries.
void TKartaOpiekiPiel::Delete(int card)
{
    db::InTransaction([&] {
        db::Execute(R"sql(DELETE FROM karta_opieki_piel_wpis WHERE id_karty = :0)sql", card);
        db::Execute(R"sql(DELETE FROM karta_opieki_piel WHERE id_karty = :0)sql", card);
    });
}

// Removes what one visit wrote on the card. With entries from visits 1 and 2, deleting those of
// visit 1 keeps the card, and deleting those of visit 2 removes it too. The second statement
// counts the entries left after the first, so their order matters; entries marked with
// czy_usuniety still count.
void TKartaOpiekiPiel::DeleteVisitEntries(int card, int visit)
{
    db::InTransaction([&] {
        db::Execute(R"sql(DELETE FROM karta_opieki_piel_wpis WHERE id_karty = :0 AND id_opi = :1)sql", card, visit);
        db::Execute(R"sql(
            DELETE FROM karta_opieki_piel
             WHERE id_karty = :0 AND NOT EXISTS (SELECT 1 FROM karta_opieki_piel_wpis WHERE id_karty = :0))sql",
                    card);
    });
}

TfDaneMedKartyOpiekiPiel::TfDaneMedKartyOpiekiPiel()
    : TfDaneMedKartyBase({.name = "opieki pielęgniarskiej",
                          .deleteCard = TKartaOpiekiPiel::Delete,
                          .deleteVisitEntries = TKartaOpiekiPiel::DeleteVisitEntries}),
      ActPrint(AddAction("Drukuj kartę opieki pielęgniarskiej",
                         [this] { TrKartaOpiekiPiel(Field("id_karty").AsInt()).Execute(); })),
      actDrukujWpis(AddAction("Drukuj wpis karty opieki pielęgniarskiej", [this] {
          // The visit and card come from the selected entry, not from the visit now open, so an
          // earlier visit's entry can be printed. The action is enabled when HasEntry confirms
          // there is one.
          TrWpisKartyOpiekiPiel(entries_["id_opi"].AsInt(), entries_["id_karty"].AsInt()).Execute();
      }))
{
    ActPrint.Hint("Drukuj kartę").Icon("document-print").EnabledWhen([this] { return HasRow(); });
    actDrukujWpis.Hint("Drukuj wpis").Icon("document-print").EnabledWhen([this] { return HasEntry(); });
}

void TfDaneMedKartyOpiekiPiel::Build()
{
    SetCaption("Karta opieki piel.");
    // Lists the patient's cards that are not marked as deleted, newest first, and tells for each
    // whether the current visit has an entry on it. Doctor and nurse are joined strictly, so a
    // card without either would not appear; the card form's Validate refuses to save such a card.
    Query(R"sql(
        SELECT k.id_karty, k.data_wpisu, k.czy_aktualna,
               CAST(concat_ws(' ', l.nazwisko, l.imie) AS varchar(53)) AS lekarz,
               CAST(concat_ws(' ', n.nazwisko, n.imie) AS varchar(53)) AS pielegniarka,
               EXISTS (SELECT 1 FROM karta_opieki_piel_wpis w
                        WHERE w.id_karty = k.id_karty AND w.id_opi = :idopi AND NOT w.czy_usuniety) AS czy_biezacy_wpis
          FROM karta_opieki_piel k
          JOIN lekarz l ON l.id_lekarza = k.id_lekarza_poz
          JOIN lekarz n ON n.id_lekarza = k.id_pielegniarki_poz
         WHERE k.id_pac = :idpac AND NOT k.czy_usunieta
         ORDER BY k.data_wpisu DESC)sql")
        .Link("idpac", Key{0})
        .Link("idopi", Key{1})
        .Id("id_karty");
    // Follows the card selected above through its id_karty. The text is cut to 1000 characters for
    // the list.
    Query(entries_, R"sql(
        SELECT w.data_wpisu, w.id_karty, w.id_opi, CAST(left(w.opis, 1000) AS varchar(1000)) AS opis,
               CAST(concat_ws(' ', u.nazwisko, u.imiona) AS varchar(65)) AS wpisujacy
          FROM karta_opieki_piel_wpis w
          JOIN dbap_uzytkownicy u ON u.kod = w.id_uzytk_wpis
         WHERE w.id_karty = :idkarty AND NOT w.czy_usuniety
         ORDER BY w.data_wpisu DESC)sql")
        .Link("idkarty", "id_karty");
    NameCardActions();

    // Has no source named, so it shows the main query, while the entries grid below names its own.
    const Grid cards{
        {"data_wpisu", 12, "Data utworzenia"},
        {"lekarz", 30, "Lekarz POZ"},
        {"pielegniarka", 30, "Pielęgniarka POZ"},
        {"czy_aktualna", 5, "Akt.", Tick{}},
    };
    const Grid entries{{"data_wpisu", 12, "Data"}, {"wpisujacy", 25, "Realizujący"}, {"opis", 60, "Opis"}};
    SetContent(Column{
        Row{Grid{cards}
                .Proportional()
                .WhenEmpty("Pacjent nie ma kart opieki pielęgniarskiej.")
                .OnActivate(ActShow)
                .Stretch(),
            ListButtons({Button{ActPrint}.IconOnly()})}
            .Stretch(),
        Group{"Udzielone świadczenia", Row{Grid{entries}
                                               .Source(entries_.source)
                                               .Proportional()
                                               .WhenEmpty("Karta nie ma wpisów.")
                                               .OnActivate(actEdytujWpis)
                                               .Stretch(),
                                           EntryButtons({Button{actDrukujWpis}.IconOnly()})}}
            .Stretch(),
    });
}

// The order of the keys is a contract with TfKartaOpiekiPiel, whose WriteBack takes the third one
// as the patient. The operations allowed on this tab are passed on, so the card permits no more
// than the tab does.
Variant TfDaneMedKartyOpiekiPiel::EditCard(const Variant& card, const Variant& entryVisit, Op start)
{
    return ShowModalEx<TfKartaOpiekiPiel>(
               {.keys = {card, entryVisit, GetPatientId(), GetVisitId()}, .start = start, .allow = GetOperations()})
        .value;
}
