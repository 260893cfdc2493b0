// What was delivered: the commercial contracts in force in a period with the services their beneficiaries used, and
// the commercial visits with private services, each with the chosen row's services below.
#pragma once

#include "forms/base/browse_form.h"

class DictBinding;
class TtvSluComboBox;

class TfKomPrzegladRealizacjiUmow : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Przegląd realizacji umów komercyjnych"; }
    bool IsActivityCallEnabled(int code) override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;

private:
    void Build() override;
    void qbldrMainApply() override;

    DictBinding* contracts_ = nullptr;
    /// The period of the year and month chosen, null for all time.
    Variant from_, to_;
    TtvSluComboBox* year_ = nullptr;
    TtvSluComboBox* month_ = nullptr;
};

/// The contract services used in the period by the beneficiaries of the contract chosen above (keys: the contract,
/// the period's start and end, the contract's number).
class TfKomPrzegladRealizacjiUmow_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;

private:
    void Build() override;
};

/// The services delivered under one contract (keys: the base contract, its number).
class TfKomPrzegladRealizacjiUslugUmowy : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Przegląd realizacji umowy nr <B>" + GetKeyValue(1).AsString() + "</B>"; }
    TStructuredData GetSelectionData() override;

private:
    void Build() override;
    void Print();
};

class TfKomPrzegladRealizacjiUslugPrywatnych : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Przegląd realizacji usług prywatnych"; }
    bool IsActivityCallEnabled(int code) override;
    TStructuredData RetrieveAFData(TBryAFDataKind kind, int activityId) override;

private:
    void Build() override;
};

/// The private services of the visit chosen above (keys: the visit, its day, its patient).
class TfKomPrzegladRealizacjiUslugPrywatnych_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;

private:
    void Build() override;
};
