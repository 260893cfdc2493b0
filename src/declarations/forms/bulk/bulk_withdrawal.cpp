/*
 * Withdraws a range of declarations and reports the run in a pane of the same dialog. Withdraw
 * validates, runs the bulk logic in a transaction, logs the totals and only then asks whether to
 * commit. The log also serves as the running flag: between Start and Finish the actions are
 * disabled and the window refuses to close.
 */
#include "declarations/forms/bulk/bulk_withdrawal.h"

#include "core/message_box.h"
#include "data/db.h"
#include "declarations/logic/declarations.h"
#include "forms/controls/words.h"
#include "platform/ui/markup.h"
#include "platform/ui/report_pane.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace ui;
using namespace TPF_Dekl_FunDod;

void TfZbiorczeWycofanieDekl::Build()
{
    // A single declaration fixes the range and locks the status to kReplaced. For several, the
    // status starts blank, so the user has to pick it before Validate lets the run begin.
    const bool one = range_.Choice().OfOneDeclaration();
    SetCaption(one ? "Wycofanie deklaracji" : "Zbiorcze wycofanie deklaracji");
    Action& withdraw = AddAction("Wycofaj (F9)", [this] { Withdraw(); }).Shortcut("F9").EnabledWhen([this] {
        return !log_.Running();
    });
    Action& save = AddAction("Zapisz raport", [this] { log_.SaveReport(); }).Shortcut("Ctrl+S").EnabledWhen([this] {
        return log_.HasEntries() && !log_.Running();
    });

    const QString all = one ? "wybrana deklaracja" : Format("wszystkie pozycje (%s)", range_.Choice().rows);
    SetContent(Column{
        Form{{"Numer instalacji:", Label{EscapeMarkup(OwnInstallation())}}},
        Group{" Zakres deklaracji ", range_.Items(all, one)},
        Form{
            {"Status deklaracji:",
             Choice{{}, {{"wycofana", DeclarationStatus::kReplaced}, {"wycofana w związku z pismem", "12"}}}
                 .Initial(one ? Variant(DeclarationStatus::kReplaced) : Variant())
                 .ReadOnlyWhen([one] { return one; })
                 .Width(28)
                 .As(status_)},
            {"Data wycofania:", Date{}.Initial(Today()).As(date_)},
            {"", Check{"Usuń nowe pozycje zamiast wycofywania"}
                     .Hint("Zaznaczenie tej opcji spowoduje usunięcie deklaracji nigdy nie wyeksportowanych do NFZ")
                     .As(deleteNew_)},
        },
        Custom<ReportPane>().As(report_).Stretch(),
    });
    SetButtons(Row{Button{save}, Spacer{}, Button{withdraw}.Default(),
                   Button{"Wyjście", ModalResult::Cancel}.Cancels()});
    SetPreferredSize(620, 560);
    // The pane exists only once SetContent has built it, so the log is attached last.
    log_.SetLogComponent(report_);
}

bool TfZbiorczeWycofanieDekl::FormCloseQuery(ModalResult)
{
    // Closing in mid-run would destroy the log and the controls that Withdraw is still using.
    return !log_.Running();
}

void TfZbiorczeWycofanieDekl::Validate()
{
    // Moves the focus to the control at fault before throwing, so the user lands where the
    // correction is needed.
    const auto refuse = [this](bool wrong, QWidget* control, const char* message) {
        if (!wrong)
            return;
        FocusControl(*control);
        throw Error(message);
    };
    refuse(!range_.IsChosen(), &range_.First(), "Należy wybrać zakres deklaracji do wycofania");
    refuse(status_->GetCode().isEmpty(), status_, "Należy wybrać status deklaracji");
    refuse(!date_->Date().isValid(), date_, "Należy podać datę wycofania");
    if (!TMessageBox::Question("Czy na pewno wycofać deklaracje?"))
        throw Error("Wycofanie anulowane");
}

void TfZbiorczeWycofanieDekl::Withdraw()
{
    Validate();
    // The order and the keys are taken before the log starts, so the run works on fixed values.
    const WithdrawalOrder order{date_->Date(), status_->GetCode(), deleteNew_->isChecked()};
    const std::vector<DeclarationKey> declarations = range_.Keys();

    log_.Start();
    log_.Info("Rozpoczęcie wycofywania deklaracji");
    db::Transaction transaction;
    WithdrawalTotals totals;
    try {
        totals = WithdrawInBulk(declarations, order, log_);
    } catch (const Error& error) {
        // The error ends up in the report instead of leaving the method. Finish is needed on this
        // path too, or the window could not be closed.
        log_.Error(error.Message());
        log_.Info("Anulowano wycofanie deklaracji");
        log_.Finish();
        return;
    }
    log_.Info("Podsumowanie: ");
    log_.Info(Format("Deklaracje do wycofania: %d", totals.total));
    log_.Info(Format("Wycofane deklaracje: %d", totals.withdrawn));
    log_.Info(Format("Usunięte deklaracje: %d", totals.deleted));
    log_.Info(Format("Błędy przy wycofywaniu: %d", totals.Failed()));
    const QString warned = log_.HasWarnings() ? "Wystąpiły ostrzeżenia przy wycofywaniu deklaracji. " : "";
    // The user decides with the totals and any warnings already in view; without a yes, Commit is
    // not reached.
    if (TMessageBox::Question(warned + "Czy zatwierdzić zmiany?", {}, Message::Icon::Warning)) {
        transaction.Commit();
        // The dialog stays open for further runs and the flag is not reset, so one committed run
        // counts even if a later one is cancelled.
        committed_ = true;
        log_.Info("Zatwierdzono wycofanie deklaracji");
    } else {
        log_.Info("Anulowano wycofanie deklaracji");
    }
    log_.Finish();
}
