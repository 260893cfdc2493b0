// The choice of the settlement year, the contract year of every settlement screen opened afterwards.
#pragma once

#include "platform/ui/window.h"

class TtvSluComboBox;

class TfROZLParamRokRozliczeniowy : public Window {
public:
    /// The year chosen, which becomes the application's settlement year; the current one when none is chosen.
    static int Execute();

private:
    void Build() override;

    TtvSluComboBox* years_ = nullptr;
};
