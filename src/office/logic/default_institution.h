// The institution that a referral proposes first.
#pragma once

#include <QString>

namespace TPF_Gabinet_FunDod {

/// "SZP" for hospitals, "RTR" for sanitary transport. 0 when that type has no default.
int GetDefaultInstitutionOfType(const QString& type);

} // namespace TPF_Gabinet_FunDod
