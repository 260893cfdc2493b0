/*
 * Lists the visits of a working year under a panel of conditions, together with the positions of
 * the visit chosen. The conditions live in two filter records: MainCondition turns the tabs into
 * SQL and also reads the period from the second record, while SecondCondition adds the user's data
 * scope, the period of the visit's end and the verification. Both bind their values on dsetMain as
 * they build the text, and datamgrMainOpenData has them written before each opening.
 * GetSelectionData passes five values of the current visit on as the keys of the list of
 * positions, and RetrieveAFData hands fuller records to activities.
 */
#include "settlement/forms/browses/visits_browse.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/app_context.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "core/text/tokens.h"
#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "data/settings/staff_defaults.h"
#include "dictionaries/controls/words.h"
#include "office/logic/visit_deletion.h"
#include "platform/dataset/row_walk.h"
#include "platform/postgres/sql_text.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/forms/browses/positions_grid.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/positions/grid_writes.h"

#include <QApplication>

using namespace ui;

namespace {

constexpr int kVisitData = 1513;
constexpr int kNewPosition = 1536;
constexpr int kBulkPositions = 1537;
constexpr int kPositionData = 1538;
constexpr int kArchive = 1618;
constexpr int kDelete = call::Tagged(1);
// IsActivityCallEnabled offers these calls only while the list stands on a row. A code that is not
// listed gets the base form's answer, except kBulkPositions, which has a stricter test of its own.
constexpr int kNeedsARow[] = {1203, kVisitData, 1527, 1528, 2808, 4018};

/// The visits of the working year. Conditions on their positions test them through EXISTS, so that each visit comes
/// once without sorting out duplicates. The period stands on the visit's end, which is indexed: the visits ended in it
/// are read in the order of the list and the open ones apart, so that a month of the past starts at its own end and
/// the first packet stops there. The patient and the cell are looked up for the rows of the packet alone, by joins
/// above the ordered union, which the packet's end stops: the patient once for both its columns (every visit has its
/// patient; one without a cell is not listed), the cell from the few cells read once, not by a scan of them for each
/// row.
constexpr auto kVisits = R"sql(
    SELECT o.id_opi, o.id_pac, o.dt_od, o.dt_do, o.r_wizyty, o.kod_swiadcz, o.id_lek_prow, o.kupon_rum_nr,
           o.czy_aktualna, o.id_lekarza_kier, j.nazwa,
           left(pac.nazwisko || ' ' || pac.imiona, 150) AS pacjent, pac.pesel, o.idk_jos, o.id_sesja
      FROM ((SELECT * FROM opieka
              WHERE dt_do >= CAST(:dt_odx AS timestamp) AND dt_do < CAST(:dt_dox AS timestamp)
              ORDER BY dt_do DESC)
            UNION ALL
            (SELECT * FROM opieka WHERE dt_do IS NULL AND dt_od < CAST(:dt_doxx AS timestamp))) o
      LEFT JOIN pacjent pac ON pac.id_pac = o.id_pac
      LEFT JOIN jos j ON j.idk_jos = o.idk_jos
     WHERE NOT o.czy_komercyjna AND o.idk_jos IS NOT NULL
           /*@FILTER_COND_BEG0*//*@FILTER_COND_END0*//*@FILTER_COND_BEG1*//*@FILTER_COND_END1*/
     ORDER BY o.dt_do DESC)sql";

// LIMIT 1 keeps the sub-select to a single value, since PostgreSQL raises an error when a scalar
// sub-select returns more rows. A visit without such a diagnosis yields null, the comparison is
// then not true and the visit drops out.
constexpr auto kDiagnosis = R"frag('#rozpoznanie#' = (SELECT c.kod_ch FROM chor_rozp c
     WHERE c.id_opi = o.id_opi AND c.id_elecz = 'ROKON' AND c.klasyf_ch = 'ICD10' AND c.znacz_chor = 'ZAS' LIMIT 1))frag";
// Deleted positions do not count: a visit with two positions of which one is deleted has a count
// of 1 and is not listed.
constexpr auto kSeveralPositions = R"frag(1 < (SELECT count(1) FROM ps_rozliczenia r
     WHERE r.id_opi = o.id_opi AND r.czy_usuniete = '0'))frag";
// Visits are compared by the day they start, not the hour: two visits of one patient at 8:00 and
// 15:30 of the same day, in the same cell and with the same performer, are each other's double. A
// deleted visit makes no other visit a double.
constexpr auto kDoubleSamePerformer = R"frag(EXISTS (SELECT 1 FROM opieka o1
     WHERE o1.id_opi <> o.id_opi AND o1.czy_aktualna AND o1.id_pac = o.id_pac
       AND date_trunc('day', o1.dt_od) = date_trunc('day', o.dt_od) AND o1.id_lek_prow = o.id_lek_prow
       AND o1.idk_jos = o.idk_jos))frag";
// Differs from kDoubleSamePerformer only by leaving the performer out, so it finds pairs with the
// same performer as well as those with different ones.
constexpr auto kDoubleAnyPerformer = R"frag(EXISTS (SELECT 1 FROM opieka o1
     WHERE o1.id_opi <> o.id_opi AND o1.czy_aktualna AND o1.id_pac = o.id_pac
       AND date_trunc('day', o1.dt_od) = date_trunc('day', o.dt_od) AND o1.idk_jos = o.idk_jos))frag";

const QString kSamePerformer = "Ten sam realizujący";
const QString kAnyPerformer = "Różny realizujący";

