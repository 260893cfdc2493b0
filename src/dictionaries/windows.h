// Plugs the dictionaries' windows into the registry, which lives on a floor without widgets.
#pragma once

/// Once, when the program starts: the default choosers and the editor of the standard texts.
void InstallDictionaryWindows();
