/*
 * Checks that visits for chosen days are laid out patient by patient, with a repeated patient
 * taken once. Visits are turned into one line of text, so a single comparison covers both their
 * content and their order.
 */
#include "positions_fixture.h"

#include "settlement/logic/visits/bulk_visits.h"

namespace {

QString Described(const std::vector<VisitCompletion::TWizyta>& visits)
{
    QStringList parts;
    for (const VisitCompletion::TWizyta& visit : visits)
        parts << QString("%1 %2").arg(visit.patient).arg(visit.date.toString("dd.MM hh:mm"));
    return parts.join("; ");
}

} // namespace

TEST_F(PositionsTest, BulkVisitsByDatesGoPatientByPatientEachPatientOnce)
{
    // The later day stands first, and the expected lines keep that order: days are not sorted.
    const std::vector<QDate> days{QDate(2012, 3, 5), QDate(2012, 3, 2)};
    const QTime time(9, 30);
    const std::pair<std::vector<int>, QString> cases[] = {
        {{kAnna, 2, kAnna}, "1 05.03 09:30; 1 02.03 09:30; 2 05.03 09:30; 2 02.03 09:30"},
        {{kAnna}, "1 05.03 09:30; 1 02.03 09:30"},
        // Before the form has its patient: the visits wait for one.
        {{0}, "0 05.03 09:30; 0 02.03 09:30"},
    };
    for (const auto& [patients, expected] : cases)
        EXPECT_EQ(Described(VisitCompletion::VisitsByDates(days, time, patients)), expected);
}
