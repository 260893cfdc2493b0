// The cash desk's documents (a payment confirmation, a fiscal receipt, a patient's bill and a refund) whose connection
// is lost at each statement of their save in turn. The cashier is told the truth, the document is stored whole or not
// at all, saving again stores it once, and what is printed comes out once.
#include "billing.h"
#include "commercial/forms/cash_desk/patient_bill.h"
#include "commercial/forms/cash_desk/payment_confirmation.h"
#include "commercial/forms/cash_desk/receipt.h"
#include "commercial/forms/cash_desk/refund.h"
#include "commercial/package.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "support/paper/paper.h"
#include "support/screens/logged_on.h"
#include "support/statement_losses.h"

#include <iostream>
#include <type_traits>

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
    /// Both papers of the refund, for the patient as its receiver.
    static void Type(DrivenForm<TfKomZwrotPlatnosci>& form)
    {
        form.Fill("Przyczyna zwrotu:", "Wizyta odwołana")
            .Tick("Drukuj protokół anulowania sprzedaży")
            .Tick("Drukuj potwierdzenie wypłaty (KW)");
    }
    /// Paid by transfer, so that the term is remembered after the save.
    static void Type(DrivenForm<TfKomRachunekPac>& form) { form.Click("Przelew"); }

    template <class Document>
    static void Save(DrivenForm<Document>& form)
    {
        form.Press("F9");
    }
    /// The bill is saved by printing it.
    static void Save(DrivenForm<TfKomRachunekPac>& form) { form.Click("Drukuj"); }

    /// The print jobs of a save, and the documents that go through the fiscal printer.
    static int PapersOf(const TfKomPotwierdzenieZaplaty*) { return 1; }
    static int PapersOf(const TfKomParagon*) { return 0; }
    static int PapersOf(const TfKomZwrotPlatnosci*) { return 2; }
    static int PapersOf(const TfKomRachunekPac*) { return 1; }
    static int FiscalOf(const CashDocumentForm*) { return 1; }
    static int FiscalOf(const TfKomRachunekPac*) { return 0; }

    /// The payments, bills and refunds of the visit, and each service with the numbers of those that settle it.
    QString Stored() const
    {
        return RowsText(R"(SELECT (SELECT string_agg(numer, ',') FROM opieka_platnosci WHERE id_opi = :0),
                                  (SELECT string_agg(numer, ',') FROM opieka_rachunki WHERE id_opi = :0),
                                  (SELECT string_agg(numer, ',') FROM opieka_zwroty WHERE id_opi = :0),
                                  string_agg(concat_ws(' ', u.status_platnosci_pac, p.numer, r.numer, z.numer), ','
                                             ORDER BY u.id_wyk_uslugi)
                             FROM opieka_wyk_uslugi u LEFT JOIN opieka_platnosci p USING (id_platnosci)
                             LEFT JOIN opieka_rachunki r ON r.id_rachunku = u.id_rachunku_pac
                             LEFT JOIN opieka_zwroty z USING (id_zwrotu)
                            WHERE u.id_opi = :0)",
                        visit.visit);
    }

    /// The visit's services as the document finds them: unsettled, or paid for a refund.
    template <class Document>
    void Unpay() const
    {
        db::Execute("UPDATE opieka_wyk_uslugi SET status_platnosci_pac = 'N', id_platnosci = NULL, "
                    "id_rachunku_pac = NULL, id_zwrotu = NULL WHERE id_opi = :0",
                    visit.visit);
        db::Execute("DELETE FROM opieka_platnosci");
        db::Execute("DELETE FROM opieka_rachunki");
        db::Execute("DELETE FROM opieka_zwroty");
        if constexpr (std::is_same_v<Document, TfKomZwrotPlatnosci>)
            visit.Pay(db::Column<int>("SELECT id_wyk_uslugi FROM opieka_wyk_uslugi WHERE id_opi = :0", visit.visit));
    }

    int Papers() const { return int(printers.jobs.size()); }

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
    const int fiscalDocuments = FiscalOf(static_cast<const Document*>(nullptr));
    Unpay<Document>();
    const QString nothing = Stored();
    QStringList statements;
    QString whole;
    {
        auto form = Open<Document>();
        Type(form);
        statements = StatementsOf([&] {
            Save(form);
            Settle();
        });
        ASSERT_FALSE(form.IsOpen());
        whole = Stored();
        ASSERT_NE(whole, nothing);
        std::cout << name << ": its save sends " << statements.size() << " statements:\n"
                  << statements.join('\n').toStdString() << "\n\n";
    }
    ForEachLoss(statements, [&](Loss loss, int statement) {
        Unpay<Document>();
        printers.jobs.clear();
        fiscal = 0;
        auto form = Open<Document>();
        Type(form);
        const std::size_t shown = ShownMessages().size();
        const FormSave save{.save =
                                [&] {
                                    Save(form);
                                    Settle();
                                },
                            .saved = [&] { return !form.IsOpen(); },
                            .stored = [&] { return Stored(); },
                            .nothing = nothing,
                            .whole = whole};
        TrialOutcome outcome;
        ASSERT_NO_FATAL_FAILURE(TryLosing(loss, statement, save, outcome));
        EXPECT_LE(Papers(), papers);
        if (form.IsOpen()) {
            const QString again = ExpectSavedOnRepeat(save);
            // A repeat of a save that was stored says so, and stores nothing again.
            if (outcome.stored == TrialOutcome::Stored::Whole) {
                EXPECT_TRUE(again.contains("już zapisan")) << again.toStdString();
            }
        }
        EXPECT_EQ(Stored(), whole);
        // Where the server could not be reached to read the papers, the cashier is told that the document is
        // stored and its papers are not all out.
        const bool papersLost = ShownSince(shown).contains("przed zakończeniem jego wydruków");
        if (papersLost)
            EXPECT_LT(Papers(), papers) << ShownSince(shown).toStdString();
        else
            EXPECT_EQ(Papers(), papers) << ShownSince(shown).toStdString();
        EXPECT_EQ(fiscal, fiscalDocuments);
    });
}

} // namespace

TEST_F(PaymentLosses, EachStatementLostOrCutLeavesOneDocumentPrintedOnceAfterARepeat)
{
    AllowMessage("");
    visit.AddService("PORADA");
    visit.AddService("EKG");
    TryEachStatement<TfKomPotwierdzenieZaplaty>("payment confirmation");
    TryEachStatement<TfKomParagon>("receipt");
    TryEachStatement<TfKomRachunekPac>("patient's bill");
    TryEachStatement<TfKomZwrotPlatnosci>("refund");
}
