// The office window's actions on the visit: closing and reopening it, booking the next one, settling it, the
// patient's data, recommendations and comment, printing, and the visit templates.
#include "office/forms/window/office_window.h"

#include "commercial/forms/services/visit_settlement.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "forms/validation/validation.h"
#include "office/forms/recommendations/recommendations_dialog.h"
#include "office/forms/templates/template_dialogs.h"
#include "office/forms/visit/comment_dialog.h"
#include "office/forms/visit/visit_form.h"
#include "office/forms/window/office_page.h"
#include "office/logic/visit_lifecycle.h"
#include "office/logic/visit_templates.h"
#include "platform/ui/leaving.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"

#include <deque>

using namespace ui;

// --- The visit's actions

bool TfNowyGabinet::HasServices() const
{
    // Once the services page exists, its list counts, as it also holds choices not saved yet.
    // Before that, the flag read with the visit is the only source.
    if (auto* services = dynamic_cast<TfTerRozliczenieWizytyKom*>(pages_[kServicesPage]))
        return !services->dsetUslugiWybrane.IsEmpty();
    return Field("czy_uslugi").AsBool();
}

// Questions and validation come first and may stop the method with nothing stored. Only then are
// the data and the close written, in one transaction.
void TfNowyGabinet::CloseVisit()
{
    if (!TMessageBox::Question("Czy na pewno chcesz zakończyć wizytę?"))
        return;
    if (Field("czy_komercyjna").AsBool() && !HasServices() &&
        !TMessageBox::ConfirmWarning(
            "Nie wybrano żadnej usługi komercyjnej/prywatnej - wizyta nie będzie opłacona.\r\nKontynuować?"))
        return;
    // Diagnoses are checked only if the visit page has been shown; otherwise nothing in them can
    // have been changed here.
    if (TfGabinetWizyta* visit = VisitForm()) {
        FlushFocusedEditor(this);
        // A row still being edited has to be posted first, or the rules would not see what was
        // just typed.
        visit->dsetRozpoznania.PostIfEditing();
        TWalidacja rules("gabinet");
        rules.Add("chor_rozp", visit->dsetRozpoznania);
        TWalidacjaResults results;
        if (!rules.ValidateInto(results) && !results.empty()) {
            const TWalidacjaResult& first = results.front();
            // A weight of 0 or less is an error that stops the close; a positive one is a warning
            // that the user may accept.
            if (first.weight <= 0)
                return TMessageBox::Error(first.message);
            if (!TMessageBox::ConfirmWarning(first.message + "\r\nZatwierdzić dane?"))
                return;
        }
    }
    FlushFocusedEditor(this);
    const int visit = Field("id_opi").AsInt();
    // The visit's data and its close are stored together: a lost connection leaves neither half. Read back inside
    // the transaction, the forms would show rows that a rollback takes away; the window is read once it has ended.
    std::deque<ScopedValue<bool>> noReadBack;
    // `std::deque` leaves its elements in place while it grows at the end, so the scoped values
    // need not be movable. They last until the method returns.
    noReadBack.emplace_back(datamgrMain.refreshAfterAccept, false);
    for (TfBFDSets* page : pages_)
        if (page)
            noReadBack.emplace_back(page->datamgrMain.refreshAfterAccept, false);
    db::InTransaction([&] {
        // `AcceptData` leads to `SaveAll`, so the changed pages are written in this transaction as
        // well.
        if (IsModified())
            datamgrMain.AcceptData();
        TPF_Gabinet_FunDod::CloseVisit(visit);
    });
    // In a flow the activity ends with the visit's id as its output. Without one the window stays
    // open and has to show the visit as closed.
    if (HasFlow())
        Flow().FinishActivity(TStructuredData("id_opi", visit));
    else
        RefreshData();
}

void TfNowyGabinet::ReopenVisit()
{
    if (!TMessageBox::ConfirmWarning("Czy na pewno chcesz otworzyć zakończoną wizytę do edycji?\r\n(Po zakończeniu "
                                     "edycji konieczne będzie ponowne zakończenie tej wizyty.)"))
        return;
    const int visit = Field("id_opi").AsInt();
    TPF_Gabinet_FunDod::SetVisitInProgress(visit);
    // Reading the visit again makes `CanEditVisit` true, and `ApplyOperations` then gives the
    // pages back their editing.
    RefreshData();
    if (HasFlow())
        if (TBryRunningActivity* activity = Flow().ActivityOf(*this))
            activity->output = TStructuredData("id_opi", visit);
}

