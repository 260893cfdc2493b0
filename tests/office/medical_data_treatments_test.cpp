/*
 * Takes nursing orders and treatments through the tab that shows both. An order goes from W to Z
 * when it is realised, back to W when its treatment is deleted, and to N when it is marked as out
 * of date; the panel of orders folds away whenever none is waiting. A treatment done in a unit
 * with a procedure book is numbered in that book, and one outside a book is saved without a
 * number. The printout is checked against the same saved row.
 */
#include "office/forms/medical_data/treatments.h"
#include "office/prints/medical_data/treatment_print.h"
#include "platform/values/format.h"
#include "records_fixture.h"
#include "registers/logic/books.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"

#include <QAbstractButton>

class Treatments : public OfficeRecords {
protected:
    // Makes sure that unit 3 has a procedure book and adds one if it does not. The second lookup
    // is needed because the id of a new book exists only once it has been added.
    Treatments()
    {
        if (TKsiega::GetBookOfUnit(TKsiega::kProcedures, "3").isEmpty())
            AsOwner("SELECT setup.add_book('3', 'ZAB')");
        book = TKsiega::GetBookOfUnit(TKsiega::kProcedures, "3");
    }

    int AddDressingOrder()
    {
        // The ordering doctor is looked up by login inside the INSERT. If no doctor had that
        // login, the SELECT would yield nothing and there would be no order and no id to return.
        const int order = db::Scalar<int>(R"sql(
            INSERT INTO skierowanie (id_pac, kod_elecz, status, dt_wystawienia, idk_jos_kier, id_lekarza_kier)
            SELECT :0, 'SKPIE', 'W', current_date, '1', id_lekarza FROM lekarz WHERE kod_uz_dbap = :1
            RETURNING id_skier)sql",
                                          kPatient, kDoctor);
        db::Execute("INSERT INTO skier_pielegniarka (id_skier, czy_opatrunek, liczba_zabiegow, miejsce_zabiegu) "
                    "VALUES (:0, true, 3, 'G')",
                    order);
        // This text has to turn up in the editor below the kind of treatment, on a line of its
        // own.
        db::Execute("INSERT INTO skier_teksty VALUES (:0, 'ZOP', 'lewe podudzie')", order);
        return order;
    }

    // Qt calls a widget visible when its parents are visible too, so a button inside a folded
    // panel counts as out of sight although it still exists.
    static bool InSight(FormDriver& tab, const QString& button)
    {
        for (const QAbstractButton* part : tab.Widget().findChildren<QAbstractButton*>())
            if (part->text() == button)
                return part->isVisible();
        return false;
    }

    QString book;
};

