/*
 * Edits a referral for one diagnostic test. Build binds the queries, describes to the base editor
 * which columns, texts and check lists to store, and lays out the form. The chosen test lies
 * outside that description because it is kept in a link table, so ChooseTest puts it into the
 * master row and SaveKindRows writes it from there. The two memo pointers are filled while the
 * content is built, and the template actions and the F2 handlers use them afterwards.
 */
#include "referrals/forms/kinds/diagnostic_test.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "office/logic/default_institution.h"
#include "platform/ui/grid/grid.h"
#include "referrals/forms/diagnoses_frame.h"
#include "referrals/prints/diagnostic_test_print.h"

#include <QKeyEvent>

using namespace ui;

TfSkierowanieBadanieDiag::TfSkierowanieBadanieDiag()
    : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("BDXXX"))
{
}

void TfSkierowanieBadanieDiag::Build()
{
    // The test comes from the link table: LIMIT 1 after ordering takes the lowest id_badania, so
    // of linked tests 7 and 12 the form shows 7. The LEFT JOIN keeps the referral's row when no
    // test is linked, with id_badania and nazwa_badania null.
    Query(R"sql(
        SELECT s.id_skier, s.nr_umowy, s.status, s.id_inst_do, b.id_badania, b.nazwa::varchar(340) AS nazwa_badania,
               skier_tekst(s.id_skier, 'BDW') AS badania_wykonane,
               skier_tekst(s.id_skier, 'CEL') AS cel,
               skier_tekst(s.id_skier, 'PRZ') AS przygotowania,
               skier_tekst(s.id_skier, 'UWG') AS uwagi
          FROM skierowanie s
          LEFT JOIN LATERAL (SELECT d.id_badania, d.nazwa FROM skier_badania_diag l JOIN badania_diag d USING (id_badania)
                              WHERE l.id_skier = s.id_skier ORDER BY d.id_badania LIMIT 1) b ON true
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    // A result marked deleted is still listed when this referral already links to it, so an old
    // referral keeps its ticks. Linked results come first, since true sorts before false in
    // descending order, and undated ones go last within their group, where PostgreSQL would
    // otherwise put them first.
    Query(results_, R"sql(
        SELECT w.data_wykonania, w.id_wyniku, l.id_skier IS NOT NULL AS czy_wybrany,
               coalesce(b.nazwa, w.nazwa)::varchar(459) AS nazwa
          FROM wyniki_badania_diag w
          LEFT JOIN badania_diag b ON b.id_badania = w.id_badania
          LEFT JOIN skier_wyniki_badania_diag l ON l.id_skier = :idskier AND l.id_wyniku = w.id_wyniku
         WHERE w.id_pac = :idpac AND (NOT w.czy_usuniety OR l.id_skier IS NOT NULL)
         ORDER BY czy_wybrany DESC, w.data_wykonania DESC NULLS LAST, upper(coalesce(b.nazwa, w.nazwa)))sql")
        .Link("idskier", Key{0})
        .Link("idpac", Key{2});
    record = {
        .name = "Skierowanie do pracowni diagnostycznej",
        .columns = {"id_inst_do"},
        .texts = {{"badania_wykonane", "BDW"}, {"cel", "CEL"}, {"przygotowania", "PRZ"}, {"uwagi", "UWG"}},
        .checkLists = {{&results_, "skier_wyniki_badania_diag", "id_wyniku"}},
    };

    const auto editable = [this] { return GetFormMode() == fmodeEdit || GetFormMode() == fmodeInsert; };
    Action& chooseTest = AddAction("Wybierz badanie diagnostyczne...", [this] { ChooseTest(); }).EnabledWhen(editable);
    // The button shows the chosen test's name, so nazwa_badania must change together with
    // id_badania.
    chooseTest.onUpdate = [this, &chooseTest] {
        const QString test = Field("nazwa_badania").AsString();
        chooseTest.caption = test.isEmpty() ? "Wybierz badanie diagnostyczne..." : test;
    };
    // Templates depend on the right to add or edit, while choosing a test depends on the form
    // being in edit or insert mode.
    const auto mayWrite = [this] { return GetOperations().HasAny(Op::New | Op::Edit); };
    Action& purposeTemplates =
        AddAction("Szablony celów badań", [this] { PickTemplate(purpose_); }).EnabledWhen(mayWrite);
    Action& preparationTemplates =
        AddAction("Szablony opisów przygotowań", [this] { PickTemplate(preparation_); }).EnabledWhen(mayWrite);
    const bool withTemplates = Param() != 1;
    // Takes the address of the memo pointer because the pointer is still null when the handler is
    // made; it is read only when F2 is pressed. With Param 1, or with a modifier held, the key is
    // not handled here.
    const auto f2 = [this](MemoEdit** memo) {
        return [this, memo](QKeyEvent& key) {
            if (key.key() != Qt::Key_F2 || key.modifiers() != Qt::NoModifier || Param() == 1)
                return false;
            PickTemplate(*memo);
            return true;
        };
    };
    // Without an action, or with Param 1, an empty element stands in place of the button row.
    const auto memo = [&](const QString& caption, Element text, Action* templates) {
        return Column{
            Heading{caption},
            text,
            templates && withTemplates ? Element(Row{Spacer{}, Button{*templates}}) : Element(),
        };
    };

    SetContent(Column{
        GeneralPart(),
        Form{
            {"Do pracowni diagnostycznej:", Lookup{"id_inst_do", "QOLT&INSTYTUCJA"}.Params("PDG").Named("edPracownia")},
            {"Badanie:", Button{chooseTest}.Named("btnBadanie")},
        },
        Row{
            memo("Cel badania", Memo{"cel"}.Lines(4).As(purpose_).OnKey(f2(&purpose_)), &purposeTemplates),
            memo("Opis przygotowań przed zabiegiem",
                 Memo{"przygotowania"}.Lines(4).As(preparation_).OnKey(f2(&preparation_)), &preparationTemplates),
            memo("Uwagi", Memo{"uwagi"}.Lines(4), nullptr),
        },
        Heading{"Rozpoznania"},
        DiagnosesPart(),
        Heading{"Badania dotychczas wykonane"},
        CheckListPart(results_, {{"data_wykonania", 10, "Data"}, {"nazwa", 40, "Nazwa"}}, "badania_wykonane"),
    });
}

void TfSkierowanieBadanieDiag::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    // Zero means there is no default laboratory, and the field is then left as the base class set
    // it.
    if (const int laboratory = TPF_Gabinet_FunDod::GetDefaultInstitutionOfType("PDG"))
        Field("id_inst_do") = laboratory;
    Diagnoses().SelectVisitMainDiagnosis(GetVisitId());
}

