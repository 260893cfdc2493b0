/*
 * Settles one visit: services picked in the embedded panel join the visit's list, from which they
 * are removed, marked for refund or put on a cash document. The header row supplies the visit and
 * patient to the two lists and, after opening, the day, patient and cell to the panel. A picked
 * service returns through AddChosenService. Validate checks the rows, and after saving or a
 * payment the running activity is given the booking.
 */
#include "commercial/forms/services/visit_settlement.h"

#include "commercial/forms/services/service_choice.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "platform/ui/layout.h"
#include "platform/ui/leaving.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"

using namespace ui;

void TfTerRozliczenieWizytyKom::Build()
{
    SetCaption("Rozliczenie wizyty");
    SetPreferredSize(1280, 640);
    Query(R"sql(
        SELECT o.id_opi, o.id_pac, o.idk_jos, CAST(o.dt_od AS date) AS data,
               (SELECT min(idk_zas) FROM zasob WHERE zas_uzy = o.id_lek_prow) AS idk_zas,
               concat_ws(' ', p.nazwisko, p.imiona) AS pac_nii, p.pesel, p.plec
          FROM ter_wydarzenie w JOIN opieka o USING (id_opi) JOIN pacjent p ON p.id_pac = o.id_pac
         WHERE w.id_wydarzenia = :idwyd)sql")
        .Link("idwyd", Key{0});
    // The header is joined from several tables for display; reporting its update as applied leaves
    // the storing to the services.
    dsetMain.provider.beforeUpdateRecord = [](RowUpdate& header) { header.applied = true; };
    Query(dsetUslugiWybrane, VisitServices::Sql()).Link("idopi", "id_opi", "id_opi");
    Query(unpaid_, UnpaidServices::Sql()).Link("idpac", "id_pac");
    // The handler opens the data itself and feeds the panel afterwards, because FeedChoicePanel
    // reads the fields of the opened header.
    datamgrMain.onOpenData = [this] {
        datamgrMain.DoOpenData();
        FeedChoicePanel();
    };

    QWidget* pnlSlownikUslug = nullptr;
    SetContent(Split{
        Group{"Wybór usługi", Embedded{}.As(pnlSlownikUslug).Stretch()}.Stretch(32).VisibleWhen(
            [this] { return Allows(Op::Edit) && HasRow(); }),
        Column{unpaid_.Panel(), Group{"Usługi wybrane", Column{dsetUslugiWybrane.Grid(), Buttons()}}.Stretch()}.Stretch(
            68),
    });

    // Has to follow SetContent, since pnlSlownikUslug is null until the layout is built. The day
    // and the cell are locked because they are the visit's own.
    choice_ = &ShowEmbedded<TfTerWyborUslugi>(*pnlSlownikUslug, {.start = Op::None, .allow = Op::Refresh | Op::Choice});
    choice_->SetDateReadOnly(true);
    choice_->SetKomorkaReadOnly(true);
    choice_->OnServiceChosen = [this](const TWybranaUsluga& service) { AddChosenService(service); };
}

Element TfTerRozliczenieWizytyKom::Buttons()
{
    const auto hasServices = [this] { return !dsetUslugiWybrane.IsEmpty(); };
    Action& remove =
        AddAction("Usuń usługę", [this] { dsetUslugiWybrane.DeleteCurrent(); })
            .Icon("list-remove")
            .EnabledWhen([=, this] { return Allows(Op::Edit) && hasServices() && !dsetUslugiWybrane.IsSettled(); });
    // In this mode the refund button takes the place of the cash documents.
    if (Param() == kOfficeMode) {
        Action& refund = AddAction("Do zwrotu", [this] { MarkForRefund(); }).Icon("edit-undo").EnabledWhen([this] {
            return Allows(Op::Edit) && dsetUslugiWybrane["status_platnosci_pac"] == PaymentStatus::kPaid;
        });
        return Row{remove, refund, Spacer{}};
    }
    const Elements documents =
        CashDocumentButtons(*this, hasServices, [this](CashDocument document) { Issue(document); });
    return Row{remove, Spacer{}, Row{documents}};
}

