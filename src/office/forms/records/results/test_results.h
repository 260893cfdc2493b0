// Results of diagnostic tests (from the test dictionary) and of laboratory tests (named in free text). A result that
// answers a referral of this clinic realises it and tells the referring doctor.
#pragma once

#include "office/forms/records/results/result_editor.h"
#include "office/forms/records/results/result_tab.h"

class TtvSluEdit;

class TfDaneMedBadaniaDiag : public TfDaneMedWynikiBadanBase {
protected:
    void Build() override;
    void ActNewExecute() override;
    void ActShowExecute() override;
    QString GetPrintFormatKey() const override { return "WYNIK_BADDIAG\\DOM_FORMAT"; }
    QString GetTemplateViewKey() const override { return "WYNIK_BADDIAG\\WIDOK_SZAB"; }
    std::unique_ptr<TqrRapBaseClear> CreateResultReport(int format, int result) override;
};

class TfDaneMedBadaniaLab : public TfDaneMedWynikiBadanBase {
protected:
    void Build() override;
    void ActNewExecute() override;
    void ActShowExecute() override;
    QString GetPrintFormatKey() const override { return "WYNIK_BADLAB\\DOM_FORMAT"; }
    QString GetTemplateViewKey() const override { return "WYNIK_BADLAB\\WIDOK_SZAB"; }
    std::unique_ptr<TqrRapBaseClear> CreateResultReport(int format, int result) override;
};

/// Key 3 is the code of the test chosen for a result without a referral.
class TfWynikBadaniaDiag : public TfWynikBadaniaBase {
protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void Correct() override;
    void AfterApply(bool inserted) override;
    QString GetAttachmentKind() const override { return "BDXXX"; }

private:
    TtvSluEdit* test_ = nullptr;
};

class TfWynikBadaniaLab : public TfWynikBadaniaBase {
protected:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterApply(bool inserted) override;
    QString GetAttachmentKind() const override { return "BLXXX"; }
};
