// Sick notes (zwol_lekar).
#pragma once

namespace TZwolnienie {

/// The edition of the paper form: 1 or 2.
int GetFormVersion();
void MarkIssued(int note);
void MarkPrinted(int note);

} // namespace TZwolnienie
