// Commercial contracts: their catalogue, and the window of a contract with its annexes.
#pragma once

#include "shell/activity.h"

namespace activity {
inline constexpr int kNewContract = 4102;
inline constexpr int kContract = 4103;
inline constexpr int kContractCopy = 4104;
inline constexpr int kContracts = 4150;
} // namespace activity

Activities CommercialContractActivities();