/// The verification options: whether the visit is in the list or out of it, whether its own texts count and which
/// weights of texts.
struct Verification {
    QString caption;
    // True turns the test round: the visit is listed when its id is not among those found.
    bool negated;
    // False leaves out the texts of the visit itself, so that only texts attached to its positions
    // are searched, and visitWeights is then not read.
    bool visitTexts;
    // A piece of SQL put straight after the column waga. The spaces at both ends are needed,
    // because the word UNION follows it without one of its own.
    QString visitWeights;
    // The same kind of piece for the texts of the positions; every option but the first needs it,
    // as that part of the query is always written.
    QString positionWeights;
};

// The place in this array is the code kept in EXPR_VALUE_WER, so the order matters: Build starts
// with "0", and VerificationCondition takes code 0 as no condition at all. A new option goes at
// the end if the present codes are to keep their meaning.
const Verification kVerifications[] = {
    {"Wszystkie wizyty", false, false, {}, {}},
    {"Bez błędów", true, true, " = 'B' ", " = 'B' "},
    {"Błędy potw. fazy rej.", false, true, " = 'B' ", " = 'B' "},
    {"Błędy potw. fazy rozl.", false, false, {}, " = 'B2' "},
    {"Informacje i ostrzeżenia potw. fazy rej.", false, true, " IN ('O', 'I') ", " IN ('O', 'I') "},
    {"Informacje i ostrzeżenia potw. fazy rozl.", false, true, " IN ('O2', 'I2') ", " IN ('O2', 'I2') "},
    {"Wszystkie błędy", false, true, " = 'B' ", " = 'B' "},
};

// Pairs each caption with its index as text, so the box and VerificationCondition cannot drift
// apart: the fourth entry gets "3" and is read back as kVerifications[3].
ListItems VerificationItems()
{
    ListItems items;
    for (int code = 0; code < int(std::size(kVerifications)); ++code)
        items.push_back({kVerifications[code].caption, QString::number(code)});
    return items;
}

// The check boxes of the three pages. Build and ActFilterClearExecute both set them to false from
// this list, so a new check box must be named here too, or it starts without a value.
const char* const kFlags[] = {"bez_rozliczen",  "wielokrotne_rozliczenia", "bez_procedur",
                              "bez_eksportu",   "czy_rat_zycie",           "czy_usunieta",
                              "ma_rozliczenia", "czy_kolidujaca",          "czy_sesja"};

// Turns a day into the bound of a half-open period: the start is its own midnight, the end the
// midnight of the day after the last one.
QDateTime Midnight(QDate day)
{
    return QDateTime(day, QTime(0, 0));
}

} // namespace

