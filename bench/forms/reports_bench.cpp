/*
 * Times printing a patient table of a chosen length: 25 rows up to a painted preview, then 1,000
 * and 10,000 rows prepared without one. PatientList makes up its rows in Build, from the row
 * number and fixed texts.
 */
#include "bench/support/measure.h"
#include "platform/report/table.h"
#include "support/screens/printouts.h"

namespace {

using namespace report;

class PatientList : public TqrRapBase {
public:
    explicit PatientList(int rows) : TqrRapBase("Lista pacjentów"), rows_(rows) {}

private:
    void Build(Document& page) override
    {
        Table table(page, {Column("Lp.", 12).Ordinal(), Column("Pacjent", 40), Column("PESEL", 22),
                           Column("Data ur.", 20), Column("Adres"), Column("Kwota", 22).Money().Summed()});
        for (int row = 0; row < rows_; ++row) {
            // Five cells serve six columns, because the ordinal "Lp." takes none from the row.
            table.Row({"Żółkiewski Stanisław", QString::number(90010100000 + row), QDate(1990, 1, 1).addDays(row),
                       "ul. Jana III Sobieskiego 112 m. 14, 05-510 Konstancin-Jeziorna, gmina Konstancin", 12.50_d});
        }
        table.Total();
    }

    int rows_;
};

using Printing = DemoTest;

TEST_F(Printing, OnePageToThePreview)
{
    Measure("printing: one page, until the preview is painted", [] {
        // The handler is set up before Preview opens the dialog. repaint() paints at once, where
        // update() would only queue it, so painting falls within the time.
        ExpectDialog([](FormDriver& preview) {
            preview.Widget().repaint();
            preview.Widget().close();
        });
        PatientList(25).Preview();
    });
}

TEST_F(Printing, LongTable)
{
    const Measurement few = Measure("printing: lay out 1,000 rows", [] { PatientList(1'000).Prepare(); });
    const Measurement many = Measure("printing: lay out 10,000 rows", [] { PatientList(10'000).Prepare(); });
    // Layout that took 50 ms and then 500 ms gives 10; quadratic growth would give about 100.
    ReportFigure("printing: 10,000 rows to 1,000 (proportional: 10)", many.milliseconds / few.milliseconds);
}

} // namespace
