/*
 * Adds filters to a data form and reloads its rows when they change. Controls bound to a filter's
 * record are registered in conditions_ as they are built; posting that record fills the query's
 * conditions from them and asks for a refresh. Opening the data posts unfinished filter edits
 * first, so the query starts from the values on the screen. TfABFDSetsBrw also applies the filter
 * after a pause in typing, and TfABFDSetsDict puts the filter above the list.
 */
#include "forms/base/browse_form.h"

#include "data/settings/setting.h"
#include "forms/base/browse_pager.h"
#include "platform/ui/layout.h"
#include "platform/ui/leaving.h"

#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace {

constexpr Switch IsAutoFilterOn{"SYSTEM.SLU\\AUTO_FILTR", "USX"};
// Counted from the last change: with input at 0, 200 and 400 ms the filter is applied at 900 ms.
constexpr int kAutoFilterDelayMs = 500;
constexpr int kFilterPanelWidth = 260;

} // namespace

TfBFDSetsBrw::TfBFDSetsBrw()
    : ActFilterApply(actlistCommon.Add("Filtruj", [this] { ApplyFilter(); }).Icon("view-filter").Hint("Enter")),
      ActFilterClear(actlistCommon.Add("Wyczyść", [this] { ClearFilter(); }).Icon("edit-clear").Named("ActFilterClear"))
{
    DeclareByControls(qbldrMain);
    qbldrMain.StartEdit();
    // Conditions are filled before the refresh is requested, so that the new query sees them.
    qbldrMain.Record().beforePost = [this] {
        conditions_.Fill(qbldrMain);
        qbldrMainApply();
    };
    datamgrMain.onOpenData = [this] { datamgrMainOpenData(); };
    // While the master record is being edited the filter can be neither applied nor cleared, as
    // both would reload the rows.
    for (Action* action : {&ActFilterApply, &ActFilterClear})
        action->EnabledWhen([this] { return !Master().Editing(); });
}

TfBFDSetsBrw::~TfBFDSetsBrw() = default;

ui::BuildContext TfBFDSetsBrw::Context()
{
    ui::BuildContext context = TfBFDSets::Context();
    context.afterBinding = [this](QWidget& widget, DataSource& source, const ui::Traits& traits) {
        // For a source that is not the main filter this gives the second filter, or null if there
        // is none. Controls bound to anything else fail the comparison below and are left alone.
        TBrySQLQryBuilder* builder = &source == &qbldrMain ? &qbldrMain : qbldrSecond_.get();
        if (&source != builder)
            return;
        // Input in the second filter is not reported here, because that filter posts itself on a
        // change of data.
        if (auto* control = dynamic_cast<Control*>(&widget); control && builder == &qbldrMain)
            control->onUserInput = [this] { FilterEdited(); };
        conditions_.Add(*builder, widget, traits);
    };
    return context;
}

