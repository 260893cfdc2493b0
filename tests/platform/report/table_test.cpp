/*
 * Fills report tables row by row and reads the laid-out page back as one string, which fixes the
 * order of titles, rows, group lines and sums at once. A table writes into the document it was
 * given, so it is filled first and the document laid out afterwards. One test nests groups and
 * follows their sums; the other runs over several pages to see the titles repeated.
 */
#include "platform/report/table.h"

#include "support/paper/paper.h"

#include <gmock/gmock.h>

namespace {

using namespace report;
using testing::IsEmpty;
using testing::StartsWith;

TEST(ReportTable, AddsUpNestedGroups)
{
    struct Service {
        QString contract, product;
        Decimal amount;
    };
    // Product A of U1 adds up to 0,30, B adds 5,00, so U1 closes with 5,30. With the 100 of U2 the
    // total is 105,30.
    const std::vector<Service> services{{"U1", "A", 0.10_d}, {"U1", "A", 0.20_d}, {"U1", "B", 5}, {"U2", "B", 100}};

    Document page;
    // A row passes three values for these four columns. The ordinal numbers itself and takes none,
    // while the hidden column still takes its value, so "ukryte" must be passed but is not
    // printed.
    Table table(page, {Column("Lp.", 10).Ordinal("."), Column("Ukryta").When(false), Column("Produkt"),
                       Column("Kwota", 25).Money().Summed()});
    for (const auto& contract : Groups(services, std::mem_fn(&Service::contract))) {
        table.BeginGroup("Umowa " + contract[0].contract);
        for (const auto& product : Groups(contract, std::mem_fn(&Service::product))) {
            // A group begun without a title prints no line of its own, only its sum at the end.
            table.BeginGroup();
            for (const Service& service : product)
                table.Row({"ukryte", service.product, service.amount});
            // Groups close from the inside out: the product's sum is printed before that of its
            // contract. The ordinals run on across both.
            table.EndGroup("Produkt");
        }
        table.EndGroup("Umowa");
    }
    table.Total();

    const Printout printout = page.LayOut();
    EXPECT_EQ(TextOf(printout), "Lp. Produkt Kwota "
                                "Umowa U1 1. A 0,10 2. A 0,20 Produkt 0,30 3. B 5,00 Produkt 5,00 Umowa 5,30 "
                                "Umowa U2 4. B 100,00 Produkt 100,00 Umowa 100,00 Razem 105,30");
    EXPECT_NEAR(Find(printout, "105,30").Right(), Find(printout, "0,10").Right(), 0.01);
    EXPECT_NEAR(Find(printout, "105,30").Right(), 200, 1);
}

TEST(ReportTable, RepeatsItsTitlesOverItsOwnRowsOnly)
{
    Document page({.paper = kA5});
    // Neighbouring columns beneath the same heading share it, so "Godz." is expected once above
    // "od" and "do".
    Table table(
        page,
        {Column("Pacjent", 40), Column("od", 12).Beneath("Godz."), Column("do", 12).Beneath("Godz."), Column("Uwagi")},
        {.columnNumbers = true});
    // The remarks grow with the row number, from no "uwaga" to 59 of them, so rows of many heights
    // meet the page ends. "kres" closes each one and shows that none was cut.
    for (int row = 0; row < 60; ++row)
        table.Row(
            {QString("Żółć %1").arg(row), "08:00", "08:15", "początek " + QString("uwaga ").repeated(row) + "kres"});
    page.NewPage();
    page.Band().Text({}, "podpis");

    const Printout printout = page.LayOut();
    ASSERT_GT(printout.PageCount(), 3);
    // The last page is left out, as it holds only the signature and must not carry the titles.
    for (int number = 1; number < printout.PageCount(); ++number)
        EXPECT_THAT(TextOf(printout, number), StartsWith("Pacjent Godz. Uwagi od do 1 2 3 4 Żółć"));
    EXPECT_EQ(TextOf(printout, printout.PageCount()), "podpis");
    EXPECT_EQ(FindAll(printout, "kres").size(), 60u);
    EXPECT_THAT(LayoutFaults(printout), IsEmpty());
}

} // namespace
