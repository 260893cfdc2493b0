// Hospital stays elsewhere and the results of consultations that the patient brings back. A ward or clinic written as
// free text reads as the code "0".
#pragma once

#include "office/forms/records/results/result_editor.h"
#include "office/forms/records/results/result_tab.h"

class TtvSluEdit;

// Overrides neither the print format and template keys nor CreateResultReport, so for these the
// base class decides, unlike in the consultations tab.
class TfDaneMedHospitalizacje : public TfDaneMedWynikiBadanBase {
protected:
    void Build() override;
    void ActNewExecute() override;
    void ActShowExecute() override;
};

class TfDaneMedKonsultacje : public TfDaneMedWynikiBadanBase {
protected:
    void Build() override;
    void ActNewExecute() override;
    void ActShowExecute() override;
    QString GetPrintFormatKey() const override { return "WYNIK_KONS\\DOM_FORMAT"; }
    QString GetTemplateViewKey() const override { return "WYNIK_KONS\\WIDOK_SZAB"; }
    std::unique_ptr<TqrRapBaseClear> CreateResultReport(int format, int result) override;
};

class TfHospitalizacja : public TfWynikBadaniaBase {
protected:
    void Build() override;
    void Validate() override;
    void Correct() override;
    // A stay is keyed by a field of its own, so code shared by the kinds of result has to ask this
    // method for the name of the id field.
    QString GetResultIdField() const override { return "id_pob_szpit"; }
    QString GetAttachmentKind() const override { return "HOSPX"; }
    QString GetTextCategory() const override { return "ROZNE"; }

private:
    // Null when the editor is created, so a method that may run before it is set has to test it
    // first.
    TtvSluEdit* ward_ = nullptr;
};

class TfKonsultacja : public TfWynikBadaniaBase {
protected:
    void Build() override;
    void Validate() override;
    void Correct() override;
    QString GetAttachmentKind() const override { return "KNXXX"; }

private:
    TtvSluEdit* clinic_ = nullptr;
};
