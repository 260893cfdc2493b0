/*
 * Follows a drug invoice from its header form through its lines to the printed register of a
 * month. The header is saved first, because the lines form is keyed by the id that saving gives.
 * Both forms check their data on F9 and stop at the first fault, so the tests mend one fault at a
 * time and press again. A deleted invoice is only marked, and from then on both the list and the
 * register leave it out.
 */
#include "core/activities/callable.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"
#include "settlement/forms/tools/drug_invoices.h"
#include "settlement/prints/drug_invoice_register.h"
#include "support/database.h"
#include "support/paper/paper.h"
#include "support/screens/form_driver.h"

namespace {

/// A commercial product of the payer's catalogue, in the middle of March 2012.
class DrugInvoices : public DatabaseTest {
protected:
    DrugInvoices()
    {
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "07");
        db::Execute("INSERT INTO ps_sl_prod_handl (kod_leku, nazwa, postac, ean, liczba_sztuk)"
                    " VALUES (501, 'Lekomab', 'proszek', '5909990000017', 10)");
    }

    // Writes the header straight to the table, past the form's checks, and returns its id. With T
    // in the last argument the invoice counts as struck off.
    static int StoreInvoice(const QString& number, const QString& date, const QString& deleted = "N")
    {
        return db::Scalar<int>("INSERT INTO chem_zak_faktura (nr_faktury, nip, data_wyst, usunieta)"
                               " VALUES (:0, '5260250274', CAST(:1 AS date), :2) RETURNING id_fakt",
                               number, date, deleted);
    }

    // Fixes today as 20 March 2012, which makes 21 March a date in the future.
    FixedClock clock{QDateTime({2012, 3, 20}, {10, 0})};
};

} // namespace

TEST_F(DrugInvoices, AnInvoiceWithOneLinePrintsInTheRegisterOfItsMonth)
{
    auto header = OpenForm<TfDaneFakturyLek>({.start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit});
    header.Fill("Numer faktury:", "FV/1").Fill("NIP:", "5260250274").Fill("Data wystawienia:", "2012-03-10");
    header.Press("F9");
    Settle();
    const int invoice = db::Scalar<int>("SELECT id_fakt FROM chem_zak_faktura WHERE nr_faktury = 'FV/1'");
    // The form hands the new id back as its result value, and the lines form below is opened with
    // it.
    EXPECT_EQ(header->resultValue, invoice);

    auto lines = OpenForm<TfFakturyLek_aux>({.keys = {invoice}, .allow = Op::Refresh | Op::Edit});
    lines->Master().Append();
    lines->Field("nr_poz") = 1;
    lines->Field("kod_prod_handl") = 501;
    lines->Field("ilosc_opak") = 3;
    // Three packages of the 10 pieces given in the catalogue row make 30.
    lines->Field("lb_sztuk") = 30;
    lines->Field("ilosc_subst") = 50;
    lines->Field("wartosc") = 900;
    lines.Press("F9");
    Settle();
    EXPECT_EQ(RowsText("SELECT nr_poz, kod_prod_handl, ilosc_opak, lb_sztuk, ilosc_subst, wartosc FROM chem_zak_faktura_poz"
                       " WHERE id_fakt = :0",
                       invoice),
              "1|501|3|30|50|900");

    const std::string text = TextOf(TrFakturyLek::CreateForPeriod(3, 2012, 0)->Prepare());
    EXPECT_NE(text.find("z katalogu świadczeń onkologicznych - chemioterapia"), std::string::npos);
    EXPECT_NE(text.find("Marzec 2012 r."), std::string::npos) << text;
    EXPECT_NE(text.find("FV/1"), std::string::npos);
    // The printed 150 is stored nowhere: it is 50 of the substance times 3 packages, followed by
    // the value of 900.
    EXPECT_NE(text.find("50 3 150 900,00"), std::string::npos) << text;
    // The invoice is dated 10 March, so the April register must not contain it.
    EXPECT_EQ(TextOf(TrFakturyLek::CreateForPeriod(4, 2012, 0)->Prepare()).find("FV/1"), std::string::npos);
    // The third argument picks the variant of the register; 0 and 1 are used in these tests, while
    // 3 is refused with an error.
    EXPECT_THROW(TrFakturyLek::CreateForPeriod(3, 2012, 3), Error);
}

