/*
 * Shows a flat list of folders with levels as a tree and reports the selected one. nodes_ and
 * folders_ run in parallel, so an index in one serves the other.
 */
#include "dictionaries/chooser/folder_tree.h"

#include "platform/ui/icons.h"

FolderTree::FolderTree()
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { Guarded(onSelect); });
}

void FolderTree::SetFolders(std::vector<TFoldInfo> folders)
{
    const QSignalBlocker quiet(this);
    clear();
    nodes_.clear();
    folders_ = std::move(folders);

    const QIcon icon = Icon("folder");
    std::map<int, QTreeWidgetItem*> openAtLevel;
    for (const TFoldInfo& folder : folders_) {
        // Closes folders of the same or a deeper level. For levels 0, 1, 1 the second 1 replaces
        // the first, and both hang under the 0.
        openAtLevel.erase(openAtLevel.lower_bound(folder.level), openAtLevel.end());
        QTreeWidgetItem* parent = openAtLevel.empty() ? invisibleRootItem() : openAtLevel.rbegin()->second;
        auto* node = new QTreeWidgetItem(parent, {folder.name});
        node->setIcon(0, icon);
        nodes_.push_back(openAtLevel[folder.level] = node);
    }
    setCurrentItem(topLevelItem(0));
}

const TFoldInfo* FolderTree::Selected() const
{
    const auto node = std::ranges::find(nodes_, currentItem());
    return node == nodes_.end() ? nullptr : &folders_[node - nodes_.begin()];
}

void FolderTree::Select(const TFoldInfo& folder)
{
    // The index comes from the address, so the folder must be an element of Folders(), not a copy.
    setCurrentItem(nodes_.at(&folder - folders_.data()));
}
