// The base of the tabs of results (tests, consultations, stays): the list with the chosen result's description, the
// strip of its attachments, and a print button of four formats. Results that came for the doctor through a referral
// are red until they have been seen.
#pragma once

#include "forms/reports/report_base.h"
#include "office/forms/records/medical_data_tab.h"
#include "office/forms/records/results/attachment_strip.h"

#include <set>

class TtvTouchComboGlowButton;

class TfDaneMedWynikiBadanBase : public TfDaneMedListaBase {
public:
    TfDaneMedWynikiBadanBase();

    /// Marks the default print format.
    void ApplySettings() override;
    /// Item 3 prints a template of the configured view; 0 to 2 the kind's printouts.
    void PrintFormat(int item);
    int DefaultPrintFormat() const { return defaultFormat_; }

    Action& ActPrint;
    Action& actOtworzZalacznik;
    Action& actZapiszZalacznik;

protected:
    /// After "ORGANIZACJA.": the default format; the view whose templates are offered.
    virtual QString GetPrintFormatKey() const { return {}; }
    virtual QString GetTemplateViewKey() const { return {}; }
    /// 0 A4, 1 A5, 2 prescription size; none where the kind has no such printout.
    virtual std::unique_ptr<TqrRapBaseClear> CreateResultReport(int /*format*/, int /*result*/) { return nullptr; }

    /// The list must give id_wyniku, opis and czy_powiadomienie, for the rows of :idpac (and of the cell :idkjos).
    void BuildResults(const QString& sql, const ui::Element& grid);
    ui::Element PrintButton();

    void dsMainDataChange(::Field* field) override;
    /// Whether the kind prints at all.
    bool printable_ = true;

private:
    Detail attachments_{"dsetZalaczniki"};
    AttachmentStrip strip_{attachments_};
    TtvTouchComboGlowButton* printButton_ = nullptr;
    int defaultFormat_ = -1;
    std::set<int> markedRead_;
};

/// Red for a result whose notification is for the user, or for the cell while nobody has read it.
bool IsNotified(const DataRow& row);
