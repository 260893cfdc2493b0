// The chooser of the Pharmindex drug database: packages by the name as it is shown, or by ATC group, active substance
// or producer from the side lists, with the indications that match the patient's diseases in bold. Open it only where
// TPF_Gabinet_FunDod::IsPharmindexInstalled holds.
#pragma once

#include "prescriptions/forms/drugs/drug_chooser.h"

#include "prescriptions/forms/drugs/pharmindex_description.h"

class TfLekiPharmindex : public TfLekiBase {
public:
    TfLekiPharmindex();
    ~TfLekiPharmindex() override;

    /// Clears every filter, the typed text too, sets the one named (none: only clears) and refreshes.
    void ApplyViewFilter(const QString& field, const Variant& value);

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void qbldrMainApply() override;
    QString NameFilterField() const override { return {}; }
    void FillDrug(const DataRow& row, TLek& drug) override;
    void FormClose() override;

private:
    enum class View { Atc, Substances, Producers };

    ui::Element SidePanel();
    void ToggleView(View view);
    void ShowProducer(const QString& producer);
    QString Indications() const;
    void ToggleDescription(int mode);
    void FollowRow();
    void DescriptionClosed();

    Dataset atc_{"atc"};
    QHash<QString, int> atcDepths_;
    Dataset substances_{"substances"};
    Dataset producers_{"producers"};
    std::optional<View> view_;
    QStringList patientCodes_;
    std::unique_ptr<TfPharmindex_aux> description_;
    Subscription descriptionClosed_;
};
