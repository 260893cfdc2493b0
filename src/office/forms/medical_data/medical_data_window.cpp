/*
 * Hosts the medical-data tabs behind a bar of buttons and creates each form only when its page is
 * first needed. Initiation narrows the operations, arranges the bar from the stored order and
 * turns to the first visible tab; later turns first offer to save changes, then create the tab or
 * refresh it. The arrays of forms and hosts are indexed by tab number, with place 0 standing for
 * the blank page. Opening and closing reach the current tab alone, while accepting and the check
 * for changes go through every created tab.
 */
#include "office/forms/medical_data/medical_data_window.h"

#include "core/rights.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/button_bar.h"
#include "office/logic/button_bars.h"
#include "office/logic/result_notifications.h"
#include "patients/logic/patient_facts.h"
#include "platform/ui/theme.h"

using namespace ui;

namespace {

struct TabButton {
    MedicalDataTab tab;
    const char* caption;
    const char* icon;
};

const TabButton kButtons[] = {
    {MedicalDataTab::Diagnoses, "Rozpoznania", "view-calendar-timeline"},
    {MedicalDataTab::LabTests, "Badania lab.", "labplot-xy-curve"},
    {MedicalDataTab::DiagnosticTests, "Badania diag.", "view-preview"},
    {MedicalDataTab::RiskFactors, "Czynniki ryzyka", "flag"},
    {MedicalDataTab::Consultations, "Konsultacje", "group"},
    {MedicalDataTab::Referrals, "Skierowania", "mail-send"},
    {MedicalDataTab::Rehabilitation, "Rehabilitacje", "games-config-options"},
    {MedicalDataTab::SpaStays, "Sanatoria", "globe"},
    {MedicalDataTab::HospitalStays, "Hospitalizacje", "go-home"},
    {MedicalDataTab::Vaccinations, "Szczepienia", "tools-check-spelling"},
    {MedicalDataTab::Anthropometry, "Antropometria", "measure"},
    {MedicalDataTab::Treatments, "Zabiegi", "edit-paste"},
    {MedicalDataTab::PregnancyCards, "Karta ciąży", "view-pim-contacts"},
    {MedicalDataTab::NursingCards, "Karta opieki piel.", "view-pim-tasks"},
};

int Index(MedicalDataTab tab)
{
    return int(tab);
}

} // namespace

void TfGabinetDaneMed::Build()
{
    SetCaption("Dane medyczne");
    SetPreferredSize(1150, 720);
    // The window has no record of its own. This empty query serves as its master data set, whose
    // open state tells CreateTab whether a new tab must open its data at once.
    Query(R"sql(SELECT 1 AS nic WHERE false)sql");
    autoSaveChanges = true;
    datamgrMain.onOpenData = [this] { OpenAll(); };
    datamgrMain.onCloseData = [this] { CloseAll(); };
    datamgrMain.onAcceptData = [this] { AcceptAll(); };

    std::vector<BarItem> items;
    for (const TabButton& button : kButtons)
        items.push_back({button.caption, button.icon, Index(button.tab)});
    // The index is a place in the bar, which ArrangeButtons changes; the tag stays the tab's
    // number.
    const Element bar = ButtonBar(Qt::Horizontal, items, [this](int index) {
                            ShowTab(MedicalDataTab(bar_->GetItem(index).tag));
                        })
                            .As(bar_)
                            .With([](TtvButtonBar& buttons) { buttons.SetButtonSizes(90, 120); })
                            .VisibleWhen([this] { return barShown_; });

    // The blank page takes place 0, so that page numbers equal tab numbers and nothing shows while
    // current_ is 0.
    Elements pages{Label("")};
    for (int tag = 1; tag <= kMedicalDataTabs; ++tag)
        pages.push_back(Embedded{[this, tag](QWidget& host) {
            // ShowTab creates a tab only if its host is already here; otherwise the tab is created
            // as the host arrives. The check keeps the two ways from creating it twice.
            hosts_[size_t(tag)] = &host;
            if (!tabs_[size_t(tag)])
                CreateTab(MedicalDataTab(tag));
        }});
    SetContent(Column{bar, Pages([this] { return current_; }, pages).Stretch()});
    for (Action* action : {&ActNew, &ActAccept, &ActDelete, &ActChoice, &ActAcceptEx})
        action->Shortcut("");
}

/// The mask is narrowed before any tab exists, so that the first tab is read-only too.
void TfGabinetDaneMed::IntActInitiateExecute()
{
    if (Param() == 1 && !Rights().HasRight(Right::ChangePatients)) {
        SetOperations(Op::Refresh);
        dsMain.autoEdit = false;
    }
    // When no button is visible, no tab is created and the blank page stays.
    if (const std::optional<MedicalDataTab> first = ArrangeButtons())
        ShowTab(*first, true);
}

QString TfGabinetDaneMed::GetFormTitle()
{
    return TPF_Pacjent_FunDod::BuildPatientHeaderHtml(GetKeyValue(0).AsInt());
}

