/*
 * Lets the user browse the folders and texts of one kind and compose a result in a preview memo.
 * Choosing a folder reloads `texts_`, and activating a row puts that text into the preview.
 * Changes to the texts go to the database through `SaveTexts`, which runs before another folder is
 * shown, before a text is picked and before the window closes. The composition is separate: the
 * preview reaches `composed_` at closing, when the user accepts it or answers yes to the question
 * about a changed text.
 */
#include "office/forms/standard_texts/standard_texts_window.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "core/text/tokens.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "forms/controls/panel_header.h"
#include "forms/controls/words.h"
#include "office/forms/standard_texts/text_folder_tree.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

// Serves both as the smallest size of the window and as its size at the first opening.
constexpr QSize kLeastSize{820, 630};
// The timer restarts at each change of the search field, so the list is searched after a pause in
// typing and not at each letter.
constexpr int kSearchDelayMs = 50;
// The root is level 0, so a folder can be added at level 0 or 1 and the deepest folder lies at
// level 2.
constexpr int kFolderLevels = 2;
/// In a physical examination the folder names the organ that the text is about.
constexpr auto kExamination = "BADFIZ";
constexpr Switch NamesTheFolder{"ORGANIZACJA.TEKST_STD\\DOLACZ_NAZWE_FOLDERU", "UX", true};

/// Kept while the program runs.
QSize lastSize = kLeastSize;

// Throwing is how a name is refused: the tree catches the error, puts the old name back and opens
// the editor again.
void RenameFolder(int folder, const QString& name)
{
    if (name.trimmed().isEmpty())
        throw Error("Nazwa folderu nie może być pusta.");
    RenameTextFolder(folder, name);
}

Element Tool(Action& action)
{
    return Button{action}.IconOnly();
}

} // namespace

// `preferredList_` is built from the member `kind_`, because the parameter has already been moved
// from. This needs `kind_` to stay declared before `preferredList_` in the class.
TfTekstyStd::TfTekstyStd(QString kind, const MemoEdit* target)
    : kind_(std::move(kind)),
      target_(target),
      preferredList_{"QOLT", "TEKST_STD", kind_, QString::number(AppCtxGeneral().GetUserId())},
      searchDelay_(*this, kSearchDelayMs, [this] { Search(); })
{
}

void TfTekstyStd::Build()
{
    SetCaption("Teksty standardowe");
    Action& accept =
        AddAction("Zatwierdź", [this] { Close(ModalResult::Ok); }).Shortcut("F9").Hint("Wybierz").Icon("dialog-ok");
    const Element preview = Column{Label{"Podgląd"}.Bold(), Memo{}.Named("Podgląd").As(preview_).Stretch()}.Stretch();
    SetContent(Split{Column{FolderPanel(), TextListPanel()}.Stretch(2), Column{TextDataPanel(), preview}.Stretch(3)});
    SetButtons(Row{Spacer{}, Button{accept}.Primary(), Button{"Wyjście", ModalResult::Cancel}});
    SetPreferredSize(lastSize.width(), lastSize.height());
    setMinimumSize(kLeastSize);

    // These two come after the content, because they use the tree, the headers and the preview
    // through the pointers that the `As` calls fill in.
    OpenData();
    CopyTarget();
}

Element TfTekstyStd::FolderPanel()
{
    // The conditions read the controls through `this` each time they are evaluated, since the
    // pointers are still null while the panel is being described.
    const auto isShown = [this] { return folderHeader_->IsExpanded(); };
    const auto isStored = [=, this] { return isShown() && folders_->SelectedId() > TextFolder::kAll; };
    // "Preferowane" sits at level 1 and would pass the level check, so it is excluded by its id.
    const auto takesSubfolders = [=, this] {
        return isShown() && folders_->SelectedLevel() < kFolderLevels &&
               folders_->SelectedId() != TextFolder::kPreferred;
    };
    Action& add = AddAction("Dodaj folder", [this] { AddFolder(); });
    Action& remove = AddAction("Usuń folder", [this] { DeleteFolder(); });
    Action& rename = AddAction("Zmień nazwę", [this] { folders_->StartRenaming(); });

    return Column{Custom<PanelHeader>(QString("Foldery")).As(folderHeader_),
                  Column{Custom<TextFolderTree>().As(folders_).Height(7),
                         Row{Tool(add.Shortcut("Shift+F7").Icon("folder-new").EnabledWhen(takesSubfolders)),
                             Tool(remove.Shortcut("Shift+F8").Icon("edit-delete").EnabledWhen(isStored)),
                             Tool(rename.Shortcut("F2").Icon("edit-rename").EnabledWhen(isStored))}}
                      .VisibleWhen(isShown),
                  Divider{}};
}