void TfBFDSetsBrw::SetFilter(const ui::Element& controls)
{
    using namespace ui;
    // On top, the controls take the spare width and the buttons keep their own; at the side, the
    // two buttons share their row equally.
    const Element apply = Button{ActFilterApply}.Stretch(filterOnTop ? 0 : 1);
    const Element clear = Button{ActFilterClear}.Stretch(filterOnTop ? 0 : 1).With([](QWidget& button) {
        button.setFocusPolicy(Qt::TabFocus); // so that a value which cannot be left can still be cleared
    });
    const Element bound = Column{controls}.Source(qbldrMain).Stretch(filterOnTop ? 1 : 0);
    if (filterOnTop) {
        filterPanel_ = new FilterPanel(BuildPart(Row{bound, apply, clear}), ActFilterApply);
        AddHeader(*filterPanel_);
        return;
    }
    // A long filter scrolls under its buttons, which stay in sight on a low screen. Controls that fill the height
    // they are given (folding panels) keep all of it.
    const Element controlsInSight = Scroll{bound}.With([](QWidget& built) {
        auto& area = static_cast<QScrollArea&>(built);
        const QList<QWidget*> parts = area.widget()->findChildren<QWidget*>();
        // One expanding control at any depth is enough. Expanding and MinimumExpanding contain
        // ExpandFlag; Preferred and Fixed do not.
        const bool filling = std::ranges::any_of(
            parts, [](const QWidget* part) { return part->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag; });
        area.setSizePolicy(QSizePolicy::Expanding, filling ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    });
    const Element panel = Group{"Filtr", Column{controlsInSight, Row{apply, clear}}}.Stretch();
    filterPanel_ = new FilterPanel(BuildPart(panel), ActFilterApply);
    filterPanel_->setMinimumWidth(kFilterPanelWidth);
    AddSidePanel(*filterPanel_);
}

TBrySQLQryBuilder& TfBFDSetsBrw::SecondFilter()
{
    // Created at the first call; later calls return the same builder.
    if (qbldrSecond_)
        return *qbldrSecond_;
    // The two tags, "0" and "1", keep the conditions of the builders apart within the one query of
    // dsetMain.
    qbldrMain.sqlTag = "0";
    qbldrSecond_ = std::make_unique<TBrySQLQryBuilder>(&dsetMain, "1");
    TBrySQLQryBuilder& second = *qbldrSecond_;
    DeclareByControls(second);
    second.Record().beforePost = [this, &second] {
        conditions_.Fill(second);
        RefreshUnlessOpening();
    };
    second.onDataChange = [this, &second](::Field* field) {
        // The post is queued so that the current change can finish first. If several changes queue
        // several posts, the first ends the editing and the rest do nothing. Before the form has
        // started, opening the data posts the record instead.
        if (field && HasStarted())
            Post(&second, [&second] { second.Record().PostIfEditing(); });
    };
    return second;
}

Field& TfBFDSetsBrw::Filter(const QString& name)
{
    ::Field& field = qbldrMain.AddField(name);
    // Puts the record back into editing, so that the new field can take a value at once.
    qbldrMain.StartEdit();
    return field;
}

bool TfBFDSetsBrw::IsFilterSet()
{
    // Blank fields do not count, so an enabled filter with nothing entered is not set. The second
    // filter is not considered.
    const std::vector<::Field*>& fields = qbldrMain.Record().Fields();
    return qbldrMain.FilterEnabled() &&
           std::any_of(fields.begin(), fields.end(), [](const ::Field* field) { return !field->IsBlank(); });
}

void TfBFDSetsBrw::ApplyFilter()
{
    // Text still in the focused editor must reach the record before it is posted, or the filter
    // would use the old value.
    FlushFocusedEditor(this);
    qbldrMain.SetFilterEnabled(true);
    if (HasStarted())
        qbldrMain.Post();
    else
        qbldrMain.StartEdit();
}

// Clearing and posting are separate steps: the fields are emptied in an edit, and the post then
// applies the empty filter like any other.
void TfBFDSetsBrw::ClearFilter()
{
    ActFilterClearExecute();
    qbldrMain.Post();
}

void TfBFDSetsBrw::ActFilterClearExecute()
{
    qbldrMain.StartEdit();
    qbldrMain.Record().ClearFields();
}

void TfBFDSetsBrw::qbldrMainApply()
{
    RefreshUnlessOpening();
}

void TfBFDSetsBrw::RefreshUnlessOpening()
{
    // While opening, datamgrMainOpenData posts the filters itself and the load follows, so a
    // refresh from here would load the rows twice.
    if (datamgrMain.GetMode() != TDSetsMgr::Mode::Opening)
        PostRefresh();
}

void TfBFDSetsBrw::datamgrMainOpenData()
{
    qbldrMain.Record().PostIfEditing();
    if (qbldrSecond_)
        qbldrSecond_->Record().PostIfEditing();
    // A form that waits for its filter loads nothing before it has started, and puts the user into
    // the filter panel instead.
    if (!waitsForFilter || HasStarted())
        datamgrMain.DoOpenData();
    else if (filterPanel_)
        FocusControl(*filterPanel_);
}

void TfBFDSetsBrw::AddWindowParts()
{
    constexpr QSize kListWindow{860, 520};
    // A size that the form has set for itself is kept.
    if (PreferredSize().isEmpty())
        SetPreferredSize(kListWindow.width(), kListWindow.height());
    TfBFDSets::AddWindowParts();
}

ui::Element TfBFDSetsBrw::StandardButtons()
{
    using namespace ui;
    // Asked again whenever the buttons are updated, so accept and cancel appear just while the
    // master record is being edited.
    const auto editing = [this] { return Master().Editing(); };
    return Row{ActNew,
               ActEdit,
               ActDelete,
               Spacer{},
               Button{ActAccept}.Primary().VisibleWhen(editing),
               Button{ActCancel}.Cancels().VisibleWhen(editing),
               Button{ActChoice}.Default(),
               Button{ActExit}.Cancels()};
}

TfABFDSetsBrw::TfABFDSetsBrw()
    : autoFilter_(*this, kAutoFilterDelayMs, [this] {
          try {
              ApplyFilter();
          } catch (const Error&) {
              // A half-typed value is not worth a message: the user has only paused.
          }
      })
{
    // Values entered have no effect until ApplyFilter switches the filter on, whether by its
    // button or by the timer.
    qbldrMain.SetFilterEnabled(false);
    // The keys are dropped here, so that an embedded form does not claim them; AddWindowParts
    // gives them back to a form with its own window.
    for (Action* action : {&ActRefresh, &ActEdit, &ActNew, &ActDelete})
        action->Shortcut({});
}

TfABFDSetsBrw::~TfABFDSetsBrw() = default;

void TfABFDSetsBrw::AfterBuild()
{
    // A form inside another data form gets no pager. Create may also return null, hence the test
    // that follows.
    if (IsEmbedded() && !dynamic_cast<TfBFDSets*>(Outer()))
        pager_ = BrowsePager::Create(*this);
    if (pager_)
        AddHeader(*BuildPart(pager_->Buttons()));
}

void TfABFDSetsBrw::datamgrMainOpenData()
{
    TfBFDSetsBrw::datamgrMainOpenData();
    // Opening has just posted the filter, so a timer still running would only load the same rows
    // again.
    autoFilter_.Stop();
}

void TfABFDSetsBrw::FilterEdited()
{
    if (IsAutoFilterOn())
        RestartAutoFilterTimer();
}

/// On its own it has no main window to give it its keys.
void TfABFDSetsBrw::AddWindowParts()
{
    const std::pair<Action*, const char*> keys[] = {
        {&ActRefresh, "F3"}, {&ActEdit, "F6"}, {&ActNew, "F7"}, {&ActDelete, "F8"}};
    // A shortcut assigned since the constructor is kept, and the standard key fills in just where
    // there is none.
    for (const auto& [action, key] : keys)
        if (action->shortcut.isEmpty())
            action->Shortcut(key);
    TfBFDSetsBrw::AddWindowParts();
}

TfABFDSetsDict::TfABFDSetsDict()
{
    // Must be set before SetFilter is called, as that is where the panel's place is decided.
    filterOnTop = true;
}
