/*
 * Supplies the common frame of the referral prints: page setup, the top with institution and
 * title, the patient block, headed texts, the signature, an extra page for the patient and the
 * data for the QR code. BuildTop loads the header that the other blocks read, so it has to run
 * first; a derived Build then calls the blocks in the order they should appear. Most layouts
 * branch on the paper size, with A4 and A5 sharing a form and the prescription size having its
 * own. The free functions give the texts and page setup that need no report object.
 */
#include "referrals/prints/referral_print.h"

#include "data/db.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "office/logic/print_settings.h"

using namespace report;

namespace {

/// Where the patient block puts its columns, measured from the band's left edge.
struct PatientColumns {
    // Value positions are absolute within the band, not offsets from their labels. The left cell
    // ends 3 before rightLabel: on A4 it is 123.6 - 3 - 5 = 115.6 wide. identValue lies further
    // right to clear the long labels for the mother and the representative.
    double label, value, rightLabel, rightValue, sexLabel, sexValue, identValue;
};

constexpr PatientColumns kA4Columns{5.0, 18.0, 123.6, 140.0, 162.2, 171.7, 51.9};
constexpr PatientColumns kA5Columns{0.0, 13.0, 88.6, 105.0, 125.1, 134.7, 46.8};

PageSetup SetupFor(ReferralPaper paper)
{
    switch (paper) {
    case ReferralPaper::A4: return {.paper = kA4, .margins = 5, .font = Tahoma(10)};
    case ReferralPaper::A5: return {.paper = kA5, .margins = 5, .font = Tahoma(10)};
    // Leaves the switch for the setup below, which depends on settings and cannot be a fixed value
    // like the other two.
    case ReferralPaper::Prescription: break;
    }
    return TPF_Skierowania_FunDod::PrescriptionPageSetup();
}

QString SexLabel(const ReferralHeader& header)
{
    return header.Text("pac_plec") == u"K" ? "Pani:" : "Pan:";
}

} // namespace

namespace TPF_Skierowania_FunDod {

// Places a prescription form on an A4 sheet by widening the margins around it. Margins run left,
// top, right, bottom, and each placement leaves a printable width of a - 2m. With a sheet 210
// wide, a = 100 and m = 5, the side margins are 5 and 115 at the left, 115 and 5 at the right, and
// 60 and 60 in the centre: 90 remain each time.
PageSetup PrescriptionPageSetup()
{
    const PrescriptionDimensions dimensions = TPF_Gabinet_FunDod::GetPrescriptionPrintDimensions();
    const bool landscape = ReadSetting("ORGANIZACJA.RECEPTA\\DRUK_W_POZIOMIE", "USX", "0") == u"1";
    const Paper paper = landscape ? Landscape(kA4) : kA4;
    const double a = dimensions.width.ToDouble();
    const double m = dimensions.margin.ToDouble();
    // The unused sheet below the form goes into the bottom margin. On a sheet 297 high with m = 5,
    // a form of 200 gives 102; a form of 300 would give 2, so the margin is held at m.
    const double bottom = std::max(m, paper.height - dimensions.Height().ToDouble() + m);
    Margins margins{m, m, paper.width - a + m, bottom};
    if (dimensions.placement == PrescriptionDimensions::Placement::Right)
        margins = {paper.width - a + m, m, m, bottom};
    else if (dimensions.placement == PrescriptionDimensions::Placement::Centre)
        margins = {m + (paper.width - a) / 2, m, m + (paper.width - a) / 2, bottom};
    return {.paper = paper, .margins = margins, .font = Tahoma(8)};
}

// The name comes first, and one flag governs address, telephone and e-mail together while the
// remarks have their own. Blank parts add no line. The row must carry the inst_ columns read here.
QString TargetInstitutionText(const db::Row& data, bool lowerCaseLabels)
{
    QString text = data["inst_nazwa"].AsString();
    if (data["inst_czy_adres"].AsBool()) {
        if (!data["inst_adres"].IsBlank())
            text += "\r\n" + data["inst_adres"].AsString();
        if (!data["inst_telefon"].IsBlank())
            text += (lowerCaseLabels ? "\r\ntel.: " : "\r\nTel.: ") + data["inst_telefon"].AsString();
        if (!data["inst_email"].IsBlank())
            text += (lowerCaseLabels ? "\r\nemail: " : "\r\nEmail: ") + data["inst_email"].AsString();
    }
    if (data["inst_czy_uwagi"].AsBool() && !data["inst_uwagi"].IsBlank())
        text += "\r\n" + data["inst_uwagi"].AsString();
    return text;
}

// The referral's own diagnosis has position 0 and prints first; the additional ones follow by
// code. A missing classification of the main code counts as ICD10. Codes absent from the
// dictionary drop out through the inner join, and the dictionary decides whether the code is
// printed before the name.
QString DiagnosesText(int referral)
{
    // By classification and code, so that a code of two classifications prints once.
    return db::Scalar<QString>(R"sql(
        SELECT string_agg(CASE WHEN k.czy_drukowac_kod THEN r.kod_ch || ' - ' || k.nazwa ELSE k.nazwa END,
                          E'\r\n' ORDER BY r.pozycja, r.kod_ch)
          FROM (SELECT 0 AS pozycja, coalesce(klasyf_ch, 'ICD10') AS klasyf_ch, kod_ch FROM skierowanie
                 WHERE id_skier = :0 AND kod_ch <> ''
                UNION ALL
                SELECT 1, klasyf_ch, kod_ch FROM skier_rozpoznania_dod WHERE id_skier = :0) r
          JOIN kod_choroby k ON k.klasyf_ch = r.klasyf_ch AND k.kod_ch = r.kod_ch)sql",
                               referral);
}

} // namespace TPF_Skierowania_FunDod

