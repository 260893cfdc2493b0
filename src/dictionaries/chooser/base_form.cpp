/*
 * Lets the user pick items from a table dictionary through a list narrowed by view, folder, search
 * text and the filters of a derived form. Build creates the controls and ends in OpenFirstTime,
 * which makes list_ and reads it for the first time. Later changes of view, folder, filter or
 * settings go through ReopenAt, where CurrentFilter turns the filter record, view_ and the
 * personal lists into one ChooserFilter. Typing passes through a timer first, so that a run of
 * keystrokes costs one read. The options live in settings_, which also takes the history on
 * acceptance and the window size on closing.
 */
#include "dictionaries/chooser/base_form.h"

#include "core/rights.h"
#include "dictionaries/chooser/folder_tree.h"
#include "dictionaries/settings/settings_dialog.h"
#include "forms/controls/words.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/theme.h"
#include "platform/values/format.h"

#include <QHeaderView>
#include <QTableView>

using namespace ui;

namespace {

constexpr QSize kSmallestWindow{640, 530};
constexpr QSize kUsualWindow{820, 600};
constexpr int kFilterDelayMs = 500;
// The number of view buttons that are created; a visible view beyond it would have no button.
constexpr size_t kViewCount = 4;
const QString kSearchField = "search_text";

} // namespace

TSluBaseDictionaryForm::TSluBaseDictionaryForm(TSluDictImpl& impl, DictChoice choice)
    : TDictionaryForm(impl, std::move(choice)),
      folders_(Dict().Folders(Params()).nodes),
      settings_(Dict()),
      actFilter_(AddAction("Odśwież (F3)",
                           [this] {
                               // Without a code the list opens at its beginning. The timer below
                               // does the same but leaves the focus alone, so that it does not
                               // interrupt typing.
                               ReopenAt({});
                               FocusFoundItems();
                           })),
      tmrFilter_(*this, kFilterDelayMs, [this] { ReopenAt({}); })
{
    settings_.Load();
    lists_ = settings_.LoadLists();
    // Preferred items are reached through a view of their own, filled from lists_, so the tree
    // leaves out the folders that stand for lists.
    std::erase_if(folders_, [](const TFoldInfo& folder) { return folder.filterType == FolderFilter::List; });

    // Runs within the Post that CurrentFilter makes. The derived form's changes come first, so
    // that the conditions are filled from the final values.
    qbldrMain.Record().beforePost = [this] {
        qbldrMainApply();
        conditions_.Fill(qbldrMain);
    };
    actFilter_.Shortcut("F3").Hint("Odśwież").Icon("view-refresh");
    actAccept.Shortcut("F4").caption = "Wybierz (F4)";
    actNewItem.Hint("Dodaj pozycję do słownika...").caption = "Nowa... (F7)";
    actEditItem.Hint("Pokaż dane pozycji słownika");
}

TSluBaseDictionaryForm::~TSluBaseDictionaryForm() = default;

void TSluBaseDictionaryForm::Build()
{
    SetCaption(GetTitle());
    SetContent(Column{
        ViewButtons(),
        SearchPanel(),
        Custom<FolderTree>().As(tvFolders_).Named("tvFolders").Stretch(2).VisibleWhen([this] {
            return view_ == DictView::Folders;
        }),
        ItemsGrid([this](const DataRow& row) { return RowStyleOf(row); }),
        Label("Lista zaczyna się od wskazanej pozycji. F3 pokazuje ją od początku.").Muted().VisibleWhen([this] {
            // list_ is empty until OpenFirstTime creates it.
            return list_ && list_->StartsAtItem();
        }),
    });
    Action& actSettings = AddAction("Ustawienia", [this] { EditSettings(); }).Icon("configure");
    SetButtons(Row{actNewItem, actEditItem, PreferredButtons(), Spacer(), actSettings, ExtraButtons(),
                   Button(actAccept).Primary(), Button("Wyjście", ModalResult::Cancel)});

    setMinimumSize(kSmallestWindow);
    tvFolders_->SetFolders(folders_);
    tvFolders_->onSelect = [this] { ReopenAt({}); };
    // Has to come last: it uses the controls built above and creates list_, which ReopenAt
    // dereferences without a test.
    OpenFirstTime();
}

