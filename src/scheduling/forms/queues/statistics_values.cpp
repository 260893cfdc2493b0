/*
 * Maps computed statistics to columns of kolejka_stat, and checks and words such a row. One table
 * of measures, crossed with the two case kinds, drives the filling, the limits and the required
 * checks, so a measure added to it reaches all three.
 */
#include "scheduling/forms/queues/statistics_values.h"

#include "data/dictionaries/registry.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "scheduling/forms/queues/shared_rules.h"

using namespace TPF_Kolejki_FunDod;

namespace {

// The column is a stem that CaseKind completes with its suffix. A non-null missing text both makes
// the number required and serves as the message.
struct Measure {
    const char* column;
    int CaseStatistics::*value;
    /// None for a number that may stay empty.
    const char* missing = nullptr;
};

constexpr Measure kMeasures[] = {
    {"lb_oczek", &CaseStatistics::waiting, "Wymagana liczba oczekujących."},
    {"rz_sr_czas_ocz", &CaseStatistics::realWaitDays, "Wymagany rzeczywisty czas oczekiwania."},
    {"sz_sr_czas_ocz", &CaseStatistics::plannedWaitDays, "Wymagany szacunkowy czas oczekiwania."},
    {"lb_skresl_m", &CaseStatistics::removedInMonth},
    {"lb_skresl_m_wyk_swiad", &CaseStatistics::realisedInMonth},
    {"lb_skresl_p_wyk_swiad", &CaseStatistics::realisedInSixMonths},
};

} // namespace

NamedValues StatisticsColumns(const QueueStatistics& statistics)
{
    NamedValues columns;
    for (const CaseKind& kind : kCaseKinds) {
        // kind.values picks the urgent or stable part and measure.value the number inside it, so
        // lb_oczek_pil receives statistics.urgent.waiting.
        for (const Measure& measure : kMeasures)
            columns.push_back({kind.Column(measure.column), statistics.*kind.values.*measure.value});
    }
    return columns;
}

void LimitStatisticsNumbers(Dataset& dataset)
{
    for (const NamedValue& column : StatisticsColumns())
        LimitToWholeNumbers(dataset[column.name], 0, 1'000'000);
}

std::optional<StatisticsFault> FindStatisticsFault(const DataRow& row, QDate reportingDate)
{
    const QDate assessed = row["dt_dok_oceny"].AsDate();
    // An invalid QDate sorts before valid ones, so without this test a missing date would be
    // reported as one that is too early.
    if (!assessed.isValid())
        return {{"dt_dok_oceny", "Wymagana data dokonania oceny."}};
    if (reportingDate > assessed)
        return {{"dt_dok_oceny", "Data oceny musi być późniejsza niż data sprawozdawcza."}};
    if (assessed > Today())
        return {{"dt_dok_oceny", "Nie można dodawać statystyk z datą dokonania oceny leżącą w przyszłości."}};
    for (const CaseKind& kind : kCaseKinds) {
        for (const Measure& measure : kMeasures) {
            // Zero counts as a value; only an empty column is refused. Urgent columns come first,
            // and the first gap found ends the search.
            if (measure.missing && !row[kind.Column(measure.column)].HasValue())
                return {{kind.Column(measure.column), measure.missing}};
        }
    }
    return std::nullopt;
}

ListItem MonthItem(QDate reportingDate)
{
    const QString month = Slu().GetItemName("QOLT&MIESIACE", QString::number(reportingDate.month()));
    return {Format("%s %d", month, reportingDate.year()), FormatDate(reportingDate)};
}

QString StatisticsStatusText(const QString& status)
{
    static const QHash<QString, QString> texts{
        {"N", "Do eksportu"}, {"W", "Eksportowane"}, {"P", "Potwierdzone"}, {"O", "Odrzucona"}, {"B", "Odrzucona"}};
    // A status outside the table gets a fallback text instead of an empty one.
    return texts.value(status, "Status nieokreślony");
}
