/*
 * Lists laboratory and diagnostic results in one grid and opens the editor that fits the chosen
 * row. The column `rodzaj` tells the two sources apart and decides the editor. The filter's single
 * patient field serves for surname and PESEL, and the condition is chosen when the filter is
 * applied.
 */
#include "office/forms/tests_list/tests_list.h"

#include "dictionaries/controls/words.h"
#include "office/forms/office_slots.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

// The typed text takes the place of `#pacjent#`: "KOW" matches surnames that begin with KOW. The
// condition names `nazwisko`, so the query must return that column although the grid shows
// `pac_nii`.
constexpr auto kBySurname = R"frag(upper(nazwisko) LIKE upper('#pacjent#') || '%')frag";
constexpr auto kByPesel = R"frag(pesel LIKE '#pacjent#' || '%')frag";

// Whatever is not "BLXXX" counts as diagnostic, even an empty kind, so callers check for a row
// separately.
OfficeSlot EditorOf(const QString& kind)
{
    return kind == "BLXXX" ? OfficeSlot::LabResultEditor : OfficeSlot::DiagnosticResultEditor;
}

} // namespace

void TfListaBadan::Build()
{
    SetCaption("Lista badań");
    // Each branch comes in the order of its date index, so that the server merges the two and sorts only the rows of
    // one day by name: a packet at a time, not the whole of both tables.
    Query(R"sql(
        SELECT * FROM (
            (SELECT 'BLXXX' AS rodzaj, w.id_wyniku, w.data_wykonania, CAST(w.nazwa AS varchar(1000)) AS nazwa,
                    p.pesel, p.nazwisko, CAST(p.nazwisko || ' ' || p.imiona AS varchar(150)) AS pac_nii,
                    CAST('Badania laboratoryjne' AS varchar(25)) AS nazwa_rodzaju
               FROM wyniki_badania_lab w JOIN pacjent p ON p.id_pac = w.id_pac
              WHERE NOT w.czy_usuniety
              ORDER BY w.data_wykonania DESC)
            UNION ALL
            (SELECT 'BDXXX', w.id_wyniku, w.data_wykonania, CAST(coalesce(b.nazwa, w.nazwa) AS varchar(1000)),
                    p.pesel, p.nazwisko, CAST(p.nazwisko || ' ' || p.imiona AS varchar(150)),
                    CAST('Badanie diagnostyczne' AS varchar(25))
               FROM wyniki_badania_diag w JOIN pacjent p ON p.id_pac = w.id_pac
               LEFT JOIN badania_diag b ON b.id_badania = w.id_badania
              WHERE NOT w.czy_usuniety
              ORDER BY w.data_wykonania DESC)
        ) t --WHERE_PHRASE
         ORDER BY data_wykonania DESC, upper(nazwa), upper(nazwisko))sql")
        .FetchOnDemand();
    // The id comes from one of two tables, so a selection has to carry the kind with it.
    Selects({"wynik/id_wyniku", "wynik/rodzaj"});

    SetFilter(Fields{
        {"Data wykonania od - do:", Row{Date{"data_wykonania__GE"}, Date{"data_wykonania__LE"}}},
        {"Nazwisko / PESEL pacjenta:", Text{"pacjent"}.UpperCase().MaxLength(80)},
        {"Rodzaj:",
         Choice{"rodzaj__EQ", {{"", ""}, {"Badanie diagnostyczne", "BDXXX"}, {"Badanie laboratoryjne", "BLXXX"}}}},
        {"Nazwa:", Text{"nazwa__ILIKE"}.MaxLength(100)},
    });
    SetContent(Grid{
        Col{"data_wykonania", 10, "Data wyk."},
        {"nazwa_rodzaju", 19, "Rodzaj"},
        {"nazwa", 26, "Nazwa"},
        {"pac_nii", 21, "Pacjent"},
        {"pesel", 13, "PESEL"},
    }
                   .WhenEmpty("Nie znaleziono wyników badań.")
                   .OnActivate([this] { OpenResult(); }));
    AddAction("Dane", [this] { OpenResult(); }).Tag(tests_list_tag::kResult).EnabledWhen([this] {
        return HasRow() && IsFilled(EditorOf(Field("rodzaj").AsString()));
    });
    // Comes last, when the query, the filter fields and the grid are in place.
    ApplyFilter();
}

// Chooses the condition by the first character: "8503" searches by PESEL and "KOWAL" by surname. A
// blank field clears the condition left by an earlier search. It must be set before the base class
// applies the filter.
void TfListaBadan::qbldrMainApply()
{
    const QString typed = Filter("pacjent").AsString().trimmed();
    Filter("pacjent_EXPR") = typed.isEmpty() ? QString() : typed.front().isDigit() ? kByPesel : kBySurname;
    TfABFDSetsBrw::qbldrMainApply();
}

// Without a row, the standard calls alone stay possible, as far as the base class allows them.
bool TfListaBadan::IsActivityCallEnabled(int code)
{
    return TfABFDSetsBrw::IsActivityCallEnabled(code) && (HasRow() || call::IsStandard(code));
}

void TfListaBadan::OpenResult()
{
    const OfficeSlot slot = EditorOf(Field("rodzaj").AsString());
    // Activating a grid row comes here directly, past the condition of the "Dane" action, so the
    // checks are repeated.
    if (!HasRow() || !IsFilled(slot))
        return;
    // The editor starts in viewing mode, and the user may go on to editing.
    auto editor = CreateForm(
        slot, {.keys = {Field("id_wyniku").Value()}, .start = Op::Refresh, .allow = Operations{Op::Refresh, Op::Edit}});
    // The list is reloaded when the editor returns a saved result, and the saved row is then found
    // again by its id. Closing without saving leaves the list and its position alone.
    if (const FormResult saved = editor->ExecuteModal(); saved && saved.value.HasValue()) {
        RefreshData(Position::Reset);
        dsetMain.Locate("id_wyniku", saved.value);
    }
}
