// Books a patient, or somebody not yet in the register, into a slot of a schedule, or moves a booking: the old row
// is then cancelled and a new one points to it. Keys: the booking to change; for a new one the patient, staff member,
// visit type, place and day to start with.
#pragma once

#include "commercial/forms/services/service_lists.h"
#include "forms/base/dialog_form.h"
#include "scheduling/logic/schedule_scope.h"

class Action;
class DataGrid;
class MonthCalendar;
class TfTerHistoriaUslug;
class TfTerWyborUslugi;
class TtvComboBox;
class TtvSluEdit;

class TfTerRezerwacja : public TfABFDSetsDlg {
public:
    TfTerRezerwacja();
    ~TfTerRezerwacja() override;

    QString GetFormTitle() override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;
    bool IsActivityCallEnabled(int code) override;
    bool HasOwnAcceptButtons() const override { return true; }

    /// After the free-slot finder: the day and scope of the chosen term.
    void ApplyChosenTerm(const TStructuredData& term);
    /// After the queue entry was edited: a struck-off entry no longer holds the booking.
    void CheckQueueEntryAfterEdit();

private:
    enum KeyIndex { kBookingKey, kPatientKey, kStaffKey, kVisitTypeKey, kPlaceKey, kDateKey };

    /// What the controls hold when "Rezerwuj" is pressed.
    struct Values {
        ScheduleScope scope;
        QDate date;
        QTime time;
        QDateTime start;
        QDateTime end;
        QString kind;
        int duration = 0;
        int patient = 0;
        QString name;
        QString pesel;
        QString contact;
        QString notes;
        QDate born;
        bool nfzPayer = false;
        bool needsQueue = false;
    };

    void Build() override;
    void IntActInitiateExecute() override;
    bool IsChange() const;
    void LoadBooking();
    void ApplyControlModes();

    // booking_dialog_layout.cpp
    ui::Element Layout();
    ui::Element PatientGroup();
    ui::Element TermGroup();
    ui::Element SlotPanel();

    // booking_dialog.cpp: reactions of the fields
    void PatientChanged();
    void FindPatientByPesel();
    void StaffChanged();
    void VisitTypeChanged();
    void PlaceChanged();
    void HomeVisitClicked();
    void DateChanged();
    void SetDictionaryParams();

    // booking_dialog_slots.cpp
    void PostSlotRefresh();
    void GenerateSlots();
    void SlotChosen();
    void ColourCalendar();
    void RebuildDurations();
    void SetDefaultDuration();
    void DurationChosen();
    void DurationTyped();
    int Duration();
    Period SlotPeriod();
    bool CanListSlots();
    void FirstFreeSlot();
    void NextFreeSlot();

    // booking_dialog_services.cpp
    ui::Element ServicesPage();
    ui::Element HistoryPage();
    void EmbedChoicePanel();
    void AddChosenService(const TWybranaUsluga& service);
    void LoadBookingServices();
    /// Whether no row was removed.
    bool RepriceServices(bool remove);
    void ServiceDateChanged();
    void ServiceCellChanged();
    void ServicePatientChanged();
    void RefreshUnpaidServices();
    void ValidateServices(bool nfzPayer);
    void SaveServices(int bookingId);
    void EditReferral();

    // booking_dialog_rules.cpp
    Values Collect();
    void ValidateBooking(const Values& values);
    int Save(const Values& values);
    void Book();

    Dataset dsetUslugiWybrane_{"dsetUslugiWybrane"};
    DataSource dsUslugiWybrane_{&dsetUslugiWybrane_};
    UnpaidServices unpaid_;
    Dataset referral_{"dsetSkierowanie"};
    QWidget* pnlSlownikUslug_ = nullptr;
    TfTerWyborUslugi* choice_ = nullptr;
    TfTerHistoriaUslug* history_ = nullptr;
    /// The question of the validation has said that they will not be saved.
    bool dropServices_ = false;
    Dataset dsetSloty_{"dsetSloty"};
    DataSource dsSloty_{&dsetSloty_};
    TtvSluEdit* edPersonel_ = nullptr;
    TtvSluEdit* edKomorka_ = nullptr;
    TtvSluEdit* edMiejsce_ = nullptr;
    TtvComboBox* cmbCzasTrwania_ = nullptr;
    MonthCalendar* calendar_ = nullptr;
    DataGrid* brwRezerwacje_ = nullptr;
    Action* book_ = nullptr;
    ScheduleScope colouredScope_;
    QDate colouredMonth_;
    struct Counts {
        int total = 0;
        int booked = 0;
        int capacity = 0;
    } counts_;
    bool filling_ = false;
    /// The PESEL is looked up when it has changed since.
    QString lookedUpPesel_;

    // Of the booking being changed.
    int queueEntry_ = 0;
    int queueId_ = 0;
    QString reportedStatus_;
    QDateTime oldStart_;
    bool linked_ = false;
    bool rescheduleEntry_ = false;
    /// Whether validation found the slot taken (and the user booked anyway).
    bool collided_ = false;
};
