// A data form and its controls: their modes, the records that they declare, and refusals that point at them.
#include "core/message_box.h"
#include "forms/base/data_form_internals.h"
#include "forms/base/filter_controls.h"
#include "forms/controls/data_control.h"
#include "platform/ui/grid/data_grid.h"
#include "platform/ui/layout/parts.h"

ui::BuildContext TfBFDSets::Context()
{
    ui::BuildContext context = Window::Context();
    context.source = &dsMain;
    context.beforeBinding = [this](DataSource& source, const ui::Traits& traits) {
        if (TBrySQLQryBuilder* record = d_->RecordOf(&source))
            DeclareField(*record, traits);
    };
    return context;
}

void TfBFDSets::DeclareByControls(TBrySQLQryBuilder& record)
{
    d_->records.push_back(&record);
}

DataSource& TfBFDSets::Inputs()
{
    if (!d_->inputs) {
        d_->inputs = std::make_unique<TBrySQLQryBuilder>();
        DeclareByControls(*d_->inputs);
    }
    return *d_->inputs;
}

Field& TfBFDSets::Input(const QString& name)
{
    Inputs();
    d_->inputs->StartEdit();
    return (*d_->inputs)[name];
}

void TfBFDSets::Adopt(QWidget& widget, const ui::Traits& traits, DataSource* source, std::optional<TCommonMode> mode)
{
    ui::Traits own = traits;
    if (dynamic_cast<DataGrid*>(&widget))
        own.readOnlyWhen.push_back([this] { return IsViewOnly(); });
    else if (!mode && !traits.field.isEmpty() && !d_->Declares(source) && dynamic_cast<Control*>(&widget))
        mode = cmmNormalRO;
    if (!mode)
        return Window::Adopt(widget, own, source, {});

    TCtrlModeDef& definition = cmmgrMain.Add(widget, *mode);
    SetCtrlMode(widget, definition.ModeFor(Master().Active() ? GetFormMode() : fmodeEdit));
    if (!own.enabledWhen.empty() || !own.readOnlyWhen.empty()) {
        ui::Follow(
            this, widget, [own] { return ui::AllowedMode(own); },
            [this, &definition](TCtrlMode limit) {
                definition.limit = limit;
                cmmgrMain.RefreshCtrlModes(definition.control);
            });
    }
    own.enabledWhen.clear();
    own.readOnlyWhen.clear();
    Window::Adopt(widget, own, source, {});
}

void TfBFDSets::SettleFocus(bool revise)
{
    const QWidget* focused = window()->focusWidget();
    if (!focused || !isAncestorOf(focused) || !TakesInput(*focused) || (revise && HasChosenFocus()))
        FocusFirstControl();
}

/// What the page shows is checked: a control's own field, whichever record it belongs to, before a field of the
/// master or of the inputs that merely shares the name.
void TfBFDSets::Require(const QString& control, const QString& message)
{
    ::Field* field = nullptr;
    if (auto* shown = dynamic_cast<DataControl*>(FindControl(control)))
        field = shown->GetField();
    if (!field)
        field = Master().FindField(control);
    if (!field && d_->inputs)
        field = d_->inputs->Record().FindField(control);
    Refuse((field ? *field : Field(control)).IsBlank(), control, message);
}

void TfBFDSets::Require(::Field& field, const QString& message)
{
    Refuse(field.IsBlank(), field, message);
}

void TfBFDSets::Refuse(bool wrong, const QString& message)
{
    if (wrong)
        throw EValidateError(message);
}

// The focus moves before the message is shown, so that the user reads it with the wrong value in sight.

void TfBFDSets::Refuse(bool wrong, const QString& control, const QString& message)
{
    if (!wrong)
        return;
    if (::Field* field = Master().FindField(control); field && !FindControl(control))
        Refuse(true, *field, message);
    Focus(control);
    throw EValidateError(message, FindControl(control));
}

void TfBFDSets::Refuse(bool wrong, ::Field& field, const QString& message)
{
    if (!wrong)
        return;
    field.FocusControl();
    throw EValidateError(message, field);
}

void TfBFDSets::AskIf(bool doubtful, const QString& question)
{
    if (doubtful && !TMessageBox::ConfirmWarning(question))
        throw Abort();
}

void TfBFDSets::AskIf(bool doubtful, const QString& control, const QString& question)
{
    if (doubtful && !TMessageBox::ConfirmWarning(question)) {
        Focus(control);
        throw Abort();
    }
}
