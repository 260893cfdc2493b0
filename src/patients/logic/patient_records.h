// Changes to the patient register that are made from code.
#pragma once

#include "data/settings/setting.h"

namespace TPF_Pacjent_FunDod {

/// Adds a patient of whom only the number is known. Gives the new id, or 0 when the number is not valid.
int InsertPatientFromPesel(const QString& pesel);

/// Copies the patient's name, PESEL, address and telephones to the patients whose guardian this one is.
void UpdateWardsData(int guardian);

/// The employer with this name and tax number, added when there is none yet.
int FindOrAddEmployer(const QString& name, const QString& nip);

inline constexpr Switch IsAdditionalIdAutonumbered{"SYSTEM.AUTONUM_ID_DOD"};

enum class Counter { Leave, Advance };

/// With Counter::Advance no other station gets the same id.
int GetFirstFreeAdditionalId(Counter counter);

} // namespace TPF_Pacjent_FunDod
