// The window in which an item of a dictionary held in memory is chosen.
#pragma once

#include "dictionaries/chooser/simple_chooser.h"

class TfSluChooseItem_Mem : public SimpleChooser {
public:
    using SimpleChooser::SimpleChooser;

private:
    void Build() override;
    void Fill(const QString& column, const QString& prefix, const QString& code) override;
};
