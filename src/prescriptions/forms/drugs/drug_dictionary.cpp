/*
 * Shows the drugs of several sources as pages of one dialog, and the own and compounded drugs also
 * as two separate lists. In the dialog source_ is the shared state: the source buttons change it,
 * and the visible page and the active chooser follow from it. A choice made on a page comes back
 * to DrugChosen, which stores an outside drug before returning its id_leku. The two lists share
 * their filter, timer and opening of editors, and differ in the query and in the editor.
 */
#include "prescriptions/forms/drugs/drug_dictionary.h"

#include "core/rights.h"
#include "data/dictionaries/registry.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/words.h"
#include "office/logic/pharmindex.h"
#include "platform/ui/grid/grid.h"
#include "prescriptions/forms/drugs/drug_editors.h"

using namespace ui;

namespace {

using TPF_SysAdmin_FunDod::IsBazylOn;
using TPF_SysAdmin_FunDod::IsPharmindexOn;

// Covers Own, Compounded, Pharmindex and Bazyl, the first four values of DrugSource, as pages 0 to
// 3. It has to agree with the order of that enum and with the size of choosers_.
constexpr int kPageCount = 4;

// The result is a valid index into choosers_ only for the first four sources; History would
// already give 4. ShowSource keeps source_ in range by asking IsOffered, and NewDrug is called
// only with Own and Compounded.
int PageOf(DrugSource source)
{
    return static_cast<int>(source);
}

bool MayEditDrugs()
{
    return Rights().HasRight(Right::EditDictionaries);
}

} // namespace

TfSlownikLekow::TfSlownikLekow() = default;

void TfSlownikLekow::Build()
{
    SetCaption("Słownik leków");
    // Both switches are read once, so the choice of buttons does not change while the window is
    // open.
    bazylOn_ = IsBazylOn();
    pharmindexOn_ = IsPharmindexOn();

    const auto sourceAction = [this](const QString& caption, DrugSource source) -> Action& {
        return AddAction(caption, [this, source] { ShowSource(source); })
            .CheckedWhen([this, source] { return source_ == source; })
            .VisibleWhen([this, source] { return IsOffered(source); });
    };
    Action& own = sourceAction("Leki własne", DrugSource::Own);
    Action& compounded = sourceAction("Leki recepturowe", DrugSource::Compounded);
    Action& pharmindex = sourceAction("Baza leków", DrugSource::Pharmindex);
    Action& bazyl = sourceAction("Baza leków BAZYL", DrugSource::Bazyl);

    // A page that has not been filled has no chooser yet, so the pointer is tested before the row.
    const auto listed = [this] { return ActiveChooser() && ActiveChooser()->HasRow(); };
    Action& choose = AddAction("Wybierz",
                               [this] {
                                   if (TfLekiBase* chooser = ActiveChooser())
                                       chooser->ChooseCurrentDrug();
                               })
                         .Icon("dialog-ok")
                         .VisibleWhen([this] { return Allows(Op::Choice); })
                         .EnabledWhen(listed);
    Action& newOwn =
        AddAction("Nowy własny...", [this] { NewDrug(DrugSource::Own); }).Icon("list-add").VisibleWhen([this] {
            return Allows(Op::New);
        });
    Action& newCompounded = AddAction("Nowy recepturowy...", [this] { NewDrug(DrugSource::Compounded); })
                                .Icon("list-add")
                                .VisibleWhen([this] { return Allows(Op::New); });
    // Only own and compounded drugs have an editor here. The condition copies listed, a local
    // variable that is gone when the condition is evaluated after Build.
    Action& details = AddAction("Dane", [this] { ShowDrug(); }).Icon("document-properties").EnabledWhen([=, this] {
        return (source_ == DrugSource::Own || source_ == DrugSource::Compounded) && listed();
    });

    Elements pages;
    // The pages are added in the order of the enum, so that PageOf finds the right one. The page
    // number is captured by value because the callback can run after the loop has moved on.
    for (int page = 0; page < kPageCount; ++page)
        pages.push_back(Embedded{[this, page](QWidget& host) { FillPage(static_cast<DrugSource>(page), host); }});
    SetContent(Row{
        Column{Button{own}.Flat(), Button{compounded}.Flat(), Button{pharmindex}.Flat(), Button{bazyl}.Flat(), Spacer{}}
            .Width(18),
        Pages{[this] { return PageOf(source_); }, pages}.Stretch(),
    });
    SetButtons(Row{Button{newOwn}, Button{newCompounded}, Button{details}, Spacer{}, Button{choose}.Default(),
                   Button{ActExit}.Cancels()});
    SetPreferredSize(900, 560);
}

void TfSlownikLekow::IntActInitiateExecute()
{
    // Without the right the drugs are only looked at, and the editors open view-only.
    if (!MayEditDrugs())
        SetOperations(GetOperations() - Op::New - Op::Edit - Op::Delete);
}

