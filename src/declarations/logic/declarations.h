// The life of a declaration, by which a patient chooses a primary-care doctor, nurse or midwife.
//
// Until it is exported to the payer a declaration is corrected in place. From then on a change withdraws it and makes
// a new version. Only the declarations of this installation are changed; every routine is all or nothing.
#pragma once

#include <QDate>
#include <QStringList>

#include "data/settings/setting.h"
#include "platform/values/variant.h"

#include <optional>
#include <vector>

/// The facility that takes a declaration is asked for and checked.
inline constexpr Switch IsFacilityValidated{"ORGANIZACJA.WALID\\POZ\\PLAC"};

/// poz_deklaracja.st_deklar; the dictionary POZ_ST_DEKL has further reasons of withdrawal.
namespace DeclarationStatus {
inline constexpr auto kActive = "0";
inline constexpr auto kReplaced = "1";
inline constexpr auto kPatientMerged = "3";
inline constexpr auto kIdentityChanged = "6";
} // namespace DeclarationStatus

namespace TPF_Dekl_FunDod {

QString OwnInstallation();
/// For binding as `= ANY(:0)`.
Variant ToList(const std::vector<int>& ids);

/// Whatever its installation and status. Without a date, today.
bool HasDeclarationOnDate(int patient, QDate date = {});
int CountDeclarationsWithStatus(int patient, const QString& status);
int GetDeclarationPatient(int declaration);

struct DeclarationOnList {
    int id;
    bool isActive;
};

/// The patient's active declaration on that list, or else a withdrawn one.
std::optional<DeclarationOnList> FindDeclarationOfType(int patient, const QString& list);

/// What a new version has in place of the old one's values.
struct VersionChanges {
    QDate signedOn = {};
    std::optional<int> patient = {};
    std::optional<int> staff = {};
    std::optional<int> submittedBy = {};
    QString list = {};
};

/// An active, unexported copy with the patient's present personal data. Gives its id, or 0 when there is nothing to
/// copy.
int CreateDeclarationVersion(int declaration, const VersionChanges& changes = {});

/// Withdraws an active declaration, without a date on the day of its signing, and freezes the addresses with it.
/// False, and nothing changes, when it is not active or was signed after that date.
bool ChangeDeclarationStatus(int declaration, QDate withdrawnOn, const QString& status);

/// The same for many at once: gives those that it withdrew, in no particular order.
std::vector<int> WithdrawDeclarations(const std::vector<int>& declarations, QDate withdrawnOn, const QString& status);

/// False when it has been exported.
bool DeleteUnexportedDeclaration(int declaration);
/// Gives those that it deleted.
std::vector<int> DeleteUnexportedDeclarations(const std::vector<int>& declarations);

/// The contracts for primary care that the settings name.
QStringList GetPozContractNumbers();

// Which lists a profession can be chosen for, and the reverse; to be bound as `= ANY(:0)`.
QStringList ProfessionCodeToListTypes(const QString& profession);
QStringList StaffKindToProfessionCodes(const QString& list);

} // namespace TPF_Dekl_FunDod
