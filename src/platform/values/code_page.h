// The 8-bit code pages in which files and devices keep Polish text.
#pragma once

#include <QByteArray>
#include <QString>

enum class CodePage { Windows1250, Latin2, Dos852 };

/// A character that the page lacks becomes "?".
QByteArray Encode(const QString& text, CodePage page = CodePage::Windows1250);
QString Decode(const QByteArray& bytes, CodePage page = CodePage::Windows1250);
