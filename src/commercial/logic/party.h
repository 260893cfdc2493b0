// Whoever is named on a bill or a cash document: the clinic, a patient or a contractor.
#pragma once

#include "patients/logic/address.h"

struct Party {
    // All are empty when there is no such record.
    static Party Clinic();
    /// Who issues the clinic's bills, where that is somebody else.
    static Party Issuer();
    static Party Patient(int patientId);
    static Party Contractor(int contractorId);
    /// The contractor, unless that is 0.
    static Party ContractorOrPatient(int contractorId, int patientId);

    /// Name, address and NIP: who paid.
    QString PayerText() const;
    /// The same with the street first: the clinic on a cash document.
    QString StampText() const;
    /// The payer's text and the contacts: the buyer on the screen.
    QString BuyerText() const;
    /// All that is known: the seller or the buyer on a bill.
    QString BillText() const;

    QString name = {};
    Address address = {};
    QString nip = {};
    QString phone = {};
    QString fax = {};
    QString email = {};
    QString regon = {};
    QString bank = {};
    QString account = {};
};
