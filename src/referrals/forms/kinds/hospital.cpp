/*
 * Builds the editor of a hospital referral and fills, checks and prints it. Build ties the queries
 * to the referral and patient keys, tells through record which columns, texts and ticked rows
 * belong to the referral, and lays out the controls. A choice of hospital runs HospitalChanged,
 * which keeps the address in step, and NewDataDefaults goes the same way for a default hospital.
 * ValidateKind points at controls by the names given in Build, so the two must agree.
 */
#include "referrals/forms/kinds/hospital.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "office/logic/default_institution.h"
#include "platform/ui/grid/grid.h"
#include "referrals/forms/diagnoses_frame.h"
#include "referrals/forms/result_lists.h"
#include "referrals/prints/hospital_print.h"

#include <QKeyEvent>

using namespace ui;

TfSkierowanieSzpital::TfSkierowanieSzpital() : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("SKSZP")) {}

// Among the drugs, only the newest chronic line of each is offered, besides the lines already
// cited. If a drug was prescribed as chronic in entries 12 and 40, a new referral offers 40. A
// referral that cites 12 shows both, with 12 ticked and sorted to the top.
void TfSkierowanieSzpital::Build()
{
    // The four long texts are not columns of skierowanie. They are read by a three-letter code,
    // and record must pair each field with the same code or a text would be saved under another
    // one.
    Query(R"sql(
        SELECT s.adres_inst_do, s.id_inst_do, s.id_skier, s.kat_skier, s.kod_res_8_do, s.nr_umowy, s.status,
               skier_tekst(s.id_skier, 'BDW') AS badania_diag,
               skier_tekst(s.id_skier, 'BLW') AS badania_lab,
               skier_tekst(s.id_skier, 'CEL') AS cel_wydania,
               skier_tekst(s.id_skier, 'LEK') AS leki_stale
          FROM skierowanie s
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    // The result lists need the patient from Key{2} as well as the referral from Key{0}.
    Query(labResults_, TPF_Skierowania_FunDod::kLabResultsQuery).Link("idskier", Key{0}).Link("idpac", Key{2});
    Query(diagnosticResults_, TPF_Skierowania_FunDod::kDiagnosticResultsQuery)
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    // The newest line of every drug prescribed as a chronic one, and the lines that the referral already cites.
    Query(drugs_, R"sql(
        SELECT d.opakowanie, r.id_wpisu, c.id_skier IS NOT NULL AS czy_wybrany,
               concat_ws(' ', d.nazwa, nullif(d.postac, ''), nullif(d.dawka, ''))::varchar(600) AS nazwa,
               dawkowanie_as_string(r.dawkowanie_czestosc, r.dawkowanie_ilosc, r.dawkowanie_jednostka) AS dawkowanie
          FROM recepta_leki r
          JOIN lek d USING (id_leku)
          LEFT JOIN skier_recepta_leki c ON c.id_skier = :idskier AND c.id_wpisu = r.id_wpisu
         WHERE c.id_skier IS NOT NULL
            OR r.id_wpisu IN (SELECT max(l.id_wpisu) FROM recepta p JOIN recepta_leki l USING (id_recepty)
                               WHERE p.id_pac = :idpac AND l.czy_lek_staly GROUP BY l.id_leku)
         ORDER BY czy_wybrany DESC, upper(d.nazwa), d.postac, d.dawka, d.opakowanie)sql")
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    record = {
        .name = "Skierowanie do szpitala",
        .columns = {"adres_inst_do", "id_inst_do", "kat_skier", "kod_res_8_do"},
        .texts = {{"badania_diag", "BDW"}, {"badania_lab", "BLW"}, {"cel_wydania", "CEL"}, {"leki_stale", "LEK"}},
        .checkLists = {{&diagnosticResults_, "skier_wyniki_badania_diag", "id_wyniku"},
                       {&labResults_, "skier_wyniki_badania_lab", "id_wyniku"},
                       {&drugs_, "skier_recepta_leki", "id_wpisu"}},
    };
    Field("id_inst_do").onChange = [this] { HospitalChanged(); };

    // purpose_ is still null here, because the memo is created further down. The action captures
    // this and reads the pointer only when it runs.
    Action& templates = AddAction("Szablony celów wydania",
                                  [this] { TPF_Gabinet_FunDod::PickStandardTextIntoMemo("SKXXX", *purpose_); })
                            .Hint("Szablony tekstów standardowych")
                            .EnabledWhen([this] { return MayWrite(); });
    // Plain F2 opens the templates. With a modifier, or when Param() is 1, the handler returns
    // false and leaves the key alone.
    const auto f2 = [this, &templates](QKeyEvent& key) {
        if (key.key() != Qt::Key_F2 || key.modifiers() != Qt::NoModifier || Param() == 1)
            return false;
        templates.Execute();
        return true;
    };
    const auto results =
        std::vector<GridColumn>{{"data_wykonania", 10, "Data"}, {"nazwa", 24, "Nazwa"}, {"opis", 20, "Wynik"}};
    // The three boxes share the column kat_skier, which holds S, K or I, so one category at most
    // is stored. Clearing the ticked box leaves it empty, which is allowed.
    SetContent(Column{
        GeneralPart(),
        Row{
            Form{
                {"Oddział:", Lookup{"kod_res_8_do", "QOLT&ODDZIAL_SZPIT"}.Named("edOddzial")},
                {"Szpital:", Lookup{"id_inst_do", "QOLT&INSTYTUCJA"}.Params("SZP")},
                {"Adres:", Text{"adres_inst_do"}.EnabledWhen([this] { return !Field("id_inst_do").IsBlank(); })},
            }
                .Stretch(),
            Column{
                Check{"kat_skier", "Szpital"}.Values("S", "").InGroup(1).AllowAllUnchecked(),
                Check{"kat_skier", "Szpital kliniczny"}.Values("K", "").InGroup(1).AllowAllUnchecked(),
                Check{"kat_skier", "Instytut"}.Values("I", "").InGroup(1).AllowAllUnchecked(),
            },
        },
        Heading{"Rozpoznania"},
        DiagnosesPart(),
        Heading{"Cel wydania skierowania"},
        Row{Memo{"cel_wydania"}.Lines(3).As(purpose_).OnKey(f2).Stretch(),
            Param() == 1 ? Element() : Element(Column{Button{templates}, Spacer{}})},
        Row{
            Column{Heading{"Badania laboratoryjne"}, CheckListPart(labResults_, results, "badania_lab")},
            Column{Heading{"Badania diagnostyczne"}, CheckListPart(diagnosticResults_, results, "badania_diag")},
        },
        Heading{"Stale podawane leki"},
        CheckListPart(drugs_,
                      {{"nazwa", 40, "Nazwa"}, {"opakowanie", 20, "Opakowanie"}, {"dawkowanie", 16, "Dawkowanie"}},
                      "leki_stale"),
    });
}

void TfSkierowanieSzpital::HospitalChanged()
{
    // Without a hospital the address must go too, or the referral would keep the street of the one
    // chosen before.
    if (Field("id_inst_do").IsBlank()) {
        Field("adres_inst_do") = Variant();
        return;
    }
    // The stored street of an institution carries its "ul." already, which the server's formatter knows.
    Field("adres_inst_do") = db::Scalar<Variant>(R"sql(
        SELECT adres_as_string(adr_ulica_nr, NULL, NULL, adr_kod_poczt, adr_miejsc) FROM instytucja WHERE id_inst = :0)sql",
                                                 Field("id_inst_do").Value());
}