Element TfTekstyStd::TextListPanel()
{
    Action& add = AddAction("Dodaj tekst", [this] { AddText(); }).Shortcut("F7").Icon("list-add");
    // "Preferowane" gathers marked texts and is no place of its own, so a new text could not be
    // filed there.
    add.EnabledWhen([this] { return folders_->SelectedId() != TextFolder::kPreferred; });
    Action& remove = AddAction("Usuń tekst", [this] { texts_.Delete(); }).Shortcut("F8").Icon("list-remove");
    remove.EnabledWhen([this] { return HasText(); });
    Action& prefer = AddAction("Dodaj do preferowanych", [this] { SetPreferred(true); }).Icon("starred-symbolic");
    prefer.EnabledWhen([this] { return HasText() && !IsPreferred(); });
    Action& unprefer = AddAction("Usuń z preferowanych", [this] { SetPreferred(false); }).Icon("non-starred-symbolic");
    unprefer.EnabledWhen([this] { return IsPreferred(); });

    Action& privacy = AddAction("Oznacz jako prywatny", [this] { TogglePrivate(); }).Icon("object-locked");
    // A text can be made private or public by the user recorded in its `uzy`, and not by others.
    privacy.EnabledWhen([this] { return texts_["uzy"] == AppCtxGeneral().GetUserId(); });
    privacy.CheckedWhen([this] { return IsPrivate(); });
    // The caption names what a click will do, which is the opposite of the present state. The
    // reference is kept by the handler, so the action has to outlive this method.
    privacy.onUpdate = [&privacy] {
        privacy.caption = privacy.checked ? "Oznacz jako publiczny" : "Oznacz jako prywatny";
    };

    return Column{
        Label{"Teksty"}.Bold(),
        Row{"Szukaj:", Text{}.As(search_).OnChange([this] { searchDelay_.Restart(); }).Stretch()},
        Grid{{"nazwa", 37, "Nazwa"}}.Source(texts_).Proportional().OnActivate([this] { PickText(); }).Stretch(),
        Row{Tool(add), Tool(remove), Tool(prefer), Tool(unprefer), Tool(privacy)}}
        .Stretch();
}

Element TfTekstyStd::TextDataPanel()
{
    const auto hasText = [this] { return HasText(); };
    return Column{Custom<PanelHeader>(QString("Dane tekstu")).As(dataHeader_),
                  Form{{"Nazwa:", Text{"nazwa"}.As(name_).Required().EnabledWhen(hasText)},
                       {"Treść:", Memo{"tresc"}.Height(7).EnabledWhen(hasText)}}
                      .Source(texts_)
                      .VisibleWhen([this] { return dataHeader_->IsExpanded(); }),
                  Divider{}};
}

// Fills the tree, connects the handlers and then shows the root's texts. `SetFolders` selects the
// root without calling `onSelect`, so the first `ShowFolder` has to be called here.
void TfTekstyStd::OpenData()
{
    const std::vector<TextFolder> folders = LoadTextFolders(kind_);
    folders_->SetFolders(folders);
    folders_->onSelect = [this](int folder) { ShowFolder(folder); };
    folders_->onRename = RenameFolder;
    // A kind without folders starts with the panel collapsed, which also hides the tree and
    // disables the folder actions.
    folderHeader_->SetExpanded(!folders.empty());
    dataHeader_->SetExpanded(false);

    preferred_ = PreferredItems(preferredList_);
    texts_.UpdateByKey("id_tekstu");
    texts_.onNewRecord = [this](Dataset&) { InitNewText(); };
    texts_.beforePost = [this](Dataset&) { ValidateText(); };
    texts_.afterPost = texts_.afterDelete = [this](Dataset&) { SaveTexts(); };
    ShowFolder(TextFolder::kAll);
}

