// Asks which of a patient's active queue entries a settled visit realises.
#pragma once

#include "forms/base/form_query.h"
#include "platform/ui/window.h"

class TfAktywnePozKolPac : public Window {
public:
    /// The ids of the ticked entries in the queues of that organisational unit; nothing when the user left the dialog.
    static std::optional<std::vector<int>> Execute(int patientId, const QString& unit);

private:
    void Build() override;

    Detail entries_;
};
