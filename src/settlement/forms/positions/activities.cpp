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

/// The visits selected in the calling list; without a list, none, and the dialog makes the one position of the current
/// visit.
std::vector<PositionOpening::Visit> SelectedVisits(const TBryRunningActivity& activity)
{
    const TStructuredData* records = activity.input.FindPath(QString(kSourceSelection) + "/records");
    if (!records)
        return {};
    std::vector<PositionOpening::Visit> visits;
    const auto id = [](const Variant& value) { return value.IsBlank() ? 0 : value.AsInt(); };
    for (const TStructuredData& record : records->Items())
        visits.push_back({.visit = id(record.ValueAt("id_opi")),
                          .patient = id(record.ValueAt("id_pac")),
                          .date = record.ValueAt("dt_od").IsBlank() ? QDate() : record.ValueAt("dt_od").AsDate(),
                          .end = record.ValueAt("dt_do")});
    return visits;
}

/// A new position of the selected visit, with the defaults that the caller gives; for 1537 one for each selected
/// visit.
void NewPosition(TBryRunningActivity& activity)
{
    Dataset* callers = CallersDataset(activity);
    // A visit that is not saved yet has no id: its form stores the position with the visit.
    const Variant id = callers ? Position(activity, "ID_OPI") : RequiredOf(activity, "ID_OPI");
    PositionOpening opening{.position = Variant::Null(),
                            .archivedVersion = Variant::Null(),
                            .visit = id,
                            .year = RequiredOf(activity, "ROK"),
                            .visitStart = RequiredOf(activity, "DT_OD"),
                            .visitEnd = Position(activity, "DT_OPI_DO"),
                            .patient = RequiredOf(activity, "ID_PAC"),
                            .cell = RequiredOf(activity, "IDK_JOS"),
                            .defaults = {.cell = Position(activity, "DOM_JOS"),
                                         .contract = Position(activity, "DOM_UMOWA_NR"),
                                         .product = Position(activity, "DOM_PROD_KONTR"),
                                         .distinguisher = Position(activity, "DOM_WYROZNIK"),
                                         .unit = Position(activity, "DOM_PROD_JEDN"),
                                         .method = Position(activity, "dom_spec_rozl")},
                            .toothPlace = Position(activity, "UMIEJSCOWIENIE"),
                            .toothSurfaces = Position(activity, "POWIERZCHNIE"),
                            .actualMultiplicity = Position(activity, "KROTNOSC"),
                            .visitBulkByDates = Position(activity, "WIZ_ZB_WG_DAT").AsBool(),
                            .lifeSaving = Position(activity, "CZY_RAT_ZYCIE")};
    // The grouper's choice comes only from a form that keeps its own positions.
    if (callers)
        opening.jgp = {.unit = Position(activity, "JGP_PRODJEDN"),
                       .grouperVersion = Position(activity, "JGP_WERGRUPERA"),
                       .tariff = Position(activity, "JGP_TARYFA"),
                       .extraTariff = Position(activity, "JGP_TARYFADOD")};
    if (!callers && !id.IsBlank()) {
        // The visit keeps a Boolean, the position the letter.
        const Variant visit = db::Scalar(R"sql(SELECT o.czy_rat_zycie FROM opieka o WHERE o.id_opi = :0)sql", id);
        opening.lifeSaving = visit.IsBlank() ? Variant() : Variant(visit.AsBool() ? "T" : "N");
    }
    if (activity.id == kBulkPositions && !callers)
        opening.selectedVisits = SelectedVisits(activity);
    activity.callables.push_back({.code = call::Tagged(2), .caption = "Zbiorczo rozliczenia wg dat"});
    if (Position(activity, "ENABLE_ACCEPT_COPY").AsBool())
        activity.callables.push_back(
            {.code = call::Tagged(1), .caption = "Zatwierdź i kopiuj ", .shortcut = "Shift+F7"});
    Main<Form>().With(opening.For(Op::New, kPositionOperations, callers))(activity);
}

/// The position of the selection, or its archived version when "NR_WERSJI" is given.
void PositionData(TBryRunningActivity& activity)
{
    Dataset* callers = CallersDataset(activity);
    // In the caller's own rows the dialog stands on their current one, which may not be stored yet.
    const PositionOpening opening{
        .position = callers ? Position(activity, "ID_ROZLICZENIA") : RequiredOf(activity, "ID_ROZLICZENIA"),
        .archivedVersion = callers ? Variant() : Position(activity, "NR_WERSJI"),
        .visit = callers ? Position(activity, "ID_OPI") : RequiredOf(activity, "ID_OPI"),
        .year = RequiredOf(activity, "ROK"),
        .visitStart = RequiredOf(activity, "DT_OD"),
        .visitEnd = Position(activity, "DT_OPI_DO"),
        .patient = RequiredOf(activity, "ID_PAC"),
        .cell = Position(activity, "IDK_JOS")};
    Main<Form>().With(opening.For(Op::Refresh, kPositionOperations, callers))(activity);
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
