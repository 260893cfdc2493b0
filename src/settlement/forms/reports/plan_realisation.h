// How far the contract plan is realised: the plan rows of the year at each place of realisation with what was settled
// there, and below either the positions of the current plan row or their sums per service.
#pragma once

#include "forms/base/browse_form.h"

class DataGrid;

/// Keys: 0 the year, 1 the contract, 2 the month, 3 the product, 4 the place, 5 the settlement status.
class TfROZLRealizacjaPlanuUmowy : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    /// FILTRY_REAL_PLANU_UMOWY of the filters and REAL_PLANU_UMOWY of the current plan row.
    TStructuredData GetSelectionData() override;

protected:
    void Build() override;
    void qbldrMainApply() override;
    void datamgrMainOpenData() override;
};

/// The positions of the plan row. Keys as REAL_PLANU_UMOWY gives them: year, contract, month, position, place, status.
class TfROZLRealizacjaPlanuUmowyRozliczenia_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    TStructuredData GetSelectionData() override;
    bool IsActivityCallEnabled(int code) override;

protected:
    void Build() override;
    void qbldrMainApply() override;
};

/// The realised sums of the plan row per service, or per service and place.
class TfROZLRealizacjaPlanuUmowySwiadczenie_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;

protected:
    void Build() override;
    void qbldrMainApply() override;

private:
    DataGrid* grid_ = nullptr;
};
