// What every window for choosing from a dictionary has: the question, a grid of items, and the answer.
#pragma once

#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/implementation.h"
#include "platform/dataset/data_source.h"
#include "platform/ui/grid/grid_column.h"
#include "platform/ui/window.h"

class DataGrid;

class TDictionaryForm : public Window {
public:
    TDictionaryForm(TSluDictImpl& impl, DictChoice choice);

    /// Shows the window and returns the chosen items; none when it was cancelled.
    TDictItemArray Choose();

    Dataset dsetMain{"dsetMain"};
    DataSource dsMain{&dsetMain};

    Action& actAccept;
    Action& actNewItem;
    Action& actEditItem;

protected:
    TSluDictImpl& Impl() const { return impl_; }
    TSluDict& Dict() const { return impl_.Dict(); }
    const DictChoice& Asked() const { return choice_; }
    const DictParams& Params() const { return choice_.params; }
    bool HasRows() const { return !dsetMain.IsEmpty(); }
    /// Empty when there are no rows.
    QString CurrentCode() const;

    /// Reads the items again and stands on this one, if it is given and among them.
    virtual void ReopenAt(const QString& code) = 0;
    /// By default, those of the implementation.
    virtual std::vector<GridColumn> SetupColumns();
    virtual bool CanAddItem() { return impl_.canAdd; }
    virtual bool CanEditItem() { return impl_.canEdit; }
    virtual void actNewItemExecute() { EditItem({}); }
    virtual void actEditItemExecute() { EditItem(CurrentCode()); }
    /// Closes the window with `items` set; an override may then change them.
    virtual void actAcceptExecute();

    /// The list, for Build.
    ui::Element ItemsGrid(RowStyle style = {});
    /// The selected rows, or the current one.
    TDictItemArray ChosenItems() const;
    /// To be called after a search that the user asked for, so that Enter then chooses.
    void FocusFoundItems();

    DataGrid* brwItems = nullptr;
    TDictItemArray items;

private:
    void EditItem(const QString& code);

    TSluDictImpl& impl_;
    DictChoice choice_;
};

/// A form as a dictionary's chooser: `TSluDictImpl_BD::CreateWithForm(id, ChooserForm<TfSluKomPakiety>())`.
template <class Form>
DictChooser ChooserForm()
{
    return [](TSluDictImpl& impl, const DictChoice& choice) { return Form(impl, choice).Choose(); };
}
