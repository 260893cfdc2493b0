/*
 * Builds and reads the trees in which activities pass selections to each other. An input is a
 * record that holds the starting form's selection under a fixed name, and a refresh record holds
 * the keys of a row to stand on. The readers try several places in turn, and the first one that
 * has the name wins.
 */
#include "core/activities/activity_data.h"

#include "platform/values/format.h"

namespace {

void MakeList(TStructuredData& node)
{
    if (!node.IsList())
        node.SetList();
}

// A place that exists but lacks the name is passed over. The caller's lower form is tried before
// its main form, after all the places given. The result points into the data, so it must not
// outlive it.
const TStructuredData* FirstHolder(const TStructuredData& data, QStringList places, const QString& name, int stackLevel)
{
    const QString caller = Format("ActivityStack/[%d]/", stackLevel);
    places << caller + "#SELECTION_AUX_0" << caller + kSelection;
    for (const QString& place : places)
        if (const TStructuredData* holder = data.FindPath(place); holder && holder->FindPath(name))
            return holder;
    return nullptr;
}

// For data that contains a whole activity input as a child, where the selection lies one level
// deeper.
const QString kWrappedSelection = QString(kActivityInput) + '/' + kSourceSelection;

} // namespace

TStructuredData CreateActivityInput(const std::vector<PathValue>& selection)
{
    auto source = TStructuredData::CreateRecord({});
    for (const auto& [name, value] : selection)
        source.Put(name, value);
    return CreateActivityInputFrom(std::move(source));
}

// Whatever name the selection had is replaced, since readers look it up by this one.
TStructuredData CreateActivityInputFrom(TStructuredData selection)
{
    selection.SetName(kSourceSelection);
    return TStructuredData::CreateRecord(kActivityInput, {std::move(selection)}, "ACTIVITYINPUT-VER2");
}

TStructuredData CreateRefreshData(const std::vector<PathValue>& keys)
{
    auto locate = TStructuredData::CreateRecord(kLocate);
    for (const auto& [name, value] : keys)
        locate.AddChild({name, value});
    return TStructuredData::CreateRecord(kRefresh, {std::move(locate)});
}

void AddListValue(TStructuredData& node, const QString& name, const Variant& value)
{
    MakeList(node);
    node.AddChild({name, value});
}

void SetListValue(TStructuredData& node, const QString& name, const Variant& value)
{
    MakeList(node);
    node.Put(name, value);
}

// The group is created on first use, and later values with the same group name join it.
void AddGroupValue(TStructuredData& node, const QString& group, const QString& name, const Variant& value)
{
    MakeList(node);
    TStructuredData* found = node.FindPath(group);
    (found ? *found : node.AddChild(TStructuredData::CreateRecord(group))).AddChild({name, value});
}

Variant GetSelectionValue(const TStructuredData& data, const QString& name, int stackLevel)
{
    const TStructuredData* holder = FirstHolder(data, {kSourceSelection, kWrappedSelection, "/"}, name, stackLevel);
    return holder ? holder->ValueAt(name) : Variant();
}

// Unlike GetSelectionValue, this tries the data itself before a wrapped input, so the two can
// differ when both hold the name.
const TStructuredData* FindSelectionNode(const TStructuredData& data, const QString& name, int stackLevel)
{
    return FirstHolder(data, {kSourceSelection, "/", kWrappedSelection}, name, stackLevel);
}
