// What other modules ask about one patient.
#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace TPF_Pacjent_FunDod {

/// Invalid when it is not recorded.
QDate GetBirthDate(int patient);
/// "K" or "M".
QString GetSex(int patient);

/// `prefix`, which is markup, followed by the patient's name, sex, PESEL and age.
QString BuildPatientHeaderHtml(int patient, const QString& prefix = {});

/// Whether the patient has said who may be told about their health, and also who may be given their records.
bool HasCurrentAuthorisations(int patient);
/// Whether the patient is a minor or incapacitated, and the representative's name or address is missing.
bool LacksLegalRepresentative(int patient);

struct LifetimeCheck {
    bool passed = true;
    /// Empty also when there is no such patient.
    QString message = {};
};

LifetimeCheck CheckVisitDatesInLifetime(int patient, const std::vector<QDate>& dates);

} // namespace TPF_Pacjent_FunDod

namespace TUprawnieniePac {

/// Whether the patient has a document of this kind of entitlement (RECEPTA_UPRAW) that holds on `date`.
bool IsValidAtDate(int patient, const QString& kind, QDate date);

} // namespace TUprawnieniePac
