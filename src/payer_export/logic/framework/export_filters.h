// The filter values of one export of an export scheme (month, contract, switches), kept in ekspmng_params under the
// export's id. A value saved last time is loaded when its filter is declared; the default stands in while none is.
// A save writes only the values changed since they were read, so that two desks can each change one filter of the
// same export, and refuses one that another desk has changed meanwhile.
#pragma once

#include "payer_export/logic/framework/export_format.h"
#include "platform/values/variant.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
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
    /// What was set or read, without the default: what a caller that sets a value for a while puts back.
    const Variant& RawValue() const { return value_; }
    /// Whether the value differs from what was read from, or last saved to, the export's stored values.
    bool IsChanged() const;
    /// What a control has changed: nothing while the list is locked or the text is the same; else stores it and calls
    /// the list's change callback.
    void ControlChanged(const Variant& value);

    /// The item of a check list that shows the filter; -1 when none does.
    int checkListIndex = -1;
    /// How the export's filter panel shows it: as a text, unless its format describes it.
    FilterSpec shown{"", ""};

private:
    friend class TExpFilters;

    TExpFilters& owner_;
    QString code_;
    QString caption_;
    Variant value_;
    Variant default_;
    /// The value as it was read or last saved, which tells what the user changed.
    Variant read_;
    /// The text of the export's row of the filter as it was read or saved; none while there is no row.
    std::optional<QString> stored_;
};

/// The stored filter values of several exports, read in one statement, for exporters made together (the entries of a
/// scheme). While it lives, a list that declares its first filter takes its export's values from here when it has
/// them, rather than reading them itself.
class StoredFilterValues {
public:
    explicit StoredFilterValues(const std::vector<int>& exportIds);
    ~StoredFilterValues();
    StoredFilterValues(const StoredFilterValues&) = delete;
    StoredFilterValues& operator=(const StoredFilterValues&) = delete;

    /// The values of an export by code; none for an export that was not read.
    static std::optional<std::map<QString, Variant>> Of(int exportId);

private:
    std::map<int, std::map<QString, Variant>> values_;
    StoredFilterValues* outer_;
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
    /// Stores the values changed since they were read, all or nothing: a value that became empty loses its row, and so
    /// do the values of codes that the list does not declare. A change to a value that another desk changed since it
    /// was read is refused with RecordChangedError. A default standing in for a missing row is stored unless another
    /// desk has stored one meanwhile. For an export whose values were never read (a new id given here, or a list that
    /// keeps nothing) every non-empty value is stored, in place of whatever the export held.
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
    /// The export's stored values by code, as read for the filters declared since it was last saved.
    std::optional<std::map<QString, Variant>> stored_;
    std::vector<std::unique_ptr<TExpFilter>> filters_;
};
