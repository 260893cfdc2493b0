/*
 * Warns that a change of patient data will withdraw his declarations and obtains the date for it.
 * ConfirmWithdrawal asks first and then opens the dialog, which accepts no day before the latest
 * signing. Refusing at either step aborts the caller's work.
 */
#include "patients/forms/withdrawal_date.h"

#include "core/message_box.h"
#include "forms/controls/words.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace ui;
using TPF_Dekl_FunDod::DeclarationImpact;

std::optional<QDate> TfDataWycofDekl::Execute(int patient)
{
    TfDataWycofDekl dialog(TPF_Dekl_FunDod::LatestSigningDate(patient));
    if (dialog.ShowModal() != ModalResult::Ok)
        return {};
    return dialog.date_->Date();
}

void TfDataWycofDekl::Build()
{
    SetCaption("Wycofanie deklaracji");
    // Today is offered unless the latest signing is later, so the suggested date itself passes the
    // check on closing.
    SetContent(Column{
        Label{"Aktywne deklaracje pacjenta zostaną wycofane z podaną datą."},
        Form{{"Data wycofania:", Date{}.Required().Initial(std::max(Today(), earliest_)).As(date_)}},
    });
    SetButtons(OkCancel());
}

bool TfDataWycofDekl::FormCloseQuery(ModalResult result)
{
    // Cancelling closes with whatever date is there. On OK the signing day itself is accepted; an
    // empty or earlier date throws.
    if (result != ModalResult::Ok || (date_->Date().isValid() && date_->Date() >= earliest_))
        return true;
    FocusControl(*date_);
    throw Error(Format("Data wycofania nie może być wcześniejsza niż data złożenia deklaracji (%s).", earliest_));
}

QDate ConfirmWithdrawal(int patient, DeclarationImpact impact)
{
    // Relies on the order of the enum's values: anything below ReplacedForPesel needs no question
    // and gives an invalid date.
    if (impact < DeclarationImpact::ReplacedForPesel)
        return {};
    QString warning = "Zmiana danych pacjenta spowoduje wycofanie jego aktywnych deklaracji i złożenie nowych.\n";
    if (impact == DeclarationImpact::ReplacedForGood)
        warning += "Nie będzie możliwe anulowanie wycofania ani zmiana jego daty.\n";
    if (TMessageBox::ConfirmWarning(warning + "Czy kontynuować?"))
        if (const std::optional<QDate> date = TfDataWycofDekl::Execute(patient))
            return *date;
    throw Abort();
}
