/*
 * Draws one sheet of paper as two copies side by side, from values that the caller has already put
 * into the CouponSheet. Both layout functions work alike: they set the band's origin from the
 * sheet's shifts, draw the left copy, and repeat this for the right copy only when it has a number
 * or is marked to print without one. The copy functions take the side as 0 or 1, which picks both
 * the element of each per-copy array and the left or right coordinates. Positions are millimetres
 * on the paper before the shifts. Nothing is kept between calls.
 */
#include "prescriptions/prints/coupons/coupon_sheets.h"

#include "core/text/barcode_font.h"
#include "core/text/tokens.h"
#include "office/logic/barcode_texts.h"
#include "platform/values/format.h"

using namespace report;

namespace {

// Blank or all-space digits give an empty text instead of the encoding of an empty code, and
// spaces around a number never get into the bars.
QString BarcodeOf(const QString& digits)
{
    return digits.trimmed().isEmpty() ? QString() : BarcEncode(digits.trimmed());
}

/// The lines that were given, each on a line of its own.
QString JoinedLines(const std::array<QString, 10>& lines)
{
    // Blank lines are dropped and the later ones move up: "a", "", "b" prints as two lines. The
    // coupon form instead keeps each line at its own height, even when those above it are empty.
    QStringList given;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            given << line;
    return given.join('\n');
}

// For the right copy the number decides whether there is a copy at all. The left copy has no such
// test and is drawn even with an empty number.
bool RightCopyPrints(const CouponSheet& sheet)
{
    return !sheet.numbers[1].trimmed().isEmpty() || sheet.rightWithoutNumber;
}

// --- The coupon form

void CouponDate(Band& band, double top, const std::array<double, 3>& columns, const QString& date, bool mayBeX)
{
    const Style style = Times(14) | kBold;
    // The "X" stands alone in the middle column. It is accepted only where the caller allows it;
    // elsewhere it fails the length test below and nothing is printed.
    if (mayBeX && date == u"X") {
        band.Text({columns[1], top, 5.56, 6.61}, "X", style);
        return;
    }
    // An empty or incomplete date leaves its boxes blank, so a date can be left open by passing an
    // empty text.
    if (date.size() != 6)
        return;
    // Cuts the date into pairs, one for each printed box: "240315" gives "24", "03" and "15".
    for (int part = 0; part < 3; ++part)
        band.Text({columns[size_t(part)], top, 5.56, 6.61}, date.mid(part * 2, 2), style);
}

// The right copy is not the left one moved by a constant. The text starts 102.92 further right,
// the diagnosis 102.40 and the middle date box 103.98, so a position changed on one side has to be
// set for the other side separately.
void CouponCopy(Band& band, const CouponSheet& sheet, int side)
{
    const bool left = side == 0;
    const double x = left ? 12.17 : 115.09;
    const double x2 = left ? 56.62 : 159.54;
    const Style text = Times(10);
    // Seven header cells on five rows: cells 3 and 4 share the row at 25.66, and 5 and 6 the one
    // at 29.10. The first three are 88 wide; the paired ones are 44, which fits the 44.45 between
    // x and x2.
    const double headerTops[] = {15.08, 18.79, 22.23, 25.66, 25.66, 29.10, 29.10};
    const double headerLefts[] = {x, x, x, x, x2, x, x2};
    // On the right copy the first header line keeps its height and the rest sit 0.53 higher.
    for (size_t line = 0; line < sheet.header.size(); ++line)
        band.Text({headerLefts[line], headerTops[line] - (left ? 0 : (line > 0 ? 0.53 : 0)), line < 3 ? 88.0 : 44.0,
                   5.03},
                  sheet.header[line], text);
    // The description block covers the same area as the ten lines. No choice is made between them
    // here, unlike in the prescription form: whatever the sheet holds is drawn.
    const std::array<QString, 10>& lines = left ? sheet.leftLines : sheet.rightLines;
    if (!sheet.descriptions[size_t(side)].isEmpty())
        band.Wrapped({x, 45.24, 52.92, 63.76}, WithLfBreaks(sheet.descriptions[size_t(side)]), text);
    // The steps between the lines vary from 5.55 to 6.61, hence a table and not a formula.
    const double lineTops[] = {47.36, 53.45, 59.00, 65.09, 71.70, 77.79, 83.87, 89.96, 96.04, 102.13};
    for (size_t line = 0; line < lines.size(); ++line)
        band.Text({x, lineTops[line], 52.92, 4.5}, lines[line], text);
    const Style code = Times(14) | kBold;
    band.Text({x, 127.79, 12, 6.61}, sheet.serviceCodes[size_t(side)], code);
    band.Text({left ? 25.66 : 128.06, 127.79, 20, 6.61}, sheet.diagnoses[size_t(side)], code);
    const std::array<double, 3> columns =
        left ? std::array<double, 3>{12.17, 23.02, 32.28} : std::array<double, 3>{115.09, 127.00, 137.32};
    // Of the three dates only the first day, in the middle, may be "X".
    CouponDate(band, 143.14, columns, sheet.orderDates[size_t(side)], false);
    CouponDate(band, left ? 159.01 : 160.07, columns, sheet.fromDates[size_t(side)], true);
    CouponDate(band, left ? 173.30 : 174.10, columns, sheet.toDates[size_t(side)], false);
    const QString& number = sheet.numbers[size_t(side)];
    // The bars and the digits below come from the same number; when it is empty both stay empty
    // and the rest of the form still prints.
    band.BarCode({left ? 16.67 : 120.65, 187.32, 72.5, 9.5}, BarcodeOf(number), Size(36));
    band.Text({left ? 30.0 : 135.0, 197.11, 42, 5.03}, number, text | kCentre);
}

// --- The prescription form

struct Copy {
    bool left;
    double Pick(double l, double r) const { return left ? l : r; }
};

// Draws one copy in two layers. Frames and captions come first, and only for blank paper; the data
// follow at positions that do not depend on that, so they fall in the same place on a preprinted
// form. The old and the new layout share most positions and differ where oldLayout is tested.
void PrescriptionCopy(Band& band, const CouponSheet& s, const TKuponUstawienia& settings, int side)
{
    const Copy c{side == 0};
    const size_t i = size_t(side);
    const CouponSideData& data = s.sides[i];
    const Style text = Times(10);
    const bool full = s.fullPrint;

    // What the settings or missing data switch off gives its room to the content.
    const bool regonShown = !s.regon.isEmpty() && settings.PrintRegonBarcode();
    const bool licenceShown = !s.licence.isEmpty() && settings.PrintLicenceBarcode();
    // Each bar code that is not shown frees half its height. Without the REGON code that is (7.41
    // + 2.91) / 2 = 5.16, without the licence code 3.705, and with both missing the description
    // gets 73.0 + 5.16 + 3.705 = 81.865. The drug rows do not use this height; they have a fixed
    // pitch.
    const double regonRoom = regonShown ? 0 : (7.41 + 2.91) / 2;
    const double licenceRoom = licenceShown ? 0 : 7.41 / 2;
    const double contentHeight = 73.0 + regonRoom + licenceRoom;

    if (full) {
        band.Box({c.Pick(4.23, 107.69), 2.91, 97.90, 196.32}, Side::All, kHairline);
        // The right copy's provider box, rules and issue-date box are not quite the left one's, as on the paper.
        band.Box({c.Pick(4.23, 107.69), 2.91, 97.90, c.Pick(32.81, 33.60)}, Side::All, kHairline);
        // The content frame ends at 74.08 + 93.93 = 168.01, where the boxes for the dates and the
        // doctor begin.
        band.Box({c.Pick(4.23, 107.69), 74.08, 97.90, 93.93}, Side::All, kHairline);
        band.Line({c.Pick(71.70, 175.15), c.Pick(35.72, 36.25)}, {c.Pick(71.70, 175.15), c.Pick(74.08, 73.29)},
                  kHairline);
        if (s.oldLayout) {
            band.Box({c.Pick(72.23, 175.68), 49.23, 29.10, 13.0}, Side::Top | Side::Bottom, kHairline);
            band.Box({c.Pick(4.23, 107.69), 175.65, 29.9, 7.9}, Side::Top | Side::Bottom, kHairline);
        } else {
            // The entitlement box ends at 55.03 + 19.05 = 74.08, exactly on the top of the content
            // frame. Moving one edge means moving the other.
            band.Box({c.Pick(72.23, 175.68), 55.03, c.Pick(29.10, 29.63), 19.05}, Side::Top | Side::Bottom, kHairline);
            // The bottom edge, 184.15 + 15.08 = 199.23, coincides with that of the outer frame,
            // 2.91 + 196.32.
            band.Box({c.Pick(4.23, 107.69), 184.15, 30.16, 15.08}, Side::All, kHairline);
        }
        // Only the sides are drawn, because the content frame above and the realisation box below
        // already supply the horizontal edges.
        if (!s.oldLayout)
            band.Box({c.Pick(4.23, 107.69), 168.01, 30.16, c.Pick(16.14, 16.40)}, Side::Left | Side::Right, kHairline);
        const double x = c.Pick(6.09, 109.01);
        band.Text({x, 3.17, 25, 5.29}, "Recepta", Times(12) | kBold);
        band.Text({x, 30.96, 40, 4}, "Świadczeniodawca", Times(9));
        band.Text({x, 37.57, 20, 4}, "Pacjent", Times(9));
        if (s.oldLayout) {
            band.Text({c.Pick(76.72, 181.47), 44.67, 25, 4}, "Oddział NFZ", Times(9));
            band.Text({c.Pick(77.29, 181.97), 57.43}, "Uprawnienia", Times(9));
        } else {
            band.Text({c.Pick(73.82, 177.27), 37.57, 25, 4}, "Oddział NFZ", Times(9));
            band.Wrapped({c.Pick(73.29, 177.27), 55.83, 18.26, 7.41}, "Uprawnienia dodatkowe", Times(9));
        }
        if (s.oldLayout)
            band.Text({c.Pick(75.94, 180.71), 69.59}, "Ch. przewlekłe", Times(9));
        band.Text({x, 69.32, 15, 4}, "PESEL", Times(9));
        band.Text({x, 74.35, 10, 4}, s.oldLayout ? "Rp." : "Rp", Times(9));
        if (!s.oldLayout)
            band.Text({c.Pick(84.14, 188.38), 74.35}, "Odpłatność", Times(9));
        band.Text({c.Pick(77.79, 182.03), 168.01}, "Dane i podpis lekarza", Times(6));
        const double titleShift = s.oldLayout && !c.left ? 1 : 0;
        band.Text({x + titleShift, s.oldLayout ? 168.5 : 169.60, 28, 3},
                  s.oldLayout ? "Data wystawienia" : "Data wystawienia:", Times(6));
        band.Text({x + titleShift, s.oldLayout ? 175.9 : 186.00, 28, 3},
                  s.oldLayout ? "Data realizacji od dnia" : "Data realizacji \"od dnia\":", Times(6));
    }
    // The rules do not depend on fullPrint, so they can be added on a preprinted form too. The
    // vertical one at 81.49 runs between the drug texts, which end at 6.88 + 73.03 = 79.91, and
    // the payment levels.
    if (s.ruledLines && !s.oldLayout) {
        band.Line({c.Pick(4.23, 107.69), 78.3}, {c.Pick(102.13, 205.59), 78.3}, kDotted);
        band.Line({c.Pick(81.49, 185.74), 74.88}, {c.Pick(81.49, 185.74), 150.29}, kDotted);
    }
    // A solid bar across the word "Recepta" at the top of the form. A right copy without a number
    // keeps its title.
    if (s.strikeTitle && (side == 0 || !s.numbers[1].trimmed().isEmpty()))
        band.Fill({c.Pick(4.50, 107.95), 4.50, 21.17, 1.06});

    const QString& number = s.numbers[i];
    band.Text({c.Pick(48.95, 151.87), 3.17, c.Pick(48.95, 50.27), 5.29}, number, Times(12) | kBold | kRight);
    // The block may reach down only to what follows it: 8.73 + 15.8 = 24.53 stays above the REGON
    // bars at 24.87. Without them it may run to 31.48, still inside the provider's frame.
    if (settings.PrintProviderData())
        band.Wrapped({c.Pick(6.35, 109.80), 8.73, 93.93, regonShown ? 15.8 : 22.75}, WithLfBreaks(s.provider),
                     Times(settings.GetHeaderTextSize()));
    if (regonShown) {
        band.BarCode({c.Pick(55.03, 158.49), 24.87, 45.24, 7.0},
                     BarcodeOf(TPF_Gabinet_FunDod::RegonBarcodeText(s.regon)), Size(24) | kRight);
        band.Text({c.Pick(70.49, 173.94), 32.01, 29.79, 2.91}, "REGON:  " + s.regon, Times(6) | kRight);
    }
    // Only the codes "A" and "F" have a printed wording; any other annotation leaves the place
    // empty.
    if (!data.annotation.isEmpty())
        band.Text({c.Pick(47.89, 151.08), 37.57, 22.49, 4.5},
                  data.annotation == u"A" ? "pro auctore" : data.annotation == u"F" ? "pro familia" : "",
                  text | kRight);
    band.Wrapped({c.Pick(6.88, 109.80), 43.13, 63.5, 17.99}, WithLfBreaks(s.patientBlock),
                 Times(settings.GetPatientTextSize()));
    // With sideData the copy's own branch is taken even when it is empty; there is no falling back
    // to the patient's payer.
    const QString branch = s.sideData ? data.branch : s.payerBranch;
    const double boxShift = s.oldLayout ? c.Pick(4.2, 4.3) : 0;
    band.Text({c.Pick(81.49, 185.74) - 3 + boxShift, s.oldLayout ? 40 : 46.30, 16, 4.5}, branch, text | kCentre);
    band.Text({c.Pick(81.49, 185.74) - 3 + boxShift, s.oldLayout ? 52.74 : 63.24, 16, 4.5}, data.entitlement,
              text | kCentre);
    if (s.oldLayout)
        band.Text({c.Pick(85.72, 189.97) - 3, 64.82, 13, 4.5}, data.chronic, text | kCentre);
    // This text is already encoded when it arrives, so it must not go through BarcodeOf again as
    // the other codes do.
    if (!s.peselBarcode.isEmpty() && settings.PrintPeselBarcode())
        band.BarCode({c.Pick(16.14, 119.33), 61.91, 54.24, 7.0}, s.peselBarcode, Size(24) | kRight);
    band.Text({c.Pick(35.45, 138.64), 69.32, 34.92, 4.23}, s.pesel, Times(9) | kCentre);

    // The content: a description, or up to five drug rows with their payment levels.
    const double contentLeft = c.Pick(6.88, 109.80);
    const double contentWidth = c.Pick(73.03, 74.35);
    const Style data_ = Times(settings.GetDataTextSize());
    const TLekInfos& drugs = s.drugs[i];
    // Drug rows take precedence over a description, and a description over the separate lines;
    // only one of the three is printed.
    if (drugs.empty()) {
        const QString content = !s.descriptions[i].isEmpty() ? s.descriptions[i]
                                                             : JoinedLines(c.left ? s.leftLines : s.rightLines);
        band.Wrapped({contentLeft, 78.58, contentWidth, contentHeight}, WithLfBreaks(content), data_);
    } else {
        // Four rows of 18.25 and five of 14.6 both fill the same 73.0, so five drugs fit by
        // getting less height each.
        const double pitch = drugs.size() == 5 ? 14.6 : 18.25;
        double y = 78.58;
        for (size_t row = 0; row < drugs.size() && row < 5; ++row) {
            // The first row needs no rule here, as the one at 78.3 is already above it. The line
            // after the loop closes the last row, where y has moved past it.
            if (s.ruledLines && !s.oldLayout && row > 0)
                band.Line({c.Pick(4.23, 107.69), y - 0.1}, {c.Pick(102.13, 205.59), y - 0.1}, kDotted);
            band.Wrapped({contentLeft, y, contentWidth, pitch - 0.1}, WithLfBreaks(drugs[row].text), data_);
            band.Text({c.Pick(88.64, 192.88), y + (row > 0 ? 0.1 : 0), 10.58, 4.23}, drugs[row].refund,
                      Times(9) | kRight);
            y += pitch;
        }
        if (s.ruledLines && !s.oldLayout)
            band.Line({c.Pick(4.23, 107.69), y - 0.1}, {c.Pick(102.13, 205.59), y - 0.1}, kDotted);
    }

    band.BarCode({c.Pick(8.20, 112.18), 151.87, 89.96, 10.5}, BarcodeOf(number), Size(38) | kCentre);
    band.Text({c.Pick(8.20, 112.18), 162.98, 89.96, 3.97}, number, Times(8) | kCentre);
    // The licence number is added here, so the doctor's text in the sheet should come without it.
    if (settings.PrintDoctorData()) {
        QString doctor = s.doctor;
        if (!s.licence.isEmpty())
            doctor += "\r\n" + s.licence;
        band.Wrapped({c.Pick(36.25, 139.44), 171.98, 64.29, 14.55}, WithLfBreaks(doctor),
                     Times(8) | kCentre);
    }
    const bool issueShown = s.sideData && data.issued.isValid();
    const double dateShift = s.oldLayout && !c.left ? 1.6 : 0;
    // Without an issue date of its own the left copy shows the coupon's first day: "240315"
    // becomes "2024-03-15". An "X" fails the length test and leaves the place empty.
    if (issueShown)
        band.Text({c.Pick(9.26, 112.18) + dateShift, s.oldLayout ? 171.2 : 174.90, 20.90, 4.23}, FormatDate(data.issued),
                  text | kCentre);
    else if (c.left && s.fromDates[0].size() == 6)
        band.Text({9.26, 174.90, 20.90, 4.23},
                  "20" + s.fromDates[0].left(2) + "-" + s.fromDates[0].mid(2, 2) + "-" + s.fromDates[0].mid(4, 2),
                  text | kCentre);
    // Takes the room of a missing REGON code: the bars move down from 187.32 to 192.48.
    if (licenceShown)
        band.BarCode({c.Pick(36.25, 139.44), 187.32 + regonRoom, 64.29, 7.0},
                     BarcodeOf(TPF_Gabinet_FunDod::NpwzBarcodeText(s.licence)), Size(24) | kCentre);
    // The realisation date goes only with a shown issue date. When it is not valid an "X" is
    // printed, so the field is never left open beside a date of issue.
    if (issueShown)
        band.Text({c.Pick(9.26, 112.18) + dateShift, s.oldLayout ? 179.39 : 192.09, 20.90, 4.23},
                  data.realisation.isValid() ? FormatDate(data.realisation) : QString("X"), text | kCentre);
    // The new form has the REGON where the old one had its footer; the old one gives the footer more room.
    // The footer has the room of one line: the provider's name and REGON share it.
    QString footer = s.footer.isEmpty() ? QString("Wydruk własny")
                                        : WithLfBreaks(s.footer).split('\n', Qt::SkipEmptyParts).join("  ");
    if (!s.oldLayout && regonShown)
        footer = "REGON:  " + s.regon;
    band.Text({c.Pick(35.19, 138.64) - (s.oldLayout ? 30 : 0), 195.79, 66.15 + (s.oldLayout ? 30 : 0), 3.17}, footer,
              Times(6) | kCentre);

    // The coupon part of formats 3 and 4.
    if (s.format == 3 || s.format == 4) {
        // All that follows is placed relative to this line, which lies below the 203.2 of the
        // short paper. The frame ends at 206.11 + 0.53 + 82.81 = 289.45, within both A4 and the
        // 305 long sheet.
        const double top = 206.11;
        // Captions to be filled in by hand appear only on blank paper and only without visit data;
        // the visit's lines printed further down use the same area.
        const bool descriptive = full && !s.withVisitData && settings.PrintDescriptiveFields();
        if (full) {
            band.Box({c.Pick(4.23, 107.69), top + 0.53, 97.90, 82.81}, Side::All, kHairline);
            const double x = c.Pick(6.09, 109.01);
            const double box = c.Pick(15.08, 117.74);
            band.Text({x, top + 2.65, 9, 3}, "Zlecenie", Times(6)).Box({box, top + 2.65, 3.17, 3.17}, Side::All, kHairline);
            band.Text({x, top + 7.94, 9, 3}, "Recepta", Times(6)).Box({box, top + 7.94, 3.17, 3.17}, Side::All, kHairline);
            if (descriptive) {
                band.Text({x, top + 13.23, 9, 3}, "Porada", Times(6))
                    .Box({box, top + 13.23, 3.17, 3.17}, Side::All, kHairline);
                const std::pair<double, const char*> lines[] = {
                    {24.34, "Kod grupy: . . . . . . . . . . . . . . . . . . . . . . . . . . ."},
                    {30.43, "Rozpoznania ICD10: . . . . . . . . . . . . . . . . . . ."},
                    {36.51, "Procedury ICD9:  . . . . . . . . . . . . . . . . . . . . . ."},
                    {42.60, "Kod świadczenia: . . . . . . . . . . . . . . . . . . . . . ."},
                    {48.68, "Uwagi:"}};
                for (const auto& [y, caption] : lines)
                    band.Text({x, top + y, 90, 4}, caption, Times(9));
            }
        }
        band.Wrapped({c.Pick(25.40, 129.65), top + 1.59, 72.50, 17.20},
                     WithLfBreaks(s.patientBlock + (s.pesel.isEmpty() ? QString() : "\r\n" + s.pesel)),
                     Times(settings.GetPatientTextSize()));
        if (c.left && s.withVisitData && !descriptive)
            band.Wrapped({6.09, top + 20.37, 91.81, 46.04}, JoinedLines(s.extraLines), Times(8));
        band.BarCode({c.Pick(7.80, 112.10), top + 68.00, 89.96, 10.5}, BarcodeOf(number), Size(38) | kRight);
        band.Text({c.Pick(19.84, 112.10), top + 78.85, c.Pick(78.05, 89.96), 3.97}, number, Times(8) | kRight);
    }
}

} // namespace

