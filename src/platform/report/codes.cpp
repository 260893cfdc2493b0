#include "platform/report/codes.h"

#include "platform/values/error.h"

#include <zint.h>

namespace report {
namespace {

constexpr int kQrLevelM = 2;

/// The font has one character for each pair of digits: 00 to 89 from "!" on, 90 to 99 from code 161 on.
QString DigitsOfFontText(QStringView text)
{
    static const QString kHighPairsIn1250 = "ˇ˘Ł¤Ą¦§¨©Ş";
    QString digits;
    for (const QChar character : text) {
        const int high = int(kHighPairsIn1250.indexOf(character));
        const int code = character.unicode();
        const int pair = high >= 0 ? 90 + high : code > 122 ? code - 71 : code - 33;
        digits += QString::number(pair).rightJustified(2, u'0');
    }
    return digits;
}

Symbol Encode(int symbology, const QString& content)
{
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> encoder(ZBarcode_Create(), ZBarcode_Delete);
    encoder->symbology = symbology;
    encoder->input_mode = UNICODE_MODE;
    if (symbology == BARCODE_QRCODE)
        encoder->option_1 = kQrLevelM;

    const QByteArray bytes = content.toUtf8();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (ZBarcode_Encode(encoder.get(), data, int(bytes.size())) >= ZINT_ERROR)
        throw Error(QString("Nie można utworzyć kodu kreskowego: %1").arg(encoder->errtxt));

    Symbol symbol{content, encoder->width, encoder->rows, {}};
    for (int row = 0; row < symbol.rows; ++row) {
        for (int column = 0; column < symbol.columns; ++column)
            symbol.dark.push_back(encoder->encoded_data[row][column / 8] >> (column % 8) & 1);
    }
    return symbol;
}

} // namespace

std::vector<Rect> Symbol::Bars(const Rect& box) const
{
    const double width = box.width / columns;
    const double height = box.height / rows;
    std::vector<Rect> bars;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int index = row * columns + column;
            if (dark[index] && column > 0 && dark[index - 1])
                bars.back().width += width;
            else if (dark[index])
                bars.push_back({box.x + column * width, box.y + row * height, width, height});
        }
    }
    return bars;
}

Symbol EncodeBarCode(const QString& code)
{
    const bool fontText = code.startsWith(u'{') && code.endsWith(u'}');
    const QString digits = fontText ? DigitsOfFontText(QStringView(code).sliced(1).chopped(1)) : code;
    // The encoder would put a zero in front, and a reader would then see another number.
    if (digits.size() % 2 != 0)
        throw Error(QString("Kod kreskowy wymaga parzystej liczby cyfr: %1").arg(digits));
    return Encode(BARCODE_C25INTER, digits);
}

Symbol EncodeQrCode(const QString& text)
{
    return Encode(BARCODE_QRCODE, text);
}

} // namespace report
