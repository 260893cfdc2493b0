// A payment confirmation and a fiscal receipt whose connection is lost at each statement of their save in turn. The
// cashier is told the truth, the payment is stored whole or not at all, saving again stores it once, and what is
// printed comes out once.
#include "billing.h"
#include "commercial/forms/cash_desk/payment_confirmation.h"
#include "commercial/forms/cash_desk/receipt.h"
#include "commercial/package.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "support/paper/paper.h"
#include "support/screens/logged_on.h"
#include "support/statement_losses.h"

#include <iostream>

namespace {

/// The virtual printer, counting the receipts and cash documents that it prints.
class CountingPrinter : public TFiscal_Virtual {
public:
    explicit CountingPrinter(int& printed) : printed_(printed) {}
    void PrintCashDocument(const TFiscalDocument& document) override
    {
        TFiscal_Virtual::PrintCashDocument(document);
        ++printed_;
    }
    void PrintReceipt(TBill& bill) override
    {
        TFiscal_Virtual::PrintReceipt(bill);
        ++printed_;
    }

private:
    int& printed_;
};

class PaymentLosses : public DemoTest {
protected:
    PaymentLosses() { WriteSetting("ORGANIZACJA.WLACZ_PODGLAD_WYDRUKU", 'X', "0"); }

    template <class Document>
    DrivenForm<Document> Open() const
    {
        return OpenForm<Document>(
            {.keys = {{}, visit.visit, visit.patient}, .start = Op::New, .allow = Op::Refresh | Op::Edit});
    }

    /// The cashier's paper is the payer's copy alone.
    static void Type(DrivenForm<TfKomPotwierdzenieZaplaty>& form)
    {
        form.Tick("Drukuj pokwitowanie").Tick("Drukuj polecenie księgowania", false);
    }
    static void Type(DrivenForm<TfKomParagon>&) {}
    static int PapersOf(const TfKomPotwierdzenieZaplaty*) { return 1; }
    static int PapersOf(const TfKomParagon*) { return 0; }

    /// The payments of the visit, and each service with the number of the payment that settles it.
    QString Stored() const
    {
        return RowsText(R"(SELECT (SELECT string_agg(numer, ',') FROM opieka_platnosci WHERE id_opi = :0),
                                  string_agg(concat_ws(' ', u.status_platnosci_pac, p.numer), ',' ORDER BY u.id_wyk_uslugi)
                             FROM opieka_wyk_uslugi u LEFT JOIN opieka_platnosci p USING (id_platnosci)
                            WHERE u.id_opi = :0)",
                        visit.visit);
    }

    void Unpay() const
    {
        db::Execute("UPDATE opieka_wyk_uslugi SET status_platnosci_pac = 'N', id_platnosci = NULL WHERE id_opi = :0",
                    visit.visit);
        db::Execute("DELETE FROM opieka_platnosci");
    }

    int Receipts() const
    {
        return int(std::ranges::count_if(printers.jobs, [](const PrintJob& job) {
            return TextOf(job.printout).find("Pokwitowanie") != std::string::npos;
        }));
    }

    template <class Document>
    void TryEachStatement(const char* name);

    LoggedOnUser user{{TPF_Komercja}};
    FakePrinters printers;
    int fiscal = 0;
    WithFiscalPrinter device{std::make_unique<CountingPrinter>(fiscal)};
    const CommercialVisit visit{1};
};

template <class Document>
void PaymentLosses::TryEachStatement(const char* name)
{
    SCOPED_TRACE(name);
    const int papers = PapersOf(static_cast<const Document*>(nullptr));
    Unpay();
    const QString nothing = Stored();
    QStringList statements;
    QString whole;
    {
        auto form = Open<Document>();
        Type(form);
        statements = StatementsOf([&] {
            form.Press("F9");
            Settle();
        });
        ASSERT_FALSE(form.IsOpen());
        whole = Stored();
        ASSERT_NE(whole, nothing);
        std::cout << name << ": its save sends " << statements.size() << " statements:\n"
                  << statements.join('\n').toStdString() << "\n\n";
    }
    ForEachLoss(statements, [&](Loss loss, int statement) {
        Unpay();
        printers.jobs.clear();
        fiscal = 0;
        auto form = Open<Document>();
        Type(form);
        const std::size_t shown = ShownMessages().size();
        const FormSave save{.save =
                                [&] {
                                    form.Press("F9");
                                    Settle();
                                },
                            .saved = [&] { return !form.IsOpen(); },
                            .stored = [&] { return Stored(); },
                            .nothing = nothing,
                            .whole = whole};
        TrialOutcome outcome;
        ASSERT_NO_FATAL_FAILURE(TryLosing(loss, statement, save, outcome));
        EXPECT_LE(Receipts(), papers);
        if (form.IsOpen())
            ExpectSavedOnRepeat(save);
        EXPECT_EQ(Stored(), whole);
        // Where the server could not be reached to read the papers, the cashier is told that the payment is
        // stored and its papers are not.
        const bool papersLost = ShownSince(shown).contains("przed zakończeniem jego wydruków");
        EXPECT_EQ(Receipts(), papersLost ? 0 : papers) << ShownSince(shown).toStdString();
        EXPECT_EQ(fiscal, 1);
    });
}

} // namespace

TEST_F(PaymentLosses, EachStatementLostOrCutLeavesOnePaymentPrintedOnceAfterARepeat)
{
    AllowMessage("");
    visit.AddService("PORADA");
    visit.AddService("EKG");
    TryEachStatement<TfKomPotwierdzenieZaplaty>("payment confirmation");
    TryEachStatement<TfKomParagon>("receipt");
}
