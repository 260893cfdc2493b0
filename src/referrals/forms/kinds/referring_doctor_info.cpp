/*
 * Edits the information that a specialist sends back to the referring doctor: the clinic, the need
 * of further treatment, the diagnoses, the service given, the results and three fields of
 * guidance. Build makes the three guidance parts with one local function, which keeps their memos
 * in memos_. NewDataDefaults draws the clinic, the findings, the recommendations and the
 * prescribed drugs from the visit in a single query, as a draft for the doctor to edit.
 */
#include "referrals/forms/kinds/referring_doctor_info.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "platform/ui/grid/grid.h"
#include "referrals/forms/diagnoses_frame.h"
#include "referrals/forms/result_lists.h"
#include "referrals/prints/referring_doctor_info_print.h"

#include <QKeyEvent>

using namespace ui;

TfSkierowanieInfoDlaLekKier::TfSkierowanieInfoDlaLekKier()
    : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("ZAKIE"))
{
}

void TfSkierowanieInfoDlaLekKier::Build()
{
    // The last six fields are texts kept by code. Each code here must match its pair in record
    // below, or a text would be read from one place and saved to another.
    Query(R"sql(
        SELECT s.id_skier, s.nr_umowy, s.status, s.kod_res_8_do, s.czy_wymaga_leczenia_spec,
               skier_tekst(s.id_skier, 'BDW') AS badania_diag,
               skier_tekst(s.id_skier, 'BLW') AS badania_lab,
               skier_tekst(s.id_skier, 'OPS') AS opis_swiadczenia,
               skier_tekst(s.id_skier, 'WSD') AS wskazowki_diag,
               skier_tekst(s.id_skier, 'WSF') AS wskazowki_farm,
               skier_tekst(s.id_skier, 'WSI') AS wskazowki_inne
          FROM skierowanie s
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    // Both lists depend on the referral and on the patient, whose id comes from Key{2}.
    Query(labResults_, TPF_Skierowania_FunDod::kLabResultsQuery).Link("idskier", Key{0}).Link("idpac", Key{2});
    Query(diagnosticResults_, TPF_Skierowania_FunDod::kDiagnosticResultsQuery)
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    record = {
        .name = "Informacja dla lekarza kierującego",
        .columns = {"kod_res_8_do", "czy_wymaga_leczenia_spec"},
        .texts = {{"badania_diag", "BDW"},
                  {"badania_lab", "BLW"},
                  {"opis_swiadczenia", "OPS"},
                  {"wskazowki_diag", "WSD"},
                  {"wskazowki_farm", "WSF"},
                  {"wskazowki_inne", "WSI"}},
        .checkLists = {{&labResults_, "skier_wyniki_badania_lab", "id_wyniku"},
                       {&diagnosticResults_, "skier_wyniki_badania_diag", "id_wyniku"}},
    };

    const bool preview = Param() == 1;
    // Makes one guidance part: a heading, a memo and a button for its templates. Each call adds an
    // action of its own, so F2 and the button fill the memo they belong to.
    const auto guidance = [this, preview](const QString& caption, const QString& field, const QString& action) {
        // Points at the slot in the map, not at the memo, which does not exist yet. The slots must
        // stay in place while later calls add theirs.
        MemoEdit** memo = &memos_[field];
        // The slot is read when the action runs, by which time As has put the memo into it.
        Action& templates = AddAction(action, [memo] { TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", **memo); })
                                .Hint("Szablony tekstów standardowych")
                                .EnabledWhen([this] { return Allows(Op::Edit); });
        // Only plain F2 outside the preview opens the templates of this memo.
        const auto f2 = [this, &templates](QKeyEvent& key) {
            if (key.key() != Qt::Key_F2 || key.modifiers() != Qt::NoModifier || Param() == 1)
                return false;
            templates.Execute();
            return true;
        };
        return Column{Heading{caption}, Row{Memo{field}.Lines(3).As(*memo).OnKey(f2).Stretch(),
                                            preview ? Element() : Element(Column{Button{templates}, Spacer{}})}};
    };
    // The description of the service has no templates, so F2 is reported as handled there and does
    // nothing more.
    const auto swallowF2 = [](QKeyEvent& key) { return key.key() == Qt::Key_F2; };
    const auto results =
        std::vector<GridColumn>{{"data_wykonania", 10, "Data"}, {"nazwa", 30, "Nazwa"}, {"opis", 30, "Wynik"}};
    SetContent(Column{
        GeneralPart(),
        Form{{"Poradnia specjalistyczna:", Lookup{"kod_res_8_do", "QOLT&PORADNIA_SPEC"}.Named("edPoradnia")}},
        Radio{"czy_wymaga_leczenia_spec",
              {{"Wymaga dalszego leczenia", "T"},
               {"Nie wymaga aktualnie leczenia", "N"},
               {"Wydano skierowanie na hospitalizację", "H"}}}
            .Vertical(),
        Heading{"Rozpoznania"},
        DiagnosesPart(),
        Heading{"Opis udzielonego świadczenia"},
        Memo{"opis_swiadczenia"}.Lines(3).OnKey(swallowF2).Named("mlOpis"),
        Heading{"Wykonane badania laboratoryjne"},
        CheckListPart(labResults_, results, "badania_lab"),
        Heading{"Wykonane badania diagnostyczne"},
        CheckListPart(diagnosticResults_, results, "badania_diag"),
        guidance("Wskazówki w zakresie diagnostyki", "wskazowki_diag", "Szablony wskazówek w zakresie diagnostyki"),
        guidance("Wskazówki w zakresie farmakoterapii", "wskazowki_farm",
                 "Szablony wskazówek w zakresie farmakoterapii"),
        guidance("Wskazówki inne", "wskazowki_inne", "Szablony wskazówek innych"),
    });
}

void TfSkierowanieInfoDlaLekKier::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    // The answer starts as no treatment needed at present, and the doctor changes it where that
    // does not hold.
    Field("czy_wymaga_leczenia_spec") = "N";
    // The clinic is the lowest code beginning with 1 that is valid in the month the visit began. A
    // visit in March matches a row of that year for months 1 to 6. Each drug becomes a block of
    // lines, with a blank line between drugs. The contents of a package are spelled out only where
    // they differ from the dictionary, and otherwise its usual package text follows. Parts that
    // are NULL drop out, so a drug without dosage has no such line.
    const auto visit = db::FirstRow(R"sql(
        SELECT (SELECT k.kod_res_8 FROM jos_kody_nfz k
                 WHERE k.idk_jos = o.idk_jos AND k.rok = extract(year FROM o.dt_od)
                   AND extract(month FROM o.dt_od) BETWEEN k.miesiac_od AND k.miesiac_do AND k.kod_res_8 LIKE '1%'
                 ORDER BY k.kod_res_8 LIMIT 1) AS poradnia,
               w.badanie_fiz, w.zalecenia,
               (SELECT string_agg(concat_ws(E'\r\n',
                           concat_ws(' ', l.nazwa, nullif(l.postac, ''), nullif(l.dawka, '')),
                           r.liczba_opak || ' op.' || CASE
                               WHEN r.ilosc_w_opak IS NOT NULL
                                    AND (r.ilosc_w_opak IS DISTINCT FROM l.pojemnosc_opak
                                         OR r.jedn_w_opak IS DISTINCT FROM l.jednostka)
                                   THEN ' x ' || concat_ws(' ', r.ilosc_w_opak, r.jedn_w_opak)
                               ELSE coalesce(' x ' || nullif(l.opakowanie, ''), '') END,
                           'Dawkowanie: ' || dawkowanie_as_string(r.dawkowanie_czestosc, r.dawkowanie_ilosc,
                                                                  r.dawkowanie_jednostka),
                           'Podanie: ' || nullif(concat_ws(', ', nullif(r.podanie_sposob, ''), nullif(r.podanie_czas, '')), ''),
                           nullif(r.zalecenia, '')),
                           E'\r\n\r\n' ORDER BY r.id_wpisu)
                  FROM recepta p JOIN recepta_leki r USING (id_recepty) JOIN lek l USING (id_leku)
                 WHERE p.id_opi = o.id_opi) AS leki
          FROM opieka o
          LEFT JOIN wyniki_wizyta w ON w.id_opi = o.id_opi
         WHERE o.id_opi = :0)sql",
                                    GetVisitId());
    // The outer join returns a row even when the visit has no findings, and those fields are then
    // empty. If the visit itself is not found, the four fields are left untouched.
    if (visit) {
        Field("kod_res_8_do") = (*visit)["poradnia"];
        Field("wskazowki_diag") = (*visit)["badanie_fiz"];
        Field("wskazowki_inne") = (*visit)["zalecenia"];
        // The whole list of drugs goes into the guidance on pharmacotherapy as one text, which can
        // be edited like the others.
        Field("wskazowki_farm") = (*visit)["leki"];
    }
    Diagnoses().SelectVisitMainDiagnosis(GetVisitId());
}

void TfSkierowanieInfoDlaLekKier::ValidateKind()
{
    // The clinic is required even though NewDataDefaults tries to fill it, because the visit may
    // have no matching code.
    Refuse(Field("kod_res_8_do").IsBlank(), "edPoradnia", "Brak poradni specjalistycznej.");
    Refuse(Field("opis_swiadczenia").IsBlank(), "mlOpis", "Brak opisu udzielonego świadczenia.");
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieInfoDlaLekKier::CreatePrintout(PrintFormat format)
{
    // The printout is made from the id of the referral and the format, not from the fields of the
    // form.
    return PrintoutOnPaper<TrSkierowanieInfoDlaLekKier>(GetReferralId(), format);
}
