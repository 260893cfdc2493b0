// Registers a visit: turns a booking, or a patient who has come unannounced, into a visit with its book entry and a
// registered row of the appointment book; also corrects a registration. Keys: the registered row, the patient, the
// booking, and the staff member, visit type and place proposed for a walk-in.
#pragma once

#include "scheduling/logic/schedule_scope.h"

#include "commercial/forms/cash_desk/cash_documents.h"
#include "commercial/forms/services/service_lists.h"
#include "forms/base/dialog_form.h"

#include <set>

class DataGrid;
class TfPacUbezpieczenieKom;
class TfTerHistoriaUslug;
class TfTerWyborUslugi;
class TtvComboBox;
class TtvSluEdit;

class TfTerRejestracja : public TfABFDSetsDlg {
public:
    TfTerRejestracja();
    ~TfTerRejestracja() override;

    QString GetFormTitle() override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    bool IsActivityCallEnabled(int code) override;

private:
    enum KeyIndex { kRegisteredKey, kPatientKey, kBookingKey, kStaffKey, kVisitTypeKey, kPlaceKey };

    void Build() override;
    void IntActInitiateExecute() override;
    void InitNewRecord() override;
    void AfterStart() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
    void ActCancelExecute() override;

    // registration_layout.cpp
    ui::Element Layout();
    ui::Element SlotPanel();

    // registration_dialog.cpp
    void LoadBookingValues();
    void DateChanged();
    void StaffChanged();
    void VisitTypeChanged();
    void TimeChanged();
    void DurationChanged();
    void PatientChanged();
    void SetDictionaryParams();
    void RebuildDurations();
    void SetDefaultDuration();
    void DurationChosen();
    void RefreshSlots();
    void SlotChosen();
    void EditReferral();
    void CancelSlot();
    void ShowBlankCoupons();
    bool CanCancelSlot();
    QString SlotPlace();
    /// The visit's entry in its book, "nr 12/2026, księga 1"; empty before it has one.
    QString BookEntry();

    // registration_services.cpp
    ui::Element ServicesPage();
    void EmbedChoicePanel();
    void FeedChoicePanel();
    void AddChosenService(const TWybranaUsluga& service);
    void LoadBookingServices();
    void ValidateServices();
    std::set<int> PackagesOfOthers();
    void StampServices(int visit);
    bool HasSettledServices();
    void Issue(CashDocument document);
    void ServicesPageShown();

    /// Whether another booking or registration, not cancelled, of the same staff, cell and place is under way at
    /// `start`.
    bool Collides(const ScheduleScope& scope, const QDateTime& start);
    static constexpr auto kCollisionQuestion = "Rejestracja koliduje z inną rejestracją lub rezerwacją.\r\n\r\n"
                                               "Czy kontynuować?";

    // registration_saving.cpp
    int InsertRegistration();
    void UpdateRegistration();

    VisitServices dsetUslugiWybrane_;
    UnpaidServices unpaid_;
    QWidget* pnlSlownikUslug_ = nullptr;
    TfTerWyborUslugi* choice_ = nullptr;
    TfTerHistoriaUslug* history_ = nullptr;
    TfPacUbezpieczenieKom* insurance_ = nullptr;
    /// A payment accepts the registration first, and the dialog stays open for it.
    bool staying_ = false;
    bool insuranceNoticeShown_ = false;
    /// Whether validation found the time taken (and the user registered anyway).
    bool collided_ = false;
    /// The services that came with the booking.
    std::vector<int> fromBooking_;
    Dataset dsetSloty_{"dsetSloty"};
    DataSource dsSloty_{&dsetSloty_};
    Dataset referral_{"dsetSkierowanie"};
    TtvSluEdit* edPersonel_ = nullptr;
    TtvSluEdit* edKomorka_ = nullptr;
    TtvSluEdit* edMiejsce_ = nullptr;
    TtvComboBox* cmbCzasTrwania_ = nullptr;
    DataGrid* brwSloty_ = nullptr;
    struct Counts {
        int total = 0;
        int booked = 0;
        int capacity = 0;
    } counts_;
    /// The booking being registered; none when it was registered already when the dialog opened.
    int booking_ = 0;
    bool reacting_ = false;
};
