// The chooser's preferred items: the user's own list and the one common to all.
#include "core/message_box.h"
#include "dictionaries/chooser/base_form.h"
#include "platform/ui/layout.h"
#include "platform/ui/theme.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

QString ChangeReport(qsizetype count, bool added)
{
    if (count == 1)
        return added ? "Pozycja została dodana do preferowanych." : "Pozycja została usunięta z preferowanych.";
    // Polish has a separate plural for numbers ending in 2 to 4, except 12 to 14 in any hundred.
    // So 3 and 22 take this form, while 5, 12 and 112 take the one below; 112 % 100 / 10 is 1.
    const bool few = count % 10 >= 2 && count % 10 <= 4 && count % 100 / 10 != 1;
    if (few)
        return Format(added ? "%d pozycje zostały dodane do preferowanych."
                            : "%d pozycje zostały usunięte z preferowanych.",
                      count);
    return Format(added ? "%d pozycji zostało dodanych do preferowanych."
                        : "%d pozycji zostało usuniętych z preferowanych.",
                  count);
}

} // namespace

Element TSluBaseDictionaryForm::PreferredButtons()
{
    using enum PreferredChange;
    using enum PreferredOwner;
    const std::vector<Action*> menu{
        &AddPreferredAction("Dodaj do moich preferowanych", Add, User),
        &AddPreferredAction("Dodaj do wspólnych preferowanych", Add, Everybody),
        nullptr,
        &AddPreferredAction("Usuń z moich preferowanych", Remove, User),
        &AddPreferredAction("Usuń ze wspólnych preferowanych", Remove, Everybody),
    };
    // Without the common list a single button will do: whichever suits the current row.
    const auto ownListOnly = [this](bool listed) {
        // The two buttons made with it ask for opposite answers, so at most one of them shows. The
        // condition is evaluated anew each time, and thus follows the current row and changed
        // settings.
        return [=, this] { return !Options().globalPreferred && IsPreferred(User, CurrentCode()) == listed; };
    };
    return Row{
        Button("Preferowane", menu)
            .Icon("rating")
            .Hint("Modyfikuj preferowane")
            .VisibleWhen([this] { return Options().globalPreferred; })
            .EnabledWhen([this] { return HasRows(); }),
        AddPreferredAction("Dodaj do preferowanych", Add, User).Icon("rating").VisibleWhen(ownListOnly(false)),
        AddPreferredAction("Usuń z preferowanych", Remove, User).Icon("rating-unrated").VisibleWhen(ownListOnly(true)),
    }
        .VisibleWhen([this] { return Options().IsVisible(DictView::Preferred); });
}

Action& TSluBaseDictionaryForm::AddPreferredAction(const QString& caption, PreferredChange change, PreferredOwner owner)
{
    // Adding needs an item that is not yet on the owner's list, removing one that is. Only the
    // current row is tested, though ModifyPreferred then handles all chosen rows.
    return AddAction(caption, [=, this] { ModifyPreferred(change, owner); }).EnabledWhen([=, this] {
        return HasRows() && IsPreferred(owner, CurrentCode()) == (change == PreferredChange::Remove);
    });
}

void TSluBaseDictionaryForm::ModifyPreferred(PreferredChange change, PreferredOwner owner)
{
    // Has to be read before ReopenAt, since closing the dataset clears the grid's selection.
    const QStringList codes = CodesOf(ChosenItems());
    if (change == PreferredChange::Add)
        settings_.AddToPreferred(owner, codes);
    else
        settings_.RemoveFromPreferred(owner, codes);

    // Reloaded before reopening, because CurrentFilter takes the codes of the preferred view from
    // lists_, as do the button conditions and the row colours.
    lists_ = settings_.LoadLists();
    ReopenAt(CurrentCode());
    TMessageBox::Info(ChangeReport(codes.size(), change == PreferredChange::Add));
}

bool TSluBaseDictionaryForm::IsPreferred(PreferredOwner owner, const QString& code) const
{
    // Looks only in the lists last loaded, so it costs no query when called for every row.
    return (owner == PreferredOwner::User ? lists_.userPreferred : lists_.commonPreferred).contains(code);
}

/// Among the preferred items, those that are only on the common list are paler than the user's own.
CellStyle TSluBaseDictionaryForm::RowStyleOf(const DataRow& row) const
{
    // When the common list is switched off, the view holds the user's own codes alone and no row
    // is muted.
    if (view_ == DictView::Preferred && !IsPreferred(PreferredOwner::User, row["kod"].AsString()))
        return {.text = theme::kMutedText};
    return {};
}
