/*
 * Compares a year's contract plan with what was settled against it, and details the current plan
 * row in a list of positions or of sums per service. The plan list publishes its row and filters
 * through GetSelectionData; the detail lists follow the paths in kFollowed and read them back as
 * keys 0 to 5. The settlement status does not narrow the plan rows, only the sums beside them, and
 * it travels to the detail lists as key 5. In each form qbldrMainApply sets its conditions and
 * parameters first and then calls the base, which needs them in place.
 */
#include "settlement/forms/reports/plan_realisation.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/rights.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"
#include "settlement/forms/reports/position_colours.h"
#include "settlement/logic/positions/grid_writes.h"

using namespace ui;

namespace {

// Serves only to choose the title of the plan list in GetFormTitle.
constexpr int kServices = 1553;
constexpr int kPositionData = 1538;

/// The plan rows with what each place of realisation settled of them, from the sums that the positions keep. A status
/// that is a multiple of ten stands for every status whose code begins with its first digit.
constexpr auto kPlanRows = R"sql(
    SELECT DISTINCT pu.umowa_rok, pu.miesiac, pu.umowa_nr, pu.kod_prod, pu.wyroznik, pm.kod_nfz, pm.komorka_liczba,
           pu.umowa_liczba, pu.umowa_cena, pk.nazwa AS nazwa_prod, pak.nazwa AS nazwa_pakietu, pu.kod_pozycji,
           pu.id_pakietu, s.liczba, s.wartosc
      FROM ps_plan_umow pu
      JOIN ps_sl_prod_kontr pk ON pk.rok = pu.umowa_rok AND pk.kod_prod = pu.kod_prod
      JOIN ps_pakiety pak ON pak.id_pakietu = pu.id_pakietu AND pak.rok = pu.umowa_rok
      JOIN ps_plan_miejsca pm ON pm.umowa_rok = pu.umowa_rok AND pm.umowa_nr = pu.umowa_nr AND pm.miesiac = pu.miesiac
                             AND pm.kod_pozycji = pu.kod_pozycji
      LEFT JOIN jos_kody_nfz k ON k.kod_nfz = pm.kod_nfz AND k.rok = pm.umowa_rok
                              AND pm.miesiac BETWEEN k.miesiac_od AND k.miesiac_do
      CROSS JOIN LATERAL (
            SELECT COALESCE(sum(r.liczba), 0) AS liczba, COALESCE(sum(r.wartosc), 0) AS wartosc
              FROM ps_rozliczenia_sumy r
              JOIN jos_kody_nfz kk ON kk.idk_jos = r.idk_jos AND kk.kod_nfz = pm.kod_nfz AND kk.rok = r.umowa_rok
                                  AND r.miesiac BETWEEN kk.miesiac_od AND kk.miesiac_do
             WHERE r.umowa_rok = pu.umowa_rok AND r.umowa_nr = pu.umowa_nr AND r.kod_pozycji = pu.kod_pozycji
               AND r.miesiac = pu.miesiac
               AND (CAST(:st_kod AS integer) IS NULL
                    OR (CAST(:st_kod AS integer) % 10 <> 0 AND r.v_status = CAST(:st_kod AS integer))
                    OR (CAST(:st_kod AS integer) % 10 = 0
                        AND CAST(r.v_status AS text) LIKE left(CAST(:st_kod AS text), 1) || '%'))) s
     WHERE pu.umowa_rok = :rok AND COALESCE(pu.kod_prod, '') <> ALL (CAST(:zakresy AS text[])) --WHERE_COND
     ORDER BY pu.umowa_rok, pu.miesiac, pu.umowa_nr, pu.kod_prod)sql";

