// The eighteen kinds of referrals, orders and certificates that the office issues, as one table: what each is
// called, how it may be printed and under which settings. A kind's editor and printouts add the rest.
#pragma once

#include "platform/values/flags.h"

#include <QString>

#include <vector>

/// The numbers are those of the print menu and of the stored default; None prints nothing.
enum class PrintFormat { None = 0, A4 = 1, A5 = 2, Prescription = 3, Template = 4 };
TAVREL_FLAGS(PrintFormat)
using PrintFormats = Flags<PrintFormat>;

/// How a kind bends the configured default format to the formats that it has.
enum class FormatClamp {
    None,
    /// Prescription size becomes A5 (the patient's refusal).
    PrescriptionToA5,
    /// A4 becomes A5 (the medical certificate).
    A4ToA5,
    /// Anything but A4 or a template becomes A4.
    OnlyA4,
    /// Anything but prescription size or a template becomes prescription size.
    OnlyPrescription,
};

struct ReferralKind {
    /// skierowanie.kod_elecz
    QString code;
    /// Of the editor and of the printouts.
    QString caption;
    /// Of the tab's button.
    QString buttonCaption;
    /// The number of its button on the configurable bar of the office.
    int button = 0;
    /// "SKIER_BADDIAG": the settings ORGANIZACJA.SKIER_BADDIAG\DOM_FORMAT and \WIDOK_SZAB.
    QString keyWord;
    PrintFormats formats;
    FormatClamp clamp = FormatClamp::None;

    QString FormatKey() const { return keyWord + "\\DOM_FORMAT"; }
    QString TemplateKey() const { return keyWord + "\\WIDOK_SZAB"; }
    /// The configured default, bent to the kind; the setting's absence reads as prescription size.
    PrintFormat DefaultPrintFormat() const;
    /// The words of the referrals tab, which differ between referrals, orders and certificates.
    QString PrintCaption() const;
    QString NoneIssuedText() const;
    QString DeleteQuestion() const;
};

namespace TPF_Skierowania_FunDod {

const std::vector<ReferralKind>& ReferralKinds();
/// Null for a code of no kind; the comparison heeds the letter case.
const ReferralKind* FindReferralKind(const QString& code);
/// "A4" 1, "A5" 2, "REC" 3, "SZAB" 4, anything else None.
PrintFormat ParsePrintFormat(const QString& stored);
PrintFormat ClampPrintFormat(PrintFormat format, FormatClamp clamp);
/// The kinds that the tab lists by their group, so that documents stored under related codes show too.
bool IsListedByGroup(const QString& code);

} // namespace TPF_Skierowania_FunDod
