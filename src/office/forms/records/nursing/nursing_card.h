// The individual nursing-care card (karta_opieki_piel): the patient's insurance, carers and primary-care staff, the
// state of health, home and family, functioning, and one entry for each visit (karta_opieki_piel_wpis), with the
// diseases, housemates and constant drugs chosen on it. Saving writes the patient's carrier status, history,
// allergies, injuries and addictions back to pac_dane_med.
//
// Keys: 0 the card (none for a new one), 1 the visit whose entry to show, 2 the patient, 3 the current visit.
#pragma once

#include "forms/base/dialog_form.h"

struct CardAnswer;
class TtvButtonBar;

class TfKartaOpiekiPiel : public TfABFDSetsDlg {
public:
    /// The roles of a chosen disease.
    static constexpr const char* kRoles[] = {"ZAS", "DOD", "PRZ"};

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterStart() override;
    void ActNewExecute() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;
    void ActAcceptExecute() override;
    ui::Element StandardButtons() override;

private:
    ui::Element FirstPage();
    ui::Element AnswerPage(int index);
    ui::Element EntriesPage();
    ui::Element Control(const CardAnswer& answer);
    ui::Element DiseaseList(int role);
    void SetUpRules();
    void AppendEntry();
    void ChooseCarer();
    void ChooseInstitution();
    void ChooseHousemate();
    void AddDiseaseTo(const QString& field);
    void InstitutionChanged();
    void HousematesCounted();
    void DiseaseTicked(int role);
    void WriteBack();
    bool EntryIsOwn() const;
    int CurrentVisit() const { return GetKeyValue(3).AsInt(); }

    std::array<Detail, 3> diseases_{Detail{"dsetChorZas"}, Detail{"dsetChorWspol"}, Detail{"dsetChorPrzeb"}};
    Detail drugs_{"dsetLekiStale"};
    Detail persons_{"dsetOsoby"};
    Detail entries_{"dsetWpisy"};
    /// Turns to the page, with its button of the bar down.
    void ShowPage(int page);

    int page_ = 0;
    TtvButtonBar* bar_ = nullptr;
    /// While a change handler writes another field, that field's own handler stays quiet.
    bool quiet_ = false;
    bool filling_ = false;
};
