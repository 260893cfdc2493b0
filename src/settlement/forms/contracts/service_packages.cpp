/*
 * Builds two linked grids: the service packages of a year and, below, the positions of the package
 * selected among them. The upper form publishes the year and number of its selected row, and the
 * lower one takes them as keys 0 and 1 and runs its own query on them. The titles are made from
 * the keys alone, so they need no loaded row.
 */
#include "settlement/forms/contracts/service_packages.h"

#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"

using namespace ui;

// The year is bound twice, once for each half of the union. UNION also merges equal rows, so a
// package archived with several contract versions under the same name and kind shows once.
void TfROZLPakiety::Build()
{
    SetCaption("Pakiety świadczeń");
    // Both filters narrow the whole list, the archived packages (status "N") as well as the current ones.
    Query(R"sql(
        SELECT * FROM (
            SELECT rok, id_pakietu, nazwa, rodzaj, status_akt FROM ps_pakiety WHERE rok = :rok1
            UNION
            SELECT pu.umowa_rok, ps.id_pakietu, ps.nazwa, ps.rodzaj, 'N'
              FROM ps_pakiety_arch ps JOIN ps_umowy_arch pu ON pu.id_umowy = ps.id_umowy
             WHERE pu.umowa_rok = :rok2) pakiety
         WHERE 1=1 /*@FILTER_COND_BEG0*/ /*@FILTER_COND_END0*/ /*@FILTER_COND_BEG1*/ /*@FILTER_COND_END1*/
         ORDER BY id_pakietu, status_akt)sql")
        .Link("rok1", Key{0})
        .Link("rok2", Key{0});
    Selects({"PAKIETY/rok", "PAKIETY/id_pakietu"});

    SetFilter(Fields{{"Nazwa:", Text{"_U_nazwa__LIKE"}}});
    SetContent(Column{
        Row{"Identyfikator:", Text{"id_pakietu__EQ"}.Digits().MaxLength(8).Width(10).Source(SecondFilter()),
            Check{"aktywne", "Tylko aktualne"}.Where("status_akt = 'A'").Source(SecondFilter()), Spacer{}},
        Grid{
            {"id_pakietu", 12, "Identyfikator~pakietu"},
            {"nazwa", 40, "Nazwa~pakietu"},
            {"rodzaj", 16, "Rodzaj~pakietu", "QOLT&SL_RODZAJ_PAKIETU"},
            {"status_akt", 12, "Status", "QOLT&ST_AKTUAL"},
        }
            .WhenEmpty("Brak pakietów."),
    });
    // The list opens on the current packages. A package number in key 1 narrows it further; a
    // blank key or 0 leaves the number open.
    SecondFilter().Set("aktywne", true);
    if (const int package = GetKeyValue(1).AsInt(); package > 0)
        SecondFilter().Set("id_pakietu__EQ", package);
    SecondFilter().Post();
    ApplyFilter();
}

QString TfROZLPakiety::GetFormTitle()
{
    const QString year = GetKeyValue(0).AsString();
    return year.isEmpty() ? QString("Pakiety świadczeń") : Format("Pakiety świadczeń z roku %s", year);
}

void TfROZLPakiety_aux::Build()
{
    // The left join keeps a position whose service is not in that year's dictionary; its name is
    // then blank, and so is a schema that it leaves to the service.
    SetCaption("Pozycje pakietu");
    // "NN" and "N" are the payer's way of saying that the service's own schema applies.
    Query(R"sql(
        SELECT pp.kod_jedn, j.nazwa, pp.waga_efekt, pp.wspolczynnik,
               CASE WHEN pp.krotnosc_schemat = 'NN' THEN j.krotnosc_schemat ELSE pp.krotnosc_schemat END
                   AS krotnosc_schemat,
               CASE WHEN pp.miesiac_schemat = 'N' THEN j.miesiac_schemat ELSE pp.miesiac_schemat END AS miesiac_schemat
          FROM ps_pakiety_pozycje pp
          LEFT JOIN ps_sl_prod_jedn j ON j.kod_jedn = pp.kod_jedn AND j.rok = pp.rok
         WHERE pp.rok = :rok AND pp.id_pakietu = :pakiet
         ORDER BY pp.kod_jedn)sql")
        .Link("rok", Key{0})
        .Link("pakiet", Key{1});
    // The names must match those that the upper list selects, in the order of the keys linked
    // above: year, then package.
    FollowsSelection({"PAKIETY/rok", "PAKIETY/id_pakietu"});
    SetContent(Grid{
        {"kod_jedn", 16, "Świadczenie"},
        {"nazwa", 36, "Nazwa"},
        {"krotnosc_schemat", 14, "Schemat krotności~realizacji świadczenia"},
        {"miesiac_schemat", 14, "Schemat~wyliczenia miesiąca"},
        GridColumn{"waga_efekt", 10, "Waga~efektywna"}.Format("0.0000"),
        GridColumn{"wspolczynnik", 10, "Współczynnik"}.Format("0.00"),
    }
                   .WhenEmpty("Pakiet nie ma pozycji."));
}

QString TfROZLPakiety_aux::GetFormTitle()
{
    const QString year = GetKeyValue(0).AsString(), package = GetKeyValue(1).AsString();
    // A blank or zero key gives the title without numbers. Year 2011 and package 15 give "Pozycje
    // pakietu świadczeń nr 15 z roku 2011".
    if (year.isEmpty() || package.isEmpty() || year == u"0" || package == u"0")
        return "Pozycje pakietu świadczeń";
    return Format("Pozycje pakietu świadczeń nr %s z roku %s", package, year);
}
