/*
 * Declares the activities around the visit and position lists: the rights they need, the forms
 * they open, what can be called from them and what runs when a called activity returns. The small
 * functions ahead of the table are its hooks: conditions for offering an entry, openers that read
 * the caller's selection, and return handlers that update the main form. Openers depend on
 * selection paths such as PS_ROZLICZENIA/ID_ROZLICZENIA, which the calling form has to fill.
 */
#include "core/activities/activity_data.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "settlement/activities.h"
#include "settlement/forms/browses/positions_browse.h"
#include "settlement/forms/browses/visits_browse.h"

namespace {

// Activity 1513 runs as one of these two, so the returns of 1530 list these codes and not 1513.
constexpr int kVisitForm = 1521;
constexpr int kHospitalStay = 1512;

bool UsesPayerCoupons()
{
    return GetAuthorizationKind() == u"1";
}

bool MayChangeSettledVisits()
{
    return Rights().HasRight(Right::ChangeSettledVisits, Refusal::Shown);
}

// Governs both the lower list of positions and the entry 1537, so the two appear or disappear
// together.
bool MaySeePositions()
{
    return Rights().HasRight(Right::ViewPositions);
}

/// The positions of the current visit, for those who may see positions.
void PositionsOfVisit(TBryRunningActivity& activity)
{
    // Without the right the activity still opens, with the visits alone.
    if (MaySeePositions())
        Lower<TfROZLWizyty_aux>()(activity);
}

void ApplyReturnedVisit(TBryRunningActivity& activity)
{
    // Takes the output of the activity that has just finished, so it belongs only in a returns
    // entry. It is tied to the visit form; the other codes listed for 1530 use RefreshMain.
    activity.MainForm<TfROZLWizyty>()->ApplyReturnedVisit(Flow().LastFinishedOutput());
}

void RelocatePositions(TBryRunningActivity& activity)
{
    activity.MainForm<TfROZLDaneRozliczeniowe>()->RefreshAndRelocate();
}

void OpenPositions(TBryRunningActivity& activity)
{
    // Becomes extra 0 of the form, where ListedIds reads it. A blank list or "0" leaves the
    // positions of the year unrestricted.
    const Variant list = activity.Selected("PS_ROZLICZENIA/LISTA_ROZL");
    Main<TfROZLDaneRozliczeniowe>().With(
        {.keys = {AppCtxGeneral().GetWorkYear()}, .start = Op::Refresh, .allow = Op::Refresh, .extras = {list}})(
        activity);
}

void OpenArchive(TBryRunningActivity& activity)
{
    const Variant position = activity.Selected("PS_ROZLICZENIA/ID_ROZLICZENIA");
    // Reports a position without archived versions here, before an empty list opens. A blank
    // position skips the check and is passed on as the key.
    if (!position.IsBlank()
        && !db::Exists(R"sql(SELECT 1 FROM ps_rozliczenia_arch WHERE id_rozliczenia = :0)sql", position))
        throw Error("Brak wpisów w archiwum dla wybranej pozycji");
    Main<TfROZLDaneRozliczeniowe_Arch>().With({.keys = {position}, .start = Op::Refresh, .allow = Op::Refresh})(activity);
}

/// A hospital stay has a screen of its own; every other visit opens in the visit form.
void OpenVisit(TBryRunningActivity& activity)
{
    const Variant kind = activity.Selected("opieka/r_wizyty");
    // Without this test a blank kind would count as different from H and open the visit form.
    if (kind.IsBlank())
        throw Error("PokazDaneWizyty - brak rodzaju wizyty.");
    Flow().RunAs(kind == "H" ? kHospitalStay : kVisitForm);
}

} // namespace

Activities SettlementBrowseActivities()
{
    // Each returns entry pairs the codes of finished activities with one handler. A newly added
    // callable that changes data needs its code there too, or the list gets no handler call for
    // it. A callable's when function is its condition for being offered; entries without one have
    // no condition here.
    return {
        {.id = 1530,
         .rights = {Right::ViewVisits},
         .start = StartEntry{Section::Settlement, "Wizyty", "Wizyty miesiąca z ich pozycjami rozliczeniowymi"},
         .opens = {WithWorkYear<Main<TfROZLWizyty>>(), PositionsOfVisit},
         .callables = {{1513, "Dane"},
                       {1203, "Dane pacjenta"},
                       {4018, "Stomatologia"},
                       {.code = 1527, .caption = "Skierowania", .when = UsesPayerCoupons},
                       {.code = 1528, .caption = "Recepty", .when = UsesPayerCoupons},
                       {2808, "Wynik weryfikacji"},
                       {.code = call::Tagged(1), .caption = "Usuń", .when = MayChangeSettledVisits},
                       {.code = 1615,
                        .caption = "Zbiorcze podwyższenie wersji",
                        .place = Place::Menu,
                        .when = [] { return Rights().HasRight(Right::ChangeSettledVisits); }},
                       {1616, "Uzupełnienie procedur ICD9 dla stomatologii", Place::Menu},
                       {.code = 1537, .caption = "Nowe rozliczenia zbiorczo", .place = Place::Bottom, .when = MaySeePositions}},
         .lowerCallables = {{1536, "Nowe rozliczenie"}, {1538, "Dane rozliczenia"}, {1618, "Archiwum rozliczenia"}},
         .returns = {{{1536, 1537, 1538, 1527, 1528, kHospitalStay, 1203, 4018}, RefreshMain()},
                     {{kVisitForm}, ApplyReturnedVisit}}},

        {.id = 1513, .opens = {OpenVisit}},

        {.id = 1535,
         .rights = {Right::ViewPositions},
         .start = StartEntry{Section::Settlement, "Dane rozliczeniowe", "Pozycje rozliczeniowe roku"},
         .opens = {OpenPositions},
         .callables = {{1538, "Dane rozliczenia"},
                       {1618, "Archiwum rozliczenia"},
                       {1539, "Zbiorcze przypisanie do umowy-ugody", Place::Menu}},
         .returns = {{{1538}, RelocatePositions}}},

        {.id = 1618,
         .rights = {Right::ViewPositions},
         .opens = {OpenArchive},
         .callables = {{1538, "Dane rozliczenia"}}},
    };
}
