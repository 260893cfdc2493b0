// The sick note (zwol_lekar) as the insurer's paper form ZUS ZLA has it, in the two editions of that form. Keys: the
// note (none for a new one), the visit, the visit's patient. Extra value 0: the editor of the first note of the same
// visit, which a new note copies. Parameter 1 opens it for viewing from the list of notes.
#pragma once

#include "forms/base/dialog_form.h"

#include <memory>
#include <optional>

class TqrRapBaseClear;
class TtvComboBox;

class TfZwolnienieBase : public TfABFDSetsDlg {
public:
    /// None for an edition other than "1" and "2"; an empty edition is the configured one.
    using Factory = std::unique_ptr<TfZwolnienieBase> (*)();
    static Factory GetZwolnienieFormClass(QString edition);
    /// The printout of a stored note in its edition; none for an unknown edition.
    static std::unique_ptr<TqrRapBaseClear> PrintoutClass(const QString& edition, bool forEmployer, int note);

    /// Saves with the checks of the paper form, prints at once and marks the note printed.
    void Print(bool forEmployer);

    Variant GetSickNoteId() const { return GetKeyValue(0); }
    Variant GetVisitId() const { return GetKeyValue(1); }
    int GetPatientId() const { return GetKeyValue(2).AsInt(); }
    void SetSickNoteId(const Variant& id) { SetKeyValue(0, id); }

    virtual int Edition() const = 0;

protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;

    virtual ui::Element EditionFields() = 0;
    virtual void ValidateEdition() = 0;
    virtual void EditionDefaults() {}
    virtual void InsuredChanged() {}
    virtual void PeriodChanged(const QString& field);
    /// After the values were copied from another note.
    virtual void AfterCopy() {}

    /// Copies the other editor's record but the workplace and the payer's NIP; the copy is not printed yet.
    void CopyFrom(TfZwolnienieBase& other);
    /// Writes without running the change rules.
    void SetQuietly(const QString& field, const Variant& value);
    bool IsCareNote() const;

    void ValidateInsured(bool withCare);
    void ValidateNote();
    void ValidateHospitalDays();

    ui::Element Legend() const;
    ui::Element Shown(const QString& caption, const QString& field) const;

    void UpdateContinuousDays();

    bool quiet_ = false;

private:
    void LoadCarers();
    void LoadInsured();
    void DiagnosisChanged();
    void DeleteNote();

    std::optional<int> continuousDays_;

    TtvComboBox* insured_ = nullptr;
    bool printing_ = false;
};

class TfGabinetZwolnienieV1 : public TfZwolnienieBase {
public:
    int Edition() const override { return 1; }

protected:
    ui::Element EditionFields() override;
    void ValidateEdition() override;
    void EditionDefaults() override;
    void InsuredChanged() override;
    void AfterCopy() override;

private:
    void ChooseMainWorkplace();
    void WorkplaceChanged();

    class TtvSluComboBox* workplace_ = nullptr;
};

class TfGabinetZwolnienieV2 : public TfZwolnienieBase {
public:
    int Edition() const override { return 2; }

protected:
    ui::Element EditionFields() override;
    void ValidateEdition() override;
    void EditionDefaults() override;
    void PeriodChanged(const QString& field) override;
    void AfterCopy() override;

private:
    void LoadPayerNips();

    TtvComboBox* payerNip_ = nullptr;
};
