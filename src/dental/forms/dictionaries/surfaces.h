// The surfaces of a tooth: the colour by which the chart finds each in the masks, and its settlement and display
// codes at each placement.
#pragma once

#include "dental/forms/dictionaries/dictionary_parts.h"
#include "forms/base/browse_form.h"

class TfStomatologia_Powierzchnie : public TfABFDSetsBrw {
private:
    void Build() override;
};

/// Key 0 is the surface's code.
class TfStomatologia_Powierzchnie_aux : public DentalDictionaryDialog {
public:
    TfStomatologia_Powierzchnie_aux();
    QString GetFormTitle() override { return NameTitle("Nowa powierzchnia"); }

    /// Why a settlement or display code is refused; empty when it is well formed.
    static QString CodeError(const QString& code);

private:
    void Build() override;
    void ActNewExecute() override;
    /// The codes of the rows, each at most a character and a digit.
    void Validate() override;
    void WriteCodes(RowUpdate& delta);

    Detail codes_{"diag3_def_pow"};
    ColourChoice colour_;
};
