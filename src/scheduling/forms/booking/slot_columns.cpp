/*
 * Helps forms that show bookable slots: it arranges the number and hour columns, reads the lengths
 * offered for a visit type and preselects one of them. The minutes from ReadSlotDurations are
 * stored as text in the same form in which ShowDuration looks up an average such as the one
 * AverageVisitTime finds in the schedule.
 */
#include "scheduling/forms/booking/slot_columns.h"

#include "data/db.h"
#include "forms/controls/combo_box.h"
#include "platform/ui/grid/data_grid.h"

// Puts the leading column first and the other last: numer, patient, godzina becomes godzina,
// patient, numer when byHour is set. The columns between them keep their order.
void OrderSlotColumns(DataGrid& grid, bool byHour)
{
    std::vector<GridColumn> columns = grid.VisibleColumns();
    const auto take = [&columns](const QString& field) -> std::optional<GridColumn> {
        const auto found = std::ranges::find(columns, field, &GridColumn::field);
        if (found == columns.end())
            return std::nullopt;
        // The column is copied before the erase, which invalidates the iterator.
        GridColumn column = *found;
        columns.erase(found);
        return column;
    };
    const std::optional<GridColumn> number = take("numer");
    const std::optional<GridColumn> hour = take("godzina");
    // If either column is not visible the grid stays untouched, since take has changed only the
    // local copy.
    if (!number || !hour)
        return;
    columns.insert(columns.begin(), byHour ? *hour : *number);
    columns.push_back(byHour ? *number : *hour);
    grid.SetColumns(std::move(columns));
}

// A blank or unknown visit type gives the default result with no items added.
SlotDurations ReadSlotDurations(const Variant& visitType)
{
    SlotDurations durations;
    if (visitType.IsBlank())
        return durations;
    const auto type = db::FirstRow(R"sql(
            SELECT naz_okrrez_skro, okr_rez_skro, naz_okrrez_typo, okr_rez_typo, naz_okrrez_wydl, okr_rez_wydl,
                   czy_rez_godz
              FROM ter_r_wydarz WHERE id_r_wyd = :0)sql",
                                   visitType);
    if (!type)
        return durations;
    for (const auto& [name, minutes] :
         {std::pair{"naz_okrrez_skro", "okr_rez_skro"}, std::pair{"naz_okrrez_typo", "okr_rez_typo"},
          std::pair{"naz_okrrez_wydl", "okr_rez_wydl"}})
        durations.items.emplace_back((*type)[name].AsString(), QString::number((*type)[minutes].AsInt()));
    durations.byHour = (*type)["czy_rez_godz"] == "1";
    return durations;
}

// Takes the value from the earliest schedule entry that both starts and ends within the day. A
// null visit type matches entries of any type. Without staff or a valid day the result is null and
// no query runs.
Variant AverageVisitTime(const QString& staff, const Variant& visitType, QDate day)
{
    if (staff.isEmpty() || !day.isValid())
        return Variant::Null();
    return db::Scalar(R"sql(
        SELECT g.sredni_czas_wyd FROM ter_wpis_grafik g JOIN ter_grwp_rwyd r USING (id_wpisu_grafiku)
         WHERE r.encja_r_wyd = 'R_WYD' AND g.idk_zas = :0 AND (CAST(:1 AS text) IS NULL OR r.id_r_wyd = :1)
           AND g.dt_start >= :2 AND g.dt_stop < :3
         ORDER BY g.dt_start
         LIMIT 1)sql",
                      staff, visitType, QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)));
}

std::optional<int> ShowDuration(TtvComboBox& combo, const Variant& average)
{
    if (!average.HasValue()) {
        if (combo.ItemCount() <= 1)
            return std::nullopt;
        combo.SetItemIndex(2);
        return combo.GetItemValue(2).toInt();
    }
    // An average that is not in the list selects index 0 instead of a negative index, but the
    // average itself is still returned. With 15, 20 and 30 offered, an average of 25 returns 25.
    combo.SetItemIndex(std::max(combo.IndexOfValue(QString::number(average.AsInt())), 0));
    return average.AsInt();
}
