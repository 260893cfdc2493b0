/*
 * Builds the form for a patient's refusal, which comes down to one text. Build reads it through
 * skier_tekst with the code UWG and gives the same code in record for writing, so the two must
 * change together. ValidateKind then refuses a blank text, and CreatePrintout offers the result on
 * A4 or A5.
 */
#include "referrals/forms/kinds/refusal.h"

#include "dictionaries/controls/words.h"
#include "office/forms/standard_texts/pickers.h"
#include "referrals/prints/refusal_print.h"

#include <QKeyEvent>

using namespace ui;

TfSkierowanieOdmowaPac::TfSkierowanieOdmowaPac() : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("ODODM"))
{
}

void TfSkierowanieOdmowaPac::Build()
{
    Query(R"sql(
        SELECT s.id_skier, s.nr_umowy, s.status,
               skier_tekst(s.id_skier, 'UWG') AS tresc
          FROM skierowanie s
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    record = {.name = "Odmowa pacjenta", .texts = {{"tresc", "UWG"}}};
    Action& templates = AddAction("Szablony odmów pacjenta",
                                  [this] { TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", *content_); })
                            .Hint("Szablony tekstów standardowych")
                            .EnabledWhen([this] { return Allows(Op::Edit); });
    // F2 runs the action behind the templates button. Both are left out when Param() is 1. The
    // handler runs after Build has returned, so it relies on the action outliving this call.
    const auto f2 = [this, &templates](QKeyEvent& key) {
        if (key.key() != Qt::Key_F2 || key.modifiers() != Qt::NoModifier || Param() == 1)
            return false;
        templates.Execute();
        return true;
    };
    SetContent(Column{
        GeneralPart(),
        Heading{"Treść odmowy"},
        Row{Memo{"tresc"}.Lines(8).As(content_).OnKey(f2).Named("mlTresc").Stretch(),
            Param() == 1 ? Element() : Element(Column{Button{templates}, Spacer{}})},
    });
}

void TfSkierowanieOdmowaPac::ValidateKind()
{
    // The second argument is the control name given by Named in Build, not the field name.
    Refuse(Field("tresc").IsBlank(), "mlTresc", "Brak treści odmowy.");
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieOdmowaPac::CreatePrintout(PrintFormat format)
{
    return PrintoutOnPaper<TrSkierowanieOdmowaPac>(GetReferralId(), format, {ReferralPaper::A4, ReferralPaper::A5});
}
