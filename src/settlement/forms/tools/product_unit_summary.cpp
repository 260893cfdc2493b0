/*
 * Lists one month's settled positions of a contract, summed per unit product, for a single report
 * or for the whole month. The chosen correction number drives the rest: ShowReportState reads that
 * report's state through functions_ and sets the boxes, and Statement builds the SQL from the
 * number and the boxes. Each time the filter is applied the statement is built anew, because the
 * boxes change its text and not just its conditions. GetSelectionData hands the same text and
 * choices to the printout.
 */
#include "settlement/forms/tools/product_unit_summary.h"

#include "core/activities/activity_data.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

constexpr const char* kRecord = "PS_ROZL_ZBIOR_ZEST_PROD_JEDN";

/// One arm of the summary: the positions of `source` (with what follows it) under `where`, added up per unit product.
QString Arm(const QString& source, const QString& where)
{
    // GROUP BY counts columns by position, so a column added among the first nine shifts the
    // grouping. The source must name its table pr. The left joins keep positions whose product has
    // no dictionary entry in that year. Points are weight times multiplicity times the two tariffs
    // added, a missing taryfa counting as 1 and a missing taryfa_dod as 0: weight 2, multiplicity
    // 3, no taryfa and taryfa_dod 0.5 give 2 * 3 * 1.5 = 9.
    return QString(R"frag(
        SELECT pr.kod_prod, pr.wyroznik, pr.kod_pozycji, sp.nazwa, pr.miesiac, pr.kod_jedn, sj.nazwa AS nazwa_1,
               pr.waga_efekt, pr.umowa_cena, SUM(pr.krotnosc) AS sum,
               SUM(pr.waga_efekt * pr.krotnosc * (COALESCE(pr.taryfa, 1) + COALESCE(pr.taryfa_dod, 0))) AS liczba_pkt
          FROM %1
          LEFT JOIN ps_sl_prod_kontr sp ON sp.kod_prod = pr.kod_prod AND sp.rok = pr.umowa_rok
          LEFT JOIN ps_sl_prod_jedn sj ON sj.kod_jedn = pr.kod_jedn AND sj.rok = pr.umowa_rok
         WHERE %2
         GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9)frag")
        .arg(source, where);
}

} // namespace

