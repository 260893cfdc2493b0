/*
 * Edits the certificate of health, the kind with the code ZASTZ, which gathers the patient's
 * stays, sick notes, results and consultations into six lists to tick. Build binds one query for
 * the referral and one for each list, and the record tells the base editor which columns, texts
 * and links to store. The identity document is only displayed and comes from the patient's row.
 * NewDataDefaults fills in what a new referral cannot yet read through its own query, and
 * ValidateKind ties the reason for being unfit to travel to the travel answer.
 */
#include "referrals/forms/kinds/health_certificate.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/logic/diagnoses.h"
#include "platform/ui/grid/grid.h"
#include "referrals/forms/diagnoses_frame.h"
#include "referrals/prints/health_certificate_print.h"

using namespace ui;

TfSkierowanieDrukZusN9::TfSkierowanieDrukZusN9() : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("ZASTZ")) {}

void TfSkierowanieDrukZusN9::Build()
{
    // The identity card goes before the passport, and an empty card number counts as missing: with
    // a blank card and a passport number, the passport's number and the word paszport are shown.
    // The number and the kind test the two columns in the same order, so they describe the same
    // document. With neither, the kind is null and the form shows its hint. These two fields are
    // not in the record's columns, so editing the referral does not store them.
    Query(R"sql(
        SELECT s.id_skier, s.nr_umowy, s.status, s.czy_zdolny_do_podrozy, s.powod_niezd_do_podrozy,
               s.dt_pierwszego_rozp,
               coalesce(nullif(p.nr_dowosob, ''), p.nr_paszport)::varchar(20) AS nr_dokumentu,
               CASE WHEN p.nr_dowosob <> '' THEN 'dowód osobisty' WHEN p.nr_paszport <> '' THEN 'paszport' END
                   AS rodzaj_dokumentu,
               skier_tekst(s.id_skier, 'BDW') AS badania_diag,
               skier_tekst(s.id_skier, 'BLW') AS badania_lab,
               skier_tekst(s.id_skier, 'SZP') AS hospitalizacje,
               skier_tekst(s.id_skier, 'KNW') AS konsultacje,
               skier_tekst(s.id_skier, 'UZD') AS leczenie_uzdr,
               skier_tekst(s.id_skier, 'OCW') AS ocena_wynikow,
               skier_tekst(s.id_skier, 'ZAL') AS zalaczniki,
               skier_tekst(s.id_skier, 'ZWO') AS zwolnienia
          FROM skierowanie s
          JOIN pacjent p ON p.id_pac = s.id_pac
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    // The ward name written with the stay is preferred, and the dictionary name is used only when
    // that is null. A deleted stay is listed only while this referral links to it, and stays
    // without an end date come last within their group.
    Query(hospitalStays_, R"sql(
        SELECT h.data_od, h.data_do, h.id_pob_szpit, l.id_skier IS NOT NULL AS czy_wybrany,
               coalesce(h.nazwa_oddzialu, slu_nazwa('QOLT', 'ODDZIAL_SZPIT', h.kod_oddzialu))::varchar(254) AS oddzial
          FROM pobyty_szpit h
          LEFT JOIN skier_pobyty_szpit l ON l.id_skier = :idskier AND l.id_pob_szpit = h.id_pob_szpit
         WHERE h.id_pac = :idpac AND (NOT h.czy_usuniety OR l.id_skier IS NOT NULL)
         ORDER BY czy_wybrany DESC, h.data_do DESC NULLS LAST)sql")
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    Query(spaStays_, R"sql(
        SELECT y.data_od, y.data_do, y.id_pob_uzdr, y.nazwa, l.id_skier IS NOT NULL AS czy_wybrany
          FROM pobyty_uzdr y
          LEFT JOIN skier_pobyty_uzdr l ON l.id_skier = :idskier AND l.id_pob_uzdr = y.id_pob_uzdr
         WHERE y.id_pac = :idpac AND (NOT y.czy_usuniety OR l.id_skier IS NOT NULL)
         ORDER BY czy_wybrany DESC, y.data_do DESC NULLS LAST, upper(y.nazwa))sql")
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    // Sick notes are not filtered by a deleted flag, so all of the patient's are offered. The
    // diagnosis is the code followed by its ICD-10 name; the coalesce keeps the code alone when
    // the dictionary lacks it, as joining a null would make the whole text null. A note without a
    // code therefore has a null diagnosis.
    Query(sickNotes_, R"sql(
        SELECT z.data_pocz, z.data_konc, z.l_dni_zwol, z.id_zwol_lekar, l.id_skier IS NOT NULL AS czy_wybrany,
               (z.powod_kod_chor || coalesce(' - ' || k.nazwa, ''))::varchar(300) AS rozpoznanie
          FROM zwol_lekar z
          LEFT JOIN kod_choroby k ON k.klasyf_ch = 'ICD10' AND k.kod_ch = z.powod_kod_chor
          LEFT JOIN skier_zwol_lekar l ON l.id_skier = :idskier AND l.id_zwol_lekar = z.id_zwol_lekar
         WHERE z.id_pac = :idpac
         ORDER BY czy_wybrany DESC, z.data_pocz DESC NULLS LAST)sql")
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    // PostgreSQL keeps the name nazwa for a column that is merely cast, and the grid finds it by
    // that name.
    Query(labResults_, R"sql(
        SELECT w.data_wykonania, w.id_wyniku, l.id_skier IS NOT NULL AS czy_wybrany, w.nazwa::varchar(459), w.opis
          FROM wyniki_badania_lab w
          LEFT JOIN skier_wyniki_badania_lab l ON l.id_skier = :idskier AND l.id_wyniku = w.id_wyniku
         WHERE w.id_pac = :idpac AND (NOT w.czy_usuniety OR l.id_skier IS NOT NULL)
         ORDER BY czy_wybrany DESC, w.data_wykonania DESC NULLS LAST, upper(w.nazwa))sql")
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    // The dictionary's test name is preferred; a result without a dictionary test shows the name
    // written with it.
    Query(diagnosticResults_, R"sql(
        SELECT w.data_wykonania, w.id_wyniku, l.id_skier IS NOT NULL AS czy_wybrany,
               coalesce(b.nazwa, w.nazwa)::varchar(459) AS nazwa, w.opis
          FROM wyniki_badania_diag w
          LEFT JOIN badania_diag b ON b.id_badania = w.id_badania
          LEFT JOIN skier_wyniki_badania_diag l ON l.id_skier = :idskier AND l.id_wyniku = w.id_wyniku
         WHERE w.id_pac = :idpac AND (NOT w.czy_usuniety OR l.id_skier IS NOT NULL)
         ORDER BY czy_wybrany DESC, w.data_wykonania DESC NULLS LAST, upper(coalesce(b.nazwa, w.nazwa)))sql")
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    Query(consultations_, R"sql(
        SELECT w.data_wykonania, w.id_wyniku, l.id_skier IS NOT NULL AS czy_wybrany,
               coalesce(slu_nazwa('QOLT', 'PORADNIA_SPEC', w.kod_poradni), w.nazwa)::varchar(459) AS nazwa, w.opis
          FROM wyniki_konsultacje w
          LEFT JOIN skier_wyniki_konsultacje l ON l.id_skier = :idskier AND l.id_wyniku = w.id_wyniku
         WHERE w.id_pac = :idpac AND (NOT w.czy_usuniety OR l.id_skier IS NOT NULL)
         ORDER BY czy_wybrany DESC, w.data_wykonania DESC NULLS LAST, upper(w.nazwa))sql")
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    // Each check list pairs a data set with its link table and the key column its query selects,
    // for example hospitalStays_ with skier_pobyty_szpit and id_pob_szpit. The text codes must
    // match those read by the main query, or a text would be stored under one code and read back
    // under another.
    record = {
        .name = "Zaświadczenie o stanie zdrowia",
        .columns = {"czy_zdolny_do_podrozy", "dt_pierwszego_rozp", "powod_niezd_do_podrozy"},
        .texts = {{"badania_diag", "BDW"}, {"badania_lab", "BLW"}, {"hospitalizacje", "SZP"}, {"konsultacje", "KNW"},
                  {"leczenie_uzdr", "UZD"}, {"ocena_wynikow", "OCW"}, {"zalaczniki", "ZAL"}, {"zwolnienia", "ZWO"}},
        .checkLists = {{&hospitalStays_, "skier_pobyty_szpit", "id_pob_szpit"},
                       {&spaStays_, "skier_pobyty_uzdr", "id_pob_uzdr"},
                       {&sickNotes_, "skier_zwol_lekar", "id_zwol_lekar"},
                       {&labResults_, "skier_wyniki_badania_lab", "id_wyniku"},
                       {&diagnosticResults_, "skier_wyniki_badania_diag", "id_wyniku"},
                       {&consultations_, "skier_wyniki_konsultacje", "id_wyniku"}},
    };
    // The reason belongs only to the answer 0. Changing to anything else empties it, so a reason
    // typed earlier is not stored beside the answer that the patient can travel.
    Field("czy_zdolny_do_podrozy").onChange = [this] {
        if (Field("czy_zdolny_do_podrozy") != "0")
            Field("powod_niezd_do_podrozy") = Variant();
    };

    // Shared by the three result lists, whose queries all return data_wykonania, nazwa and opis.
    const auto results = [](const QString& what) {
        return std::vector<GridColumn>{{"data_wykonania", 10, "Data"}, {"nazwa", 30, what}, {"opis", 30, "Wynik"}};
    };
    // The radio stores the texts 1 and 0, the same values that the change handler, the enabling of
    // the reason field and ValidateKind compare with. The names mlOcena and edPowod are the ones
    // ValidateKind refers to.
    SetContent(Column{
        GeneralPart(),
        Group{"Dokument identyfikujący pacjenta",
              Column{
                  Form{{"Rodzaj dokumentu:", FieldText{"rodzaj_dokumentu"}, "Seria i numer dokumentu:",
                        FieldText{"nr_dokumentu"}}},
                  Label{"Brak danych o dokumencie identyfikującym pacjenta - uzupełnij je w kartotece pacjentów."}
                      .VisibleWhen([this] { return Field("rodzaj_dokumentu").IsBlank(); }),
              }},
        Heading{"Rozpoznania"},
        Form{{"Pierwszy raz rozpoznano:", Date{"dt_pierwszego_rozp"}}},
        DiagnosesPart(),
        Heading{"Pobyty w szpitalu"},
        CheckListPart(hospitalStays_, {{"data_od", 10, "Od"}, {"data_do", 10, "Do"}, {"oddzial", 40, "Oddział"}},
                      "hospitalizacje"),
        Heading{"Przebyte leczenie uzdrowiskowe"},
        CheckListPart(spaStays_, {{"data_od", 10, "Od"}, {"data_do", 10, "Do"}, {"nazwa", 40, "Nazwa"}},
                      "leczenie_uzdr"),
        Heading{"Zwolnienia lekarskie"},
        CheckListPart(sickNotes_,
                      {{"data_pocz", 10, "Od"}, {"data_konc", 10, "Do"}, {"l_dni_zwol", 6, "Liczba dni"},
                       {"rozpoznanie", 40, "Rozpoznanie"}},
                      "zwolnienia"),
        Heading{"Badania laboratoryjne"},
        CheckListPart(labResults_, results("Nazwa"), "badania_lab"),
        Heading{"Badania diagnostyczne"},
        CheckListPart(diagnosticResults_, results("Nazwa"), "badania_diag"),
        Heading{"Konsultacje"},
        CheckListPart(consultations_, results("Nazwa"), "konsultacje"),
        Heading{"Ocena wyników i rokowanie"},
        Memo{"ocena_wynikow"}.Lines(3).Named("mlOcena"),
        Row{Radio{"czy_zdolny_do_podrozy",
                  {{"Zdolny do odbycia podróży", "1"}, {"Niezdolny do odbycia podróży z powodu:", "0"}}}
                .Columns(2),
            Text{"powod_niezd_do_podrozy"}
                .MaxLength(30)
                .Named("edPowod")
                .EnabledWhen([this] { return Field("czy_zdolny_do_podrozy") == "0"; })
                .Stretch()},
        Heading{"Załączniki"},
        Memo{"zalaczniki"}.Lines(2),
    });
}

void TfSkierowanieDrukZusN9::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    // The code is fetched once and used twice, for finding the first diagnosis and for marking the
    // main one.
    const QString code = TPF_Gabinet_FunDod::GetDiagnosisCode(GetVisitId());
    // The earliest visit of the patient with the same final main diagnosis, found from the patient's visits.
    const auto facts = db::FirstRow(R"sql(
        SELECT coalesce(nullif(p.nr_dowosob, ''), p.nr_paszport) AS nr_dokumentu,
               CASE WHEN p.nr_dowosob <> '' THEN 'dowód osobisty' WHEN p.nr_paszport <> '' THEN 'paszport' END
                   AS rodzaj_dokumentu,
               (SELECT min(o.dt_od)::date FROM opieka o
                 WHERE o.id_pac = p.id_pac AND :1::text IS NOT NULL
                   AND EXISTS (SELECT FROM chor_rozp r WHERE r.id_opi = o.id_opi AND r.id_elecz = 'ROKON'
                                  AND r.klasyf_ch = 'ICD10' AND r.kod_ch = :1)) AS pierwsze
          FROM pacjent p WHERE p.id_pac = :0)sql",
                                    GetPatientId(), code);
    // The document is read here because a new referral has no stored row through which the main
    // query could reach the patient. Its expressions must stay in step with that query, or the
    // document shown could change after saving. For the first diagnosis, visits with the same code
    // on 2 February and 9 June give 2 February, whichever cell or doctor they were with; with no
    // matching visit the minimum is null and the date stays blank.
    if (facts) {
        Field("nr_dokumentu") = (*facts)["nr_dokumentu"];
        Field("rodzaj_dokumentu") = (*facts)["rodzaj_dokumentu"];
        Field("dt_pierwszego_rozp") = (*facts)["pierwsze"];
    }
    // Without a final main diagnosis for the visit, nothing is marked and the choice is left to
    // the user.
    if (!code.isEmpty())
        Diagnoses().MarkMainDiagnosis(code);
    // Starting as able to travel means that no reason is required until the user chooses
    // otherwise.
    Field("czy_zdolny_do_podrozy") = "1";
}

void TfSkierowanieDrukZusN9::ValidateKind()
{
    // The message comes from the diagnosis check itself, and a result without one means the
    // diagnoses were accepted.
    if (const auto refusal = Diagnoses().ValidateDiagnoses())
        Refuse(true, TfrmSkierRozpoznania::kGridName, *refusal);
    Refuse(Field("ocena_wynikow").IsBlank(), "mlOcena", "Brak oceny wyników i rokowań.");
    // Only the answer 0 needs a reason; a blank answer is not refused here.
    Refuse(Field("czy_zdolny_do_podrozy") == "0" && Field("powod_niezd_do_podrozy").IsBlank(), "edPowod",
           "Brak powodu niezdolności do podróży.");
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieDrukZusN9::CreatePrintout(PrintFormat format)
{
    // Only A4 has a printout; for other formats the result is null.
    return format == PrintFormat::A4 ? std::make_unique<TrSkierowanieDrukZusN9>(GetReferralId()) : nullptr;
}
