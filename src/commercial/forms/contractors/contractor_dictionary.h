// Choosing a contractor, and adding or changing one on the way.
#pragma once

inline constexpr auto kContractors = "QOLT&KOM_KONTRAHENCI";

/// After each logon.
void AttachContractorDictionary();