// Sets the starting conditions before the controls that show them, and ties the two condition
// builders to the query. The tabs edit the main filter record, while the row above the grid edits
// the second one.
void TfROZLWizyty::Build()
{
    SetCaption("Wizyty");
    waitsForFilter = true;
    // Rows come in packets as the list needs them, which is what the ordering inside kVisits is
    // made for.
    Query(kVisits).FetchOnDemand();
    const QString year = GetKeyValue(0).AsString();

    TBrySQLQryBuilder& second = SecondFilter();
    second.Set("EXPR_VALUE_ZAK_ROZL", "1");
    // The month is today's but the year is that of key 0: opened in May for the year 2023, the
    // list starts with May 2023.
    second.Set("EXPR_VALUE_MIES", QString::number(Today().month()));
    second.Set("EXPR_VALUE_WER", "0");
    second.Set("EXPR_VALUE_KOD_BLEDU", Variant());
    for (const char* flag : kFlags)
        Filter(flag) = false;
    // The query has two marked places for conditions, and each builder supplies the text of its
    // own through these callbacks.
    qbldrMain.onGetWhereExpr = [this] { return MainCondition(); };
    second.onGetWhereExpr = [this] { return SecondCondition(); };

    // Status and contract describe a position, so both boxes are locked while only visits without
    // positions are asked for. SettlementBoxClicked empties them at the same time, so that no
    // locked box goes on filtering.
    const auto withoutPositions = [this] { return !Filter("bez_rozliczen").AsBool(); };
    const auto settlementBox = [this] { SettlementBoxClicked(); };
    // Three pages, so that the panel fits beside the list without scrolling.
    SetFilter(Tabs{
        Page{
            "Wizyta",
            Fields{
                {"Pacjent:", Lookup{"o.ID_PAC__EQ", "QOLT&PACJENCI"}},
                {"Mie&jsce realizacji:", Combo{"o.IDK_JOS__EQ", "QOLT&JOS"}.AllowEmpty().Params(year).As(cells_)},
                {"Zlecający:", Lookup{"o.ID_LEKARZA_KIER__EQ", "QOLT&PERSONEL_NRP"}},
                {"&Wizyta:", Combo{"o.R_WIZYTY__EQ", "QOLT&WIZYTA_H"}.AllowEmpty()},
                {"Kod świadczenia:", Lookup{"o.KOD_SWIADCZ__EQ",
                                            GetHealthFunctionDictKey(TPF_SysAdmin_FunDod::GetHealthFunctionVersion())}},
                {"&Realizujący:", Combo{"o.ID_LEK_PROW__EQ", "QOLT&UZYTK^PERS"}.AllowEmpty()},
                {"&Nr świadczenia:", Text{"o.KUPON_RUM_NR__LIKE"}.UpperCase()},
                {"ID wizyty:", Text{"o.id_opi__IN"}.Only("0123456789 ,")},
                {"Data wizyty:", Column{Row{"od", Date{"data_od"}}, Row{"do", Date{"data_do"}}}},
            }},
        Page{"Rozliczenie",
             Fields{
                 {"Status rozliczenia:", Combo{"status_rozl", "QOLT&PS_STATUS_POZ_ROZL"}
                                             .AllowEmpty()
                                             .SortedBy(DictOrder::Code)
                                             .EnabledWhen(withoutPositions)},
                 {"&Umowa:", Combo{"umowa", "QOLT&PS_UMOWY"}
                                 .AllowEmpty()
                                 .Params(year)
                                 .EnabledWhen(withoutPositions)
                                 .OnChange([this] {
                                     const QString contract = Filter("umowa").AsString();
                                     const QString year = GetKeyValue(0).AsString();
                                     // The choice of cells follows the contract: the parameter is
                                     // "2024" without one and "2024|" with the contract number
                                     // after it when one is chosen.
                                     cells_->SetParams({contract.isEmpty() ? year : year + "|" + contract});
                                     RestartAutoFilterTimer();
                                 })},
                 {"&Zakres świadczeń:", Lookup{"kod_zakresu", "QOLT&PS_PROD_KONTR"}.Params(year)},
                 {"Ś&wiadczenie:", Lookup{"kod_produktu", "QOLT&PS_PROD_JEDN"}.Params(year)},
                 Check{"bez_rozliczen", "Tylko &bez rozliczeń"}.OnChange(settlementBox),
                 Check{"wielokrotne_rozliczenia", "Tylko z wieloma rozl."}.OnChange(settlementBox),
                 Check{"bez_procedur", "Tylko bez procedur"}.OnChange(settlementBox),
                 Check{"bez_eksportu", "Niewyeksportowane"},
             }},
        Page{"Inne",
             Fields{
                 {"Tryb przyjęcia:", Combo{"o.tryb_przyj_amb__EQ", "QOLT&TRYB_PRZYJ_AMB"}.AllowEmpty()},
                 {"Przyjęcie:", Combo{"o.tryb_przyj_skier__EQ", "QOLT&TRYB_PRZYJECIA"}.AllowEmpty()},
                 {"Rozpoznanie:", Lookup{"rozpoznanie", "QOLT&KOD_CHOR^ICD10"}},
                 {"Podtyp świadczenia:", Combo{"o.kod_swiadcz_podtyp__EQ", "QOLT&FUN_OCH_ZDR_PODTYP"}.AllowEmpty()},
                 {"Podwójne wizyty:", Choice{"podwojne", {{"", ""}, {kSamePerformer, "1"}, {kAnyPerformer, "2"}}}},
                 {"Sesja:", Lookup{"o.id_sesja__EQ", "QOLT&PS_SESJE_PSYCH"}},
                 Check{"czy_rat_zycie", "Ratujące życie"},
                 Check{"czy_usunieta", "Usunięte"},
                 Check{"ma_rozliczenia", "Tylko z rozliczeniami"},
                 Check{"czy_kolidujaca", "Kolidujące w czasie"},
                 Check{"czy_sesja", "Tylko z sesją"},
             }},
    });

    // Source(second) binds this whole row to the second filter record; without it the boxes would
    // not write to the values that ChosenPeriod, PeriodDays and VerificationCondition read.
    SetContent(Column{
        Row{"Warunki:", Choice{"EXPR_VALUE_ZAK_ROZL", {{"Rozliczane w", "0"}, {"Zrealizowane w ", "1"}}}.Width(12),
            Combo{"EXPR_VALUE_MIES", "QOLT&MIESIACE"}.AllowEmpty().SortedBy(DictOrder::Code).Width(14),
            "Wynik weryfikacji:", Choice{"EXPR_VALUE_WER", VerificationItems()}.Width(20),
            "Kod błędu:", Text{"EXPR_VALUE_KOD_BLEDU"}.MaxLength(10).Width(8).EnabledWhen([this] {
                // The error code only narrows a verification. With "0" VerificationCondition
                // returns before reading it, so the box is locked.
                return SecondFilter()["EXPR_VALUE_WER"].AsString() != u"0";
            }),
            Spacer{}}
            .Source(second),
        Grid{
            {"kupon_rum_nr", 21, "Nr świadczenia"},
            {"pacjent", 35, "Pacjent"},
            {"pesel", 12, "PESEL"},
            GridColumn{"dt_od", 16, "Data~rozpoczęcia"}.Format("yyyy-mm-dd hh:nn"),
            GridColumn{"dt_do", 16, "Data~ zakończenia"}.Format("yyyy-mm-dd hh:nn"),
            {"kod_swiadcz", 10, "Kod~ świadczenia"},
            {"nazwa", 30, "Miejsce~ realizacji"},
            {"r_wizyty", 14, "Rodzaj~ wizyty", "QOLT&WIZYTA"},
            {"id_lek_prow", 30, "Realizujący", "QOLT&UZYTK^PERS"},
            {"id_lekarza_kier", 30, "Zlecający", "QOLT&PERSONEL"},
            {"idk_jos", 6, "Placówka", "QOLT&JOS"},
            {"id_opi", 8, "Id."},
            {"id_sesja", 10, "ID sesji"},
        }
            .As(grid_)
            .MultiSelect()
            .Tint(QColor(Qt::red), [](const DataRow& row) { return !row["czy_aktualna"].AsBool(); })
            .WhenEmpty("Brak wizyt.")
            .OnActivate([this] {
                // Activating an empty grid must not start the visit dialog, which works on the
                // current row.
                if (HasRow())
                    Flow().RunCallable(kVisitData, this);
            }),
    });
    AddAction("Usuń", [this] { DeleteVisits(); }).Tag(1).EnabledWhen([this] { return HasRow(); });
}

