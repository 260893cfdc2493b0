/*
 * Keeps an ordered list of button numbers with a visible flag for each, and converts it to and
 * from the text of a user setting. One static table gives the key and caption of a button by its
 * number, another the range of numbers and the setting of each bar. A bar starts with its whole
 * range in order, and the saved text then only rearranges and hides what is there. The text holds
 * keys, not numbers, so it is looked up in the table again on loading.
 */
#include "office/logic/button_bars.h"

#include "data/settings/setting.h"

#include <numeric>

namespace {

// A button's number is its index in kButtons. An entry added in the middle shifts the later ones,
// and the ranges in kBars must then follow.
struct TDanePrzycisku {
    const char* key;
    const char* caption;
};

/// By number.
constexpr TDanePrzycisku kButtons[] = {
    {"", ""},
    // The visit, from 1
    {"W_BLAB", "Badania lab."},
    {"W_BDIAG", "Badania diag."},
    {"W_LEKI", "Stale pod. leki"},
    {"W_KONS", "Konsultacje"},
    {"W_HOSP", "Hospitalizacje"},
    {"W_REHAB", "Rehabilitacje"},
    {"W_SZCZEP", "Szczepienia"},
    {"W_ANTR", "Antropometria"},
    // Medical data, from 9
    {"D_ROZP", "Rozpoznania"},
    {"D_BLAB", "Badania lab."},
    {"D_BDIAG", "Badania diag."},
    {"D_CZRYZ", "Czynniki ryzyka"},
    {"D_KONS", "Konsultacje"},
    {"D_SKIER", "Skierowania"},
    {"D_REHAB", "Rehabilitacje"},
    {"D_SAN", "Sanatoria"},
    {"D_HOSP", "Hospitalizacje"},
    {"D_SZCZEP", "Szczepienia"},
    {"D_ANTR", "Antropometria"},
    {"D_ZAB", "Zabiegi"},
    {"D_CIAZA", "Karta ciąży"},
    {"D_OPPIEL", "Karta opieki piel."},
    // Referrals, from 23
    {"S_BLAB", "Badania lab."},
    {"S_BDIAG", "Badania diag."},
    {"S_KONS", "Do specjalisty"},
    {"S_SZP", "Do szpitala"},
    {"S_REHAB", "Zabiegi rehab."},
    {"S_TRANS", "Transport"},
    {"S_TRPOZ", "Transport > 120 km"},
    {"S_SAN", "Sanatorium"},
    {"S_REHOG", "Rehabilitacja ogólnostrojowa"},
    {"S_PIEL", "Pielęgniarka/położna"},
    {"S_ZAOP", "Zaopatrzenie rehab."},
    {"S_ZAOPM", "Zaopatrzenie rehab. (comies.)"},
    {"S_ZASWL", "Zaśw. lekarskie"},
    {"S_ZUSN9", "Druk N-9 (stan zdrowia)"},
    {"S_ZASWNP", "Zaśw. dla Zespołu ds. OoN"},
    {"S_ZASWSZCZ", "Zaśw. przed szczepieniem"},
    {"S_INFOK", "Informacja dla lekarza kier."},
    {"S_ODMOWA", "Odmowa pacjenta"},
    // Prescriptions, from 41
    {"R_STALE", "Stale podawane leki"},
    {"R_PREF", "Leki preferowane"},
    {"R_PHARM", "Baza leków Pharmindex"},
    {"R_BAZYL", "Baza leków BAZYL"},
    {"R_RECEP", "Leki recepturowe"},
    {"R_HIST", "Historia leków"},
};

// Both ends of the range belong to the bar.
struct Bar {
    int firstButton;
    int lastButton;
    const char* setting;
};

const Bar& BarOf(OfficeBar bar)
{
    // Indexed by the value of OfficeBar, so the rows must keep the order of its enumerators.
    static constexpr Bar kBars[] = {
        {1, 8, "ORGANIZACJA.GABINET\\PRZYCISKI_WIZ"},
        {9, 22, "ORGANIZACJA.GABINET\\PRZYCISKI_DANEMED"},
        {23, 40, "ORGANIZACJA.GABINET\\PRZYCISKI_SKIER"},
        {41, 46, "ORGANIZACJA.GABINET\\PRZYCISKI_REC"},
    };
    return kBars[static_cast<int>(bar)];
}

} // namespace

TPasekPrzyciskow::TPasekPrzyciskow(const std::vector<int>& buttons)
{
    for (const int button : buttons)
        entries_.push_back({button});
}

TPasekPrzyciskow TPasekPrzyciskow::CreateDefault(OfficeBar bar)
{
    // Both ends count: 9 to 22 gives 14 buttons.
    std::vector<int> buttons(BarOf(bar).lastButton - BarOf(bar).firstButton + 1);
    std::iota(buttons.begin(), buttons.end(), BarOf(bar).firstButton);
    return TPasekPrzyciskow(buttons);
}

TPasekPrzyciskow TPasekPrzyciskow::CreateForBar(OfficeBar bar)
{
    // The defaults must come first, because loading can only move buttons that are already in the
    // list.
    TPasekPrzyciskow buttons = CreateDefault(bar);
    buttons.LoadFromString(ReadSetting(SettingKey(bar), "UX"));
    return buttons;
}

QString TPasekPrzyciskow::SettingKey(OfficeBar bar)
{
    return BarOf(bar).setting;
}

int TPasekPrzyciskow::FindButtonByKey(const QString& key)
{
    // Entry 0 is a blank placeholder, skipped so that an empty key is not found and 0 can mean
    // "none".
    for (int button = 1; button < std::ssize(kButtons); ++button) {
        if (key == QLatin1String(kButtons[button].key))
            return button;
    }
    return 0;
}

QString TPasekPrzyciskow::ButtonKey(int position) const
{
    return kButtons[ButtonId(position)].key;
}

QString TPasekPrzyciskow::ButtonCaption(int position) const
{
    return kButtons[ButtonId(position)].caption;
}

void TPasekPrzyciskow::MoveButton(int position, int button)
{
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.button == button; });
    if (found == entries_.end())
        return;
    // Copied before the erase, which invalidates the iterator.
    const Entry moved = *found;
    entries_.erase(found);
    // Count() is already one lower here, so a position that is too large puts the button at the
    // end.
    entries_.insert(entries_.begin() + std::clamp(position, 0, Count()), moved);
}

QString TPasekPrzyciskow::SaveToString() const
{
    QStringList items;
    for (int position = 0; position < Count(); ++position)
        items << ButtonKey(position) + (IsVisible(position) ? "=1" : "=0");
    return items.join(u'^');
}

void TPasekPrzyciskow::LoadFromString(const QString& text)
{
    int position = 0;
    for (const QString& item : text.split(u'^')) {
        // Every place is filled; going on would make ButtonId throw for a position past the end.
        if (position == Count())
            break;
        const int button = FindButtonByKey(item.section(u'=', 0, 0));
        MoveButton(position, button);
        // An unknown key (button 0) or a button of another bar was not moved, so the position
        // stays for the next item. Any value but "1" hides the button.
        if (ButtonId(position) == button)
            SetVisible(position++, item.section(u'=', 1) == u"1");
    }
}
