// "Wolne terminy": how many visits the schedules still admit, day by day, for a person, a visit type and a place.
// Keys: the member of the staff, the visit type, the place. The chosen day becomes the output "termin".
#pragma once

#include "forms/base/browse_form.h"

class MonthCalendar;

class TfTerm_WolneTerminy : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Lista wolnych terminów"; }
    bool IsFilterSet() override { return false; }

private:
    void Build() override;
    void IntActInitiateExecute() override;
    void datamgrMainOpenData() override;
    void ActChoiceExecute() override;

    ui::Element FilterPanel();
    void SetPeriod(QDate first, QDate last);
    void MovePeriod(int days, int months);
    void GoToFree(bool onwards);
    void PlaceChanged();
    void HomeVisitsChanged();
    void ColourCalendar();

    MonthCalendar* calendar_ = nullptr;
    struct Coloured {
        QDate month;
        QString resource, visitType, place;
        bool operator==(const Coloured&) const = default;
    } coloured_;
};
