// The choice, common to the bulk dialogs, between the rows marked in the register and every row of its filter.
#pragma once

#include "declarations/logic/bulk.h"
#include "platform/ui/element.h"

class TtvCheckBox;

class BulkRange {
public:
    explicit BulkRange(TPF_Dekl_FunDod::DeclarationChoice choice) : choice_(std::move(choice)) {}

    /// `all` names every row; without marked rows it is the only item. `fixed` chooses it and offers no other.
    ui::Element Items(const QString& all, bool fixed = false);
    bool IsChosen() const;
    QWidget& First() const;
    /// The declarations of the chosen range.
    std::vector<TPF_Dekl_FunDod::DeclarationKey> Keys() const;
    const TPF_Dekl_FunDod::DeclarationChoice& Choice() const { return choice_; }

private:
    TPF_Dekl_FunDod::DeclarationChoice choice_;
    TtvCheckBox* marked_ = nullptr;
    TtvCheckBox* all_ = nullptr;
};
