// The settlement side of a visit: its coupon, doctor, cell, dates, diagnoses and positions, completed coupon by coupon
// and saved as one visit with its payer data. Key 0 is the coupon, key 1 the visit, key 2 the patient, key 4 the
// booking; the parameter is the way the form was opened (OpeningMode).
#pragma once

#include "data/settings/staff_defaults.h"
#include "forms/base/dialog_form.h"
#include "settlement/forms/visit/pages/visit_pages.h"
#include "settlement/logic/visits/visit_writes.h"

class TfRozlUzupelnianieSwiadczen : public TfABFDSetsDlg {
public:
    enum OpeningMode { kFromVisit, kCouponCompletion, kNewVisitForPatient, kByCoupon, kFromPatientVisit };

    /// The main window's header: the number of visits of a bulk save, or the caption.
    QString GetFormTitle() override { return GetFormCaption(); }
    /// For the position dialog ("PS_ROZLICZENIA", with the positions themselves) and the visit's other screens
    /// ("OPIEKA").
    TStructuredData GetSelectionData() override;
    QString GetCouponNumber() const;
    int GetBookingId() const;
    bool IsCouponAccepted() const { return couponAccepted_; }
    /// The positions of the visit, on which the position dialog works; they are written when the visit is saved.
    Dataset& PositionsDataset() { return positions_; }
    VisitPages& Pages() { return pages_; }

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterStart() override;
    void InitNewRecord() override;
    QString GetFormCaption() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override { AfterSave(); }
    /// A visit is deleted only with the right to delete visits, asked before anything else.
    void ActDeleteExecute() override;
    /// A visit with positions is asked about by name of them.
    void ConfirmDelete() override;

private:
    friend class VisitPages;

    // visit_form.cpp: the data, the opening and the state
    void OpenVisit();
    /// What is typed outside the visit's row still makes the form changed, so that accepting saves it.
    void WatchInputs();
    bool IsRealisation() const { return dataKind_ != u"R" && dataKind_ != u"Z"; }
    /// The form gives the number itself at the save.
    bool NumbersItself() const;
    void ResetForNextCoupon();
    void Cancelled();

    // visit_form_saving.cpp
    void Save();
    void SaveRealisation();
    /// The prescription or the referral of the coupon, with the visit that issues it.
    void SaveCouponDocument();
    void AfterSave();
    /// Not when the form is shown by itself.
    bool InActivity();
    void DeleteData();
    /// A free number registered to the patient for the visit's cell.
    QString GenerateCouponNumber();
    VisitCompletion::VisitPanel Panel() const;
    VisitCompletion::OrderData Order() const;
    VisitCompletion::Diagnoses PresentDiagnoses() const;

    // visit_form_layout.cpp
    ui::Element Layout();
    ui::Element CouponPanel();
    ui::Element DefaultsPanel();
    ui::Element RealisationPage();
    ui::Element PositionsPage();
    ui::Element PositionsGrid();
    ui::Element OrderPage();
    ui::Element TechnicalPage();

    // visit_form_rules.cpp: the coupon check and what typing one value does to the others
    void CheckCouponNumber();
    void CheckCouponOfVisit(const QString& coupon);
    /// Registers the typed coupon to the patient whose PESEL it carries, adding the patient if the user wishes.
    void RegisterCoupon();
    /// Enter: a coupon that belongs to nobody is registered first.
    void CouponEntered();
    void SetCouponEntry(bool entry);
    void LoadPatient(const Variant& patient);
    void LoadDiagnoses();
    void LoadVisitOrder();
    void LoadOrderFromEvent();
    void LoadDocumentOrder();
    void DataKindChosen();
    void DefaultDateChanged();
    void StartChanged();
    void AdmissionChanged();
    void DefaultDoctorChanged();
    /// A new visit of a realisation takes what the doctor usually settles.
    void DoctorChanged();
    void DefaultCellChanged();
    void NewPosition();
    /// One visit for each chosen day, all saved at once.
    void AddVisitsByDates();
    void EndBulkMode();
    void DeletePosition();
    void LifeSavingChanged();
    Decimal UnitsTotal();

    static constexpr int kPositionDialog = 1536;
    static constexpr int kPositionData = 1538;
    static constexpr int kInformationCard = 1509;

    Detail positions_{"dsetDaneRozl"};
    /// The procedures, POZ and ambulance pages, the templates and the check of F9.
    VisitPages pages_{*this};
    Action* newPosition_ = nullptr;
    Action* positionData_ = nullptr;
    Action* deletePosition_ = nullptr;
    Action* infoCard_ = nullptr;
    /// A stored visit of a patient whose PESEL is that of a foreigner from the union.
    bool infoCardOffered_ = false;
    std::vector<VisitCompletion::TWizyta> visitsToSave_;
    Variant patient_;
    /// 1 and 2: the number is the payer's coupon; 3: a service number of our own.
    int serviceAuthMode_ = 1;
    bool newVisitForPatient_ = false;
    bool dataKindChoosable_ = false;
    /// The prescription or referral of the coupon, and the visit that issued it.
    Variant orderDocument_;
    int orderVisit_ = 0;
    QString patientText_;
    QString dataKind_;
    bool couponKnown_ = false;
    /// The visit of key 1 has no coupon yet: its pages are open while the coupon is typed, or numbered at the save.
    bool visitWithoutCoupon_ = false;
    bool couponAccepted_ = false;
    bool orderVisitFound_ = false;
    bool visitWithdrawn_ = false;
    bool bulkByDates_ = false;
    TParDomPers staffDefaults_;
    /// While the form itself fills the inputs.
    bool loadingInputs_ = false;
    /// The diagnoses as stored when the visit was opened.
    VisitCompletion::Diagnoses storedDiagnoses_ = {};
};
