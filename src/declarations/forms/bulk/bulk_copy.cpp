/*
 * Runs two dialogs that act on a range of declarations handed over by the running activity: one
 * copies them, the other writes chosen values into them. In both, Build takes the choice into
 * range_ and lays out controls bound to named inputs, IntActInitiateExecute sets the starting
 * values, and the confirming method checks the inputs, asks the user and calls the bulk logic
 * inside one transaction. The two confirming methods rely on range_ having been filled by Build. A
 * summary of the counts comes last, and then the dialog closes.
 */
#include "declarations/forms/bulk/bulk_copy.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "declarations/activities.h"
#include "declarations/logic/declarations.h"
#include "dictionaries/controls/dict_combo_box.h"
#include "dictionaries/controls/dict_edit.h"
#include "dictionaries/controls/words.h"
#include "data/settings/setting.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace ui;
using namespace TPF_Dekl_FunDod;

namespace {

/// A declaration that failed, in a box of its own.
void ShowRefusal(const DeclarationKey& key, const QString& operation, const QString& reason)
{
    // CopyInBulk gets this as its callback, so the reason for a failed declaration appears in a
    // box while the copying transaction is still open.
    TMessageBox::Error(DeclarationErrorText(operation, key, reason));
}

} // namespace

bool HasDeclarationsToWorkOn(const DeclarationChoice& choice)
{
    // The first matching obstacle is the only one reported. A choice passes when it has a filter
    // or marked rows, the installation number is configured and the row count is not "0".
    if (choice.filter.isEmpty() && choice.marked.empty())
        TMessageBox::Info("Nie podano wymaganych parametrów");
    else if (OwnInstallation().isEmpty())
        TMessageBox::Info("W konfiguracji systemu brakuje bieżącego numeru instalacji RUM");
    else if (choice.rows == "0")
        TMessageBox::Info("Brak deklaracji do kopiowania.");
    else
        return true;
    return false;
}

// Pairs a date editor with a check box that switches it off. Both lambdas capture the input names
// by value, because they run long after this call and its arguments are gone.
Element TfZbiorczeKopiowanieDekl::DateOrEach(const QString& date, const QString& each, const QString& hint)
{
    return Row{Date{date}.EnabledWhen([this, each] { return !Input(each).AsBool(); }),
               Check{each, "Ustaw datę z kopiowanych deklaracji"}.Hint(hint).OnChange([this, date, each] {
                   // Ticking the box blanks the date, so no common date lingers behind a disabled
                   // editor; unticking it offers today again. Copy relies on the same pairing when
                   // it demands a date only for an unticked box.
                   Input(date) = Input(each).AsBool() ? Variant::Null() : Variant(Today());
               })};
}

void TfZbiorczeKopiowanieDekl::Build()
{
    SetCaption("Zbiorcze kopiowanie deklaracji");
    // The range must exist before SetContent, which asks it for its items and its row count.
    range_.emplace(ChoiceOf(*Flow().CurrentActivity()));
    SetContent(Column{
        Form{{"Numer instalacji:", Label{EscapeMarkup(OwnInstallation())}}},
        Group{"Zakres kopiowania", range_->Items(Format("wszystkie deklaracje (%s)", range_->Choice().rows))},
        Form{
            {"Data podpisania", DateOrEach("d_podpisania", "z_podpisania",
                                           "Po wybraniu tej opcji data podpiisania nowych deklaracji będzie taka sama, "
                                           "jak data podpisania deklaracji kopiowanych.")},
            {"Data wycofania", DateOrEach("d_wycof", "z_wycof",
                                          "Po wybraniu tej opcji data wycofania deklaracji wycofywawnych będzie taka "
                                          "sama, jak ich data podpisania.")},
            {"", Check{"tylko_kolidujace", "Wycofaj tylko deklaracje kolidujące"}.Hint(
                     "Kopiowane deklaracje nie zostaną wycofane, wycofana zostanie tylko deklaracja pacjenta na "
                     "docelowej liście aktywnej.")},
            {"Nowa lista aktywna", Combo{"typ_dekl", "QOLT&POZ_TYP_DEKL"}.AllowEmpty().OnChange([this] {
                 // The staff lookup is narrowed by the chosen list, so a person picked for the
                 // previous list is dropped before the new parameter is set.
                 Input("id_pers").Clear();
                 staff_->SetParams({Input("typ_dekl").AsString()});
             })},
            {"Personel", Lookup{"id_pers", "QOLT&PERSONEL_POZ"}.As(staff_)},
        }
            .Source(Inputs()),
    });
    AddAction("Kopiuj (F9)", [this] { Copy(); }).Shortcut("F9");
    SetButtons(Row{Spacer{}, Button{"Kopiuj (F9)", [this] { Copy(); }}.Icon("edit-copy").Default(),
                   Button{"Wyjście", ModalResult::Cancel}});
}

