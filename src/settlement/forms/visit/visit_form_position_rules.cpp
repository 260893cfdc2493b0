// The positions of the visit on its page: adding one through the position dialog, removing one, the life-saving flag
// they carry, the units they sum to, and the new ones that move with the visit's day.
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/life_saving.h"
#include "settlement/logic/positions/position_row.h"

using namespace TPF_RozlNfz_FunDod;

void TfRozlUzupelnianieSwiadczen::NewPosition()
{
    RequireVisitData({.cell = "Aby uzupełnić dane rozliczeniowe należy wypełnić komórkę realizującą.",
                      .patient = "Aby uzupełnić dane rozliczeniowe należy wypełnić pacjenta.",
                      .start = "Aby uzupełnić dane rozliczeniowe należy wypełnić datę początku realizacji.",
                      .end = "Aby uzupełnić dane rozliczeniowe należy wypełnić datę końca realizacji."});
    // The position dialog is an activity of its own; without it the callable is not offered.
    Flow().CallFromForm(kPositionDialog, *this);
}

/// Removed from the list; the stored position goes when the visit is saved, with the dental service it was made for.
void TfRozlUzupelnianieSwiadczen::DeletePosition()
{
    if (positions_.IsEmpty() || IsChartPosition(positions_["id_rozliczenia"].Value()) ||
        !CanModifyPosition(positions_, Purpose::Delete))
        return;
    const Variant position = positions_["id_rozliczenia"].Value();
    if (!position.IsNull() && VisitCompletion::IsDentalServicePosition(Field("id_opi").AsInt(), position) &&
        !TMessageBox::Question("Świadczenie jest powiązane z usługą stomatologiczną.\n\rJego usunięcie spowoduje "
                               "usunięcie całej usługi.\n\rCzy chcesz kontynuować?",
                               "Tavrel", Message::Icon::Warning))
        return;
    if (!ConfirmPositionDelete(positions_["status_potw"].AsString()))
        return;
    positions_.Delete();
}

/// A position that is neither a correction nor confirmed, and not the chart's, takes the day: through its row, so that
/// the month, the year, the plan's contract and the terms follow the date.
void TfRozlUzupelnianieSwiadczen::MoveNewPositionsTo(QDate day)
{
    if (positions_.IsEmpty())
        return;
    const PositionReads reads;
    const Bookmark current = positions_.GetBookmark();
    for (int index = 0; index < positions_.RowCount(); ++index) {
        positions_.MoveTo(index);
        const QString correction = positions_["fl_korekta"].AsString(), status = positions_["status_potw"].AsString();
        if ((correction.isEmpty() || correction == u"N") && (status.isEmpty() || status == u"N") &&
            !IsChartPosition(positions_["id_rozliczenia"].Value())) {
            positions_.Edit();
            ps_rozliczenia row(positions_);
            row.Assign({{"data_od", day}, {"data_do", day}});
            positions_.Post();
        }
    }
    positions_.GotoBookmark(current);
}

/// Before the pages are open a new record is a new coupon.
void TfRozlUzupelnianieSwiadczen::ActNewExecute()
{
    if (!HasStarted() || !PagesOpen())
        return TfABFDSetsDlg::ActNewExecute();
    if (currentPage_ == kRealisationPage)
        ForEachPart([done = false](VisitFormPart& part) mutable { done = done || part.AddRow(); });
    else if (currentPage_ == kPositionsPage)
        newPosition_->Execute();
}

void TfRozlUzupelnianieSwiadczen::DeleteRowOfPage()
{
    if (!PagesOpen())
        return;
    if (currentPage_ == kRealisationPage)
        ForEachPart([done = false](VisitFormPart& part) mutable { done = done || part.DeleteRow(); });
    else if (currentPage_ == kPositionsPage)
        deletePosition_->Execute();
}

/// The flag goes to the positions of the visit that can still change. Writing the value they already carry, as a
/// pasted template does, asks nothing.
void TfRozlUzupelnianieSwiadczen::LifeSavingChanged()
{
    if (!datamgrMain.IsModified() || positions_.IsEmpty())
        return;
    const QString flag = Field("czy_rat_zycie").AsBool() ? "T" : "N";
    const bool changes = positions_
                             .Find([&](const DataRow& row) {
                                 const QString status = row["v_status"].AsString();
                                 const QString carried =
                                     row["czy_rat_zycie"].IsBlank() ? "N" : row["czy_rat_zycie"].AsString();
                                 return status != u"61" && status != u"62" && carried != flag;
                             })
                             .has_value();
    if (!changes)
        return;
    AskToCarryLifeSavingFlag(positions_, Field("czy_rat_zycie").AsBool());
}

/// Over the positions that are not deleted; correction rows count.
Decimal TfRozlUzupelnianieSwiadczen::UnitsTotal()
{
    const auto valueOr = [](const Variant& value, int fallback) {
        return value.IsNull() ? Decimal(fallback) : value.AsDecimal();
    };
    return positions_.Sum([&](const DataRow& row) {
        if (row["czy_usuniete"] == "1")
            return Decimal();
        return row["krotnosc"].AsDecimal() * valueOr(row["waga_efekt"], 1) *
               (valueOr(row["taryfa"], 1) + valueOr(row["taryfa_dod"], 0));
    });
}