// Build marks the list as waiting for its filter, so the starting conditions are applied here,
// once the base form has finished its own start.
void TfROZLWizyty::IntActInitiateExecute()
{
    TfABFDSetsBrw::IntActInitiateExecute();
    ApplyFilter();
}

QString TfROZLWizyty::GetFormTitle()
{
    return Format("Wizyty %d", GetKeyValue(0).AsInt());
}

// Only "0" means the period of settlement; any other value, a blank one included, counts as the
// period in which the visit took place.
TfROZLWizyty::Period TfROZLWizyty::ChosenPeriod()
{
    return SecondFilter()["EXPR_VALUE_ZAK_ROZL"].AsString() == u"0" ? Period::SettledIn : Period::RealisedIn;
}

// Returns the first day of the period and the first day after it. December 2024 gives 1 December
// 2024 and 1 January 2025; without a month the pair spans the whole year, from 1 January to 1
// January of the next.
std::pair<QDate, QDate> TfROZLWizyty::PeriodDays()
{
    const int year = GetKeyValue(0).AsInt();
    const int month = SecondFilter()["EXPR_VALUE_MIES"].AsInt();
    if (month < 1)
        return {QDate(year, 1, 1), QDate(year + 1, 1, 1)};
    const QDate start(year, month, 1);
    return {start, start.addMonths(1)};
}

// Some conditions are no plain comparison with a column, so their ready SQL is put into fields
// ending in _EXPR before the base form applies the filter. Each field is rewritten every time,
// with an empty text when its box is not used, so that an earlier choice does not linger.
void TfROZLWizyty::qbldrMainApply()
{
    const QString performer = Filter("podwojne").AsString();
    Filter("podwojne_wizyty_EXPR") = performer == u"1"   ? QString(kDoubleSamePerformer)
                                     : performer == u"2" ? QString(kDoubleAnyPerformer)
                                                         : QString();
    Filter("wielokrotne_rozliczenia_EXPR") =
        Filter("wielokrotne_rozliczenia").AsBool() ? QString(kSeveralPositions) : QString();
    Filter("rozpoznanie_EXPR") = Filter("rozpoznanie").IsBlank() ? QString() : QString(kDiagnosis);
    TfABFDSetsBrw::qbldrMainApply();
}

// The kind of period and the month belong to the second record but shape the text of the first, so
// a change in one record alone can make the other's condition stale.
void TfROZLWizyty::datamgrMainOpenData()
{
    // Both halves of the condition depend on the other's record, so both are written afresh for every opening.
    WriteBothConditions(qbldrMain, SecondFilter());
    TfABFDSetsBrw::datamgrMainOpenData();
}

