// The doctor's record of one visit: interview, examination, diagnoses and the patient's chronic diseases, with the
// patient's risk factors beside them. The first page of the office window; keys: patient and visit.
#pragma once

#include "forms/base/dialog_form.h"
#include "office/forms/window/office_page.h"
#include "platform/ui/layout.h"

struct TPacDaneMed;
struct TSchematWizyty;
class QPushButton;

class TfGabinetWizyta : public TfABFDSetsDlg, public IGabinetWydruk, public PageWithButtonBar {
public:
    enum PrintFormatId { kA4 = 0, kA5 = 1, kTemplates = 2 };

    /// The current texts and main diagnosis, for a new or changed template.
    void FillTemplate(TSchematWizyty& visitTemplate);
    void ApplyTemplate(const TSchematWizyty& visitTemplate);
    /// A code that the dictionary lacks adds nothing.
    void AddDiagnosisByCode(const QString& code);
    void AddDiagnosis(const QString& code, const QString& classification, const QString& name);

    static QString BuildRiskFactorsHtml(const TPacDaneMed& data);

    Action& PrintAction() override { return *print_; }
    std::vector<PrintChoice> ListPrintFormats() override;
    int GetDefaultPrintFormat() override;
    void PrintFormat(int id) override;
    void ApplyButtonBar() override;

    Detail dsetRozpoznania{"dsetRozpoznania"};
    Detail dsetChorPrzewl{"dsetChorPrzewl"};

protected:
    void Build() override;

private:
    ui::Element Registers();
    ui::Element Tool(const QString& caption, const QString& icon, Event<void()> work, Condition when);
    ui::Group TextGroup(const QString& title, const QString& field, const QString& kind, bool interview,
                        ui::Element extra = {});
    ui::Element Examination();
    ui::Element Diagnoses();
    ui::Element ChronicDiseases();
    void SaveResults(RowUpdate& update);
    void SaveDiagnosis(RowUpdate& update);
    void AfterDiagnosesApplied();
    void SaveChronicDisease(RowUpdate& update);
    void OpenRisks();
    void ChooseDiagnosis();
    void AddTypedCode();
    void DeleteDiagnosis();
    /// Keeps one ICD-10 row main: `preferred` when it is main, else the first one when none is.
    void KeepOneMain(const QString& preferred = {});
    void CopyPreviousDiagnoses();
    void MarkChronic();
    void MarkChronicInactive();
    void DeleteChronic();
    void CopyPreviousText(const QString& field, bool interview);
    void PickStandardText(const QString& field, const QString& kind);
    void OpenRegister(int button);
    void ShowVitalSigns();
    bool CanEdit() const { return Allows(Op::Edit); }

    void MarkUnreadResults();

    Action* print_ = nullptr;
    QPushButton* labButton_ = nullptr;
    QPushButton* diagButton_ = nullptr;
    QPushButton* otherButton_ = nullptr;
    QString risks_;
    QString typedCode_;
    bool walking_ = false;
};
