// Chooses two cards of one person, and merges them.
#pragma once

#include "patients/logic/patient_merge.h"
#include "platform/ui/window.h"
#include "platform/values/variant.h"

class DataControl;

class TfScalaniePacjentow : public Window {
public:
    /// Either patient may be left to be chosen.
    TfScalaniePacjentow(const Variant& kept, const Variant& duplicate);

    int KeptPatient() const;

private:
    struct Side {
        Variant initial;
        DataControl* patient = nullptr;
        QString description = {};
    };

    void Build() override;
    ui::Element Card(const QString& title, Side& side);
    void Swap();
    void Merge();

    Side kept_;
    Side duplicate_;
};
