// The registry of dictionaries: the one door to every code list.
//
//     const QString month = Slu().GetItemName("QOLT&MIESIACE", "3");
//     if (const auto test = Slu().ChooseItem("QOLT&BADANIE_LAB")) Add(test->code);
//
// An id is the system code, "&" and the dictionary's name; without "&" it takes the default system code.
#pragma once

#include "data/dictionaries/dict_item.h"
#include "platform/values/event.h"

#include <QStringList>

#include <map>
#include <memory>
#include <optional>

class TSluDict;

struct DictIdParts {
    QString systemCode;
    QString dictName;
};

class TSlu {
public:
    TSlu();
    ~TSlu();

    static DictIdParts SplitDictId(const QString& id);

    /// Only among those already registered.
    TSluDict* FindDict(const QString& id) const;
    /// Registers it from its stored definition when needed; null when there is none.
    TSluDict* TryGetDict(const QString& id);
    /// Raises "Nieznany słownik". The dictionary lives until the user logs out.
    TSluDict& GetDict(const QString& id);

    /// A dictionary held in memory. One that already has this id gets these items in place of its own.
    TSluDict& AddDict(const QString& id, const TDictItemArray& items = {}, const QString& title = {});

    // Items that are no longer current count as found; an unknown code gives false or an empty text.
    bool ItemExists(const QString& id, const QString& code, const DictParams& params = {});
    QString GetItemName(const QString& id, const QString& code, const DictParams& params = {});
    QString GetItemEditCode(const QString& id, const QString& code, const DictParams& params = {});
    /// The names of all current items, in order.
    QStringList GetItemNames(const QString& id, const DictParams& params = {});

    // The chooser opens on `startCode`; cancelling it gives nothing.
    std::optional<TDictItem> ChooseItem(const QString& id, const QString& startCode = {},
                                        const DictParams& params = {});
    TDictItemArray ChooseItemArray(const QString& id, const QString& startCode = {}, const DictParams& params = {});
    /// The codes of a multiple choice.
    QStringList ChooseItemsToList(const QString& id, const QString& startCode = {}, const DictParams& params = {});

    /// To be called after saving rows of a table: the dictionaries that read it forget their cached items.
    void InvalidateTable(const QString& table);
    /// At logout. What the modules attached goes too, so they attach it again after each logon.
    void ClearDictionaries();

private:
    TSluDict& Register(const DictIdParts& id);

    std::map<QString, std::unique_ptr<TSluDict>> dictionaries_;
    Subscription logout_;
};

TSlu& Slu();
