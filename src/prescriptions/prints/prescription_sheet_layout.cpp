// The prescription form as it is printed: its page, and the four sections of a sheet, in millimetres.
#include "prescriptions/prints/prescription_form.h"

#include "core/text/barcode_font.h"
#include "core/text/tokens.h"
#include "data/settings/setting.h"
#include "platform/values/format.h"

using namespace report;

namespace {

constexpr TextSetting GetPrinter{"SYSTEM.DRUKARKA\\RECEPTY", "US"};
// With the default of 0, or any value not above it, GetPrinterSettings leaves the tray unset.
constexpr NumberSetting GetPrinterBin{"SYSTEM.DRUKARKA_ZAS\\RECEPTY", "US", 0};

// Measured back from the right edge: the payment level fills A - 12.58 to A - 2, the vertical rule
// stands at A - 14.58 and the drug text ends at A - 16.08. Widening this column narrows the drug
// text by as much.
constexpr double kRefundWidth = 10.58;

/// What the sections of a sheet draw with: the sheet's band, its measures, and the printed frame, which an
/// overprinted form already has.
struct SheetPen {
    // The pen only borrows the band, the sheet and the options, so it must not outlive the
    // LayOutSheet call that builds it.
    Band& band;
    const PrescriptionSheet& sheet;
    const PrescriptionFormOptions& options;
    /// The widths of the sheet and of its narrow left part.
    double A, P;
    /// The heights of the four sections, and of the whole.
    double S1, S2, S3, S4, H;
    bool frame;
    bool oldTemplate;

