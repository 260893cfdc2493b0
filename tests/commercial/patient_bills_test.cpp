/*
 * Tests the list of patients' bills: its number filter, the buttons it allows for bills and
 * corrections, and the dialogs that "Dane" opens. The fixture stores bills and corrections under
 * chosen numbers before the shell starts, and the tests then find the rows by those numbers.
 * Corrections are written straight into the table, without their dialog.
 */
#include "billing.h"
#include "commercial/package.h"
#include "data/db.h"
#include "support/messages.h"
#include "support/screens/shell.h"

namespace {

class PatientBills : public DemoTest {
protected:
    /// A bill of the visit's one service, numbered as given.
    int BillNumbered(const QString& number)
    {
        // Each call adds a service of its own, so one visit can carry several bills.
        const int bill = visit.Bill({visit.AddService("PORADA")});
        // The arguments go by their numbers and not by their place in the text: :0 is the bill and
        // :1 the new number.
        db::Execute("UPDATE opieka_rachunki SET numer = :1 WHERE id_rachunku = :0", bill, number);
        return bill;
    }

    /// A correction of `bill`, stored as its dialog leaves it.
    static int CorrectionOf(int bill, const QString& number)
    {
        // The link to the corrected bill is id_rachunku_kor. The visit, date and amount are copied
        // from that bill, so it has to exist already; otherwise nothing is inserted and no id
        // comes back.
        return db::Scalar<int>(R"(
            INSERT INTO opieka_rachunki (id_opi, id_rachunku_kor, data_wystawienia, nr_w_roku, numer,
                                         kwota_naleznosci, kwota_zaplacona, sposob_zaplaty)
            SELECT id_opi, id_rachunku, data_wystawienia, 1, :1, kwota_naleznosci, 0, 'G'
              FROM opieka_rachunki WHERE id_rachunku = :0
            RETURNING id_rachunku)",
                               bill, number);
    }

    CommercialVisit visit;
};

} // namespace

TEST_F(PatientBills, TheNumberFilterTakesTheBeginningOfTheNumberInAnyCase)
{
    // "12" begins the first two numbers only; the other two contain it further on and would show
    // up if the filter searched the whole number.
    BillNumbered("12/2011");
    BillNumbered("120/2011");
    BillNumbered("1/12");
    BillNumbered("FV12/2011");
    RunningShell shell({TPF_Komercja});
    shell.Start(4220);
    shell.Fill("Nr rachunku:", "12").Press("F3");
    QStringList numbers = shell.Grid().Column("Nr rachunku");
    // Sorted because the list's own order is not under test. The slash comes before the digit 0,
    // so "12/2011" precedes "120/2011".
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({"12/2011", "120/2011"}));
    shell.Fill("Nr rachunku:", "fv").Press("F3");
    EXPECT_EQ(shell.Grid().Column("Nr rachunku"), QStringList({"FV12/2011"}));
}

TEST_F(PatientBills, ABillIsCorrectedOnceAndItsCorrectionCanBeCorrectedAgain)
{
    const int bill = BillNumbered("7/2025");
    CorrectionOf(bill, "K1/2025");
    RunningShell shell({TPF_Komercja});
    shell.Start(4220);
    const QString patient =
        db::Scalar<QString>("SELECT nazwisko || ' ' || imiona FROM pacjent WHERE id_pac = :0", visit.patient);
    // The correction is stored without a contractor, and its row names the patient as buyer just
    // as the bill's row does.
    EXPECT_EQ(shell.Grid().Column("Nabywca"), QStringList({patient, patient}));

    shell.Grid().Select("7/2025");
    EXPECT_TRUE(shell.CanClick("Dane"));
    // The bill already has a correction, so "Korekta" is off; the correction has none yet and can
    // itself be corrected.
    EXPECT_FALSE(shell.CanClick("Korekta"));
    shell.Grid().Select("K1/2025");
    EXPECT_TRUE(shell.CanClick("Korekta"));
}

TEST_F(PatientBills, DataOnABaseBillOpensTheBillReadOnly)
{
    BillNumbered("7/2025");
    RunningShell shell({TPF_Komercja});
    shell.Start(4220);
    shell.Grid().Select("7/2025");
    ExpectDialog([](FormDriver& bill) {
        EXPECT_EQ(bill.Read("Nr rachunku:"), "7/2025");
        // Being unable to edit this field is what shows that the bill was opened for reading.
        EXPECT_FALSE(bill.IsEditable("Numer w roku:"));
        bill.Click("Wyjście");
    });
    shell.Click("Dane");
}

TEST_F(PatientBills, DataOnACorrectionOpensTheCorrectionReadOnly)
{
    // The inner call stores the bill first and passes on its id.
    CorrectionOf(BillNumbered("7/2025"), "K1/2025");
    RunningShell shell({TPF_Komercja});
    shell.Start(4220);
    shell.Grid().Select("K1/2025");
    ExpectDialog([](FormDriver& correction) {
        EXPECT_EQ(correction.Title(), "Korekta rachunku");
        // The dialog shows the number of the corrected bill, reached through the stored link.
        EXPECT_EQ(correction.Read("do_rachunku"), "7/2025");
        EXPECT_FALSE(correction.CanClick("Dodaj pozycję..."));
        correction.Click("Wyjście");
    });
    shell.Click("Dane");
}
