#include "core/text/barcode_font.h"

#include "platform/values/error.h"

QString BarcEncode(const QString& digits)
{
    if (digits.size() % 2 != 0)
        throw Error("{BarcEncode} - nieprawidłowa długość łańcucha.");
    QString code = "{";
    for (qsizetype at = 0; at < digits.size(); at += 2) {
        // The font keeps the characters after "z" for the start and stop marks.
        const int pair = digits.mid(at, 2).toInt();
        code += QChar(pair + (pair + 33 > 'z' ? 71 : 33));
    }
    return code + '}';
}