// Starts from the text the builder makes of the plain fields and adds what needs a sub-select or
// several fields at once. Conditions on positions are first gathered in a list and only then
// wrapped in one EXISTS; the chosen contract decides how that EXISTS is used.
QString TfROZLWizyty::MainCondition()
{
    QString where = qbldrMain.BuildWhereText();
    const auto add = [&](const QString& condition) { where = JoinWithSeparator(where, " AND ", condition); };
    const auto param = [&](const QString& name, const Variant& value) { dsetMain.SetParam(name, value); };

    // 1. Visits that overlap the days given.
    const Variant from = Filter("data_od").Value();
    const Variant to = Filter("data_do").Value();
    // One day alone stands for both ends. With only 5 March given, the bounds are 5 March 0:00 and
    // 6 March 0:00, so the whole day is covered. A visit still open is taken as a single moment,
    // its start, by the COALESCE.
    if (!from.IsBlank() || !to.IsBlank()) {
        add("(o.dt_od, COALESCE(o.dt_do, o.dt_od)) OVERLAPS (CAST(:data_od AS timestamp), CAST(:data_do AS timestamp))");
        param("data_od", Midnight((from.IsBlank() ? to : from).AsDate()));
        param("data_do", Midnight((to.IsBlank() ? from : to).AsDate().addDays(1)));
    }

    // The conditions on the positions hold together for one position of the visit.
    QStringList positions;
    const QString contract = Filter("umowa").AsString();
    const bool withoutPositions = Filter("bez_rozliczen").AsBool();
    // For the period of realisation the dates are tested in SecondCondition and positions matter
    // only when asked for. For the period of settlement the year and month are looked for on the
    // position, so that branch always leaves at least one condition in the list.
    if (ChosenPeriod() == Period::RealisedIn) {
        if (withoutPositions)
            add("NOT EXISTS (SELECT 1 FROM ps_rozliczenia r WHERE r.id_opi = o.id_opi AND r.czy_usuniete = '0')");
        // With bez_rozliczen ticked the product codes are passed over, since a visit without
        // positions could never meet them.
        if (!withoutPositions && !Filter("kod_zakresu").IsBlank()) {
            positions << "r.kod_prod = :kod_prod";
            param("kod_prod", Filter("kod_zakresu").Value());
        }
        if (!withoutPositions && !Filter("kod_produktu").IsBlank()) {
            positions << "r.kod_jedn = :kod_jedn";
            param("kod_jedn", Filter("kod_produktu").Value());
        }
    } else {
        positions << "r.umowa_rok = CAST(:umowa_rok AS integer)";
        param("umowa_rok", GetKeyValue(0));
        // Without a month any month of the contract year will do, so only the year is tested.
        if (const Variant month = SecondFilter()["EXPR_VALUE_MIES"].Value(); !month.IsBlank()) {
            positions << "r.miesiac = CAST(:miesiac AS integer)";
            param("miesiac", month);
        }
    }
    if (const QString status = Filter("status_rozl").AsString(); !status.isEmpty()) {
        // A status that ends in 0 stands for its whole group. 21 is compared as it is, while 20
        // becomes the pattern "2%" and takes every status whose first digit is 2.
        if (status.toInt() % 10 != 0) {
            positions << "r.v_status = CAST(:status_potw AS integer)";
            param("status_potw", status);
        } else {
            positions << "CAST(r.v_status AS char(2)) LIKE :status_potw";
            param("status_potw", status.left(1) + "%");
        }
    }
    // Joins the same list, so the position that meets the other conditions must itself be
    // undeleted; a second EXISTS would accept a different one.
    if (Filter("ma_rozliczenia").AsBool())
        positions << "r.czy_usuniete = '0'";
    // Stays empty when nothing is asked of the positions, so that visits without any position are
    // still listed.
    const QString exists = positions.isEmpty()
                               ? QString()
                               : "EXISTS (SELECT 1 FROM v_ps_rozliczenia_new r WHERE r.id_opi = o.id_opi AND " +
                                     positions.join(" AND ") + ")";
    if (!contract.isEmpty()) {
        // The visit's own contract counts, as does that of a position that meets the other conditions.
        param("umowa_nr", contract);
        // Repeats the gathered conditions together with the contract, so that one and the same
        // position has to meet them all.
        const QString ofPosition = "EXISTS (SELECT 1 FROM v_ps_rozliczenia_new r WHERE r.id_opi = o.id_opi AND "
                                   "r.umowa_nr = :umowa_nr" +
                                   (positions.isEmpty() ? QString() : " AND " + positions.join(" AND ")) + ")";
        // With March as the month of settlement, a visit passes if its own contract is the chosen
        // one and some position of it falls in March, or if a March position has that contract.
        // The outer brackets keep the OR from loosening the conditions joined by AND around it.
        add("((o.umowa_nr_nfz = :umowa_nr" + (exists.isEmpty() ? QString() : " AND " + exists) + ") OR " + ofPosition +
            ")");
    } else if (!exists.isEmpty()) {
        add(exists);
    }

    if (Filter("bez_procedur").AsBool())
        add("NOT EXISTS (SELECT 1 FROM procedury pm WHERE pm.id_opi = o.id_opi)");
    if (Filter("bez_eksportu").AsBool())
        add("EXISTS (SELECT FROM opieka_eksport w WHERE w.id_opi = o.id_opi AND w.akt_nr_wersji <> w.eksp_nr_wersji)");
    if (Filter("czy_rat_zycie").AsBool())
        add("o.czy_rat_zycie");
    // One of the two is always added, so deleted and current visits never appear in the same list.
    add(Filter("czy_usunieta").AsBool() ? "NOT o.czy_aktualna" : "o.czy_aktualna");
    if (Filter("czy_sesja").AsBool())
        add("o.id_sesja IS NOT NULL");
    // OVERLAPS leaves the end of a period out: a visit from 9:00 to 10:00 does not collide with
    // one of the same patient from 10:00 to 10:30, but does with one that starts at 9:45.
    if (Filter("czy_kolidujaca").AsBool())
        add("EXISTS (SELECT 1 FROM opieka o1 WHERE o.id_opi <> o1.id_opi AND o.id_pac = o1.id_pac "
            "AND (o.dt_od, o.dt_do) OVERLAPS (o1.dt_od, o1.dt_do))");
    return where;
}

// Adds the limits that do not depend on the tabs, and gives the three period parameters of kVisits
// their values. Those parameters stand in the query itself, so they must be bound whichever kind
// of period is chosen.
QString TfROZLWizyty::SecondCondition()
{
    const auto [start, end] = PeriodDays();
    const bool monthChosen = !SecondFilter()["EXPR_VALUE_MIES"].IsBlank();
    const auto param = [&](const QString& name, const Variant& value) { dsetMain.SetParam(name, value); };
    QString where;
    const auto add = [&](const QString& condition) { where = JoinWithSeparator(where, " AND ", condition); };

    // The user's data scope comes first, so that no query ever goes without it.
    const DataScope& scope = Rights().Scope();
    // However many cells are excluded, one text parameter carries them: cells 3 and 7 go as "3,7"
    // and are split again in SQL. kVisits lists no visit without a cell, so the negated comparison
    // never meets a null one.
    if (!scope.excludedUnits.isEmpty()) {
        add("NOT (o.idk_jos = ANY (string_to_array(CAST(:jos_wykl AS text), ',')))");
        param("jos_wykl", scope.excludedUnits.join(','));
    }
    // Comes on top of the excluded cells and does not replace them: such a user sees only visits
    // performed under the user's own id.
    if (scope.executorOnly) {
        add("o.id_lek_prow = CAST(:lek_prow AS integer)");
        param("lek_prow", AppCtxGeneral().GetUserId());
    }

    // Without a period, every visit, ended or open.
    param("dt_odx", "-infinity");
    param("dt_dox", "infinity");
    param("dt_doxx", "infinity");
    // In the other kind of period the infinite bounds stay, because a visit settled in a month may
    // have ended in an earlier one; there MainCondition limits the list through the positions.
    if (ChosenPeriod() == Period::RealisedIn) {
        const QDate nextMonth = Today().addDays(1 - Today().day()).addMonths(1);
        // Visits ended in the period, and, unless it is a month of the past, open ones started before its end. One
        // ended at midnight of the day after the period belongs to the next one.
        param("dt_odx", Midnight(start));
        param("dt_dox", Midnight(end));
        param("dt_doxx", nextMonth > end || !monthChosen ? Variant(Midnight(end)) : Variant("-infinity"));
    }
    if (const QString verification = VerificationCondition(); !verification.isEmpty())
        add(verification);
    return where;
}

