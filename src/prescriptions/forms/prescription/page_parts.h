// What the parts of the prescriptions page share: the tags of the drug sources on its bar, and its context.
#pragma once

#include "prescriptions/forms/prescription/prescriptions_page.h"
#include "prescriptions/logic/prescription_writing.h"

namespace prescriptions_page {

// The bar's sources by their tags; button 41 + tag stands for each in the stored bar.
constexpr int kChronic = 0;
constexpr int kPreferred = 1;
constexpr int kPharmindex = 2;
constexpr int kBazyl = 3;
constexpr int kCompounded = 4;
constexpr int kHistory = 5;

} // namespace prescriptions_page

struct TfGabinetRecepty::Context : PrescriptionContext {};