// The base class is built before paper_ is set, so the page setup is taken from the parameter.
// IsPrescription() is usable only in the body.
TrSkierowanieBaseA4::TrSkierowanieBaseA4(const QString& title, int referral, ReferralPaper paper)
    : TqrRapBaseClear(title, SetupFor(paper)), referral_(referral), paper_(paper)
{
    if (IsPrescription())
        versionLine_ = Tahoma(5);
}

PrinterKind TrSkierowanieBaseA4::GetPrinterKind() const
{
    return IsPrescription() ? PrinterKind::Prescription : TqrRapBaseClear::GetPrinterKind();
}

void TrSkierowanieBaseA4::BuildTop(Document& page)
{
    // Loaded before anything is drawn, because the lines below and the later blocks read it
    // through Header().
    header_ = ReferralHeader::Load(referral_);
    const double width = page.Width();
    // The name stops 18 before the right edge and the date takes the last 16, which keeps 2 free
    // between them.
    page.Band(3.7)
        .Wrapped({0, 0, width - 18}, Header()["inst_nazwa"], Size(8) | kBold)
        .Text({width - 16, 0, 16}, Header()["skier_data"], Size(8) | kRight);
    page.Band(3.7).Wrapped({0, 0, width}, Header().swiad_dane, Size(8));
    const double gap = IsPrescription() ? 5.0 : 10.1;
    page.Gap(gap);
    page.Band(IsPrescription() ? 4.5 : titleA4_.height)
        .Wrapped({Left(), 0, width - 2 * Left()}, GetReportTitle(),
                 Size(IsPrescription() ? 10 : titleA4_.points) | kBold | kCentre);
    page.Gap(gap);
}

