// What every input control shares: its value, its tie to a field and its events. Mixed into a widget.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/ui/control.h"
#include "platform/ui/leaving.h"

class QKeyEvent;

class DataControl : public Control, public Editor {
public:
    void Bind(DataSource* source, const QString& fieldName);
    /// Null when the control is unbound or its dataset is closed.
    Field* GetField() const { return IsBound() ? link_.GetField() : nullptr; }
    bool IsBound() const { return link_.Source() && !link_.FieldName().isEmpty(); }

    /// What the control would store.
    virtual Variant Value() const = 0;
    /// Shows the value, writes it to the field if that can be edited, and fires `onChange` if it is a new one.
    void SetValue(const Variant& value);
    /// Only shows it: for the value with which an unbound control starts.
    void ShowValue(const Variant& value) { Display(value); }
    void Clear() { SetValue(Variant::Null()); }

    /// Drops the input and shows the field again.
    void Refresh();

    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) override;
    /// The user may change the value: neither the control nor its field is read-only.
    bool CanModify() const { return !readOnly_ && (!IsBound() || link_.CanModify()); }

    void Flush() override;
    void Enter() override { onEnter(); }
    void Leave() override;

    /// Each change goes into the field at once, not when the control is left or the row posted. So it is by default
    /// with what is picked, and not with what is typed.
    bool immediateDataUpdate = false;

    /// After a change by the user or by code, never for showing another row.
    Event<void()> onChange;
    Event<void()> onEnter;
    /// Raising keeps the focus.
    Event<void()> onExit;
    /// Sees a key before the control does; true swallows it. A key that ends the typing (`EndsTyping`) finds the
    /// typed text already in the field, and so does what its handler posts.
    Event<bool(QKeyEvent&)> onKey;

protected:
    DataControl();

    /// Puts a value on the screen and does nothing else.
    virtual void Display(const Variant& value) = 0;
    virtual void ShowField(const Field& field) { Display(field.Value()); }
    virtual void WriteField(Field& field) { field = Value(); }
    /// Makes a value of what was typed, or raises.
    virtual void Settle() {}
    virtual void ShowModifiable(bool) {}
    /// True for a key that the control has dealt with. May raise.
    virtual bool HandleKey(QKeyEvent&) { return false; }
    /// Enter, by default: the typed text is written into the field, as when the control is left, before the key's
    /// handlers run. A control in which the key is itself typed says no.
    virtual bool EndsTyping(const QKeyEvent& key) const;

    /// Starts the edit of the row without disturbing what the control shows; false if the user may not change it.
    bool BeginEdit();
    /// The control shows input that the field does not have yet.
    void MarkModified();
    /// The user has changed the value: MarkModified, the immediate update and `onChange`.
    void Changed();
    /// Tells the form and the panel of a change that the user has made. `onChange` reads the field as the input would
    /// leave it, also before the input is written.
    void Announce();
    /// For a change that the widget has already made: accepts it, or shows the field again. Never raises.
    void TakeUserChange();
    /// Writes the input into the field now.
    void Commit();
    bool IsModified() const { return modified_; }
    /// To be asked first by the widget's key handler; true when the key is spent. Never raises.
    bool TakesKey(QKeyEvent& key);
    /// Esc takes back input that is not written yet.
    bool RestoresOnEscape(const QKeyEvent& key);
    /// Ties `link` to another field of the same row, whose changes are shown too. Call after Bind.
    void Follow(DataLink& link, const QString& fieldName);

private:
    void DataChanged();

    DataLink link_;
    bool readOnly_ = false;
    bool modified_ = false;
    bool keepsDisplay_ = false;
};
