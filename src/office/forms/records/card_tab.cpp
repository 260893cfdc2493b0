/*
 * Runs a tab that lists cards together with the entries of the current card. Every way into the
 * editor goes through OpenCard, which settles unsaved changes, calls the descendant's EditCard and
 * puts the cursor back on what was saved. Deleting goes through the two function pointers of the
 * card kind, followed by a reload. IntActInitiateExecute cuts the tab to viewing unless the
 * visit's office status is POB, and the conditions of the add and delete actions depend on that.
 */
#include "office/forms/records/card_tab.h"

#include "core/message_box.h"
#include "dictionaries/controls/words.h"
#include "office/logic/visit_lifecycle.h"

using namespace ui;

// The captions read the parameter, because kind_ is the last member to be initialised and the move
// into it comes after the last use of kind.name.
TfDaneMedKartyBase::TfDaneMedKartyBase(CardKind kind)
    : actDodajWpis(AddAction("Nowy wpis na karcie " + kind.name + "...",
                             [this] { OpenCard(Field("id_karty"), {}, Op::New, GetVisitId()); })),
      actEdytujWpis(AddAction("Dane wpisu na karcie " + kind.name,
                              [this] {
                                  OpenCard(Field("id_karty"), entries_["id_opi"].Value(), Op::Refresh,
                                           entries_["id_opi"].Value());
                              })),
      actUsunWpis(AddAction("Usuń wpis z karty " + kind.name, [this] { DeleteEntry(); })),
      kind_(std::move(kind))
{
    // HasRow() stands before the flag, so the flag is read only when there is a current card.
    actDodajWpis.Hint("Nowy wpis...").Icon("list-add").EnabledWhen([this] {
        return Allows(Op::Edit) && HasRow() && !Field("czy_biezacy_wpis").AsBool();
    });
    actEdytujWpis.Hint("Dane wpisu").Icon("document-properties").EnabledWhen([this] { return HasEntry(); });
    actUsunWpis.Hint("Usuń wpis").Icon("list-remove").EnabledWhen([this] { return Allows(Op::Edit) && HasEntry(); });
}

void TfDaneMedKartyBase::NameCardActions()
{
    ActNew.Hint("Nowa karta...").caption = "Nowa karta " + kind_.name;
    ActShow.Hint("Dane karty").caption = "Dane karty " + kind_.name;
    ActDelete.Hint("Usuń kartę").caption = "Usuń kartę " + kind_.name;
    datamgrMain.onDeleteData = [this] {
        kind_.deleteCard(Field("id_karty").AsInt());
        RefreshData();
    };
}

Element TfDaneMedKartyBase::EntryButtons(std::vector<Element> more)
{
    Elements buttons{Button{actDodajWpis}.IconOnly(), Button{actEdytujWpis}.IconOnly(), Button{actUsunWpis}.IconOnly()};
    for (Element& element : more)
        buttons.push_back(std::move(element));
    buttons.push_back(Spacer{});
    return Column{std::move(buttons)};
}

void TfDaneMedKartyBase::IntActInitiateExecute()
{
    TfDaneMedListaBase::IntActInitiateExecute();
    // Visit 0 means that none is open; testing it first spares the status lookup.
    if (GetVisitId() == 0 || TPF_Gabinet_FunDod::GetVisitOfficeStatus(GetVisitId()) != "POB")
        SetOperations(Op::Refresh);
}

void TfDaneMedKartyBase::ActNewExecute()
{
    TfDaneMedListaBase::ActNewExecute();
    OpenCard({}, {}, Op::New, GetVisitId());
}

void TfDaneMedKartyBase::ActShowExecute()
{
    TfDaneMedListaBase::ActShowExecute();
    OpenCard(Field("id_karty"), {}, Op::Refresh, {});
}

void TfDaneMedKartyBase::ConfirmDelete()
{
    // The method returns nothing, so a refusal stops the deletion by throwing Abort.
    if (!TMessageBox::ConfirmWarning("Czy na pewno usunąć kartę " + kind_.name + " wraz ze wszystkimi wpisami?"))
        throw Abort();
}

void TfDaneMedKartyBase::OpenCard(const Variant& card, const Variant& entryVisit, Op start, const Variant& locateVisit)
{
    SaveChangesQuery();
    const Variant saved = EditCard(card, entryVisit, start);
    if (!saved.HasValue())
        return;
    // Cards come first: the entries belong to the current card, so an entry can be found only once
    // its card is current.
    RefreshAndLocate("id_karty", {saved});
    if (locateVisit.HasValue())
        entries_.Locate("id_opi", locateVisit);
}

void TfDaneMedKartyBase::DeleteEntry()
{
    if (!TMessageBox::ConfirmWarning("Czy na pewno usunąć wpis z karty " + kind_.name +
                                     "?\nJeśli jest to ostatni wpis na karcie, zostanie usunięta cała karta."))
        return;
    // The whole list is reloaded, since the card may have gone with its last entry.
    kind_.deleteVisitEntries(Field("id_karty").AsInt(), entries_["id_opi"].AsInt());
    RefreshData();
}
