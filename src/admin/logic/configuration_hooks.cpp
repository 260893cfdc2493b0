/*
 * Keeps the registered checks and the broadcast in function-local statics, so each exists from its
 * first use, whichever module comes first.
 */
#include "admin/logic/configuration_hooks.h"

namespace {

std::vector<ConfigurationCheck>& Checks()
{
    static std::vector<ConfigurationCheck> checks;
    return checks;
}

} // namespace

const std::vector<ConfigurationCheck>& ConfigurationChecks()
{
    return Checks();
}

void AddConfigurationCheck(ConfigurationCheck check)
{
    // A check that replaces another moves to the end of the list, and so does its button.
    std::erase_if(Checks(), [&](const ConfigurationCheck& kept) { return kept.caption == check.caption; });
    Checks().push_back(std::move(check));
}

Broadcast<>& ConfigurationSaved()
{
    static Broadcast<> saved;
    return saved;
}
