// The base of every screen: shown modally, on its own or inside another, with its actions and its deferred calls.
#pragma once

#include "platform/ui/element.h"
#include "platform/ui/modal_result.h"

#include <QWidget>

/// Whether the window behind a modal one is darkened meanwhile.
enum class Backdrop { Plain, Grayed };

/// A descendant describes itself in Build. A key that the focused control does not use reaches the windows around it,
/// innermost first: shortcuts run actions, Esc presses the cancel button, and Enter the default one or else moves on.
class Window : public QWidget {
public:
    Window();
    ~Window() override;

    /// Runs Build, once. Showing or embedding the window does it too.
    void EnsureBuilt();
    /// The name of the most derived class.
    QString ClassName() const;
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    /// Returns when the window has closed; it can still be read afterwards.
    ModalResult ShowModal(Backdrop backdrop = Backdrop::Plain);
    /// As a window of its own, beside the others.
    void ShowWindow();
    /// Fills `host`, which then owns it. Without a host the caller places the window in a layout of its own.
    void EmbedInto(QWidget* host);
    bool IsEmbedded() const;
    /// The window that this one is embedded in, if any.
    Window* Outer() const;

    /// Closes unless FormCloseQuery objects. A modal loop ends after the current handler, by default with Cancel.
    bool Close(ModalResult result = ModalResult::Cancel);
    /// For the owner of an embedded window, which takes it away without asking: only FormClose runs.
    void Dismiss() { FormClose(); }
    Broadcast<> closed;

    /// Runs `call` after the current event, unless the window is gone by then.
    void Post(std::function<void()> call);
    /// The same, in place of a waiting call with this key: any address that stands for the job.
    void Post(const void* key, std::function<void()> call);
    void Withdraw(const void* key);
    bool IsPosted(const void* key) const;

    /// One line makes a command: `AddAction("Drukuj", [this] { Print(); }).Shortcut("Ctrl+P").EnabledWhen(...)`.
    Action& AddAction(const QString& caption, Event<void()> onExecute);
    ActionList actlistAux;

    /// Calls `update` after every batch of events while the window is visible and `widget` lives.
    void Watch(QWidget& widget, std::function<void()> update);
    /// Runs those updates now.
    void UpdateState();

    /// The control with this name, or else the one bound to this field of `source` (by default: of any source, the
    /// window's own first), or else the grid that shows `source`. Null when there is none.
    QWidget* FindControl(const QString& nameOrField, const DataSource* source = nullptr) const;
    /// Brings that control into sight and focuses it.
    void Focus(const QString& nameOrField, const DataSource* source = nullptr);
    void FocusFirstControl();
    /// Whether the focus is still where FocusFirstControl put it: the user has not moved it since.
    bool HasChosenFocus() const;

    /// Called by Element::Build for each widget that it makes. `mode` is the one that holds for it, if any.
    virtual void Adopt(QWidget& widget, const ui::Traits& traits, DataSource* source, std::optional<TCommonMode> mode);

protected:
    virtual void Build() = 0;
    /// Scrolls when the screen is too small for it.
    void SetContent(const ui::Element& content);
    /// The strip under the content, which never scrolls.
    void SetButtons(const ui::Element& buttons);
    bool HasButtons() const;
    /// For a window whose content does not say how large it should be. The screen is the limit.
    void SetPreferredSize(int width, int height);
    QSize PreferredSize() const;
    /// Builds a piece that the caller places itself.
    QWidget* BuildPart(const ui::Element& part);
    /// Puts a built piece above the content, or to its right.
    void AddHeader(QWidget& header);
    void AddSidePanel(QWidget& panel);
    /// What the window's elements inherit.
    virtual ui::BuildContext Context();

    /// Before the window is first shown as a window of its own.
    virtual void AddWindowParts() {}
    /// Once, after the window has first appeared.
    virtual void FormShow() {}
    /// Returning false or throwing keeps the window open.
    virtual bool FormCloseQuery(ModalResult /*result*/) { return true; }
    virtual void FormClose() {}
    /// The enabled action that these keys run.
    virtual Action* FindShortcut(const QKeySequence& keys);
    /// Posted calls wait while this holds.
    virtual bool IsBusy() const;

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct State;

    void PrepareAsWindow(QWidget* owner);
    bool RunPostedCall();
    void OrderTabStops();
    bool HandleKey(const QKeyEvent& event);
    bool RunShortcut(const QKeySequence& keys);

    friend bool RunAllPostedCalls();
    std::unique_ptr<State> state_;
};

/// Calls back once, or over and over, as a posted call of its window.
class Timer {
public:
    Timer(Window& window, int milliseconds, Event<void()> onTimer);
    ~Timer();

    /// Fires once, counting from now even when already started.
    void Restart();
    void StartRepeating();
    void Stop();

private:
    Window& window_;
    std::unique_ptr<class QTimer> timer_;
};

/// The window that holds `widget` most closely, or the widget itself.
Window* WindowOf(const QWidget* widget);

/// Updates the state of every visible window, as the event loop does before it waits.
void UpdateWindows();

/// Runs the posted calls that can run now, and says whether there were any.
bool RunAllPostedCalls();

/// Lets the screen repaint and posted calls run in the middle of long work, without taking input.
void ProcessPendingEvents();
