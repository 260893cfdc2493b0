/*
 * Builds contracts and annexes whose dates lie around today, then checks the status that the
 * catalogue derives from them, which rows its filters show and which it lets a user delete. Dates
 * are offsets from today, so the outcome doesn't depend on the day of the run. The rows are
 * inserted before the catalogue is opened, and F3 reads it again after a change of filter.
 */
#include "commercial/package.h"
#include "data/db.h"
#include "support/database.h"
#include "support/messages.h"
#include "platform/values/clock.h"
#include "support/screens/shell.h"

namespace {

class ContractCatalogue : public DemoTest {
protected:
    /// A base contract, or an annex of `base`; the dates are days from today, and null where not given.
    static int AddVersion(const QString& number, const QString& status, std::optional<int> start,
                          std::optional<int> end = {}, std::optional<int> termination = {}, int base = 0,
                          int annex = 0)
    {
        const auto day = [](std::optional<int> offset) { return offset ? Variant(Today().addDays(*offset)) : Variant(); };
        // A base of 0 becomes null through nullif, and coalesce then takes the new id, so a base
        // contract points to itself; a non-zero base makes the row an annex of that contract.
        return db::Scalar<int>(R"(
            INSERT INTO kom_umowy (id_umowy, id_umowy_podst, nr_umowy, nr_aneksu, status, rodzaj, data_pocz, data_konc,
                                   data_rozw)
            SELECT id, coalesce(nullif(:5, 0), id), :0, :6, :1, 'K', :2, :3, :4 FROM nextval('komercja_seq') id
            RETURNING id_umowy)",
                               number, status, day(start), day(end), day(termination), base, annex);
    }
};

} // namespace

TEST_F(ContractCatalogue, ShowsWhatTheDatesMakeOfEachVersionAndDeletesOnlyAnOffer)
{
    db::Execute("UPDATE kom_umowy SET data_pocz = current_date - 800 WHERE nr_umowy = 'SOSNA/1'");
    AddVersion("A/OFERTA", "O", 0);
    // The base ended yesterday, and its annex is an offer, which doesn't prolong it, so the
    // contract shows as Zakończona.
    const int ended = AddVersion("B/KONIEC", "P", -100, -1);
    AddVersion("B/KONIEC", "O", 0, {}, {}, ended, 1);
    AddVersion("C/ROZW", "P", -100, {}, 0);
    // The base lasts as long as its longest signed version.
    const int extended = AddVersion("D/ANEKS", "P", -100, -1);
    AddVersion("D/ANEKS", "P", 0, 30, {}, extended, 1);

    RunningShell shell({TPF_Komercja});
    shell.Click("Katalog umów");
    // Opened on this year, the catalogue would leave out on New Year's Day what ended or was ended yesterday.
    shell.Fill("Rok:", "").Press("F3");
    EXPECT_EQ(shell.Grid().Rows(), QStringList({"A/OFERTA |  |  |  | Oferta",
                                                "B/KONIEC |  |  |  | Zakończona",
                                                "C/ROZW |  |  |  | Rozwiązana",
                                                "D/ANEKS |  |  |  | Podpisana",
                                                "SOSNA/1 |  | Opieka nad pracownikami | Fabryka Mebli Sosna sp. z o.o. | "
                                                "Podpisana"}));
    shell.Tick("Pokaż aneksy").Press("F3");
    // Five contracts and the two annexes, of B/KONIEC and D/ANEKS, that were hidden before.
    EXPECT_EQ(shell.Grid().Column("Nr umowy").size(), 7);

    shell.Grid().Select("C/ROZW");
    EXPECT_FALSE(shell.CanClick("Usuń")) << "a signed version stays";
    shell.Grid().Select("B/KONIEC");
    // Both versions carry this number, so the test makes sure that the annex, an offer, is the
    // selected row before F8 deletes it.
    ASSERT_EQ(shell.Grid().Cell("Nr aneksu"), "1");
    ExpectMessage("Czy na pewno usunąć aneks?", Answer::No);
    shell.Press("F8");
    ExpectMessage("Czy na pewno usunąć aneks?", Answer::Yes);
    shell.Press("F8");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM kom_umowy WHERE nr_umowy = 'B/KONIEC'"), 1);
    EXPECT_EQ(shell.Grid().RowCount(), 6);

    // 800 days reach back at least into the year before last, while the other contracts start 100
    // days ago at the earliest, so SOSNA/1 is left alone.
    shell.Fill("Rok:", QString::number(Today().year() - 2)).Press("F3");
    EXPECT_EQ(shell.Grid().Column("Nr umowy"), QStringList({"SOSNA/1"}));
}
