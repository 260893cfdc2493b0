// The patient's visit history as a report that the doctor reads, prints and copies from. Keys: patient, and in the
// compact mode (parameter 1) of the visit form also the current visit.
#pragma once

#include "forms/base/dialog_form.h"
#include "office/forms/window/office_page.h"
#include "office/logic/history/visit_history.h"

#include <deque>

class QTextBrowser;

class TfHistoriaWizyt : public TfABFDSetsDlg, public IGabinetWydruk {
public:
    static constexpr int kCompact = 1;

    bool IsCompact() const { return Param() == kCompact; }
    /// The HTML of the whole report.
    QString Html() const;
    HistorySections& Sections() { return sections_; }

    Action& PrintAction() override { return *print_; }
    void PrintFormat(int id) override;

protected:
    void Build() override;
    void IntActInitiateExecute() override;

private:
    ui::Element Header();
    void Generate();
    void ApplySectionSetting();
    void Print();
    /// The report reaches the browser in parts, the first screen first; the rest follow as posted calls.
    void ShowNextPart();
    /// Before the whole document is read: printing, copying.
    void ShowAllParts() const;

    QTextBrowser* browser_ = nullptr;
    /// Still to be added to the end of the browser's document.
    mutable std::deque<QString> pendingParts_;
    Action* print_ = nullptr;
    HistorySections sections_;
    bool generating_ = false;
    bool sectionsChanged_ = false;
};