QString TfTerRozliczenieWizytyKom::GetFormTitle()
{
    return Markup("Rozliczenie wizyty - <B>%1</B> (%2), %3", Field("pac_nii").AsString(), Field("plec").AsString(),
                  Field("pesel").AsString());
}

void TfTerRozliczenieWizytyKom::FeedChoicePanel()
{
    // The order matters: the date loads the contracts in force on that day, among which SetPatient
    // then looks for the patient's. The staff filter likewise precedes the cell, so that the code
    // is set with its dictionary already narrowed.
    choice_->SetServiceDate(Field("data").AsDate());
    choice_->SetPatient(Field("id_pac").AsInt());
    choice_->SetKomorkaPersonelFilter(Field("idk_zas").AsString());
    choice_->SetKomorka(Field("idk_jos").AsString());
}

void TfTerRozliczenieWizytyKom::AddChosenService(const TWybranaUsluga& service)
{
    if (!CheckBeneficiary(service, Field("id_pac").AsInt()))
        return;
    // Put replaces a row of the same service, which must not happen to one that is paid or billed.
    // An unsettled row is replaced and starts again at one unit, with the cursor on the quantity.
    if (dsetUslugiWybrane.HasSettled(service.id_uslugi))
        return TMessageBox::Info(Format("Usługa \"%s\" już znajduje się na liście.", service.nazwa));
    dsetUslugiWybrane.Put(service);
    dsetUslugiWybrane.FocusColumn("krotnosc");
}

void TfTerRozliczenieWizytyKom::MarkForRefund()
{
    if (!TMessageBox::ConfirmWarning(
            Format("Czy na pewno oznaczyć do zwrotu usługę \"%s\"?", dsetUslugiWybrane["nazwa"].Value())))
        return;
    // This status is what makes BeforeStoring treat the change as one to a paid row.
    dsetUslugiWybrane.Set({{"status_platnosci_pac", PaymentStatus::kToRefund}});
    dsetUslugiWybrane.Post();
}

void TfTerRozliczenieWizytyKom::Validate()
{
    // Values still being edited have to be in the row before the loop checks it and moves on.
    dsetUslugiWybrane.PostIfEditing();
    const int current = dsetUslugiWybrane.CurrentIndex();
    // A refusal leaves the cursor on the wrong row.
    for (int row = 0; row < dsetUslugiWybrane.RowCount(); ++row) {
        // ValidateServiceRow looks at the current row, so the cursor has to visit them in turn.
        dsetUslugiWybrane.MoveTo(row);
        dsetUslugiWybrane.ValidateServiceRow();
    }
    if (current >= 0)
        dsetUslugiWybrane.MoveTo(current);
}

void TfTerRozliczenieWizytyKom::AfterAccept()
{
    PublishSettledBooking();
}

void TfTerRozliczenieWizytyKom::Issue(CashDocument document)
{
    // Text still in the focused editor has to reach the row first, or IsModified could miss it.
    // Changes are then saved before the document is issued, because it is given just the ids of
    // the visit and the patient.
    FlushFocusedEditor(this);
    if (IsModified())
        datamgrMain.AcceptData();
    if (!IssueCashDocument(document, Field("id_opi").AsInt(), Field("id_pac").AsInt()))
        return;
    // Reloaded because issuing can settle rows, and the settled flag decides what may still be
    // edited or removed.
    RefreshData(Position::Reset);
    // A bill does not publish the booking, unlike the other documents.
    if (document != CashDocument::Bill)
        PublishSettledBooking();
}

/// So that the schedule shows the booking's new state of payment.
void TfTerRozliczenieWizytyKom::PublishSettledBooking()
{
    constexpr int kSettleVisitActivity = 2447;
    // Outside a flow, or under another activity, no output is set. Otherwise it carries key 0, the
    // id by which the header was queried.
    TBryRunningActivity* activity = HasFlow() ? Flow().ActivityOf(*this) : nullptr;
    if (activity && activity->id == kSettleVisitActivity)
        activity->output = {"id_wyd", GetKeyValue(0)};
}
