// The library of standard texts of one kind. The user keeps its folders and texts, and composes a text from them.
#pragma once

#include "data/dictionaries/preferred_items.h"
#include "forms/base/form_query.h"
#include "platform/ui/window.h"

class MemoEdit;
class PanelHeader;
class TextFolderTree;
class TtvCustomEdit;

class TfTekstyStd : public Window {
public:
    /// The composition starts from the text and the selection of `target`, if there is one.
    TfTekstyStd(QString kind, const MemoEdit* target);

    /// Nothing unless the user has accepted it.
    const std::optional<QString>& ComposedText() const { return composed_; }

protected:
    void Build() override;
    void FormShow() override;
    bool FormCloseQuery(ModalResult result) override;
    void FormClose() override;

private:
    ui::Element FolderPanel();
    ui::Element TextListPanel();
    ui::Element TextDataPanel();
    void OpenData();
    void CopyTarget();

    void ShowFolder(int folder);
    void AddFolder();
    void DeleteFolder();

    void AddText();
    void InitNewText();
    void ValidateText();
    void SaveTexts();
    void Search();
    void PickText();

    bool HasText() const { return !texts_.IsEmpty(); }
    bool IsPrivate() const;
    bool IsPreferred() const;
    void TogglePrivate();
    void SetPreferred(bool preferred);

    QString kind_;
    const MemoEdit* target_;
    std::optional<QString> composed_;
    PreferredList preferredList_;
    QStringList preferred_;
    Detail texts_{"dsetTeksty"};
    Timer searchDelay_;

    PanelHeader* folderHeader_ = nullptr;
    PanelHeader* dataHeader_ = nullptr;
    TextFolderTree* folders_ = nullptr;
    TtvCustomEdit* search_ = nullptr;
    TtvCustomEdit* name_ = nullptr;
    MemoEdit* preview_ = nullptr;
};