void TfZbiorczeKopiowanieDekl::IntActInitiateExecute()
{
    // The dialog starts with today as the common signing date and with the withdrawal date taken
    // from each declaration. d_wycof may therefore stay blank until the user unticks z_wycof.
    Input("d_podpisania") = Today();
    Input("z_podpisania") = false;
    Input("z_wycof") = true;
    Input("tylko_kolidujace") = false;
}

void TfZbiorczeKopiowanieDekl::Copy()
{
    // F9 can fire while an editor still has the focus, so its pending text is flushed before any
    // input is read.
    FlushFocusedEditor();
    Refuse(!range_->IsChosen(), "Należy wybrać zakres deklaracji do kopiowania");
    // The list and the staff member go together: both blank or both filled pass. A list without a
    // person compares false with true and is refused.
    Refuse(Input("typ_dekl").IsBlank() != Input("id_pers").IsBlank(), "typ_dekl",
           "Należy wybrać nową listę aktywną oraz personel lub nie podawać żadnej z tych pozycji");
    // A blank date is accepted only while its box is ticked, since the order then carries no
    // common date.
    Refuse(!Input("z_podpisania").AsBool() && Input("d_podpisania").IsBlank(), "d_podpisania",
           "Należy podać datę podpisania");
    Refuse(!Input("z_wycof").AsBool() && Input("d_wycof").IsBlank(), "d_wycof", "Należy podać datę wycofania");
    // A "no" leaves by exception, before the keys are collected or a transaction is opened, and
    // the dialog is not closed.
    if (!TMessageBox::Question("Czy na pewno kopiować deklaracje?"))
        throw Error("Kopiowanie anulowane");

    const std::vector<DeclarationKey> declarations = range_->Keys();
    // A null QDate takes the place of the common date when the box says to use the date of each
    // declaration. The list and the staff member are passed on even when both are blank, which the
    // check above allows.
    const CopyOrder order{.signedOn = Input("z_podpisania").AsBool() ? QDate() : Input("d_podpisania").AsDate(),
                          .withdrawnOn = Input("z_wycof").AsBool() ? QDate() : Input("d_wycof").AsDate(),
                          .list = Input("typ_dekl").AsString(),
                          .staff = Input("id_pers").AsInt(),
                          .onlyConflicting = Input("tylko_kolidujace").AsBool()};
    // A database error undoes the whole run and reaches the user as it is, with no summary that would count it.
    const int failed = db::InTransaction([&] { return CopyInBulk(declarations, order, ShowRefusal); });
    // Failures do not stop the run, so copied ones are what remains: with 10 declarations and 2
    // failures the summary shows 8 copied.
    const int total = int(declarations.size());
    TMessageBox::Info(Format("Podsumowanie\r\n\r\nDeklaracji do kopiowania: %d\r\nSkopiowane deklaracje: %d\r\n"
                             "Błędy przy kopiowaniu: %d",
                             total, total - failed, failed));
    Close(ModalResult::Ok);
}

