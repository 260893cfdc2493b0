/*
 * Drives the correction of a commercial bill through its dialog, the stored rows and the printed
 * paper. The fixture gives a visit two services at known prices; a test bills them with
 * visit.Bill, opens the correction from the shell or directly as a form, changes positions and
 * clicks Drukuj, which both saves and prints. Expected messages and dialogs are announced before
 * the click or opening that raises them. Further tests cover the merging of repeated services, the
 * rounding of percent discounts and a number already taken.
 */
#include "billing.h"
#include "commercial/forms/bills/bill_correction.h"
#include "commercial/logic/bill_corrections.h"
#include "commercial/package.h"
#include "commercial/prints/bill_correction.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"
#include "support/messages.h"
#include "support/paper/paper.h"
#include "support/screens/shell.h"

namespace {

class BillCorrection : public DemoTest {
protected:
    // The body runs after the member initialisers, so both services already have rows when their
    // prices are set.
    BillCorrection()
    {
        WriteSetting("ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", 'X', "0");
        Price(first, 120);
        Price(second, 50);
    }

    // Sets the unit price and the amount to pay alike, that is, a service without discount, so
    // that the sums in the tests follow from these numbers and not from the price list.
    static void Price(int service, int price)
    {
        db::Execute("UPDATE opieka_wyk_uslugi SET cena_jedn_pac = :1, oplata_pac = :1 WHERE id_wyk_uslugi = :0",
                    service, price);
    }

    // A correction is a row of the same table as the bills, told apart by id_rachunku_kor, which
    // points to the document it corrects.
    int Corrections() const
    {
        return db::Scalar<int>("SELECT count(*) FROM opieka_rachunki WHERE id_rachunku_kor IS NOT NULL");
    }

    FakePrinters printers;
    // Must stay above the two services: members are initialised in the order of declaration, and
    // both call AddService on this visit.
    CommercialVisit visit;
    const int first = visit.AddService("PORADA");
    const int second = visit.AddService("EKG");
};

} // namespace

// The bill is 120 + 50 = 170; lowering PORADA to 100 makes the correction 100 + 50 = 150.
TEST_F(BillCorrection, ACorrectionRestatesTheBillAndPrintsBeforeAndAfter)
{
    const int bill = visit.Bill({first, second});
    RunningShell shell({TPF_Komercja});
    shell.Start(4220);
    shell.Grid().Select("1/" + ThisYear());
    // Registered ahead of the click on Korekta below, which opens the dialog that this handler
    // fills in and closes by printing.
    ExpectDialog([](FormDriver& correction) {
        EXPECT_EQ(correction.Title(), "Korekta rachunku");
        EXPECT_EQ(correction.Read("do_rachunku"), "1/" + ThisYear());
        GridDriver positions = correction.Grid();
        EXPECT_EQ(positions.Column("Kod usługi"), QStringList({"EKG", "PORADA"}));
        positions.Select("PORADA").Fill("Cena jedn.", "100");
        EXPECT_EQ(positions.Cell("Wartość sprzedaży"), "100,00");
        EXPECT_EQ(correction.Read("Kwota należności:"), "150,00");
        correction.Click("Drukuj");
    });
    shell.Click("Korekta");

    const auto saved =
        db::FirstRow("SELECT id_rachunku, kwota_naleznosci FROM opieka_rachunki WHERE id_rachunku_kor = :0", bill);
    // Stops the test here when nothing was saved, because the row is dereferenced below; the check
    // on the number of jobs guards jobs[0] in the same way.
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["kwota_naleznosci"].AsString(), "150");
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].settings.copies, 2);
    // The browse stands on the new correction, and the corrected bill can no longer be corrected.
    EXPECT_EQ(shell.Grid().Cell("Wartość"), "150,00");
    // The row of 170,00 is the original bill, which now has a correction.
    shell.Grid().Select("170,00");
    EXPECT_FALSE(shell.CanClick("Korekta"));

    const report::Printout paper = TrKomKorektaRachunkuPac((*saved)["id_rachunku"].AsInt()).Prepare();
    const QString text = QString::fromStdString(TextOf(paper));
    // The two headings cut the text in two, so that the old sum has to stand in the part before
    // the correction and the new one in the part after it, each in figures and in words.
    const qsizetype before = text.indexOf("PRZED KOREKTĄ"), after = text.indexOf("PO KOREKCIE");
    ASSERT_TRUE(before >= 0 && after > before) << text.toStdString();
    EXPECT_TRUE(text.mid(before, after - before).contains("Kwota należności: 170,00")) << text.toStdString();
    EXPECT_TRUE(text.mid(before, after - before).contains("sto siedemdziesiąt")) << text.toStdString();
    EXPECT_TRUE(text.mid(after).contains("Kwota należności: 150,00")) << text.toStdString();
    EXPECT_TRUE(text.mid(after).contains("sto pięćdziesiąt")) << text.toStdString();
    EXPECT_TRUE(text.contains("Do rachunku nr 1/" + ThisYear())) << text.toStdString();
    EXPECT_TRUE(LayoutFaults(paper).isEmpty()) << LayoutFaults(paper).join("\n").toStdString();
}

