/*
 * Works out a control's mode in steps: a table expands a common mode into one mode each for edit,
 * insert and view, ModeFor picks among them and applies the control's limit, and an event may
 * still change the result before it is set. SetFormMode runs this for the registered controls when
 * the form's mode changes, and RefreshCtrlModes repeats it when only a limit or a condition has
 * changed.
 */
#include "forms/base/control_modes.h"

namespace {

struct ModeRow {
    TCommonMode common;
    TCtrlMode edit, insert, view;
};

// A cmmKey control, for example, can be edited only while a row is being inserted, and is disabled
// in edit and view.
constexpr ModeRow kCommonModes[] = {
    {cmmNormal, cmodeEditable, cmodeEditable, cmodeDisabled},
    {cmmNormalRO, cmodeEditable, cmodeEditable, cmodeReadOnly},
    {cmmNormalAE, cmodeEditable, cmodeEditable, cmodeEditable},
    {cmmKey, cmodeDisabled, cmodeEditable, cmodeDisabled},
    {cmmKeyRO, cmodeReadOnly, cmodeEditable, cmodeReadOnly},
    {cmmKeyAuto, cmodeDisabled, cmodeDisabled, cmodeDisabled},
    {cmmInactive, cmodeDisabled, cmodeDisabled, cmodeDisabled},
    {cmmInactiveRO, cmodeReadOnly, cmodeReadOnly, cmodeReadOnly},
};

} // namespace

void TCtrlModeDef::SetCommonMode(TCommonMode mode)
{
    for (const ModeRow& row : kCommonModes)
        if (row.common == mode)
            std::tie(editMode, insertMode, viewMode) = std::tie(row.edit, row.insert, row.view);
}

TCtrlMode TCtrlModeDef::ModeFor(TFormMode formMode) const
{
    const TCtrlMode mode = formMode == fmodeEdit     ? editMode
                           : formMode == fmodeInsert ? insertMode
                           : formMode == fmodeView   ? viewMode
                                                     : cmodeDisabled;
    // The larger value wins, so a limit can tighten a mode but not loosen it. This relies on
    // cmodeEditable being the smallest value of the enum.
    return std::max(mode, limit);
}

TCtrlModeDef& TBryCtrlsMode::Add(QWidget& control, TCommonMode mode)
{
    // The list never moves its elements, so the returned reference stays valid while more controls
    // are added.
    TCtrlModeDef& definition = definitions_.emplace_back(TCtrlModeDef{.control = &control});
    definition.SetCommonMode(mode);
    return definition;
}

TCtrlModeDef* TBryCtrlsMode::FindCtrlModeDef(const QWidget* control)
{
    for (TCtrlModeDef& definition : definitions_)
        if (definition.control == control)
            return &definition;
    return nullptr;
}

void TBryCtrlsMode::SetFormMode(TFormMode mode)
{
    // An unset mode reads as fmodeNone here, so asking for fmodeNone at first changes nothing and
    // leaves it unset.
    if (mode == FormMode())
        return;
    onChangeFormMode(mode);
    formMode_ = mode;
    RefreshCtrlModes();
    afterChangeFormMode();
}

void TBryCtrlsMode::RefreshCtrlModes(const QWidget* control)
{
    for (const TCtrlModeDef& definition : definitions_) {
        // The pointer of a destroyed control turns null by itself; its definition stays in the
        // list and is passed over.
        if (!definition.control || (control && definition.control != control))
            continue;
        TCtrlMode mode = definition.ModeFor(formMode_.value_or(fmodeEdit));
        onChangeCtrlMode(*definition.control, mode);
        SetCtrlMode(*definition.control, mode);
    }
}
