// The graphics that definitions, symbols and attributes of the chart are drawn with: their list, their dialog, and
// the window in which one is chosen.
#pragma once

#include "dental/forms/dictionaries/dictionary_parts.h"
#include "forms/base/browse_form.h"

class QLabel;

class TfStomatologia_Grafiki : public TfABFDSetsBrw {
private:
    void Build() override;
};

/// Key 0 is the graphic's id.
class TfStomatologia_Grafiki_aux : public DentalDictionaryDialog {
public:
    TfStomatologia_Grafiki_aux() : DentalDictionaryDialog("diag3_obraz", "id_obrazu") {}
    QString GetFormTitle() override { return NameTitle("Nowy obraz"); }

    void LoadPicture();
    void RemovePicture();
    void SavePicture();

private:
    void Build() override;
    void ActNewExecute() override;
    void ActCancelExecute() override;
    void Validate() override;
    void Correct() override;
    void ActDeleteExecute() override;
    void ShowStored();
    /// The error box of a refused deletion, when any rows name the graphic.
    bool RefusedBecauseUsed(const QString& heading, const QStringList& users);

    QLabel* preview_ = nullptr;
    QImage picture_;
};

/// Key 0 is the kind of graphics offered first. The result is the chosen id_obrazu.
class TfStomatologia_Grafiki_Slownik : public TfABFDSetsDict {
public:
    TfStomatologia_Grafiki_Slownik();

private:
    void Build() override;
    void IntActInitiateExecute() override;
    void ActChoiceExecute() override;
    void ShowPreview();

    QLabel* preview_ = nullptr;
    Timer previewTimer_;
};
