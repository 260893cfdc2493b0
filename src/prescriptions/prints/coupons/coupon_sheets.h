// The two papers that the coupon print engine fills, two copies side by side: the payer's coupon form, and the
// prescription form with the coupon part below it. A sheet is drawn afresh from what it holds, so nothing that one
// sheet adjusts carries over to the next.
#pragma once

#include "patients/logic/coupon_settings.h"
#include "platform/report/document.h"
#include "prescriptions/logic/drug_lines.h"

#include <QDate>

#include <array>

/// What one copy of a prescription form says of its own prescription.
struct CouponSideData {
    QString annotation;
    QString chronic;
    QDate realisation;
    QDate issued;
    QString branch;
    QString entitlement;
};

struct CouponSheet {
    int format = 0;
    std::array<QString, 7> header{};
    std::array<QString, 10> leftLines{};
    std::array<QString, 10> rightLines{};
    std::array<QString, 10> extraLines{};
    /// Whole blocks in place of the lines; per copy.
    std::array<QString, 2> descriptions{};
    std::array<TLekInfos, 2> drugs{};
    std::array<QString, 2> numbers{};
    /// The right copy prints though it has no number: a prescription without one.
    bool rightWithoutNumber = false;
    std::array<QString, 2> serviceCodes{};
    std::array<QString, 2> diagnoses{};
    /// "yymmdd"; a first date may be "X".
    std::array<QString, 2> orderDates{};
    std::array<QString, 2> fromDates{};
    std::array<QString, 2> toDates{};
    std::array<CouponSideData, 2> sides{};
    bool sideData = false;

    QString pesel;
    QString peselBarcode;
    QString patientBlock;
    QString payerBranch;
    QString provider;
    QString doctor;
    QString licence;
    QString regon;
    QString footer;
    bool strikeTitle = false;
    bool ruledLines = false;
    bool oldLayout = false;
    /// Frames and captions, for blank paper.
    bool fullPrint = false;
    bool withVisitData = false;

    double shiftVertical = 0;
    double shiftLeft = 0;
    double shiftRight = 0;
};

/// The paper of the format: coupons 215.9 x 203.2 (format 1 A4), prescriptions 210.08 x 203.2 (3 and 4 longer).
report::PageSetup CouponPage(int format);
/// Formats 0 and 1.
void LayOutCouponForm(report::Document& document, const CouponSheet& sheet);
/// Formats 2 to 4.
void LayOutPrescriptionForm(report::Document& document, const CouponSheet& sheet, const TKuponUstawienia& settings);
