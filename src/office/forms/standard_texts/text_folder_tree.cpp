/*
 * Shows the folders as a tree under a fixed root, and reports selection and renaming through
 * `onSelect` and `onRename`. `selected_` holds the folder that the owner has accepted, which can
 * differ from the view's current item while a change is under way. A handler that throws refuses
 * the change, and the tree then goes back to the former folder or name. Work that moves the
 * selection or sorts the items after such an event is posted to the window.
 */
#include "office/forms/standard_texts/text_folder_tree.h"

#include "platform/ui/icons.h"
#include "platform/ui/window.h"
#include "platform/values/error.h"

#include <QCollator>

// Items of this tree must be of this type, since `FolderOf` and the signal handlers cast to it
// without a check.
class TextFolderTree::Node : public QTreeWidgetItem {
public:
    explicit Node(const TextFolder& shown) : QTreeWidgetItem({shown.name}), folder(shown)
    {
        setIcon(0, Icon(folder.id == TextFolder::kPreferred ? "starred-symbolic" : "folder"));
        // The root and "Preferowane" stay read-only. `NameOf` also relies on this flag to pass
        // over them.
        if (folder.id > TextFolder::kAll)
            setFlags(flags() | Qt::ItemIsEditable);
    }

    static const TextFolder& FolderOf(const QTreeWidgetItem& item) { return static_cast<const Node&>(item).folder; }

    bool operator<(const QTreeWidgetItem& item) const override
    {
        static const QCollator polish{QLocale(QLocale::Polish)};
        const TextFolder& other = FolderOf(item);
        // "Preferowane" is compared by id, so its place does not depend on the alphabet. Other
        // folders follow Polish collation without regard to case.
        if (folder.id == TextFolder::kPreferred || other.id == TextFolder::kPreferred)
            return folder.id < other.id;
        return polish(folder.name.toUpper(), other.name.toUpper());
    }

    TextFolder folder;
};

TextFolderTree::TextFolderTree()
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setEditTriggers(SelectedClicked);
    connect(this, &QTreeWidget::currentItemChanged, [this](auto* item) { Selected(static_cast<Node*>(item)); });
    connect(this, &QTreeWidget::itemChanged, [this](auto* item) { Renamed(*static_cast<Node*>(item)); });
}

void TextFolderTree::SetFolders(const std::vector<TextFolder>& folders)
{
    auto* root = new Node({.name = "Wszystkie pozycje"});
    root->addChild(new Node({.id = TextFolder::kPreferred, .name = "Preferowane"}));
    AddChildren(*root, folders);

    clear();
    addTopLevelItem(root);
    sortItems(0, Qt::AscendingOrder);
    expandAll();
    // Set before `setCurrentItem`, so that `Selected` sees no change and does not call `onSelect`.
    selected_ = root;
    setCurrentItem(root);
}

// Searches the whole list again for the children of each node, so the folders may come in any
// order. A folder whose parent is not in the tree is left out.
void TextFolderTree::AddChildren(Node& parent, const std::vector<TextFolder>& folders)
{
    for (const TextFolder& folder : folders) {
        if (folder.parent == parent.folder.id) {
            auto* child = new Node(folder);
            parent.addChild(child);
            AddChildren(*child, folders);
        }
    }
}

void TextFolderTree::Add(const TextFolder& folder)
{
    auto* node = new Node(folder);
    selected_->addChild(node);
    selected_->setExpanded(true);
    // This signals a change of the current item, so `onSelect` runs for the new folder and
    // `selected_` moves to it.
    setCurrentItem(node);
}

// Must not be called for the root, which has no parent to turn to. `selected_` changes before
// `setCurrentItem`, which keeps `Selected` silent, and `onSelect` is called once the node is gone.
void TextFolderTree::RemoveSelected()
{
    QTreeWidgetItem* removed = selected_;
    selected_ = removed->parent();
    setCurrentItem(selected_);
    delete removed;
    onSelect(SelectedId());
}

void TextFolderTree::StartRenaming()
{
    setFocus();
    editItem(selected_);
}

// Committing changes the item's text, so `Renamed` and with it `onRename` run before this returns.
void TextFolderTree::FinishRenaming()
{
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

int TextFolderTree::SelectedId() const
{
    return Node::FolderOf(*selected_).id;
}

int TextFolderTree::SelectedLevel() const
{
    int level = 0;
    for (const QTreeWidgetItem* above = selected_->parent(); above; above = above->parent())
        ++level;
    return level;
}

QString TextFolderTree::NameOf(int folder) const
{
    for (QTreeWidgetItemIterator item(topLevelItem(0), QTreeWidgetItemIterator::Editable); *item; ++item) {
        if (Node::FolderOf(**item).id == folder)
            return Node::FolderOf(**item).name;
    }
    return {};
}

void TextFolderTree::Selected(Node* node)
{
    if (!node || node == selected_)
        return;
    try {
        // While the handler runs, `SelectedId` still gives the previous folder. It moves on once
        // the handler has succeeded.
        onSelect(node->folder.id);
        selected_ = node;
    } catch (...) {
        Later([this, refusal = std::current_exception()] {
            setCurrentItem(selected_);
            std::rethrow_exception(refusal);
        });
    }
}

void TextFolderTree::Renamed(Node& node)
{
    // Other changes to an item arrive here too, as does the restoring of the old name below. Equal
    // names end them without a call to `onRename`.
    if (node.text(0) == node.folder.name)
        return;
    try {
        onRename(node.folder.id, node.text(0));
        node.folder.name = node.text(0);
        Later([this] { sortItems(0, Qt::AscendingOrder); });
    } catch (...) {
        node.setText(0, node.folder.name);
        Later([this, &node, refusal = std::current_exception()] {
            // The error is dealt with inside `Guarded`, so that the two steps after it still run
            // and the user can type again.
            Guarded([&] { std::rethrow_exception(refusal); });
            setCurrentItem(&node);
            StartRenaming();
        });
    }
}

void TextFolderTree::Later(std::function<void()> work)
{
    WindowOf(this)->Post(std::move(work));
}
