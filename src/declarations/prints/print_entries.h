// Reads a declaration and prints its forms, telling the user why when it cannot.
#pragma once

#include <QString>

#include <vector>

namespace TDeklRapMainFun {

/// A blank form when `id` < 1 or the installation is empty.
void PrintWithdrawal(int id, const QString& installation);
/// `type` is the kind of a blank form; a declaration prints as its own kind.
void PrintDeclarationOld(int id, const QString& installation, const QString& type, bool page1, bool page2);
/// The declaration `first` on the new form; `second` and `third` (-1 for none) fill their choice sections too.
void PrintDeclarationNew(int first, int second, int third, const QString& installation, bool choices);
/// One boxed sheet for each patient in the order given, a patient given twice once, in one preview.
void PrintBoxedSheets(const std::vector<int>& patients);

} // namespace TDeklRapMainFun