void TfSkierowanieSzpital::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    // Zero means that no default hospital is set, and then both the hospital and the address stay
    // blank.
    if (const int hospital = TPF_Gabinet_FunDod::GetDefaultInstitutionOfType("SZP")) {
        Field("id_inst_do") = hospital;
        HospitalChanged();
    }
    Diagnoses().SelectVisitMainDiagnosis(GetVisitId());
    // Each listed drug starts out ticked, so the doctor takes away what the hospital need not know
    // instead of searching for what it should.
    for (int index = 0; index < drugs_.RecordCount(); ++index) {
        drugs_.MoveTo(index);
        drugs_.Edit();
        drugs_["czy_wybrany"] = true;
        drugs_.Post();
    }
}

void TfSkierowanieSzpital::ValidateKind()
{
    // The ward is required, while a missing hospital does not stop the save here.
    Refuse(Field("kod_res_8_do").IsBlank(), "edOddzial", "Brak docelowego oddziału.");
    // ValidateDiagnoses gives a message only when something is wrong, so the text is read inside
    // the condition alone.
    if (const auto refusal = Diagnoses().ValidateDiagnoses())
        Refuse(true, TfrmSkierRozpoznania::kGridName, *refusal);
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieSzpital::CreatePrintout(PrintFormat format)
{
    return PrintoutOnPaper<TrSkierowanieSzpital>(GetReferralId(), format);
}
