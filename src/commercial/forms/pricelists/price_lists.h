// The price lists: the catalogue of lists by their period, the positions of the chosen one below it, and the dialog
// of one list with a price for every current service.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

/// The catalogue's own action that its activity offers.
namespace price_lists_tag {
inline constexpr int kCopy = 1;
} // namespace price_lists_tag

class TfKomKatalogCennikow : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Katalog cenników"; }
    QString GetSelectionTitle() override;
    bool IsActivityCallEnabled(int code) override;

    /// "Kopiuj": a new list with the prices of the current one.
    void CopyList();

private:
    void Build() override;
    void ActNewExecute() override;
    void ActEditExecute() override;

    void Open(std::vector<Variant> keys, Op start);
};

/// Key 0 is the price list. It only shows.
class TfKomKatalogCennikow_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Usługi"; }

private:
    void Build() override;
};

/// Key 0 is the list; for a new one key 1 may name the list whose prices it starts with.
class TfKomCennik : public TfABFDSetsDlg {
public:
    Dataset& Positions() { return positions_; }

private:
    void Build() override;
    void IntActInitiateExecute() override;
    void AfterStart() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;

    void CopyPrices(int priceListId);
    void ValidatePosition(Dataset& position);
    void ImportPositions();
    void SavePositions();

    Detail positions_{"dsetPozycje"};
};
