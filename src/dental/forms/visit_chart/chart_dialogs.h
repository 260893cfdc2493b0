// The two small dialogs of the chart: a tooth to add, and a commercial service with the symbol that stands for it.
#pragma once

#include "forms/base/dialog_form.h"

class QListWidget;
class TStomSymbolBtnList;
class TtvCustomComboCheckList;

/// The result value is the array (placement, 1 for a supernumerary tooth or 0), given and returned.
class TfStomatologia_AddZab_aux : public TfABFDSetsDlg {
private:
    void Build() override;
    void IntActInitiateExecute() override;
    void Validate() override;
    void Correct() override;
};

/// Extra value 0 is the palette, whose images the symbols show. The result value becomes the array (attribute,
/// service, placement, surfaces); it stays empty when the dialog is cancelled.
class TfStomatologia_AddUsluga_aux : public TfABFDSetsDlg {
public:
    /// For the chart form: the palette travels as a handle.
    static Variant PaletteValue(TStomSymbolBtnList& palette);

private:
    void Build() override;
    void IntActInitiateExecute() override;
    void ActNewExecute() override;
    void Validate() override;
    void Correct() override;
    void ServiceChanged();
    void PlacementChanged();
    /// The chosen attribute: the selected item, else the first; 0 when the list is empty.
    int ChosenAttribute() const;
    bool PlacementOpen() const;
    bool SurfacesOpen() const;

    TStomSymbolBtnList* palette_ = nullptr;
    QListWidget* symbols_ = nullptr;
    TtvCustomComboCheckList* surfaces_ = nullptr;
    std::vector<int> attributes_;
};
