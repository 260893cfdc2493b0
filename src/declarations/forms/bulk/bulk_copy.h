// Copying the chosen declarations as new versions, perhaps onto another list with another staff member.
#pragma once

#include "declarations/forms/bulk/bulk_range.h"
#include "forms/base/dialog_form.h"

#include <optional>

class TtvSluEdit;

class TfZbiorczeKopiowanieDekl : public TfABFDSetsDlg {
private:
    void Build() override;
    void IntActInitiateExecute() override;
    void Copy();
    /// A date that is taken from each declaration while its box is ticked.
    ui::Element DateOrEach(const QString& date, const QString& each, const QString& hint);

    std::optional<BulkRange> range_;
    TtvSluEdit* staff_ = nullptr;
};

/// Writes one value into chosen columns of the chosen declarations, where it fits each of them.
class TfModyfikacjaDekl : public TfABFDSetsDlg {
private:
    void Build() override;
    void IntActInitiateExecute() override;
    void Complete();
    void ChainDictionaries();
    std::vector<TPF_Dekl_FunDod::Completion> Completions();

    std::optional<BulkRange> range_;
    TtvSluEdit* school_ = nullptr;
    class TtvSluComboBox* schoolType_ = nullptr;
    class TtvSluComboBox* category_ = nullptr;
};

/// Closes at once, with the message, when the register has handed over nothing to work on.
bool HasDeclarationsToWorkOn(const TPF_Dekl_FunDod::DeclarationChoice& choice);
