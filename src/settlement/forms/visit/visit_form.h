// The settlement side of a visit: its coupon, doctor, cell, dates, diagnoses and positions, completed coupon by coupon
// and saved as one visit with its payer data. Key 0 is the coupon, key 1 the visit, key 2 the patient, key 4 the
// booking; the parameter is the way the form was opened (OpeningMode).
#pragma once

#include "data/settings/setting.h"
#include "data/settings/staff_defaults.h"
#include "dental/logic/visit_chart_rows.h"
#include "forms/base/dialog_form.h"
#include "settlement/forms/visit/visit_form_part.h"
#include "settlement/logic/visits/visit_search.h"
#include "settlement/logic/visits/visit_writes.h"

#include <array>
#include <memory>
#include <set>

namespace VisitCompletion {
struct Referral;
}
class TtvSluEdit;
class TtvSluComboBox;
class VisitPages;
namespace ui {
struct FormLine;
struct Page;
}

/// The identifiers by which the user types the doctor, the institution and the ordering person: a dictionary each.
inline constexpr TextSetting kDoctorKind{"ORGANIZACJA.DOM\\REAL_DANE_TYP", "U", "QOLT&UZYTK^PERS"};
inline constexpr TextSetting kInstitutionKind{"ORGANIZACJA.WYBOR_INSTYTUCJA", "X", "QOLT&INST_KOD_SWIADCZ"};
inline constexpr TextSetting kOrderingKind{"ORGANIZACJA.WYBOR_ZLECAJACY", "X", "QOLT&PERSONEL_NRP"};

class TfRozlUzupelnianieSwiadczen : public TfABFDSetsDlg {
public:
    enum OpeningMode { kFromVisit, kCouponCompletion, kNewVisitForPatient, kByCoupon, kFromPatientVisit };

    /// The main window's header: the number of visits of a bulk save, or the caption.
    QString GetFormTitle() override { return GetFormCaption(); }
    /// A bulk save warns that it writes many visits.
    HeaderScheme GetHeaderScheme() const override { return IsBulk() ? HeaderScheme::Bulk : HeaderScheme::Normal; }
    /// For the position dialog ("PS_ROZLICZENIA", with the positions themselves) and the visit's other screens
    /// ("OPIEKA").
    TStructuredData GetSelectionData() override;
    QString GetCouponNumber() const;
    int GetBookingId() const;
    bool IsCouponAccepted() const { return couponAccepted_; }
    /// The positions of the visit, on which the position dialog works; they are written when the visit is saved.
    Dataset& PositionsDataset() { return positions_; }
    /// The procedures, POZ and ambulance pages and the templates.
    VisitPages& Pages();

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterStart() override;
    void InitNewRecord() override;
    QString GetFormCaption() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override { AfterSave(); }
    /// Shift+F9 saves and stays on the visit.
    void ActAcceptExExecute() override;
    void ActAcceptExecute() override;
    /// A visit is deleted only with the right to delete visits, asked before anything else.
    void ActDeleteExecute() override;
    /// F7 adds a row of the page in front: a procedure of the realisation, a position.
    void ActNewExecute() override;
    /// A visit with positions is asked about by name of them.
    void ConfirmDelete() override;
    /// The identifiers last chosen are the installation's next time, and the doctor's the user's.
    bool FormCloseQuery(ModalResult result) override;

private:
    friend class VisitFormPart;
    friend class VisitPages;

    // visit_form.cpp: the data, the opening and the state
    void OpenVisit();
    /// What is typed outside the visit's row still makes the form changed, so that accepting saves it.
    void WatchInputs();
    void MarkChanged();
    bool IsRealisation() const { return dataKind_ != u"R" && dataKind_ != u"Z"; }
    /// The form gives the number itself at the save.
    bool NumbersItself() const;
    void ResetForNextCoupon();
    void Cancelled();

