// The editors of one item of the office's dictionaries: disease codes, coded values, diagnostic and laboratory tests,
// rehabilitation procedures, and the clinic's own codes of clinics and wards. The result is the item's code, and an
// empty text after a deletion.
#pragma once

#include "forms/base/dialog_form.h"

/// "Usuń" where deleting is allowed, "Zatwierdź" and "Wyjście".
ui::Element EditorButtons(TfBFDSets& form);

/// Keys: classification and code.
class TfSluKodChoroby : public TfABFDSetsDlg {
protected:
    void Build() override;
    void IntActInitiateExecute() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
    /// A code that diagnoses use is refused before the question.
    void ConfirmDelete() override;

private:
    bool IsPayersCode() const;
    void RefuseIfUsed() const;
    void Delete();
};

/// Keys: the code list and the code.
class TfSluWartoscKodowa : public TfABFDSetsDlg {
protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;
};

/// Key: id_badania. Tests with a negative id are the payer's: their name, group and flag stay.
class TfBadanieDiag : public TfABFDSetsDlg {
protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;

    /// badania_diag or badania_lab.
    virtual QString Table() const { return "badania_diag"; }
};

class TfBadanieLab : public TfBadanieDiag {
protected:
    QString Table() const override { return "badania_lab"; }
};

/// Key: id_zabiegu.
class TfZabiegRehab : public TfABFDSetsDlg {
protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;
};

/// Keys: PORADNIA_SPEC or ODDZIAL_SZPIT, and the code. A code of the payer's begins with a digit.
class TfPoradniaSpecOddzialSzpit : public TfABFDSetsDlg {
protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterAccept() override;

private:
    bool IsWard() const { return GetKeyValue(0).AsString() == u"ODDZIAL_SZPIT"; }
};