Element TSluBaseDictionaryForm::ViewButtons()
{
    Elements buttons{"Widok:"};
    // A button stands for a place in the row, so that reordering the views only changes its caption.
    for (size_t place = 0; place < kViewCount; ++place) {
        Action& action = AddAction({}, [this, place] { SetView(VisibleViews().at(place)); });
        // With two visible views, places 0 and 1 are captioned "&1" and "&2" and react to Alt+1
        // and Alt+2, while places 2 and 3 are disabled and hidden. That also keeps the at() above
        // within range.
        action.onUpdate = [this, place, &action] {
            const std::vector<DictView> views = VisibleViews();
            action.enabled = action.visible = place < views.size();
            if (action.visible) {
                action.caption = Format("&%d  %s", place + 1, DictViewName(views[place]));
                action.checked = views[place] == view_;
            }
        };
        buttons.push_back(Button(action).Flat());
    }
    return Row(buttons).VisibleWhen([this] { return VisibleViews().size() > 1; });
}

Element TSluBaseDictionaryForm::SearchPanel()
{
    const Element search =
        GetSearchColumns().isEmpty() ? Element() : Row{"Kod lub nazwa:", Text(kSearchField).Stretch()};
    QWidget* controls = BuildPart(Column{search, Filters()}.Source(qbldrMain));
    return Row{Custom<FilterPanel>(controls, std::ref(actFilter_)).As(pnlFilter_).Stretch(),
               Column{actFilter_, Spacer()}};
}

BuildContext TSluBaseDictionaryForm::Context()
{
    BuildContext context = TDictionaryForm::Context();
    // Declares the field before its control is bound to it, so that Filters() can name fields
    // which nobody has added to the record. Other data sources are left alone.
    context.beforeBinding = [this](DataSource& source, const Traits& traits) {
        if (&source == &qbldrMain)
            DeclareField(qbldrMain, traits);
    };
    context.afterBinding = [this](QWidget& widget, DataSource& source, const Traits& traits) {
        if (&source != &qbldrMain)
            return;
        // Each bound filter control adds its condition here; beforePost later fills them with
        // values.
        conditions_.Add(qbldrMain, widget, traits);
        if (auto* control = dynamic_cast<Control*>(&widget))
            control->onUserInput = [this] {
                if (Options().autoFilter)
                    RestartFilterTimer();
            };
    };
    return context;
}

void TSluBaseDictionaryForm::FormShow()
{
    // A form with neither a search box nor filters starts in the grid instead.
    QWidget* firstFilter = FindFirstFocusableControl(*pnlFilter_);
    FocusControl(firstFilter ? *firstFilter : *brwItems);
}

QString TSluBaseDictionaryForm::GetTitle()
{
    return Dict().Title() + (Asked().multiple ? " - wielowybór" : "");
}

QStringList TSluBaseDictionaryForm::GetSearchColumns()
{
    QStringList searched;
    // Names are compared without regard to case: of the columns "NAZ" and "grupa" only "NAZ" is
    // searched.
    for (const GridColumn& column : SetupColumns())
        if (QStringList{"kod", "naz", "kod_mnem"}.contains(column.field, Qt::CaseInsensitive))
            searched << column.field;
    return searched;
}

bool TSluBaseDictionaryForm::CanAddItem()
{
    return Impl().canAdd && Rights().HasRight(Right::EditDictionaries);
}

bool TSluBaseDictionaryForm::CanEditItem()
{
    return Impl().canEdit && Rights().HasRight(Right::EditDictionaries);
}

void TSluBaseDictionaryForm::actAcceptExecute()
{
    if (!HasRows())
        return;
    // The history is updated first, because the inherited method closes the window.
    settings_.AddToHistory(CodesOf(ChosenItems()));
    TDictionaryForm::actAcceptExecute();
}

// --- The list

void TSluBaseDictionaryForm::OpenFirstTime()
{
    // The first values have to be in the filter record before the first read at the end of this
    // method.
    InitFilter();
    list_.emplace(dsetMain, Dict(), Params(), GetBaseQuery());
    list_->SortBy(Options().sortColumn, Options().sortDescending);
    // Sets view_ to the start view, so it has to precede the switch to the view of all items
    // below.
    ApplySettings();

    const TDictItem& start = Asked().start;
    const bool typedInVain = start.status == DictStatus::NotFound || start.status == DictStatus::Ambiguous;
    // What the user typed before asking for the list is what they are looking for.
    if (typedInVain && !start.editCode.isEmpty()) {
        view_ = DictView::All;
        Filter(kSearchField) = start.editCode;
    }
    // Only a current item is looked for in the list. After typing "an" with an ambiguous result,
    // the list opens at its beginning with "an" in the search box.
    ReopenAt(start.status == DictStatus::Current ? start.code : QString());
}

void TSluBaseDictionaryForm::ReopenAt(const QString& code)
{
    list_->Open(CurrentFilter(), code);
    // A read that is still waiting would repeat this one and, having no code, lose the position.
    tmrFilter_.Stop();
}