void TfModyfikacjaDekl::Build()
{
    SetCaption("Uzupełnianie danych w deklaracjach");
    range_.emplace(ChoiceOf(*Flow().CurrentActivity()));
    // Gives a predicate that reads the box anew whenever it is asked, so an editor follows its
    // box. The box name is copied into the predicate, which outlives this method.
    const auto ticked = [this](const QString& box) { return [this, box] { return Input(box).AsBool(); }; };
    // Makes the box that governs one field. Unticking it clears the field, so a later tick starts
    // from a blank value. The ms_czy_prof_fluor radio keeps its answer, which does no harm to the
    // result, because Completions reads a field only when its box is ticked.
    const auto box = [this](const QString& name, const QString& caption, const QString& field) {
        return Check{name, caption}.OnChange([this, name, field] {
            if (!Input(name).AsBool() && field != "ms_czy_prof_fluor")
                Input(field).Clear();
        });
    };
    // Unless the setting is "1", the cbPlacowka box cannot be ticked. As it starts unticked, its
    // lookup stays disabled too and the column never enters the completions.
    const bool facilities = ReadSetting("ORGANIZACJA.WALID\\POZ\\PLAC") == "1";
    SetContent(Column{
        Form{{"Numer instalacji:", Label{EscapeMarkup(OwnInstallation())}}},
        Group{"Zakres modyfikacji", range_->Items(Format("wszystkie deklaracje (%s)", range_->Choice().rows))},
        Form{
            {box("cbPersonel", "Personel", "id_pers"),
             Lookup{"id_pers", "QOLT&PERSONEL"}.EnabledWhen(ticked("cbPersonel"))},
            {box("cbStatusPesel", "Status PESEL", "status_nr_pesel"),
             Combo{"status_nr_pesel", "QOLT&ST_NR_PESEL"}.AllowEmpty().EnabledWhen(ticked("cbStatusPesel"))},
            {box("cbPlacowka", "Placówka", "idk_jos_zloz").EnabledWhen([facilities] { return facilities; }),
             Lookup{"idk_jos_zloz", "QOLT&JOS"}.EnabledWhen(ticked("cbPlacowka"))},
            {box("cbKapitacja", "Kapitacja", "kapitacja"),
             Combo{"kapitacja", "QOLT&TAK_NIE_10"}.AllowEmpty().EnabledWhen(ticked("cbKapitacja"))},
            {box("cbKategoriaPodopiecznego", "Kategoria podpiecznego", "typ_podopiecz"),
             Combo{"typ_podopiecz", "QOLT&POZ_TPODOP_TDEK"}
                 .AllowEmpty()
                 .As(category_)
                 .EnabledWhen(ticked("cbKategoriaPodopiecznego"))
                 .OnChange([this] { ChainDictionaries(); })},
            {box("cbSzkola", "Szkoła", "ms_id_szkoly"),
             Lookup{"ms_id_szkoly", "QOLT&MS_SZKOLY_REGON"}.As(school_).EnabledWhen(ticked("cbSzkola")).OnChange([this] {
                 // The school, the school type and the category all call the same method, because
                 // each of them limits what the others offer.
                 ChainDictionaries();
             })},
            {box("cbTypSzkoly", "Typ szkoły", "ms_typ_szkoly"),
             Combo{"ms_typ_szkoly", "QOLT&MS_TYP_SZKOLY"}
                 .AllowEmpty()
                 .As(schoolType_)
                 .EnabledWhen(ticked("cbTypSzkoly"))
                 .OnChange([this] { ChainDictionaries(); })},
            {box("cbProfilaktykaFluorkowa", "Profilaktyka fluorkowa", "ms_czy_prof_fluor"),
             Radio{"ms_czy_prof_fluor", {{"Tak", "1"}, {"Nie", "0"}}}.EnabledWhen(ticked("cbProfilaktykaFluorkowa"))},
            {box("cbKlasaSymbol", "Symbol klasy", "ms_klasa_symbol"),
             Text{"ms_klasa_symbol"}.UpperCase().MaxLength(4).Width(6).EnabledWhen(ticked("cbKlasaSymbol"))},
            {box("cbKlasa", "Klasa", "ms_klasa"),
             Text{"ms_klasa"}.Digits().MaxLength(4).Width(6).EnabledWhen(ticked("cbKlasa"))},
            {box("cbRokSzkolny", "Rok szkolny", "rok_szkolny"),
             Text{"rok_szkolny"}.Digits().MaxLength(4).Width(6).EnabledWhen(ticked("cbRokSzkolny"))},
        }
            .Source(Inputs()),
    });
    AddAction("Zatwierdź (F9)", [this] { Complete(); }).Shortcut("F9");
    SetButtons(Row{Spacer{}, Button{"Zatwierdź (F9)", [this] { Complete(); }}.Icon("dialog-ok").Default(),
                   Button{"Wyjście", ModalResult::Cancel}});
}

