// The primary-care declarations message DEKL: the declarations of choice of one contract's lists and month, sent on
// the month's declaration report (poz_sprawozdania, rodzaj_spraw 'D'). Each declaration is a unit of the export
// engine; the report row is the run's mark, each declaration written its unit's mark, and the payer's texts of the
// declarations sent are deleted once the file is in place. 2;1.1 is the base of the chain: 3;1.2 is a whole report
// of the declarations in force on the first day of the month, 4;1.4 one list grouped under `deklaracje` and by
// staff member under `personel-dekl`, 5;1.5 the unit's technical id and a shorter surname.
#pragma once

#include "payer_export/logic/framework/exporter.h"

class TEksportDEKL_base : public TRN_Eksporty {
public:
    explicit TEksportDEKL_base(int exportId, const ExportFormat& format = Format211());

    static const ExportFormat& Format211();

    bool CanExport(const ExportProgress& progress) override;

    /// What a contract chosen in the dictionary puts into the contract's number: its number.
    static QString OnContractChosen(const TDictItem& contract);

    /// The lists in the order in which the contract assignment examines them.
    struct DeclarationList {
        const char* code;
        const char* name;
        const char* fileLetters;
        /// `id-spraw` of 4;1.4.
        const char* number;
    };
    static const std::vector<DeclarationList>& Lists();

    /// The SQL condition on `d.typ_dekl` of the lists that belong to the contract, with its codes as a bound value;
    /// false for every declaration when no list does.
    db::Statement BuildListCondition(const QString& contract) const;
    /// The day after which a month's report must go under the next month's header; 0 when it has not passed or the
    /// check is off.
    static int GetDeadlineDay(int year, int month);
    /// "C", "P", "N", "W", "CA" for the scope's index; empty for another.
    virtual QString GetScopeCode(int index) const;

protected:
    QString CheckExportParams() override;
    std::optional<db::Statement> SelectUnits(const ExportParameters& parameters) override;
    db::Params ReadParameters() const override;
    QString WriteUnit(int unit) override;
    QString UnitErrors(int unit, const QString& errors) const override;
    void WriteMessageTail() override;
    void ReportSelection(int count) override;
    void ReportTally(const UnitTally& tally) override;
    QString FileNameField(const QString& name) const override;

    /// The declarations that the run selects: `WHERE` conditions over `d`, and their order.
    virtual db::Statement SelectionConditions() const;
    virtual const char* SelectionOrder() const;
    /// The report row(s) of the month that the message rests on; fills `reportVersion_` and `reports_`.
    virtual bool ReadReport();
    virtual void WriteReportStart(QString& errors);
    /// The file name's list part.
    virtual QString ListPart() const;
    /// Whether a month without its report fails the run, rather than leaving nothing to send.
    virtual bool MissingReportFails() const { return false; }
    /// Whether the payer's texts of the declarations sent are deleted.
    virtual bool DeletesPayerTexts() const { return false; }

    // The writers of one declaration, in the order of the message; each adds its lines to `errors`.
    virtual void WriteDeclaration(const RowRef& row, QString& errors);
    virtual void WriteStaff(const RowRef& row, QString& errors);
    virtual void WritePatientId(const RowRef& row, QString& errors);
    virtual bool NeedsPatientStat(const RowRef& row) const;
    void WritePersonalData(const RowRef& row, QString& errors);
    /// Of the declaration when it is withdrawn (its patient's when that one fails), else of the patient.
    void WriteAddress(const RowRef& row, QString& errors);
    QString CheckAddress(const RowRef& row, const char* const columns[6]) const;
    void WriteSchoolMedicine(const RowRef& row, QString& errors);
    void WriteAdditionalData(const RowRef& row, QString& errors);
    /// The school-medicine category of the declaration and the categories that the version accepts.
    virtual QString SchoolCategory(const RowRef& row) const;
    virtual QStringList SchoolCategories() const;

    /// "0000000" and "00000000000" stand for no number.
    static QString Pesel(const RowRef& row, const char* column);
    RowRef Declaration(int unit) const;

    bool noReport_ = false;
    int monthNumber_ = 0;
    QString reportVersion_;
    QString category_;
    std::vector<int> reports_;
};

class TEksportDEKL_3_1_2 : public TEksportDEKL_base {
public:
    explicit TEksportDEKL_3_1_2(int exportId, const ExportFormat& format = Format312());
    static const ExportFormat& Format312();

    QString GetScopeCode(int) const override { return "CA"; }

protected:
    bool DeletesPayerTexts() const override { return true; }
    db::Statement SelectionConditions() const override;
    const char* SelectionOrder() const override;
    bool ReadReport() override;
    void WriteReportStart(QString& errors) override;
    /// In force on the first day of the month: `:0` is that day.
    static db::Statement InForce(const QString& firstDay);
    QString FirstDay() const;
};

class TEksportDEKL_4_1_4 : public TEksportDEKL_3_1_2 {
public:
    explicit TEksportDEKL_4_1_4(int exportId, const ExportFormat& format = Format414());
    static const ExportFormat& Format414();
    /// 4;1.4 with the unit's technical id and a shorter surname, run by the same class.
    static const ExportFormat& Format515();

    bool CanExport(const ExportProgress& progress) override;

protected:
    db::Statement SelectionConditions() const override;
    const char* SelectionOrder() const override;
    bool ReadReport() override;
    void WriteReportStart(QString& errors) override;
    QString ListPart() const override;
    bool MissingReportFails() const override { return true; }

    /// The staff member is the group around the declaration.
    void WriteStaff(const RowRef&, QString&) override {}
    void WritePatientId(const RowRef& row, QString& errors) override;
    bool NeedsPatientStat(const RowRef& row) const override;
    QString SchoolCategory(const RowRef& row) const override;
    QStringList SchoolCategories() const override;

    QString List() const;
};

using TEksportDEKL_5_1_5 = DescribedBy<TEksportDEKL_4_1_4, TEksportDEKL_4_1_4::Format515>;
