// A visit's entry in the admission book (ks_amb).
#pragma once

#include <QString>

namespace TPF_Gabinet_FunDod {

inline constexpr int kNextBookNumber = 0;

void AddAdmissionBookEntry(int visit, const QString& book, int number, int year);
/// The number is not released.
void DeleteAdmissionBookEntry(int visit);

} // namespace TPF_Gabinet_FunDod
