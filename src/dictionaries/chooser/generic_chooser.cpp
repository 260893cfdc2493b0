/*
 * Adds folders and preferred items to a plain dictionary chooser. The check box and the tree
 * decide which folder counts as shown, and Fill turns that into a filter for the list. Folders of
 * the List kind stand for preferred lists, which TogglePreferred changes.
 */
#include "dictionaries/chooser/generic_chooser.h"

#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/chooser/folder_tree.h"
#include "forms/controls/words.h"
#include "platform/values/format.h"

using namespace ui;

void TfSluChooseItemBD_TV::Build()
{
    const std::vector<TFoldInfo> folders = Dict().Folders(Params()).nodes;
    actAccept.Shortcut("F4").caption = "Wybierz (F4)";
    Action& actPreferred = AddAction({}, [this] { TogglePreferred(); }).Shortcut("F9").Icon("rating");
    // The action follows the shown folder: it removes while a preferred list is shown and adds
    // otherwise. Without such a folder it is hidden.
    actPreferred.onUpdate = [this, &actPreferred] {
        actPreferred.visible = PreferredFolder() != nullptr;
        actPreferred.enabled = actPreferred.visible && HasRows();
        actPreferred.caption = ShowsPreferredList() ? "Usuń z preferowanych (F9)" : "Dodaj do preferowanych (F9)";
    };

    // The item to start on is looked for in the whole list.
    const bool startInFolders = !folders.empty() && Asked().start.code.isEmpty() && Asked().start.editCode.isEmpty();
    // Reads the list again for the changed folder, staying on the current item if it is there.
    const auto relist = [this] { ReopenAt(CurrentCode()); };
    const auto fillTree = [=](FolderTree& tree) {
        tree.SetFolders(folders);
        tree.onSelect = relist;
    };
    BuildAround(
        Column{
            Asked().multiple ? Label("Zaznaczanie wielu pozycji z klawiszami Shift lub Ctrl").Muted() : Element(),
            Check("&Foldery").As(showFolders_).Initial(startInFolders).OnChange(relist).VisibleWhen([this] {
                return Dict().HasFolders();
            }),
            Custom<FolderTree>().As(tree_).Named("tvFolders").With(fillTree).Height(6).VisibleWhen([this] {
                return ShownFolder() != nullptr;
            }),
        },
        actPreferred);
}

void TfSluChooseItemBD_TV::Fill(const QString& column, const QString& prefix, const QString& code)
{
    ChooserFilter filter{.searchText = prefix, .searchColumns = {column}};
    // A preferred list is read by its codes, other folders by their own filter. A folder of the
    // All kind narrows nothing, just as if the tree were hidden.
    if (ShowsPreferredList())
        filter.codes = PreferredItems(ListOf(*ShownFolder()));
    else if (ShownFolder() && ShownFolder()->filterType != FolderFilter::All)
        filter.folder = ShownFolder();
    list_.SortBy(column, false);
    list_.Open(filter, code);
}

const TFoldInfo* TfSluChooseItemBD_TV::ShownFolder() const
{
    return showFolders_->Value().AsBool() ? tree_->Selected() : nullptr;
}

bool TfSluChooseItemBD_TV::ShowsPreferredList() const
{
    return ShownFolder() && ShownFolder()->filterType == FolderFilter::List;
}

const TFoldInfo* TfSluChooseItemBD_TV::PreferredFolder() const
{
    // The list being shown comes first; from elsewhere, items go to the first preferred list in
    // the tree.
    if (ShowsPreferredList())
        return ShownFolder();
    const auto first = std::ranges::find(tree_->Folders(), FolderFilter::List, &TFoldInfo::filterType);
    return first == tree_->Folders().end() ? nullptr : &*first;
}

PreferredList TfSluChooseItemBD_TV::ListOf(const TFoldInfo& folder) const
{
    // A parameter that the folder does not use, or that is empty, becomes "X". With only the first
    // used and par1 equal to "12", the key ends in "12", "X", "X".
    const auto key = [](bool used, const QString& value) { return used && !value.isEmpty() ? value : "X"; };
    return {Dict().GetSystemCode(),
            Dict().GetDictName(),
            folder.filterId,
            key(folder.usesPar[0], Params().par1),
            key(folder.usesPar[1], Params().par2),
            key(folder.usesPar[2], Params().par3)};
}

void TfSluChooseItemBD_TV::TogglePreferred()
{
    const bool removing = ShowsPreferredList();
    // PreferredFolder() must not be null here, which the action's enabled state requires.
    const PreferredList list = ListOf(*PreferredFolder());
    const QStringList codes = CodesOf(ChosenItems());
    // One transaction for all codes, so that a failure does not leave the list half changed.
    db::InTransaction([&] {
        for (const QString& code : codes)
            (removing ? RemovePreferredItem : AddPreferredItem)(list, code);
    });
    // Only a removal changes the rows on show; items are added while another folder or the whole
    // list is shown.
    if (removing)
        Find();

    if (codes.size() == 1)
        TMessageBox::Info(removing ? "Pozycja została usunięta" : "Pozycja została dodana");
    else
        TMessageBox::Info(Format(removing ? "Usunięto %d pozycji" : "Dodano %d pozycji", codes.size()));
}