    // visit_form_saving.cpp
    /// What the save asks and reads before its transaction, so that no other desk waits on its locks while the user
    /// answers: the card in the reader, and the entries of the waiting list that the new visits realise.
    void PrepareSave();
    /// The minutes between the visits of a bulk save for the patients selected, seen one after another on one day.
    int MinutesApart();
    void Save();
    void SaveRealisation();
    /// Refuses, as the framework refuses a row, a stored visit that another desk changed since this form read it.
    void RefuseChangedVisit(int visit);
    /// The prescription or the referral of the coupon, with the visit that issues it.
    void SaveCouponDocument();
    void AfterSave();
    /// What the user chose stays, where it differs from what is stored.
    static void Remember(const char* key, QChar scope, const QString& value);
    /// Not when the form is shown by itself.
    bool InActivity();
    void DeleteData();
    /// A free number registered to the patient for the visit's cell.
    QString GenerateCouponNumber(int patient);
    // visit_form_printing.cpp
    /// The coupon printed for a new visit: the card is checked before the save, the number is taken inside it and
    /// the coupon printed once it is committed. A card that is not the patient's stops the save.
    struct CouponPrint;
    void PrepareCouponPrint();
    QString TakeCouponNumber();
    void PrintCoupons();
    QStringList PrintedLines();
    VisitCompletion::VisitPanel Panel() const;
    VisitCompletion::OrderData Order() const;
    VisitCompletion::Diagnoses PresentDiagnoses() const;

    // visit_form_layout.cpp
    ui::Element Layout();
    /// The pages or panels of the parts at that place.
    std::vector<ui::Page> PartPages(VisitFormPart::Place place);
    ui::Element PartPanels(VisitFormPart::Place place);
    /// The part's own files add to the form: visit_form_parts.cpp lists them.
    template <class Hook>
    void ForEachPart(Hook hook)
    {
        for (const std::unique_ptr<VisitFormPart>& part : parts_)
            hook(*part);
    }
    std::vector<ui::FormLine> CouponLines();
    ui::Element DefaultsPanel();
    std::vector<ui::FormLine> ServiceLines();
    QString PatientLine() const;
    ui::Element RealisationPage();
    ui::Element RealisationData();
    ui::Element DiagnosesPage();
    ui::Element PositionsPage();
    ui::Element PositionsGrid();
    ui::Element OrderPage();
    ui::Element TechnicalPage();
    ui::Element PrintTextPage();

    // visit_form_coupon.cpp: the coupon check
    void CheckCouponNumber();
    void CheckCouponOfVisit(const QString& coupon);
    /// Registers the typed coupon to the patient whose PESEL it carries, adding the patient if the user wishes.
    void RegisterCoupon();
    /// Enter: a coupon that belongs to nobody is registered first.
    void CouponEntered();
    void SetCouponEntry(bool entry);

    // visit_form_patient.cpp: the patient, the stored diagnoses, the pickers that follow the dates
    void LoadPatient(const Variant& patient);
    void LoadDiagnoses();
    void PatientChosen();
    void PatientKindChosen();
    /// The pickers' parameters that follow the visit's dates: the cells and doctors of the year, the sessions.
    void RefreshDateDependentLookups();

    // visit_form_order.cpp: the ordering data and the identifiers of its pickers
    /// The six inputs of a referral.
    void ShowReferral(const VisitCompletion::Referral& referral);
    void LoadVisitOrder();
    void LoadOrderFromEvent();
    void LoadDocumentOrder();
    void DataKindChosen();
    /// The referral of an earlier visit, continued by this one.
    void LoadOrderFromVisit(int visit);
    void LoadContinuedReferral();
    void OrderingPersonChanged();
    void InstitutionChanged();
    void OrderingCellChanged();
    void OrderDateChanged();
    /// The identifier by which a picker is typed: its dictionary changes, its item stays.
    void DoctorKindChosen();
    void OrderingKindChosen();
    void InstitutionKindChosen();
    /// The kinds of identifier that the pickers of an opened coupon start with.
    void ChooseIdentifierKinds();

