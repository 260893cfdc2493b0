/*
 * Edits a general medical certificate, made of an identity document, diagnoses and a purpose.
 * Build looks up the patient's documents once to suggest one, and the purpose can be filled from
 * standard texts by a button or F2. NewDataDefaults takes the main diagnosis of the visit, and
 * ValidateKind insists on valid diagnoses and a purpose.
 */
#include "referrals/forms/kinds/medical_certificate.h"

#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "referrals/forms/diagnoses_frame.h"
#include "referrals/prints/medical_certificate_print.h"

#include <QKeyEvent>

using namespace ui;

TfSkierowanieZaswLekarskie::TfSkierowanieZaswLekarskie()
    : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("ZALEK"))
{
}

void TfSkierowanieZaswLekarskie::Build()
{
    Query(R"sql(
        SELECT s.dokument, s.id_skier, s.kod_ch, s.nr_umowy, s.status,
               skier_tekst(s.id_skier, 'CEL') AS tresc
          FROM skierowanie s
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    // The field tresc is stored as the text CEL, the code under which the query above reads it.
    record = {.name = "Zaświadczenie lekarskie", .columns = {"dokument"}, .texts = {{"tresc", "CEL"}}};
    // The identity card wins over the passport. An empty number becomes NULL, which makes the
    // joined text NULL too, so coalesce moves on to the next document.
    const QString document = db::Scalar<QString>(R"sql(
        SELECT coalesce('dowód osobisty ' || nullif(nr_dowosob, ''), 'paszport ' || nullif(nr_paszport, ''))
          FROM pacjent WHERE id_pac = :0)sql",
                                                 GetPatientId());
    Action& templates =
        AddAction("Szablony tekstów", [this] { TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", *purpose_); })
            .Hint("Szablony tekstów")
            .EnabledWhen([this] { return MayWrite(); });
    const auto f2 = [this, &templates](QKeyEvent& key) {
        if (key.key() != Qt::Key_F2 || key.modifiers() != Qt::NoModifier)
            return false;
        templates.Execute();
        return true;
    };
    // The document found is only a suggestion. The box is editable, so another can be typed, also
    // when the list is empty.
    SetContent(Column{
        GeneralPart(),
        Form{{"Nazwa i nr dowodu tożsamości:",
              Choice{"dokument", document.isEmpty() ? ListItems{} : ListItems{document}}.Editable()}},
        Heading{"Rozpoznania"},
        DiagnosesPart(),
        Heading{"Cel wydania zaświadczenia"},
        Row{Memo{"tresc"}.Lines(4).As(purpose_).OnKey(f2).Named("mlCel").Stretch(),
            Param() == 1 ? Element() : Element(Column{Button{templates}, Spacer{}})},
    });
}

void TfSkierowanieZaswLekarskie::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    Diagnoses().SelectVisitMainDiagnosis(GetVisitId());
}

void TfSkierowanieZaswLekarskie::ValidateKind()
{
    if (const auto refusal = Diagnoses().ValidateDiagnoses())
        Refuse(true, TfrmSkierRozpoznania::kGridName, *refusal);
    // The name mlCel is the one given to the memo in Build, and it leads the doctor to the blank
    // field.
    Refuse(Field("tresc").IsBlank(), "mlCel", "Brak celu wydania zaświadczenia.");
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieZaswLekarskie::CreatePrintout(PrintFormat format)
{
    // Names A5 and Prescription as the papers for this certificate.
    return PrintoutOnPaper<TrSkierowanieZaswLekarskie>(GetReferralId(), format,
                                                       {ReferralPaper::A5, ReferralPaper::Prescription});
}
