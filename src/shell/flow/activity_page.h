// One running activity in the main window: its header, its bars of callables, the main form above the lower ones.
#pragma once

#include "core/activities/running_activity.h"
#include "platform/ui/window.h"

class CallableBars;
class SearchBox;

class ActivityPage : public Window {
public:
    /// Finishing: it was told to finish while it was still opening.
    enum class Stage { Opening, Finishing, Shown, Finished };

    ActivityPage();
    ~ActivityPage() override;

    /// Lets the forms open their data.
    void InitiateForms();
    /// Each time that the page comes to the front.
    void Present();
    /// Before another page takes its place.
    void Conceal();
    void HandBackSelection();

    bool IsLocked() const;
    /// The forms ask about unsaved changes, and may refuse.
    bool CloseForms();
    /// The activity has finished.
    void Retire();

    TBryRunningActivity activity;
    Stage stage = Stage::Opening;
    /// The main form has closed, perhaps of its own accord.
    Event<void()> onFormClosed;
    Event<void()> onFinished;

protected:
    void Build() override;
    bool FormCloseQuery(ModalResult result) override;
    Action* FindShortcut(const QKeySequence& keys) override;

private:
    QWidget* BuildHeader();
    QWidget* BuildSearchBox();
    QWidget* BuildBody();
    QWidget* BuildLowerPane();
    std::vector<TfBFDSets*> OwnForms() const;
    void FocusForm();
    void PostHandBack();
    void MainFormClosed();
    QString LayoutSection(const TfBFDSets& form) const;

    std::unique_ptr<CallableBars> bars_;
    QWidget* mainHost_ = nullptr;
    SearchBox* search_ = nullptr;
    std::optional<Timer> searchDelay_;
    ActionList navigation_;
    bool sharesMainForm_ = false;
    bool mainFormClosed_ = false;
    QPointer<QWidget> lastFocus_;
    std::optional<QString> handedSelection_;
    std::vector<Subscription> subscriptions_;
};
