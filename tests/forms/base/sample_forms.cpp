/*
 * Creates the sample tables and builds the two screens on them. The list publishes the selected
 * person's id under the same name that the dialog follows, which is how a selection in one opens
 * the record in the other. The dialog edits a person with phones as detail rows, and its checks
 * run before anything is stored.
 */
#include "forms/base/sample_forms.h"

#include "forms/controls/words.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

void CreatePeople()
{
    // Starts well above the 250 sample ids, so new rows cannot collide with them. People and
    // phones draw from this one sequence.
    db::Execute("CREATE SEQUENCE osoba_seq START 1000");
    db::Execute("CREATE TABLE osoba (id_os integer PRIMARY KEY, nazwisko varchar(40), imie varchar(20), data_ur date,"
                " status char(1), uwagi text, rowver integer DEFAULT 0)");
    db::Execute("CREATE TABLE osoba_tel (id_tel integer PRIMARY KEY, id_os integer NOT NULL REFERENCES osoba,"
                " numer varchar(20) CONSTRAINT numer_z_cyfr CHECK (numer ~ '^[0-9]+$'))");
    // SQL arrays count from 1, hence n % 5 + 1: row 1 gives 2, Łukasik, and row 5 gives 1, Żak.
    // Each name occurs 50 times, and tests rely on these numbers.
    db::Execute("INSERT INTO osoba SELECT n, (ARRAY['Żak', 'Łukasik', 'Lukas', 'Nowak', 'Łukaszewska'])[n % 5 + 1],"
                " CASE n WHEN 1 THEN 'Anna' ELSE 'Imię ' || n END, DATE '1950-01-01' + n * 73,"
                " CASE WHEN n > 240 THEN 'N' ELSE 'A' END FROM generate_series(1, 250) n");
    db::Execute("INSERT INTO osoba_tel VALUES (1, 1, '600100200')");
}

void TfPerson::Build()
{
    SetCaption("Osoba");
    Query("SELECT * FROM osoba WHERE id_os = :id").Link("id", Key{0}).Id("id_os", "osoba_seq");
    // Phones are tied to the person through id_os, so phones added to a new person are stored
    // under the new id.
    Query(phones, "SELECT * FROM osoba_tel WHERE id_os = :id ORDER BY 1")
        .Link("id", "id_os", "id_os")
        .Id("id_tel", "osoba_seq");
    FollowsSelection({"osoba/id_os"});

    Action& addPhone = AddAction("Dodaj telefon", [this] { phones.Append(); }).Icon("list-add").Shortcut("Ctrl+T");
    SetContent(Column{
        Group{"Dane osobowe",
              Form{
                  {"Nazwisko:", Text{"nazwisko"}.Required(), "Imię:", Text{"imie"}},
                  {"Data urodzenia:", Date{"data_ur"}.InsertOnly()},
                  {"", Check{"status", "Aktualna"}.Values("A", "N")},
              }},
        Tabs{
            {"Telefony", Row{Grid{Col{"numer", 20, "Numer"}.Editable()}.Source(phones), Column{addPhone}}},
            {"Uwagi", Form{{"Powód:", Memo{"uwagi"}.EnabledWhen([this] { return Field("status") == "N"; })}}},
        },
    });
}

void TfPerson::InitNewRecord()
{
    // Matches the ticked value of the Aktualna box, so a new person starts as current.
    Field("status") = "A";
}

void TfPerson::Validate()
{
    // The order matters: the first objection ends the check, so refusals come before the question
    // the user may wave through.
    Require("nazwisko", "Brak nazwiska.");
    Refuse(Field("status") == "N" && Field("uwagi").IsBlank(), "uwagi", "Brak powodu.");
    AskIf(Field("imie").IsBlank(), "imie", "Czy zapisać bez imienia?");
}

void TfPeople::Build()
{
    SetCaption("Osoby");
    // The line break must stay: "--" comments out the rest of its line, and without the break
    // ORDER BY would be lost with it.
    Query("SELECT * FROM osoba --WHERE_PHRASE\n ORDER BY id_os");
    Selects({"osoba/id_os"});
    SetFilter(Fields{
        {"Nazwisko:", Text{"_U_nazwisko__LIKE"}},
        {"Urodzeni od:", Date{"data_ur__GE"}, "do:", Date{"do"}.Where("data_ur <= '#do#'")},
        Check{"aktualni", "Tylko aktualni"}.Where("status = 'A'"),
    });
    SetContent(Grid{{"id_os", 6, "Nr"}, {"nazwisko", 25, "Nazwisko"}, {"imie", 15, "Imię"}, {"data_ur", 12, "Data ur."}}
                   .OnActivate(ActChoice));
}

void TfPeople::ActChoiceExecute()
{
    // The id is read while the list is still on the chosen row, before the base class completes
    // the choice.
    resultValue = Field("id_os");
    TfABFDSetsBrw::ActChoiceExecute();
}
