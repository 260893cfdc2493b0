// A contractor's own codes and names of the catalogue's services, which its bills and statements print: the
// contractors that have them, the mapping of the one chosen, and the dialog that edits it.
#pragma once

#include "forms/base/browse_form.h"
#include "forms/base/dialog_form.h"

class TfKomPrzekodowanieUslug : public TfABFDSetsBrw {
public:
    QString GetSelectionTitle() override;

private:
    void Build() override;
    void ActNewExecute() override;
    void ActEditExecute() override;
    void ActDeleteExecute() override;
    void Open(const Variant& contractor);
};

/// The mapping of the contractor chosen above.
class TfKomPrzekodowanieUslug_aux : public TfABFDSetsBrw {
private:
    void Build() override;
};

/// Key 0 is the contractor; none for a new mapping.
class TfKomUslugiKontrahenta : public TfABFDSetsDlg {
private:
    void Build() override;
    void InitNewRecord() override;
    void Validate() override;
    void AfterAccept() override;
    void WriteChangedRows();

    Detail services_{"dsetUslugi"};
};
