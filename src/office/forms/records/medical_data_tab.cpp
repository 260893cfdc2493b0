#include "office/forms/records/medical_data_tab.h"

#include "core/rights.h"
#include "dictionaries/controls/words.h"

using namespace ui;

bool medical_data::MayChange()
{
    return Rights().HasRight(Right::ChangeMedicalData);
}

TfDaneMedBase::TfDaneMedBase() : ActShow(AddAction("Dane", [this] { ActShowExecute(); }))
{
    autoSaveChanges = true;
    ActShow.Icon("document-properties").EnabledWhen([this] { return HasRow() && !Master().Editing(); });
    ActNew.Shortcut({});
    ActDelete.Shortcut({});
    ActEdit.visible = false;
}

void TfDaneMedBase::IntActInitiateExecute()
{
    ApplySettings();
    if (!medical_data::MayChange()) {
        SetOperations(Op::Refresh);
        dsMain.autoEdit = false;
    }
}

void TfDaneMedBase::ActNewExecute()
{
    SaveChangesQuery();
}

void TfDaneMedBase::ActShowExecute()
{
    SaveChangesQuery();
}

Operations TfDaneMedBase::EditorAccess() const
{
    // A tab that may not change records opens them to be looked at, as for a user without the right.
    return Allows(Op::Edit) ? Op::Refresh | Op::Edit : Operations{Op::Refresh};
}

void TfDaneMedBase::Relocate(const FormResult& saved, const QString& keyField)
{
    if (saved.value.HasValue() && !saved.value.IsNull())
        RefreshAndLocate(keyField, {saved.value});
}

Element TfDaneMedBase::ListButtons(std::vector<Element> more)
{
    Elements buttons{Button{ActNew}.IconOnly(), Button{ActShow}.IconOnly(), Button{ActDelete}.IconOnly()};
    for (Element& element : more)
        buttons.push_back(std::move(element));
    buttons.push_back(Spacer{});
    return Column{std::move(buttons)};
}

Element TfDaneMedBase::StandardButtons()
{
    return Row{Spacer{}, Button{ActExit}.Cancels()};
}

void MedicalRecordEditor::IntActInitiateExecute()
{
    if (!medical_data::MayChange()) {
        SetOperations(Op::Refresh);
        dsMain.autoEdit = false;
    }
    if (!Allows(Op::Edit) && !Allows(Op::New))
        dsMain.autoEdit = false;
    ActAccept.VisibleWhen([this] { return Allows(Op::Edit) || Allows(Op::New); });
}

void MedicalRecordEditor::ActAcceptExecute()
{
    TfABFDSetsDlg::ActAcceptExecute();
    if (!IsEmbedded())
        Close(ModalResult::Ok);
}

Element MedicalRecordEditor::StandardButtons()
{
    return Row{Spacer{}, Button{ActAccept}.Primary().Default(), Button{ActExit}.Cancels()};
}