// Deleted and correcting positions are kept in, and czy_usuniete and id_rozl_kor are selected
// because OfPosition colours the rows by them. The left join keeps a position whose place has no
// entry in jos. The id at the end of the order settles ties between equal end dates, which gives a
// list read in packets a definite order. WHERE_COND must end its line: to SQL it opens a comment,
// and anything after it on that line would be lost.
constexpr auto kPositions = R"sql(
    SELECT pr.id_rozliczenia, pr.id_rozl_kor, pr.czy_usuniete, pr.id_opi, o.id_pac, o.dt_od AS opieka_od, pr.idk_jos,
           p.nazwisko, p.imiona, p.pesel, pr.data_od, pr.data_do, pr.krotnosc, pr.waga_efekt, pr.umowa_cena,
           pr.v_status, pr.kod_jedn, j.nazwa AS nazwa_jedn, s.nazwa AS miejsce, pr.koszt, pr.status_potw, pr.kod_prod,
           pr.fl_korekta, pr.umowa_nr, pr.umowa_rok
      FROM v_ps_rozliczenia_new pr
      JOIN opieka o ON o.id_opi = pr.id_opi
      JOIN pacjent p ON p.id_pac = o.id_pac
      JOIN ps_sl_prod_jedn j ON j.rok = pr.umowa_rok AND j.kod_jedn = pr.kod_jedn
      LEFT JOIN jos s ON s.idk_jos = pr.idk_jos
     WHERE pr.umowa_rok = :rok AND pr.umowa_nr = :umowa AND pr.miesiac = CAST(:miesiac AS integer)
       AND pr.kod_pozycji = :pozycja --WHERE_COND
     ORDER BY pr.data_do, pr.id_rozliczenia)sql";

// The number settled is multiplicity times weight times the tariff plus its supplement, where a
// missing tariff counts as 1 and a missing supplement as 0. Multiplicity 2, weight 1.5, no tariff
// and a supplement of 0.2 give 2 * 1.5 * 1.2 = 3.6, and at a price of 10 a value of 36. Deleted
// positions are left out here, unlike in kPositions, so the two lists need not agree. The join
// with the plan supplies pu.id_pakietu for the package filter, and the NULL place keeps the
// columns equal to those of kServicePlaceSums.
constexpr auto kServiceSums = R"sql(
    SELECT pr.kod_jedn, j.nazwa AS nazwa_jedn, NULL AS miejsce,
           sum(pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0))) AS liczba,
           sum(pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)) * pr.umowa_cena)
               AS wartosc
      FROM v_ps_rozliczenia_new pr
      JOIN ps_plan_umow pu ON pu.umowa_rok = pr.umowa_rok AND pu.umowa_nr = pr.umowa_nr
                          AND pu.kod_pozycji = pr.kod_pozycji AND pu.miesiac = pr.miesiac
      JOIN ps_sl_prod_jedn j ON j.rok = pr.umowa_rok AND j.kod_jedn = pr.kod_jedn
     WHERE pr.umowa_rok = :rok AND pr.umowa_nr = :umowa AND pr.miesiac = CAST(:miesiac AS integer)
       AND pr.kod_pozycji = :pozycja AND pr.czy_usuniete = '0' --WHERE_COND
     GROUP BY pr.kod_jedn, j.nazwa
     ORDER BY pr.kod_jedn)sql";

// The same sums split by place; a change to the formula belongs in both statements. Grouping goes
// by the name of the place, so two units with the same name share a row, and positions without a
// known place gather in a row with an empty one. Columns and parameter names must match
// kServiceSums, since the form swaps one text for the other.
constexpr auto kServicePlaceSums = R"sql(
    SELECT pr.kod_jedn, j.nazwa AS nazwa_jedn, s.nazwa AS miejsce,
           sum(pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0))) AS liczba,
           sum(pr.krotnosc * pr.waga_efekt * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0)) * pr.umowa_cena)
               AS wartosc
      FROM v_ps_rozliczenia_new pr
      JOIN ps_plan_umow pu ON pu.umowa_rok = pr.umowa_rok AND pu.umowa_nr = pr.umowa_nr
                          AND pu.kod_pozycji = pr.kod_pozycji AND pu.miesiac = pr.miesiac
      JOIN ps_sl_prod_jedn j ON j.rok = pr.umowa_rok AND j.kod_jedn = pr.kod_jedn
      LEFT JOIN jos s ON s.idk_jos = pr.idk_jos
     WHERE pr.umowa_rok = :rok AND pr.umowa_nr = :umowa AND pr.miesiac = CAST(:miesiac AS integer)
       AND pr.kod_pozycji = :pozycja AND pr.czy_usuniete = '0' --WHERE_COND
     GROUP BY pr.kod_jedn, j.nazwa, s.nazwa
     ORDER BY pr.kod_jedn, s.nazwa)sql";

