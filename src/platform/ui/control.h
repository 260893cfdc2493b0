// What a form needs to know of any of its controls, and the modes in which it keeps them.
#pragma once

#include "platform/values/event.h"

#include <QString>

class QWidget;

enum class TFormMode { fmodeView, fmodeEdit, fmodeInsert, fmodeSearch, fmodeNone };
using enum TFormMode;

enum class TCtrlMode { cmodeEditable, cmodeReadOnly, cmodeDisabled, cmodeNone };
using enum TCtrlMode;

/// The usual ways in which a control follows the form's mode. RO: read-only where the plain variant is disabled.
enum class TCommonMode {
    cmmNormal, ///< Editable while a record is edited or inserted.
    cmmKey,    ///< Editable in a new record only.
    cmmKeyRO,
    cmmKeyAuto, ///< A key that the program assigns.
    cmmNormalRO,
    cmmNormalAE, ///< Editable also while viewing.
    cmmInactive, ///< Never editable.
    cmmInactiveRO,
};
using enum TCommonMode;

/// Implemented, beside QWidget, by every editor and by the grid.
class Control {
public:
    virtual ~Control() = default;

    virtual void SetReadOnly(bool readOnly) = 0;
    /// A control that shows several fields moves to this one.
    virtual void FocusField(const QString& /*field*/) {}

    /// The control raises it at each change that the user makes, down to a keystroke. It belongs to the panel that
    /// holds the control; a form's own handler has an event of its own.
    Event<void()> onUserInput;
};

/// A widget that is no Control cannot be read-only, and is disabled instead.
void SetCtrlMode(QWidget& widget, TCtrlMode mode);

/// An enabled editor or grid that has not been made read-only, or a part of one.
bool TakesInput(const QWidget& widget);

/// Turns to the pages that hold the widget, scrolls to it and gives it the focus.
void FocusControl(QWidget& widget);

/// The first control inside `parent`, in Tab order, that can take the focus now; one that takes typing comes first.
QWidget* FindFirstFocusableControl(const QWidget& parent);
