/*
 * Shows a modal window for choosing the work year and keeps the choice in the general application
 * context, where the window also finds its initial value.
 */
#include "settlement/forms/year/settlement_year.h"

#include "core/app_context.h"
#include "dictionaries/controls/words.h"

using namespace ui;

int TfROZLParamRokRozliczeniowy::Execute()
{
    TfROZLParamRokRozliczeniowy dialog;
    // Without OK, or with a value not above 0, the context keeps its year, which is then returned.
    if (dialog.ShowModal() == ModalResult::Ok)
        if (const int year = dialog.years_->Value().AsInt(); year > 0)
            AppCtxGeneral().SetWorkYear(year);
    return AppCtxGeneral().GetWorkYear();
}

void TfROZLParamRokRozliczeniowy::Build()
{
    SetCaption("Parametr systemu");
    SetContent(Group{"Wątki działań", Column{
        Label{"Rok rozliczeniowy"}.Bold(),
        Combo{{}, "QOLT&LATA"}.Initial(QString::number(AppCtxGeneral().GetWorkYear())).Width(10).As(years_),
    }});
    SetButtons(Row{Spacer{}, Button{"OK", ModalResult::Ok}.Primary().Default().Hint("Zatwierdź")});
}