void TfNowyGabinet::BookNextVisit()
{
    SaveFirst();
    const TStructuredData output = Flow().CallFromForm(kBookNextActivity, *this);
    // Anything but a single filled value named `id_wyd` means that nothing was booked, and the
    // visit keeps its earlier date.
    if (!output.IsSimple() || !output.IsNamed("id_wyd") || !output.GetValue().HasValue())
        return;
    // The date is copied from the booked event. The condition on `id_pac` makes sure that the
    // event belongs to this patient; for another's, no row is updated.
    db::InTransaction([&] {
        db::Execute(R"sql(
            UPDATE wyniki_wizyta w SET data_nast_wizyty = e.dt_pocz
              FROM ter_wydarzenie e
             WHERE e.id_wydarzenia = :0 AND w.id_opi = :1 AND e.id_pac = :2)sql",
                    output.GetValue(), Field("id_opi"), Field("id_pac"));
    });
}

void TfNowyGabinet::Settle()
{
    SaveFirst();
    Flow().StartFromForm(kSettlementActivity, *this);
}

void TfNowyGabinet::AfterSettlement(const TStructuredData& output)
{
    // A null `id_opi` ends the window's activity with the same null output. After any other
    // output, the window stays and reads the visit again.
    if (output.IsSimple() && output.IsNamed("id_opi") && output.GetValue().IsNull()) {
        Flow().FinishActivity(TStructuredData("id_opi", Variant::Null()));
        return;
    }
    RefreshData();
}

void TfNowyGabinet::ShowPatient()
{
    SaveFirst();
    // The sick notes page, number 4, starts activity 1236; the other pages start 1203.
    Flow().StartFromForm(page_ == kSickNotesPage ? kSickLeavePatientDataActivity : kPatientDataActivity, *this);
}

void TfNowyGabinet::OpenRecommendations()
{
    SaveFirst();
    // The dialog may edit exactly when the window may. Afterwards the visit page is refreshed only
    // if it is in front, as `ShowPage` refreshes it anyway when the user returns to it.
    if (ShowModalKeys<TfZalecenia>({Field("id_opi").Value()}, Op::Refresh, GetOperations()) && page_ == kVisitPage &&
        pages_[kVisitPage])
        pages_[kVisitPage]->RefreshData();
}

void TfNowyGabinet::OpenComment()
{
    SaveFirst();
    // Asks only whose visit it is, not whether it is closed, so a doctor can still edit the
    // comment after closing. Others may read it.
    const Operations allow = Field("czy_wlasna").AsBool() ? Operations{Op::Refresh, Op::Edit} : Operations{Op::Refresh};
    if (ShowModalKeys<TfKomentarz>({Field("id_opi").Value()}, Op::Refresh, allow)) {
        // `czy_komentarz` may have changed, and the visibility of the comment button depends on
        // it.
        RefreshData();
        if (page_ == kVisitPage && pages_[kVisitPage])
            pages_[kVisitPage]->RefreshData();
    }
}

IGabinetWydruk* TfNowyGabinet::CurrentPrinting() const
{
    // Null both for a page not made yet and for one that does not print; the print button is
    // hidden in either case.
    return dynamic_cast<IGabinetWydruk*>(pages_[page_]);
}

// The button takes its caption and state from the current page's print action, after every batch of events. It
// prints the page's default format, or runs that action when the page has none.
Action& TfNowyGabinet::PrintButton()
{
    Action& print = AddAction("Drukuj", [this] {
                        IGabinetWydruk* printing = CurrentPrinting();
                        if (!printing)
                            return;
                        // Format 0 is a valid id; only negative numbers mean that there is no
                        // default.
                        if (const int format = printing->GetDefaultPrintFormat(); format >= 0)
                            printing->PrintFormat(format);
                        else
                            printing->PrintAction().Execute();
                    }).Icon("document-print");
    print.onUpdate = [this, &print] {
        IGabinetWydruk* printing = CurrentPrinting();
        print.visible = printing != nullptr;
        if (!printing) {
            print.enabled = false;
            return;
        }
        Action& own = printing->PrintAction();
        // The page's own action must be updated first, or the button would copy a caption and
        // state from before the last events.
        own.Update();
        print.caption = own.caption;
        print.hint = own.hint;
        print.enabled = own.enabled;
    };
    return print;
}

