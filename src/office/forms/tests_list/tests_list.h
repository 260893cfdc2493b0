// The results of laboratory and diagnostic tests of all patients, newest first, and the way to their editors.
#pragma once

#include "forms/base/browse_form.h"

/// The list's own action that its activity offers.
namespace tests_list_tag {
inline constexpr int kResult = 1;
} // namespace tests_list_tag

class TfListaBadan : public TfABFDSetsBrw {
public:
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void qbldrMainApply() override;

private:
    void OpenResult();
};
