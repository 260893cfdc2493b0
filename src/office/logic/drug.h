// A drug as it is chosen for a line of a prescription, or a stored line read back: its data from one of the drug
// sources, the details of the line, and the ways in which this doctor has prescribed it before. Members are named after the columns of lek and
// recepta_leki.
#pragma once

#include "platform/values/decimal.h"

#include <vector>

struct TLek {
    struct TUzyteDawk {
        int czestosc = 0;
        Decimal ilosc = 0;
        QString jednostka = {};

        bool operator==(const TUzyteDawk&) const = default;
    };
    struct TUzytePodanie {
        QString sposob = {};
        QString czas = {};

        bool operator==(const TUzytePodanie&) const = default;
    };

    explicit TLek(int id = 0) : id_leku(id) {}

    /// With its form and dose.
    QString FullName() const;

    /// The clinic's own or compounded drug, with both lists of earlier use. False when it is missing or deleted.
    bool LoadFromDb();
    /// By id_pharmind and id_pharm_package; the payment level follows from the patient's chronic diseases and the
    /// visit's diagnoses. False without that database or that package.
    bool LoadFromPharmindex(int patient, int visit);
    /// By id_bazyl. The level stays as it is when the drug's file cannot be read or does not list it.
    void LoadBazylRefundLevel();
    void LoadUsedDosages();
    void LoadUsedAdministrations();

    // These bring the row of a drug from an outside database up to date, or add it, and set id_leku. The row's unit is
    // taken from jedn_w_opak.
    void StoreBazylDrug();
    void StorePharmindexDrug();
    // The same, with the unit taken from jednostka. They give the row's id_leku.
    static int UpsertBazylDrug(const TLek& drug);
    static int UpsertPharmindexDrug(const TLek& drug);

    /// A drug that has been prescribed is only marked as deleted.
    static void Delete(int drug);
    static bool PatientHasChronicDrugs(int patient);
    static void ClearChronicFlag(int drug, int patient);

    /// "dwa i pięć dziesiątych"; empty outside 0.01 to 999999.99.
    static QString QuantityInWords(const Decimal& quantity);
    /// In the feminine, "jedna", "dwie"; empty outside 1 to 999999.
    static QString IntegerInWords(int number);

    // Which drug it is
    int id_leku;
    QString id_bazyl;
    QString id_pharmind;
    QString id_pharm_package;

    // The drug
    QString nazwa;
    QString postac;
    QString dawka;
    QString opakowanie;
    QString jednostka;
    int pojemnosc_opak = 0;
    /// What a compounded drug is made of.
    QString opis;
    QString nazwa_subst_czynnej;
    Decimal ilosc_subst_czynnej;
    QString jedn_subst_czynnej;
    bool czy_recepturowy = false;
    bool czy_ilosc_slownie = false;
    bool czy_osobna_rec = false;

    // The line
    int liczba_opak = 1;
    int ilosc_w_opak = 0;
    QString jedn_w_opak;
    QString ilosc_slownie;
    int dawkowanie_czestosc = 0;
    Decimal dawkowanie_ilosc;
    QString dawkowanie_jednostka;
    QString podanie_sposob;
    QString podanie_czas;
    QString zalecenia;
    QString odplatnosc = "PP";
    /// The refund holds for every registered indication, not for a disease of this patient.
    bool refundByIndication = false;
    /// Given for a chronic disease.
    bool czy_lek_typu_p = false;
    bool czy_cito = false;
    bool czy_lek_staly = false;
    bool czy_nie_zamieniac = false;

    std::vector<TUzyteDawk> usedDosages;
    std::vector<TUzytePodanie> usedAdministrations;
};

/// The drug's payment level as it is printed.
QString GetRefundLevelMnemonic(const TLek& drug);
