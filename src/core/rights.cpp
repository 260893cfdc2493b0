#include "core/rights.h"

#include "core/message_box.h"

bool TDBAPRights::HasRights(const std::vector<Right>& rights, Refusal refusal) const
{
    if (!entries_) {
        if (refusal == Refusal::Shown)
            TMessageBox::Error("Nie zainicjalizowano modułu testującego prawa. Skontaktuj się z administratorem.");
        return false;
    }
    QStringList missing;
    for (Right right : rights) {
        const auto entry = entries_->find(right);
        if (entry == entries_->end())
            missing << QString::number(static_cast<int>(right));
        else if (!entry->second.granted)
            missing << entry->second.name;
    }
    if (!missing.isEmpty() && refusal == Refusal::Shown)
        TMessageBox::Error("Nie posiadasz uprawnień do tej operacji: \"" + missing.join("\"\r\n\"") + '"');
    return missing.isEmpty();
}

void TDBAPRights::Require(const std::vector<Right>& rights) const
{
    if (!HasRights(rights, Refusal::Shown))
        throw Abort();
}

void TDBAPRights::Load(std::map<Right, Entry> entries, DataScope scope)
{
    entries_ = std::move(entries);
    scope_ = std::move(scope);
}

TDBAPRights& Rights()
{
    static TDBAPRights rights;
    return rights;
}
