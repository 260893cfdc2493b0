/*
 * Checks how the dialog turns the procedures named for a unit into rows of procedury for the
 * visits of the chosen positions. The visits come either from a selection of ids or, when that is
 * empty, from a browse. Procedures then reads back what was stored.
 */
#include "../positions_fixture.h"

#include "settlement/forms/tools/dental_procedures_dialog.h"
#include "settlement/logic/tools/browse_rows.h"
#include "support/screens/form_driver.h"

namespace {

/// Unit J1 names two procedures in the dental chart's attributes; J2 names none.
class DentalProcedures : public PositionsTest {
protected:
    DentalProcedures()
    {
        db::Execute(R"(
            INSERT INTO ps_sl_prod_jedn (rok, kod_jedn) VALUES (2012, 'J2');
            INSERT INTO diag3_symbol (id_symbol, kod, nazwa) VALUES (900, 'WYP', 'Wypełnienie');
            INSERT INTO diag3_atr (id_symbol, kod_atrybut, kod_proc, kod_jedn) VALUES
                (900, 'A1', '23.20', 'J1'), (900, 'A2', '23.21', 'J1');
            INSERT INTO opieka (id_opi, id_pac, dt_od) VALUES (11, 1, '2012-03-06 08:00'))");
        InsertPosition("U-NEW");
        const int other = InsertPosition("U-NEW");
        // Visit 11 has a live position only in J2, so it is the one reported as having no
        // procedures.
        db::Execute("UPDATE ps_rozliczenia SET id_opi = 11, kod_jedn = 'J2' WHERE id_rozliczenia = :0", other);
        const int deleted = InsertPosition("U-NEW");
        // This position keeps the unit the fixture gave it; if it were not skipped as deleted,
        // visit 11 could gain procedures through it.
        db::Execute("UPDATE ps_rozliczenia SET id_opi = 11, czy_usuniete = '1' WHERE id_rozliczenia = :0", deleted);
    }

    static DrivenForm<TfUzupelnijICD9> Open(std::vector<int> selected, const Variant& browse = {})
    {
        return OpenForm<TfUzupelnijICD9>({.keys = {Variant(selected), browse}, .start = Op::Edit, .allow = Op::Edit});
    }

    static QString Procedures()
    {
        return RowsText("SELECT id_opi, klasyf_proc, kod_proc, krotnosc, dt_wykon::date FROM procedury"
                        " ORDER BY id_opi, kod_proc");
    }
};

} // namespace

TEST_F(DentalProcedures, TheAttributesProceduresAreAddedOnceAndADeletedPositionAddsNone)
{
    auto form = Open({kVisit, 11});
    form.Click("zaznaczone pozycje");
    // Visit 10 gains 23.20 and 23.21, which makes the 2 added; visit 11 gains nothing, which makes
    // the 1.
    ExpectMessage("Podsumowanie\r\n\r\nLiczba dodanych procedur ICD9: 2\n\rLiczba rozliczeń, dla których nie znaleziono "
                  "procedur: 1");
    form.Click("Zatwierdź");
    EXPECT_EQ(Procedures(), "10|ICD94|23.20|1|2012-03-05; 10|ICD94|23.21|1|2012-03-05");

    // The same visit once more: both procedures are already there, so the count is 0 and no
    // duplicates appear.
    auto again = Open({kVisit});
    again.Click("zaznaczone pozycje");
    ExpectMessage("Liczba dodanych procedur ICD9: 0");
    again.Click("Zatwierdź");
}

TEST_F(DentalProcedures, WithoutARangeEveryVisitOfTheBrowseIsCompleted)
{
    // No range is clicked and nothing is selected, so the visits are taken from the browse, which
    // holds both 10 and 11.
    auto form = Open({}, BrowseStatementValue(db::Statement("SELECT id_opi FROM opieka")));
    ExpectMessage("Liczba dodanych procedur ICD9: 2");
    form.Click("Zatwierdź");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM procedury"), 2);
}
