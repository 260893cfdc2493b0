// Leaving a control. An editor hands its input over when the user moves on, and refuses by raising: the focus then
// stays, the error is shown and the click that tried is dropped. Opening a pop-up or another window is not leaving,
// and neither is a click on a button that takes no focus (which is how a Cancel button should be made).
#pragma once

class QWidget;

/// Mixed into a widget that can hold input which has not reached its field yet.
class Editor {
public:
    Editor();
    virtual ~Editor() = default;

    /// Checks the input and writes it where it belongs; raises when it cannot be accepted.
    virtual void Flush() = 0;
    /// The focus has come into the widget from elsewhere in its window.
    virtual void Enter() {}
    /// The user moves on; raising refuses.
    virtual void Leave() { Flush(); }
};

/// The editor that `widget` is, or is a part of; null when there is none.
Editor* EditorOf(QWidget* widget);

// Both concern the window of `within` (by default the active one) and pass the editor's refusal on to the caller.

/// Before the data are read, checked or saved while the user may be in the middle of typing. The focus stays.
void FlushFocusedEditor(const QWidget* within = nullptr);
/// Before code takes the focused control out of sight, as a page switch does.
void LeaveFocusedEditor(const QWidget* within = nullptr);
