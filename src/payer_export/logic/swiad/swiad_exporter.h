// The payer's services message SWIAD in version 3;1.2, and the base of the later SWIAD versions: each care episode
// (a visit, a hospital stay, a rescue call) is one unit of the export engine, written as one zestaw-swiadczen with
// its patient, order, stay, service and settlement positions. A later version names its own version texts and
// replaces only the element tables and writers whose elements changed.
#pragma once

#include "payer_export/logic/framework/exporter.h"
#include "payer_export/logic/swiad/row_set.h"
#include "platform/devices/payer_record_validator.h"
#include "settlement/logic/visit_reporting.h"

#include <QDate>
#include <QHash>

/// One selected care episode, as the selection found it.
struct TOpiekaWersja {
    int id_opi = 0;
    int akt_nr_wersji = 0;
    int akt_nr_wersji_rozl = 0;
    QString data_mod;
    QString data_wprow;
    /// 1 for an episode that is no longer current.
    int czy_usunieta = 0;
    /// Sent again without having changed since its last export: it gets new versions.
    bool czy_nowa_wersja = false;
    QString nr_inst_rum;
    QString id_swiadczenia_ps;
    bool czy_karta_upraw_hist = false;
    bool czy_karta_upraw_id = false;
    QString czy_gmina_teryt;

    // As they were before the run, to be put back when its file is not kept.
    int eksp_nr_wersji = 0;
    int eksp_nr_wersji_rozl = 0;
    QString nr_generacji;
    QString status_eksp;
};

/// The elements of the message, each a table of its attributes.
struct SwiadElements {
    ElementSpec zestawSwiadczen;
    ElementSpec daneZestawu;
    ElementSpec pacjent;
    ElementSpec identPacj;
    ElementSpec pacjentStat;
    ElementSpec daneOsob;
    ElementSpec adres;
    ElementSpec adresUe;
    ElementSpec adresWPolsce;
    ElementSpec uprawnienie;
    ElementSpec podmiotFin;
    ElementSpec nfzMin;
    ElementSpec instytucja;
    ElementSpec gmina;
    ElementSpec dokument;
    ElementSpec dokumUe;
    ElementSpec karta;
    ElementSpec decyzja;
    ElementSpec ekuz;
    ElementSpec certyfikat;
    ElementSpec poswiadcz;
    ElementSpec drukE;
    ElementSpec uprawDodatkowe;
    ElementSpec zlecenie;
    ElementSpec instytZlec;
    ElementSpec swdZlec;
    ElementSpec personelZlec;
    ElementSpec ratowZlec;
    ElementSpec hospitalizacja;
    ElementSpec ksiega;
    ElementSpec przyjecie;
    ElementSpec wypis;
    ElementSpec swiadczenie;
    ElementSpec zListyOczek;
    ElementSpec komOrg;
    ElementSpec personelReal;
    ElementSpec autoryzacja;
    ElementSpec przyczyna;
    ElementSpec sesja;
    ElementSpec ratownictwo;
    ElementSpec procedura;
    ElementSpec wystawioneZlecenia;
    ElementSpec pozycjaRozl;
    ElementSpec pozycjaKor;
    ElementSpec danePozRozl;
    ElementSpec oc;
    ElementSpec zgodaPlat;
    ElementSpec chemioterapia;
    ElementSpec dodDok;
    ElementSpec umiejWyk;
    ElementSpec powZeba;
    ElementSpec dializa;
    ElementSpec lek;
    ElementSpec poz;
    ElementSpec efektyProgramu;
    ElementSpec opiekaSrod;
};

class TEksportSWIAD_base : public TRN_Eksporty {
public:
    explicit TEksportSWIAD_base(int exportId);

    bool Execute(QString& fileName, ExportProgress progress) override;
    bool CanExport(const ExportProgress& progress) override;
    QString GetMessageType() const override { return "SWIAD"; }
    QString GetVersion() const override { return "3"; }
    QString GetSubVersion() const override { return "1.2"; }
    QString GetPackageExt() const override { return ".swx"; }
    QString GetMailAddressKey() const override { return "SYSTEM.NFZMail\\AdresRozl"; }
    QString DescribeField(const QString& element, const QString& attribute, const QString& context,
                          int index) const override;

    /// The most episodes that one file holds.
    static constexpr int kMaxEpisodes = 5000;

protected:
    void CreateFilterArray() override;
    QString WriteBody(const ExportParameters& parameters, int flags) override;
    void LoadUnits(int first, int count) override;
    QString WriteUnit(int unit) override;
    void MarkUnits(const std::vector<int>& units) override;
    void UndoMarks() override;
    QString UnitName(int unit) const override;
    bool ValidatesItsUnits() const override { return true; }

    virtual const SwiadElements& Elements() const;

    /// What the writers of one episode share.
    struct Episode {
        const TOpiekaWersja* version = nullptr;
        RowRef row;
        /// For the validator; ages hold the birth date as a day number between positions.
        PayerValidationRecord record;
        QDate birthDate;
        TRozpoznania diagnoses;
        bool foreignInstallation = false;
        bool entitlementWritten = false;
        bool visitEntitlementWritten = false;
        bool decisionWritten = false;
        bool procedureWritten = false;
        QString name;
        // What marking will do once the episode is kept.
        struct Stamp {
            int position;
            int version;
            // As it was, to be put back.
            QString generation;
            QString settled;
            QString year;
            QString month;
            int oldVersion;
        };
        std::vector<Stamp> stamps;
        std::vector<int> decisions;
        std::vector<int> euDocuments;
    };

    // The writers, in the order of the message. Each adds its lines to `errors` and writes on after an error, so that
    // one pass tells everything that is wrong with an episode.
    virtual void WriteZestawSwiadczen(Episode& episode, QString& errors);
    virtual void WritePacjent(Episode& episode, QString& errors);
    virtual void WriteDaneOsob(Episode& episode, const QString& typId, const QString& typOsoby, QString& errors);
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

private:
    void SelectForExport();
    void SelectForCheck(const ExportParameters& parameters);
    void TakeSelection(const db::Result& rows);
    QString BasisEntitlementId(const QString& basis) const;

    std::vector<TOpiekaWersja> episodes_;
    /// Of the internal check: 0 for all positions.
    int positionId_ = 0;
    bool repeatUnconfirmed_ = false;
    QHash<QString, int> basisNumbers_;
    QString procedureClassification_;
    QString authorizationKind_;
    bool couponForStays_ = false;

    // The batch being written.
    RowSet episodeRows_;
    RowSet positionRows_;
    RowSet procedureRows_;
    RowSet diagnosisRows_;
    RowSet decisionRows_;
    RowSet euDocumentRows_;
    RowSet issuedOrderRows_;
    QHash<int, Episode> written_;
    std::vector<int> markedUnits_;
};
