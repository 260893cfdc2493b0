/*
 * Lists drug purchase invoice positions with their drug's EAN and name; activating a row runs the
 * choice, which packs that row's identifying fields into the result before the base class's own
 * handling.
 */
#include "settlement/forms/positions/invoice_position_chooser.h"

#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

void TfSluFakturyZakPozycje::Build()
{
    SetCaption("Pozycje faktur za leki");
    // Inner joins: an invoice without positions, or a position whose drug code is missing from
    // ps_sl_prod_handl, does not appear.
    Query(R"sql(
        SELECT hf.id_fakt, hf.nr_faktury, hf.nip, hfp.nr_poz, hfp.kod_prod_handl, p.ean, p.nazwa,
               hfp.ilosc_opak, hfp.lb_sztuk, hfp.ilosc_subst, hfp.wartosc
          FROM chem_zak_faktura hf, chem_zak_faktura_poz hfp, ps_sl_prod_handl p
         WHERE hf.id_fakt = hfp.id_fakt AND p.kod_leku = hfp.kod_prod_handl --WHERE_COND
         ORDER BY hf.id_fakt, hfp.nr_poz)sql");
    // The code matches as a prefix of its text form: 12 finds 12 and 1234, but not 312.
    SetFilter(Fields{
        {"Kod leku:", Text{"kod_leku"}.Digits().Where("CAST(p.kod_leku AS text) LIKE '#kod_leku#' || '%'")},
        {"Nr faktury:", Text{"_U_hf.nr_faktury__LIKE"}.UpperCase()},
    });
    SetPreferredSize(900, 420);
    SetContent(Grid{
        {"nr_faktury", 25, "Nr faktury"},
        {"nr_poz", 10, "Nr pozycji"},
        {"kod_prod_handl", 10, "Kod"},
        {"ean", 14, "EAN"},
        {"nazwa", 42, "Nazwa"},
        {"ilosc_opak", 10, "Liczba~opakowań"},
        {"lb_sztuk", 10, "Liczba~sztuk"},
        {"ilosc_subst", 12, "Ilość~subst."},
        Col{"wartosc", 10, "Wartość"}.Money(),
    }
                   .WhenEmpty("Brak pozycji faktur.")
                   .OnActivate(ActChoice));
}

void TfSluFakturyZakPozycje::ActChoiceExecute()
{
    // On an empty list the result stays untouched and the base choice is not run.
    if (!HasRow())
        return;
    // Same order as the "^" parts of fakt_zak: NIP, invoice number, position number.
    resultValue = Variant::List{Field("nip"), Field("nr_faktury"), Field("nr_poz").AsInt()};
    TfABFDSetsDict::ActChoiceExecute();
}
