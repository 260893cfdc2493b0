// The installation, as the payer knows it.
#pragma once

#include "data/settings/setting.h"

/// The payer's branch, such as "07".
constexpr TextSetting GetDepartmentCode{"SYSTEM.WLASCIWY_ODDZIAL_NFZ"};
constexpr TextSetting GetServiceProviderCode{"SYSTEM.KOD_SWIADCZENIODAWCY"};
constexpr TextSetting GetInstallationNumber{"SYSTEM.ID_INSTALACJI"};
/// The system's own identifier in the messages exchanged with the payer.
constexpr TextSetting GetSystemId{"SYSTEM.ID_SYSTEMU"};
/// "1" and "2" use the payer's coupons.
constexpr TextSetting GetAuthorizationKind{"SYSTEM.RODZ_AUTOR_SWIADCZ"};
/// With the payer's coupons, a hospital stay carries one too.
constexpr Switch IsStayCouponRequired{"ORGANIZACJA.WALID\\WYM\\KUPON_HOSP"};