TEST_F(Treatments, RealisingAnOrderNumbersTheTreatmentInTheBookAndDeletingItIssuesTheOrderAgain)
{
    const int order = AddDressingOrder();
    auto tab = OpenForm<TfDaneMedZabiegi>({.keys = {kPatient, 0, QString()}});
    ASSERT_EQ(tab.Grid(0).RowCount(), 1);
    EXPECT_EQ(tab.Grid(0).Cell("Rodzaj"), "opatrunek");

    ExpectDialog([](FormDriver& editor) {
        EXPECT_EQ(editor.Read("Rodzaj zabiegu:"), "opatrunek\r\nlewe podudzie");
        EXPECT_TRUE(editor.IsTicked("Opatrunek"));
        // Entering the unit is what finds the book and proposes the number, here 1 for the first
        // treatment in it.
        editor.Fill("Komórka org.:[2]", "ZAB");
        EXPECT_EQ(editor.Read("Numer w księdze:"), "1");
        // The question is answered with Yes, so the treatment is saved with nobody named. The
        // printout must then leave out the line for that person.
        ExpectMessage("Nie określono realizującego zabieg.", Answer::Yes);
        editor.Press("F9");
    });
    tab.Click("Zrealizuj zlecony zabieg");
    // The expected text holds the book, this year, number 1 in the book, the dressing flag as 1,
    // and -1 in id_inst_zlec.
    EXPECT_EQ(RowsText("SELECT idk_ksiegi, ksiega_rok, ksiega_nr, czy_opatrunek, id_inst_zlec FROM zabiegi"),
              Format("%s|%d|1|1|-1", book, Today().year()));
    EXPECT_EQ(RowsText("SELECT status FROM skierowanie WHERE id_skier = :0", order), "Z");
    EXPECT_FALSE(InSight(tab, "Zrealizuj zlecony zabieg")) << "the orders fold away when none is left";
    // No order is left, so the one row counted here is the new treatment.
    EXPECT_EQ(tab.Grid(0).RowCount(), 1);

    const std::string paper = TextOf(TrZabiegA5(db::Scalar<int>("SELECT id_zabiegu FROM zabiegi")).Prepare());
    EXPECT_NE(paper.find("Rodzaj: opatrunek"), std::string::npos) << paper;
    EXPECT_NE(paper.find("Wydrukował: Zielińska Anna"), std::string::npos) << paper;
    EXPECT_EQ(paper.find("Realizujący:"), std::string::npos) << "nobody was named";

    ExpectMessage("Czy na pewno usunąć zabieg?", Answer::Yes);
    tab.Click("Usuń zabieg");
    EXPECT_EQ(RowsText("SELECT status FROM skierowanie WHERE id_skier = :0", order), "W");
    EXPECT_TRUE(InSight(tab, "Zrealizuj zlecony zabieg")) << "the order is back, and its panel open";

    // Marking the restored order as out of date is another way to empty the panel. It gets N and
    // not Z, since nothing was performed.
    ExpectMessage("Czy na pewno oznaczyć zlecenie jako nieaktualne?", Answer::Yes);
    tab.Click("Oznacz zlecenie zabiegu jako nieaktualne");
    EXPECT_EQ(RowsText("SELECT status FROM skierowanie WHERE id_skier = :0", order), "N");
    EXPECT_FALSE(InSight(tab, "Zrealizuj zlecony zabieg"));
}

TEST_F(Treatments, ATreatmentOfItsOwnNeedsAKindAndOutsideABookAsksNothing)
{
    // Detaches the book from its units, so that entering ZAB brings no number and no question. The
    // saved row must have an empty idk_ksiegi.
    db::Execute("DELETE FROM ksiega_w_jos WHERE idk_ksiegi = :0", book);
    auto tab = OpenForm<TfDaneMedZabiegi>({.keys = {kPatient, 0, QString()}});
    ExpectDialog([](FormDriver& editor) {
        editor.Fill("Komórka org.:", "ZAB");
        ExpectMessage("Brak rodzaju zabiegu.");
        editor.Press("F9");
        // "Inny" counts as a kind but says nothing by itself, so the first message gives way to a
        // second one that asks for the name. Both refusals leave the editor open.
        editor.Tick("Inny:");
        ExpectMessage("Brak nazwy zabiegu.");
        editor.Press("F9");
        editor.Fill("nazwa", "Płukanie ucha").Press("F9");
    });
    tab.Click("Nowy zabieg");
    EXPECT_EQ(RowsText("SELECT nazwa, idk_ksiegi, id_skier FROM zabiegi"), "Płukanie ucha||");
}

TEST_F(Treatments, AViewOnlyTabOpensTheEditorWithoutAccept)
{
    // Written straight to the table, because the tab below is opened without the right to add.
    db::Execute("INSERT INTO zabiegi (id_pac, czy_opatrunek, data_wykonania, idk_jos) VALUES (:0, true, current_date, '3')",
                kPatient);
    auto tab = OpenForm<TfDaneMedZabiegi>({.keys = {kPatient, 0, QString()}, .allow = Op::Refresh});
    EXPECT_FALSE(tab.CanClick("Nowy zabieg"));
    ExpectDialog([](FormDriver& editor) {
        EXPECT_FALSE(editor.IsEditable("Data wykonania:"));
        editor.Press("Escape");
    });
    tab.Click("Dane zabiegu");
}
