/*
 * Moves the declarations of a school to the next school year, withdrawing those of the final
 * class. Changes of the school, type or year recount the matching declarations into found_, which
 * the form displays, Validate tests and the progress bar uses as its length. Run counts once more,
 * validates, makes the change in a transaction and commits it only if the user accepts the totals.
 */
#include "declarations/forms/bulk/school_year_change.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "declarations/logic/declarations.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/dialogs/progress.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace ui;
using namespace TPF_Dekl_FunDod;

void TfZmianaRokuSzkol::Build()
{
    SetCaption("Zmiana roku szkolnego");
    // Ticking zloz_nowa also ticks zmien_date, but the latter can be unticked again afterwards.
    // Either box alone therefore calls for a signing date, here as well as in Validate and Run.
    const auto dated = [this] { return Input("zloz_nowa").AsBool() || Input("zmien_date").AsBool(); };
    SetContent(Column{
        Form{
            {"Numer instalacji:", Label{EscapeMarkup(OwnInstallation())}},
            {"Lista aktywna:", Label{EscapeMarkup(Slu().GetItemName("QOLT&POZ_TYP_DEKL", "S"))}},
            {"Szkoła:", Lookup{"id_szkoly", "QOLT&MS_SZKOLY_REGON"}.OnChange([this] { SchoolChanged(); })},
            {"Typ szkoły:", Combo{"typ_szkoly", "QOLT&MS_SZK_TSZKOLY"}.AllowEmpty().As(schoolTypes_).OnChange([this] {
                 Recount();
             })},
            {"Rok szkolny:", Row{Number{"rok_szkolny"}.Max(9999).Width(6).OnChange([this] { Recount(); }),
                                 Label{[this] {
                                     // Only the first year is entered and the second is derived:
                                     // 2023 is shown as "2023 / 2024", and the new year below as
                                     // "2024 / 2025". Zero gives no text.
                                     const int year = Input("rok_szkolny").AsInt();
                                     return year > 0 ? Format("/ %d", year + 1) : QString();
                                 }}}},
            {"Nowy rok szkolny:", Label{[this] {
                 const int year = Input("rok_szkolny").AsInt();
                 return year > 0 ? Format("%d / %d", year + 1, year + 2) : QString();
             }}},
            {"Data wycofania:",
             Column{Date{"d_wycofania"}.Required(),
                    Label{"(dla deklaracji uczniów będących w ostatniej klasie, nie późniejsza niż 31.08. br.)"}}},
            {"", Check{"zloz_nowa", "Złóż nową deklarację"}.OnChange([this] {
                 if (Input("zloz_nowa").AsBool())
                     Input("zmien_date") = true;
             })},
            {"", Check{"zmien_date", "Zmień datę podpisania"}},
            {"Data podpisania:", Date{"d_podpisania"}.EnabledWhen(dated)},
        }
            .Source(Inputs()),
        Label{[this] {
            return Format("Znalezione deklaracje spełniające wybrane kryteria: %d", found_);
        }},
    });
    SetButtons(Row{Spacer{}, Button{"Zatwierdź", [this] { Run(); }}.Icon("dialog-ok").Default(),
                   Button{"Wyjście", ModalResult::Cancel}});
}

void TfZmianaRokuSzkol::IntActInitiateExecute()
{
    // The default is the school year that began last calendar year: opened in June 2024, the
    // dialog proposes 2023.
    Input("rok_szkolny") = Today().year() - 1;
    Input("zloz_nowa") = true;
    Input("zmien_date") = true;
    Recount();
}

SchoolYearScope TfZmianaRokuSzkol::Scope()
{
    // Built from the inputs on each call, so the count and the change go by the same criteria.
    return {.installation = OwnInstallation(),
            .school = Input("id_szkoly").AsInt(),
            .schoolType = Input("typ_szkoly").AsString().trimmed(),
            .year = Input("rok_szkolny").AsInt()};
}

void TfZmianaRokuSzkol::SchoolChanged()
{
    // The types offered depend on the school, so the old type is cleared before the list is
    // narrowed and the count renewed.
    Input("typ_szkoly").Clear();
    schoolTypes_->SetParams({Input("id_szkoly").AsString()});
    Recount();
}

void TfZmianaRokuSzkol::Recount()
{
    found_ = CountSchoolYearDeclarations(Scope());
}

void TfZmianaRokuSzkol::Validate()
{
    const int year = Input("rok_szkolny").AsInt();
    Refuse(found_ == 0, "Nie znaleziono deklaracji spełniających wybrane kryteria");
    Refuse(year <= 0, "rok_szkolny", "Rok szkolny jest wymagany");
    Require("d_wycofania", "Data wycofania jest wymagana");
    const QDate withdrawn = Input("d_wycofania").AsDate();
    // A future date is refused only if it is also past 31 August of the year in which the school
    // year ends. For 2023, on 10 June 2024, 31 August 2024 passes and 1 September 2024 does not.
    // Dates up to today pass this check regardless of the year.
    Refuse(withdrawn > Today() && withdrawn > QDate(year + 1, 8, 31), "d_wycofania",
           "Data wycofania nie może być datą przyszłą");
    const bool dated = Input("zloz_nowa").AsBool() || Input("zmien_date").AsBool();
    Refuse(dated && Input("d_podpisania").IsBlank(), "d_podpisania", "Data podpisania jest wymagana");
    if (!TMessageBox::Question("Czy na pewno zmienić rok szkolny wybranych deklaracji?"))
        throw Error("Zmiana roku szkolnego anulowana");
}

void TfZmianaRokuSzkol::Run()
{
    FlushFocusedEditor();
    // The flushed editor may have altered the criteria, and the data may have changed since the
    // last count, so found_ is renewed before Validate and the progress bar depend on it.
    Recount();
    Validate();
    const bool dated = Input("zloz_nowa").AsBool() || Input("zmien_date").AsBool();
    // With both boxes unticked the order carries a null signing date, even if the disabled editor
    // still holds one.
    const SchoolYearOrder order{Input("d_wycofania").AsDate(), dated ? Input("d_podpisania").AsDate() : QDate()};
    db::Transaction transaction;
    SchoolYearTotals totals;
    {
        // The inner block ends the progress display before the final question appears.
        const ScopedProgress progress("Zmiana roku szkolnego...", found_);
        int shown = 0;
        totals = ChangeSchoolYear(
            Scope(), order,
            [](const DeclarationKey& key, const QString& reason) {
                TMessageBox::Error(DeclarationErrorText("zmianie roku szkolnego", key, reason));
            },
            [&shown](int done) {
                // The callback receives a running total, while the bar moves by single steps:
                // going from 3 to 5 makes two steps.
                for (; shown < done; ++shown)
                    StepProgress();
            });
    }
    // The question comes while the transaction is still open, so the totals can be judged before
    // anything is final.
    if (TMessageBox::Question(Format("Ilość deklaracji do zmiany roku szkolnego: %d\r\n"
                                     "Ilość wycofanych deklaracji ostatnich klas: %d\r\n"
                                     "Błędy przy zmianie roku szkolnego lub wycofaniu: %d\r\n"
                                     "Ogółem zmienionych deklaracji: %d\r\nCzy zatwierdzić zmiany?",
                                     totals.moved, totals.withdrawn, totals.Failed(), totals.total)))
        transaction.Commit();
    // The dialog closes after a "no" as well, with the transaction left uncommitted.
    Close(ModalResult::Ok);
}
