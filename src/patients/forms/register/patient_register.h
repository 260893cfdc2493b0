// The patient register. Key 0, if given, is the patient to stand on.
#pragma once

#include "forms/base/browse_form.h"

class DataGrid;

class TfPacjenciKartoteka : public TfABFDSetsBrw {
public:
    /// The parameter that opens the register for choosing patients.
    static constexpr int kSelectMode = 1;
    enum class Then { Stay, Close };

    bool IsSelectMode() const { return Param() == kSelectMode; }
    /// Makes the selection the output of the running activity.
    void ReturnSelection(Then then);
    /// The marked rows, or else the current one.
    std::vector<int> SelectedPatients() const;

    /// Besides "pacjent/...": "records/[n]/id_pac" for SelectedPatients, and "pesel", the number being searched for.
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;
    /// Narrows the list to the patient's name when he is not near its top, so that it is never read to its end.
    bool RefreshAndLocate(const QString& keyFields, const std::vector<Variant>& values) override;

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterStart() override;
    void FilterEdited() override { RestartAutoFilterTimer(); }
    void ActChoiceExecute() override { ReturnSelection(Then::Close); }
    void ConfirmDelete() override;

private:
    void ActivateRow();
    void DeletePatient();
    bool LocateAmongFetched(int patient);
    void FilterByNameOf(int patient);

    DataGrid* grid_ = nullptr;
};
