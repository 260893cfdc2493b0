/*
 * Lays out a searchable list and decides what it shows first, while a derived class supplies the
 * rows through Fill. The radio buttons set searchColumn_, which searches and reopenings pass on,
 * so order and prefix go by the same column. BuildAround creates the controls and then opens the
 * list.
 */
#include "dictionaries/chooser/simple_chooser.h"

#include "forms/controls/words.h"

#include <QKeyEvent>

using namespace ui;

SimpleChooser::SimpleChooser(TSluDictImpl& impl, DictChoice choice)
    : TDictionaryForm(impl, std::move(choice)), actExit(AddAction("Wyjście", [this] { Close(); }))
{
}

void SimpleChooser::BuildAround(const Element& header, const Element& extraButtons)
{
    Action& actFind = AddAction("Znajdź (F3)", [this] { Find(); }).Shortcut("F3").Icon("edit-find");
    const auto findOnEnter = [this](QKeyEvent& key) {
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        if (enter)
            Find();
        return enter;
    };
    SetContent(Column{
        header,
        Row{SearchModes(), Text{}.As(edZnajdz_).Named("edZnajdz").MaxLength(255).OnKey(findOnEnter).Stretch(), actFind},
        ItemsGrid(),
    });
    SetButtons(
        Row{actNewItem, actEditItem, extraButtons, Spacer(), Button(actAccept).Primary(), Button(actExit).Cancels()});
    SetPreferredSize(720, 520);
    // Comes last: it may write to the search box, which is null until the content has been laid
    // out.
    OpenOnStartItem();
}

void SimpleChooser::Find()
{
    Fill(searchColumn_, edZnajdz_->text().trimmed(), {});
    FocusFoundItems();
}

void SimpleChooser::FormShow()
{
    FocusControl(*edZnajdz_);
}

Element SimpleChooser::SearchModes()
{
    ListItems modes{{"wg &kodu", "kod"}, {"wg &nazwy", "naz"}};
    if (!Dict().Defin().editCodeColumn.isEmpty())
        modes.emplace_back("wg kodu &edycyjnego", "kod_mnem");
    return Radio{QString(), modes}.As(modes_).Initial(searchColumn_).OnChange([this] {
        searchColumn_ = modes_->Value().AsString();
        // ReopenAt lists without a prefix, so old text left in the box would no longer match the
        // list.
        edZnajdz_->Clear();
        ReopenAt({});
    });
}

void SimpleChooser::OpenOnStartItem()
{
    const TDictItem& start = Asked().start;
    const TDictItem typed = Dict().FindItemByEditCode(start.editCode, Params());
    const bool typedIsItem = typed.status == DictStatus::Current && !typed.code.isEmpty();
    // Text that names no current item becomes a search, so "AB" lists what begins with it.
    // Otherwise the start item's own code goes before the typed one.
    if (!typedIsItem && !start.Found()) {
        edZnajdz_->SetValue(start.editCode);
        Fill(searchColumn_, start.editCode, {});
    } else {
        ReopenAt(start.Found() && !start.code.isEmpty() ? start.code : typed.code);
    }
}