void TfSkierowanieBadanieDiag::ValidateKind()
{
    // A missing test refuses the referral, while a missing laboratory only asks for confirmation.
    Refuse(Field("id_badania").IsBlank(), "btnBadanie", "Brak badania diagnostycznego.");
    AskIf(Field("id_inst_do").IsBlank(), "id_inst_do",
          "Nie wybrano docelowej pracowni diagnostycznej.\r\nKontynuować?");
}

void TfSkierowanieBadanieDiag::SaveKindRows(int referral, bool inserted)
{
    // An existing referral whose test has not changed is left alone. Otherwise the old links go
    // before the new one is inserted: changing test 5 to 8 deletes the referral's rows and adds
    // one with 8. An inserted referral has no links to delete.
    const Variant test = Field("id_badania").Value();
    if (!inserted && test == Field("id_badania").OldValue())
        return;
    if (!inserted)
        db::Execute(R"sql(DELETE FROM skier_badania_diag WHERE id_skier = :0)sql", referral);
    if (!test.IsBlank())
        db::Execute(R"sql(INSERT INTO skier_badania_diag (id_skier, id_badania) VALUES (:0, :1))sql", referral, test);
}

void TfSkierowanieBadanieDiag::ChooseTest()
{
    const auto chosen = Slu().ChooseItem("QOLT&BADANIE_DIAG", Field("id_badania").AsString());
    if (!chosen)
        return;
    const auto test = db::FirstRow(
        R"sql(SELECT nazwa, opis_przyg_przed_zab FROM badania_diag WHERE id_badania = :0)sql", chosen->code);
    // If the dictionary row cannot be read, the previous test and preparation text stay untouched.
    if (!test)
        return;
    Master().Edit();
    Field("id_badania") = chosen->code.toInt();
    Field("nazwa_badania") = (*test)["nazwa"];
    // The test's own preparation replaces whatever was written.
    Field("przygotowania") = (*test)["opis_przyg_przed_zab"];
}

void TfSkierowanieBadanieDiag::PickTemplate(MemoEdit* memo)
{
    if (memo)
        TPF_Gabinet_FunDod::PickStandardTextIntoMemo("SKXXX", *memo);
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieBadanieDiag::CreatePrintout(PrintFormat format)
{
    return PrintoutOnPaper<TrSkierowanieBadanieDiag>(GetReferralId(), format);
}
