// The standard shapes of the data that activities exchange.
#pragma once

#include "core/structured_data.h"

inline constexpr const char* kActivityInput = "#ACTIVITYINPUT";
inline constexpr const char* kSourceSelection = "#SELECTION_SRCFORM";
inline constexpr const char* kSelection = "#SELECTION";
inline constexpr const char* kRefresh = "#REFRESH";
inline constexpr const char* kLocate = "#LOCATE";

struct PathValue {
    QString path;
    Variant value;
};

/// An input as if a form with this selection had started the activity: `{{"pacjent/id_pac", id}}`.
TStructuredData CreateActivityInput(const std::vector<PathValue>& selection);
TStructuredData CreateActivityInputFrom(TStructuredData selection);
/// The output that has the caller refresh and stand on the row with these keys.
TStructuredData CreateRefreshData(const std::vector<PathValue>& keys);

// These fill a form's selection, first turning the node into a list.
void AddListValue(TStructuredData& node, const QString& name, const Variant& value);
void SetListValue(TStructuredData& node, const QString& name, const Variant& value);
void AddGroupValue(TStructuredData& node, const QString& group, const QString& name, const Variant& value);

/// Looks in the selection of the form that started the activity, in the data itself, then in the selections of the
/// calling activity's lower and main forms. Unassigned when the name is in none of them.
Variant GetSelectionValue(const TStructuredData& data, const QString& name, int stackLevel = 1);
/// The selection that holds the name, or null.
const TStructuredData* FindSelectionNode(const TStructuredData& data, const QString& name, int stackLevel = 1);
