// The office's page of the visit's sick notes: a page for each note, holding the editor of its form's edition, and a
// last page that adds one. Keys: the patient, the visit.
#pragma once

#include "forms/base/dialog_form.h"
#include "office/forms/window/office_page.h"

#include <array>

class QTabWidget;
class TfZwolnienieBase;

class TfGabinetZwolnienia : public TfABFDSetsDlg, public IGabinetWydruk {
public:
    /// More notes than this in one visit are not shown.
    static constexpr int kMostNotes = 12;

    Action& PrintAction() override { return *print_; }
    std::vector<PrintChoice> ListPrintFormats() override { return {{0, "Drukuj dla zakładu"}}; }
    int GetDefaultPrintFormat() override { return -1; }
    void PrintFormat(int id) override;

    int PageCount() const { return int(pages_.size()); }
    TfZwolnienieBase* EditorOf(int page) const;
    TfZwolnienieBase* ActiveEditor() const;

protected:
    void Build() override;

private:
    struct NotePage {
        Variant id;
        QString edition;
        TfZwolnienieBase* editor = nullptr;
    };

    void OpenNotes();
    void AcceptNotes();
    bool AnyChanged();
    void AddPage(const Variant& id, const QString& edition);
    void FillHost(int index, QWidget& host);
    void CreateEditor(int index);
    void DropEditors();
    void AddNewNote();
    void DeleteActiveNote();
    QString PageTitle(int index) const;

    std::vector<NotePage> pages_;
    std::array<QWidget*, kMostNotes> hosts_{};
    QTabWidget* tabs_ = nullptr;
    Action* print_ = nullptr;
    bool opening_ = false;
    bool opened_ = false;
};
