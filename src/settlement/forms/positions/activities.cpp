#include "settlement/activities.h"
#include "core/activities/activity_data.h"
#include "data/db.h"
#include "settlement/forms/positions/position_dialog.h"

#include <QtGlobal>

namespace {

using Form = TfROZLRozliczenie_aux;

constexpr int kBulkPositions = 1537;
constexpr Operations kPositionOperations = Op::Refresh | Op::New | Op::Edit | Op::Delete;

/// The calling form's position record: "PS_ROZLICZENIA/<field>" of its selection.
Variant Position(TBryRunningActivity& activity, const char* field)
{
    return activity.Selected(QString("PS_ROZLICZENIA/") + field);
}

Variant RequiredOf(TBryRunningActivity& activity, const char* field)
{
    return activity.Required(QString("PS_ROZLICZENIA/") + field, QString("Brak pola %1.").arg(field));
}

/// A form that keeps its positions until its own save hands them over as "DATASET"; the dialog then edits them in
/// place and writes nothing itself.
Dataset* CallersDataset(TBryRunningActivity& activity)
{
    const Variant reference = Position(activity, "DATASET");
    return reference.IsBlank() ? nullptr : reference.AsHandle<Dataset*>();
}

/// The visits selected in the calling list, as "visit^patient^start" joined by "|"; without a list, none, and the
/// dialog makes the one position of the current visit.
QString SelectedVisits(const TBryRunningActivity& activity)
{
    const TStructuredData* records = activity.input.FindPath(QString(kSourceSelection) + "/records");
    if (!records)
        return {};
    QStringList visits;
    for (const TStructuredData& record : records->Items())
        visits << QString("%1^%2^%3")
                      .arg(record.ValueAt("id_opi").AsString(), record.ValueAt("id_pac").AsString(),
                           record.ValueAt("dt_od").AsDate().toString(Qt::ISODate));
    return visits.join('|');
}

/// A new position of the selected visit, with the defaults that the caller gives; for 1537 one for each selected
/// visit.
void NewPosition(TBryRunningActivity& activity)
{
    Dataset* callers = CallersDataset(activity);
    // A visit that is not saved yet has no id: its form stores the position with the visit.
    const Variant id = callers ? Position(activity, "ID_OPI") : RequiredOf(activity, "ID_OPI");
    const Variant year = RequiredOf(activity, "ROK");
    const Variant start = RequiredOf(activity, "DT_OD");
    const Variant patient = RequiredOf(activity, "ID_PAC");
    const Variant cell = RequiredOf(activity, "IDK_JOS");
    const auto jgp = [&](const char* field) { return callers ? Position(activity, field) : Variant(); };
    const Variant method = Position(activity, "dom_spec_rozl");
    Variant lifeSaving = Position(activity, "CZY_RAT_ZYCIE");
    if (!callers && !id.IsBlank()) {
        // The visit keeps a Boolean, the position the letter.
        const Variant visit = db::Scalar(R"sql(SELECT o.czy_rat_zycie FROM opieka o WHERE o.id_opi = :0)sql", id);
        lifeSaving = visit.IsBlank() ? Variant() : Variant(visit.AsBool() ? "T" : "N");
    }
    const bool bulk = activity.id == kBulkPositions && !callers;
    Opening opening{.keys = {Variant::Null(), Position(activity, "DOM_JOS"), Position(activity, "DT_OPI_DO"),
                             callers ? Variant() : Variant(bulk), Variant::Null(), id},
                    .start = Op::New,
                    .allow = kPositionOperations,
                    .extras = {Variant::Null(),
                               year,
                               start,
                               cell,
                               patient,
                               Position(activity, "DOM_UMOWA_NR"),
                               Position(activity, "DOM_PROD_KONTR"),
                               Position(activity, "DOM_WYROZNIK"),
                               Position(activity, "DOM_PROD_JEDN"),
                               jgp("JGP_PRODJEDN"),
                               jgp("JGP_WERGRUPERA"),
                               jgp("JGP_TARYFA"),
                               jgp("JGP_TARYFADOD"),
                               method,
                               Position(activity, "UMIEJSCOWIENIE"),
                               Position(activity, "POWIERZCHNIE"),
                               Position(activity, "KROTNOSC"),
                               Position(activity, "WIZ_ZB_WG_DAT").AsBool(),
                               lifeSaving,
                               bulk ? Variant(SelectedVisits(activity)) : Variant()},
                    .dataset = callers};
    activity.callables.push_back({.code = call::Tagged(2), .caption = "Zbiorczo rozliczenia wg dat"});
    if (Position(activity, "ENABLE_ACCEPT_COPY").AsBool())
        activity.callables.push_back(
            {.code = call::Tagged(1), .caption = "Zatwierdź i kopiuj ", .shortcut = "Shift+F7"});
    Main<Form>().With(opening)(activity);
}

/// The position of the selection, or its archived version when "NR_WERSJI" is given.
void PositionData(TBryRunningActivity& activity)
{
    Dataset* callers = CallersDataset(activity);
    // In the caller's own rows the dialog stands on their current one, which may not be stored yet.
    const Variant id = callers ? Position(activity, "ID_ROZLICZENIA") : RequiredOf(activity, "ID_ROZLICZENIA");
    const Variant year = RequiredOf(activity, "ROK");
    const Variant patient = RequiredOf(activity, "ID_PAC");
    const Variant start = RequiredOf(activity, "DT_OD");
    const Variant visit = callers ? Position(activity, "ID_OPI") : RequiredOf(activity, "ID_OPI");
    Opening opening{.keys = {id, Variant(), Position(activity, "DT_OPI_DO"), Variant(),
                             callers ? Variant() : Position(activity, "NR_WERSJI"), visit},
                    .start = Op::Refresh,
                    .allow = kPositionOperations,
                    .extras = {id, year, start, Position(activity, "IDK_JOS"), patient},
                    .dataset = callers};
    Main<Form>().With(opening)(activity);
}

} // namespace

Activities PositionDialogActivities()
{
    return {
        {.id = 1536,
         .rights = {Right::EnterPositions},
         .opens = {NewPosition},
         .gives = "id_rozliczenia",
         .callables = {{call::kNew, "Nowy"}, {call::kDelete, "Usuń"}}},
        {.id = kBulkPositions,
         .rights = {Right::EnterPositions},
         .opens = {NewPosition},
         .gives = "id_rozliczenia",
         .callables = {{call::kNew, "Nowy"}, {call::kDelete, "Usuń"}}},
        {.id = 1538,
         .rights = {Right::ViewPositions},
         .opens = {PositionData},
         .gives = "id_rozliczenia",
         .callables = {{call::kNew, "Nowy"}, {call::kDelete, "Usuń"}}},
    };
}
