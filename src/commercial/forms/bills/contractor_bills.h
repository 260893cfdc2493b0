// The monthly bills issued to contractors under their commercial contracts. A bill is opened by its own activity; an
// entered one can be deleted from here.
#pragma once

#include "forms/base/browse_form.h"

class DictBinding;

namespace contractor_bills {
inline constexpr int kNewBill = 4106;
inline constexpr int kBill = 4107;
} // namespace contractor_bills

class TfKomPrzegladRachunkowKontr : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Przegląd rachunków kontrahentów"; }
    bool IsActivityCallEnabled(int code) override;

private:
    void Build() override;
    bool CanDelete() const;

    DictBinding* contracts_ = nullptr;
};
