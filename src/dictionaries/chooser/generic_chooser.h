// A plain chooser for a table dictionary, without views or settings. Unlike the usual one it shows the folders that
// are hand-picked lists, and lets the user keep them.
#pragma once

#include "data/dictionaries/chooser_list.h"
#include "data/dictionaries/preferred_items.h"
#include "dictionaries/chooser/simple_chooser.h"

class FolderTree;
class TtvCheckBox;

class TfSluChooseItemBD_TV : public SimpleChooser {
public:
    using SimpleChooser::SimpleChooser;

private:
    void Build() override;
    void Fill(const QString& column, const QString& prefix, const QString& code) override;

    /// Null while the folders are switched off.
    const TFoldInfo* ShownFolder() const;
    bool ShowsPreferredList() const;
    /// The list being shown, else the dictionary's first; null when it has none.
    const TFoldInfo* PreferredFolder() const;
    PreferredList ListOf(const TFoldInfo& folder) const;
    void TogglePreferred();

    ChooserList list_{dsetMain, Dict(), Params()};
    TtvCheckBox* showFolders_ = nullptr;
    FolderTree* tree_ = nullptr;
};