void TfROZLZbiorczeZestawienieProdJedn::Build()
{
    SetCaption("Zbiorcze zestawienie produktów jednostkowych");
    ListItems corrections{{"Sprawozdanie zbiorcze", "-1"}};
    for (const Variant& number : db::Column<Variant>(R"sql(
             SELECT nr_korekty FROM ps_sprawozdania WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2
              ORDER BY nr_korekty)sql",
                                                     GetKeyValue(1), GetKeyValue(0), GetKeyValue(2))) {
        // A report without a correction number is the basic one, so null and 0 both become entry
        // "0".
        const int correction = number.IsBlank() ? 0 : number.AsInt();
        corrections.push_back({correction == 0 ? QString("Sprawozdanie") : Format("%s %d", "Korekta nr ", correction),
                               QString::number(correction)});
    }
    // The collective entry is counted too, so 2 means that the month has exactly one report, and
    // the choice is then locked.
    entries_ = static_cast<int>(corrections.size());

    // An empty status_ stands for the collective report, the one case where the closed box is the
    // user's to set. The confirmed box is locked whenever closed positions are asked for, since it
    // must then stay ticked.
    SetFilter(Fields{
        {"Korekta:", Choice{"korekta", corrections}.EnabledWhen([this] { return entries_ != 2; }).OnChange([this] {
             CorrectionChosen();
         })},
        Group{"Wydruk na podstawie ",
              Column{Check{"zamkniete", "zamkn. sprawozdań/korekt"}
                         .EnabledWhen([this] { return status_.isEmpty(); })
                         .OnChange([this] {
                             // Closed reports hold confirmed positions alone.
                             if (Filter("zamkniete").AsBool())
                                 Filter("potwierdzone") = true;
                             RestartAutoFilterTimer();
                         }),
                     Check{"potwierdzone", "poprawnie potwierdz. pozycji"}
                         .EnabledWhen([this] { return !Filter("zamkniete").AsBool() && status_ != u"Z"; })
                         .OnChange([this] { RestartAutoFilterTimer(); })}},
        {"Status:", Combo{"status", "QOLT&PS_STATUS_POTW"}.SortedBy(DictOrder::Code).ReadOnly()},
        {"Data zatwierdzenia:", Label{[this] { return EscapeMarkup(closedAt_); }}.Boxed()},
        Label{[this] { return EscapeMarkup(description_); }}.Boxed().Wrapped(),
    });
    // The number is worked out from the row's place in the dataset when the cell is drawn, so it
    // is not a column of the query.
    SetContent(Grid{GridColumn{"LP", 5, "Lp"}.Right().Text([this](const DataRow& row) {
                        return QString::number(dsetMain.IndexOf(row.GetBookmark()) + 1);
                    }),
                    {"kod_prod", 16, "Zakres~świadczeń"},
                    {"wyroznik", 5, "Wyr."},
                    {"kod_jedn", 14, "Kod~świadczenia"},
                    {"nazwa_1", 40, "Nazwa produktu~jednostkowego"},
                    GridColumn{"waga_efekt", 10, "Waga"}.Format(",0.0000"),
                    GridColumn{"umowa_cena", 10, "Cena"}.Format(",0.0000"),
                    GridColumn{"sum", 10, "Krotność"}.Format(",0.00"),
                    GridColumn{"liczba_pkt", 12, "Łączna liczba~punktów"}.Format(",0.0000")}
                   .Proportional()
                   .WhenEmpty("Sprawozdanie nie ma rozliczonych świadczeń."));

    // The report that the list had chosen; an entry that the month lacks leaves the collective one.
    const int wanted = GetKeyValue(3).IsBlank() ? -1 : GetKeyValue(3).AsInt();
    // With entries -1, 0 and 1, a wanted 2 is not found and -1 is used instead; a blank key asks
    // for -1 from the start.
    const bool listed = std::any_of(corrections.begin(), corrections.end(),
                                    [&](const ListItem& item) { return item.value == QString::number(wanted); });
    // One report in the month is the month.
    opening_ = entries_ == 2 ? corrections[1].value : QString::number(listed ? wanted : -1);
    // The order matters: ShowReportState reads the choice through Correction(), and Statement
    // below reads the boxes that ShowReportState sets.
    Filter("korekta") = opening_;
    ShowReportState();
    Query(Statement()).Link("umowa_rok", Key{1}).Link("umowa_nr", Key{0}).Link("miesiac", Key{2});
    ApplyFilter();
}

int TfROZLZbiorczeZestawienieProdJedn::Correction()
{
    const Variant chosen = Filter("korekta").Value();
    return chosen.IsBlank() ? -1 : chosen.AsInt();
}

// The opening report is put back after the base call, and the status and boxes are then derived
// from it again, so that they agree with the choice.
void TfROZLZbiorczeZestawienieProdJedn::ActFilterClearExecute()
{
    TfABFDSetsBrw::ActFilterClearExecute();
    Filter("korekta") = opening_;
    ShowReportState();
}

// The boxes are brought up to date before the timer is started, so the delayed query already sees
// them.
void TfROZLZbiorczeZestawienieProdJedn::CorrectionChosen()
{
    ShowReportState();
    RestartAutoFilterTimer();
}