bool TfSlownikLekow::IsOffered(DrugSource source) const
{
    switch (source) {
    case DrugSource::Own:
    case DrugSource::Compounded: return true;
    case DrugSource::Pharmindex: return pharmindexOn_ && IsDrugSourceBuilt(source);
    case DrugSource::Bazyl: return bazylOn_ && IsDrugSourceBuilt(source);
    // The history, preferred and chronic drugs have no page in this window.
    default: return false;
    }
}

TfLekiBase* TfSlownikLekow::ActiveChooser() const
{
    return choosers_[PageOf(source_)];
}

void TfSlownikLekow::ShowSource(DrugSource source)
{
    if (!IsOffered(source))
        return;
    // IsOffered knows only the switch and whether the chooser is built, so the installation is
    // checked separately, at each attempt to show the page.
    if (source == DrugSource::Pharmindex &&
        !TPF_Gabinet_FunDod::IsPharmindexInstalled(TPF_Gabinet_FunDod::WhenAbsent::Tell))
        return;
    // Set only after both checks: a refused source leaves the former page in view. UpdateState
    // comes next because the checked button and the page are worked out from source_.
    source_ = source;
    UpdateState();
    if (TfLekiBase* chooser = ActiveChooser())
        chooser->FocusFirstControl();
}

void TfSlownikLekow::FillPage(DrugSource source, QWidget& host)
{
    // Edit is permitted even to users who may not change drugs, because a chooser without it hands
    // nothing out, and DrugChosen would never be called. Parameter 1 hides the button that leads
    // to the dictionary of compounded drugs.
    TfLekiBase& chooser =
        EmbedDrugChooser(source, host, {.start = Op::Refresh, .allow = Op::Refresh | Op::Edit, .param = 1});
    chooser.OnDrugChosen = [this](TfLekiBase&, const TLek& drug) { DrugChosen(drug); };
    choosers_[PageOf(source)] = &chooser;
    // The first page to be filled uses up the key; clearing it keeps the pages filled later from
    // searching for the same drug.
    if (const Variant drug = GetKeyValue(0); drug.HasValue()) {
        chooser.RefreshAndLocate("id_leku", {drug});
        SetKeyValue(0, {});
    }
}

void TfSlownikLekow::OpenData()
{
    if (TfLekiBase* chooser = ActiveChooser())
        chooser->OpenData();
}

void TfSlownikLekow::CloseData()
{
    if (TfLekiBase* chooser = ActiveChooser())
        chooser->CloseData();
}

void TfSlownikLekow::DrugChosen(const TLek& chosen)
{
    // In a window opened just for looking, a double click thus shows the current row in its editor
    // and leaves the window open.
    if (!Allows(Op::Choice)) {
        ShowDrug();
        return;
    }
    TLek drug = chosen;
    // A zero id_leku marks a drug that is not yet in lek. Storing it has to come before the result
    // is taken from id_leku below; a drug already in lek skips this and is returned as it is.
    if (drug.id_leku == 0) {
        if (!drug.id_bazyl.isEmpty())
            drug.StoreBazylDrug();
        else if (!drug.id_pharmind.isEmpty())
            drug.StorePharmindexDrug();
        Slu().InvalidateTable("lek");
    }
    resultValue = drug.id_leku;
    resultMask |= Op::Choice;
    Close(ModalResult::Ok);
}

void TfSlownikLekow::NewDrug(DrugSource source)
{
    const FormResult saved = source == DrugSource::Own
                                 ? ShowModalKeys<TfLek>({}, Op::New, Op::Refresh | Op::New)
                                 : ShowModalKeys<TfLekRecepturowy>({}, Op::New, Op::Refresh | Op::New);
    // No value means that nothing was saved, and the page in view stays.
    if (!saved.value.HasValue())
        return;
    // Moves to the page of the new drug's kind before locating it: a compounded drug added while
    // the own drugs are shown would not be found in their list.
    source_ = source;
    UpdateState();
    if (TfLekiBase* chooser = ActiveChooser())
        chooser->RefreshAndLocate("id_leku", {saved.value});
}

void TfSlownikLekow::ShowDrug()
{
    TfLekiBase* chooser = ActiveChooser();
    if (!chooser || !chooser->HasRow())
        return;
    // The editor inherits what this window may do, so a user without the right gets it without
    // Edit and Delete. Choice is left out, as it belongs to this window alone.
    const Operations allow = GetOperations() - Op::Choice;
    const std::vector<Variant> keys{chooser->Field("id_leku")};
    const FormResult saved = source_ == DrugSource::Own ? ShowModalKeys<TfLek>(keys, Op::Refresh, allow)
                             : source_ == DrugSource::Compounded
                                 ? ShowModalKeys<TfLekRecepturowy>(keys, Op::Refresh, allow)
                                 : FormResult{};
    if (!saved)
        return;
    // An accepted result without a value comes from a deletion, after which there is no row to
    // return to, so the list is only read again.
    if (saved.value.HasValue())
        chooser->RefreshAndLocate("id_leku", {saved.value});
    else
        chooser->RefreshData();
}

