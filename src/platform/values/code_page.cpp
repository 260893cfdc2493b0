/*
 * Converts between UTF-16 text and 8-bit pages through tables of 256 characters, which iconv fills
 * once, on first use. Decode indexes a table by the byte, and Encode searches it for the character
 * and takes the position found as the byte.
 */
#include "platform/values/code_page.h"

#include <iconv.h>

#include <array>

namespace {

/// The characters of the bytes 0 to 255, as the C library knows them; U+FFFD where the page has none.
QString LoadPage(const char* name)
{
    QString characters(256, QChar::ReplacementCharacter);
    const iconv_t converter = iconv_open("UTF-16LE", name);
    for (int code = 0; code < characters.size(); ++code) {
        char byte = static_cast<char>(code);
        std::array<unsigned char, 2> unit{};
        char* in = &byte;
        char* out = reinterpret_cast<char*>(unit.data());
        std::size_t inLeft = 1;
        std::size_t outLeft = unit.size();
        // A byte that iconv refuses keeps the replacement character set above.
        if (iconv(converter, &in, &inLeft, &out, &outLeft) == 0)
            characters[code] = QChar(unit[0], unit[1]);
    }
    iconv_close(converter);
    return characters;
}

const QString& CharactersOf(CodePage page)
{
    // The order must follow the CodePage enumerators, which serve as indexes.
    static const std::array pages{LoadPage("CP1250"), LoadPage("ISO-8859-2"), LoadPage("CP852")};
    return pages[static_cast<int>(page)];
}

} // namespace

QByteArray Encode(const QString& text, CodePage page)
{
    const QString& characters = CharactersOf(page);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const qsizetype code = c.unicode() < 128 ? c.unicode() : characters.indexOf(c);
        // A surrogate pair yields a single "?", since its low half is skipped. U+FFFD needs its
        // own test because the search would find it at an undefined byte.
        if (!c.isLowSurrogate())
            bytes += code < 0 || c == QChar::ReplacementCharacter ? '?' : static_cast<char>(code);
    }
    return bytes;
}

QString Decode(const QByteArray& bytes, CodePage page)
{
    const QString& characters = CharactersOf(page);
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text += characters[static_cast<unsigned char>(byte)];
    return text;
}
