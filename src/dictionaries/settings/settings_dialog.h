// Edits a copy of a chooser's settings, and saves it for this dictionary or all, for oneself or for others.
#pragma once

#include "data/dictionaries/implementation.h"
#include "data/dictionaries/view_settings.h"
#include "platform/dataset/data_source.h"
#include "platform/ui/window.h"

class TtvComboBox;

class TfSluDictSettings : public Window {
public:
    TfSluDictSettings(TSluDictionarySettings settings, std::vector<TColSettings> sortColumns);

    const TSluDictionarySettings& Settings() const { return settings_; }
    /// False when they were saved only for others.
    bool SavedForCurrentUser() const { return savedForCurrentUser_; }

private:
    enum class Audience { Me, Everybody, Chosen };

    void Build() override;
    void DefineRecord();
    ui::Element ViewsGroup();
    ui::Element SortingGroup() const;
    ui::Element SaveButtons();
    Action& AddSaveAction(const QString& caption, Audience audience, SettingsScope scope);

    void Reset();
    void Show();
    void OfferStartViews();
    std::vector<TDictionaryView> EnteredViews() const;
    DictViewOptions Entered();
    void Save(Audience audience, SettingsScope scope);

    TSluDictionarySettings settings_;
    std::vector<TColSettings> sortColumns_;
    bool savedForCurrentUser_ = false;

    Dataset dsetMain_;
    DataSource dsMain_{&dsetMain_};
    TtvComboBox* startView_ = nullptr;
};
