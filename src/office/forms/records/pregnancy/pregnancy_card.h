// The pregnancy card (karta_ciazy): what was found when the pregnancy was recognised, one entry for each visit in it
// (karta_ciazy_wpis), and the results, stays and visits of the pregnancy's time.
//
// Keys: 0 the card (none for a new one), 1 the visit whose entry to show, 2 the patient, 3 the current visit, 4 the
// cell. An entry is changed only from its own visit, and it writes the visit's interview, examination, pressure,
// pulse and recommendations back to the visit, keeping its main diagnosis in step.
#pragma once

#include "forms/base/dialog_form.h"

class MemoEdit;
class TtvButtonBar;
class TfDaneMedBase;

class TfKartaCiazy : public TfABFDSetsDlg {
public:
    /// The week of pregnancy on `day`: 1 for the first seven days; none before the last menstruation.
    static std::optional<int> WeekOfPregnancy(QDate lastMenstruation, QDate day);

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterStart() override;
    void ActNewExecute() override;
    void InitNewRecord() override;
    void Validate() override;
    void ActAcceptExecute() override;
    ui::Element StandardButtons() override;

private:
    ui::Element GeneralPage();
    ui::Element EntriesPage();
    ui::Element AmbulatoryPage();
    ui::Element TabPage(int index);
    void AppendEntry();
    void LastMenstruationChanged();
    void ApplyWindow();
    void ShowEntryTexts();
    void WriteBack();
    bool EntryIsOwn() const;
    int CurrentVisit() const { return GetKeyValue(3).AsInt(); }

    Detail entries_{"dsetWpisy"};
    Detail ambulatory_{"dsetLeczenieAmb"};
    /// The lists of results, consultations and stays, as their pages are first shown.
    std::array<TfDaneMedBase*, 4> tabs_{};
    /// Turns to the page, with its button of the bar down.
    void ShowPage(int page);

    int page_ = 0;
    TtvButtonBar* bar_ = nullptr;
    MemoEdit* drugs_ = nullptr;
};
