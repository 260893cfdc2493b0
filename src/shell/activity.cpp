/*
 * Carries out the steps that open and refresh an activity's forms. A FormStep makes its form
 * through Create, which collects the keys and prepares the form, and then puts the form or the
 * dialog's result into the running activity according to its role. The refresh steps read the
 * output of the activity that finished last.
 */
#include "shell/activity.h"

namespace {

void RefreshByOutput(TfBFDSets& form, const QString& name, const QString& keyField)
{
    const TStructuredData& output = Flow().LastFinishedOutput();
    if (!name.isEmpty() && output.IsSimple() && output.IsNamed(name) && output.GetValue().HasValue())
        form.RefreshAndLocate(keyField.isEmpty() ? name : keyField, {output.GetValue()});
    else
        form.RefreshData();
}

} // namespace

FormStep::FormStep(Role role, FormFactory factory, const std::type_info& type, std::vector<Sel> keys, Opening opening)
    : role_(role), factory_(factory), type_(&type), keys_(std::move(keys)), opening_(std::move(opening))
{
}

FormStep FormStep::With(Opening opening) const
{
    // The step's own keys are dropped, so Create passes on just those in the given opening.
    return {role_, factory_, *type_, {}, std::move(opening)};
}

std::unique_ptr<TfBFDSets> FormStep::Create(const TBryRunningActivity& activity) const
{
    Opening opening = opening_;
    // Every Sel adds one entry, even an empty one, so later keys keep their positions.
    for (const auto& [path, missing] : keys_) {
        const Variant key = path.isEmpty()      ? Variant()
                            : missing.isEmpty() ? activity.Selected(path)
                                                : activity.Required(path, missing);
        opening.keys.push_back(key.Or({}));
    }
    std::unique_ptr<TfBFDSets> form = factory_();
    form->Prepare(opening);
    return form;
}

void FormStep::operator()(TBryRunningActivity& activity) const
{
    switch (role_) {
    case Role::SharedMain:
        // Only the very same class is shared, not a derived one. The borrowed form is not prepared
        // again, so keys and opening have no effect on it.
        if (const TfBFDSets* shown = activity.caller ? activity.caller->mainForm.get() : nullptr;
            shown && typeid(*shown) == *type_) {
            activity.mainForm = activity.caller->mainForm;
            break;
        }
        [[fallthrough]];
    case Role::Main: activity.mainForm = Create(activity); break;
    case Role::Lower: activity.extraForms.push_back(Create(activity)); break;
    case Role::Modal: activity.dialogResult = Create(activity)->ExecuteModal(opening_.backdrop).value; break;
    }
}

Step RefreshMain(const QString& output, const QString& keyField)
{
    return [=](TBryRunningActivity& activity) { RefreshByOutput(*activity.mainForm, output, keyField); };
}

Step RefreshLower(const QString& output, const QString& keyField)
{
    return [=](TBryRunningActivity& activity) { RefreshByOutput(*activity.extraForms.at(0), output, keyField); };
}
