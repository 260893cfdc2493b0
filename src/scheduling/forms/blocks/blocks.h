// The blocks of the staff: leave, illness and the like, with the bookings that they leave without a doctor.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

#include <optional>

class TtvSluEdit;

/// Key 0 is the member of the staff; empty for all of them.
class TfTerm_HarmonogramBlokada : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Blokady personelu"; }
    TStructuredData GetSelectionData() override;

private:
    void Build() override;
    void IntActInitiateExecute() override;
    void ActDeleteExecute() override;

    TtvSluEdit* staff_ = nullptr;
};

/// Key 0 is the block, key 1 the member of the staff that a new one is for.
class TfTerm_HarmonogramBlokada_aux : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override;

private:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
    void ActDeleteExecute() override;

    void PrintBookingsToMove();
    void CountConflicts();

    struct Conflicts {
        int bookings = 0;
        int blocks = 0;
    };
    std::optional<Conflicts> conflicts_;
};
