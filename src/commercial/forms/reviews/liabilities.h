// "Zobowiązania": the commercial visits whose patients still owe for services, with those services below; from here
// the desk bills the overdue payments or takes the money.
#pragma once

#include "forms/base/browse_form.h"

class DictBinding;
class TtvSluComboBox;

/// The review's own actions, which its activity offers.
namespace liabilities_tag {
inline constexpr int kBill = 1;
inline constexpr int kPayment = 2;
} // namespace liabilities_tag

class TfKomPrzegladZobowiazan : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Zobowiązania"; }
    bool IsActivityCallEnabled(int code) override;

private:
    void Build() override;
    void qbldrMainApply() override;
    void Bill();
    void TakePayment();

    Detail services_{"dsetUslugi"};
    DictBinding* contracts_ = nullptr;
    TtvSluComboBox* year_ = nullptr;
    TtvSluComboBox* month_ = nullptr;
};
