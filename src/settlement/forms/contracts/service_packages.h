// The service packages of a settlement year, current and those of archived contract versions, with the services of
// the chosen one below. Keys: the year and the package to start with.
#pragma once

#include "forms/base/browse_form.h"

class TfROZLPakiety : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;

protected:
    void Build() override;
};

class TfROZLPakiety_aux : public TfABFDSetsBrw {
public:
    QString GetFormTitle() override;

protected:
    void Build() override;
};
