// The pages of the visit completion form beyond its panel and positions: the procedures (with those of the patient's
// other visits that this one can take over), the POZ tests and additional services, the ambulance book entry, the
// visit templates with the copy of the last saved visit, and the whole check that F9 runs before anything is written.
// Each dataset here is a detail of the form, saved once for every visit of the form's save.
#pragma once

#include "core/structured_data.h"
#include "forms/base/form_query.h"
#include "platform/ui/element.h"
#include "settlement/logic/visits/visit_copy.h"

class TfRozlUzupelnianieSwiadczen;
class TtvComboBox;

class VisitPages {
public:
    explicit VisitPages(TfRozlUzupelnianieSwiadczen& form) : form_(form) {}

    /// The queries and actions; in the form's Build before its layout.
    void Build();
    /// A value of the panel that the ambulance entry follows.
    void FieldChanged(const QString& field);
    /// "Schemat wizyty:" above the coupon.
    ui::Element TemplatePanel();
    ui::Element ProceduresPanel();
    ui::Element PozPage();
    ui::Element AmbulancePage();
    void AddProcedures();
    void DeleteProcedure();

    /// A new visit: the POZ services are offered again, none of them done.
    void NewVisit();
    /// After the coupon check and when a visit is opened: the template panel, and the default template for a new one.
    void ShowVisitTemplates();
    /// The whole check of F9, in its order. Raises, or aborts after a declined question.
    void Validate();
    /// Inside the save's transaction, before the details are written; also takes the copy that F4 and Shift+F4 paste.
    void BeforeDetailsSaved();
    /// For the choice of POZ tests: "Parametry/dataset" and "Parametry/ID_PAC".
    void AddSelection(TStructuredData& selection);

    Dataset& Procedures() { return procedures_; }
    Dataset& ProcedureArchive() { return archive_; }
    Dataset& Tests() { return tests_; }
    Dataset& Services() { return services_; }
    Dataset& Ambulance() { return ambulance_; }

    /// The book, its number and, with automatic numbering, the entry's number, for the cell's crew book.
    void AssignAmbulanceBook(const QString& cell);
    /// F4 and Shift+F4, and a chosen template.
    void PasteVisitData(bool extended, bool fromTemplate);
    /// Fills the copy from the visit on the screen.
    void CopyVisitData();
    VisitCompletion::VisitCopy& LastCopy() { return copy_; }

private:
    // visit_pages.cpp: the procedures
    void BuildProcedures();
    QString Edition();
    void ProcedureCodeChanged();
    void ProcedureDatesChanged();
    void SaveProcedure(RowUpdate& change);
    void SaveTakeOver(RowUpdate& change);
    bool TakesOverFrom(const DataRow& row);

    // visit_pages_poz.cpp: the POZ tests and services, the ambulance book
    void BuildPoz();
    void ModifyTests();
    void SaveTest(RowUpdate& change);
    void SaveService(RowUpdate& change);
    void BuildAmbulance();
    void NewAmbulanceEntry();
    void SaveAmbulanceEntry(RowUpdate& change);
    bool IsAmbulanceVisit();

    // visit_validation.cpp
    void ValidateGeneral();
    void ValidateOrder();
    void ValidateRealisation();
    void ValidateAmbulance();
    void ValidateProcedureRow();
    void ValidatePositionsInsurance();
    void RunRules();

    // visit_pages_templates.cpp
    void LoadVisitTemplates(int select);
    void TemplateChosen();
    void SaveTemplate();
    void EditTemplate();
    void DeleteTemplate();
    void PasteTemplatePosition(bool fromTemplate);

    /// The visits of the save, the form's first.
    std::vector<int> VisitIds() const;
    bool IsRealisation() const;
    QDate VisitStartDay() const;
    QDate VisitEndDay() const;

    TfRozlUzupelnianieSwiadczen& form_;
    Detail procedures_{"dsetPROC"};
    Detail archive_{"dsetProcArch"};
    Detail tests_{"dsetPOZ"};
    Detail services_{"dsetSwiadPOZ"};
    Detail ambulance_{"dsetRatMed"};
    /// Asked at step 4.29 and carried out inside the save.
    bool dropReferralLinks_ = false;
    QString firstInsuranceBasis_;
    VisitCompletion::VisitCopy copy_;
    std::vector<VisitCompletion::VisitTemplate> templates_;
    /// The template last pasted, -1 when none.
    int templateId_ = -1;
    bool templatesShown_ = false;
    bool loadingTemplates_ = false;
    TtvComboBox* templatePicker_ = nullptr;
};
