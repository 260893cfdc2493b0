/*
 * Shows a running activity as one page: a header, a bar of callables, and a splitter with the main
 * form above the lower ones. Build has to come first, since it makes the bars and the host that
 * the other methods use; Present and Conceal may then alternate until Retire ends the page. A
 * change of selection in the main form is posted and handed to the lower forms as their
 * parameters. When the main form is borrowed from the caller, sharesMainForm_ keeps this page from
 * initiating, closing or dismissing it.
 */
#include "shell/flow/activity_page.h"

#include "core/activities/flow.h"
#include "forms/base/dialog_form.h"
#include "forms/grids/grid_helpers.h"
#include "platform/ui/layout.h"
#include "platform/ui/theme.h"
#include "shell/flow/callable_bars.h"
#include "shell/flow/search_box.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>

namespace {

constexpr int kSearchDelayMs = 500;
constexpr int kHeaderHeight = 44;
constexpr QSize kSizeAsDialog{1200, 700};

/// Gives a dialog the height that it asks for and the rest to the list; two lists share the room.
class FormSplitter : public QSplitter {
public:
    enum class Fitted { Neither, Upper, Lower };

    explicit FormSplitter(Fitted fitted) : QSplitter(Qt::Vertical), fitted_(fitted)
    {
        setChildrenCollapsible(false);
        connect(this, &QSplitter::splitterMoved, this, [this] { movedByUser_ = true; });
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QSplitter::resizeEvent(event);
        // Once the user has moved the handle, their division is kept. A single pane has nothing to
        // divide.
        if (movedByUser_ || count() < 2)
            return;
        // A dialog gets at most three fifths: at a height of 700, one that asks for 500 gets 420.
        // Two lists leave 315 to the lower one.
        const auto wanted = [this](int pane) { return std::min(widget(pane)->sizeHint().height(), height() * 3 / 5); };
        const int lower = fitted_ == Fitted::Lower   ? wanted(1)
                          : fitted_ == Fitted::Upper ? height() - wanted(0)
                                                     : height() * 45 / 100;
        setSizes({height() - lower - handleWidth(), lower});
    }

private:
    Fitted fitted_;
    bool movedByUser_ = false;
};

bool IsDialog(const std::shared_ptr<TfBFDSets>& form)
{
    return dynamic_cast<TfABFDSetsDlg*>(form.get());
}

QWidget* NewHost(QMargins margins)
{
    auto* host = new QWidget;
    (new QVBoxLayout(host))->setContentsMargins(margins);
    return host;
}

QColor GroundOf(HeaderScheme scheme)
{
    switch (scheme) {
    case HeaderScheme::Bulk: return theme::kBulkGround;
    case HeaderScheme::Reference: return theme::kAccentSoft;
    case HeaderScheme::Normal: break;
    }
    return theme::kSurface;
}

} // namespace

ActivityPage::ActivityPage() = default;

// Qt deletes child widgets with their parent. A borrowed main form still belongs to the caller, so
// it is taken out before this page goes.
ActivityPage::~ActivityPage()
{
    if (sharesMainForm_ && isAncestorOf(activity.mainForm.get()))
        activity.mainForm->setParent(nullptr);
}

void ActivityPage::Build()
{
    TfBFDSets& main = *activity.mainForm;
    sharesMainForm_ = activity.caller && activity.caller->mainForm == activity.mainForm;
    // Needed before the main bar below and before BuildBody, which takes the lower bar from it.
    bars_ = std::make_unique<CallableBars>(*this, activity);

    SetCaption(main.Caption());
    SetPreferredSize(kSizeAsDialog.width(), kSizeAsDialog.height());
    layout()->setContentsMargins({});
    layout()->setSpacing(0);
    AddHeader(*BuildHeader());
    AddHeader(*bars_->BuildMainBar());
    AddHeader(*BuildPart(ui::Divider{}));
    AddSidePanel(*BuildBody());

    // A borrowed form that closes is the business of the caller's page, which has its own
    // subscription.
    if (!sharesMainForm_)
        subscriptions_.push_back(main.closed.Subscribe([this] { MainFormClosed(); }));
    if (!activity.extraForms.empty())
        subscriptions_.push_back(main.AddSelectionListener([this] { PostHandBack(); }));
}

