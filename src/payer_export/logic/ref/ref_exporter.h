// The refund bill message REF: one bill of the provider, handed over by the bill screen, is the run's one unit,
// written as its document header with the template it was made from and one pozycja for each position whose amount
// differs from the position it corrects, with the capitation lines behind a primary-care bill's positions. A faulty
// position holds back the whole bill; a header that lacks values is reported and still sent. Nothing is marked.
//
// 2.1 drops the ordinal and the capitation mark of a position and moves the values of capitation products ("PP")
// to their declaration lines, which gain the base rate; 2.2 adds the corrected template.
#pragma once

#include "payer_export/logic/framework/exporter.h"
#include "payer_export/logic/ref/ref_bill.h"

class TEksportREF_base : public TRN_Eksporty {
public:
    explicit TEksportREF_base(int exportId, const ExportFormat& format = Format20());

    static const ExportFormat& Format20();

    bool CanExport(const ExportProgress& progress) override { return bill_.CanExport(progress); }
    bool SetSourceId(const Variant& key, const QString& kind) override;

    /// Of the bill being sent: it has capitation lines.
    bool IsPrimaryCare() const { return primaryCare_; }

protected:
    void TakeFilters() override;
    std::optional<db::Statement> SelectUnits(const ExportParameters& parameters) override;
    db::Params ReadParameters() const override;
    QString WriteUnit(int unit) override;
    QString UnitErrors(int, const QString& errors) const override { return errors; }
    void ReportSelection(int count) override;
    void ReportTally(const UnitTally& tally) override;

    /// The writers of the versions; each adds its "Nie podano " texts to `errors` and writes on.
    virtual void WritePozycja(const RowRef& position, int ordinal, QString& errors);
    virtual void WriteDeklaracja(const RowRef& line, QString& errors);

    void WriteDeklaracje(const RowRef& position, QString& errors);
    /// The position's values (unless they are its declaration lines'), its declaration lines and its ends.
    void EndPozycja(const RowRef& position, bool withValues, QString& errors);
    /// SYSTEM.NFZEXP\RFX_LBOSOB: every capitation line is sent, changed or not.
    bool AllPersons() const { return allPersons_; }

private:
    /// The first bill of the chain of corrections that `bill` belongs to.
    static int GetFirstBillId(int bill);

    RefBill bill_;
    bool primaryCare_ = false;
    bool allPersons_ = false;
    int toWrite_ = 0;
    int written_ = 0;
};

class TEksportREF_2_1 : public TEksportREF_base {
public:
    explicit TEksportREF_2_1(int exportId, const ExportFormat& format = Format21()) : TEksportREF_base(exportId, format)
    {
    }
    static const ExportFormat& Format21();
    /// 2.1 with the corrected template of the bill.
    static const ExportFormat& Format22();

protected:
    void WritePozycja(const RowRef& position, int ordinal, QString& errors) override;
    void WriteDeklaracja(const RowRef& line, QString& errors) override;
};

using TEksportREF_2_2 = DescribedBy<TEksportREF_2_1, TEksportREF_2_1::Format22>;
