/*
 * Lists a patient's pregnancy cards in an upper grid and the visit entries of the chosen card in a
 * lower one, and opens the card dialog from either. The entries query takes its card number from
 * the current row of the cards query, so the lower grid follows the upper. Rows flagged as deleted
 * are left out of both. The constructor gives the base class the deletions that belong to this
 * kind of card.
 */
#include "office/forms/records/pregnancy/pregnancy_tab.h"

#include "dictionaries/controls/words.h"
#include "office/forms/records/pregnancy/pregnancy_card.h"
#include "office/logic/medical_records.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

TfDaneMedKartyCiazy::TfDaneMedKartyCiazy()
    : TfDaneMedKartyBase(
          {.name = "ciąży", .deleteCard = TKartaCiazy::Delete, .deleteVisitEntries = TKartaCiazy::DeleteVisitEntries})
{
}

void TfDaneMedKartyCiazy::Build()
{
    SetCaption("Karta ciąży");
    // The pregnancy number is the count of earlier pregnancies plus one: 2 earlier give 3, and a
    // null count is taken as 0 and gives 1. The czy_biezacy_wpis flag is true only when the visit
    // bound to idopi has an undeleted entry in the card; with a null visit the comparison matches
    // nothing, so it is false.
    Query(R"sql(
        SELECT k.id_karty, k.data_wpisu, k.czy_aktualna, k.termin_porodu, k.data_porodu,
               COALESCE(k.liczba_poprz_ciaz, 0) + 1 AS nr_ciazy,
               EXISTS (SELECT 1 FROM karta_ciazy_wpis w
                        WHERE w.id_karty = k.id_karty AND w.id_opi = :idopi AND NOT w.czy_usuniety) AS czy_biezacy_wpis
          FROM karta_ciazy k
         WHERE k.id_pac = :idpac AND NOT k.czy_usunieta
         ORDER BY k.data_wpisu DESC)sql")
        .Link("idpac", Key{0})
        .Link("idopi", Key{1})
        .Id("id_karty");
    // Each referral of the visit becomes one line, its name and then its details, and the lines
    // are joined with semicolons. A referral X with the tests Mocz and Morfologia reads "X - Mocz,
    // Morfologia". Where no CASE branch fits, the detail is null and concat_ws drops it along with
    // the dash. Diagnostic referrals show just the alphabetically first test, because of min.
    Query(entries_, R"sql(
        SELECT w.id_karty, w.id_opi, w.data_wpisu, w.tydzien_ciazy,
               CAST(concat_ws(' ', u.nazwisko, u.imiona) AS varchar(65)) AS wpisujacy,
               CAST((SELECT string_agg(line, '; ' ORDER BY upper(line))
                       FROM (SELECT concat_ws(' - ', s.nazwa, CASE
                                 WHEN s.t_elecz = 'BLXXX' THEN
                                     (SELECT string_agg(b.nazwa, ', ' ORDER BY upper(b.nazwa))
                                        FROM skier_badania_lab sb JOIN badania_lab b USING (id_badania)
                                       WHERE sb.id_skier = s.id_skier)
                                 WHEN s.t_elecz = 'BDXXX' THEN
                                     (SELECT min(b.nazwa) FROM skier_badania_diag sb JOIN badania_diag b USING (id_badania)
                                       WHERE sb.id_skier = s.id_skier)
                                 WHEN s.t_elecz = 'KNXXX' THEN slu_nazwa('QOLT', 'PORADNIA_SPEC', s.kod_res_8_do)
                                 WHEN s.kod_elecz = 'SKSZP' THEN slu_nazwa('QOLT', 'ODDZIAL_SZPIT', s.kod_res_8_do)
                                 WHEN s.kod_elecz = 'RHXXX' THEN
                                     (SELECT string_agg(z.nazwa, ', ' ORDER BY sz.numer)
                                        FROM skier_zabiegi_rehab sz JOIN zabiegi_rehab z USING (id_zabiegu)
                                       WHERE sz.id_skier = s.id_skier)
                                 END) AS line
                               FROM skierowanie s WHERE s.id_opi = w.id_opi) lines) AS varchar(4000)) AS skierowania
          FROM karta_ciazy_wpis w
          JOIN dbap_uzytkownicy u ON u.kod = w.id_uzytk_wpis
         WHERE w.id_karty = :idkarty AND NOT w.czy_usuniety
         ORDER BY w.data_wpisu DESC)sql")
        .Link("idkarty", "id_karty");
    NameCardActions();

    const Grid cards{
        {"data_wpisu", 16, "Data utworzenia"},
        {"nr_ciazy", 8, "Nr ciąży"},
        {"termin_porodu", 14, "Przewidywany termin porodu"},
        {"data_porodu", 12, "Data porodu"},
        {"czy_aktualna", 5, "Akt.", Tick{}},
    };
    const Grid entries =
        Grid{
            {"data_wpisu", 16, "Data"},
            {"tydzien_ciazy", 8, "Tydzień ciąży"},
            {"wpisujacy", 25, "Realizujący"},
            {"skierowania", 40, "Wydane skierowania"},
        }
            .Source(entries_.source)
            .Proportional()
            .WhenEmpty("Karta nie ma wpisów.")
            .OnActivate(actEdytujWpis);
    SetContent(Column{
        Row{Grid{cards}.Proportional().WhenEmpty("Pacjentka nie ma kart ciąży.").OnActivate(ActShow).Stretch(),
            ListButtons()}
            .Stretch(),
        Label{"Wizyty w trakcie ciąży"}.Bold(),
        Row{Grid{entries}.Stretch(), EntryButtons()}.Stretch(),
    });
}

// The order of the keys is a contract with TfKartaCiazy, which reads them by position. The second
// is the visit whose entry is shown and the fourth the visit now open; they differ when an older
// entry is viewed.
Variant TfDaneMedKartyCiazy::EditCard(const Variant& card, const Variant& entryVisit, Op start)
{
    return ShowModalEx<TfKartaCiazy>({.keys = {card, entryVisit, GetPatientId(), GetVisitId(), GetCellCode()},
                                      .start = start,
                                      .allow = GetOperations()})
        .value;
}
