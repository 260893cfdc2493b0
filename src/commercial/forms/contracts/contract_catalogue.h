// "Katalog umów": the commercial contracts and their annexes, each with the state that its dates give it.
#pragma once

#include "forms/base/browse_form.h"

class TfKomKatalogUmow : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override { return "Katalog umów"; }
    bool IsActivityCallEnabled(int code) override;

private:
    void Build() override;
    void qbldrMainApply() override;
    void ActDeleteExecute() override;
};