// Copies the text first and the selection after it, so that the target's positions fit the
// preview. Setting the anchor and then moving with `KeepAnchor` keeps the direction: anchor 8 and
// position 3 stay a backward selection.
void TfTekstyStd::CopyTarget()
{
    if (target_) {
        preview_->ShowValue(target_->toPlainText());
        QTextCursor selection = preview_->textCursor();
        selection.setPosition(target_->textCursor().anchor());
        selection.setPosition(target_->textCursor().position(), QTextCursor::KeepAnchor);
        preview_->setTextCursor(selection);
    }
    // The copied text is no change by the user. Without this reset, closing could ask about saving
    // a text that nobody touched.
    preview_->document()->setModified(false);
}

void TfTekstyStd::FormShow()
{
    search_->setFocus();
}

// Accepting counts as yes, and another way of closing as no, unless the preview was modified and
// the user is asked. Cancelling that question keeps the window open. `composed_` is set last, so
// an error while saving leaves it empty.
bool TfTekstyStd::FormCloseQuery(ModalResult result)
{
    Answer answer = result == ModalResult::Ok ? Answer::Yes : Answer::No;
    if (answer == Answer::No && preview_->document()->isModified())
        answer = TMessageBox::YesNoCancel("Czy zapisać zmieniony tekst?");
    if (answer == Answer::Cancel)
        return false;

    folders_->FinishRenaming();
    SaveTexts();
    if (answer == Answer::Yes)
        composed_ = preview_->toPlainText();
    return true;
}

void TfTekstyStd::FormClose()
{
    lastSize = size();
}

// --- Folders

void TfTekstyStd::ShowFolder(int folder)
{
    // Opening the query replaces the rows, so pending changes go first. If saving fails while the
    // user changes folders, the error reaches the tree, which stays with the previous folder.
    SaveTexts();
    texts_.Open(R"sql(
        SELECT * FROM tekst_std WHERE id_tekstu IN (SELECT id_tekstu FROM tekst_std_pozycje(:0, :1, :2))
         ORDER BY upper(nazwa))sql",
                kind_, AppCtxGeneral().GetUserId(), folder);
}

void TfTekstyStd::AddFolder()
{
    SaveTexts();
    // The open editor belongs to the folder selected now. Its name must be taken before `Add`
    // moves the selection to the new folder.
    folders_->FinishRenaming();
    folders_->Add(AddTextFolder(kind_, folders_->SelectedId()));
    folders_->StartRenaming();
}

// Refuses a folder that holds private texts of other users, and asks for confirmation when the
// folder has texts or subfolders. An empty folder goes without a question.
void TfTekstyStd::DeleteFolder()
{
    if (HoldsPrivateTextsOfOthers(kind_, folders_->SelectedId())) {
        TMessageBox::Info("Nie można usunąć folderu, gdyż zawiera prywatne teksty innych użytkowników.");
        return;
    }
    if ((HasText() || folders_->SelectedHasSubfolders()) &&
        !TMessageBox::ConfirmWarning(
            "Wybrany folder nie jest pusty.\r\nCzy na pewno usunąć go wraz z całą zawartością?"))
        return;
    // Drops the row being edited. `RemoveSelected` ends in `ShowFolder`, whose `SaveTexts` would
    // otherwise post that row after its folder was deleted.
    texts_.Cancel();
    DeleteTextFolder(folders_->SelectedId());
    folders_->RemoveSelected();
}

// --- Texts

