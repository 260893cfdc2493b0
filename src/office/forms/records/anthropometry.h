// Height, weight and girths of a patient, at most one row a day (wyniki_antropometria).
#pragma once

#include "office/forms/records/medical_data_tab.h"
#include "platform/values/decimal.h"

#include <optional>

class TfDaneMedAntropometria : public TfDaneMedListaBase {
protected:
    void Build() override;
    void ActNewExecute() override;
    void ActShowExecute() override;
};

/// Keys: 0 the row (none for a new one), 1 the patient.
class TfWynikAntropometria : public MedicalRecordEditor {
protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;

private:
    bool UnderOneYear() const;
    void WeightChanged(const QString& changed);

    bool syncing_ = false;
};

namespace antropometria {

/// From the height rounded to whole centimetres, to one place; halves go to the even neighbour in both.
std::optional<Decimal> BodyMassIndex(const std::optional<Decimal>& height, const std::optional<Decimal>& weight);
/// Until the first birthday, that day included.
bool IsUnderOneYear(QDate born, QDate examined);
/// The whole grams of a weight in kilograms.
Decimal Grams(const Decimal& kilograms);

} // namespace antropometria
