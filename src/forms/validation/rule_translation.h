// Turns a validation rule into an SQL condition on the values of the current rows.
#pragma once

#include "forms/validation/validation_rules.h"

#include <optional>

class TWalidacja;

/// True in SQL when the rule is broken. Nothing when the rule is passed over, or is already known to be kept.
std::optional<QString> RuleToSql(const ValidationRule& rule, const TWalidacja& engine);
