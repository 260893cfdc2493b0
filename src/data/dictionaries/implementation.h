// Where a dictionary's items come from and how one is chosen or edited. After each logon a module gives a stored
// dictionary a chooser of its own in one line,
//
//     TSluDictImpl_BD::CreateWithForm("QOLT&KOM_PAKIETY", ChooserForm<TfSluKomPakiety>());
//
// or derives from TSluDictImpl_BD, overrides EditItem or Choose, and attaches that:
//
//     Slu().GetDict("QOLT&BADANIE_LAB").Attach<TSluDictImpl_BadaniaLab>();
#pragma once

#include "data/dictionaries/dict_item.h"

#include <functional>
#include <optional>

class TSluDict;
class TSluDictImpl;

/// A column of the chooser's list.
struct TColSettings {
    QString name;
    QString title;
    int width = 0; ///< in characters; 0 hides it
};

/// What a chooser is asked for.
struct DictChoice {
    TDictItem start{}; ///< the item to stand on; one that was not found carries the typed text as its edit code
    DictParams params{};
    bool multiple = false;
};

/// Shows a window and returns the chosen items, none when it was cancelled.
using DictChooser = std::function<TDictItemArray(TSluDictImpl&, const DictChoice&)>;

/// The choosers of the dictionaries that have none of their own. The windows live on a higher floor and plug in here.
struct DefaultDictChoosers {
    DictChooser table;
    DictChooser memory;
};
DefaultDictChoosers& DefaultChoosers();

class TSluDictImpl {
public:
    explicit TSluDictImpl(TSluDict& dict);
    virtual ~TSluDictImpl();
    TSluDictImpl(const TSluDictImpl&) = delete;
    TSluDictImpl& operator=(const TSluDictImpl&) = delete;

    TSluDict& Dict() const { return dict_; }

    virtual TDictItemArray GetItems(DictOrder order, const DictParams& params) = 0;
    virtual TDictItem FindByCode(const QString& code, const DictParams& params) = 0;
    virtual TDictItem FindByEditCode(const QString& editCode, const DictParams& params) = 0;
    virtual TDictItemArray Choose(const DictChoice& choice) = 0;

    /// Opens the item's editor, for a new item when the code is empty. Returns the code of the saved item (empty after
    /// a deletion), or nothing when nothing was saved.
    virtual std::optional<QString> EditItem(const QString& code);
    virtual bool IsCodeCharAllowed(QChar character) const;

    const std::vector<TColSettings>& Columns() const { return columns_; }
    /// Changes the column of that name (an empty title keeps its own) or appends one.
    void SetColumn(const QString& name, int width, const QString& title = {});

    // What the choosers offer.
    bool canAdd = false;
    bool canEdit = false;
    bool canChoose = true;
    /// A typed edit code that matches nothing opens the chooser, searching for that text.
    bool chooseOnUnknownEditCode = false;

protected:
    static TDictItem UnknownCode(const QString& code);
    static TDictItem UnknownEditCode(const QString& editCode);
    TDictItemArray RunChooser(const DictChooser& chooser, const DictChoice& choice);

private:
    TSluDict& dict_;
    std::vector<TColSettings> columns_;
};

/// Answers from the database.
class TSluDictImpl_BD : public TSluDictImpl {
public:
    explicit TSluDictImpl_BD(TSluDict& dict, DictChooser chooser = {});
    static TSluDictImpl_BD& CreateWithForm(const QString& dictId, DictChooser chooser);

    TDictItemArray GetItems(DictOrder order, const DictParams& params) override;
    TDictItem FindByCode(const QString& code, const DictParams& params) override;
    TDictItem FindByEditCode(const QString& editCode, const DictParams& params) override;
    TDictItemArray Choose(const DictChoice& choice) override;

private:
    void CacheWholeListIfShort();

    DictChooser chooser_;
};

/// Answers from the dictionary's memory items, in the order in which they were added.
class TSluDictImpl_Memory : public TSluDictImpl {
public:
    using TSluDictImpl::TSluDictImpl;

    TDictItemArray GetItems(DictOrder order, const DictParams& params) override;
    TDictItem FindByCode(const QString& code, const DictParams& params) override;
    TDictItem FindByEditCode(const QString& editCode, const DictParams& params) override;
    TDictItemArray Choose(const DictChoice& choice) override;
};
