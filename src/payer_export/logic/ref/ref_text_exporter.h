// The refund bill as a text file of fixed-width columns in Windows-1250 with CR LF, for the payer's bill programs:
// the file header, the bill header, the positions with the positions they correct, and the declaration lines of a
// primary-care bill. The bill is the run's one unit; the file is kept whole or not at all.
#pragma once

#include "payer_export/logic/framework/exporter.h"
#include "payer_export/logic/ref/ref_bill.h"

class TRN_Eksp_FAKT_KS : public TRN_Eksporty {
public:
    explicit TRN_Eksp_FAKT_KS(int exportId);

    static const ExportFormat& Format();

    bool CanExport(const ExportProgress& progress) override { return bill_.CanExport(progress); }
    bool SetSourceId(const Variant& key, const QString&) override { return bill_.Load(key); }

    /// A names line and a value line grown by one column: a "-" and a blank before it unless the names line ends
    /// with "-", the name padded with "-" and the value with blanks to the larger of `width` and the name's length,
    /// both cut to it.
    static void AddColumn(QString& names, QString& values, int width, const QString& name, const QString& value);
    /// NTRN: the payer's transaction code of a bill type.
    static QString MapTransactionType(const QString& billType);

protected:
    void TakeFilters() override;
    std::optional<db::Statement> SelectUnits(const ExportParameters& parameters) override;
    QString WriteUnit(int unit) override;

private:
    RefBill bill_;
};
