/*
 * Checks the rules behind the sick note form: how a period completes itself, which document
 * identifies the insured, how consecutive notes add up and when two notes collide. The first two
 * are plain functions and run without a database. The last two read zwol_lekar, so their fixture
 * inserts notes with a chosen start, length, illness and visit. Throughout, a period counts both
 * its first and its last day.
 */
#include "office/forms/sick_notes/sick_note_rules.h"
#include "patients/logic/identity.h"
#include "records_fixture.h"

using namespace SickNote;

namespace {

const QDate kMarch1(2024, 3, 1);

} // namespace

TEST(SickNotePeriod, TheThirdPartFollowsFromTheOtherTwo)
{
    const auto expect = [](SickNote::Period from, PeriodPart changed, SickNote::Period to) {
        EXPECT_EQ(CompletePeriod(from, changed), to) << from.start.toString().toStdString();
    };
    // 1 March and 10 days end on 10 March, as the first day counts.
    expect({kMarch1, {}, 10}, PeriodPart::Days, {kMarch1, QDate(2024, 3, 10), 10});
    // A changed end outweighs the old 10 days: 1 to 5 March gives 5.
    expect({kMarch1, QDate(2024, 3, 5), 10}, PeriodPart::End, {kMarch1, QDate(2024, 3, 5), 5});
    // With no start known, the end and the days give it: 3 days back from 10 March, that day
    // included, is 8 March.
    expect({{}, QDate(2024, 3, 10), 3}, PeriodPart::End, {QDate(2024, 3, 8), QDate(2024, 3, 10), 3});
    // A start after the end gives 0 days and not a negative number, and neither date is moved.
    expect({QDate(2024, 3, 12), QDate(2024, 3, 10), {}}, PeriodPart::Start, {QDate(2024, 3, 12), QDate(2024, 3, 10), 0});
    // Zero days do not put the end before the start; both fall on the same day.
    expect({kMarch1, {}, 0}, PeriodPart::Days, {kMarch1, kMarch1, 0});
    // Emptying a part leaves the others alone.
    expect({{}, QDate(2024, 3, 10), 5}, PeriodPart::Start, {{}, QDate(2024, 3, 10), 5});
    EXPECT_EQ(DaysBetween(kMarch1, QDate(2024, 3, 10)), 10);
    EXPECT_EQ(DaysBetween(QDate(2024, 3, 10), kMarch1), std::nullopt);
}

TEST(SickNoteDocument, EachEditionTakesItsOwnDocument)
{
    // On the first edition 5260001246 goes before ABC123456, and that before P1, with the codes 1,
    // 2 and 3. On the second the PESEL decides: with kZeroPesel P1 is taken even though 5260001246
    // is given, and its code is 2.
    EXPECT_EQ(InsuredDocument(1, "80010112345", "", "ABC123456", "P1"), (Document{"ABC123456", "2"}));
    EXPECT_EQ(InsuredDocument(1, "80010112345", "5260001246", "ABC123456", ""), (Document{"5260001246", "1"}));
    EXPECT_EQ(InsuredDocument(1, "", "", "", "P1"), (Document{"P1", "3"}));
    EXPECT_EQ(InsuredDocument(2, kZeroPesel, "5260001246", "", "P1"), (Document{"P1", "2"}));
    EXPECT_EQ(InsuredDocument(2, "80010112345", "5260001246", "", "P1"), (Document{"5260001246", "1"}));
    EXPECT_EQ(FormatNip("5260001246"), "526-000-12-46");
}

class SickNoteChain : public OfficeRecords {
protected:
    void AddNote(QDate start, int days, const QString& code = "J06.9", int visit = 0)
    {
        // The end is start + days - 1. A visit of 0 is stored as null, and the cast gives that
        // null an integer type.
        db::Execute(R"sql(INSERT INTO zwol_lekar (id_opi, id_pac, powod_kod_chor, data_pocz, data_konc, l_dni_zwol)
                          VALUES (CAST(:0 AS integer), :1, :2, :3, :4, :5))sql",
                    visit ? Variant(visit) : Variant(), kPatient, code, start, start.addDays(days - 1), days);
    }
};

TEST_F(SickNoteChain, NotesThatFollowEachOtherForOneIllnessAddUp)
{
    AddNote(kMarch1, 10);
    // The stored note ends on 10 March and the new period starts the day after, so 10 + 10 = 20.
    EXPECT_EQ(ContinuousDays(kPatient, "J06.9", QDate(2024, 3, 11), 10, {}), 20);
    AddNote(QDate(2024, 3, 11), 10);
    // The chain reaches back over both notes: 10 + 10 + 4 = 24.
    EXPECT_EQ(ContinuousDays(kPatient, "J06.9", QDate(2024, 3, 21), 4, {}), 24);
    EXPECT_EQ(ContinuousDays(kPatient, "J06.9", QDate(2024, 3, 22), 4, {}), 4) << "a day between breaks the chain";
    EXPECT_EQ(ContinuousDays(kPatient, "J20", QDate(2024, 3, 21), 4, {}), 4);
    // Without a length for the new period there is no sum, even though earlier notes exist.
    EXPECT_EQ(ContinuousDays(kPatient, "J06.9", QDate(2024, 3, 21), std::nullopt, {}), std::nullopt);
}

TEST_F(SickNoteChain, OnlyANoteOfAnotherVisitThatCoversTheWholePeriodCollides)
{
    const int visit = AddVisit();
    AddNote(kMarch1, 10, "J06.9", AddVisit(3));
    // The other visit's note runs from 1 to 10 March and so contains 2 to 10 March entirely.
    const auto collision = FindCollision(kPatient, visit, "J06.9", QDate(2024, 3, 2), QDate(2024, 3, 10), {});
    ASSERT_TRUE(collision);
    EXPECT_EQ(collision->start, kMarch1);
    // One day more, to 11 March, sticks out of that note. An overlap in part is no collision.
    EXPECT_FALSE(FindCollision(kPatient, visit, "J06.9", QDate(2024, 3, 2), QDate(2024, 3, 11), {}));
    EXPECT_FALSE(FindCollision(kPatient, visit, "J20", QDate(2024, 3, 2), QDate(2024, 3, 10), {}));
}
