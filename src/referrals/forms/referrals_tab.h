// The referrals, orders and certificates of the open visit, a page of the office: a button for each kind and a tab
// for each document of the chosen kind, which holds that kind's editor. Keys: 0 the patient, 1 the visit.
#pragma once

#include "forms/base/dialog_form.h"
#include "office/forms/window/office_page.h"
#include "platform/ui/tab_set.h"

class TfSkierowanieBase;
class TtvButtonBar;
struct ReferralKind;

class TfGabinetSkierowania : public TfABFDSetsDlg, public IGabinetWydruk, public PageWithButtonBar {
public:
    TfGabinetSkierowania();
    ~TfGabinetSkierowania() override;

    Action& PrintAction() override { return *print_; }
    std::vector<PrintChoice> ListPrintFormats() override;
    int GetDefaultPrintFormat() override;
    void PrintFormat(int id) override;
    void ApplyButtonBar() override;

    /// Null when no kind is shown.
    const ReferralKind* CurrentKind() const { return kind_; }
    void ChooseKind(const QString& code);
    /// In page order.
    std::vector<TfSkierowanieBase*> Editors() const;
    TfSkierowanieBase* ActiveEditor() const;

protected:
    void Build() override;
    bool HoldsChanges() override;
    void AfterBuild() override;

private:
    void OpenData();
    void BuildPages();
    void AddPage(int referral, const QString& status);
    void AddNewPage();
    void ClosePage(int index);
    void AcceptEditors();
    bool AnyEditorModified() const;
    static QString PageCaption(int number, const QString& status, bool isNew);

    const ReferralKind* kind_ = nullptr;
    /// The kinds of the bar's buttons, in their order.
    std::vector<const ReferralKind*> buttons_;
    ui::TabSet pages_;
    /// The captions of the pages, which are built again after every change.
    std::vector<QString> captions_;
    TtvButtonBar* bar_ = nullptr;
    Action* print_ = nullptr;
    bool barShown_ = true;
};