// Chooses among four layouts: short or standard, each at prescription size or on A4 and A5. An
// empty title means the label follows the patient's sex; a given title replaces it, as the
// hospital referral does with its "Kieruję" wording.
void TrSkierowanieBaseA4::PatientBlock(Document& page, PatientBlockStyle style, const QString& title) const
{
    const ReferralHeader& h = Header();
    const QString sexLabel = title.isEmpty() ? SexLabel(h) : title;
    if (style == PatientBlockStyle::Short && IsPrescription()) {
        page.Band(3.7).Labelled({}, sexLabel, h["pac_nii"]);
        page.Band(3.7).Labelled({}, "Adres:", h["pac_adres"]);
        // The telephone has a band of its own here, so leaving it out when empty moves the next
        // line up.
        if (!h.Text("pac_telefon").isEmpty())
            page.Band(3.7).Labelled({}, "Telefon:", h["pac_telefon"]);
        page.Band(3.7).Labelled({0, 0, 40}, "PESEL:", h["pac_pesel"]).Labelled({40}, "Data ur.:", h["pac_data_ur"]);
        return;
    }
    if (style == PatientBlockStyle::Short) {
        // Position of the values within the band, the same for all three lines so that they align.
        // The telephone starts at 50 on A4, with its value at 50 + 15.1 = 65.1, and the PESEL cell
        // ends 2 before it.
        const double value = Paper() == ReferralPaper::A4 ? 18.3 : 13.2;
        const double phone = Paper() == ReferralPaper::A4 ? 50.0 : 45.0;
        const double width = page.Width();
        page.Band(4.5).Labelled({Left(), 0, width - Left()}, sexLabel, value, h["pac_nii"]);
        page.Band(4.5).Labelled({Left(), 0, width - Left()}, "Adres:", value, h["pac_adres"]);
        Band& identity = page.Band(4.5).Labelled({Left(), 0, phone - 2 - Left()}, "PESEL:", value, h["pac_pesel"]);
        if (!h.Text("pac_telefon").isEmpty())
            identity.Labelled({phone, 0, width - phone}, "Telefon:", phone + 15.1, h["pac_telefon"]);
        return;
    }
    if (IsPrescription()) {
        page.Band(3.7).Labelled({}, sexLabel, h["pac_nii"]);
        page.Band(3.7).Labelled({0, 0, 40}, "Wiek:", h.pac_wiek).Labelled({40}, "Płeć:", h["pac_plec"]);
        page.Band(3.7).Labelled({}, "Adres:", h["pac_adres"]);
        if (!h.Text("pac_telefon").isEmpty())
            page.Band(3.7).Labelled({}, "Telefon:", h["pac_telefon"]);
        page.Band(3.7).Labelled({0, 0, 40}, "PESEL:", h["pac_pesel"]).Labelled({40}, "Data ur.:", h["pac_data_ur"]);
        // The mother's identity and the legal representative appear only when the header sets
        // their flags, each independently of the other.
        if (h.pac_czy_dane_matki)
            page.Band(3.7).Labelled({}, "PESEL / dok. tożs. matki:", h.pac_nr_ident_matki);
        if (h.pac_czy_dane_przedst)
            page.Band(3.7).Labelled({}, "Przedst. ustawowy:", h.pac_dane_przedst);
        return;
    }
    const PatientColumns& c = Paper() == ReferralPaper::A4 ? kA4Columns : kA5Columns;
    // On A4 the name then starts at 18.0 + 12.7 = 30.7, while address and PESEL stay at 18.0.
    const double width = page.Width();
    // A longer title than "Pani:" moves the name to the right.
    const double nameX = title.isEmpty() ? c.value : c.value + 12.7;
    page.Band(4.5)
        .Labelled({c.label, 0, c.rightLabel - 3 - c.label}, sexLabel, nameX, h["pac_nii"])
        .Labelled({c.rightLabel, 0, c.sexLabel - c.rightLabel}, "Wiek:", c.rightValue, h.pac_wiek)
        .Labelled({c.sexLabel, 0, width - c.sexLabel}, "Płeć:", c.sexValue, h["pac_plec"]);
    // The telephone label stays even without a number, since it shares its band with the address
    // and dropping it would save no space.
    page.Band(4.5)
        .Labelled({c.label, 0, c.rightLabel - 3 - c.label}, "Adres:", c.value, h["pac_adres"])
        .Labelled({c.rightLabel, 0, width - c.rightLabel}, "Telefon:", c.rightValue, h["pac_telefon"]);
    page.Band(4.5)
        .Labelled({c.label, 0, c.rightLabel - 3 - c.label}, "PESEL:", c.value, h["pac_pesel"])
        .Labelled({c.rightLabel, 0, width - c.rightLabel}, "Data ur.:", c.rightValue, h["pac_data_ur"]);
    if (h.pac_czy_dane_matki)
        page.Band(4.5).Labelled({c.label, 0, width - c.label}, "PESEL / dok. tożs. matki:", c.identValue,
                                h.pac_nr_ident_matki);
    if (h.pac_czy_dane_przedst)
        page.Band(4.5).Labelled({c.label, 0, width - c.label}, "Przedstawiciel ustawowy:", c.identValue,
                                h.pac_dane_przedst);
}

