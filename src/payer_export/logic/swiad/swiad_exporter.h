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
    /// The read "pozycje" of the positions that `condition` chooses (over `pr`, after the batch's episodes).
    static BatchRead PositionsRead(const char* condition);

    bool CanExport(const ExportProgress& progress) override;

    /// The most episodes that one file holds.
    static constexpr int kMaxEpisodes = 5000;

protected:
    std::optional<db::Statement> SelectUnits(const ExportParameters& parameters) override;
    db::Params ReadParameters() const override;
    QString WriteUnit(int unit) override;
    QString UnitName(int unit) const override;
    QString UnitErrors(int unit, const QString& errors) const override;
    void ReportTally(const UnitTally& tally) override;

    /// How ident-pacj names the patient.
    struct Identity {
        /// What the identification went by: status_nr_pesel, or "D" for a newborn, "U" for an EU patient.
        QString status;
        QString typOsoby;
        QString typId;
        QString idOsoby;
    };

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
        bool decisionWritten = false;
        Identity identity;
        QString name;
    };

    // The writers, in the order of the message: the override points of a later version. Each adds its lines to
    // `errors` and writes on after an error, so that one pass tells everything that is wrong with an episode.
    virtual void WriteZestawSwiadczen(Episode& episode, QString& errors);
    /// The start of dane-zestawu, whose attributes the version's table names.
    virtual void WriteDaneZestawu(Episode& episode, QString& errors);
    virtual void WritePacjent(Episode& episode, QString& errors);
    virtual Identity Identify(Episode& episode) const;
    /// A newborn named by the guardian's number.
    static void IdentifyByGuardian(const RowRef& row, Identity& identity);
    virtual bool WantsPacjentStat(const Episode& episode) const;
    /// Whether a missing birth date is no fault of pacjent-stat.
    virtual bool BirthDateOptional(const Episode&) const { return false; }
    virtual bool WantsDaneOsob(const Episode& episode) const;
    virtual void WriteDaneOsob(Episode& episode, QString& errors);
    virtual void WriteAddress(Episode& episode, QString& errors);
    virtual void WriteEntitlements(Episode& episode, QString& errors);
    /// Whether an EU document that the read "dokumenty_ue" gives entitles the patient of the episode.
    virtual bool EntitlesByEuDocument(const Episode&, const RowRef&) const { return true; }
    virtual void WriteUprawnienie(Episode& episode, const RowRef& decision, QString& errors);
    /// The entitlements of the positions' insurance bases.
    virtual void WriteBasisEntitlements(Episode& episode, QString& errors);
    /// The visit's own entitlement, where the positions give none.
    virtual void WriteVisitEntitlement(Episode& episode, QString& errors);
    virtual bool WantsVisitEntitlement(const Episode& episode) const;
    /// Whether the title that the dictionary gives the visit's basis entitles a patient insured nowhere.
    virtual bool EntitledByVisitTitle(const Episode&) const { return true; }
    virtual QString VisitEntitlementId(const Episode&) const { return "1"; }
    virtual void WriteUprawDodatkowe(Episode& episode, QString& errors);
    virtual void WriteZlecenie(Episode& episode, QString& errors);
    /// A column of the referral: the ordering episode's where it has one, from 3;1.3 on.
    QString Referral(const Episode& episode, const char* column) const;
    virtual void WriteHospitalizacja(Episode& episode, QString& errors);
    virtual void WriteWypis(Episode& episode, QString& errors);
    virtual QString AdmissionMode(const RowRef& row) const;
    /// The stationary rehabilitation inside przyjecie, from 5;1.5 on.
    virtual void WriteRehabilitacja(Episode&, QString&) {}
    virtual void WriteSwiadczenie(Episode& episode, QString& errors);
    /// The start of swiadczenie: the elements it opened, which the service closes in reverse.
    virtual std::vector<const ElementSpec*> WriteSwiadczenieElementV4(Episode& episode, QString& errors);
    /// The passes of a stay, inside swiadczenie.
    virtual void WritePrzepustki(Episode&, QString&) {}
    virtual void WritePersonelReal(Episode& episode, QString& errors);
    /// personel-real of one person: a licence number or a PESEL, by the kind of staff.
    void WritePersonel(const QString& staffKind, const QString& licence, const QString& personalId, QString& errors);
    virtual void WriteSesjaPsych(Episode& episode, QString& errors);
    virtual void WriteRatownictwo(Episode& episode, QString& errors);
    virtual void LoadProcedury(Episode& episode, QString& errors);
    virtual void WriteWystawioneZlecenia(Episode& episode, QString& errors);
    virtual void WritePozycjeRozl(Episode& episode, QString& errors);
    virtual void WritePozycjaRozl(Episode& episode, const RowRef& position, QString& errors);
    /// Whether a position read is left out of the file, with what that tells.
    virtual bool SkipPosition(const RowRef& position, QString& errors) const;
    virtual void WriteDanePozRozlChildren(Episode& episode, const RowRef& position, QString& errors);
    virtual QString CheckAgainstPlan(const RowRef& position) const;
    /// The first child of nfz:dane-poz-rozl, from 6;3.0 on.
    virtual void WriteSpo(const RowRef&, QString&) {}
    virtual void WriteZgodyPlat(const RowRef& position);
    virtual QString ConsentKind(const RowRef&) const { return "4"; }
    virtual void WriteDokumentyDod(const RowRef& position, QString& errors);
    /// nfz:chemioterapia of a treatment scheme's unit, as 3;1.3 writes it.
    virtual void WriteChemioterapia(const RowRef& position, QString& errors);
    /// The values of nfz:chemioterapia by attribute, and the refusal of its dose's basis.
    std::pair<QHash<QString, QString>, QString> ChemotherapyValues(const RowRef& position) const;
    /// The drug's purchase invoices inside nfz:chemioterapia, from 6;4.0 on.
    virtual void WriteFakturyZakupu(const RowRef&, QString&) {}
    /// The position's nfz:id-upraw.
    virtual QString GetTytulUprawnienia(const Episode& episode, const RowRef& position) const;
    /// The number of settlement units of a position (lb-jedn-rozlicz) and its tariff (taryfa), empty when none.
    virtual QString SettlementUnits(const RowRef& position) const;
    virtual QString Tariff(const RowRef& position) const;

    /// What a later version changes by a rule rather than by a writer of its own.
    struct Rules {
        /// The settlement specialities passed on; any other is written as none.
        QStringList specialities = {"UW1", "UW2", "UW3", "UW4", "SZ1", "WD1", "WD2"};
        /// A deleted position that goes again keeps its version.
        bool deletedKeepsVersion = false;
        /// Chemotherapy is written for a product unit of a treatment scheme, with the checks of 3;1.3.
        bool chemotherapyByScheme = false;
        /// Tooth surfaces inside nfz:umiej-wyk.
        bool toothSurfaces = true;
        /// The commune of a decision is always named by its code.
        bool communeByCode = false;
        /// The ordering unit's resort code has its part VIII (id-typ-kom-org) and its lengths checked.
        bool resortPartVIII = false;
        /// nfz:dializa refuses a missing haemoglobin value.
        bool haemoglobinRequired = true;
        /// The referral is the ordering episode's where it has one.
        bool referralOfOrderingEpisode = false;
        /// A live position that goes again keeps its version.
        bool resentKeepsVersion = false;
        /// ratownictwo follows the procedures rather than the session.
        bool rescueAfterProcedures = false;
        /// The confirmation statuses in which a deleted position no longer counts among the settled ones.
        QStringList deletedOnceTold = {"Z", "P"};
    };
    Rules rules;

    QString OwnBranch() const { return RecipientBranch(); }
    bool StartUprawnienie(const QString& entitlement, const QString& country, const QString& title, QString& errors);
    void WritePodmiotFin(const QString& branch, QString& errors);
    void WriteKarta(const Episode& episode, QString& errors);
    /// The entitlement id of a basis listed in the dictionary, or an empty text.
    QString BasisEntitlementId(const QString& basis) const;
    /// The rows of a read for the episode.
    std::vector<RowRef> Rows(const char* read, const Episode& episode) const;

private:
    db::Statement SelectForExport();
    db::Statement SelectForCheck(const ExportParameters& parameters);

protected:
    QString procedureClassification_;

private:
    /// Of the internal check: 0 for all positions.
    int positionId_ = 0;
    bool repeatUnconfirmed_ = false;
    QHash<QString, int> basisNumbers_;
    QString authorizationKind_;
    bool couponForStays_ = false;
    /// Of the episodes written, for the report of one that failed afterwards.
    QHash<int, QString> names_;
};
