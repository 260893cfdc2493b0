/*
 * Lists the visit types with their lengths in minutes and edits the chosen one in a dialog below.
 * The list publishes id_r_wyd as its selection, and the dialog loads and updates the row with that
 * key. Validate keeps the three lengths positive, named and in order from short to long. After a
 * save the dialog invalidates the dictionaries built on ter_r_wydarz and asks the list to refresh,
 * passing the saved key.
 */
#include "scheduling/forms/resources/visit_types.h"

#include "core/activities/flow.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {
constexpr auto kVisitTypes = "QOLT&TER_R_WYDARZ";
} // namespace

void TfTerm_ParametryWizyt::Build()
{
    SetCaption("Parametry wizyt w komórkach organizacyjnych");
    // The text after --WHERE_PHRASE on the same line would be part of an SQL comment, so ORDER BY
    // begins a new line.
    Query(R"sql(SELECT id_r_wyd, nazwa, okr_rez_typo, okr_rez_wydl, okr_rez_skro, czy_rez_godz, st_aktual
                  FROM ter_r_wydarz --WHERE_PHRASE
                 ORDER BY upper(nazwa))sql");
    Selects({"ter_r_wydarz/id_r_wyd"});
    SetFilter(Fields{
        {"Kod:", Text{"_U_id_r_wyd__LIKE"}.UpperCase()},
        {"Nazwa:", Text{"_U_nazwa__LIKE"}.UpperCase()},
        Check{"tylko_aktualne", "Tylko aktualne"}.Where("st_aktual = 'A'"),
    });
    SetContent(Grid{
        {"id_r_wyd", 12, "Kod"},
        {"nazwa", 28, "Nazwa"},
        {"okr_rez_typo", 12, "Stand. (min.)"},
        {"okr_rez_wydl", 11, "Długa (min.)"},
        {"okr_rez_skro", 12, "Krótka (min.)"},
        {"czy_rez_godz", 9, "Rez. godz.", Tick{"1", "0"}},
        {"st_aktual", 10, "Status", "QOLT&ST_AKTUAL"},
    }
                   .Proportional());
    // The filter is set before it is applied, so the list opens with the current visit types only.
    Filter("tylko_aktualne") = true;
    ApplyFilter();
}

QString TfTerm_ParametryWizyt::GetSelectionTitle()
{
    // The title takes its name from the dictionary, not from the row, so it depends on AfterAccept
    // invalidating that dictionary's table after an edit.
    return HasRow() ? Slu().GetItemName(kVisitTypes, Field("id_r_wyd").AsString()) : "Nie wybrano pozycji";
}

void TfTerm_ParametryWizyt_aux::Build()
{
    SetCaption("Parametry wizyt w komórkach organizacyjnych");
    Query(R"sql(
        SELECT id_r_wyd, nazwa, okr_rez_typo, okr_rez_wydl, okr_rez_skro, naz_okrrez_typo, naz_okrrez_wydl,
               naz_okrrez_skro, czy_rez_godz, st_aktual, dom_nr_kom_org, specj_kom_org
          FROM ter_r_wydarz WHERE id_r_wyd = :idrwyd)sql")
        .Link("idrwyd", Key{0})
        .UpdateByKey("id_r_wyd");
    FollowsSelection({"ter_r_wydarz/id_r_wyd"});

    // Each of the three lengths gets the same narrow, required number editor with its unit.
    const auto length = [](const char* field) { return Row{Number{field}.Width(5).Required(), "min."}; };
    SetContent(Column{
        Group{"Typowe czasy wizyt",
              Form{
                  {"Standardowa:", length("okr_rez_typo"), "Nazwa:", Text{"naz_okrrez_typo"}.Required()},
                  {"Długa:", length("okr_rez_wydl"), "Nazwa:", Text{"naz_okrrez_wydl"}.Required()},
                  {"Krótka:", length("okr_rez_skro"), "Nazwa:", Text{"naz_okrrez_skro"}.Required()},
              }},
        Check{"czy_rez_godz", "Czy rezerwacja z podziałem na godziny"}.Values("1", "0"),
        Check{"st_aktual", "Czy aktualna"}.Values("A", "N"),
        Group{"Kod resortowy",
              Form{{"Część VII:", Text{"dom_nr_kom_org"}.ReadOnly(), "Część VIII:",
                    Lookup{"specj_kom_org", "QOLT&KOD_RESORT8_SPEC_2"}.ReadOnly()}}},
    });
}

// Enforces short <= standard <= long, equality included. Lengths of 15, 30 and 60 minutes pass,
// and so do 30, 30 and 30; a short visit of 40 against a standard one of 30 is refused.
void TfTerm_ParametryWizyt_aux::Validate()
{
    // Ties a length to the field of its name and to its two messages, so that one loop can check
    // all three visits alike.
    struct Length {
        const char* field;
        const char* name;
        const char* missing;
        const char* invalid;
    };
    const Length standard{"okr_rez_typo", "naz_okrrez_typo", "Brak czasu trwania wizyty standardowej.",
                          "Nieprawidłowy czas trwania wizyty standardowej."};
    const Length shortVisit{"okr_rez_skro", "naz_okrrez_skro", "Brak czasu trwania wizyty krótkiej.",
                            "Nieprawidłowy czas trwania wizyty krótkiej."};
    const Length longVisit{"okr_rez_wydl", "naz_okrrez_wydl", "Brak czasu trwania wizyty długiej.",
                           "Nieprawidłowy czas trwania wizyty długiej."};
    // Presence is required before the value is tested, so an empty length is reported as missing
    // and only zero or a negative number as invalid.
    for (const Length& length : {standard, shortVisit, longVisit}) {
        Require(length.field, length.missing);
        Refuse(Field(length.field).AsInt() <= 0, length.field, length.invalid);
        Require(length.name, "Brak nazwy rodzaju wizyty.");
    }
    // The lengths are compared only after the loop, when all three are known to be present and
    // above zero.
    const int standardMinutes = Field(standard.field).AsInt();
    Refuse(Field(shortVisit.field).AsInt() > standardMinutes, shortVisit.field,
           "Czas trwania wizyty krótkiej nie może być większy od czasu trwania wizyty standardowej.");
    Refuse(Field(longVisit.field).AsInt() < standardMinutes, standard.field,
           "Czas trwania wizyty długiej nie może być mniejszy od czasu trwania wizyty standardowej.");
}

void TfTerm_ParametryWizyt_aux::AfterAccept()
{
    // Comes before the refresh, because the list reads its selection title from a dictionary of
    // this table.
    Slu().InvalidateTable("ter_r_wydarz");
    if (HasFlow())
        Flow().RefreshCaller(CreateRefreshData({{"id_r_wyd", Field("id_r_wyd")}}));
}
