// A row of kolejka_stat as the three screens of the statistics fill, check and word it.
#pragma once

#include "forms/controls/list_item.h"
#include "platform/dataset/dataset.h"
#include "scheduling/logic/queues/statistics.h"

/// Each number has a column for the urgent and one for the stable cases.
struct CaseKind {
    const char* title;
    const char* suffix;
    TPF_Kolejki_FunDod::CaseStatistics TPF_Kolejki_FunDod::QueueStatistics::*values;

    QString Column(const char* number) const { return QString(number) + suffix; }
};

inline constexpr CaseKind kCaseKinds[] = {
    {"Przypadki pilne", "_pil", &TPF_Kolejki_FunDod::QueueStatistics::urgent},
    {"Przypadki stabilne", "_sta", &TPF_Kolejki_FunDod::QueueStatistics::stable},
};

/// The twelve numbers, by column.
NamedValues StatisticsColumns(const TPF_Kolejki_FunDod::QueueStatistics& statistics = {});
void LimitStatisticsNumbers(Dataset& dataset);

struct StatisticsFault {
    QString column;
    QString message;
};
std::optional<StatisticsFault> FindStatisticsFault(const DataRow& row, QDate reportingDate);

/// "marzec 2024", standing for its reporting date.
ListItem MonthItem(QDate reportingDate);
QString StatisticsStatusText(const QString& status);
