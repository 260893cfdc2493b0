// The later versions of the services message SWIAD, each on the chain of the one before: its description is its
// predecessor's with the reads, elements and marks that changed replaced, and its class overrides only the writers
// whose rules changed. 5;2.0 and later send only the positions of contracts of the new settlement model.
#pragma once

#include "payer_export/logic/swiad/swiad_exporter.h"
#include "settlement/logic/insurance_basis.h"

class TEksportSWIAD_3_1_3 : public TEksportSWIAD_base {
public:
    explicit TEksportSWIAD_3_1_3(int exportId, const ExportFormat& format = Description());
    static const ExportFormat& Description();

protected:
    QString GetTytulUprawnienia(const Episode& episode, const RowRef& position) const override;
    QString SettlementUnits(const RowRef& position) const override;
    QString Tariff(const RowRef& position) const override;
};

class TEksportSWIAD_4_1_4 : public TEksportSWIAD_3_1_3 {
public:
    explicit TEksportSWIAD_4_1_4(int exportId, const ExportFormat& format = Description());
    static const ExportFormat& Description();

protected:
    std::optional<db::Statement> SelectUnits(const ExportParameters& parameters) override;
    void WritePacjent(Episode& episode, QString& errors) override;
    /// The patient's insurance basis on the first day of the episode, found for the whole batch at once.
    const TPodstUbezpRozl& BasisAtStart(const Episode& episode) const;
    Identity Identify(Episode& episode) const override;
    bool WantsPacjentStat(const Episode& episode) const override;
    bool BirthDateOptional(const Episode& episode) const override;
    bool WantsDaneOsob(const Episode& episode) const override;
    void WriteAddress(Episode& episode, QString& errors) override;
    void WriteBasisEntitlements(Episode& episode, QString& errors) override;
    bool WantsVisitEntitlement(const Episode& episode) const override;
    /// Whether `adres` itself is written, or only the temporary address that a foreign residence calls for.
    enum class Residence { Written, Omitted };
    /// The address of the patient or of his EU document, in the shape of this version's table.
    void WriteAdres(const QHash<QString, QString>& residence, const QHash<QString, QString>& temporary, QString& errors,
                    Residence written = Residence::Written);
    bool AddressNeeded(const Episode& episode) const;
    /// The EU document whose address the patient has: the settled positions', else that of his basis; none when
    /// not valid.
    RowRef AddressDocument(const Episode& episode) const;
    bool EntitlesByEuDocument(const Episode& episode, const RowRef& document) const override;
    bool EntitledByVisitTitle(const Episode& episode) const override;
    /// The entitlement id of a position's basis ("U", "UM" or another code); empty for a basis skipped.
    virtual QString BasisRowEntitlementId(const RowRef& entitlement, const QString& basis) const;
    QString GetTytulUprawnienia(const Episode& episode, const RowRef& position) const override;
    void WriteZlecenie(Episode& episode, QString& errors) override;
    void WriteRatownictwo(Episode& episode, QString& errors) override;
    /// The rescue team's times and codes, by attribute.
    QHash<QString, QString> RescueValues(const RowRef& row) const;
    std::vector<const ElementSpec*> WriteSwiadczenieElementV4(Episode& episode, QString& errors) override;
    /// dokum-inne-upraw or karta-polaka of a position's entitlement document.
    virtual void WriteDokumInneUpraw(Episode& episode, const RowRef& entitlement, QString& errors);
    /// The admission mode of an ambulatory swiadczenie, as this version sends it.
    virtual QString AmbulatoryMode(const QString& stored) const;

    /// Personal data are written for a newborn identified without a number.
    bool newbornData_ = false;
    /// A newborn whose insurance is not confirmed is identified through the guardian.
    bool personType_ = false;

private:
    /// Of the batch being written, by episode.
    mutable QHash<int, TPodstUbezpRozl> bases_;
};

class TEksportSWIAD_5_1_5 : public TEksportSWIAD_4_1_4 {
public:
    explicit TEksportSWIAD_5_1_5(int exportId, const ExportFormat& format = Description());
    static const ExportFormat& Description();

protected:
    Identity Identify(Episode& episode) const override;
    bool BirthDateOptional(const Episode& episode) const override;
    bool WantsDaneOsob(const Episode& episode) const override;
    void WriteAddress(Episode& episode, QString& errors) override;
    QString VisitEntitlementId(const Episode& episode) const override;
    QString BasisRowEntitlementId(const RowRef& entitlement, const QString& basis) const override;
    void WriteUprawDodatkowe(Episode& episode, QString& errors) override;
    void WriteWypis(Episode& episode, QString& errors) override;
    void WritePrzepustki(Episode& episode, QString& errors) override;
    void WriteRatownictwo(Episode& episode, QString& errors) override;
    QString AdmissionMode(const RowRef& row) const override;
    void WriteRehabilitacja(Episode& episode, QString& errors) override;
    QString AmbulatoryMode(const QString& stored) const override;
    QString ConsentKind(const RowRef& position) const override;
    /// The id of a patient known by no number: "00123-2009-NN".
    QString GeneratedId(const Episode& episode, const char* suffix) const;
};

class TEksportSWIAD_5_2_0 : public TEksportSWIAD_5_1_5 {
public:
    explicit TEksportSWIAD_5_2_0(int exportId, const ExportFormat& format = Description());
    static const ExportFormat& Description();

    bool CanExport(const ExportProgress& progress) override;

protected:
    bool SkipPosition(const RowRef& position, QString& errors) const override;
    void WritePozycjaRozl(Episode& episode, const RowRef& position, QString& errors) override;
};

class TEksportSWIAD_6_3_0 : public TEksportSWIAD_5_2_0 {
public:
    explicit TEksportSWIAD_6_3_0(int exportId, const ExportFormat& format = Description());
    static const ExportFormat& Description();

protected:
    void WriteSwiadczenie(Episode& episode, QString& errors) override;
    std::vector<const ElementSpec*> WriteSwiadczenieElementV4(Episode& episode, QString& errors) override;
    void WriteSpo(const RowRef& position, QString& errors) override;
    void WriteZgodyPlat(const RowRef& position) override;
    void WriteDokumentyDod(const RowRef& position, QString& errors) override;
};

class TEksportSWIAD_6_4_0 : public TEksportSWIAD_6_3_0 {
public:
    explicit TEksportSWIAD_6_4_0(int exportId, const ExportFormat& format = Description());
    static const ExportFormat& Description();

protected:
    QString SettlementUnits(const RowRef& position) const override;
    QString Tariff(const RowRef& position) const override;
    void WriteFakturyZakupu(const RowRef& position, QString& errors) override;
};
