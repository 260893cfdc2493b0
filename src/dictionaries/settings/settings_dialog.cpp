/*
 * Shows the settings of a dictionary chooser as a form over one record, and saves them for a
 * chosen audience and scope. Build defines the record dsetMain_, binds the groups of controls to
 * it and calls Show, which copies the options of settings_ into the fields; Entered makes the way
 * back. A save action runs Save, which puts the entered options into settings_, stores them and
 * closes with Ok, after which the caller can read the result.
 */
#include "dictionaries/settings/settings_dialog.h"

#include "core/rights.h"
#include "dictionaries/settings/user_list.h"
#include "forms/controls/words.h"

using namespace ui;

namespace {

Element FilteringGroup()
{
    // The choice of matching stores 0 or 1 in an integer field, which Entered reads back as the
    // flag matchAnywhere.
    return Group{
        "Filtrowanie",
        Column{Check{"auto_filter", "Odświeżaj zawartość słownika po każdej zmianie w filtrze"},
               Fields{{"Sposób dopasowywania tekstu przy wyszukiwaniu po polach tekstowych:",
                       Choice{"filter_style",
                              {{"dopasuj początek tekstu", "0"}, {"dopasuj dowolny fragment tekstu", "1"}}}}}}};
}

Element OtherGroup()
{
    const ListItems fontSizes{"8", "9", "10", "11", "12", "14", "16", "18", "20"};
    return Group{"Różne", Form{
                              {"Rozmiar czcionki w tabelce:", Choice{"font_size", fontSizes}.Width(5)},
                              {"Rozmiar historii wybieranych pozycji:",
                               Number{"history_size"}.Range(0, 100).NotEmpty().Spin().Width(5)},
                          }};
}

} // namespace

TfSluDictSettings::TfSluDictSettings(TSluDictionarySettings settings, std::vector<TColSettings> sortColumns)
    : settings_(std::move(settings)), sortColumns_(std::move(sortColumns))
{
}

void TfSluDictSettings::Build()
{
    SetCaption("Ustawienia słownika");
    DefineRecord();
    // The content is built after the record has its fields and before Show: a change of "views"
    // runs OfferStartViews, which uses startView_, and that is null until the controls exist.
    SetContent(Row{ViewsGroup(), Column{FilteringGroup(), SortingGroup(), OtherGroup()}}.Source(dsMain_));
    SetButtons(Row{Button("Przywróć domyślne", [this] { Reset(); }).Icon("edit-undo"), Spacer(), SaveButtons(),
                   Button("Anuluj", ModalResult::Cancel)});
    Show();
}

void TfSluDictSettings::DefineRecord()
{
    for (const char* field : {"views", "sort_column"})
        dsetMain_.AddField(field, FieldType::String);
    for (const char* field : {"auto_filter", "global_preferred", "sort_order"})
        dsetMain_.AddField(field, FieldType::Boolean);
    for (const char* field : {"filter_style", "font_size", "history_size", "initial_view"})
        dsetMain_.AddField(field, FieldType::Integer);
    dsetMain_["views"].onChange = [this] { OfferStartViews(); };
    dsetMain_.Open();
}

Element TfSluDictSettings::ViewsGroup()
{
    ListItems views;
    for (const TDictionaryView& view : settings_.Options().views)
        views.emplace_back(DictViewName(view.type), StoredKey(view.type));
    // AtLeast(1) matters beyond this list: OfferStartViews takes the first ticked view and needs
    // one to be there. The start view's choice gets no items here, because they depend on what is
    // ticked.
    return Group{"Widoki",
                 Column{
                     CheckList{"views", views}.AtLeast(1).Immediate().Height(4),
                     Fields{{"Widok wyświetlany po otwarciu słownika:", Choice{"initial_view"}.As(startView_)}},
                     Check{"global_preferred", "Pokazuj w preferowanych pozycje\nwspólne dla wszystkich użytkowników"},
                 }};
}

Element TfSluDictSettings::SortingGroup() const
{
    // The empty value stands for the default order, so a column's own name must not be empty.
    ListItems columns{{"(domyślna)", ""}};
    // A tilde in a column's title becomes a space in a copy, so "Kod~pozycji" is listed as "Kod
    // pozycji" while sortColumns_ keeps its text.
    for (const TColSettings& column : sortColumns_)
        columns.emplace_back(QString(column.title).replace('~', ' '), column.name);
    // Sorting starts at the second item, which keeps the default on top. With no columns the range
    // is empty and nothing moves.
    std::sort(columns.begin() + 1, columns.end(),
              [](const ListItem& left, const ListItem& right) { return left.text.localeAwareCompare(right.text) < 0; });
    return Group{"Sortowanie", Column{
                                   Fields{{"Kolumna, po której są sortowane dane po otwarciu słownika:",
                                           Choice{"sort_column", columns}}},
                                   Check{"sort_order", "Sortuj malejąco (od Z do A)"},
                               }};
}

