// Padding, removing and capitalising characters.
#pragma once

#include <QString>

enum class EmptyText { Stays, Padded };

QString PadLeftStr(const QString& text, int width, QChar pad = '0', EmptyText empty = EmptyText::Stays);
QString RemoveChars(QString text, const QString& characters);
/// True also of an empty text.
bool IsDigitsOnly(const QString& text);

/// Fixed: "z", "van", "ul." and their like get small letters, Roman numerals capitals.
enum class Particles { Capitalized, Fixed };

/// "EWA LIS-KOT" becomes "Ewa Lis-Kot".
QString CapitalizeName(const QString& text, Particles particles = Particles::Fixed);
