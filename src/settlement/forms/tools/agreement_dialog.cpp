/*
 * Assigns many settlement positions to one agreement of the current work year, with a
 * distinguisher if the user wants to set one. Opening the dialog fills the agreements, and a
 * change of agreement refills the distinguishers, which depend on it. Accept checks the choices,
 * asks for confirmation, gets the rows from the base class and lets RunAndClose do the assignment
 * in one transaction.
 */
#include "settlement/forms/tools/agreement_dialog.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "settlement/logic/tools/agreement_assignment.h"

using namespace ui;

// The list of distinguishers is enabled only while the box is ticked, but it is filled either way,
// so a value may sit in "wyroznik" that Accept must ignore when the box is clear.
void TfUmowaUgodaZbiorczo::Build()
{
    SetCaption("Zbiorcze przypisanie do umowy-ugody");
    // The plan's own distinguisher of each position stands unless the box before "Wyróżnik:" is ticked.
    SetContent(Column{
        Form{{"Numer umowy ugody:", Choice{"umowa_nr"}.OnChange([this] { AgreementChanged(); }).As(agreements_)}}
            .Source(Inputs()),
        Row{Check{"czy_wyroznik", ""}.Source(Inputs()), "Wyróżnik:",
            Choice{"wyroznik"}
                .Source(Inputs())
                .EnabledWhen([this] { return Input("czy_wyroznik").AsBool(); })
                .As(distinguishers_),
            Spacer{}},
        RangeGroup(),
    });
    SetButtons(AcceptButtons());
}

// Without contracts in the work year there is nothing to assign to, so the dialog stops with an
// error here and not at Accept.
void TfUmowaUgodaZbiorczo::IntActInitiateExecute()
{
    ListItems items;
    for (const QString& number : db::Column<QString>(R"sql(
            SELECT umowa_nr FROM ps_umowy WHERE umowa_rok = :0 ORDER BY umowa_nr)sql",
                                                     AppCtxGeneral().GetWorkYear()))
        items.push_back({number, number});
    if (items.empty())
        throw Error("Brak zaczytanych umów dla wybranego roku rozliczeniowego");
    agreements_->SetItems(items);
    // A single agreement is chosen at once. With two or more the choice is left to the user, and
    // Accept turns down an empty number.
    if (items.size() == 1)
        Input("umowa_nr") = items.front().value;
    AgreementChanged();
}

void TfUmowaUgodaZbiorczo::AgreementChanged()
{
    ListItems items;
    for (const int distinguisher : db::Column<int>(R"sql(
            SELECT wyroznik FROM ps_plan_umow WHERE umowa_rok = :0 AND umowa_nr = :1 AND wyroznik IS NOT NULL
             GROUP BY wyroznik ORDER BY wyroznik)sql",
                                                   AppCtxGeneral().GetWorkYear(), Input("umowa_nr").AsString()))
        items.push_back({QString::number(distinguisher), QString::number(distinguisher)});
    distinguishers_->SetItems(items);
    // The choice is reset together with the list, since the old value may not exist in the new
    // agreement's plan. With distinguishers 3 and 7 the value becomes 3, and with none it becomes
    // null.
    Input("wyroznik") = items.empty() ? Variant::Null() : Variant(items.front().value);
}

void TfUmowaUgodaZbiorczo::Accept()
{
    const bool ownDistinguisher = Input("czy_wyroznik").AsBool();
    // The first unmet condition gives the message: range, then distinguisher if ticked, then
    // agreement. The confirmation is asked only when all three hold.
    QString refusal = ChosenRange() == Range::None                                  ? "Należy wybrać zakres rozliczeń do kopiowania"
                      : ownDistinguisher && Input("wyroznik").AsString().isEmpty() ? "Należy wybrać wyróżnik do przypisania"
                      : Input("umowa_nr").AsString().isEmpty()                     ? "Należy wybrać umowę-ugodę do przypisania"
                                                                                   : QString();
    if (refusal.isEmpty() && !TMessageBox::Question("Czy na pewno przypisać zaznaczone pozycje wybranej umowie?"))
        refusal = "Przypisanie anulowane";
    if (!refusal.isEmpty()) {
        TMessageBox::Error(refusal);
        return;
    }
    const std::optional<db::Statement> positions = ChosenRows("id_rozliczenia");
    // Range::None was refused above, so an empty result here means that all positions were asked
    // for and the browse gave no statement.
    if (!positions)
        return;
    const QString agreement = Input("umowa_nr").AsString();
    const std::optional<int> distinguisher =
        ownDistinguisher ? std::optional<int>(Input("wyroznik").AsInt()) : std::nullopt;
    // Capturing by reference works because RunAndClose calls the work before it returns, while
    // these locals still exist.
    RunAndClose([&] {
        // Changed positions are the difference: with a total of 10 and 3 unchanged, the summary
        // shows 10, 7 and 3.
        const auto [total, unchanged] =
            TPF_RozlNfz_FunDod::AssignPositionsToAgreement(*positions, agreement, distinguisher);
        return QString("Podsumowanie\r\n\r\nIlość rozliczeń: %1\r\nUzupełnione rozliczenia: %2\r\n"
                       "Rozliczenia nie zmienione: %3")
            .arg(total)
            .arg(total - unchanged)
            .arg(unchanged);
    });
}