// Without diagnoses the heading goes too. Callers pass the text in, so one already fetched for the
// QR code need not be read again.
void TrSkierowanieBaseA4::DiagnosesBlock(Document& page, const QString& diagnoses) const
{
    if (!diagnoses.isEmpty())
        HeadedText(page, "Rozpoznanie:", diagnoses);
}

void TrSkierowanieBaseA4::HeadedText(Document& page, const QString& heading, const QString& text) const
{
    struct Layout {
        double band, heading, text;
    };
    // Band height, then the offsets of heading and text. The height is the text offset plus one
    // line: 9.5 + 4.5 = 14.0 on A4, 8.5 + 4.5 = 13.0 on A5 and 8.7 + 3.7 = 12.4 at prescription
    // size. Change them together.
    const Layout layout = paper_ == ReferralPaper::A4 ? Layout{14.0, 5.0, 9.5}
                          : IsPrescription()          ? Layout{12.4, 5.0, 8.7}
                                                      : Layout{13.0, 4.0, 8.5};
    const double inner = page.Width() - 2 * Left();
    page.Band(layout.band)
        .Text({Left(), layout.heading, inner}, heading, kBold)
        .Wrapped({Left(), layout.text, inner}, text);
}

void TrSkierowanieBaseA4::TargetBlock(Document& page, const QString& heading, const QString& target) const
{
    // Returns before a band is opened, so an empty target takes no space.
    if (target.isEmpty())
        return;
    Band& band = page.Band();
    if (!heading.isEmpty())
        band.Heading({Left(), 0, page.Width() - Left()}, heading).Wrapped(target);
    else
        band.Wrapped({Left(), 0, page.Width() - 2 * Left()}, target);
}

// Prints the coupon, the doctor and the signature line. The coupon needs both withCoupon and a
// code in the header; the doctor's data depends on a setting, and the signature line is drawn
// regardless. The narrow form stacks the three in separate bands.
void TrSkierowanieBaseA4::DoctorAndSignature(Document& page, bool withCoupon, const QString& caption) const
{
    const double width = page.Width();
    const QString coupon = withCoupon ? Header().skier_kod_kres_kuponu : QString();
    if (IsPrescription()) {
        if (!coupon.isEmpty())
            // The bars keep clear of the last line above them, as the bar-code font's own leading did.
            page.Band(18.8)
                .BarCode({0, 2, width}, coupon, Size(36) | kCentre)
                .Text({0, 14, width}, Header()["skier_nr_kuponu"], Size(8) | kCentre);
        if (TPF_SysAdmin_FunDod::IsReferralPrintDoctor())
            page.Band(8.7).Wrapped({width - 45, 0, 45}, Header().lekarz_dane, Size(8) | kCentre);
        page.Band(18).Signature({width - 45, 14, 45}, caption);
        return;
    }
    // The doctor and the signature stand at the right; the coupon's bar code and its number at the left.
    const bool a4 = paper_ == ReferralPaper::A4;
    // Starting 55 before the right edge and 50 wide, this cell ends 5 short of it and sits exactly
    // above the signature line.
    if (TPF_SysAdmin_FunDod::IsReferralPrintDoctor())
        page.Band(a4 ? 13.8 : 11.6).Wrapped({width - 55, a4 ? 10.1 : 7.9, 50}, Header().lekarz_dane, Size(8) | kCentre);
    // Coupon and signature share one band, so it is kept whole; the bar code's number must not
    // part from its bars.
    Band& signature = page.Band(a4 ? 23.0 : 18.0).KeepTogether();
    if (!coupon.isEmpty())
        signature.BarCode({Left(), a4 ? 9.3 : 4.2, 72.5}, coupon, Size(36))
            .Text({Left(), a4 ? 19.3 : 14.3, 72.5}, Header()["skier_nr_kuponu"], Size(8) | kCentre);
    signature.Signature({width - 55, a4 ? 20.1 : 15.1, 50}, caption);
}