void TfModyfikacjaDekl::IntActInitiateExecute()
{
    // With every box unticked, the editors are disabled and Completions is empty. A new box has to
    // be added here, to the form in Build and to the table in Completions, under the same names.
    for (const char* name : {"cbPersonel", "cbStatusPesel", "cbPlacowka", "cbKapitacja", "cbKategoriaPodopiecznego",
                             "cbSzkola", "cbTypSzkoly", "cbProfilaktykaFluorkowa", "cbKlasaSymbol", "cbKlasa",
                             "cbRokSzkolny"})
        Input(name) = false;
}

// Keeps the three dictionaries consistent in both directions: the school decides which types and
// categories are offered, while the type and the category become the parameters of the school
// lookup.
void TfModyfikacjaDekl::ChainDictionaries()
{
    const QString school = Input("ms_id_szkoly").AsString();
    // Without a school the general dictionaries come back with no parameters. With one, say 15,
    // both combos switch to the dictionaries that take "15" as their parameter.
    if (school.isEmpty()) {
        schoolType_->SetDictionary("QOLT&MS_TYP_SZKOLY", {});
        category_->SetDictionary("QOLT&POZ_TPODOP_TDEK", {});
    } else {
        schoolType_->SetDictionary("QOLT&MS_SZK_TSZKOLY", {school});
        category_->SetDictionary("QOLT&MS_SZK_TPODOP", {school});
    }
    // This runs in both cases, so clearing the type or the category also lifts its limit from the
    // school lookup; a blank is passed as an empty parameter.
    school_->SetParams({Input("ms_typ_szkoly").AsString(), Input("typ_podopiecz").AsString()});
}

std::vector<Completion> TfModyfikacjaDekl::Completions()
{
    // Each box is paired with a name that serves both as the input to read and as the column to
    // write, so the two have to stay identical.
    static const std::pair<const char*, const char*> kBoxes[] = {
        {"cbPersonel", "id_pers"},          {"cbStatusPesel", "status_nr_pesel"},
        {"cbPlacowka", "idk_jos_zloz"},     {"cbKapitacja", "kapitacja"},
        {"cbKategoriaPodopiecznego", "typ_podopiecz"}, {"cbSzkola", "ms_id_szkoly"},
        {"cbTypSzkoly", "ms_typ_szkoly"},   {"cbProfilaktykaFluorkowa", "ms_czy_prof_fluor"},
        {"cbKlasaSymbol", "ms_klasa_symbol"}, {"cbKlasa", "ms_klasa"},
        {"cbRokSzkolny", "rok_szkolny"},
    };
    std::vector<Completion> completions;
    // Only the tick decides; a blank value of a ticked box is collected as well. Refusing blanks
    // is left to Complete.
    for (const auto& [box, column] : kBoxes)
        if (Input(box).AsBool())
            completions.push_back({column, Input(column).Value()});
    return completions;
}

