// The Pharmindex drug database on its own: all packages, by category (ATC, active substance, new registrations,
// producer), with their descriptions and the interactions of the packages that the user marks.
#pragma once

#include "forms/base/browse_form.h"
#include "platform/ui/grid/data_grid.h"

class TfPharmindex : public TfABFDSetsBrw {
public:
    TfPharmindex();
    ~TfPharmindex() override;

    enum class Category { Drugs, Atc, Substances, NewRegistrations, Producers };

    QString GetFormTitle() override { return {}; }
    QString GetSelectionTitle() override;
    TStructuredData GetSelectionData() override;
    bool OffersSearch() const override { return true; }
    void SearchRow(const QString& text) override;

    void ShowCategory(Category category);
    /// The marked rows' packages, each once, with their labels; the interactions open for two or more.
    void CheckInteractions();

protected:
    void Build() override;
    void FormClose() override;

private:
    /// Clears the other filters unless asked not to; a value already set does nothing.
    void ApplyCategoryFilter(const QString& field, const Variant& value);

    Category category_ = Category::Drugs;
    Dataset atc_{"atc"};
    QHash<QString, int> atcDepths_;
    Dataset substances_{"substances"};
    Dataset producers_{"producers"};
    DataGrid* packages_ = nullptr;
};