// The margins are 0 because the drawing functions measure from the edge of the paper. Formats 3
// and 4 have the same content and differ only in paper; a format not named here gets the short
// prescription sheet.
PageSetup CouponPage(int format)
{
    if (format == 1 || format == 4)
        return {.paper = kA4, .margins = 0};
    if (format == 3)
        return {.paper = {210.08, 305}, .margins = 0};
    return {.paper = {format == 0 ? 215.9 : 210.08, 203.2}, .margins = 0};
}

// The vertical shift is common to both copies, while each has its own horizontal one. The origin
// has to be set before a copy is drawn, as the copies contain only unshifted positions.
void LayOutCouponForm(Document& document, const CouponSheet& sheet)
{
    Band& band = document.Sheet();
    const double width = document.Setup().paper.width;
    band.Origin({sheet.shiftLeft, sheet.shiftVertical, width});
    CouponCopy(band, sheet, 0);
    if (RightCopyPrints(sheet)) {
        band.Origin({sheet.shiftRight, sheet.shiftVertical, width});
        CouponCopy(band, sheet, 1);
    }
}

// Places the copies as the coupon form does. The settings are passed on because they decide which
// blocks and bar codes appear and how large the texts are.
void LayOutPrescriptionForm(Document& document, const CouponSheet& sheet, const TKuponUstawienia& settings)
{
    Band& band = document.Sheet();
    const double width = document.Setup().paper.width;
    band.Origin({sheet.shiftLeft, sheet.shiftVertical, width});
    PrescriptionCopy(band, sheet, settings, 0);
    if (RightCopyPrints(sheet)) {
        band.Origin({sheet.shiftRight, sheet.shiftVertical, width});
        PrescriptionCopy(band, sheet, settings, 1);
    }
}
