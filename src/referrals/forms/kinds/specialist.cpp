/*
 * Builds, fills in, checks and prints the referral to a specialist clinic. Build links the main
 * query and two result lists to the referral, and describes in record how the edited values go
 * back to storage. A new referral takes its defaults from the visit, and ValidateKind then looks
 * for a clinic and acceptable diagnoses. Control names given in Build are repeated in
 * ValidateKind, so the two must change together.
 */
#include "referrals/forms/kinds/specialist.h"

#include "dictionaries/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "platform/ui/grid/grid.h"
#include "referrals/forms/diagnoses_frame.h"
#include "referrals/forms/result_lists.h"
#include "referrals/prints/specialist_print.h"

#include <QKeyEvent>

using namespace ui;

TfSkierowanieSpec::TfSkierowanieSpec() : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("KNXXX")) {}

void TfSkierowanieSpec::Build()
{
    // The codes BDW, BLW and CEL that read the three texts here are the ones record.texts pairs
    // with the same fields; changing one side alone would load one text and save another.
    Query(R"sql(
        SELECT s.id_skier, s.kat_skier, s.kod_res_8_do, s.nr_umowy, s.status,
               skier_tekst(s.id_skier, 'BDW') AS wyniki_diag,
               skier_tekst(s.id_skier, 'BLW') AS wyniki_lab,
               skier_tekst(s.id_skier, 'CEL') AS cel
          FROM skierowanie s
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    Query(labResults_, TPF_Skierowania_FunDod::kLabResultsQuery).Link("idskier", Key{0}).Link("idpac", Key{2});
    Query(diagnosticResults_, TPF_Skierowania_FunDod::kDiagnosticResultsQuery)
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    record = {
        .name = "Skierowanie do specjalisty",
        .columns = {"kat_skier", "kod_res_8_do"},
        .texts = {{"wyniki_diag", "BDW"}, {"wyniki_lab", "BLW"}, {"cel", "CEL"}},
        .checkLists = {{&labResults_, "skier_wyniki_badania_lab", "id_wyniku"},
                       {&diagnosticResults_, "skier_wyniki_badania_diag", "id_wyniku"}},
    };
    // purpose_ is dereferenced when the action runs, not when it is added, so it may still be null
    // here; the memo below fills it through As.
    Action& templates =
        AddAction("Szablony celów porady", [this] { TPF_Gabinet_FunDod::PickStandardTextIntoMemo("SKXXX", *purpose_); })
            .Hint("Szablony tekstów standardowych")
            .EnabledWhen([this] { return Allows(Op::Edit); });
    const auto f2 = [this, &templates](QKeyEvent& key) {
        // Only F2 without modifiers is taken; for other keys false leaves the memo its normal
        // handling.
        if (key.key() != Qt::Key_F2 || key.modifiers() != Qt::NoModifier)
            return false;
        templates.Execute();
        return true;
    };
    const auto results =
        std::vector<GridColumn>{{"data_wykonania", 10, "Data"}, {"nazwa", 24, "Nazwa"}, {"opis", 20, "Wynik"}};
    SetContent(Column{
        GeneralPart(),
        Form{{"Poradnia:", Lookup{"kod_res_8_do", "QOLT&PORADNIA_SPEC"}.Named("edPoradnia")}},
        Radio{"kat_skier", {{"Porada", "P"}, {"Objęcie leczeniem specjalistycznym", "L"}}}.Columns(2),
        Heading{"Rozpoznania"},
        DiagnosesPart(),
        Row{
            Column{Heading{"Badania laboratoryjne dotychczas wykonane"},
                   CheckListPart(labResults_, results, "wyniki_lab")},
            Column{Heading{"Badania diagnostyczne dotychczas wykonane"},
                   CheckListPart(diagnosticResults_, results, "wyniki_diag")},
        },
        Heading{"Cel porady"},
        Row{Memo{"cel"}.Lines(4).As(purpose_).OnKey(f2).Stretch(),
            Param() == 1 ? Element() : Element(Column{Button{templates}, Spacer{}})},
    });
}

void TfSkierowanieSpec::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    // The visit's main diagnosis is preselected, so the usual case passes ValidateDiagnoses
    // without further picking.
    Diagnoses().SelectVisitMainDiagnosis(GetVisitId());
    Field("kat_skier") = "L";
}

void TfSkierowanieSpec::ValidateKind()
{
    Refuse(Field("kod_res_8_do").IsBlank(), "edPoradnia", "Brak poradni specjalistycznej.");
    // ValidateDiagnoses returns a message only when something is wrong, hence the constant true.
    if (const auto refusal = Diagnoses().ValidateDiagnoses())
        Refuse(true, TfrmSkierRozpoznania::kGridName, *refusal);
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieSpec::CreatePrintout(PrintFormat format)
{
    return PrintoutOnPaper<TrSkierowanieSpec>(GetReferralId(), format);
}