void TfModyfikacjaDekl::Complete()
{
    FlushFocusedEditor();
    // Tells a ticked box whose field was left blank. An unticked box never counts, whatever its
    // field holds.
    const auto checkedEmpty = [this](const char* box, const char* field) {
        return Input(box).AsBool() && Input(field).IsBlank();
    };
    Refuse(!range_->IsChosen(), "Należy wybrać zakres deklaracji do kopiowania");
    // This call only tests whether anything is ticked; the values are collected again once the
    // checks have passed.
    Refuse(Completions().empty(), "Należy zaznaczyć co najmniej jedną pozycję.");
    Refuse(checkedEmpty("cbPersonel", "id_pers"), "id_pers", "Należy wybrać personel.");
    Refuse(checkedEmpty("cbStatusPesel", "status_nr_pesel"), "status_nr_pesel", "Należy wybrać status PESEL.");
    Refuse(checkedEmpty("cbKapitacja", "kapitacja"), "kapitacja", "Należy określić kapitację.");
    Refuse(checkedEmpty("cbSzkola", "ms_id_szkoly"), "ms_id_szkoly", "Należy wybrać szkołę.");
    Refuse(checkedEmpty("cbTypSzkoly", "ms_typ_szkoly"), "ms_typ_szkoly", "Należy wybrać typ szkoły.");
    Refuse(checkedEmpty("cbProfilaktykaFluorkowa", "ms_czy_prof_fluor"), "Należy wybrać profilaktykę fluorkową.");
    const QString year = Input("rok_szkolny").AsString();
    // The year must have four characters and be a positive number: "2024" passes, "998" fails by
    // its length and "0000" by its value. A blank year has length 0, so it needs no check of its
    // own.
    Refuse(Input("cbRokSzkolny").AsBool() && (year.size() != 4 || year.toInt() <= 0), "rok_szkolny",
           "Należy wprowadzić prawidłowy rok szkolny.");
    Refuse(checkedEmpty("cbKlasa", "ms_klasa"), "ms_klasa", "Należy wprowadzić klasę.");
    Refuse(checkedEmpty("cbKlasaSymbol", "ms_klasa_symbol"), "ms_klasa_symbol", "Należy wprowadzić symbol klasy.");
    Refuse(Input("cbKategoriaPodopiecznego").AsBool() && Input("typ_podopiecz") == "1", "typ_podopiecz",
           "Nieaktualna kategoria podopiecznego 1");
    // Blank types were refused above, so this catches codes that are too short, such as one of
    // three characters.
    Refuse(Input("cbTypSzkoly").AsBool() && Input("ms_typ_szkoly").AsString().size() < 5, "ms_typ_szkoly",
           "Wymagany jest pięciocyfrowy typ szkoły");

    // One list serves both the question and the run, so the conditions shown to the user belong to
    // the very values that are written.
    const std::vector<Completion> completions = Completions();
    const QStringList conditions = ConditionsOfCompletion(completions).descriptions;
    QString question = "Czy na pewno przypisać zaznaczone pozycje wybranym deklaracjom?";
    // The leading separator puts the first condition on a line of its own: A and B become "\r\n -
    // A\r\n - B".
    if (!conditions.isEmpty())
        question += " Zmieniane będą deklaracje:" + ("\r\n - " + conditions.join("\r\n - "));
    if (!TMessageBox::Question(question))
        throw Error("Przypisanie anulowane");
    const std::vector<DeclarationKey> declarations = range_->Keys();
    // The second warning is for ranges that go beyond the marked rows. With 3 rows marked and 200
    // declarations in the range it is shown; with just those 3 it is skipped. When nothing is
    // marked, any non-empty range brings it up.
    if (declarations.size() > range_->Choice().marked.size() &&
        !TMessageBox::Question("Przed wykonaniem operacji zbiorczego uzupełniania deklaracji warto wykonać kopię "
                               "zapasową bazy danych.\n\rPrzeprowadzana operacja jest nieodwracalna, czy na pewno "
                               "wybrane są właściwe deklaracje ?"))
        throw Error("Przypisanie anulowane");

    // A database error undoes the whole run and reaches the user as it is, with no summary that would count it.
    const int completed = db::InTransaction([&] { return CompleteInBulk(declarations, completions); });
    // The run returns how many declarations it completed, and the rest are reported as unchanged,
    // not as errors: 10 chosen and 7 completed leave 3.
    const int total = int(declarations.size());
    TMessageBox::Info(Format("Podsumowanie\r\n\r\nIlość deklaracji: %d\r\nUzupełnione deklaracje: %d\r\n"
                             "Deklaracje nie zmienione: %d",
                             total, completed, total - completed));
    Close(ModalResult::Ok);
}