// Builds a test of the visit's id against the ids found among the verification texts. Texts of the
// visit give its id directly, while those of a position are led back to the visit through
// ps_rozliczenia.
QString TfROZLWizyty::VerificationCondition()
{
    TBrySQLQryBuilder& second = SecondFilter();
    const int code = second["EXPR_VALUE_WER"].AsInt();
    // Covers both "all visits" and a code outside the table, which must not be used as an index.
    if (code <= 0 || code >= int(std::size(kVerifications)))
        return {};
    const Verification& option = kVerifications[code];
    QString weight = "waga";
    // The typed code is matched by its beginning and goes in front of the weight, so both must
    // hold for the same text. With "12" typed, codes 12 and 1203 count; for the negated option a
    // visit then drops out only because of texts with such a code.
    if (const QString typed = second["EXPR_VALUE_KOD_BLEDU"].AsString().trimmed(); !typed.isEmpty()) {
        weight = "kod LIKE :kod_bledu || '%' AND waga";
        dsetMain.SetParam("kod_bledu", typed);
    }
    QString parts;
    // Option 3 skips this part and asks only for texts of positions with the weight 'B2'; option 2
    // joins both parts with UNION and asks for 'B' in each.
    if (option.visitTexts)
        parts = "SELECT id_obiektu FROM ps_imp_tekst WHERE r_obiektu IN ('O', 'P') AND " + weight +
                option.visitWeights + "UNION ";
    parts += "SELECT id_opi FROM ps_imp_tekst, ps_rozliczenia WHERE r_obiektu = 'R' AND " + weight +
             option.positionWeights + " AND id_rozliczenia = id_obiektu ";
    // Both pieces go in through one call of arg, so the per cent sign of the LIKE pattern inside
    // the sub-select is not taken for a place to fill.
    return QString("(o.id_opi %1 IN ( %2))").arg(option.negated ? "NOT" : "", parts);
}

// Serves three check boxes, but only bez_rozliczen resets anything. The kind of period must go
// back to "1", because the branch of MainCondition for settled visits demands a position and does
// not look at this box.
void TfROZLWizyty::SettlementBoxClicked()
{
    if (Filter("bez_rozliczen").AsBool()) {
        Filter("status_rozl") = Variant::Null();
        Filter("umowa") = Variant::Null();
        SecondFilter().Set("EXPR_VALUE_ZAK_ROZL", "1");
    }
    RestartAutoFilterTimer();
}

// The base form's clearing comes first; setting the flags before it could have them emptied again.
void TfROZLWizyty::ActFilterClearExecute()
{
    TfABFDSetsBrw::ActFilterClearExecute();
    for (const char* flag : kFlags)
        Filter(flag) = false;
}

// The selection holds bookmarks into the rows about to go, so it is dropped before the data is
// closed. The grid may not exist yet if the form is closed before its content is built.
void TfROZLWizyty::CloseData()
{
    if (grid_)
        grid_->ClearSelection();
    TfABFDSetsBrw::CloseData();
}

// The marked rows, or the current one when none is marked. In the second case the list must stand
// on a row, which DeleteVisits checks before calling.
std::vector<int> TfROZLWizyty::ChosenVisits()
{
    std::vector<int> visits;
    if (grid_->SelectedRows().empty()) {
        visits.push_back(Field("id_opi").AsInt());
        return visits;
    }
    // Rows marked earlier may have left the dataset since; their bookmarks are passed over, so the
    // result can be shorter than the selection.
    for (const Bookmark row : grid_->SelectedRows())
        if (dsetMain.BookmarkValid(row))
            visits.push_back(DataRow(dsetMain, row)["id_opi"].AsInt());
    return visits;
}

// Asks first, deletes the chosen visits together with their settlement and reports how many went.
// The number may fall short of the choice: with five visits chosen and three deleted, the list is
// read again and the message says 3 of 5.
void TfROZLWizyty::DeleteVisits()
{
    if (!HasRow() || !TMessageBox::ConfirmWarning("Czy na pewno usunąć wybrane wizyty?"))
        return;
    // The ids are taken out before the deletion, while the bookmarks still lead to their rows.
    const std::vector<int> visits = ChosenVisits();
    int deleted = 0;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Gives the cursor back at the end of this block, even if the deletion throws, and so
        // before the message box appears.
        const ScopeEnd restore([] { QApplication::restoreOverrideCursor(); });
        deleted = TPF_Gabinet_FunDod::DeleteVisitsWithSettlement(visits);
    }
    grid_->ClearSelection();
    // When nothing was deleted the list is still right, and the reading is spared.
    if (deleted > 0)
        RefreshData();
    TMessageBox::Info(Format("Liczba usuniętych wizyt: %d z %d.", deleted, int(visits.size())));
}

// Bulk entry needs at least two marked visits, and a cell and a month chosen in the filter. The
// grid is tested as well, since the question may come before Build has made it.
bool TfROZLWizyty::CanStartBulkPositions()
{
    return HasRow() && grid_ && grid_->SelectedRows().size() >= 2 && !Filter("o.IDK_JOS__EQ").IsBlank() &&
           !SecondFilter()["EXPR_VALUE_MIES"].IsBlank();
}

