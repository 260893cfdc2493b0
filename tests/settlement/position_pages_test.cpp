/*
 * Drives the position dialog for a drug programme position: a purchase invoice line is picked in a
 * chooser, the dose fields are filled, and the accept with F9 must store both in the position's
 * row. The expected text at the end joins the invoice's tax number, its number and the line number
 * with carets.
 */
#include "positions_fixture.h"

#include "settlement/forms/positions/position_dialog.h"
#include "support/screens/form_driver.h"

// A position of a drug programme keeps the purchase invoices of the drugs given, chosen from the invoices.
TEST_F(PositionsTest, ADrugProgrammePositionKeepsTheInvoicePositionsChosenForIt)
{
    db::Execute(R"(
        INSERT INTO ps_sl_prod_handl (kod_leku, nazwa, ean) VALUES (100, 'Lek programowy', '5900000000001');
        INSERT INTO chem_zak_faktura (id_fakt, nr_faktury, nip) VALUES (1, 'FV/1/2012', '1234567890');
        INSERT INTO chem_zak_faktura_poz (id_fakt, nr_poz, kod_prod_handl, ilosc_opak, wartosc)
        VALUES (1, 1, 100, 2, 150), (1, 2, 100, 1, 75))");
    // Inserted before the unit becomes a treatment schema, so the drug data can come only from the
    // dialog.
    const int position = InsertPosition("U-NEW");
    db::Execute("UPDATE ps_sl_prod_jedn SET schem_lecz = 'T'");
    auto form = OpenForm<TfROZLRozliczenie_aux>(PositionOpening{.position = position,
                                                                .visit = kVisit,
                                                                .year = 2012,
                                                                .visitStart = QDateTime(QDate(2012, 3, 5), QTime(8, 0)),
                                                                .patient = kAnna,
                                                                .cell = "POR1"}
                                                    .For(Op::Refresh, Op::Refresh | Op::New | Op::Edit | Op::Delete));
    Settle();
    form.GoToTab("9. Faktury zakupowe");
    ExpectDialog([](FormDriver& chooser) {
        EXPECT_EQ(chooser.Grid().Column("Nr pozycji"), QStringList({"1", "2"}));
        chooser.Grid().SelectRow(1).DoubleClick();
    });
    form.Click("Dodaj pozycję faktury");
    EXPECT_EQ(form.Grid().Column("Nr faktury"), QStringList({"FV/1/2012"}));
    // What a drug programme needs besides.
    form.GoToTab("8. PL/PT/CHEM ").Fill("Dawka:", "1,5").Fill("Podane do domu:", "Nie");
    form->Field("typ_param") = "B";
    form.Press("F9");
    Settle();
    EXPECT_EQ(RowsText("SELECT fakt_zak, dawka, podane_do_domu FROM ps_rozliczenia"), "1234567890^FV/1/2012^2|1,5|N");
}
