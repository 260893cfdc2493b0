// The views of the chart (named sets of layers) and its layers, each a list with its dialog below.
#pragma once

#include "dental/forms/dictionaries/dictionary_parts.h"
#include "forms/base/browse_form.h"

class PairedLists;

class TfStomatologia_Widoki : public TfABFDSetsBrw {
private:
    void Build() override;
};

/// Key 0 is the view's code.
class TfStomatologia_Widoki_aux : public DentalDictionaryDialog {
public:
    TfStomatologia_Widoki_aux();
    QString GetFormTitle() override { return CodeAndNameTitle("Nowy widok"); }
    PairedLists& Layers() { return *layers_; }

private:
    void Build() override;
    void ActNewExecute() override;
    void Validate() override;
    void Correct() override;
    void LoadLayers(const QString& view);

    PairedLists* layers_ = nullptr;
};

class TfStomatologia_Warstwy : public TfABFDSetsBrw {
private:
    void Build() override;
};

class TfStomatologia_Warstwy_aux : public DentalDictionaryDialog {
public:
    TfStomatologia_Warstwy_aux() : DentalDictionaryDialog("diag3_warstwa", "kod") {}
    QString GetFormTitle() override { return CodeAndNameTitle("Nowa warstwa"); }

private:
    void Build() override;
    void ActNewExecute() override;
    void Validate() override;
    void ActDeleteExecute() override;
};
