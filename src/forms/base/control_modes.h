// Keeps each control of a form editable, read-only or disabled, as the form's mode asks.
#pragma once

#include "platform/ui/action.h"
#include "platform/ui/control.h"

#include <QPointer>
#include <QWidget>

#include <list>
#include <optional>

struct TCtrlModeDef {
    void SetCommonMode(TCommonMode mode);
    TCtrlMode ModeFor(TFormMode formMode) const;

    QPointer<QWidget> control;
    TCtrlMode editMode = cmodeEditable;
    TCtrlMode insertMode = cmodeEditable;
    TCtrlMode viewMode = cmodeDisabled;
    /// The most that the control's own conditions allow at present.
    TCtrlMode limit = cmodeEditable;
};

class TBryCtrlsMode {
public:
    TCtrlModeDef& Add(QWidget& control, TCommonMode mode);
    TCtrlModeDef* FindCtrlModeDef(const QWidget* control);

    TFormMode FormMode() const { return formMode_.value_or(fmodeNone); }
    void SetFormMode(TFormMode mode);
    /// Applies the current mode again, to one control or to all.
    void RefreshCtrlModes(const QWidget* control = nullptr);

    /// May replace the mode that is about to be set.
    Event<void(TFormMode&)> onChangeFormMode;
    Event<void(QWidget&, TCtrlMode&)> onChangeCtrlMode;
    Event<void()> afterChangeFormMode;

private:
    std::list<TCtrlModeDef> definitions_;
    /// Unset in a form that has never had data, whose controls are as they would be in an edit.
    std::optional<TFormMode> formMode_;
};