void TfTekstyStd::AddText()
{
    folders_->FinishRenaming();
    texts_.Append();
    // Written now, so that a text left under this name is kept.
    texts_["nazwa"] = "Nowy tekst";
    dataHeader_->SetExpanded(true);
    // The name field sits in the panel just expanded. The state is updated first so that the field
    // is visible and enabled when it gets the focus.
    UpdateState();
    name_->setFocus();
    name_->selectAll();
}

// Supplies the key and the columns that the form does not show. A parent of zero is stored as
// null.
void TfTekstyStd::InitNewText()
{
    texts_.Set({{"id_tekstu", db::NextId("seq_tekst_std")},
                {"id_tekstu_nadrz", Variant(std::max(folders_->SelectedId(), TextFolder::kAll)).NullIfZero()},
                {"idk_zestawu", kind_},
                {"czy_folder", "0"},
                {"czy_prywatny", "0"},
                {"system", "QOLT"},
                {"uzy", AppCtxGeneral().GetUserId()}});
}

// Opens the data panel before throwing, because the empty name may be in a collapsed panel where
// the user could not correct it.
void TfTekstyStd::ValidateText()
{
    if (!texts_["nazwa"].AsString().trimmed().isEmpty())
        return;
    dataHeader_->SetExpanded(true);
    UpdateState();
    name_->setFocus();
    throw EValidateError("Nazwa tekstu nie może być pusta.", name_);
}

/// The window has no way to cancel, so each change is written as soon as it is complete.
void TfTekstyStd::SaveTexts()
{
    if (texts_.Editing())
        texts_.CheckBrowseMode();
    // Posting the row above runs `afterPost`, which calls this method again and writes the change.
    // The outer call then finds nothing left and returns here.
    if (texts_.ChangeCount() == 0)
        return;
    try {
        texts_.ApplyUpdates();
    } catch (const db::ConnectionError&) {
        // The changes stay pending after a lost connection, so a later call can write them.
        throw;
    } catch (const Error&) {
        // Somebody has deleted the text or its folder. Trying again would never let the window close.
        texts_.CancelUpdates();
        throw;
    }
}

// Moves to a row whose name begins with the typed text, ignoring case: "gar" finds "Gardło". The
// other rows stay in the list.
void TfTekstyStd::Search()
{
    texts_.Locate([beginning = search_->text()](const DataRow& text) {
        return text["nazwa"].AsString().startsWith(beginning, Qt::CaseInsensitive);
    });
}

// Takes the content, or the name when the content is blank. With the folder switch on, a "BADFIZ"
// text "bez zmian" from the folder "Gardło" goes in as "Gardło - bez zmian, ". The closing comma
// separates it from the next pick.
void TfTekstyStd::PickText()
{
    SaveTexts();
    QString piece = texts_["tresc"].AsString().trimmed();
    if (piece.isEmpty())
        piece = texts_["nazwa"].AsString();
    if (kind_ == kExamination && NamesTheFolder())
        piece = JoinWithSeparator(folders_->NameOf(texts_["id_tekstu_nadrz"].AsInt()), " - ", piece);
    preview_->InsertText(piece + ", ");
}

bool TfTekstyStd::IsPrivate() const
{
    return texts_["czy_prywatny"] == "1";
}

bool TfTekstyStd::IsPreferred() const
{
    // The row check comes first, because an empty list has no id to look up.
    return HasText() && preferred_.contains(texts_["id_tekstu"].AsString());
}

void TfTekstyStd::TogglePrivate()
{
    texts_.Set({{"czy_prywatny", IsPrivate() ? "0" : "1"}});
    SaveTexts();
}

void TfTekstyStd::SetPreferred(bool preferred)
{
    // A new or changed text is written before its id enters the preferred list.
    SaveTexts();
    (preferred ? AddPreferredItem : RemovePreferredItem)(preferredList_, texts_["id_tekstu"].AsString());
    preferred_ = PreferredItems(preferredList_);
    // Here the list itself depends on the marks, so a text just unmarked has to disappear from it.
    if (folders_->SelectedId() == TextFolder::kPreferred)
        texts_.Refresh();
}
