// The window in which items of a table dictionary are chosen: views, folders, search, preferred items and settings.
// A module's own chooser derives from it and overrides what differs:
//
//     class TfSluBadaniaLab : public TSluBaseDictionaryForm {
//     public:
//         using TSluBaseDictionaryForm::TSluBaseDictionaryForm;
//
//     private:
//         QString GetBaseQuery() override { return "SELECT id_badania AS kod, nazwa AS naz, nazwa AS sort, ..."; }
//         std::vector<GridColumn> SetupColumns() override { return {{"naz", 60, "Nazwa"}, {"grupa", 20, "Grupa"}}; }
//         Element Filters() override { return Check{"aktualne", "Tylko aktualne"}.Where("sl.czy_aktualne"); }
//         void InitFilter() override { Filter("aktualne") = true; }
//     };
#pragma once

#include "data/dictionaries/chooser_list.h"
#include "dictionaries/chooser/dictionary_form.h"
#include "forms/base/filter_controls.h"

class FolderTree;

class TSluBaseDictionaryForm : public TDictionaryForm {
public:
    TSluBaseDictionaryForm(TSluDictImpl& impl, DictChoice choice);
    ~TSluBaseDictionaryForm() override;

protected:
    /// See ChooserList for what it must and may hold. Its own parameters are set on dsetMain.
    virtual QString GetBaseQuery() { return {}; }
    virtual QString GetTitle();
    /// Controls under the search box. As in a browse, they name the fields of the filter record, over the alias sl.
    virtual ui::Element Filters() { return {}; }
    /// Gives the filter its first values.
    virtual void InitFilter() {}
    /// Before the filter record is turned into conditions.
    virtual void qbldrMainApply() {}
    /// Buttons of the form's own, beside "Wybierz (F4)".
    virtual ui::Element ExtraButtons() { return {}; }
    /// Where the search box looks: by default in those of kod, naz and kod_mnem that are shown. With none it is hidden.
    virtual QStringList GetSearchColumns();

    bool CanAddItem() override;
    bool CanEditItem() override;
    void actAcceptExecute() override;
    void ReopenAt(const QString& code) override;

    /// A field of the filter record, ready to be written.
    Field& Filter(const QString& name);
    /// The condition that `column` matches what was typed into the filter field `field`, at its beginning or anywhere
    /// as the user's settings say: `Text{"miasto"}.Where(Matching("sl.miasto", "miasto"))`.
    static QString Matching(const QString& column, const QString& field);
    const DictViewOptions& Options() const { return settings_.Options(); }
    /// Reads the items half a second after the last call.
    void RestartFilterTimer() { tmrFilter_.Restart(); }

    TBrySQLQryBuilder qbldrMain;

private:
    enum class PreferredChange { Add, Remove };

    void Build() override;
    void FormClose() override;
    void FormShow() override;
    ui::BuildContext Context() override;
    QSize sizeHint() const override;
    void resizeEvent(QResizeEvent* event) override;

    ui::Element ViewButtons();
    ui::Element SearchPanel();
    ui::Element PreferredButtons();
    void OpenFirstTime();
    ChooserFilter CurrentFilter();
    void ApplySettings();
    void EditSettings();
    void SetView(DictView view);
    std::vector<DictView> VisibleViews() const;

    Action& AddPreferredAction(const QString& caption, PreferredChange change, PreferredOwner owner);
    void ModifyPreferred(PreferredChange change, PreferredOwner owner);
    bool IsPreferred(PreferredOwner owner, const QString& code) const;
    CellStyle RowStyleOf(const DataRow& row) const;

    std::vector<TFoldInfo> folders_;
    TSluDictionarySettings settings_;
    PersonalLists lists_;
    std::optional<ChooserList> list_;
    DictView view_ = DictView::All;
    std::optional<QSize> sizeWhenShown_;

    Action& actFilter_;
    Timer tmrFilter_;
    FilterConditions conditions_;
    QWidget* pnlFilter_ = nullptr;
    FolderTree* tvFolders_ = nullptr;
};
