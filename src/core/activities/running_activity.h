// An activity that has been started and has not finished: its data, its forms and what it offers.
#pragma once

#include "core/activities/callable.h"
#include "core/structured_data.h"

#include <memory>

struct TBryRunningActivity {
    int id = 0;
    TStructuredData input;
    /// Handed to the caller when the activity finishes.
    TStructuredData output;
    /// The result value of the dialog that it has shown.
    Variant dialogResult;

    /// Null for the first activity of a task.
    TBryRunningActivity* caller = nullptr;
    /// An activity that opens none finishes at once. It may share its caller's.
    std::shared_ptr<TfBFDSets> mainForm;
    /// Shown below the main form, whose selection they follow.
    std::vector<std::shared_ptr<TfBFDSets>> extraForms;
    std::vector<TBryCallableActivity> callables;

    /// What the starting form had selected, such as "pacjent/id_pac"; Unassigned when it gave no such thing.
    Variant Selected(const QString& path) const;
    /// Raises `message` when there is no value.
    Variant Required(const QString& path, const QString& message) const;

    /// Null when the form is of another class.
    template <class Form>
    Form* MainForm() const
    {
        return dynamic_cast<Form*>(mainForm.get());
    }
    /// The first lower form of that class, or null.
    template <class Form>
    Form* ExtraForm() const
    {
        for (const auto& extra : extraForms)
            if (auto* form = dynamic_cast<Form*>(extra.get()))
                return form;
        return nullptr;
    }
};
