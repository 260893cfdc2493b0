// The folders of the standard texts as a tree, renamed in place.
#pragma once

#include "office/logic/text_folders.h"
#include "platform/values/event.h"

#include <QTreeWidget>

class TextFolderTree : public QTreeWidget {
public:
    TextFolderTree();

    /// Puts them under the root, which is selected without `onSelect`.
    void SetFolders(const std::vector<TextFolder>& folders);
    /// Under the selected folder; it becomes the selected one.
    void Add(const TextFolder& folder);
    void RemoveSelected();
    void StartRenaming();
    /// Takes the name that is being typed, if any.
    void FinishRenaming();

    int SelectedId() const;
    /// The root's is 0.
    int SelectedLevel() const;
    bool SelectedHasSubfolders() const { return selected_->childCount() > 0; }
    /// Empty unless it is a stored folder in this tree.
    QString NameOf(int folder) const;

    /// Gets the folder that the user has turned to. Raising keeps the previous one.
    Event<void(int)> onSelect;
    /// Raising brings the old name back and starts the renaming again.
    Event<void(int, const QString&)> onRename;

private:
    class Node;

    void AddChildren(Node& parent, const std::vector<TextFolder>& folders);
    void Selected(Node* node);
    void Renamed(Node& node);
    /// For what may show a message or move the selection, which must wait until the view has ended its own work.
    void Later(std::function<void()> work);

    QTreeWidgetItem* selected_ = nullptr;
};
