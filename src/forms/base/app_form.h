// All that the main window knows of a form. Every data form is one, and overrides what it has to say.
#pragma once

#include "core/structured_data.h"
#include "platform/ui/action.h"
#include "platform/ui/control.h"

/// Who the form's data are for.
enum class TBryAFDataKind { LowerForms, StartedActivity };

/// The ground of the main window's header. Bulk warns that a save will change many records.
enum class HeaderScheme { Normal, Bulk, Reference };

class IBryAppForm {
public:
    virtual ~IBryAppForm() = default;

    virtual TFormMode GetFormMode() const = 0;
    virtual void OpenData() = 0;
    virtual void CloseData() = 0;

    /// The action behind a standard or tagged code of `call::`; null when the form has none with that tag.
    virtual Action* ActionOfCall(int code) const = 0;
    /// Asked after every batch of events. By default the state of the code's action, and true for an activity.
    virtual bool IsActivityCallEnabled(int code);

    /// In markup.
    virtual QString GetFormTitle() = 0;
    virtual QString GetSelectionTitle() { return "[Wybrana pozycja]"; }

    /// What is selected, for the lower forms and for activities started from this one.
    virtual TStructuredData GetSelectionData() = 0;
    /// For a form whose answer depends on who asks; `activityId` is that of the activity being started.
    virtual TStructuredData RetrieveAFData(TBryAFDataKind /*kind*/, int /*activityId*/) { return GetSelectionData(); }
    /// Takes the main form's selection, or the output of a finished activity. The caller refreshes afterwards.
    virtual void ApplyParams(const TStructuredData& params) = 0;

    /// Whether the main window shows its search box, whose text goes to SearchRow.
    virtual bool OffersSearch() const { return false; }
    virtual void SearchRow(const QString& /*text*/) {}

    /// A form with a filter shows the panel and its buttons itself.
    virtual bool IsFilterSet() { return false; }
    virtual void ApplyFilter() {}
    virtual void ClearFilter() {}

    /// The main window then adds no accept and cancel buttons.
    virtual bool HasOwnAcceptButtons() const { return false; }

    /// Asked after every batch of events, like the title.
    virtual HeaderScheme GetHeaderScheme() const { return HeaderScheme::Normal; }
    /// Controls for the right end of the header: `return BuildPart(...)`. Asked once.
    virtual QWidget* BuildHeaderPart() { return nullptr; }
    /// While this holds, as during an export, the user can neither leave the form nor turn to another task.
    virtual bool LocksTaskActions() const { return false; }

    /// Does nothing while `selectionSuspended` is set, as it is around bulk work.
    void NotifySelectionChanged();
    bool selectionSuspended = false;

    /// An error in one listener is shown, and the others are still called.
    [[nodiscard]] Subscription AddSelectionListener(Event<void()> listener);
    [[nodiscard]] Subscription AddModeListener(Event<void()> listener);

protected:
    void NotifyModeChanged() { modeListeners_(); }

private:
    Broadcast<> selectionListeners_;
    Broadcast<> modeListeners_;
};