// Adds a separate page for the patient with its own top, title, identity and signature. The
// institution, date and doctor lines repeat the layout of BuildTop, so a change there belongs here
// as well. The header must already be loaded.
void TrSkierowanieBaseA4::PatientNotePage(Document& page, const QString& title, const QString& text) const
{
    const double width = page.Width();
    page.NewPage();
    page.Band(3.7)
        .Wrapped({0, 0, width - 18}, Header()["inst_nazwa"], Size(8) | kBold)
        .Text({width - 16, 0, 16}, Header()["skier_data"], Size(8) | kRight);
    page.Band(3.7).Wrapped({0, 0, width}, Header().swiad_dane, Size(8));
    page.Gap(IsPrescription() ? 5.0 : 10.1);
    page.Band().Wrapped({Left(), 0, width - 2 * Left()}, title, Size(IsPrescription() ? 10 : 14) | kBold | kCentre);
    page.Gap(IsPrescription() ? 3.0 : 6.0);
    page.Band(4.5).Labelled({Left(), 0, width - Left()}, "Nazwisko i imię:", Header()["pac_nii"]);
    page.Band(4.5).Labelled({Left(), 0, width - Left()}, "PESEL:", Header()["pac_pesel"]);
    page.Band().Wrapped({Left(), 2, width - Left()}, text);
    // At prescription size the line is 45 long and reaches the right edge. On the larger sizes it
    // is 50 long and ends 5 before it: with a width of 200 it runs from 145 to 195.
    const double line = IsPrescription() ? 45 : 50;
    page.Band(18).Signature({width - line - (IsPrescription() ? 0 : 5), 14, line}, "podpis lekarza kierującego");
}

// Gathers the QR code's content from the loaded header; target, diagnoses and purpose come from
// the caller because they differ by kind of referral.
TQrCodeData TrSkierowanieBaseA4::QrData(const QString& target, const QString& diagnoses, const QString& purpose) const
{
    const ReferralHeader& h = Header();
    const auto t = [&](const char* column) { return h.Text(column); };
    // The inner lists are filled by position, and nearly all their items are strings, so two
    // swapped entries would still compile and put data in the wrong field. Dates are passed as
    // dates, not as the printed text.
    return {
        .Kind = 0,
        .NrKuponu = t("skier_nr_kuponu"),
        .Pac8 = {t("pac_pesel"), t("pac_imie_1"), t("pac_imie_2"), t("pac_nazwisko"), h["pac_data_ur"].AsDate(),
                 t("pac_plec"), t("pac_kod_kasa_ch"), t("pac_miasto"), t("pac_kod_poczt"), t("pac_ulica"),
                 t("pac_nr_domu"), t("pac_nr_lokalu"), t("pac_telefon")},
        .LekKier = {t("lek_nr_prawa"), t("lek_nazwisko"), t("lek_imie")},
        .JednKier = {t("inst_regon"), t("inst_nazwa"), t("kom_kod_res_7"), t("kom_kod_res_8"), t("inst_miasto"),
                     t("inst_kod_poczt"), t("inst_ulica"), t("inst_telefon")},
        .Skier = {h["skier_data"].AsDate(), target, diagnoses, purpose},
    };
}
