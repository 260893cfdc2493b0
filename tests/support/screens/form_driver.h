// Works a screen as a person does: by what its captions say, with keys and clicks.
//
//     auto form = OpenForm<TfTerm_HarmonogramBlokada_aux>({.start = Op::New});
//     form.Fill("Personel:", "LEKARZ1").Fill("Data:", "2024-05-06");
//     ExpectMessage("Brak rodzaju blokady.");
//     form.Press("F9");
//     EXPECT_TRUE(form.HasFocus("Rodzaj:"));
//
// A control is named by its caption (the colon may be left out), by the text of a check box, or else by its field;
// "Nazwa:[2]" is the second of that name, and an empty name the focused one. What a person could not do raises an
// error, which fails the test.
#pragma once

#include "forms/base/opening.h"
#include "support/messages.h"
#include "support/screens/grid_driver.h"

#include <QPointer>

class FormDriver {
public:
    /// Shows the widget's window if need be.
    explicit FormDriver(QWidget& screen);

    /// The part inside the group, or on the tab, with this title.
    FormDriver In(const QString& title);
    QWidget& Widget() const;
    /// Raises when there is no such control.
    QWidget& Find(const QString& label) const;

    /// Turns to the control, replaces its text (or picks that item, or ticks those items: "A;B") and leaves it.
    FormDriver& Fill(const QString& label, const QString& text);
    FormDriver& Tick(const QString& label, bool ticked = true);
    FormDriver& Focus(const QString& label);
    /// Into the focused control, without leaving it.
    FormDriver& Type(const QString& text);
    /// "F9", "Ctrl+P", "Enter", "Esc", "Down".
    FormDriver& Press(const QString& keys);
    /// A button or a radio button; "Zatwierdź" finds "Zatwierdź (F9)" too. An item of a button's menu is found as well.
    FormDriver& Click(const QString& caption);
    FormDriver& ClickLink(const QString& text);
    FormDriver& GoToTab(const QString& title);
    /// With the cross in the title bar.
    FormDriver& CloseWindow();

    QString Read(const QString& label) const;
    bool IsTicked(const QString& label) const;
    bool IsEditable(const QString& label) const;
    bool HasFocus(const QString& label) const;
    /// The button is there and enabled.
    bool CanClick(const QString& caption) const;
    /// Some label, button, group or tab in sight holds the text.
    bool Shows(const QString& text) const;
    bool IsOpen() const;
    QString Title() const;

    /// The grids in sight, counted from 0.
    GridDriver Grid(int index = 0) const;

private:
    QPointer<QWidget> screen_;
    std::shared_ptr<bool> closed_ = std::make_shared<bool>();
    Subscription closing_;
};

/// A form under test with its driver: `form.Fill(...)` works it, `form->Field("x")` looks inside.
template <class Form>
class DrivenForm : public FormDriver {
public:
    explicit DrivenForm(std::unique_ptr<Form> form) : FormDriver(*form), form_(std::move(form)) {}
    DrivenForm(const DrivenForm&) = delete;
    ~DrivenForm() { form_->hide(); }

    Form* operator->() const { return form_.get(); }
    Form& operator*() const { return *form_; }

private:
    std::unique_ptr<Form> form_;
};

/// From now until the end of the test, a modal window that ExpectDialog has not announced fails the test.
void BeginDriving();

/// Opens the form as a window of its own and lets its initial operation run.
template <class Form>
DrivenForm<Form> OpenForm(const Opening& opening = {})
{
    BeginDriving();
    return DrivenForm<Form>(ShowModeless<Form>(opening));
}

/// `work` runs inside the next modal window, and must close it. Announce dialogs in the order in which they come.
void ExpectDialog(std::function<void(FormDriver&)> work);

/// For the rest of the test, `work` runs inside any modal window that was not announced.
void AllowDialogs(std::function<void(FormDriver&)> work);

/// Lets posted calls run and states be updated, as happens between two moves of a person.
void Settle();

/// Lets timers run until `done` holds; false after five seconds.
bool WaitUntil(const std::function<bool()>& done);
