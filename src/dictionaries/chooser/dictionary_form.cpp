/*
 * Provides the common part of dictionary choosers: the actions, the grid and the way to an answer.
 * Choose shows the window modally, and accepting copies the chosen rows into items before closing.
 * Derived forms supply ReopenAt, which is also called after an item was edited.
 */
#include "dictionaries/chooser/dictionary_form.h"

#include "data/dictionaries/chooser_list.h"
#include "platform/ui/grid/grid.h"

TDictionaryForm::TDictionaryForm(TSluDictImpl& impl, DictChoice choice)
    : actAccept(AddAction("Wybierz", [this] { actAcceptExecute(); })),
      actNewItem(AddAction("Nowy (F7)", [this] { actNewItemExecute(); })),
      actEditItem(AddAction("Dane (F5)", [this] { actEditItemExecute(); })),
      impl_(impl),
      choice_(std::move(choice))
{
    // Visibility depends on the right alone, while enabling needs a suitable row too, so an
    // offered action stays visible but disabled in an empty list.
    const auto offer = [](Action& action, const Condition& offered, const Condition& possible) {
        action.VisibleWhen(offered).EnabledWhen([=] { return offered() && possible(); });
    };
    const Condition hasRows = [this] { return HasRows(); };
    offer(
        actAccept.Icon("dialog-ok"), [this] { return impl_.canChoose; }, hasRows);
    offer(
        actEditItem.Shortcut("F5").Icon("document-edit"), [this] { return CanEditItem(); }, hasRows);
    offer(
        actNewItem.Shortcut("F7").Icon("list-add"), [this] { return CanAddItem(); }, [] { return true; });
    // The grid does not hear of a reopening while its controls are off, and would keep rows of the earlier list.
    dsetMain.beforeClose = [this] {
        // The grid exists only once the window has been built.
        if (brwItems)
            brwItems->ClearSelection();
    };
    SetCaption(Dict().Title());
}

TDictItemArray TDictionaryForm::Choose()
{
    // Cancelling returns an empty array, whatever items holds.
    return ShowModal() == ModalResult::Ok ? items : TDictItemArray();
}

QString TDictionaryForm::CurrentCode() const
{
    return HasRows() ? dsetMain.CurrentRow()["kod"].AsString() : QString();
}

std::vector<GridColumn> TDictionaryForm::SetupColumns()
{
    std::vector<GridColumn> columns;
    // A column of width 0 is left out of the grid.
    for (const TColSettings& column : impl_.Columns())
        if (column.width > 0)
            columns.push_back(GridColumn(column.name.toLower(), column.width, column.title).Align(Qt::AlignLeft));
    return columns;
}

void TDictionaryForm::actAcceptExecute()
{
    items = ChosenItems();
    Close(ModalResult::Ok);
}

ui::Element TDictionaryForm::ItemsGrid(RowStyle style)
{
    ui::Grid grid(SetupColumns());
    if (choice_.multiple)
        grid.MultiSelect();
    // Activating a row chooses it; where the dictionary does not allow choosing, it opens the
    // item's data instead.
    return grid.Source(dsMain).Proportional().Style(std::move(style)).As(brwItems).Stretch(3).OnActivate([this] {
        (impl_.canChoose ? actAccept : actEditItem).Execute();
    });
}

TDictItemArray TDictionaryForm::ChosenItems() const
{
    TDictItemArray chosen;
    for (const DataRow& row : brwItems->ChosenRows())
        chosen.push_back(ChosenItem(dsetMain, row));
    return chosen;
}

void TDictionaryForm::FocusFoundItems()
{
    if (HasRows())
        FocusControl(*brwItems);
}

void TDictionaryForm::EditItem(const QString& code)
{
    // An empty code stands for a new item. Without a result nothing is read again; otherwise the
    // list opens at the returned code, which for a new item is known only now.
    if (const std::optional<QString> saved = impl_.EditItem(code)) {
        Dict().ClearCache();
        ReopenAt(*saved);
    }
}
