// The base of every printed referral, order and certificate. One layout serves A4, A5 and prescription size: the
// places follow the width between the margins, and prescription size stands where the prescription settings put it.
//
//     void TrSkierowanieX::Build(Document& page)
//     {
//         page.Band(4.5).Labelled({Left()}, "Proszę o:", data.what);
//         PatientBlock(page);
//         DoctorAndSignature(page);
//     }
#pragma once

#include "forms/reports/report_base.h"
#include "referrals/logic/qr_payload.h"
#include "referrals/logic/referral_header.h"
#include "referrals/logic/referral_kinds.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>

enum class ReferralPaper { A4, A5, Prescription };

/// The paper that a format of printing is; none for a template.
inline std::optional<ReferralPaper> PaperOf(PrintFormat format)
{
    switch (format) {
    case PrintFormat::A4: return ReferralPaper::A4;
    case PrintFormat::A5: return ReferralPaper::A5;
    case PrintFormat::Prescription: return ReferralPaper::Prescription;
    default: return std::nullopt;
    }
}

/// A referral's printout in `format`, when that is one of the `papers` that the printout is laid out on.
template <class Printout>
std::unique_ptr<TqrRapBaseClear> PrintoutOnPaper(int referral, PrintFormat format,
                                                 std::initializer_list<ReferralPaper> papers = {
                                                     ReferralPaper::A4, ReferralPaper::A5, ReferralPaper::Prescription})
{
    const std::optional<ReferralPaper> paper = PaperOf(format);
    if (!paper || std::find(papers.begin(), papers.end(), *paper) == papers.end())
        return nullptr;
    return std::make_unique<Printout>(referral, *paper);
}

/// Short: name, address, PESEL and telephone, without the age, the sex, the mother and the representative.
enum class PatientBlockStyle { Standard, Short };

class TrSkierowanieBaseA4 : public TqrRapBaseClear {
public:
    TrSkierowanieBaseA4(const QString& title, int referral, ReferralPaper paper);

    PrinterKind GetPrinterKind() const override;
    ReferralPaper Paper() const { return paper_; }

protected:
    /// Reads the header and prints the provider, the date and the title; kinds then add their bands.
    void BuildTop(report::Document& page) override;

    bool IsPrescription() const { return paper_ == ReferralPaper::Prescription; }
    /// Where the left column of texts starts: 5 on A4, the margin itself on the narrower papers.
    double Left() const { return paper_ == ReferralPaper::A4 ? 5 : 0; }
    const ReferralHeader& Header() const { return header_; }

    // The blocks that kinds share, in the order in which they usually follow one another.

    /// Name, age, sex, address, telephone, PESEL, and where they apply the mother and the representative.
    /// `title` replaces "Pan:" and "Pani:".
    void PatientBlock(report::Document& page, PatientBlockStyle style = PatientBlockStyle::Standard,
                      const QString& title = {}) const;
    /// "Rozpoznanie:" with one diagnosis a line; nothing without any.
    void DiagnosesBlock(report::Document& page, const QString& diagnoses) const;
    /// A bold heading with its text under it, in a band of the paper's measure.
    void HeadedText(report::Document& page, const QString& heading, const QString& text) const;
    /// The institution or unit that the referral is for, under its heading.
    void TargetBlock(report::Document& page, const QString& heading, const QString& target) const;
    /// The coupon's bar code (when coupons authorise services and `withCoupon`), the doctor where the settings
    /// print him, and the line to sign on.
    void DoctorAndSignature(report::Document& page, bool withCoupon = true,
                            const QString& caption = "czytelny podpis i pieczątka lekarza") const;

    /// What the QR code holds: the header's patient, doctor and provider, and the referral's target, diagnoses and
    /// purpose.
    TQrCodeData QrData(const QString& target, const QString& diagnoses, const QString& purpose) const;

    /// A page of its own for the patient to take away: the provider, the title, the patient's name and the text.
    void PatientNotePage(report::Document& page, const QString& title, const QString& text) const;

    int referral_;
    /// The size of the title on A4 and the height of its band, for a kind whose title is smaller.
    struct TitleStyle {
        double points = 14;
        double height = 6.3;
    } titleA4_;

private:
    ReferralPaper paper_;
    ReferralHeader header_;
};

namespace TPF_Skierowania_FunDod {

/// The page of a prescription-size printout: A4 with margins that leave the form where the settings place it.
report::PageSetup PrescriptionPageSetup();

/// The institution that a referral is for: its name, and its address, contacts and remarks where it wants them on
/// referrals. From the columns inst_nazwa, inst_adres, inst_telefon, inst_email, inst_uwagi, inst_czy_adres and
/// inst_czy_uwagi.
QString TargetInstitutionText(const db::Row& data, bool lowerCaseLabels = false);

/// The referral's main diagnosis, then its additional ones by code, one to a line: the code and the name, or the
/// name alone for a disease whose code is not printed.
QString DiagnosesText(int referral);

} // namespace TPF_Skierowania_FunDod
