// The office's page of the visit's sick notes: a page for each note, holding the editor of its form's edition, and a
// last page that adds one. Keys: the patient, the visit.
#pragma once

#include "forms/base/dialog_form.h"
#include "office/forms/window/office_page.h"
#include "platform/ui/tab_set.h"

class TfZwolnienieBase;

class TfGabinetZwolnienia : public TfABFDSetsDlg, public IGabinetWydruk {
public:
    Action& PrintAction() override { return *print_; }
    std::vector<PrintChoice> ListPrintFormats() override { return {{0, "Drukuj dla zakładu"}}; }
    int GetDefaultPrintFormat() override { return -1; }
    void PrintFormat(int id) override;

    int PageCount() const { return notes_.Count(); }
    TfZwolnienieBase* EditorOf(int page) const;
    TfZwolnienieBase* ActiveEditor() const;

protected:
    void Build() override;
    bool HoldsChanges() override;

private:
    void OpenNotes();
    void AcceptNotes();
    bool AnyChanged();
    /// A page for a stored note, or for a new one when `id` is empty; none for an edition without an editor.
    void AddPage(const Variant& id, const QString& edition);
    void AddNewNote();
    void CloseNote(int index);
    QString PageTitle(int index) const;

    ui::TabSet notes_;
    Action* print_ = nullptr;
};
