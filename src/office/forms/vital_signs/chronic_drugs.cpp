/*
 * Shows two lists about one patient: the drugs prescribed as permanent and the measurements taken
 * at visits. Each form is a grid over a single query whose key 0 is the patient. The measurements
 * are there to be read, while the drug list also handles deletion by clearing the permanent mark
 * and then asking for a refresh.
 */
#include "office/forms/vital_signs/chronic_drugs.h"

#include "dictionaries/controls/words.h"
#include "office/logic/drug.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

void TfDaneMedLekiStale::Build()
{
    SetCaption("Stale podawane leki");
    SetPreferredSize(960, 420);
    // The inner query makes one row per drug from the patient's permanent entries. Its highest
    // id_wpisu picks the entry that supplies the dosage, while the dates span all of them: entries
    // 5 in January and 9 in March give the dosage of 9, first date January, last date March. A
    // NULL form or dose makes its concatenation NULL, so coalesce drops it together with its
    // space; concat_ws likewise skips an empty part of podanie and its comma.
    Query(R"sql(
        SELECT l.id_leku, CAST(l.opakowanie AS varchar(255)) AS opakowanie,
               CAST(l.nazwa || coalesce(' ' || l.postac, '') || coalesce(' ' || l.dawka, '') AS varchar(640)) AS nazwa,
               CAST(dawkowanie_as_string(x.dawkowanie_czestosc, x.dawkowanie_ilosc, x.dawkowanie_jednostka)
                    AS varchar(40)) AS dawkowanie,
               CAST(concat_ws(', ', nullif(x.podanie_sposob, ''), nullif(x.podanie_czas, '')) AS varchar(61)) AS podanie,
               s.data_min, s.data_max
          FROM (SELECT x.id_leku, max(x.id_wpisu) AS id_wpisu, min(CAST(r.dt_wyst AS date)) AS data_min,
                       max(CAST(r.dt_wyst AS date)) AS data_max
                  FROM recepta r JOIN recepta_leki x ON x.id_recepty = r.id_recepty
                 WHERE r.id_pac = :idpac AND x.czy_lek_staly
                 GROUP BY x.id_leku) s
          JOIN recepta_leki x ON x.id_wpisu = s.id_wpisu
          JOIN lek l ON l.id_leku = s.id_leku
         ORDER BY upper(l.nazwa), upper(l.postac), upper(l.dawka), upper(l.opakowanie))sql")
        .Link("idpac", Key{0});
    // A row here is a grouped result and no record to delete, so deleting clears the flag for this
    // drug and patient. The refresh is posted to run after this handler, and the list is then read
    // again.
    datamgrMain.onDeleteData = [this] {
        TLek::ClearChronicFlag(Field("id_leku").AsInt(), GetKeyValue(0).AsInt());
        PostRefresh();
    };
    SetContent(Grid{
        {"nazwa", 30, "Nazwa"},
        {"opakowanie", 16, "Opakowanie"},
        {"dawkowanie", 14, "Dawkowanie"},
        {"podanie", 16, "Podanie"},
        {"data_min", 11, "Data pierwszej rec."},
        {"data_max", 11, "Data ost. rec."},
    }
                   .WhenEmpty("Pacjent nie ma stale podawanych leków."));
    SetButtons(
        Row{Button{AddAction("Usuń lek stały", [this] { ActDeleteExecute(); }).Icon("list-remove").EnabledWhen([this] {
                // The right to delete comes from whoever opens the form; the visit grants it.
                return Allows(Op::Delete) && HasRow();
            })},
            Spacer{}, Button{"Wyjście", ModalResult::Cancel}.Cancels()});
}

void TfHistoriaBadanFiz::Build()
{
    SetCaption("Historia badań fizykalnych");
    SetPreferredSize(560, 420);
    // A visit is listed when at least one measurement is present. With both pressures missing the
    // column is empty; with one missing a dash stands in, so 120 and NULL read "120 / -". Sorting
    // uses the full dt_od and not the date shown, which keeps visits of the same day newest first.
    Query(R"sql(
        SELECT CAST(o.dt_od AS date) AS data, w.temperatura, w.tetno,
               CASE WHEN w.cisnienie_skurcz IS NULL AND w.cisnienie_rozkurcz IS NULL THEN ''
                    ELSE coalesce(CAST(w.cisnienie_skurcz AS varchar(3)), '-') || ' / '
                         || coalesce(CAST(w.cisnienie_rozkurcz AS varchar(3)), '-') END AS cisnienie
          FROM wyniki_wizyta w JOIN opieka o ON o.id_opi = w.id_opi
         WHERE o.id_pac = :idpac
           AND (w.cisnienie_skurcz IS NOT NULL OR w.cisnienie_rozkurcz IS NOT NULL OR w.tetno IS NOT NULL
                OR w.temperatura IS NOT NULL)
         ORDER BY o.dt_od DESC)sql")
        .Link("idpac", Key{0});
    SetContent(Grid{
        {"data", 11, "Data"},
        Col{"cisnienie", 11, "Ciśnienie"}.Right(),
        {"tetno", 8, "Tętno"},
        {"temperatura", 11, "Temperatura"},
    }
                   .WhenEmpty("Nie zapisano badań fizykalnych."));
    SetButtons(Row{Spacer{}, Button{"Wyjście", ModalResult::Cancel}.Cancels()});
}
