/*
 * Keeps the register of tab factories and the behaviour that the tabs and their record dialogs
 * share. A topic's factory enters the register at logon and leaves it at logout; in between, the
 * window asks which tabs are plugged in and has them created. At initiation the base classes cut
 * the operations down to Refresh for a user who may not change medical data.
 */
#include "office/forms/medical_data/medical_data_tabs.h"

#include "core/rights.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"

#include <map>

namespace {

std::map<MedicalDataTab, FormFactory> factories;

} // namespace

bool medical_data::MayChange()
{
    return Rights().HasRight(Right::ChangeMedicalData);
}

void PlugIntoMedicalData(Program& program, MedicalDataTab tab, FormFactory factory)
{
    // A second factory for the same tab replaces the first.
    program.AtLogon([tab, factory] { factories[tab] = factory; });
    program.AtLogout([tab] { factories.erase(tab); });
}

bool IsPlugged(MedicalDataTab tab)
{
    return factories.contains(tab);
}

std::unique_ptr<TfBFDSets> CreateTab(MedicalDataTab tab, const Opening& opening)
{
    // at() throws std::out_of_range for a tab without a factory; operator[] would insert an empty
    // one, and IsPlugged would then answer true.
    std::unique_ptr<TfBFDSets> form = factories.at(tab)();
    form->Prepare(opening);
    return form;
}

std::optional<MedicalDataTab> ButtonToTab(int button)
{
    constexpr int kFirstButton = 9;
    // Button 9 gives 1, Diagnoses, and button 22 gives 14, NursingCards; 8 and 23 give none.
    if (button < kFirstButton || button >= kFirstButton + kMedicalDataTabs)
        return std::nullopt;
    return MedicalDataTab(button - kFirstButton + 1);
}

TfDaneMedBase::TfDaneMedBase()
{
    autoSaveChanges = true;
}

void TfDaneMedBase::IntActInitiateExecute()
{
    // Comes before the check of rights, so a view-only tab has its settings applied too.
    ApplySettings();
    if (!medical_data::MayChange() || !Allows(Op::Edit)) {
        SetOperations(Op::Refresh);
        dsMain.autoEdit = false;
    }
}

Operations TfDaneMedBase::EditorOperations(Operations edit) const
{
    return IsViewOnly() ? Operations(Op::Refresh) : edit;
}

void TfDaneMedBase::Relocate(const FormResult& saved, const QString& keyField)
{
    // Without a saved value the list is not even refreshed, and the current row stays.
    if (saved.value.HasValue() && !saved.value.IsNull())
        RefreshAndLocate(keyField, {saved.value});
}

ui::Element TfDaneMedBase::RecordList(const std::array<QString, 3>& captions, ui::Grid list)
{
    using namespace ui;
    Action& add = AddAction(captions[0], [this] { ActNewExecute(); }).Icon("list-add").EnabledWhen([this] {
        return Allows(Op::New);
    });
    // Needs a row but not Op::Edit, so that a record can still be opened for reading on a
    // view-only tab.
    Action& show = AddAction(captions[1], [this] { ActEditExecute(); }).Icon("document-edit").EnabledWhen([this] {
        return HasRow();
    });
    Action& remove = AddAction(captions[2], [this] { ActDeleteExecute(); }).Icon("edit-delete").EnabledWhen([this] {
        return Allows(Op::Delete) && HasRow();
    });
    return Column{Row{Button(add), Button(show), Button(remove), Spacer()}, list.OnActivate(show).Stretch(),
                  Memo{"opis"}.ReadOnly().Height(3).EnabledWhen([this] { return HasRow(); })};
}

void MedicalRecordDialog::IntActInitiateExecute()
{
    if (!medical_data::MayChange()) {
        SetOperations(Op::Refresh);
        dsMain.autoEdit = false;
    }
}

ui::Element MedicalRecordDialog::RecordButtons(ui::Element tool)
{
    using namespace ui;
    return Row{std::move(tool), Spacer(), Button(ActAccept).Primary().VisibleWhen([this] { return Allows(Op::Edit); }),
               Button("Wyjście", ModalResult::Cancel).Cancels()};
}

void MedicalRecordEditor::IntActInitiateExecute()
{
    // Either operation is enough, because a new record may be opened with New alone.
    if (!medical_data::MayChange() || (!Allows(Op::Edit) && !Allows(Op::New))) {
        SetOperations(Op::Refresh);
        dsMain.autoEdit = false;
    }
    ActAccept.VisibleWhen([this] { return Allows(Op::Edit) || Allows(Op::New); });
}

void MedicalRecordEditor::ActAcceptExecute()
{
    // The base accepts first, and the dialog closes only once that has returned. An embedded
    // editor stays open, as it has no window of its own to close.
    TfABFDSetsDlg::ActAcceptExecute();
    if (!IsEmbedded())
        Close(ModalResult::Ok);
}

ui::Element MedicalRecordEditor::StandardButtons()
{
    using namespace ui;
    return Row{Spacer{}, Button{ActAccept}.Primary().Default(), Button{ActExit}.Cancels()};
}