std::optional<MedicalDataTab> TfGabinetDaneMed::ArrangeButtons()
{
    const TPasekPrzyciskow stored = TPasekPrzyciskow::CreateForBar(OfficeBar::MedicalData);
    // Hidden first, so that a button missing from the stored arrangement, or one whose tab nobody
    // plugged in, does not appear.
    for (int index = 0; index < bar_->Count(); ++index)
        bar_->GetItem(index).setVisible(false);
    std::optional<MedicalDataTab> first;
    // place counts only plugged-in tabs, hidden ones included, so the bar has no gaps. With stored
    // buttons 9, 10 and 12, of which 10 is not plugged in, Diagnoses moves to place 0 and
    // RiskFactors to 1.
    for (int position = 0, place = 0; position < stored.Count(); ++position) {
        const std::optional<MedicalDataTab> tab = ButtonToTab(stored.ButtonId(position));
        if (!tab || !IsPlugged(*tab))
            continue;
        TtvButtonBarItem* item = bar_->FindByTag(Index(*tab));
        bar_->MoveItem(*item, place++);
        if (stored.IsVisible(position)) {
            item->setVisible(true);
            if (!first)
                first = tab;
        }
    }
    // The button keeps its place and visibility; it is only disabled unless the patient's sex is
    // K.
    if (TtvButtonBarItem* pregnancy = bar_->FindByTag(Index(MedicalDataTab::PregnancyCards)))
        pregnancy->setEnabled(TPF_Pacjent_FunDod::GetSex(GetKeyValue(0).AsInt()) == u"K");
    barShown_ = first.has_value();
    return first;
}

void TfGabinetDaneMed::ReloadButtonBar()
{
    // The returned tab is ignored on purpose of keeping the current page. Tabs not created yet are
    // null, and dynamic_cast passes null through, so the loop skips them.
    ArrangeButtons();
    for (TfBFDSets* tab : tabs_)
        if (auto* medical = dynamic_cast<TfDaneMedBase*>(tab))
            medical->ApplySettings();
}

void TfGabinetDaneMed::ShowTab(MedicalDataTab tab, bool initial)
{
    // Has to come before current_ changes, while the tab being left is still the current one. On
    // the first showing there is nothing to save.
    if (!initial)
        SaveChangesQuery(Asking::WithCancel);
    const int tag = Index(tab);
    // Noted before the tab can be created: a new one has just read its data and needs no refresh
    // below.
    const bool existed = tabs_[size_t(tag)] != nullptr;
    current_ = tag;
    // The bar shows the tab as chosen, also when code has turned to it.
    for (int index = 0; index < bar_->Count(); ++index)
        if (bar_->GetItem(index).tag == tag)
            bar_->SetDown(index);
    if (hosts_[size_t(tag)] && !existed)
        CreateTab(tab);
    UpdateState();
    if (!initial && existed) {
        tabs_[size_t(tag)]->RefreshData(Position::Keep);
        MarkResultNotifications();
    }
}

void TfGabinetDaneMed::CreateTab(MedicalDataTab tab)
{
    const int tag = Index(tab);
    // The leading :: picks the factory function instead of this method. The tab receives the
    // window's operations as already narrowed, so a read-only window gets read-only tabs.
    std::unique_ptr<TfBFDSets> form = ::CreateTab(
        tab, {.keys = {GetKeyValue(0).AsInt(), GetKeyValue(1).AsInt(), GetKeyValue(2).AsString()},
              .start = Op::None,
              .allow = GetOperations()});
    if (!Allows(Op::Edit))
        form->dsMain.autoEdit = false;
    form->EmbedInto(hosts_[size_t(tag)]);
    form->Initiate();
    // The pointer is given up only after Initiate, so if that throws, the form is destroyed and
    // the tab's place stays null.
    tabs_[size_t(tag)] = form.release();
    // A tab created after the window was opened has missed OpenAll and must open its own data; one
    // created earlier waits for it.
    if (datamgrMain.GetMasterDataSet()->Active())
        tabs_[size_t(tag)]->OpenData();
}

TfBFDSets* TfGabinetDaneMed::GetTabForm(MedicalDataTab tab) const
{
    return tabs_[size_t(Index(tab))];
}

TfBFDSets* TfGabinetDaneMed::GetCurrentTab() const
{
    return current_ > 0 ? tabs_[size_t(current_)] : nullptr;
}

void TfGabinetDaneMed::MarkResultNotifications()
{
    const int patient = GetKeyValue(0).AsInt();
    const QString cell = GetKeyValue(2).AsString();
    for (const auto& [tab, kind] : {std::pair{MedicalDataTab::LabTests, "BLXXX"},
                                    std::pair{MedicalDataTab::DiagnosticTests, "BDXXX"}}) {
        TtvButtonBarItem* item = bar_->FindByTag(Index(tab));
        if (!item || !item->isVisible())
            continue;
        const bool unread = TPowiadomienieWyniku::HasUnread(kind, patient, cell);
        QFont font = item->font();
        // Both states are written out, so that a later call also takes the mark away once nothing
        // is unread.
        font.setBold(unread);
        item->setFont(font);
        QPalette palette = item->palette();
        palette.setColor(QPalette::ButtonText, unread ? theme::kDanger : theme::kText);
        item->setPalette(palette);
    }
}

void TfGabinetDaneMed::OpenAll()
{
    datamgrMain.DoOpenData();
    MarkResultNotifications();
    // The other created tabs are not opened here; ShowTab refreshes them when the user turns to
    // them.
    if (TfBFDSets* tab = GetCurrentTab())
        tab->OpenData();
}

void TfGabinetDaneMed::CloseAll()
{
    datamgrMain.DoCloseData();
    if (TfBFDSets* tab = GetCurrentTab())
        tab->CloseData();
}

void TfGabinetDaneMed::AcceptAll()
{
    // Goes beyond the current tab, since any created tab may hold changes. Places without a form
    // are null.
    for (TfBFDSets* tab : tabs_)
        if (tab && tab->IsModified())
            tab->datamgrMain.AcceptData();
}

bool TfGabinetDaneMed::AnyChanged()
{
    for (TfBFDSets* tab : tabs_)
        if (tab && tab->IsModified())
            return true;
    return false;
}

bool TfGabinetDaneMed::HoldsChanges()
{
    return AnyChanged();
}