void TfSlownikLekowWlasnych::Build()
{
    // concat_ws skips nulls, and nullif turns empty texts into nulls, so no double blanks appear:
    // "Apap", "" and "500 mg" give "Apap 500 mg". The condition on coalesce leaves out, for
    // example, a drug with a null id_bazyl and a filled id_pharmind.
    BuildList(
        "Leki własne", R"sql(
        SELECT id_leku, kod_grupy, opakowanie, nazwa, postac, dawka,
               CAST(concat_ws(' ', nazwa, nullif(postac, ''), nullif(dawka, '')) AS varchar(640)) AS nazwa_wysw
          FROM lek
         WHERE NOT czy_usuniety AND czy_recepturowy = '0' AND coalesce(id_bazyl, id_pharmind, '') = '' --WHERE_COND
         ORDER BY upper(nazwa), upper(postac), upper(dawka), upper(opakowanie))sql",
        {{"nazwa_wysw", 40, "Nazwa"}, {"opakowanie", 20, "Opakowanie"}, {"kod_grupy", 30, "Grupa", "QOLT&GR_LEKU"}});
}

// Sets up everything the two lists have in common. The query must supply id_leku, by which rows
// are chosen and found again, as well as nazwa and kod_grupy for the filter.
void TfSlownikLekowWlasnych::BuildList(const QString& caption, const QString& sql, std::vector<GridColumn> columns)
{
    SetCaption(caption);
    Query(sql);
    Selects({"lek/id_leku"});
    // Each change of the name restarts the timer, so the filter is applied once typing pauses for
    // 400 ms; picking a group applies it at once.
    SetFilter(Fields{
        {"Nazwa:", Text{"_U_nazwa__LIKE"}.OnChange([this] { nameTimer_.Restart(); }).Immediate()},
        {"Grupa:", Combo{"kod_grupy__EQ", "QOLT&GR_LEKU"}.AllowEmpty().OnChange([this] { ApplyFilter(); })},
    });
    ActNew.VisibleWhen([this] { return Allows(Op::New); });
    ActEdit.caption = "Dane (F6)";
    ActEdit.VisibleWhen([this] { return Allows(Op::Edit); });
    // Activating a row chooses it, and only when the choice does not run does it open the editor.
    SetContent(Grid{std::move(columns)}.Proportional().WhenEmpty("Brak leków.").OnActivate([this] {
        if (!ActChoice.Execute())
            ActEdit.Execute();
    }));
}

void TfSlownikLekowWlasnych::IntActInitiateExecute()
{
    if (!MayEditDrugs())
        SetOperations(GetOperations() - Op::New - Op::Edit);
    ApplyFilter();
}

void TfSlownikLekowWlasnych::ActNewExecute()
{
    Open({});
}

void TfSlownikLekowWlasnych::ActEditExecute()
{
    Open(Field("id_leku"));
}

void TfSlownikLekowWlasnych::ActChoiceExecute()
{
    resultValue = Field("id_leku");
    TfABFDSetsDict::ActChoiceExecute();
}

// The editor's type is a template argument, so it cannot be passed through Open; the list of
// compounded drugs overrides this method instead and keeps the rest of the flow.
FormResult TfSlownikLekowWlasnych::Edit(std::vector<Variant> keys, Op start, Operations allow)
{
    return ShowModalKeys<TfLek>(std::move(keys), start, allow);
}

// An empty Variant asks for a new drug, as ActNewExecute does; otherwise the drug is opened for
// viewing, with editing and deleting permitted.
void TfSlownikLekowWlasnych::Open(const Variant& drug)
{
    const FormResult saved = drug.HasValue() ? Edit({drug}, Op::Refresh, Op::Refresh | Op::Edit | Op::Delete)
                                             : Edit({}, Op::New, Op::Refresh | Op::New);
    if (!saved)
        return;
    // Without a value the drug was deleted, so there is no id to locate.
    if (saved.value.HasValue())
        RefreshAndLocate("id_leku", {saved.value});
    else
        RefreshData();
}

void TfSlownikLekowRecepturowych::Build()
{
    // Compounded drugs are edited by name, composition and group only, hence no columns for form,
    // dose or package.
    BuildList("Leki recepturowe", R"sql(
        SELECT id_leku, kod_grupy, nazwa FROM lek WHERE czy_recepturowy = '1' AND NOT czy_usuniety --WHERE_COND
         ORDER BY upper(nazwa))sql",
              {{"nazwa", 40, "Nazwa"}, {"kod_grupy", 30, "Grupa", "QOLT&GR_LEKU"}});
}

FormResult TfSlownikLekowRecepturowych::Edit(std::vector<Variant> keys, Op start, Operations allow)
{
    return ShowModalKeys<TfLekRecepturowy>(std::move(keys), start, allow);
}
