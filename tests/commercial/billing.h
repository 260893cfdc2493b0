// A commercial visit of the demo clinic and the means to settle it: the cash desk's printers, and documents of
// each kind made the short way, for the tests that read them.
#pragma once

#include "commercial/logic/fiscal/virtual_printer.h"
#include "platform/values/decimal.h"
#include "support/database.h"
#include "support/paper/fake_printers.h"
#include "support/screens/form_driver.h"

/// A printer that takes nothing: the paper has jammed.
class JammedPrinter : public TFiscal_Virtual {
public:
    void PrintReceipt(TBill&) override { throw EFiscalException("Brak papieru w drukarce fiskalnej."); }
    void PrintCashDocument(const TFiscalDocument&) override
    {
        throw EFiscalException("Brak papieru w drukarce fiskalnej.");
    }
};

/// A visit in unit 1 of patient 101, who is covered by the employer's package, or of another patient.
struct CommercialVisit {
    explicit CommercialVisit(int patientId = 101);

    /// Adds a price-list service as the settlement stores it, and returns its row.
    int AddService(const QString& code, const QString& status = "N", int quantity = 1,
                   const Decimal& discountPercent = {}) const;
    QString Status(int serviceRow) const;

    // Documents stored the short way, as their forms leave them: the services become paid, billed or refunded.
    int Pay(const std::vector<int>& serviceRows, int contractor = 0) const;
    int PayByReceipt(const std::vector<int>& serviceRows) const;
    int Refund(const std::vector<int>& serviceRows, const QString& reason) const;
    int Bill(const std::vector<int>& serviceRows, int contractor = 0) const;

    static void Settle(const std::vector<int>& serviceRows, int paymentId);

    int booking = 0;
    int visit = 0;
    int patient;
};

/// Where the fiscal printer is the virtual one, set up for this test only.
class WithFiscalPrinter {
public:
    explicit WithFiscalPrinter(std::unique_ptr<IFiscal> printer = std::make_unique<TFiscal_Virtual>());
    ~WithFiscalPrinter();
};

/// The desk's fiscal device switched on: a printer or a register of the model, on a simulator's line without parity,
/// waited for `timeout` milliseconds.
void ConnectFiscalDevice(const char* type, const char* model, const QString& line, const char* timeout);

/// The grid with a column whose title holds `title`.
GridDriver GridWithColumn(const FormDriver& form, const QString& title);

/// The demo clinic's one contractor.
int Contractor();

/// The year of today, as the numbers of documents carry it.
QString ThisYear();