/// The statuses of a code in the lists below the plan: one, or the ten of its group.
QString StatusRange(const Variant& code, Dataset& dataset)
{
    // No status chosen means no condition: the callers test for the empty text, and no parameters
    // are set.
    if (code.IsBlank())
        return {};
    bool number = false;
    int from = code.AsString().toInt(&number);
    // A code that is not a number becomes the range from -1 to -1, so it still restricts the list
    // instead of being dropped like a blank one.
    if (!number)
        from = -1;
    dataset.SetParam("status_od", from);
    // A multiple of ten opens its whole group: 20 gives 20 to 29, while 23 gives 23 to 23. For -1
    // the remainder is -1, not 0, so it stays a single value.
    dataset.SetParam("status_do", from % 10 == 0 ? from + 9 : from);
    // The caller must add this text to the query of the same dataset that has just received the
    // two parameters.
    return "pr.v_status BETWEEN CAST(:status_od AS integer) AND CAST(:status_do AS integer)";
}

// One test for the three forms here, so that their price columns appear and disappear by the same
// right.
bool PricesShown()
{
    return Rights().HasRight(Right::ViewPlanPrices);
}

QString DetailTitle(const TfBFDSets& form)
{
    // The contract is blank when the plan list has no current row, because its GetSelectionData
    // then sends empty texts.
    if (form.GetKeyValue(1).IsBlank())
        return "[*]";
    // The position, key 3, is shown before the month, key 2: contract A/1, month 4 and position 7
    // read "[A/1 - 7 Miesiąc: 4]".
    return Format("[%s - %s Miesiąc: %s]", form.GetKeyValue(1).AsString(), form.GetKeyValue(3).AsString(),
                  form.GetKeyValue(2).AsString());
}

// The order is the key numbering of both detail lists: the Links and GetKeyValue calls there count
// on the contract being 1, the month 2, the position 3, the place 4 and the status 5. The paths
// must match those written by GetSelectionData of the plan list.
const QStringList kFollowed{"REAL_PLANU_UMOWY/UMOWA_ROK", "REAL_PLANU_UMOWY/UMOWA_NR",
                            "REAL_PLANU_UMOWY/MIESIAC",   "REAL_PLANU_UMOWY/KOD_POZYCJI",
                            "REAL_PLANU_UMOWY/IDK_JOS",   "REAL_PLANU_UMOWY/STATUS_POTW"};

} // namespace

void TfROZLRealizacjaPlanuUmowy::Build()
{
    SetCaption("Realizacja planu umowy");
    Query(kPlanRows).Link("rok", Key{0});
    const QString year = GetKeyValue(0).AsString();
    const bool prices = PricesShown();
    // Four of the filters compare a column, as their names show. st_rozliczenia does not:
    // datamgrMainOpenData reads it and passes it into the sums, so a change of status needs a
    // refresh of the data and not a new condition.
    SetFilter(Fields{
        {"Miesiąc:", Combo{"pu.miesiac__EQ", "QOLT&MIESIACE"}.SortedBy(DictOrder::Code).AllowEmpty()},
        {"Umowa:", Combo{"pu.umowa_nr__EQ", "QOLT&PS_UMOWY"}.AllowEmpty().Params(year)},
        {"Zakres świadczeń:", Lookup{"pu.kod_prod__EQ", "QOLT&PS_PROD_KONTR"}.Params(year)},
        {"Mie&jsce realizacji:", Lookup{"k.idk_jos__EQ", "QOLT&JOS"}.Params(year)},
        {"Status rozliczenia:",
         Combo{"st_rozliczenia", "QOLT&PS_STATUS_POZ_ROZL"}
             .AllowEmpty()
             .OnChange([this] { PostRefresh(); })
             .Hint(
                 "Wybór statusu rozliczenia ma wpływ na wartości pokazane w kolumnach 'Rozliczana liczba', 'Rozliczana "
                 "wartość'\n(zostaną uwzględnione tylko pozycje rozliczeniowe o wybranym statusie).")},
    });
    SetContent(Grid{
        {"umowa_rok", 6, "Rok"},
        {"miesiac", 7, "Miesiąc"},
        {"umowa_nr", 18, "Numer umowy"},
        {"kod_prod", 18, "Kod produktu"},
        {"wyroznik", 6, "Wyróżnik"},
        GridColumn{"liczba", 10, "Rozliczana liczba"}.Right(),
        GridColumn{"wartosc", 12, "Rozliczana wartość"}.Money().Hidden(!prices),
        {"kod_nfz", 12, "Kod komórki"},
        GridColumn{"komorka_liczba", 10, "Liczba dla miejsca real."}.Right(),
        GridColumn{"umowa_liczba", 10, "Liczba ogółem"}.Right(),
        GridColumn{"umowa_cena", 10, "Cena"}.Format("0.00").Hidden(!prices),
        {"nazwa_prod", 30, "Nazwa produktu"},
        {"nazwa_pakietu", 30, "Nazwa pakietu"},
    }
                   .WhenEmpty("Brak pozycji planu."));
    // Started for the sums per service, the list takes over the filters of the list that started it.
    Filter("pu.umowa_nr__EQ") = GetKeyValue(1).IsBlank() ? Variant::Null() : GetKeyValue(1);
    Filter("pu.miesiac__EQ") = GetKeyValue(2).IsBlank() ? Variant::Null() : GetKeyValue(2);
    // Key 3 is a product here, whereas in the detail lists it is the plan position.
    Filter("pu.kod_prod__EQ") = GetKeyValue(3).IsBlank() ? Variant::Null() : GetKeyValue(3);
    Filter("k.idk_jos__EQ") = GetKeyValue(4).IsBlank() ? Variant::Null() : GetKeyValue(4);
    Filter("st_rozliczenia") = GetKeyValue(5).IsBlank() ? Variant::Null() : GetKeyValue(5);
    // Comes after the filters are filled from the keys, so that the first load is already narrowed
    // by them.
    ApplyFilter();
}

