// A hospital stay for settlement with the payer: its admission and discharge, main-book number, diagnoses,
// procedures, rehabilitation data, passes and settlement positions. Key 0 is the patient, key 1 the stay (empty for a
// new one).
#pragma once

#include "data/dictionaries/dict_item.h"
#include "data/settings/staff_defaults.h"
#include "forms/base/dialog_form.h"

class DictBinding;
class TtvSluEdit;
class RadioGroup;

class TfRozlHospitalizacja : public TfABFDSetsDlg {
public:
    QString GetFormTitle() override;
    /// For the position dialog ("PS_ROZLICZENIA", with the positions themselves) and the stay's other screens.
    TStructuredData GetSelectionData() override;

    Dataset& PositionsDataset() { return positions_; }
    Dataset& ProceduresDataset() { return procedures_; }
    Dataset& PassesDataset() { return passes_; }
    Dataset& DysfunctionsDataset() { return dysfunctions_; }

    /// The procedures of a year and month; a year that is no number shows them all.
    void FilterProcedures(const QString& year, const QString& month);
    /// Adds the procedures chosen in the dictionary, as the chooser gives them.
    void AddProcedures(const TDictItemArray& items);
    /// The JGP grouping of the stored stay and the hand-off of the chosen product to a new position.
    void GroupJgp();

protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
    void ActDeleteExecute() override;
    void ActCancelExecute() override;

private:
    // stay_form.cpp: the data and the opening
    void DeclareData();
    void Opened();
    bool IsNewStay() const { return GetKeyValue(1).IsBlank(); }
    QDateTime ReferenceDate() const;
    void LoadPerformerDefaults(bool ofNewStay);
    /// Each value that is not empty goes into its field.
    void Offer(const std::vector<std::pair<const char*, QString>>& values);

    // stay_form_layout.cpp
    ui::Element Layout();
    ui::Element AdmissionPage();
    ui::Element ReferralGroup();
    ui::Element HospitalPage();
    ui::Element ProceduresPage();
    ui::Element RehabilitationPage();
    ui::Element PositionsPage();
    ui::Element PassesPage();
    ui::Element AdditionalPage();

    // stay_form_rules.cpp: what a change of one value does to the others
    void SetCellPickerPeriod();
    void AdmissionDateChanged();
    void DischargeDateChanged();
    void AdmissionModeChosen();
    /// Mode "4" ends with November 2010, when modes "5" and "7" begin.
    void OfferAdmissionModes();
    void HospitalisationModeChanged();
    void DischargeModeChosen();
    void CellChanged();
    void MainBookChanged();
    void PerformerChanged();
    void OrdererChanged();
    enum class DoctorRole { Orderer, Performer };
    /// The kind of identifier by which the doctor is shown: his licence number, else his PESEL, else his id.
    void ChooseDoctorIdKind(DoctorRole role);
    /// The picker shows the same doctor by the chosen kind of identifier.
    void ShowDoctorBy(DoctorRole role);
    /// The ordering institution is typed by the identifier chosen, which has its own length.
    void InstitutionKindChosen();
    void CouponChanged();
    void ServiceVersionChanged();
    void ProcedureChanged(::Field* field);
    void ProcedureCodeChanged();
    void ChooseProcedures();
    void DysfunctionChanged(::Field& field);
    /// A typed "," is a ".", and two digits of a procedure code are followed by its point.
    bool ProcedureCodeKey(QKeyEvent& key);
    QString Classification();
    bool AdmissionItemOffered(const QString& mode);

    // stay_form_validation.cpp
    void ValidateStay();
    void ValidateProcedures();
    void ValidatePositions();
    void ValidatePasses();
    void ValidateDysfunctions();
    QDateTime EndOfStay() const;

    // stay_form_positions.cpp
    void NewPosition();
    void DeletePosition();
    void LifeSavingChanged();
    /// Multiplicity times weight times the tariffs (1 and 0 when not given).
    static Decimal UnitsOf(const DataRow& row);
    Decimal UnitsTotal();
    Decimal MultiplicityTotal();

    // stay_form_saving.cpp
    void DeleteStay();

    static constexpr int kInformationCard = 1509;
    static constexpr int kPositionDialog = 1536;
    static constexpr int kPositionData = 1538;
    static constexpr int kVerification = 2808;

    Detail procedures_{"dsetProc"};
    Detail positions_{"dsetRozl"};
    Detail dysfunctions_{"dsetDysfunkcje"};
    Detail passes_{"dsetPrzepustki"};

    QString patientName_, patientSex_, patientPesel_, peselStatus_, patientAge_;
    bool couponRequired_ = false;
    /// Opened for a new stay: its coupon may still be changed once the stay has been written.
    bool openedForNewStay_ = false;
    bool autoNumberMainBook_ = false;
    bool computeMultiplicity_ = false;
    QString lastMainBook_;
    /// The discharge mode before the user's latest choice.
    QString dischargeMode_;
    std::vector<int> queueEntries_;
    QString jgpUnit_, jgpVersion_, jgpTariff_, jgpAdditionalTariff_;
    QString firstInsuranceBasis_;
    TParDomPers positionDefaults_;
    /// While the form itself fills the stay, its change rules keep still.
    bool quiet_ = false;
    RadioGroup* admissionModes_ = nullptr;
    DictBinding* couponPicker_ = nullptr;
    DictBinding* cellPicker_ = nullptr;
    TtvSluEdit* institutionPicker_ = nullptr;
    DictBinding* ordererPicker_ = nullptr;
    DictBinding* performerPicker_ = nullptr;
    DictBinding* procedureCode_ = nullptr;
    DictBinding* serviceCode_ = nullptr;
};
