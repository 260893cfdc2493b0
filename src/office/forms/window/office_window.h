// The window in which a doctor works on one visit: its header, the pages that the office and other modules plug in,
// and the visit's own actions. Keys: patient and visit.
#pragma once

#include "forms/base/dialog_form.h"
#include "office/forms/office_slots.h"
#include "office/logic/visit_templates.h"

/// The office window's own action that its activity offers.
namespace office_window_tag {
inline constexpr int kPatientData = 1;
} // namespace office_window_tag

class IGabinetWydruk;
class TfGabinetWizyta;

class TfNowyGabinet : public TfABFDSetsDlg {
public:
    /// The pages in the order of the navigation bar.
    static constexpr int kPageCount = 9;
    static constexpr int kVisitPage = 0;
    static constexpr int kSickNotesPage = 4;
    static constexpr int kServicesPage = 7;
    /// Room in the print button's menu: no page offers more formats.
    static constexpr int kPrintFormatSlots = 6;

    /// The user holds the office right, the visit is his own and not closed.
    bool CanEditVisit() const;
    void ShowPage(int index, bool initial = false);
    /// Null until the page is first shown.
    TfBFDSets* PageForm(int index) const { return pages_.at(index); }
    TfGabinetWizyta* VisitForm() const;

    void LoadVisitTemplates(int selected = 0);
    void ApplyVisitTemplate(int id);
    void AfterSettlement(const TStructuredData& output);
    /// After the configuration has changed.
    void ApplyButtonBars();

    void CloseVisit();
    void ReopenVisit();

    QString GetFormTitle() override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    QWidget* BuildHeaderPart() override;

protected:
    void Build() override;
    bool HoldsChanges() override;

private:
    // The activities that the window starts.
    static constexpr int kPatientDataActivity = 1203;
    static constexpr int kSickLeavePatientDataActivity = 1236;
    static constexpr int kSettlementActivity = 1521;
    static constexpr int kBookNextActivity = 2432;

    struct PageRow;
    static const PageRow& PageOf(int index);

    ui::Element Navigation();
    ui::Element PageArea();
    ui::Element Actions();
    void CreatePage(int index, QWidget& host);
    Operations PageOperations(int index) const;
    void ApplyOperations();
    void SaveAll();
    bool AnyPageModified();
    void SaveFirst() { SaveChangesQuery(Asking::Strict); }
    void OpenRecommendations();
    void OpenComment();
    void BookNextVisit();
    void Settle();
    void ShowPatient();
    void AddTemplate(bool edit);
    void DeleteTemplate();
    bool HasServices() const;
    IGabinetWydruk* CurrentPrinting() const;
    Action& PrintButton();
    std::vector<Action*> PrintMenu();
    void PrintAs(int position);

    std::array<TfBFDSets*, kPageCount> pages_{};
    QString title_;
    int page_ = 0;
    int template_ = 0;
    std::vector<TSchematWizyty> templates_;
    bool templatesRead_ = false;
};
