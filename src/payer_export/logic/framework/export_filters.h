// The filter values of one export of an export scheme (month, contract, switches), kept in ekspmng_params under the
// export's id. A value saved last time is loaded when its filter is declared; the default stands in while none is.
#pragma once

#include "payer_export/logic/framework/export_format.h"
#include "platform/values/variant.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TExpFilters;

/// The default of the filter "EKSP_PON" of the messages that send their unconfirmed positions again.
constexpr Switch kRepeatUnconfirmedByDefault{"SYSTEM.NFZExpImp\\PonowBezPotw"};

class TExpFilter {
public:
    TExpFilter(TExpFilters& owner, QString code, QString caption, Variant fallback);

    const QString& GetCode() const { return code_; }
    const QString& GetCaption() const { return caption_; }
    /// The value, else the default, else an empty text.
    Variant GetValue() const;
    void SetValue(const Variant& value) { value_ = value; }
    /// What a control has changed: nothing while the list is locked or the text is the same; else stores it and calls
    /// the list's change callback.
    void ControlChanged(const Variant& value);

    /// The item of a check list that shows the filter; -1 when none does.
    int checkListIndex = -1;
    /// How the export's filter panel shows it: as a text, unless its format describes it.
    FilterSpec shown{"", ""};

private:
    TExpFilters& owner_;
    QString code_;
    QString caption_;
    Variant value_;
    Variant default_;
};

class TExpFilters {
public:
    /// A negative id keeps nothing: no value is loaded or stored.
    explicit TExpFilters(int exportId);

    /// An empty code adds nothing and gives null.
    TExpFilter* Add(const QString& code, const QString& caption);
    TExpFilter* AddWithDefault(const QString& code, const QString& caption, const Variant& fallback);
    TExpFilter* Find(const QString& code) const;
    /// Null for an unknown code.
    Variant GetValue(const QString& code) const;
    /// Replaces the stored values of the export by the filters' non-empty ones, all or nothing. A non-negative id
    /// becomes the list's first.
    void Save(int exportId = -1);

    void LockChanges() { locked_ = true; }
    void UnlockChanges() { locked_ = false; }
    bool IsLocked() const { return locked_; }
    /// The check-list item `index` was ticked or cleared.
    void CheckListClick(int index, bool checked);

    int GetExportId() const { return exportId_; }
    const std::vector<std::unique_ptr<TExpFilter>>& Items() const { return filters_; }

    std::function<void(const QString& code, const Variant& value)> onChange;

private:
    int exportId_;
    bool locked_ = false;
    std::vector<std::unique_ptr<TExpFilter>> filters_;
};
