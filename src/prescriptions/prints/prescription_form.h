// The classic prescription form: one prescription on prescription-size paper, printed whole on blank paper or as data
// alone over a pre-printed form. Its geometry follows the dimensions of the settings, in millimetres.
#pragma once

#include "data/db.h"
#include "forms/reports/report_base.h"
#include "office/logic/prescription_numbers.h"
#include "office/logic/print_settings.h"
#include "prescriptions/logic/drug_lines.h"

#include <QDate>

#include <memory>

/// The options of the form, read once for a run.
struct PrescriptionFormOptions {
    bool overprint = false;
    bool printDoctor = true;
    bool printProvider = true;
    bool peselBarcode = false;
    bool regonBarcode = false;
    bool npwzBarcode = false;
    bool landscape = false;
    bool newTemplate = false;
    bool ruledLines = false;
    bool footerInOverprint = false;
    bool fitPaper = false;
    int providerSize = 8;
    int patientSize = 8;
    int drugSize = 9;
    PrescriptionDimensions dimensions;

    /// `newTemplateByDefault` for the single and blank forms, which take the new template unless told otherwise.
    static PrescriptionFormOptions Read(bool newTemplateByDefault = false);
};

/// What one sheet shows. Empty texts print nothing.
struct PrescriptionSheet {
    QString provider;
    QString regon;
    QString regonBarcode;
    QString doctor;
    QString npwzBarcode;
    QString patient;
    QString pesel;
    QString peselBarcode;
    QString payer;
    QString entitlement;
    QString chronic;
    QString annotation;
    QString number;
    QDate issued;
    QDate realisation;
    bool showDates = true;
    bool strikeTitle = false;
    TLekInfos drugs;
};

/// The texts of a written prescription, loaded with what its form needs to say.
struct PrescriptionPrintData {
    int id = 0;
    int patient = 0;
    int visit = 0;
    QString cell;
    int issuer = 0;
    QString contract;
    bool withoutNumber = false;
    /// The visit's flag, or the pool's.
    bool commercial = false;
    PrescriptionSheet sheet;
};

namespace TrRecepta {

/// What the prescriptions of one print run share: the provider, the doctor and the patient, read once for the run.
class SheetCache {
public:
    SheetCache();
    ~SheetCache();
    struct Data;
    std::unique_ptr<Data> data;
};

/// Nothing when there is no such prescription. `number` is the one to print. With `cache`, what an earlier sheet of the
/// run read is not read again.
std::optional<PrescriptionSheet> LoadPrescriptionSheet(int prescription, const TNumerRecepty& number,
                                                       const PrescriptionFormOptions& options,
                                                       SheetCache* cache = nullptr);
/// The prescription's row with what its print needs; nothing when there is none.
std::optional<db::Row> LoadPrescriptionRow(int prescription);
std::optional<PrescriptionSheet> LoadPrescriptionSheet(const db::Row& prescription, const TNumerRecepty& number,
                                                       const PrescriptionFormOptions& options,
                                                       SheetCache* cache = nullptr);

/// The header of a form that belongs to no written prescription: provider, doctor and, with a patient, his data.
/// Nothing when the cell or the doctor is unknown.
std::optional<PrescriptionSheet> LoadBlankSheet(const QString& cell, int doctor, int patient, const QString& contract,
                                                const PrescriptionFormOptions& options);

/// Draws one sheet as a page of `document`.
void LayOutSheet(report::Document& document, const PrescriptionSheet& sheet, const PrescriptionFormOptions& options);

/// The paper that the options ask for.
report::PageSetup PrescriptionPage(const PrescriptionFormOptions& options);

} // namespace TrRecepta

/// One or more prescription forms, one a page.
class TrReceptaPrintout : public TqrRapBaseClear {
public:
    TrReceptaPrintout(std::vector<PrescriptionSheet> sheets, const PrescriptionFormOptions& options);

    PrinterKind GetPrinterKind() const override { return PrinterKind::Prescription; }
    report::PrinterSettings GetPrinterSettings() const override;

protected:
    void Build(report::Document& page) override;

private:
    std::vector<PrescriptionSheet> sheets_;
    PrescriptionFormOptions options_;
};
