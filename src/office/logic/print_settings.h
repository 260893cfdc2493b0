// Where prescription-size printouts and sick notes lie on the paper, in millimetres.
#pragma once

#include "platform/values/decimal.h"

#include <array>

struct PrescriptionDimensions {
    enum class Placement : char { Left = 'L', Right = 'P', Centre = 'S' };

    Placement placement = Placement::Left;
    Decimal width = 100;
    /// Of the patient's column.
    Decimal narrowWidth = 75;
    /// The heights of the four sections, from the top.
    std::array<Decimal, 4> sections = {32, 39, 100, 35};
    Decimal margin = 5;

    Decimal Height() const { return sections[0] + sections[1] + sections[2] + sections[3]; }
    bool operator==(const PrescriptionDimensions&) const = default;
};

struct SickLeaveOffsets {
    Decimal left = 0;
    Decimal top = 0;

    bool operator==(const SickLeaveOffsets&) const = default;
};

namespace TPF_Gabinet_FunDod {

PrescriptionDimensions GetPrescriptionPrintDimensions();
/// A set that makes no prescription is replaced whole by the defaults.
PrescriptionDimensions ParsePrescriptionDimensions(const QString& stored);
QString FormatPrescriptionDimensions(const PrescriptionDimensions& dimensions);

SickLeaveOffsets GetSickLeavePrintOffsets();
SickLeaveOffsets ParseSickLeaveOffsets(const QString& stored);
QString FormatSickLeaveOffsets(const SickLeaveOffsets& offsets);

} // namespace TPF_Gabinet_FunDod