Element TfSluDictSettings::SaveButtons()
{
    using enum Audience;
    using enum SettingsScope;
    std::vector<Action*> menu{&AddSaveAction("Zapisz dla wszystkich moich słowników", Me, AllDictionaries)};
    // Without this right the actions for other users are not even created, and the menu keeps its
    // single entry. The null entries divide the groups.
    if (Rights().HasRight(Right::EditDictionaries))
        menu.insert(
            menu.end(),
            {
                nullptr,
                &AddSaveAction("Zapisz dla wszystkich użytkowników", Everybody, ThisDictionary),
                &AddSaveAction("Zapisz dla wszystkich słowników wszystkich użytkowników", Everybody, AllDictionaries),
                nullptr,
                &AddSaveAction("Zapisz dla wybranych użytkowników...", Chosen, ThisDictionary),
                &AddSaveAction("Zapisz dla wszystkich słowników wybranych użytkowników...", Chosen, AllDictionaries),
            });
    return Row{Button(AddSaveAction("Zapisz", Me, ThisDictionary)).Default(), Button("Zapisz dla…", menu)};
}

Action& TfSluDictSettings::AddSaveAction(const QString& caption, Audience audience, SettingsScope scope)
{
    // Audience and scope are captured by value, since the action runs long after this call has
    // returned.
    return AddAction(caption, [=, this] { Save(audience, scope); });
}

void TfSluDictSettings::Reset()
{
    // Saves nothing: the defaults go into the dialog's own settings and onto the screen, and a
    // save action is still needed to store them.
    settings_.SetOptions(settings_.Defaults());
    Show();
}

void TfSluDictSettings::Show()
{
    const DictViewOptions& options = settings_.Options();
    // "views" stands first, as its change refills the list from which "initial_view" chooses.
    dsetMain_.Set({{"views", GetViewsText(options.views)},
                   {"initial_view", StoredKey(options.startView)},
                   {"global_preferred", options.globalPreferred},
                   {"auto_filter", options.autoFilter},
                   {"filter_style", static_cast<int>(options.matchAnywhere)},
                   {"sort_column", options.sortColumn},
                   {"sort_order", options.sortDescending},
                   {"font_size", options.fontSize},
                   {"history_size", options.historySize}});
}

// Runs when the ticked views change, and keeps the start view among them.
void TfSluDictSettings::OfferStartViews()
{
    ListItems offered;
    for (const TDictionaryView& view : EnteredViews())
        if (view.visible)
            offered.emplace_back(DictViewName(view.type), StoredKey(view.type));
    startView_->SetItems(offered);

    // A start view that is still offered stays; one that has just been unticked gives way to the
    // first offered view.
    Field& start = dsetMain_["initial_view"];
    if (std::ranges::find(offered, start.AsString(), &ListItem::value) == offered.end())
        start = offered.front().value;
}

std::vector<TDictionaryView> TfSluDictSettings::EnteredViews() const
{
    // The result can also hold views that are not ticked, which is why OfferStartViews tests
    // `visible`.
    return ViewsFromText(dsetMain_["views"].AsString(), settings_.Options().views);
}

DictViewOptions TfSluDictSettings::Entered()
{
    // Goes first, so that a value still being edited in a control reaches the record before the
    // fields are read.
    dsetMain_.UpdateRecord();
    // Starts from the current options, so that whatever has no control in this dialog keeps its
    // value.
    DictViewOptions options = settings_.Options();
    options.views = EnteredViews();
    // The cast relies on StoredKey giving the number of the enumerator.
    options.startView = static_cast<DictView>(dsetMain_["initial_view"].AsInt());
    options.globalPreferred = dsetMain_["global_preferred"].AsBool();
    options.autoFilter = dsetMain_["auto_filter"].AsBool();
    options.matchAnywhere = dsetMain_["filter_style"].AsBool();
    options.sortColumn = dsetMain_["sort_column"].AsString();
    options.sortDescending = dsetMain_["sort_order"].AsBool();
    options.fontSize = dsetMain_["font_size"].AsInt();
    options.historySize = dsetMain_["history_size"].AsInt();
    return options;
}

void TfSluDictSettings::Save(Audience audience, SettingsScope scope)
{
    // One id to begin with: that of all users, or the current user's. For chosen users the list
    // below replaces it.
    std::vector<int> users{audience == Audience::Everybody ? kAllUsers : settings_.UserId()};
    if (audience == Audience::Chosen) {
        TfSluDictUserList list;
        // Cancelling the list of users leaves settings_ as it was and this dialog open, with the
        // entries still on the screen.
        if (list.ShowModal() != ModalResult::Ok)
            return;
        users = list.ChosenUsers();
    }
    settings_.SetOptions(Entered());
    settings_.SaveForUsers(users, scope);
    // For example, user 20 who saves for users 12 and 15 gets false, and true if 20 is among them.
    // The other two audiences include the current user.
    savedForCurrentUser_ = audience != Audience::Chosen || std::ranges::count(users, settings_.UserId()) > 0;
    Close(ModalResult::Ok);
}