void TfROZLRealizacjaPlanuUmowy::qbldrMainApply()
{
    // Set again at each apply, so the query follows the user's current scope. An empty array bars
    // nothing, as <> ALL over no elements is true; a null array would make the condition unknown
    // and drop every row.
    dsetMain.SetParam("zakresy", Variant(Rights().Scope().barredProducts));
    TfABFDSetsBrw::qbldrMainApply();
}

// The status is bound at each opening of the data, which is how the refresh started by the status
// combo takes effect.
void TfROZLRealizacjaPlanuUmowy::datamgrMainOpenData()
{
    const Variant status = Filter("st_rozliczenia").Value();
    bool number = false;
    const int code = status.AsString().toInt(&number);
    // Null makes the query sum all statuses, 23 sums that one, and 20 those whose code begins with
    // 2. A text that is no number becomes -1, compared as a single status. Plan rows never vanish
    // through this: the lateral sum has no GROUP BY, so it returns one row, with zeros where
    // nothing matches.
    dsetMain.SetParam("st_kod", status.IsBlank() ? Variant::Null() : Variant(number ? code : -1));
    // The data must be open before the notification, because GetSelectionData reads the current
    // row.
    TfABFDSetsBrw::datamgrMainOpenData();
    // The lists below take the status from here.
    NotifySelectionChanged();
}

QString TfROZLRealizacjaPlanuUmowy::GetFormTitle()
{
    // The title may be asked for without a flow or a running activity; both cases end in the title
    // for settlements.
    const TBryRunningActivity* activity = HasFlow() ? Flow().CurrentActivity() : nullptr;
    return activity && activity->id == kServices ? "Realizacja planu umowy - świadczenia"
                                                 : "Realizacja planu umowy - rozliczenia";
}

TStructuredData TfROZLRealizacjaPlanuUmowy::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    const auto filter = [&](const char* name) { return Filter(name).IsBlank() ? QString() : Filter(name).AsString(); };
    // This group repeats the filters for another plan list, which takes them over as its keys in
    // Build; the second group describes the current row for the detail lists.
    selection.Put("FILTRY_REAL_PLANU_UMOWY/UMOWA_ROK", GetKeyValue(0));
    selection.Put("FILTRY_REAL_PLANU_UMOWY/UMOWA_NR", filter("pu.umowa_nr__EQ"));
    selection.Put("FILTRY_REAL_PLANU_UMOWY/MIESIAC", filter("pu.miesiac__EQ"));
    selection.Put("FILTRY_REAL_PLANU_UMOWY/KOD_PROD", filter("pu.kod_prod__EQ"));
    selection.Put("FILTRY_REAL_PLANU_UMOWY/IDK_JOS", filter("k.idk_jos__EQ"));
    selection.Put("FILTRY_REAL_PLANU_UMOWY/STATUS_POTW", filter("st_rozliczenia"));
    // Without a row the contract, month and position are sent as empty texts, so the detail lists
    // let go of the previous row.
    const bool row = HasRow();
    selection.Put("REAL_PLANU_UMOWY/UMOWA_ROK", GetKeyValue(0));
    selection.Put("REAL_PLANU_UMOWY/UMOWA_NR", row ? Field("umowa_nr").AsString() : QString());
    selection.Put("REAL_PLANU_UMOWY/MIESIAC", row ? Field("miesiac").AsString() : QString());
    selection.Put("REAL_PLANU_UMOWY/KOD_POZYCJI", row ? Field("kod_pozycji").AsString() : QString());
    // The place comes from the filter, not from the row. With no place chosen, the lists below
    // cover the plan position at all its places.
    selection.Put("REAL_PLANU_UMOWY/IDK_JOS", filter("k.idk_jos__EQ"));
    selection.Put("REAL_PLANU_UMOWY/STATUS_POTW", filter("st_rozliczenia"));
    return selection;
}

