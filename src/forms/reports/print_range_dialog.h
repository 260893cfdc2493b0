// Asks which pages of which reports of the preview to print.
#pragma once

#include "platform/ui/window.h"

class DataControl;

class TdlgRapPrint : public Window {
public:
    /// Both ends count from 1 and belong to it.
    struct Range {
        int first;
        int last;
    };

    TdlgRapPrint(int reportCount, const QString& printer);

    /// None for all pages.
    std::optional<Range> Pages() const { return pages_.Chosen(); }
    Range Reports() const { return reports_.Chosen().value_or(Range{1, reportCount_}); }

private:
    struct RangeGroup {
        DataControl* mode = nullptr;
        DataControl* first = nullptr;
        DataControl* last = nullptr;

        ui::Element Describe(const QString& title, int proposedLast, bool enabled);
        bool IsLimited() const;
        std::optional<Range> Chosen() const;
    };

    void Build() override;
    bool FormCloseQuery(ModalResult result) override;

    int reportCount_;
    QString printer_;
    RangeGroup pages_;
    RangeGroup reports_;
};
