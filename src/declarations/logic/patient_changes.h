// Keeps the declarations in step with the patient register when a patient is changed or merged.
#pragma once

#include <QDate>
#include <QString>

namespace TPF_Dekl_FunDod {

struct PatientIdentity {
    QString pesel;
    QString peselStatus;
    /// Two parts are joined by "-".
    QString surname;
    QString familyName;
    /// Separated by a blank.
    QString givenNames;
    QString sex;
    QString city;
    QString street;
    QDate birthDate;

    /// From a query's row or a dataset with the columns of pacjent.
    template <class Record>
    static PatientIdentity Of(Record&& patient)
    {
        const auto text = [&](const char* column) { return patient[column].AsString(); };
        return {text("pesel"), text("status_nr_pesel"), text("nazwisko"), text("nazw_pan"),           text("imiona"),
                text("plec"),  text("miasto"),          text("ulica"),    patient["data_ur"].AsDate()};
    }
};

/// What giving a patient another identity does to the active declarations, from the mildest to the gravest.
enum class DeclarationImpact {
    None,
    /// Unexported ones are corrected in place.
    Corrected,
    /// An exported one is withdrawn and replaced, since the PESEL changes.
    ReplacedForPesel,
    /// An exported one is replaced under the same PESEL, and that can be neither cancelled nor given another date
    /// later.
    ReplacedForGood,
};

// Both compare with the patient's stored address, so call them before the patient's row is written.
DeclarationImpact CheckDeclarationsAgainstPatient(int patient, const PatientIdentity& identity);
/// Gives the number of declarations that were corrected or replaced. Without a date the old version is withdrawn on
/// the day of its signing. Raises when it cannot change them all, so that the patient's save fails with it.
int SyncDeclarationsWithPatient(int patient, const PatientIdentity& identity, QDate changedOn = {});

/// The earliest day on which all of the patient's active declarations can be withdrawn; invalid when there are none.
QDate LatestSigningDate(int patient);

/// On how many lists both patients have an active declaration. Only patients with none in common can be merged.
int CountCommonActiveDeclarations(int first, int second);
/// Withdraws the source's active declarations, renews for the target those of lists that it was never on, and hands
/// it all the rest.
void MoveDeclarationsToPatient(int source, int target);

} // namespace TPF_Dekl_FunDod
