// The monthly statistics of waiting queues, computed as the payer defines them.
#pragma once

#include <QDate>

#include <map>
#include <vector>

namespace TPF_Kolejki_FunDod {

struct CaseStatistics {
    /// At the end of the month.
    int waiting = 0;
    /// The average wait of those served in the last six months.
    int realWaitDays = 0;
    /// The average wait planned for those still waiting.
    int plannedWaitDays = 0;
    int removedInMonth = 0;
    int realisedInMonth = 0;
    int realisedInSixMonths = 0;

    bool operator==(const CaseStatistics&) const = default;
};

struct QueueStatistics {
    CaseStatistics urgent;
    CaseStatistics stable;
};

/// For the month of `reportingDate`, by queue id, in two statements however many queues are asked for.
std::map<int, QueueStatistics> ComputeStatistics(const std::vector<int>& queueIds, QDate reportingDate);

/// The last days of the latest finished months, newest first. A month counts as finished on its last day.
std::vector<QDate> LatestReportingDates(int count);

} // namespace TPF_Kolejki_FunDod
