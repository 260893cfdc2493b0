// What the office window expects of its pages.
//
// A page is any data form, plugged in as office_slots.h says. The window makes it when it is first shown, with no
// initial operation, and refreshes it each time that it comes to the front. It has full access and `dsMain.autoEdit`
// while the visit may be edited, and Op::Refresh alone otherwise; that changes when the visit is reopened, so ask
// `Allows` in conditions, not once. Before a page switch or any action the window accepts the page if its
// `datamgrMain` reports changes; a refusal or an error stops the switch or the action.
//
// A page that has more to offer derives from these as well.
#pragma once

#include <QString>

#include <vector>

class Action;

struct PrintChoice {
    int id = 0;
    QString name;

    bool operator==(const PrintChoice&) const = default;
};

/// The window's print button. All but PrintFormat are asked after every batch of events, so the page never has to say
/// that they have changed, and must send no statement for them.
class IGabinetWydruk {
public:
    virtual ~IGabinetWydruk() = default;

    /// Gives the button its caption and state, and runs when no format is the default.
    virtual Action& PrintAction() = 0;
    /// The button's menu; without any it is a plain button.
    virtual std::vector<PrintChoice> ListPrintFormats() { return {}; }
    /// What the button itself prints; -1 for none.
    virtual int GetDefaultPrintFormat() { return -1; }
    virtual void PrintFormat(int /*id*/) {}
};

/// A page with buttons that the user arranges in the settings.
class PageWithButtonBar {
public:
    virtual ~PageWithButtonBar() = default;

    /// The settings have changed.
    virtual void ApplyButtonBar() = 0;
};