void TfROZLZbiorczeZestawienieProdJedn::ShowReportState()
{
    // SetUmowa comes first, because the getters below answer for the report that it selects.
    functions_.SetUmowa(GetKeyValue(0).AsString(), Correction(), GetKeyValue(2).AsInt());
    description_ = functions_.GetKorektaOpis();
    closedAt_ = functions_.GetDataPotw().isValid() ? FormatDateTime(functions_.GetDataPotw()) : QString();
    status_ = Correction() < 0 ? QString() : functions_.GetStatusPotw();
    // A single report without a status is shown as "N", which keeps the empty status for the
    // collective report alone.
    if (status_.isEmpty() && Correction() >= 0)
        status_ = "N";
    Filter("status") = Correction() < 0 ? QString() : status_;
    // A single report prints as it stands: its closed positions once it is closed.
    if (Correction() >= 0)
        Filter("zamkniete") = status_ == u"Z";
    // This only ever ticks the box; for an open report or an unticked collective one the user's
    // own choice stays.
    if (Filter("zamkniete").AsBool() || status_ == u"Z")
        Filter("potwierdzone") = true;
}

QString TfROZLZbiorczeZestawienieProdJedn::Statement()
{
    const QString contract = GetKeyValue(0).AsString();
    const int month = GetKeyValue(2).AsInt();
    // Setup must precede the calls below that fetch SQL pieces from functions_, as it hands over
    // the report and the boxes they depend on.
    functions_.Setup(contract, Correction(), month, Filter("zamkniete").AsBool(), Filter("potwierdzone").AsBool());
    // The report's own values are parameters, which the printout binds as well.
    const QString own = "pr.umowa_rok = CAST(:umowa_rok AS integer) AND pr.umowa_nr = :umowa_nr";
    // Positions of weight nought count only once confirmed as closed.
    const QString weighed = Arm("ps_rozliczenia pr" + functions_.GetSplitJoinForMonth(),
                                QString("%1 AND pr.miesiac_rozl = CAST(:miesiac AS integer) AND pr.waga_efekt <> 0 %2")
                                    .arg(own, functions_.GetSettledInMonthWhere()));
    // A weightless position with no settlement month is counted in its own month: miesiac_rozl
    // null and miesiac 5 puts it in May. The two arms cannot share a row, because the weight is
    // among the grouped columns and is nought only here, so UNION drops nothing.
    const QString weightless =
        Arm("ps_rozliczenia pr", QString("%1 AND COALESCE(pr.miesiac_rozl, pr.miesiac) = CAST(:miesiac AS integer)"
                                         " AND pr.waga_efekt = 0 AND pr.status_potw = 'Z'")
                                     .arg(own));
    return functions_.GetPositionsSource(weighed + "\n UNION " + weightless);
}

void TfROZLZbiorczeZestawienieProdJedn::qbldrMainApply()
{
    // The new text and the template reset go before the base call, so that it works from the
    // current statement and not from a template of the previous one.
    dsetMain.SetCommandText(Statement());
    qbldrMain.ResetSqlTemplate();
    TfABFDSetsBrw::qbldrMainApply();
}

QString TfROZLZbiorczeZestawienieProdJedn::GetFormTitle()
{
    return Format("[%s Miesiąc: %s]", GetKeyValue(0).AsString(), GetKeyValue(2).AsString());
}

TStructuredData TfROZLZbiorczeZestawienieProdJedn::GetSelectionData()
{
    TStructuredData selection = TStructuredData::CreateRecord(kSelection);
    TStructuredData& record = selection.AddChild(TStructuredData::CreateRecord(kRecord));
    record.Put("ReportCode", QString());
    record.Put("UmowaNr", GetKeyValue(0).AsString());
    record.Put("UmowaRok", GetKeyValue(1).AsInt());
    record.Put("Miesiac", GetKeyValue(2).AsInt());
    record.Put("NrKorekty", Correction());
    record.Put("FlZamkniete", Filter("zamkniete").AsBool());
    record.Put("FlPotw", Filter("potwierdzone").AsBool());
    // The text still holds its named parameters, which is why contract, year and month travel
    // beside it as values.
    record.Put("SELECT_MAIN", dsetMain.CommandText());
    record.Put("SELECT_MIES", QString());
    record.Put("SELECT_UMOWA_ROK", QString());
    return selection;
}
