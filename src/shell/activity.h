// An activity is one row, kept beside its screen. docs/activities.md tells how to write one.
#pragma once

#include "core/activities/flow.h"
#include "core/right.h"
#include "forms/base/opening.h"

/// The groups of the start page, in its order. Daily gets the large tiles.
enum class Section {
    Daily,
    Patients,
    Scheduling,
    Queues,
    Office,
    Books,
    Declarations,
    Commercial,
    CommercialCatalogues,
    Settlement,
    PayerExchange,
    Dictionaries,
    Administration,
};

struct StartEntry {
    Section section;
    QString caption;
    QString hint = {};
    /// For a tile.
    QString icon = {};
};

/// A piece of an activity's work. It ends the activity by raising: an Error is shown, an Abort is not.
using Step = std::function<void(TBryRunningActivity&)>;

/// What an activity does when one of these children (none: any child) has finished.
struct Return {
    std::vector<int> children;
    Step then;
};

struct Activity {
    int id = 0;
    /// All are needed.
    std::vector<Right> rights = {};
    std::optional<StartEntry> start = {};
    std::vector<Step> opens = {};
    /// The name of the output that holds the form's result value, unless the activity has set another output.
    QString gives = {};
    std::vector<TBryCallableActivity> callables = {};
    /// Those of the first lower form.
    std::vector<TBryCallableActivity> lowerCallables = {};
    std::vector<Return> returns = {};
};

using Activities = std::vector<Activity>;

/// A key taken from the selection of the starting form. `Sel{}` leaves the key empty.
struct Sel {
    QString path = {};
    /// Makes it required: the error when there is no value.
    QString missing = {};
};

using FormFactory = std::unique_ptr<TfBFDSets> (*)();

/// The step that opens a form: `Main<TfBooking>({Sel{"ter_wydarzenie/id_wydarzenia"}}, Op::Refresh, Op::Edit)`.
class FormStep {
public:
    enum class Role { Main, SharedMain, Lower, Modal };

    FormStep(Role role, FormFactory factory, const std::type_info& type, std::vector<Sel> keys, Opening opening);

    /// For keys that are not simply selected: `Main<TfOffice>().With({.keys = {patient, visit}})(activity)`.
    FormStep With(Opening opening) const;
    void operator()(TBryRunningActivity& activity) const;

private:
    std::unique_ptr<TfBFDSets> Create(const TBryRunningActivity& activity) const;

    Role role_;
    FormFactory factory_;
    const std::type_info* type_;
    std::vector<Sel> keys_;
    Opening opening_;
};

template <class Form, FormStep::Role role>
struct FormStepOf : FormStep {
    explicit FormStepOf(std::vector<Sel> keys = {}, Op start = Op::Refresh, Operations allow = kFullAccess,
                        int param = 0)
        : FormStep(
              role, []() -> std::unique_ptr<TfBFDSets> { return std::make_unique<Form>(); }, typeid(Form),
              std::move(keys), {.start = start, .allow = allow, .param = param})
    {
    }
};

/// Fills the main window.
template <class Form>
using Main = FormStepOf<Form, FormStep::Role::Main>;
/// The caller's main form when it is of this class, else a new one.
template <class Form>
using SharedMain = FormStepOf<Form, FormStep::Role::SharedMain>;
/// Below the main form, whose selection it follows.
template <class Form>
using Lower = FormStepOf<Form, FormStep::Role::Lower>;
/// A dialog; the activity finishes with it.
template <class Form>
using Modal = FormStepOf<Form, FormStep::Role::Modal>;

// For a Return. The form refreshes; when the child's output is the value named `output`, it goes to the row that has
// that value in `keyField` (by default the field of the same name).
Step RefreshMain(const QString& output = {}, const QString& keyField = {});
Step RefreshLower(const QString& output = {}, const QString& keyField = {});
