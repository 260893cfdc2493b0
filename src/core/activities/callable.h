// A command that an activity offers in the main window: another activity, or an action of one of its forms.
#pragma once

#include "platform/values/event.h"

#include <QString>

class TfBFDSets;

/// Codes from 80 to 119 run an action of the form; any other is the number of an activity.
namespace call {

inline constexpr int kSeparator = 0;
inline constexpr int kAccept = 81;
inline constexpr int kCancel = 82;
inline constexpr int kNew = 83;
inline constexpr int kEdit = 85;
inline constexpr int kDelete = 89;
inline constexpr int kChoice = 90;
inline constexpr int kRefresh = 92;
inline constexpr int kExit = 98;

/// The form's own action with that tag, from 0 to 19.
constexpr int Tagged(int tag)
{
    return 100 + tag;
}

constexpr bool IsStandard(int code)
{
    return code >= 80 && code < Tagged(0);
}

constexpr bool IsTagged(int code)
{
    return code >= Tagged(0) && code < Tagged(20);
}

} // namespace call

enum class Place {
    /// The bar above the form that the callable belongs to.
    Bar,
    /// The main bar, whatever the form.
    Top,
    /// The bar of the lower forms, whatever the form.
    Bottom,
    /// "Funkcje dodatkowe"
    Menu,
    /// "Druk"
    Print,
    /// "Ustawienia"
    Config,
};

struct TBryCallableActivity {
    int code = call::kSeparator;
    QString caption = {};
    Place place = Place::Bar;
    /// "F7", "Ctrl+D". Outside the menus the standard actions have theirs without saying.
    QString shortcut = {};
    QString hint = {};
    /// An icon's name. The standard actions and the usual captions have theirs without saying.
    QString icon = {};
    /// Asked when the activity starts; without it the callable is always offered.
    Event<bool()> when = {};
    /// Whose selection and actions it uses; null for the main form.
    TfBFDSets* form = nullptr;
};
