// What the logged-on user may do and see: `if (!Rights().HasRight(Right::ExportGrids, Refusal::Shown)) return;`
#pragma once

#include "core/right.h"

#include <QStringList>

#include <map>
#include <optional>
#include <vector>

enum class Refusal { Silent, Shown };

struct DataScope {
    /// Organisational units (idk_jos) that the user is kept from.
    QStringList excludedUnits = {};
    /// Contracted products (kod_prod) whose positions the user may not change.
    QStringList barredProducts = {};
    /// The user sees only the visits that he performed.
    bool executorOnly = false;
    /// The user's row in lekarz; 0 when there is none.
    int staffId = 0;
};

class TDBAPRights {
public:
    struct Entry {
        QString name;
        bool granted = false;
    };

    bool HasRight(Right right, Refusal refusal = Refusal::Silent) const { return HasRights({right}, refusal); }
    /// All of them. A shown refusal names those that are missing.
    bool HasRights(const std::vector<Right>& rights, Refusal refusal = Refusal::Silent) const;
    /// Shows the refusal and ends the operation with Abort.
    void Require(const std::vector<Right>& rights) const;

    const DataScope& Scope() const { return scope_; }

    void Load(std::map<Right, Entry> entries, DataScope scope = {});
    void Clear() { *this = {}; }

private:
    std::optional<std::map<Right, Entry>> entries_;
    DataScope scope_;
};

TDBAPRights& Rights();
