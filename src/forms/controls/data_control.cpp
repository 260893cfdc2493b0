#include "forms/controls/data_control.h"

#include "platform/values/error.h"
#include "platform/values/scoped.h"

#include <QKeyEvent>
#include <QWidget>

DataControl::DataControl()
{
    link_.onDataChange = [this] { DataChanged(); };
    link_.onEditingChange = link_.onActiveChange = [this] { ShowModifiable(CanModify()); };
    link_.onUpdateData = [this] {
        Settle();
        if (Field* field = GetField()) {
            const ScopedValue writing(keepsDisplay_, true);
            WriteField(*field);
        }
        // The field may have rounded the value, or a handler replaced it.
        DataChanged();
    };
    link_.onFocusRequest = [this] {
        auto& widget = dynamic_cast<QWidget&>(*this);
        FocusControl(widget);
        return widget.isVisible() && widget.isEnabled();
    };
}

void DataControl::Bind(DataSource* source, const QString& fieldName)
{
    link_.Bind(fieldName.isEmpty() ? nullptr : source, fieldName);
    DataChanged();
}

void DataControl::Follow(DataLink& link, const QString& fieldName)
{
    link.onDataChange = [this] {
        if (!modified_)
            DataChanged();
    };
    link.Bind(link_.Source(), fieldName);
}

void DataControl::SetValue(const Variant& value)
{
    const Variant before = Value();
    Display(value);
    if (Value() == before && !modified_)
        return;
    modified_ = false;
    if (GetField()) {
        if (const ScopedValue editing(keepsDisplay_, true); link_.Edit())
            link_.SetModified();
        link_.UpdateRecord();
    }
    onChange();
}

void DataControl::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    ShowModifiable(CanModify());
}

void DataControl::Flush()
{
    if (!modified_)
        return;
    Settle();
    Commit();
}

void DataControl::Leave()
{
    Flush();
    onExit();
}

bool DataControl::BeginEdit()
{
    if (!CanModify())
        return false;
    const ScopedValue editing(keepsDisplay_, true);
    return !IsBound() || link_.Edit();
}

void DataControl::MarkModified()
{
    modified_ = true;
    if (IsBound())
        link_.SetModified();
}

void DataControl::Changed()
{
    MarkModified();
    if (immediateDataUpdate)
        Commit();
    Announce();
}

void DataControl::Announce()
{
    Field* field = modified_ ? GetField() : nullptr;
    if (field)
        field->Propose([this](Field& proposed) { WriteField(proposed); }, [this] { onChange(); });
    else
        onChange();
    onUserInput();
}

void DataControl::TakeUserChange()
{
    bool accepted = false;
    Guarded([&] { accepted = BeginEdit(); });
    // A pick that the field refuses does not stay on the screen.
    if (!accepted || (!Guarded([this] { Changed(); }) && immediateDataUpdate))
        Guarded([this] { Refresh(); });
}

void DataControl::Refresh()
{
    if (IsBound())
        link_.Reset();
}

void DataControl::Commit()
{
    if (IsBound())
        link_.UpdateRecord();
    modified_ = false;
}

bool DataControl::EndsTyping(const QKeyEvent& key) const
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

/// A refusal of the typed text keeps the key from its handlers, as it keeps the focus when the control is left.
bool DataControl::TakesKey(QKeyEvent& key)
{
    bool taken = true;
    Guarded([&] {
        if (EndsTyping(key))
            Flush();
        taken = onKey(key) || HandleKey(key);
    });
    key.setAccepted(true);
    return taken;
}

bool DataControl::RestoresOnEscape(const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Escape || !IsBound() || !modified_)
        return false;
    Refresh();
    return true;
}

void DataControl::DataChanged()
{
    ShowModifiable(CanModify());
    if (keepsDisplay_ || !IsBound())
        return;
    modified_ = false;
    // Raises for a misspelt name, which would otherwise give a control that silently does nothing.
    if (link_.Active() && link_.GetDataset()->Active())
        ShowField((*link_.GetDataset())[link_.FieldName()]);
    else
        Display(Variant::Null());
}
