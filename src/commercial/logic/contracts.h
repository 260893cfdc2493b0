// Commercial contracts. A base contract and each of its annexes is a version; a package lasts through all versions
// (id_pakietu) and has its own contents in each (id_upak). An invalid date is an open end.
#pragma once

#include "commercial/logic/catalogue.h"

using TPozycjaPakietuUmowy = TPozycjaPakietu;

/// A service that the beneficiaries buy at a discount.
struct TPozycjaDodPakietuUmowy {
    int id_uslugi = 0;
    QString kod = {};
    QString nazwa = {};
    /// By the price list in force today, if there is one.
    std::optional<Decimal> cena = {};
    std::optional<int> rabat_pr = {};
    std::optional<Decimal> rabat_zl = {};
};

struct TPakietUmowy {
    static std::optional<TPakietUmowy> LoadById(int packageDataId);
    static bool IsBeneficiary(int packageId, int patientId);

    int id_upak = 0;
    int id_pakietu = 0;
    int id_umowy = 0;
    QString nazwa = {};
    std::optional<Decimal> cena = {};
    std::vector<TPozycjaPakietuUmowy> services = {};
    std::vector<TPozycjaDodPakietuUmowy> additionalServices = {};
};

struct ContractPeriod {
    QDate start;
    QDate end;
    bool terminated = false;
};

struct TUmowa {
    static std::optional<TUmowa> LoadById(int id);
    /// The version of each contract that holds on the day, by number, with no more than its ids, its number and the
    /// ids and names of its packages. One without packages is left out.
    static std::vector<TUmowa> InForce(QDate date);

    /// Another base contract has the number.
    static bool NumberExists(int id, const QString& number);
    /// `id` is a version, or a base contract with all its versions.
    static bool HasVisitsInPeriod(int id, QDate from, QDate to);
    /// Among the versions other than `id`; 0 when there is none.
    static int MaxAnnexNumber(int baseId, int id);
    static std::optional<ContractPeriod> GetPeriod(int baseId);

    /// The ids of the packages that list the patient, ascending.
    static std::vector<int> GetPatientPackages(int patientId, int baseId);
    /// The first id_upak of the version that lists the patient; 0 when there is none.
    static int GetBeneficiaryPackageData(int contractId, int patientId);
    /// The base contract that comes first by number; 0 when there is none.
    static int FirstContractOfPatient(int patientId);

    /// Only an offer is deleted.
    static void Delete(int id);
    static void DeleteUnusedPackages(int baseId);
    /// The family's package of that name, whatever its letters' case; made when there is none.
    static int PackageIdentity(int baseId, const QString& name);

    int id_umowy = 0;
    int id_umowy_podst = 0;
    QString nr_umowy = {};
    int nr_aneksu = 0;
    QString nazwa = {};
    QString rodzaj = {};
    QString status = {};
    QString wariant = {};
    QDate data_podp = {};
    QDate data_pocz = {};
    QDate data_konc = {};
    QDate data_rozw = {};
    QString przyczyna_rozw = {};
    int id_kontr = 0;
    QString contractorName = {};
    QString kontr_nazwisko = {};
    QString kontr_kontakt = {};
    QString kontr_uwagi = {};
    bool kontr_czy_platnik = false;
    int id_platnika = 0;
    QString payerName = {};
    QString platnik_nazwisko = {};
    QString platnik_kontakt = {};
    QString platnik_uwagi = {};
    QString limit_okres = {};
    std::optional<Decimal> limit_wartosc = {};
    QString uwagi = {};
    std::vector<TPakietUmowy> packages = {};
};
