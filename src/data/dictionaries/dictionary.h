// One dictionary: its definition, its cache and its folders. The items themselves come from its implementation.
#pragma once

#include "data/dictionaries/definition.h"
#include "data/dictionaries/dict_item.h"
#include "data/dictionaries/folders.h"
#include "data/dictionaries/item_cache.h"

#include <memory>
#include <optional>

class TSluDictImpl;
struct DictChoice;

class TSluDict {
public:
    TSluDict(QString systemCode, QString dictName);
    ~TSluDict();

    QString DictId() const { return systemCode_ + '&' + dictName_; }
    const QString& GetSystemCode() const { return systemCode_; }
    const QString& GetDictName() const { return dictName_; }
    const QString& Title() { return Defin().title; }

    /// Read on first use.
    const TSluDefin& Defin();
    void ReloadDefinition();
    /// The one attached by a module, else the plain one for the definition's kind.
    TSluDictImpl& Impl();

    /// Gives the dictionary a module's own implementation: `dict.Attach<TSluDictImpl_Kolejka>()`.
    template <class Implementation, class... Args>
    Implementation& Attach(Args&&... args)
    {
        return static_cast<Implementation&>(
            SetImpl(std::make_unique<Implementation>(*this, std::forward<Args>(args)...)));
    }

    // A failed lookup does not raise: see the item's status. Its texts then say what went wrong, ready to be shown.
    // An empty code is found, as an empty item. Only questions without parameters use the cache.
    TDictItem FindItem(const QString& code, const DictParams& params = {});
    TDictItem FindItemByEditCode(const QString& editCode, const DictParams& params = {});
    /// The current items.
    TDictItemArray GetItems(DictOrder order, const DictParams& params = {});

    // For lists, which cannot ask row by row: one statement, and items that are no longer current are included.
    /// Nothing when the dictionary is too long to be read whole. Kept, as the items are, until the cache is cleared.
    std::optional<DictNames> AllNames();
    DictNames FindNames(const QStringList& codes);

    // Cancelling a chooser gives nothing.
    std::optional<TDictItem> ChooseItem(const TDictItem& start = {}, const DictParams& params = {});
    /// The choice offered when a typed edit code matched no item, or several.
    std::optional<TDictItem> ChooseItemAfterError(const QString& typedText, const DictParams& params = {});
    TDictItemArray ChooseItems(const TDictItem& start = {}, const DictParams& params = {});

    /// Makes this a dictionary held in memory, without items.
    void DefineInMemory(const QString& title);
    /// Raises "Brak unikalności kodu!". An item without an edit code is typed by its code.
    void AddMemoryItem(TDictItem item);
    const TDictItemArray& MemoryItems() const { return memoryItems_; }

    /// Read once, or before every choice when they depend on the parameters.
    const DictFolders& Folders(const DictParams& params);
    /// As of the last call of Folders().
    bool HasFolders() const { return folders_ && folders_->defined; }

    DictItemCache& Cache() { return cache_; }
    void ClearCache();
    /// Whether the items are read from a table of that name. A dictionary that was never used reads nothing.
    bool ReadsTable(const QString& table) const;

private:
    TSluDictImpl& SetImpl(std::unique_ptr<TSluDictImpl> impl);
    std::optional<TDictItem> ChooseOne(const DictChoice& choice);

    QString systemCode_;
    QString dictName_;
    std::optional<TSluDefin> defin_;
    std::unique_ptr<TSluDictImpl> impl_;
    DictItemCache cache_;
    /// What AllNames found, "too long" included.
    std::optional<std::optional<DictNames>> allNames_;
    std::optional<DictFolders> folders_;
    TDictItemArray memoryItems_;
};
