/*
 * Gives the list tabs their common buttons and their New and Dane actions; the handlers here only
 * settle unsaved changes, and a descendant calls them before it opens its editor.
 */
#include "office/forms/records/medical_data_tab.h"

#include "dictionaries/controls/words.h"

using namespace ui;

TfDaneMedListaBase::TfDaneMedListaBase() : ActShow(AddAction("Dane", [this] { ActShowExecute(); }))
{
    ActShow.Icon("document-properties").EnabledWhen([this] { return HasRow() && !Master().Editing(); });
    // New and Delete keep no keyboard shortcut, and Edit is hidden because Dane opens the row's
    // editor.
    ActNew.Shortcut({});
    ActDelete.Shortcut({});
    ActEdit.visible = false;
}

void TfDaneMedListaBase::ActNewExecute()
{
    SaveChangesQuery();
}

void TfDaneMedListaBase::ActShowExecute()
{
    SaveChangesQuery();
}

Element TfDaneMedListaBase::ListButtons(std::vector<Element> more)
{
    Elements buttons{Button{ActNew}.IconOnly(), Button{ActShow}.IconOnly(), Button{ActDelete}.IconOnly()};
    for (Element& element : more)
        buttons.push_back(std::move(element));
    buttons.push_back(Spacer{});
    return Column{std::move(buttons)};
}

Element TfDaneMedListaBase::StandardButtons()
{
    return Row{Spacer{}, Button{ActExit}.Cancels()};
}
