// The doctor's working list: the bookings, registrations and visits of a day, of a resource and a cell.
#pragma once

#include "forms/base/browse_form.h"

/// The day list's own action that the office's activity offers.
namespace day_list_tag {
inline constexpr int kSettle = 1;
} // namespace day_list_tag

class TfWizytaPacjenci : public TfABFDSetsBrw {
public:
    /// The predefined filters of the panel, in its order.
    enum class Preset { AllToday, RegisteredToday, BookedToday, BookedTomorrow, VisitsToday, VisitsYesterday };

    void ApplyPreset(Preset preset);
    /// After a child activity: stands on the row of the booking, visit or patient that it gives.
    void RefreshAfterChild(const TStructuredData& output);
    /// The user's own unit for the resource, else the first schedule whose cell its user may see.
    static QString DefaultCellOfResource(const QString& resource);

    bool IsActivityCallEnabled(int code) override;
    QString GetSelectionTitle() override;
    TStructuredData GetSelectionData() override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    bool OffersSearch() const override { return true; }
    void SearchRow(const QString& text) override;
    bool IsFilterSet() override { return false; }

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void qbldrMainApply() override;

private:
    ui::Element PresetLinks();
    void Settle();
    void ActivateRow();
    int Age() const;

    std::optional<Preset> marked_;
    std::optional<Preset> presetApplied_;
};
