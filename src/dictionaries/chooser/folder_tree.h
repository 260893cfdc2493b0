// A dictionary's folders as a tree to pick one from.
#pragma once

#include "data/dictionaries/folders.h"
#include "platform/values/event.h"

#include <QTreeWidget>

class FolderTree : public QTreeWidget {
public:
    FolderTree();

    /// Selects the first folder, without `onSelect`.
    void SetFolders(std::vector<TFoldInfo> folders);
    const std::vector<TFoldInfo>& Folders() const { return folders_; }
    /// Null when there are none.
    const TFoldInfo* Selected() const;
    void Select(const TFoldInfo& folder);

    Event<void()> onSelect;

private:
    std::vector<TFoldInfo> folders_;
    /// In the order of `folders_`.
    std::vector<QTreeWidgetItem*> nodes_;
};