    // visit_form_panel.cpp: what typing one value of the panel does to the others
    void StartChanged();
    void EndChanged();
    /// The day count of the visit's dates, both counted; not while visits are added by dates.
    void CountDays();
    void AdmissionChanged();
    void CellChanged();
    void VisitKindChanged();
    void EntitlementChanged();
    void ServiceVersionChanged();

    // visit_form_defaults.cpp: the desk's defaults and the doctor's
    void DefaultDateChanged();
    void DefaultDoctorChanged();
    void DefaultCellChanged();
    /// A new visit of a realisation takes what the doctor usually settles.
    void DoctorChanged();
    void ApplyStaffDefaults();

    // visit_form_bulk.cpp
    /// The patients selected in the calling list (key 3, the patients in the first extra value), when at least two.
    std::vector<int> BulkSelection() const;
    /// One visit for each patient selected, when there is a selection.
    void StartBulkForSelection();
    /// One visit for each chosen day, all saved at once.
    void AddVisitsByDates();
    void EndBulkMode();

    // visit_form_position_rules.cpp: the positions on their page
    void NewPosition();
    void DeletePosition();
    void MoveNewPositionsTo(QDate day);
    /// Shift+F8: the row of the page in front.
    void DeleteRowOfPage();
    void LifeSavingChanged();
    Decimal UnitsTotal();

    // visit_form_modes.cpp: when the controls and actions are open
    bool PagesOpen() const;
    bool QMode() const;
    bool CellLocked() const;
    bool DefaultCellLocked();
    bool StartLocked() const;
    bool EndLocked() const;
    bool OrderingLocked() const;
    bool InstitutionLocked() const;
    bool OrderPageOpen() const;
    bool PozVisit() const;
    bool RescueVisit() const;
    bool DiagnosisMarked() const;
    bool PatientPickerShown() const;
    bool IsBulk() const { return bulkByDates_ || bulkForSelection_; }
    bool VisitChoiceOffered() const;
    /// The data go to a stored visit: the realised one, or the one that issues the prescription or the referral.
    bool HasAttachedVisit() const;
    /// The overlapping visit that the choice offers, read when the visit's patient or days change.
    void UpdateVisitChoice();

    // visit_form_actions.cpp: the actions that open other screens
    void ChooseVisit();
    void DetachVisit();
    void ChooseReferral();
    void OpenDentalChart();
    /// The grid shows the positions that the accepted chart adds and hides those it removes, without taking them over.
    void ShowChartPositions();
    /// A position that the chart added and saves itself.
    bool IsChartPosition(const Variant& position);
    void VerifyVisit();
    void GroupVisit();
    /// What the dental chart and a new position need before they start, each with its own messages.
    struct VisitDataNeeded {
        const char* cell;
        const char* patient;
        const char* start;
        const char* end;
    };
    void RequireVisitData(const VisitDataNeeded& messages);

    static constexpr int kPositionDialog = 1536;
    static constexpr int kPositionData = 1538;
    static constexpr int kInformationCard = 1509;
    static constexpr int kVisitChoice = 1514;
    static constexpr int kReferralChoice = 1515;
    static constexpr int kVisitVerification = 2808;
    static constexpr int kDentalChart = 4018;

    /// The main diagnosis and the three coexisting ones, in this order.
    static constexpr std::array<const char*, 4> kDiagnosisInputs = {"rozp", "rozp_wsp1", "rozp_wsp2", "rozp_wsp3"};
    /// Who ordered the service, and when and where: the referral of a realisation or the issuer of a document.
    static constexpr std::array<const char*, 8> kOrderInputs = {
        "data_zlec", "inst_zlec", "typ_zlec", "zlecajacy", "zlecajacy_uzy", "jos_zlec", "kodres7", "kodres8",
    };

