// The commercial services of a visit, and the way to their payment. Key 0 is the booking.
#pragma once

#include "commercial/forms/cash_desk/cash_documents.h"
#include "commercial/forms/services/service_lists.h"
#include "forms/base/dialog_form.h"

class TfTerWyborUslugi;

class TfTerRozliczenieWizytyKom : public TfABFDSetsDlg {
public:
    /// The form's parameter in the doctor's office, which takes no money and only marks services for a refund.
    static constexpr int kOfficeMode = 1;

    QString GetFormTitle() override;

    VisitServices dsetUslugiWybrane;

private:
    void Build() override;
    void Validate() override;
    void AfterAccept() override;
    ui::Element Buttons();

    void FeedChoicePanel();
    void AddChosenService(const TWybranaUsluga& service);
    void MarkForRefund();
    void Issue(CashDocument document);
    void PublishSettledBooking();

    UnpaidServices unpaid_;
    TfTerWyborUslugi* choice_ = nullptr;
};