QWidget* ActivityPage::BuildHeader()
{
    TfBFDSets& main = *activity.mainForm;
    auto* header = new QWidget;
    theme::SetRole(header, theme::Role::Bar);
    header->setMinimumHeight(kHeaderHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(theme::kMargin, theme::kSpacing, theme::kMargin, theme::kSpacing / 2);
    row->setSpacing(theme::kMargin);

    // Esc is not in the caption: during an edit that key belongs to "Anuluj".
    const auto goBack = [] { Flow().CloseCurrent(); };
    navigation_.Add("Wróć", goBack).Shortcut("Esc");
    // The button takes no focus, so a click leaves it in the form, where it was.
    row->addWidget(BuildPart(ui::Button(activity.caller ? "Wróć" : "Zamknij", goBack)
                                 .Icon("go-previous")
                                 .Hint("Esc")
                                 .EnabledWhen([this] { return !IsLocked(); })
                                 .With([](QPushButton& button) { button.setFocusPolicy(Qt::NoFocus); })));

    QWidget* title = BuildPart(ui::Label([&main] { return main.GetFormTitle(); }).Title());
    // With the width ignored, a long title is cut to the room that is left instead of widening the
    // page.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(title, 1);

    if (QWidget* part = sharesMainForm_ ? nullptr : main.BuildHeaderPart())
        row->addWidget(part);
    if (main.OffersSearch())
        row->addWidget(BuildSearchBox());

    // The palette is set only when the colour differs, which spares needless style changes each
    // time the state is looked at.
    Watch(*header, [header, &main] {
        QPalette palette = header->palette();
        if (const QColor ground = GroundOf(main.GetHeaderScheme()); palette.window().color() != ground) {
            palette.setColor(QPalette::Window, ground);
            header->setPalette(palette);
        }
    });
    return header;
}

QWidget* ActivityPage::BuildSearchBox()
{
    search_ = new SearchBox("Szukaj (Ctrl+F)");
    // Stops the delay first, so that a search by Enter is not repeated by the pause in typing that
    // follows.
    const auto search = [this] {
        searchDelay_->Stop();
        activity.mainForm->SearchRow(search_->text());
    };
    // A pause in typing searches too, but must not take the line away from the typist.
    searchDelay_.emplace(*this, kSearchDelayMs, [this, search] {
        // Noted before the search, which may move the focus into the list. It is given back only
        // if the user was still in the box.
        const bool typing = focusWidget() == search_;
        search();
        if (typing)
            search_->setFocus();
    });
    search_->onTyped = [this] { searchDelay_->Restart(); };
    search_->onDown = [this] { activity.mainForm->FocusFirstControl(); };
    // Moves into the form first. This calls the plain search, which does not bring the focus back
    // to the box as the delayed one does.
    search_->onEnter = [this, search] {
        search_->onDown();
        search();
    };
    navigation_.Add("Szukaj", [this] { search_->setFocus(Qt::ShortcutFocusReason); }).Shortcut("Ctrl+F");
    return search_;
}

QWidget* ActivityPage::BuildBody()
{
    using Fitted = FormSplitter::Fitted;
    const auto& lower = activity.extraForms;
    // When both halves are dialogs the lower one is fitted. With no lower forms all_of is true as
    // well, but the splitter then has one pane and does no fitting.
    auto* splitter = new FormSplitter(std::all_of(lower.begin(), lower.end(), IsDialog) ? Fitted::Lower
                                      : IsDialog(activity.mainForm)                     ? Fitted::Upper
                                                                                        : Fitted::Neither);
    const int gapBelow = lower.empty() ? theme::kMargin : 0;
    mainHost_ = NewHost({theme::kMargin, theme::kMargin, theme::kMargin, gapBelow});
    splitter->addWidget(mainHost_);
    activity.mainForm->EmbedInto(mainHost_);
    if (!lower.empty())
        splitter->addWidget(BuildLowerPane());
    return splitter;
}

QWidget* ActivityPage::BuildLowerPane()
{
    QWidget* pane = NewHost({theme::kMargin, 0, theme::kMargin, theme::kMargin});
    // Added before the forms, as the layout stacks its widgets in the order of adding.
    pane->layout()->addWidget(bars_->BuildLowerBar());
    for (const auto& form : activity.extraForms)
        form->EmbedInto(pane);
    return pane;
}

std::vector<TfBFDSets*> ActivityPage::OwnForms() const
{
    std::vector<TfBFDSets*> forms;
    if (!sharesMainForm_)
        forms.push_back(activity.mainForm.get());
    for (const auto& form : activity.extraForms)
        forms.push_back(form.get());
    return forms;
}

/// The widths of the columns are remembered for each form of each activity.
QString ActivityPage::LayoutSection(const TfBFDSets& form) const
{
    // Drops the first two letters of the class name: TfBooking in activity 12 gives "12_Booking".
    // Loading and saving must use the same text, or the widths are not found again.
    return QString("%1_%2").arg(activity.id).arg(form.ClassName().mid(2));
}

void ActivityPage::InitiateForms()
{
    for (TfBFDSets* form : OwnForms()) {
        form->Initiate();
        PrepareFormGrids(*form, LayoutSection(*form));
    }
    // The borrowed form was initiated by its owner, so the lower forms are given its present
    // selection here without waiting for a change.
    if (sharesMainForm_)
        PostHandBack();
}

void ActivityPage::Present()
{
    // A child has borrowed the form, and may have left it on another row.
    if (!isAncestorOf(activity.mainForm.get())) {
        activity.mainForm->EmbedInto(mainHost_);
        PostHandBack();
    }
    show();
    UpdateState();
    // The control that had the focus when the page was concealed comes first, if it can still take
    // it, then the search box, then the form.
    if (lastFocus_ && lastFocus_->isVisible() && lastFocus_->isEnabled())
        lastFocus_->setFocus();
    else if (search_)
        search_->setFocus();
    else {
        FocusForm();
        // The form's controls take the modes of its first operation only once it has started, which is posted: a
        // field that is open only to a new row could not take the focus yet. Look again then, unless the user has
        // moved it.
        Post([this] {
            if (isVisible() && activity.mainForm->HasChosenFocus())
                FocusForm();
        });
    }
    // Keys reach the page only through a focus that is inside it.
    if (!isAncestorOf(window()->focusWidget()))
        activity.mainForm->setFocus();
}

void ActivityPage::FocusForm()
{
    activity.mainForm->UpdateState();
    activity.mainForm->FocusFirstControl();
}

void ActivityPage::Conceal()
{
    // Must be read before hide, which takes the focus away. A focus outside the page is not
    // remembered.
    if (QWidget* focus = window()->focusWidget(); isAncestorOf(focus))
        lastFocus_ = focus;
    hide();
}

/// Posted, so that a run through the rows costs one query of each lower form.
void ActivityPage::PostHandBack()
{
    Post(&handedSelection_, [this] {
        // Checked when the post runs, as the page may have been concealed or the form lent to a
        // child since. Present posts again once it has the form back.
        if (stage == Stage::Shown && isAncestorOf(activity.mainForm.get()))
            HandBackSelection();
    });
}

void ActivityPage::HandBackSelection()
{
    // This call does the work of a hand-back that is still waiting, so that one is dropped.
    Withdraw(&handedSelection_);
    TStructuredData selection = activity.mainForm->RetrieveAFData(TBryAFDataKind::LowerForms, activity.id);
    selection.SetName(kSelection);
    // The same selection only refreshes the lower forms on their rows and passes over those with
    // unsaved edits. A new one first deals with the edits, while the form still has its old
    // parameters, then applies the new ones and starts from the top.
    const bool same = handedSelection_ == selection.ToText();
    for (const auto& form : activity.extraForms) {
        if (same && form->IsModified())
            continue;
        form->SaveChangesQuery(TfBFDSets::Asking::Strict);
        form->ApplyParams(selection);
        form->RefreshData(same ? TfBFDSets::Position::Keep : TfBFDSets::Position::Reset);
    }
    // Set last, so if a form raises, the next hand-back still counts as a new selection.
    handedSelection_ = selection.ToText();
}

bool ActivityPage::IsLocked() const
{
    return activity.mainForm->LocksTaskActions();
}

bool ActivityPage::CloseForms()
{
    // Stays false when the form is locked or a lower form's query raises; the main form is closed
    // only after the lower ones have been asked.
    bool agreed = false;
    Guarded([&] {
        if (IsLocked())
            return;
        for (const auto& form : activity.extraForms)
            form->SaveChangesQuery();
        agreed = sharesMainForm_ || activity.mainForm->Close();
    });
    return agreed;
}

void ActivityPage::MainFormClosed()
{
    mainFormClosed_ = true;
    // The main form is already gone, so nothing can be refused here. Each lower form is guarded
    // separately, so trouble in one does not keep the rest from being asked.
    for (const auto& form : activity.extraForms)
        Guarded([&] { form->SaveChangesQuery(TfBFDSets::Asking::Strict); });
    onFormClosed();
}

void ActivityPage::Retire()
{
    // Finished is set before anything else, so FormCloseQuery agrees to the Close below without
    // asking, and a posted hand-back does nothing. Layouts are saved and forms dismissed only if
    // the page had been shown.
    const bool wasShown = std::exchange(stage, Stage::Finished) == Stage::Shown;
    // Dropped before the forms are dismissed, or the main form's closing would come back through
    // MainFormClosed.
    subscriptions_.clear();
    searchDelay_.reset();
    if (wasShown) {
        for (TfBFDSets* form : OwnForms()) {
            Guarded([&] { SaveGridLayout(LayoutSection(*form), *form); });
            if (form != activity.mainForm.get() || !mainFormClosed_)
                Guarded([&] { form->Dismiss(); });
        }
    }
    if (isWindow())
        Close();
    onFinished();
}

bool ActivityPage::FormCloseQuery(ModalResult)
{
    return stage == Stage::Finished || CloseForms();
}

Action* ActivityPage::FindShortcut(const QKeySequence& keys)
{
    // The activity's callables win over Esc and Ctrl+F of the page. Before Build there are no bars
    // to ask.
    Action* callable = bars_ ? bars_->FindByShortcut(keys) : nullptr;
    return callable ? callable : navigation_.FindByShortcut(keys);
}
