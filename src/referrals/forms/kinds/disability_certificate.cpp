/*
 * Edits the health certificate for the disability board. The data comes from the referral row, its
 * texts and a detail row in skier_niepelnospr, with three lists of earlier results to tick. Build
 * binds these queries and names the same fields in the record, which tells the base editor where
 * each is stored. A new certificate gets its dates from the patient's earlier visits and its main
 * diagnosis from the current one; ValidateKind then requires acceptable diagnoses and a written
 * assessment.
 */
#include "referrals/forms/kinds/disability_certificate.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "referrals/forms/diagnoses_frame.h"
#include "referrals/forms/result_lists.h"
#include "referrals/prints/disability_certificate_print.h"

using namespace ui;

// FindReferralKind must know the code ZANPS, as its result is dereferenced at once.
TfSkierowanieZaswNiepelnospr::TfSkierowanieZaswNiepelnospr()
    : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("ZANPS"))
{
}

void TfSkierowanieZaswNiepelnospr::Build()
{
    // The detail row is joined with LEFT JOIN, so a referral that has none still opens, with the
    // dates, flags and waznosc_zaop null.
    Query(R"sql(
        SELECT s.id_skier, s.nr_umowy, s.status, n.data_pocz_opieki, n.data_pocz_dok_med,
               n.czy_pelny_wglad_do_dok_med, n.czy_wymaga_opieki, n.czy_niezdolny_do_podrozy, n.czy_pogorszenie_zdrowia,
               n.waznosc_zaop,
               skier_tekst(s.id_skier, 'BDW') AS badania_diag,
               skier_tekst(s.id_skier, 'BLW') AS badania_lab,
               skier_tekst(s.id_skier, 'KNW') AS konsultacje,
               skier_tekst(s.id_skier, 'OCW') AS ocena_wynikow,
               skier_tekst(s.id_skier, 'PRS') AS przebieg_schorzenia,
               skier_tekst(s.id_skier, 'USZ') AS uszkodzenia,
               skier_tekst(s.id_skier, 'ZAO') AS zaopatrzenie
          FROM skierowanie s
          LEFT JOIN skier_niepelnospr n ON n.id_skier = s.id_skier
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    // In these links Key{0} is the referral and Key{2} the patient: the lists hold the patient's
    // results, and the referral decides which are ticked.
    Query(labResults_, TPF_Skierowania_FunDod::kLabResultsQuery).Link("idskier", Key{0}).Link("idpac", Key{2});
    Query(diagnosticResults_, TPF_Skierowania_FunDod::kDiagnosticResultsQuery)
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    // The clinic's dictionary name is preferred and the name written with the result is used when
    // there is none. The sort repeats the whole expression because inside upper() PostgreSQL would
    // take nazwa for the table's own column, not for the name shown. A deleted consultation stays
    // listed while this referral links to it.
    Query(consultations_, R"sql(
        SELECT w.data_wykonania, w.id_wyniku, l.id_skier IS NOT NULL AS czy_wybrany,
               coalesce(slu_nazwa('QOLT', 'PORADNIA_SPEC', w.kod_poradni), w.nazwa)::varchar(459) AS nazwa, w.opis
          FROM wyniki_konsultacje w
          LEFT JOIN skier_wyniki_konsultacje l ON l.id_skier = :idskier AND l.id_wyniku = w.id_wyniku
         WHERE w.id_pac = :idpac AND (NOT w.czy_usuniety OR l.id_skier IS NOT NULL)
         ORDER BY czy_wybrany DESC, w.data_wykonania DESC NULLS LAST,
                  upper(coalesce(slu_nazwa('QOLT', 'PORADNIA_SPEC', w.kod_poradni), w.nazwa)))sql")
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    // The code beside each text must be the one the query reads it with: ocena_wynikow is read and
    // stored as OCW. Each check list gives its data set, link table and key column, and that key
    // has to be selected by the list's query. The detail columns belong to skier_niepelnospr, not
    // to skierowanie.
    record = {
        .name = "Zaświadczenie dla Zespołu ds. Orzekania o Niepełnosprawności",
        .texts = {{"badania_diag", "BDW"}, {"badania_lab", "BLW"}, {"konsultacje", "KNW"}, {"ocena_wynikow", "OCW"},
                  {"przebieg_schorzenia", "PRS"}, {"uszkodzenia", "USZ"}, {"zaopatrzenie", "ZAO"}},
        .checkLists = {{&diagnosticResults_, "skier_wyniki_badania_diag", "id_wyniku"},
                       {&labResults_, "skier_wyniki_badania_lab", "id_wyniku"},
                       {&consultations_, "skier_wyniki_konsultacje", "id_wyniku"}},
        .detailTable = "skier_niepelnospr",
        .detailColumns = {"data_pocz_opieki", "data_pocz_dok_med", "czy_pelny_wglad_do_dok_med", "czy_wymaga_opieki",
                          "czy_niezdolny_do_podrozy", "czy_pogorszenie_zdrowia", "waznosc_zaop"},
    };
    const auto results = std::vector<GridColumn>{{"data_wykonania", 10, "Data"}, {"nazwa", 24, "Nazwa"},
                                                 {"opis", 20, "Wynik"}};
    // Each memo is named after its field, which lets ValidateKind point to ocena_wynikow by name.
    const auto memo = [](const QString& caption, const QString& field) {
        return Column{Heading{caption}, Memo{field}.Lines(3).Named(field)};
    };
    // The three boxes beside the equipment text share one field, waznosc_zaop, which holds N, W or
    // Z for the ticked box. They form one group that may also be left with nothing ticked, so the
    // field can be blank.
    SetContent(Column{
        GeneralPart(),
        Heading{"Rozpoznania"},
        DiagnosesPart(),
        Row{memo("Przebieg schorzenia podstawowego", "przebieg_schorzenia"),
            memo("Uszkodzenia innych narządów i układów", "uszkodzenia"),
            memo("Ocena wyników leczenia i rokowania", "ocena_wynikow")},
        Heading{"Używane zaopatrzenie ortopedyczne i sprzęt rehabilitacyjny"},
        Row{Memo{"zaopatrzenie"}.Lines(2).Stretch(),
            Column{Check{"waznosc_zaop", "Niezbędne"}.Values("N", "").InGroup(1).AllowAllUnchecked(),
                   Check{"waznosc_zaop", "Wskazane"}.Values("W", "").InGroup(1).AllowAllUnchecked(),
                   Check{"waznosc_zaop", "Zbędne"}.Values("Z", "").InGroup(1).AllowAllUnchecked()}},
        Row{
            Column{Heading{"Badania laboratoryjne"}, CheckListPart(labResults_, results, "badania_lab")},
            Column{Heading{"Badania diagnostyczne"}, CheckListPart(diagnosticResults_, results, "badania_diag")},
            Column{Heading{"Konsultacje"}, CheckListPart(consultations_, results, "konsultacje")},
        },
        Group{"Informacje dodatkowe",
              Column{
                  Form{{"Pacjent pozostaje pod opieką lekarza wystawiającego zaświadczenie od:", Date{"data_pocz_opieki"}},
                       {"Pacjent posiada dokumentację medyczną od:", Date{"data_pocz_dok_med"}}},
                  Check{"czy_pelny_wglad_do_dok_med",
                        "Lekarz wystawiający zaświadczenie ma pełny wgląd do dokumentacji medycznej pacjenta"}
                      .Immediate(),
                  Check{"czy_wymaga_opieki",
                        "Pacjent wymaga opieki osoby drugiej ze względu na niemożność samodzielnej egzystencji"}
                      .Immediate(),
                  Check{"czy_niezdolny_do_podrozy",
                        "Pacjent jest trwale niezdolny do odbycia podróży celem udziału w posiedzeniu zespołu do spraw "
                        "orzekania o stopniu niepełnosprawności"}
                      .Immediate(),
                  Check{"czy_pogorszenie_zdrowia", "U pacjenta nastąpiło istotne pogorszenie stanu zdrowia"}.Immediate(),
              }},
    });
}

void TfSkierowanieZaswNiepelnospr::NewDataDefaults()
{
    // The base defaults go first, so that the values set below are not overwritten by them.
    TfSkierowanieBase::NewDataDefaults();
    Diagnoses().SelectVisitMainDiagnosis(GetVisitId());
    // From the patient's visits, the earliest in this visit's cell, and among them the earliest of its doctor.
    const auto since = db::FirstRow(R"sql(
        SELECT min(o.dt_od)::date AS dokumentacja,
               min(o.dt_od) FILTER (WHERE o.id_lek_prow IS NOT DISTINCT FROM v.id_lek_prow)::date AS opieka
          FROM opieka v
          JOIN opieka o ON o.id_pac = v.id_pac AND o.idk_jos = v.idk_jos AND o.czy_aktualna
         WHERE v.id_opi = :0)sql",
                                    GetVisitId());
    // The query aggregates without GROUP BY, so it gives one row even when no visit matches, with
    // null dates. If the cell first saw the patient on 3 March with another doctor and on 10 May
    // with this one, the documentation starts on 3 March and the care on 10 May. IS NOT DISTINCT
    // FROM lets a visit without a doctor match others without one.
    if (since) {
        Field("data_pocz_dok_med") = (*since)["dokumentacja"];
        Field("data_pocz_opieki") = (*since)["opieka"];
    }
    // A new certificate starts with a definite no in these flags rather than null.
    for (const char* flag : {"czy_pelny_wglad_do_dok_med", "czy_wymaga_opieki", "czy_niezdolny_do_podrozy",
                             "czy_pogorszenie_zdrowia"})
        Field(flag) = false;
}

void TfSkierowanieZaswNiepelnospr::ValidateKind()
{
    // ValidateDiagnoses returns a message only when it objects, so the condition passed to Refuse
    // is simply true and the grid is named as the place to correct.
    if (const auto refusal = Diagnoses().ValidateDiagnoses())
        Refuse(true, TfrmSkierRozpoznania::kGridName, *refusal);
    Refuse(Field("ocena_wynikow").IsBlank(), "ocena_wynikow", "Brak oceny wyników i rokowań.");
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieZaswNiepelnospr::CreatePrintout(PrintFormat format)
{
    // Any format other than A4 gives a null pointer, which the caller has to expect.
    return format == PrintFormat::A4 ? std::make_unique<TrSkierowanieZaswNiepelnospr>(GetReferralId()) : nullptr;
}