    // For fixed wording that a pre-printed form already carries. Data goes straight to the band
    // instead, so that it appears in both modes.
    void Caption(At at, const QString& text, const Style& style = Arial(6)) const
    {
        if (frame)
            band.Text(at, text, style);
    }
    void Rule(At from, At to) const
    {
        if (frame)
            band.Line(from, to, kHairline);
    }
};

/// The provider, with the number and the REGON.
void ProviderSection(const SheetPen& pen)
{
    Band& b = pen.band;
    const PrescriptionSheet& s = pen.sheet;
    const PrescriptionFormOptions& o = pen.options;
    const double A = pen.A;
    const double S1 = pen.S1;
    const double H = pen.H;
    const bool frame = pen.frame;

    if (frame)
        b.Box({0, 0, A, H}, Side::All, kHairline);
    const Style title = Arial(10) | kBold;
    // Measured even when the title itself is not printed, because the number starts 1 mm to the
    // right of it and must land in the same place on a pre-printed form.
    const double titleWidth = b.WidthOf("Recepta", title);
    pen.Caption({0.5, 0.5, titleWidth, 4.35}, "Recepta", title);
    // Drawn outside the frame check, so an overprint also strikes the title that the paper already
    // has.
    if (s.strikeTitle)
        b.Fill({0.76, 2.65, 14.36, 1.13});
    const double numberLeft = 0.5 + titleWidth + 1;
    b.Text({numberLeft, 0.5, A - numberLeft - 0.5, 5.29}, s.number, Arial(12) | kBold | kRight);
    // The text starts 6 mm down and stops 3.5 mm above the section's end, which leaves room for
    // the 2.83 mm caption and its 0.5 mm gap.
    b.Wrapped({0.5, 6, A - 1, S1 - 6 - 3.5}, WithLfBreaks(s.provider), Arial(o.providerSize));
    pen.Caption({0.5, S1 - 2.83 - 0.5, 30, 2.83}, "Świadczeniodawca");
    if (!s.regon.isEmpty()) {
        // The REGON is built upwards from the section's end: the text starts 2.77 mm above it, and
        // the bar code ends 0.3 mm above the text. Both keep to the strip from 40 mm to A - 2.
        const double regonTop = S1 - 2.27 - 0.5;
        b.Text({40, regonTop, A - 2 - 40, 2.27}, "REGON:  " + s.regon, Arial(5) | kRight);
        b.BarCode({40, regonTop - 7.18 - 0.3, A - 2 - 40, 7.18}, s.regonBarcode, Size(24) | kRight);
    }
    pen.Rule({0, S1}, {A, S1});
}

/// The patient with the PESEL, and the cells of the payer and the entitlements.
void PatientSection(const SheetPen& pen)
{
    Band& b = pen.band;
    const PrescriptionSheet& s = pen.sheet;
    const PrescriptionFormOptions& o = pen.options;
    const double A = pen.A;
    const double P = pen.P;
    const double S1 = pen.S1;
    const double S2 = pen.S2;
    const bool oldTemplate = pen.oldTemplate;

    pen.Caption({0.5, S1 + 0.5, 20, 2.83}, "Pacjent");
    b.Text({P - 14.93 - 0.5, S1 + 0.5, 14.93, 2.83}, s.annotation, Arial(6) | kRight);
    // A PESEL bar code takes its 7.18 mm from the patient's text: with S2 = 40 the text has 32.5
    // mm without the code and 25.32 mm with it.
    b.Wrapped({0.5, S1 + 4, P - 1, S2 - 7.5 - (s.peselBarcode.isEmpty() ? 0 : 7.18)}, WithLfBreaks(s.patient),
              Arial(o.patientSize));
    const double peselTop = S1 + S2 - 3.5 - 0.6;
    // Both boxes end at P - 0.5, so the right-aligned digits finish at the same place; in an
    // overprint the box merely starts 2.5 mm further right.
    b.Text(o.overprint ? At{14.5, peselTop, P - 15, 4.19} : At{12, peselTop, P - 12.5, 4.19}, s.pesel,
           Arial(9) | kRight);
    pen.Caption({0.5, peselTop, 11, 4.16}, "PESEL:", Arial(9));
    b.BarCode({0, peselTop - 7.18, P - 2, 7.18}, s.peselBarcode, Size(24) | kRight);
    pen.Rule({P, S1}, {P, S1 + S2});
    pen.Rule({0, S1 + S2}, {A, S1 + S2});

    const double cellsWidth = A - P - 1;
    const Style cellValue = Arial(9) | kCentre;
    // The old template has three equal cells with captions at the bottom, the new one two with
    // captions at the top. The cell values are placed outside the frame check, so their positions
    // must follow the same split as the rules.
    if (oldTemplate) {
        const double third = S2 / 3;
        pen.Rule({P, S1 + third}, {A, S1 + third});
        pen.Rule({P, S1 + 2 * third}, {A, S1 + 2 * third});
        pen.Caption({P + 0.5, S1 + third - 2.83 - 0.5, cellsWidth, 2.83}, "Oddział NFZ");
        pen.Caption({P + 0.5, S1 + 2 * third - 2.83 - 0.5, cellsWidth, 2.83}, "Uprawnienia");
        pen.Caption({P + 0.5, S1 + S2 - 2.83 - 0.5, cellsWidth, 2.83}, "Ch. przewlekłe");
        // Centres the 4.35 mm value in the cell less the 5 mm kept for the caption: with S2 = 45 a
        // cell is 15 mm high and the value starts 2.825 mm below its top. The other two values
        // repeat this one cell and two cells lower.
        const double top = (S1 + S1 + third - 4.35 - 5) / 2;
        b.Text({P + 0.5, top, cellsWidth, 4.35}, s.payer, cellValue);
        b.Text({P + 0.5, top + third, cellsWidth, 4.35}, s.entitlement, cellValue);
        b.Text({P + 0.5, top + 2 * third, cellsWidth, 4.35}, s.chronic, cellValue);
    } else {
        // There is no cell for the chronic entitlement here, so the sheet's `chronic` is not
        // printed on the new template.
        const double half = S2 / 2;
        pen.Rule({P, S1 + half}, {A, S1 + half});
        pen.Caption({P + 0.5, S1 + 0.5, cellsWidth, 2.83}, "Oddział NFZ");
        pen.Caption({P + 0.5, S1 + half + 0.5, cellsWidth, 5.7}, "Uprawnienia\ndodatkowe");
        // Centres the value in the whole half: with S2 = 40 it starts 7.825 mm below the top of
        // its cell.
        const double top = (S1 + half + S1) / 2 - 4.35 / 2;
        b.Text({P + 0.5, top, cellsWidth, 4.35}, s.payer, cellValue);
        b.Text({P + 0.5, top + half, cellsWidth, 4.35}, s.entitlement, cellValue);
    }
}

/// Up to five drugs with their payment levels, and the bar code of the number.
void DrugsSection(const SheetPen& pen)
{
    Band& b = pen.band;
    const PrescriptionSheet& s = pen.sheet;
    const PrescriptionFormOptions& o = pen.options;
    const double A = pen.A;
    const double S1 = pen.S1;
    const double S2 = pen.S2;
    const double S3 = pen.S3;
    const bool frame = pen.frame;
    const bool oldTemplate = pen.oldTemplate;

    const double drugsTop = S1 + S2;
    pen.Caption({0.5, drugsTop + 0.5, 10, 2.83}, oldTemplate ? "Rp." : "Rp");
    // Ruled lines need the new template and a printed frame; the option alone has no effect on an
    // old template or an overprint.
    const bool ruled = !oldTemplate && o.ruledLines && frame;
    if (!oldTemplate) {
        const double width = b.WidthOf("Odpłatność", Arial(6));
        pen.Caption({A - width - 2, drugsTop + 0.5, width, 2.83}, "Odpłatność");
    }
    if (ruled) {
        pen.Rule({0, drugsTop + 4}, {A, drugsTop + 4});
        pen.Rule({A - kRefundWidth - 4, drugsTop}, {A - kRefundWidth - 4, drugsTop + S3 - 15});
    }
    const double areaTop = drugsTop + 4.5;
    // The area starts 4.5 mm down and ends 14.5 mm above the section's end, right where the
    // number's bar code begins (14.48 mm). Changing the height of that bar code means changing the
    // 19 here too.
    const double areaHeight = S3 - 19;
    const int count = int(s.drugs.size());
    // One drug gets the whole area, two to four get a quarter each, five or more a fifth. With S3
    // = 99 the area is 80 mm and the rows are 80, 20 or 16 mm high. Drugs after the fifth are not
    // drawn.
    const double h = count >= 5 ? areaHeight / 5 : count >= 2 ? areaHeight / 4 : areaHeight;
    for (int k = 0; k < count && k < 5; ++k) {
        const double top = areaTop + k * h;
        if (ruled && k > 0)
            b.Line({0, top - 0.1}, {A, top - 0.1}, kDotted);
        b.Wrapped({0.5, top, A - kRefundWidth - 6, h - 0.1}, WithLfBreaks(s.drugs[k].text), Arial(o.drugSize));
        b.Text({A - kRefundWidth - 2, top + (k > 0 ? 0.1 : 0), kRefundWidth, 4.35}, s.drugs[k].refund,
               Arial(9) | kRight);
    }
    // Closes the last drawn row; the cap of five matches the loop, so a longer list does not push
    // the line past the area.
    if (ruled && count > 0) {
        const double end = areaTop + std::min(count, 5) * h - 0.1;
        b.Line({0, end}, {A, end}, kDotted);
    }
    if (!s.number.isEmpty()) {
        b.BarCode({0, drugsTop + S3 - 11.15 - 2.83 - 0.5, A - 2, 11.15}, BarcEncode(s.number), Size(38) | kCentre);
        b.Text({0, drugsTop + S3 - 2.83 - 0.5, A - 2, 2.83}, s.number, Arial(6) | kBold | kCentre);
    }
    pen.Rule({0, drugsTop + S3}, {A, drugsTop + S3});
}

/// The dates of issue and of realisation, and the doctor.
void DoctorSection(const SheetPen& pen)
{
    Band& b = pen.band;
    const PrescriptionSheet& s = pen.sheet;
    const PrescriptionFormOptions& o = pen.options;
    const double A = pen.A;
    const double S4 = pen.S4;
    const double H = pen.H;
    const bool frame = pen.frame;
    const bool oldTemplate = pen.oldTemplate;

    const double t4 = H - S4;
    // The old template has its date line at a fixed 12 mm, whereas the new one halves the section
    // and so follows S4.
    const double dateLine = oldTemplate ? t4 + 12 : t4 + S4 / 2;
    pen.Caption({0.5, t4 + 0.5, 22, 2.83}, oldTemplate ? "Data wystawienia" : "Data wystawienia:", Arial(5));
    pen.Caption({0.5, dateLine + 0.5, 22, 2.83},
                oldTemplate ? "Data realizacji od dnia" : "Data realizacji \"od dnia\":", Arial(5));
    pen.Rule({0, dateLine}, {23, dateLine});
    if (oldTemplate)
        pen.Rule({0, t4 + 24}, {23, t4 + 24});
    else
        pen.Rule({23, t4}, {23, H});
    if (s.showDates) {
        b.Text({0.5, t4 + (17 - 4.54) / 2, 22, 4.54}, FormatDate(s.issued), Arial(9) | kCentre);
        // An "X" marks a prescription without a realisation date. With `showDates` off neither the
        // date nor the X is printed, and the fields stay empty.
        b.Text({0.5, dateLine + (17 - 4.35) / 2, 22, 4.35},
               s.realisation.isValid() ? FormatDate(s.realisation) : QString("X"), Arial(9) | kCentre);
    }
    pen.Caption({23.5, t4 + 0.5, A - 24, 2.83}, "Dane id. i podpis lekarza", Arial(6) | kCentre);
    // The new template's vertical rule at 23 mm runs to the bottom, so its footer starts to the
    // right of it; the old template's footer has the full width.
    const At footer = oldTemplate ? At{0.5, H - 2.83 - 0.5, A - 1, 2.83} : At{23.5, H - 2.83 - 0.5, A - 24, 2.83};
    // The doctor's lines take the room down to his bar code, or to the footer.
    const double doctorBottom = s.npwzBarcode.isEmpty() ? footer.y : footer.y - 9.64 - 0.5;
    b.Wrapped({23.5, t4 + 3.83, A - 24, doctorBottom - t4 - 3.83}, WithLfBreaks(s.doctor), Arial(8) | kCentre);
    if (frame || o.footerInOverprint)
        b.Text(footer, "Wydruk własny", Arial(6) | kCentre);
    b.BarCode({23.5, footer.y - 9.64 - 0.5, A - 24, 9.64}, s.npwzBarcode, Size(24) | kCentre);
}

} // namespace