ChooserFilter TSluBaseDictionaryForm::CurrentFilter()
{
    // Stores pending edits and, through beforePost, fills the conditions that BuildWhereText reads
    // below.
    qbldrMain.Post();
    const QString anyBeginning = Options().matchAnywhere ? "%" : "";
    // The same prefix serves the conditions made by Matching and the search box. A typed " an " is
    // trimmed to "an" and, when matching anywhere, becomes "%an".
    dsetMain.SetParam("dowolnyPoczatek", anyBeginning);
    ChooserFilter filter{.searchText = anyBeginning + qbldrMain.AddField(kSearchField).AsString().trimmed(),
                         .searchColumns = GetSearchColumns(),
                         .condition = qbldrMain.BuildWhereText()};
    // The view of all items sets neither folder nor codes, so there only the search text and the
    // conditions narrow the list.
    if (view_ == DictView::Folders)
        filter.folder = tvFolders_->Selected();
    else if (view_ == DictView::Recent)
        filter.codes = lists_.recent;
    else if (view_ == DictView::Preferred)
        filter.codes = lists_.userPreferred + (Options().globalPreferred ? lists_.commonPreferred : QStringList());
    return filter;
}

Field& TSluBaseDictionaryForm::Filter(const QString& name)
{
    Field& field = qbldrMain.AddField(name);
    // Puts the record into edit mode, so that the caller can assign to the returned field at once;
    // CurrentFilter posts it.
    qbldrMain.StartEdit();
    return field;
}

QString TSluBaseDictionaryForm::Matching(const QString& column, const QString& field)
{
    // For "sl.miasto" and "miasto" this gives sl.miasto ILIKE concat(:dowolnyPoczatek::text,
    // '#miasto#%'). CurrentFilter sets the parameter to "%" or to nothing before each opening, so
    // the text itself never depends on the setting.
    return column + " ILIKE concat(:dowolnyPoczatek::text, '#" + field + "#%')";
}

// --- Views and settings

std::vector<DictView> TSluBaseDictionaryForm::VisibleViews() const
{
    // Keeps the order of the options, which decides the place and number of each button.
    std::vector<DictView> views;
    for (const TDictionaryView& view : Options().views)
        if (view.visible)
            views.push_back(view.type);
    return views;
}

void TSluBaseDictionaryForm::SetView(DictView view)
{
    view_ = view;
    // Passing the current code keeps the user on the same item if the new view contains it.
    ReopenAt(CurrentCode());
}

void TSluBaseDictionaryForm::ApplySettings()
{
    QFont font = brwItems->font();
    font.setPointSize(Options().fontSize);
    brwItems->setFont(font);
    // Rows grow with a large font but never fall below the theme's height.
    brwItems->View().verticalHeader()->setDefaultSectionSize(
        std::max(theme::kRowHeight, QFontMetrics(font).height() + theme::kSpacing));
    view_ = Options().startView;
}

void TSluBaseDictionaryForm::EditSettings()
{
    std::vector<TColSettings> sortColumns;
    for (const GridColumn& column : brwItems->VisibleColumns())
        sortColumns.push_back({column.field, column.title});

    TfSluDictSettings dialog(settings_, sortColumns);
    // Settings that were not saved for the current user leave this window as it is. Otherwise
    // ApplySettings also returns it to the start view.
    if (dialog.ShowModal() == ModalResult::Ok && dialog.SavedForCurrentUser()) {
        settings_ = dialog.Settings();
        ApplySettings();
        ReopenAt(CurrentCode());
    }
}

QSize TSluBaseDictionaryForm::sizeHint() const
{
    const QSize remembered(Options().windowWidth, Options().windowHeight);
    // QSize counts as empty when either side is zero or less, so a half-stored size is ignored as
    // well.
    return remembered.isEmpty() ? TDictionaryForm::sizeHint().expandedTo(kUsualWindow) : remembered;
}

void TSluBaseDictionaryForm::resizeEvent(QResizeEvent* event)
{
    TDictionaryForm::resizeEvent(event);
    // The first size is the program's own, and nothing to remember.
    if (!sizeWhenShown_)
        sizeWhenShown_ = size();
}

void TSluBaseDictionaryForm::FormClose()
{
    // An unchanged size is not written, and neither is that of a window which never got one.
    if (!sizeWhenShown_ || size() == *sizeWhenShown_)
        return;
    // Changes a copy, so that the other options are handed back as they were.
    DictViewOptions options = Options();
    options.windowWidth = width();
    options.windowHeight = height();
    settings_.SetOptions(options);
    // A size that could not be stored is reported, but does not cost the user the choice.
    Guarded([this] { settings_.SaveForCurrentUser(); });
}