// One item for each of the page's formats, in its order; the default one is ticked.
std::vector<Action*> TfNowyGabinet::PrintMenu()
{
    std::vector<Action*> items;
    // The actions are made once, while the formats change with the page, so there is a fixed set
    // of six that is shown as needed. A page with two formats uses positions 0 and 1, and 2 to 5
    // are hidden.
    for (int position = 0; position < kPrintFormatSlots; ++position) {
        Action& item = AddAction(QString("Format %1").arg(position + 1), [this, position] { PrintAs(position); });
        item.onUpdate = [this, position, &item] {
            IGabinetWydruk* printing = CurrentPrinting();
            const std::vector<PrintChoice> formats =
                printing ? printing->ListPrintFormats() : std::vector<PrintChoice>{};
            item.visible = position < static_cast<int>(formats.size());
            // Also guards the lines below: past this point `printing` is not null and `formats`
            // has an entry at `position`.
            if (!item.visible)
                return;
            item.caption = formats[position].name;
            item.checked = formats[position].id == printing->GetDefaultPrintFormat();
            item.enabled = printing->PrintAction().enabled;
        };
        items.push_back(&item);
    }
    return items;
}

void TfNowyGabinet::PrintAs(int position)
{
    IGabinetWydruk* printing = CurrentPrinting();
    if (!printing)
        return;
    // The list is asked for again, and a position beyond its end is ignored, because it may have
    // become shorter since the menu was drawn.
    const std::vector<PrintChoice> formats = printing->ListPrintFormats();
    if (position < static_cast<int>(formats.size()))
        printing->PrintFormat(formats[position].id);
}

void TfNowyGabinet::ApplyButtonBars()
{
    for (TfBFDSets* page : pages_)
        if (auto* bar = dynamic_cast<PageWithButtonBar*>(page))
            bar->ApplyButtonBar();
}

// --- Visit templates

void TfNowyGabinet::LoadVisitTemplates(int selected)
{
    templates_ = TSchematWizyty::LoadAvailable();
    templatesRead_ = true;
    // The choice is cleared and set again only if the list still contains it; a template that is
    // gone leaves nothing chosen. Callers may pass `template_` itself, as `selected` is a copy.
    template_ = 0;
    for (const TSchematWizyty& scheme : templates_)
        if (scheme.id_schematu == selected)
            template_ = selected;
}

void TfNowyGabinet::ApplyVisitTemplate(int id)
{
    // A closed visit, or another doctor's, keeps its texts and diagnoses.
    if (!CanEditVisit())
        return;
    TSchematWizyty chosen(id);
    // The template is read afresh by its id, since the list may be older than the database. If it
    // cannot be loaded, the earlier choice stays.
    if (!chosen.Load())
        return;
    template_ = id;
    if (TfGabinetWizyta* visit = VisitForm())
        visit->ApplyTemplate(chosen);
}

// Saves the visit as a template: a new one, or the chosen one when `edit` is true. The dialog
// stores it; this method only prepares its contents.
void TfNowyGabinet::AddTemplate(bool edit)
{
    SaveFirst();
    TSchematWizyty filled(edit ? template_ : 0);
    if (edit)
        filled.Load();
    // Comes after `Load`, so that what the visit page fills in replaces the stored values. If that
    // page has not been shown, the template goes to the dialog as it is.
    if (TfGabinetWizyta* visit = VisitForm())
        visit->FillTemplate(filled);
    auto dialog = CreateForm<TfSchematWizyty>({.keys = {edit ? Variant(template_) : Variant()},
                                               .start = edit ? Op::Edit : Op::New,
                                               .allow = Operations{Op::Refresh, Op::New, Op::Edit}});
    dialog->source = filled;
    // The dialog returns the id of the saved template, which becomes the chosen one. Cancelling
    // leaves the list and the choice alone.
    if (const FormResult saved = dialog->ExecuteModal(); saved && saved.value.HasValue())
        LoadVisitTemplates(saved.value.AsInt());
}

void TfNowyGabinet::DeleteTemplate()
{
    if (!TMessageBox::ConfirmWarning("Czy na pewno usunąć wybrany schemat wizyty?"))
        return;
    TSchematWizyty::Delete(template_);
    // Called without an id, so nothing is chosen any more and the buttons for editing and deleting
    // are disabled.
    LoadVisitTemplates();
}
