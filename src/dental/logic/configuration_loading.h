// Reading the chart configuration from the chart dictionaries: once per logon, again after a dictionary was saved.
#pragma once

namespace TStom_FunDod {

enum class Progress { Shown, Silent };

/// Does nothing while the loaded configuration is valid. A failed load keeps the previous configuration and leaves it
/// invalid, so that the next caller loads again.
void LoadConfiguration(Progress progress);
/// The next load reads the tables again.
void InvalidateConfiguration();

} // namespace TStom_FunDod
