// What every printed referral says about who issues it and for whom: the provider, its cell, the referring doctor
// and the patient, read in one statement, and the texts composed from them.
#pragma once

#include "platform/postgres/result.h"

#include <QString>

#include <optional>

struct ReferralHeader {
    /// An id without a row gives an empty header, whose fields read as null.
    static ReferralHeader Load(int referral);

    Variant operator[](const char* column) const { return row ? (*row)[column] : Variant(); }
    QString Text(const char* column) const { return (*this)[column].AsString(); }

    std::optional<db::Row> row;

    /// The provider's address, codes and contract, one to a line.
    QString swiad_dane;
    /// The doctor's name, groups, specialities and licence number.
    QString lekarz_dane;
    QString pac_wiek;
    QString pac_nr_ident_matki;
    QString pac_dane_przedst;
    /// The coupon for the bar-code font; empty unless coupons authorise the services.
    QString skier_kod_kres_kuponu;
    bool pac_czy_dane_matki = false;
    bool pac_czy_dane_przedst = false;
};

namespace TPF_Skierowania_FunDod {

/// The parts of the provider block, each empty when it has nothing to say.
struct ProviderFacts {
    QString cellAddress, cellPhone, institutionAddress, institutionPhone;
    QString regon, registerNumber, code1, code5, unitName, code7, cellName, code8, code8Name, contract;
};
QString ComposeProviderBlock(const ProviderFacts& facts, bool printRegon, bool printCode8);

struct DoctorFacts {
    QString surname, firstName, groups, specialities, licence;
};
QString ComposeDoctorBlock(const DoctorFacts& facts);

} // namespace TPF_Skierowania_FunDod