TEST_F(DrugInvoices, TheHeaderRefusesARepeatedNumberAFutureDateAndAsksAboutAWrongNip)
{
    // The stored number is in small letters and its invoice is struck off, yet it still blocks
    // FV/7: the comparison ignores case and takes in deleted invoices.
    StoreInvoice("fv/7", "2012-01-05", "T");
    auto header = OpenForm<TfDaneFakturyLek>({.start = Op::New, .allow = Op::Refresh | Op::New | Op::Edit});
    ExpectMessage("Brak numeru faktury.");
    header.Press("F9");
    // Three faults are entered at once: a taken number, a wrong NIP and a future date. They come
    // up in that order, one for each F9. The NIP fails its checksum, as the weighted sum of its
    // first nine digits is 230, which leaves 10 modulo 11, and no single digit can match that.
    header.Fill("Numer faktury:", "FV/7").Fill("NIP:", "1234567890").Fill("Data wystawienia:", "2012-03-21");
    ExpectMessage("W systemie istnieje już faktura o podanym numerze.");
    header.Press("F9");
    header.Fill("Numer faktury:", "FV/8");
    // The NIP is a question and not a refusal: No returns to the field, while Yes goes on to the
    // date check.
    ExpectMessage("Numer NIP nie jest zgodny z obowiązującym w Polsce formatem.", Answer::No);
    header.Press("F9");
    EXPECT_TRUE(header.HasFocus("NIP:"));
    ExpectMessage("Numer NIP nie jest zgodny", Answer::Yes);
    ExpectMessage("Data wystawienia faktury nie może być datą w przyszłości.");
    header.Press("F9");
    // The one row is the invoice stored at the start, so none of the refused saves wrote anything.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM chem_zak_faktura"), 1);
}

TEST_F(DrugInvoices, LinesAreCheckedInTheirOrderAndARepeatedNumberIsShownOnItsLine)
{
    const int invoice = StoreInvoice("FV/2", "2012-03-01");
    auto lines = OpenForm<TfFakturyLek_aux>({.keys = {invoice}, .allow = Op::Refresh | Op::Edit});
    const auto add = [&](int number, const Variant& packages) {
        lines->Master().Append();
        lines->Field("nr_poz") = number;
        lines->Field("kod_prod_handl") = 501;
        lines->Field("ilosc_opak") = packages;
        lines->Field("lb_sztuk") = 1;
        lines->Field("ilosc_subst") = 0;
        lines->Field("wartosc") = 10;
    };
    add(1, 2);
    // Zero packages break the rule that the count must be positive, while a substance quantity of
    // 0 is accepted.
    add(2, 0);
    ExpectMessage("Liczba opakowań musi być dodatnia.");
    lines.Press("F9");
    // The cursor is still on the second line, so these assignments mend its packages and give it
    // the number of the first.
    lines->Field("ilosc_opak") = 1;
    lines->Field("nr_poz") = 1;
    ExpectMessage("Numery pozycji muszą być unikalne.");
    lines.Press("F9");
    // Records count from 1 here, so 2 is the line that repeats the number.
    EXPECT_EQ(lines->Master().RecNo(), 2) << "the grid stands on the second line";
    lines->Field("nr_poz") = 2;
    lines.Press("F9");
    Settle();
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM chem_zak_faktura_poz WHERE id_fakt = :0", invoice), 2);
}

TEST_F(DrugInvoices, AStruckOffInvoiceStaysButLeavesTheRegister)
{
    const int invoice = StoreInvoice("FV/3", "2012-03-02");
    db::Execute("INSERT INTO chem_zak_faktura_poz (id_fakt, nr_poz, kod_prod_handl, ilosc_opak, lb_sztuk, ilosc_subst,"
                " wartosc) VALUES (:0, 1, 501, 1, 1, 1, 1)",
                invoice);
    auto list = OpenForm<TfFakturyLek>({.allow = Op::Refresh | Op::Delete});
    EXPECT_TRUE(list->IsActivityCallEnabled(call::kDelete));
    ExpectMessage("Na pewno skasować?");
    list.Press("F8");
    Settle();
    // The header is marked T and its single line is still in the table, hence T|1.
    EXPECT_EQ(RowsText("SELECT usunieta, (SELECT count(*) FROM chem_zak_faktura_poz) FROM chem_zak_faktura"), "T|1");
    EXPECT_EQ(list.Grid().RowCount(), 0) << "only current invoices are listed at first";
    EXPECT_EQ(TextOf(TrFakturyLek::CreateForPeriod(3, 2012, 1)->Prepare()).find("FV/3"), std::string::npos);
}
