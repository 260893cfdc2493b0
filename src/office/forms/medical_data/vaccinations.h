// The patient's vaccinations: those of the vaccination calendar and the others, each planned or performed, and the
// planning of the calendar's doses from the birth date. The editor's keys: the vaccination, the patient (for a new
// one); its parameter is the mode below; its result value is the vaccination.
#pragma once

#include "office/forms/medical_data/medical_data_tabs.h"

class TfSzczepienie : public TfABFDSetsDlg {
public:
    enum Mode { kPlannedOfCalendar, kPerformedOfCalendar, kPlannedOther, kPerformedOther };

    bool IsOfCalendar() const;
    bool IsPlanned() const { return Param() == kPlannedOfCalendar || Param() == kPlannedOther; }

protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void IntActInitiateExecute() override;
    void AfterAccept() override;

private:
    void DrugChosen();
};

class TfDaneMedSzczepienia : public TfDaneMedBase {
public:
    QString GetFormTitle() override;
    /// Replaces the patient's planned vaccinations by the calendar's doses that are due.
    void PlanByCalendar();

protected:
    void Build() override;

private:
    void Open(Detail& list, TfSzczepienie::Mode mode, bool existing);
    void Delete(Detail& list);

    Detail calendar_{"dsetKalendarz"};
    Detail others_{"dsetInne"};
    /// An adult's calendar starts folded away.
    bool calendarFolded_ = false;
    int foldedFor_ = 0;
};