// The bulk call is decided first and by itself; after it come the calls that need only a row, and
// whatever is left goes to the base form.
bool TfROZLWizyty::IsActivityCallEnabled(int code)
{
    if (code == kBulkPositions)
        return CanStartBulkPositions();
    if (std::ranges::find(kNeedsARow, code) != std::end(kNeedsARow))
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

// These five paths are the ones TfROZLWizyty_aux::Build follows, so a renamed path must change in
// both places. Without a row the record stays empty, which leaves the list of positions without a
// visit.
TStructuredData TfROZLWizyty::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    if (HasRow()) {
        selection.Put("OPIEKA/ID_OPI", Field("id_opi"));
        selection.Put("OPIEKA/DT_OD", Field("dt_od"));
        selection.Put("OPIEKA/ID_PAC", Field("id_pac"));
        selection.Put("OPIEKA/IDK_JOS", Field("idk_jos"));
        selection.Put("OPIEKA/DT_OPI_DO", Field("dt_do"));
    }
    return selection;
}

// Lower forms get the short selection. An activity gets the same visit under several record names,
// each with the field names used under it, and the marked rows as a list besides.
TStructuredData TfROZLWizyty::RetrieveAFData(TBryAFDataKind kind, int /*activityId*/)
{
    if (kind == TBryAFDataKind::LowerForms)
        return GetSelectionData();
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    if (!HasRow())
        return selection;
    const Variant visit = Field("id_opi").Value();
    selection.Put("opieka/id_opi", visit);
    selection.Put("opieka/id_pac", Field("id_pac"));
    selection.Put("opieka/dt_od", Field("dt_od"));
    selection.Put("opieka/nr_kuponu", Field("kupon_rum_nr"));
    selection.Put("opieka/idk_jos", Field("idk_jos"));
    selection.Put("opieka/dt_opi_do", Field("dt_do"));
    selection.Put("opieka/r_wizyty", Field("r_wizyty"));
    selection.Put("opieka/WALIDACJA", "-");
    selection.Put("pacjent/id_pac", Field("id_pac"));
    selection.Put("STOMATOLOGIA/ID_OPI", visit);
    selection.Put("STOMATOLOGIA/ID_PAC", Field("id_pac"));
    selection.Put("STOMATOLOGIA/DT_OD", Field("dt_od"));
    selection.Put("STOMATOLOGIA/DT_DO", Field("dt_do"));
    selection.Put("STOMATOLOGIA/IDK_JOS", Field("idk_jos"));
    selection.Put("STOMATOLOGIA/PERS_REAL", Field("id_lek_prow"));
    selection.Put("STOMATOLOGIA/CZY_KOMERCYJNA", false);
    // The settlement year comes from the day the visit started, not from key 0: a visit begun on
    // 31 December 2023 gives 2023.
    selection.Put("PS_ROZLICZENIA/ROK", Field("dt_od").AsDate().year());
    selection.Put("PS_ROZLICZENIA/DT_OD", Field("dt_od"));
    selection.Put("PS_ROZLICZENIA/DT_OPI_DO", Field("dt_do"));
    selection.Put("PS_ROZLICZENIA/IDK_JOS", Field("idk_jos"));
    selection.Put("PS_ROZLICZENIA/ID_OPI", visit);
    selection.Put("PS_ROZLICZENIA/ID_PAC", Field("id_pac"));
    // The fields above still describe the current row; the marked rows travel beside them, one
    // record each, and the list is left out altogether when nothing is marked.
    if (!grid_->SelectedRows().empty()) {
        TStructuredData records = TStructuredData::CreateList("records");
        for (const Bookmark row : grid_->SelectedRows()) {
            if (!dsetMain.BookmarkValid(row))
                continue;
            const DataRow chosen(dsetMain, row);
            records.AddChild(TStructuredData::CreateRecord("WIZYTY_ZBIORCZO", {{"id_opi", chosen["id_opi"]},
                                                                               {"id_pac", chosen["id_pac"]},
                                                                               {"dt_od", chosen["dt_od"]},
                                                                               {"dt_do", chosen["dt_do"]},
                                                                               {"nr_kuponu", chosen["kupon_rum_nr"]}}));
        }
        selection.AddChild(std::move(records));
    }
    return selection;
}

// The columns are tried in this order over the rows, so "12" goes to a visit whose number begins
// with 12 before any PESEL that does.
void TfROZLWizyty::SearchRow(const QString& text)
{
    LocateByPrefix(dsetMain, text, {"kupon_rum_nr", "nazwa", "pesel", "pacjent"});
}

// When the activity returns a visit id, in whatever letter case its name is written, the list is
// read again and placed on that visit. Any other output, or a blank id, only has the list read
// again.
void TfROZLWizyty::ApplyReturnedVisit(const TStructuredData& output)
{
    if (output.Name().compare("id_opi", Qt::CaseInsensitive) != 0 || output.GetValue().IsBlank()) {
        RefreshData();
        return;
    }
    RefreshAndLocate("id_opi", {output.GetValue()});
}

