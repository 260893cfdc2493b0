// The list of waiting queues, above either the entries or the statistics of the selected one.
#pragma once

#include "forms/base/browse_form.h"

class TfKol_PrzegladKolejek : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;
    QString GetSelectionTitle() override;
    bool IsActivityCallEnabled(int code) override;

private:
    void Build() override;
    void ActDeleteExecute() override;
};
