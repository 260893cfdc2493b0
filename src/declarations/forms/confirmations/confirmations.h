// The declarations on which the payer remarked in its confirmations, with the remarks of the chosen one below.
#pragma once

#include "forms/base/browse_form.h"

class DataGrid;

class TfDEKLPotwierdzeniaPOZ : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Potwierdzenia deklaracji POZ"; }
    bool IsActivityCallEnabled(int code) override;
    TStructuredData GetSelectionData() override;
    bool OffersSearch() const override { return true; }
    void SearchRow(const QString& text) override;

protected:
    void Build() override;

private:
    DataGrid* grid_ = nullptr;
};

/// Key 0 is the declaration.
class TfDEKLPotwierdzeniaPOZInfo : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;

protected:
    void Build() override;
};