void TfROZLRealizacjaPlanuUmowyRozliczenia_aux::Build()
{
    SetCaption("Rozliczenia pozycji planu");
    // Thousands of positions a plan position in a month: they come by the packet as the list is scrolled.
    Query(kPositions)
        .Link("rok", Key{0})
        .Link("umowa", Key{1})
        .Link("miesiac", Key{2})
        .Link("pozycja", Key{3})
        .FetchOnDemand();
    FollowsSelection(kFollowed);
    const QString year = GetKeyValue(0).AsString();
    // The check adds its condition only when ticked, and it then also hides positions without any
    // weight, since NULL <> 0 is not true in SQL.
    SetFilter(Fields{
        {"Data końca realizacji:", Row{Date{"pr.data_do__GE"}, "do", Date{"pr.data_do__LE"}}},
        {"Świadczenie:", Lookup{"pr.kod_jedn__EQ", "QOLT&PS_PROD_JEDN"}.Params(year)},
        Check{"bez_wagi_0", "Nie pokazuj pozycji z wagą 0"}.Where("pr.WAGA_EFEKT <> 0"),
    });
    const bool prices = PricesShown();
    SetContent(Grid{
        {"nazwisko", 20, "Nazwisko"},
        {"imiona", 16, "Imiona"},
        {"pesel", 12, "PESEL"},
        {"data_od", 11, "Data od"},
        {"data_do", 11, "Data do"},
        GridColumn{"krotnosc", 8, "Krotność"}.Right(),
        GridColumn{"waga_efekt", 8, "Waga"}.Right().Hidden(!prices),
        GridColumn{"umowa_cena", 9, "Cena"}.Right().Hidden(!prices),
        {"v_status", 18, "Status potwierdzenia", "QOLT&PS_STATUS_POZ_ROZL"},
        {"kod_jedn", 15, "Kod świadcz."},
        {"nazwa_jedn", 28, "Nazwa świadcz."},
        {"miejsce", 24, "Miejsce"},
        GridColumn{"koszt", 9, "Koszt"}.Money(),
    }
                   .Style(position_colours::OfPosition)
                   .WhenEmpty("Brak rozliczeń pozycji planu.")
                   .OnActivate([this] {
                       if (HasRow() &&
                           TPF_RozlNfz_FunDod::CanModifyPosition(dsetMain, TPF_RozlNfz_FunDod::Purpose::Edit))
                           Flow().RunCallable(kPositionData, this);
                   }));
    ApplyFilter();
}

void TfROZLRealizacjaPlanuUmowyRozliczenia_aux::qbldrMainApply()
{
    QStringList conditions;
    // The parameter is set together with the condition that names it, as the statement has no
    // :miejsce without it.
    if (!GetKeyValue(4).IsBlank()) {
        conditions << "pr.idk_jos = :miejsce";
        dsetMain.SetParam("miejsce", GetKeyValue(4));
    }
    if (const QString status = StatusRange(GetKeyValue(5), dsetMain); !status.isEmpty())
        conditions << status;
    const DataScope& scope = Rights().Scope();
    // A position without a place is compared as an empty text. Without COALESCE the comparison
    // would be null and such positions would disappear for any user with excluded units.
    conditions << "COALESCE(pr.idk_jos, '') <> ALL (CAST(:jednostki AS text[]))";
    dsetMain.SetParam("jednostki", Variant(scope.excludedUnits));
    // A user limited to their own work sees only positions of visits where they are the performing
    // person, taken from the visit and not from the position.
    if (scope.executorOnly) {
        conditions << "o.id_lek_prow = CAST(:realizujacy AS integer)";
        dsetMain.SetParam("realizujacy", scope.staffId);
    }
    // The parts can be joined without brackets: the AND inside BETWEEN belongs to BETWEEN, and no
    // part contains an OR.
    Filter("plan_EXPR") = conditions.join(" AND ");
    TfABFDSetsBrw::qbldrMainApply();
}

