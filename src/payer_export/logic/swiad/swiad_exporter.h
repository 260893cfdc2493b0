// The payer's services message SWIAD in version 3;1.2, and the base of the later SWIAD versions: each care episode
// (a visit, a hospital stay, a rescue call) is one unit of the export engine, written as one zestaw-swiadczen with
// its patient, order, stay, service and settlement positions. A later version passes its own description (the 3;1.2
// one with the reads and elements it changes replaced) and overrides only the writers whose elements changed.
#pragma once

#include "payer_export/logic/framework/exporter.h"
#include "platform/devices/payer_record_validator.h"
#include "settlement/logic/visit_reporting.h"

#include <QDate>
#include <QHash>

class TEksportSWIAD_base : public TRN_Eksporty {
public:
    explicit TEksportSWIAD_base(int exportId, const ExportFormat& format = Format312());

    /// The description of 3;1.2: its filters, reads, elements and marks.
    static const ExportFormat& Format312();

    bool CanExport(const ExportProgress& progress) override;

    /// The most episodes that one file holds.
    static constexpr int kMaxEpisodes = 5000;

protected:
    std::optional<db::Statement> SelectUnits(const ExportParameters& parameters) override;
    db::Params ReadParameters() const override;
    QString WriteUnit(int unit) override;
    QString UnitName(int unit) const override;
    QString UnitErrors(int unit, const QString& errors) const override;
    void ReportSelection(int count) override;
    void ReportTally(const UnitTally& tally) override;

    /// What the writers of one episode share.
    struct Episode {
        int unit = 0;
        int id = 0;
        /// Its row of the selection, and of the read "epizody".
        RowRef selected;
        RowRef row;
        /// The versions that the file carries: an episode sent again without a change gets new ones.
        int version = 0;
        int settlementVersion = 0;
        bool newVersion = false;
        /// For the validator; ages hold the birth date as a day number between positions.
        PayerValidationRecord record;
        QDate birthDate;
        TRozpoznania diagnoses;
        bool foreignInstallation = false;
        bool entitlementWritten = false;
        bool visitEntitlementWritten = false;
        bool procedureWritten = false;
        QString name;
    };

    // The writers, in the order of the message: the override points of a later version. Each adds its lines to
    // `errors` and writes on after an error, so that one pass tells everything that is wrong with an episode.
    virtual void WriteZestawSwiadczen(Episode& episode, QString& errors);
    virtual void WritePacjent(Episode& episode, QString& errors);
    virtual void WriteDaneOsob(Episode& episode, QString& errors);
    virtual void WriteAddress(Episode& episode, QString& errors);
    virtual void WriteEntitlements(Episode& episode, QString& errors);
    virtual void WriteUprawnienie(Episode& episode, const RowRef& decision, QString& errors);
    virtual void WriteZlecenie(Episode& episode, QString& errors);
    virtual void WriteHospitalizacja(Episode& episode, QString& errors);
    virtual void WriteSwiadczenie(Episode& episode, QString& errors);
    virtual void WritePersonelReal(Episode& episode, QString& errors);
    virtual void WriteSesjaPsych(Episode& episode, QString& errors);
    virtual void WriteRatownictwo(Episode& episode, QString& errors);
    virtual void LoadProcedury(Episode& episode, QString& errors);
    virtual void WriteWystawioneZlecenia(Episode& episode, QString& errors);
    virtual void WritePozycjeRozl(Episode& episode, QString& errors);
    virtual void WritePozycjaRozl(Episode& episode, const RowRef& position, QString& errors);
    virtual void WriteDanePozRozlChildren(Episode& episode, const RowRef& position, QString& errors);
    virtual QString CheckAgainstPlan(const RowRef& position) const;

    QString OwnBranch() const { return RecipientBranch(); }
    /// The rows of a read for the episode.
    std::vector<RowRef> Rows(const char* read, const Episode& episode) const;

private:
    db::Statement SelectForExport();
    db::Statement SelectForCheck(const ExportParameters& parameters);
    QString BasisEntitlementId(const QString& basis) const;

    /// Of the internal check: 0 for all positions.
    int positionId_ = 0;
    bool repeatUnconfirmed_ = false;
    QHash<QString, int> basisNumbers_;
    QString procedureClassification_;
    QString authorizationKind_;
    bool couponForStays_ = false;
    /// Of the episodes written, for the report of one that failed afterwards.
    QHash<int, QString> names_;
};
