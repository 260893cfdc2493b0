#include "positions_fixture.h"

#include "settlement/logic/visits/bulk_visits.h"

namespace {

QString Described(const std::vector<VisitCompletion::TWizyta>& visits)
{
    QStringList parts;
    for (const VisitCompletion::TWizyta& visit : visits)
        parts << QString("%1 %2 %3").arg(visit.patient).arg(visit.date.toString("dd.MM hh:mm"), visit.payerBranch);
    return parts.join("; ");
}

} // namespace

TEST_F(PositionsTest, BulkVisitsByDatesGoPatientByPatientEachPatientOnce)
{
    db::Execute("INSERT INTO pacjent (id_pac, nazwisko, imiona, kod_kasa_ch) VALUES (2, 'Kowal', 'Jan', '12')");
    const std::vector<QDate> days{QDate(2012, 3, 5), QDate(2012, 3, 2)};
    const QTime time(9, 30);
    const std::pair<std::vector<int>, QString> cases[] = {
        {{kAnna, 2, kAnna}, "1 05.03 09:30 07; 1 02.03 09:30 07; 2 05.03 09:30 12; 2 02.03 09:30 12"},
        {{kAnna}, "1 05.03 09:30 07; 1 02.03 09:30 07"},
        // Before the form has its patient: the visits wait for one.
        {{0}, "0 05.03 09:30 ; 0 02.03 09:30 "},
    };
    for (const auto& [patients, expected] : cases)
        EXPECT_EQ(Described(VisitCompletion::VisitsByDates(days, time, patients)), expected);
}