namespace TrRecepta {

// Landscape is tested first and wins over `fitPaper`. For a form of 90 x 200 with a margin of 5,
// fitted paper is 100 x 205, without a bottom margin, and the ordinary paper 100 x 210.
report::PageSetup PrescriptionPage(const PrescriptionFormOptions& options)
{
    const PrescriptionDimensions& d = options.dimensions;
    const double margin = d.margin.ToDouble();
    const double width = d.width.ToDouble();
    const double height = d.Height().ToDouble();
    if (options.landscape)
        return {.paper = Landscape(kA4), .margins = margin};
    if (options.fitPaper)
        return {.paper = {width + 2 * margin, height + margin}, .margins = {margin, margin, margin, 0}};
    return {.paper = {width + 2 * margin, height + 2 * margin}, .margins = margin};
}

// Adds up the four section heights itself, while PrescriptionPage takes the paper's from the
// dimensions' Height(); the two have to agree for the form to match its page.
void LayOutSheet(Document& document, const PrescriptionSheet& s, const PrescriptionFormOptions& o)
{
    const PrescriptionDimensions& d = o.dimensions;
    const double A = d.width.ToDouble();
    const double S1 = d.sections[0].ToDouble();
    const double S2 = d.sections[1].ToDouble();
    const double S3 = d.sections[2].ToDouble();
    const double S4 = d.sections[3].ToDouble();
    const double H = S1 + S2 + S3 + S4;

    Band& b = document.Sheet();
    // Landscape puts the form at the right edge whatever the placement says. On a band 287 wide
    // with A = 90 the shift is 197 for right and 98.5 for centre; any other placement keeps 0.
    double shift = 0;
    if (o.landscape)
        shift = b.Width() - A;
    else if (d.placement == PrescriptionDimensions::Placement::Right)
        shift = b.Width() - A;
    else if (d.placement == PrescriptionDimensions::Placement::Centre)
        shift = (b.Width() - A) / 2;
    // The sections count from the form's own corner, so the shift has to be set before the first
    // of them draws.
    b.Origin({shift, 0, A, H});

    const SheetPen pen{.band = b,
                       .sheet = s,
                       .options = o,
                       .A = A,
                       .P = d.narrowWidth.ToDouble(),
                       .S1 = S1,
                       .S2 = S2,
                       .S3 = S3,
                       .S4 = S4,
                       .H = H,
                       .frame = !o.overprint,
                       .oldTemplate = !o.newTemplate};
    ProviderSection(pen);
    PatientSection(pen);
    DrugsSection(pen);
    DoctorSection(pen);
}

} // namespace TrRecepta

// The page is derived from the same options that Build later draws with, and both sheets and
// options are held by value, so the caller's need not live on.
TrReceptaPrintout::TrReceptaPrintout(std::vector<PrescriptionSheet> sheets, const PrescriptionFormOptions& options)
    : TqrRapBaseClear("Recepta", TrRecepta::PrescriptionPage(options)), sheets_(std::move(sheets)), options_(options)
{
    versionLine_.reset();
}

report::PrinterSettings TrReceptaPrintout::GetPrinterSettings() const
{
    report::PrinterSettings settings{.printer = GetPrinter(), .copies = copies};
    if (const int bin = GetPrinterBin(); bin > 0)
        settings.tray = bin;
    return settings;
}

void TrReceptaPrintout::Build(Document& page)
{
    for (const PrescriptionSheet& sheet : sheets_)
        TrRecepta::LayOutSheet(page, sheet, options_);
}
