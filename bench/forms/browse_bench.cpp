// A browse of 100,000 rows, against what the same rows cost through bare libpq.
#include "bench/support/bare_libpq.h"
#include "bench/support/measure.h"
#include "forms/base/browse_form.h"
#include "platform/ui/grid/grid.h"
#include "support/database.h"
#include "support/sample_dictionary.h"
#include "support/screens/form_driver.h"

#include <QScrollBar>
#include <QTableView>

#include <malloc.h>

namespace {

// Shared by the form and the bare libpq fetch, so that both are charged for the same rows and
// columns.
constexpr char kPeople[] = "SELECT * FROM osoba";

class TfPeople : public TfABFDSetsBrw {
    void Build() override
    {
        Query(kPeople);
        SetContent(ui::Grid{{"id", 7, "Nr"},
                            {"nazwisko", 25, "Nazwisko"},
                            {"imiona", 20, "Imiona"},
                            {"pesel", 11, "PESEL"},
                            {"urodzony", 10, "Data~urodzenia"},
                            {"rodzaj", 12, "Rodzaj", kSampleDict},
                            ui::Col{"saldo", 10, "Saldo"}.Money(),
                            {"czynny", 6, "Czynny", Tick{}}});
        SetPreferredSize(1200, 640);
    }
};

// Bytes that malloc has handed out and not got back. Large blocks are mapped separately and are
// missing from uordblks, so hblkhd has to be added.
double AllocatedBytes()
{
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

using Browse = DatabaseTest;

} // namespace

TEST_F(Browse, HundredThousandRows)
{
    if (!IsLargeRun())
        return;
    // The rows below use n % 20 + 1 as rodzaj, which gives 1 to 20: as many values as the entries
    // requested here.
    CreateSampleDictionary(20);
    // Values follow from n alone, so each run gets the same rows. The first letter cycles through
    // twelve, Polish ones included: n = 3 takes the fourth, Ć, and n = 12 is back at A.
    db::Execute(R"(CREATE TABLE osoba AS
        SELECT n AS id, (substr('ABCĆLŁMSŚZŹŻ', n % 12 + 1, 1) || left(md5(n::text), 9))::varchar(40) AS nazwisko,
               left(md5(n || 'i'), 7)::varchar(30) AS imiona, (10000000000 + n)::varchar(11) AS pesel,
               date '1940-01-01' + n % 29000 AS urodzony, n % 20 + 1 AS rodzaj,
               (n % 9999 / 7.0)::numeric(9, 2) AS saldo, (n % 2)::varchar(1) AS czynny
          FROM generate_series(1, 100000) n)");

    BareLibpq libpq;
    const Measurement bare = Measure("browse: 100,000 rows through bare libpq", [&] { libpq.Fetch(kPeople); });
    const Measurement opening = Measure("browse: open 100,000 rows", [] { OpenForm<TfPeople>(); });
    ReportFigure("browse: time to open, against bare libpq", opening.milliseconds / bare.milliseconds);

    // The order of these readings matters: the rows must stay alive until the last one, or freeing
    // them would be subtracted from the form's share. If the rows add 40 MB and the form 60 MB,
    // the figure is 1.5.
    const double start = AllocatedBytes();
    const auto rows = libpq.Fetch(kPeople);
    const double withRows = AllocatedBytes();
    auto form = OpenForm<TfPeople>();
    ReportFigure("browse: memory, against bare libpq", (AllocatedBytes() - withRows) / (withRows - start));

    QTableView& view = form.Grid().Widget().View();
    // Settle is inside the measured body so that the work the scroll sets off counts too. The
    // check on statements then demands that scrolling sends nothing to the database.
    const Measurement scrolling = Measure("browse: scroll to another screenful", [&] {
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + 9000);
        Settle();
    });
    EXPECT_EQ(scrolling.statements, 0);

    // The before hook drops the sort order, so that a repeated click does not start from rows
    // already sorted.
    Measure("browse: sort 100,000 rows by a title", [&] { form.Grid().ClickTitle("Nazwisko"); },
            {.before = [&] { form->Master().SortBy(""); }});
}