    Detail positions_{"dsetDaneRozl"};
    std::vector<std::unique_ptr<VisitFormPart>> parts_;
    enum PageIndex { kRealisationPage, kOrderPage, kPositionsPage, kTechnicalPage };
    int currentPage_ = kRealisationPage;
    /// What the dental chart of the visit changed; saved with the visit.
    VisitChartRows chartRows_;
    /// The positions that the chart added and the grid shows until the visit is saved; the chart saves them.
    std::set<int> chartPositionsShown_;
    Action* newPosition_ = nullptr;
    Action* positionData_ = nullptr;
    Action* deletePosition_ = nullptr;
    Action* infoCard_ = nullptr;
    Action* dentalChart_ = nullptr;
    Action* verification_ = nullptr;
    Action* grouper_ = nullptr;
    Action* visitChoice_ = nullptr;
    Action* detachVisit_ = nullptr;
    Action* referralChoice_ = nullptr;
    TtvSluEdit* doctor_ = nullptr;
    TtvSluEdit* cell_ = nullptr;
    TtvSluEdit* orderingPerson_ = nullptr;
    TtvSluEdit* institution_ = nullptr;
    TtvSluEdit* patientPicker_ = nullptr;
    TtvSluEdit* session_ = nullptr;
    TtvSluEdit* serviceCode_ = nullptr;
    TtvSluComboBox* pozContract_ = nullptr;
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
    QDate birthDate_;
    bool patientArchived_ = false;
    /// On the visit's day.
    QString ageText_;
    QString dataKind_;
    bool couponKnown_ = false;
    /// The visit of key 1 has no coupon yet: its pages are open while the coupon is typed, or numbered at the save.
    bool visitWithoutCoupon_ = false;
    bool couponAccepted_ = false;
    bool orderVisitFound_ = false;
    bool visitWithdrawn_ = false;
    bool bulkByDates_ = false;
    bool bulkForSelection_ = false;
    /// A new visit for a patient takes the number of the coupon printed with its data.
    bool printOnCoupon_ = false;
    /// Of the save under way: its coupon to print, and for each of its visits the entries of the waiting list that
    /// it realises.
    std::shared_ptr<CouponPrint> couponPrint_;
    std::vector<std::vector<int>> realisedEntries_;
    /// The accept of Shift+F9, after which the form stays on the saved visit.
    bool stayAfterAccept_ = false;
    /// A save whose commit the server could not confirm, which the next save of the same patient's coupon looks for
    /// by the visits that it made and the positions that it added: nothing else can hold their ids.
    struct UnconfirmedSave {
        Variant patient;
        QString coupon;
        std::vector<int> visits;
        std::vector<int> positions;
    };
    std::optional<UnconfirmedSave> unconfirmed_;
    /// Of the save under way: what it has made so far, and whether it has committed.
    UnconfirmedSave attempted_;
    bool saveCommitted_ = false;
    /// Whether the save in this accept found the unconfirmed one stored, and then stores nothing again.
    bool TakeUnconfirmedSave();
    /// The kind of coupon being printed, shown as the caption meanwhile.
    QString printCaption_;
    bool oneDayVisitsOnly_ = false;
    /// The visit has a booking that is not cancelled: its dates, doctor and cell stay as booked.
    bool visitHasAppointment_ = false;
    /// A current visit of the patient over the visit's days, which the user may attach the data to.
    bool overlappingVisit_ = false;
    /// The start that a new visit is offered.
    QDateTime foundVisitStart_;
    /// The grouper's product, handed to the position dialog.
    QStringList jgpAnswer_;
    TParDomPers staffDefaults_;
    /// While the form itself fills the inputs.
    bool loadingInputs_ = false;
    /// The doctor's visits on the visit's days, as the check of this save found them.
    std::optional<VisitCompletion::DoctorVisit> checkedDoctorVisit_;
    /// The diagnoses as stored when the visit was opened.
    VisitCompletion::Diagnoses storedDiagnoses_ = {};
};
