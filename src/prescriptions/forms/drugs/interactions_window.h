// The interactions among packages of the Pharmindex database: a triangle of the pairs, coloured by the severity of the
// worst interaction of each, and the details of the pair that is clicked. Every pair is put to the vendor's library.
//
//     ShowDrugInteractions({{package, "<B>Polopiryna</B> tabl. 300 mg 20 tabl."}, ...});
//
// A package whose id is not above 0 is left out. When no pair interacts, the user is told so and no window opens.
#pragma once

#include "forms/base/dialog_form.h"
#include "platform/ui/grid/grid_column.h"
#include "prescriptions/logic/drugs/interactions.h"

#include <map>

struct PackageLabel {
    QString package;
    /// Markup.
    QString label;
};

void ShowDrugInteractions(const std::vector<PackageLabel>& packages);

/// Extra 0: the package ids, extra 1: their labels, lists of equal length.
class TfPharmindex_Inter : public TfABFDSetsDlg {
public:
    TfPharmindex_Inter();
    ~TfPharmindex_Inter() override;

    void OpenData() override {}
    const TInteractions& Interactions() const { return interactions_; }
    /// In the order in which they entered the matrix.
    const std::vector<PackageLabel>& MatrixPackages() const { return matrix_; }
    int RankBetween(int a, int b) const;
    void ShowInteractionsOf(int packageA, int packageB);

protected:
    void Build() override;

private:
    void ComputeInteractions();
    int AddPackageColumn(const PackageLabel& package);
    CellStyle CellOf(const DataRow& row, int column) const;

    TInteractions interactions_;
    std::vector<PackageLabel> matrix_;
    /// By the numbers in the matrix, the lower first.
    std::map<std::pair<int, int>, int> ranks_;
    Dataset rows_{"matrix"};
    Dataset details_{"details"};
};