// The chain is bill, then K/1, then the correction made here. K/1 has one position at 100 less
// 10%, so its rows differ from the bill's 120 and 50 and show which document the form started
// from.
TEST_F(BillCorrection, ACorrectionOfACorrectionStartsFromItsRowsAndCitesTheChain)
{
    const int bill = visit.Bill({first, second});
    const int correction = db::Scalar<int>(R"(
        INSERT INTO opieka_rachunki (id_opi, id_rachunku_kor, data_wystawienia, nr_w_roku, numer, kwota_naleznosci,
                                     kwota_zaplacona, sposob_zaplaty)
        VALUES (:0, :1, current_date, 1, 'K/1', 90, 0, 'G') RETURNING id_rachunku)",
                                           visit.visit, bill);
    // The discount is stored as a percentage and as an amount: 10% of 100 is 10, which leaves the
    // 90 entered as the sum of K/1.
    db::Execute(R"(INSERT INTO opieka_rachunek_pozycje (id_rachunku, id_uslugi, cena, krotnosc, rabat_pr, rabat_zl,
                                                        stawka_ptu)
                   SELECT :0, id_uslugi, 100, 1, 10, 10, 'G' FROM opieka_wyk_uslugi WHERE id_wyk_uslugi = :1)",
                correction, first);

    auto form = OpenForm<TfKomKorektaRachunkuPac>(
        {.keys = {{}, correction}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    EXPECT_TRUE(form.Shows("Do korekty:"));
    EXPECT_EQ(form.Read("do_rachunku"), "K/1");
    // The service name is read back from the grid, so this comparison checks the other columns and
    // not the name.
    EXPECT_EQ(form.Grid().Rows(), QStringList({"1 | PORADA | " + form.Grid().Cell("Nazwa usługi") +
                                               " | 100,00 | 10,00 | % | 1 | 90,00 | G"}));
    // Two at 100 less 10% come to 2 * 90 = 180.
    form.Grid().Fill("Ilość", "2");
    EXPECT_EQ(form.Read("Kwota należności:"), "180,00");
    form.Click("Drukuj");
    // Found by its link to K/1, since a correction of a correction points to its direct
    // predecessor and not to the first bill.
    const int second_ =
        db::Scalar<int>("SELECT id_rachunku FROM opieka_rachunki WHERE id_rachunku_kor = :0", correction);
    const std::string text = TextOf(TrKomKorektaRachunkuPac(second_).Prepare());
    EXPECT_NE(text.find("Do rachunku nr 1/" + ThisYear().toStdString()), std::string::npos) << text;
    EXPECT_NE(text.find("Z uwzględnieniem korekty nr K/1"), std::string::npos) << text;
    EXPECT_NE(text.find("10,00%"), std::string::npos) << text;
}

TEST_F(BillCorrection, ServicesListedTwiceBecomeOnePositionOrRefuseTheCorrection)
{
    const int twice = visit.AddService("PORADA");
    Price(twice, 120);
    const int bill = visit.Bill({first, second, twice});
    // Two rows of PORADA at the same 120 become one position of quantity 2 and value 240; EKG
    // comes first, so PORADA is at index 1.
    const std::vector<CorrectionPosition> positions = PositionsToCorrect(bill, false);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[1].code, "PORADA");
    EXPECT_EQ(positions[1].quantity, 2);
    EXPECT_EQ(positions[1].value, Decimal(240));

    // With one row at 120 and the other at 110, no single unit price fits both, and the positions
    // cannot be merged.
    Price(twice, 110);
    EXPECT_THROW(PositionsToCorrect(bill, false), Error);
    // Announced before the form is opened, as the refusal comes on opening and names the service
    // at fault.
    ExpectMessage("PORADA");
    auto form =
        OpenForm<TfKomKorektaRachunkuPac>({.keys = {{}, bill}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    EXPECT_EQ(Corrections(), 0);
}

TEST_F(BillCorrection, TheDialogRefusesWhatACorrectionCannotSay)
{
    const int bill = visit.Bill({first, second});
    // A bill dated tomorrow makes a correction dated today too early.
    db::Execute("UPDATE opieka_rachunki SET data_wystawienia = current_date + 1 WHERE id_rachunku = :0", bill);
    auto form =
        OpenForm<TfKomKorektaRachunkuPac>({.keys = {{}, bill}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    ExpectMessage("Data korekty nie może być wcześniejsza od daty korygowanego rachunku.");
    form.Click("Drukuj");
    // The same day as the bill is accepted, so the next refusal comes from the discount.
    form.Fill("Data korekty:", Today().addDays(1).toString("yyyy-MM-dd"));
    // EKG costs 50, so a discount of 60 in złoty exceeds the price.
    form.Grid().Select("EKG").Fill("Jedn.", "zł").Fill("Wartość", "60");
    ExpectMessage("Kwota rabatu musi być mniejsza od ceny jednostkowej.");
    form.Click("Drukuj");
    // As a percentage, 10 takes 5 off the 50, leaving 45,00. The sum due is then 120 + 45 = 165,
    // which the 500 paid below exceeds.
    form.Grid().Fill("Jedn.", "%").Fill("Wartość", "10");
    EXPECT_EQ(form.Grid().Cell("Wartość sprzedaży"), "45,00");
    form.Fill("Zapłacono:", "500");
    ExpectMessage("Kwota zapłacona nie może przekraczać kwoty należności.");
    form.Click("Drukuj");
    // After three refused clicks on Drukuj, nothing may have been saved or printed.
    EXPECT_EQ(Corrections(), 0);
    EXPECT_TRUE(printers.jobs.empty());
}

TEST(PercentDiscount, IsRoundedToTheGroszWithHalvesToEven)
{
    const auto money = [](const char* text) { return Decimal::Parse(std::string_view(text)).value(); };
    // 3.333 is no tie and rounds to the nearest. The ties follow: 0.025 goes down to 0.02 and
    // 0.035 up to 0.04, while 9.995 goes up to 10.00, each ending on an even grosz.
    EXPECT_EQ(PercentOf(money("33.33"), Decimal(10)), money("3.33"));
    EXPECT_EQ(PercentOf(money("0.25"), Decimal(10)), money("0.02"));
    EXPECT_EQ(PercentOf(money("0.35"), Decimal(10)), money("0.04"));
    EXPECT_EQ(PercentOf(money("19.99"), Decimal(50)), money("10.00"));
}

TEST_F(BillCorrection, TwoDesksOfferedOneNumberSaveOneCorrection)
{
    const int bill = visit.Bill({first, second});
    // Opened before the other row is written, so that the number it offers is still free at this
    // moment and taken by the time of the click.
    auto form =
        OpenForm<TfKomKorektaRachunkuPac>({.keys = {{}, bill}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    // Another desk saves its correction with the same number meanwhile.
    db::Execute(R"(INSERT INTO opieka_rachunki (id_opi, id_rachunku_kor, data_wystawienia, nr_w_roku, numer)
                   SELECT id_opi, id_rachunku, current_date, 1, 'K' FROM opieka_rachunki WHERE id_rachunku = :0)",
                visit.Bill({}));
    ExpectMessage("Korekta o podanym numerze już istnieje.");
    form.Click("Drukuj");
    // The one counted is the row inserted above. It corrects a separate, empty bill, so the clash
    // lies in the number and not in the bill being corrected twice.
    EXPECT_EQ(Corrections(), 1);
}
