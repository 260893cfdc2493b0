// Telling the referring doctor that the result of a test has come (wyniki_powiadomienia). The kinds are "BLXXX" and
// "BDXXX".
#pragma once

#include <QString>

namespace TPowiadomienieWyniku {

/// Once for a result, and not when the doctor has entered it.
void NotifyReferringDoctor(int result, const QString& kind);
/// The notification goes only when its addressee reads it.
void MarkRead(int result);
bool HasUnread(const QString& kind, int patient, const QString& unit);
void DeleteForResult(int result);

} // namespace TPowiadomienieWyniku
