// What higher modules add to the configuration screen: a check of a device that the settings describe, and what they
// do once a setting has been saved.
#pragma once

#include "platform/values/event.h"

#include <QString>

#include <functional>
#include <vector>

struct ConfigurationCheck {
    QString caption;
    std::function<void()> run;
};

/// The screen's buttons, one for each check; a check of the same caption replaces the one before.
const std::vector<ConfigurationCheck>& ConfigurationChecks();
void AddConfigurationCheck(ConfigurationCheck check);

/// After the user has saved a setting on the configuration screen.
Broadcast<>& ConfigurationSaved();