QString TfROZLRealizacjaPlanuUmowyRozliczenia_aux::GetFormTitle()
{
    return DetailTitle(*this);
}

TStructuredData TfROZLRealizacjaPlanuUmowyRozliczenia_aux::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    if (HasRow())
        TPF_RozlNfz_FunDod::PutPosition(selection, TPF_RozlNfz_FunDod::ListedPosition(dsetMain));
    return selection;
}

bool TfROZLRealizacjaPlanuUmowyRozliczenia_aux::IsActivityCallEnabled(int code)
{
    // A deleted position is refused as well. The row check comes first so that the field is read
    // only from an existing row.
    if (code == kPositionData)
        return HasRow() && Field("czy_usuniete") != "1" && TfABFDSetsBrw::IsActivityCallEnabled(code);
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

void TfROZLRealizacjaPlanuUmowySwiadczenie_aux::Build()
{
    SetCaption("Świadczenia pozycji planu");
    // The links are made once, by parameter name, and have to serve both statements that
    // qbldrMainApply switches between.
    Query(kServiceSums).Link("rok", Key{0}).Link("umowa", Key{1}).Link("miesiac", Key{2}).Link("pozycja", Key{3});
    FollowsSelection(kFollowed);
    // wg_miejsc is no condition but chooses the statement, so its change goes through ApplyFilter,
    // where the statement is set, and not through a mere refresh.
    SetFilter(Fields{
        {"Pakiet:", Lookup{"pu.id_pakietu__EQ", "QOLT&PS_PAKIETY"}.Params(GetKeyValue(0).AsString())},
        Check{"wg_miejsc", "Podział wg miejsc realizacji"}.OnChange([this] { ApplyFilter(); }),
    });
    SetContent(Grid{
        {"kod_jedn", 16, "Kod świadczenia"},
        {"nazwa_jedn", 36, "Nazwa świadczenia"},
        {"miejsce", 28, "Miejsce realizacji"},
        GridColumn{"liczba", 12, "Rozliczana~liczba"}.Right(),
        GridColumn{"wartosc", 12, "Rozliczana~wartość"}.Money().Hidden(!PricesShown()),
    }
                   .As(grid_)
                   .WhenEmpty("Brak świadczeń pozycji planu."));
    // Possible only after SetContent, which fills grid_. The hidden column matches the initial
    // statement, whose place is NULL.
    grid_->SetColumnVisible("miejsce", false);
    ApplyFilter();
}

void TfROZLRealizacjaPlanuUmowySwiadczenie_aux::qbldrMainApply()
{
    const bool byPlace = Filter("wg_miejsc").AsBool();
    // Chosen at each apply from the check box, so the statement, the visible columns and the
    // filter cannot drift apart.
    dsetMain.SetCommandText(byPlace ? kServicePlaceSums : kServiceSums);
    // The query builder has to start from the new text, so the reset stands after SetCommandText
    // and before the base call.
    qbldrMain.ResetSqlTemplate();
    grid_->SetColumnVisible("miejsce", byPlace);
    QStringList conditions;
    if (!GetKeyValue(4).IsBlank()) {
        conditions << "pr.idk_jos = :miejsce";
        dsetMain.SetParam("miejsce", GetKeyValue(4));
    }
    if (const QString status = StatusRange(GetKeyValue(5), dsetMain); !status.isEmpty())
        conditions << status;
    // With neither a place nor a status chosen this is an empty text, and the list is limited by
    // the linked keys and the package filter.
    Filter("plan_EXPR") = conditions.join(" AND ");
    TfABFDSetsBrw::qbldrMainApply();
}

QString TfROZLRealizacjaPlanuUmowySwiadczenie_aux::GetFormTitle()
{
    return DetailTitle(*this);
}
