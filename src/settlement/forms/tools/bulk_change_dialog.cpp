/*
 * Turns the user's choice of range into a statement of row ids and runs a derived dialog's change
 * over it. BulkChangeKeys prepares the two keys on the caller's side, and ChosenRows reads them
 * back by the same indexes. RunAndClose then does the work and closes the dialog with Ok or
 * Cancel.
 */
#include "settlement/forms/tools/bulk_change_dialog.h"

#include "core/activities/activity_data.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "settlement/logic/tools/browse_rows.h"

using namespace ui;

namespace {

// These are the values stored in "zakres" by the radio buttons and compared again in ChosenRange,
// so both places must use the constants.
constexpr const char* kSelected = "0";
constexpr const char* kAll = "1";

} // namespace

Element TfZbiorczaZmianaBase::RangeGroup(const QString& title)
{
    // Nothing is chosen at first: the user says which.
    return Group{title,
                 Radio{"zakres", {{"zaznaczone pozycje", kSelected}, {"wszystkie pozycje", kAll}}}.Vertical().Source(
                     Inputs())};
}

// An untouched choice matches neither constant and gives Range::None.
TfZbiorczaZmianaBase::Range TfZbiorczaZmianaBase::ChosenRange()
{
    const QString range = Input("zakres").AsString();
    return range == kSelected ? Range::Selected : range == kAll ? Range::All : Range::None;
}

Element TfZbiorczaZmianaBase::AcceptButtons()
{
    Action& accept = AddAction("Zatwierdź", [this] { Accept(); }).Shortcut("F9").Icon("dialog-ok");
    return Row{Spacer{}, Button{accept}.Default(), Button{"Anuluj", ModalResult::Cancel}.Cancels()};
}

std::optional<db::Statement> TfZbiorczaZmianaBase::ChosenRows(const QString& column)
{
    return ChosenRows(column, ChosenRange());
}

std::optional<db::Statement> TfZbiorczaZmianaBase::ChosenRows(const QString& column, Range range)
{
    // Any range other than All falls through to the list of ids, so the caller has to refuse
    // Range::None first, as TfUmowaUgodaZbiorczo::Accept does.
    if (range == Range::All) {
        const Variant browse = GetKeyValue(1);
        if (!browse.HasValue())
            return std::nullopt;
        return BrowseIds(browse.AsHandle<db::Statement>(), column);
    }
    std::vector<int> ids;
    // A blank id becomes 0, so the list stays as long as the selection.
    for (const Variant& id : GetKeyValue(0).AsList())
        ids.push_back(id.IsBlank() ? 0 : id.AsInt());
    return ListedIds(ids);
}

void TfZbiorczaZmianaBase::RunAndClose(const std::function<QString()>& work)
{
    QString summary;
    try {
        summary = db::InTransaction(work);
    } catch (const Abort&) {
        // Abort goes on to the caller with no message and the dialog unclosed. This handler stands
        // first so that the general one below cannot take it.
        throw;
    } catch (const std::exception& failure) {
        // Nothing of the run was kept, so no counts are reported as if it had been.
        TMessageBox::Error(ErrorText(failure));
        Close(ModalResult::Cancel);
        return;
    }
    TMessageBox::Info(summary);
    Close(ModalResult::Ok);
}

std::vector<Variant> BulkChangeKeys(const TBryRunningActivity& activity, const QString& record, const QString& idField)
{
    // With no selected records the list stays empty but is still passed, so the statement keeps
    // its place as key 1.
    Variant::List ids;
    if (const TStructuredData* records = activity.input.FindPath(QString(kSourceSelection) + "/records"))
        for (const TStructuredData& selected : records->Items())
            ids.push_back(selected.ValueAt(idField));
    const std::optional<db::Statement> browse = FindBrowseStatement(activity.input, record);
    return {Variant(ids), browse ? BrowseStatementValue(*browse) : Variant()};
}