// The positions of one visit, which arrives as key 0. The remaining keys are not shown but are
// needed to start a new position even when the visit has none yet.
void TfROZLWizyty_aux::Build()
{
    SetCaption("Dane rozliczeniowe");
    // A correction sorts by the id of the position it corrects: correction 52 of position 40
    // counts as 40 and stands beside it when both end on the same day. DESC applies to that id
    // alone, so the days still run upwards.
    Query(R"sql(
        SELECT r.* FROM v_ps_rozliczenia_new r
         WHERE r.id_opi = :id_opi --WHERE_COND
         ORDER BY r.data_do, COALESCE(r.id_rozl_kor, r.id_rozliczenia) DESC)sql")
        .Link("id_opi", Key{0});
    // The order here fixes the key numbers: 0 visit, 1 start, 2 patient, 3 cell, 4 end.
    // GetSelectionData reads them by number, so a new path belongs at the end.
    FollowsSelection({"OPIEKA/ID_OPI", "OPIEKA/DT_OD", "OPIEKA/ID_PAC", "OPIEKA/IDK_JOS", "OPIEKA/DT_OPI_DO"});
    std::vector<GridColumn> columns{
        {"id_rozliczenia", 10, "Id. rozliczenia"},
        {"id_rozl_kor", 10, "Id rozliczenia~korygowanego"},
        {"umowa_nr", 24, "Numer umowy"},
        {"umowa_rok", 10, "Rok"},
        {"miesiac", 12, "Miesiąc", "QOLT&MIESIACE"},
        {"kod_prod", 16, "Produkt"},
        {"wyroznik", 10, "Wyr."},
        {"krotnosc", 13, "Krotność"},
        {"kod_jedn", 16, "Świadczenie"},
        {"data_od", 10, "Data od"},
        {"data_do", 10, "Data do"},
        {"miesiac_rozl", 12, "Miesiac~rozliczeniowy", "QOLT&MIESIACE"},
        {"v_status", 20, "Status potwierdzenia", "QOLT&PS_STATUS_POZ_ROZL"},
        InsuranceBasisColumn(50),
        {"uzy_wprow", 20, "Wprowadził", "QOLT&UZYTK"},
        {"uzy_mod", 20, "Zmodyfikował", "QOLT&UZYTK"},
    };
    std::ranges::copy(DentalColumns(), std::back_inserter(columns));
    SetContent(Grid(std::move(columns))
                   .Style(PositionRowStyle)
                   .WhenEmpty("Wizyta nie ma pozycji rozliczeniowych.")
                   .OnActivate([this] {
                       // Activating a row bypasses the menu, so the right to edit the position is
                       // asked here before the dialog starts.
                       if (HasRow() &&
                           TPF_RozlNfz_FunDod::CanModifyPosition(Master(), TPF_RozlNfz_FunDod::Purpose::Edit))
                           Flow().RunCallable(kPositionData, this);
                   }));
}

// A new position needs only a visit, not a row. The position dialog is closed to corrections and
// to deleted positions, and the archive opens only for a position that has an exported version
// number.
bool TfROZLWizyty_aux::IsActivityCallEnabled(int code)
{
    switch (code) {
    case kNewPosition: return GetKeyValue(0).AsInt() > 0;
    case kPositionData: return HasRow() && Field("id_rozl_kor").IsBlank() && Field("czy_usuniete") != "1";
    case kArchive: return HasRow() && !Field("nr_wersji_eksp").IsBlank();
    default: return TfABFDSetsBrw::IsActivityCallEnabled(code);
    }
}

// Works without a row too: the position is then blank, while the visit, its dates, patient and
// cell still come from the keys. The year is that of the visit's start.
TStructuredData TfROZLWizyty_aux::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    TPF_RozlNfz_FunDod::PutPosition(selection, {.position = HasRow() ? Field("id_rozliczenia").Value() : Variant(),
                                                .year = GetKeyValue(1).AsDate().year(),
                                                .visit = GetKeyValue(0),
                                                .start = GetKeyValue(1),
                                                .end = GetKeyValue(4),
                                                .patient = GetKeyValue(2),
                                                .cell = GetKeyValue(3)});
    return selection;
}

TStructuredData TfROZLWizyty_aux::RetrieveAFData(TBryAFDataKind /*kind*/, int activityId)
{
    TStructuredData selection = GetSelectionData();
    // Only a new position for a known visit gets defaults; every other activity works with the
    // plain selection.
    if (activityId != kNewPosition || GetKeyValue(0).AsInt() == 0)
        return selection;
    // A new position starts from the defaults of the doctor who performed the visit.
    const int doctor = db::Scalar<int>(R"sql(
        SELECT l.id_lekarza FROM opieka o JOIN lekarz l ON l.kod_uz_dbap = o.id_lek_prow WHERE o.id_opi = :0)sql",
                                       GetKeyValue(0));
    // Zero means that no doctor is linked with the performer's user account; the new position then
    // starts without defaults.
    if (doctor != 0) {
        // The defaults are those of the working year of the application, which need not be the
        // year of the visit that PutPosition was given.
        const TParDomPers defaults =
            TPF_SysAdmin_FunDod::LoadStaffDefaultsForYear(doctor, AppCtxGeneral().GetWorkYear());
        selection.Put("PS_ROZLICZENIA/dom_jos", defaults.Jos);
        selection.Put("PS_ROZLICZENIA/dom_umowa_nr", defaults.UmowaNr);
        selection.Put("PS_ROZLICZENIA/dom_prod_kontr", defaults.ProdKontr);
        selection.Put("PS_ROZLICZENIA/dom_prod_jedn", defaults.ProdJedn);
        selection.Put("PS_ROZLICZENIA/dom_wyroznik", defaults.Wyroznik);
        selection.Put("PS_ROZLICZENIA/dom_spec_rozl", defaults.SposobRozl);
    }
    return selection;
}
