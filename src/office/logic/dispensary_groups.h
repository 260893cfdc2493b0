// The groups of patients who are kept under standing care for a kind of disease (gr_dysppac).
#pragma once

#include <QString>

namespace TGrupaDyspanseryjna {

bool HasGroup(int patient, const QString& group);
/// Does nothing when the patient is already in it.
void AddGroup(int patient, const QString& group);
void RemoveGroup(int patient, const QString& group);

/// Empty when the disease belongs to none.
QString GroupForIcd10(const QString& code);
QString GroupName(const QString& group);

} // namespace TGrupaDyspanseryjna
