/*
 * Holds what implementations share, and the implementation that answers from memory items. The
 * base class derives the chooser's columns from the definition, words the answers for unknown
 * codes and starts the chooser window. The memory implementation searches the items that its
 * TSluDict owns and opens the default memory chooser.
 */
#include "data/dictionaries/implementation.h"

#include "core/message_box.h"
#include "data/dictionaries/dictionary.h"

// One instance for the program, built on the first call, so it can be filled during start-up
// whatever the order of initialisation. Until then both choosers are empty and RunChooser raises.
DefaultDictChoosers& DefaultChoosers()
{
    static DefaultDictChoosers choosers;
    return choosers;
}

// Asking for the definition may read the database and raise, in which case no implementation is
// made.
TSluDictImpl::TSluDictImpl(TSluDict& dict) : dict_(dict)
{
    const TSluDefin& defin = dict.Defin();
    SetColumn(defin.editCodeColumn.isEmpty() ? "KOD" : "KOD_MNEM", 15, "Kod");
    SetColumn("NAZ", 80, "Nazwa");
    if (!defin.altNameColumn.isEmpty())
        SetColumn("NAZ_ALT", 20, "Nazwa alternatywna");
    if (!defin.descrColumn.isEmpty())
        SetColumn("OPIS", 20, "Opis");
}

TSluDictImpl::~TSluDictImpl() = default;

std::optional<QString> TSluDictImpl::EditItem(const QString&)
{
    TMessageBox::Info("Nie ma obsługi pozycji tego słownika.");
    return std::nullopt;
}

bool TSluDictImpl::IsCodeCharAllowed(QChar) const
{
    return true;
}

// Names match in any letter case, but the new spelling is stored. After the constructor,
// SetColumn("naz", 40) narrows the name column from 80 to 40, keeps the title "Nazwa" and leaves
// it named "naz".
void TSluDictImpl::SetColumn(const QString& name, int width, const QString& title)
{
    const auto column = std::ranges::find_if(
        columns_, [&](const TColSettings& other) { return other.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (column == columns_.end())
        columns_.push_back({name, title, width});
    else
        *column = {name, title.isEmpty() ? column->title : title, width};
}

// For X7 the edit code reads "? X7 ?" and the name "X7: nieznany kod"; the code itself stays as
// asked.
TDictItem TSluDictImpl::UnknownCode(const QString& code)
{
    return {
        .code = code, .editCode = "? " + code + " ?", .name = code + ": nieznany kod", .status = DictStatus::NotFound};
}

// The typed text stays in the edit code, where a chooser opened afterwards expects it.
TDictItem TSluDictImpl::UnknownEditCode(const QString& editCode)
{
    return {.code = "?",
            .editCode = editCode,
            .name = editCode + "? nieznany kod edycyjny",
            .status = DictStatus::NotFound};
}

TDictItemArray TSluDictImpl::RunChooser(const DictChooser& chooser, const DictChoice& choice)
{
    // Checked here so that the error names the dictionary; calling an empty std::function would
    // raise a bare std::bad_function_call.
    if (!chooser)
        throw ESluError("Brak okna wyboru pozycji słownika " + dict_.DictId(), dict_.DictId());
    return chooser(*this, choice);
}

// Order and parameters are ignored. No filter for current items is needed, since AddMemoryItem
// makes each one Current.
TDictItemArray TSluDictImpl_Memory::GetItems(DictOrder, const DictParams&)
{
    return Dict().MemoryItems();
}

TDictItem TSluDictImpl_Memory::FindByCode(const QString& code, const DictParams&)
{
    const TDictItemArray& items = Dict().MemoryItems();
    const auto found = std::ranges::find(items, code, &TDictItem::code);
    return found == items.end() ? UnknownCode(code) : *found;
}

// AddMemoryItem keeps codes unique but not edit codes; of several items with the same edit code
// the first one added is returned.
TDictItem TSluDictImpl_Memory::FindByEditCode(const QString& editCode, const DictParams&)
{
    const TDictItemArray& items = Dict().MemoryItems();
    const auto found = std::ranges::find(items, editCode, &TDictItem::editCode);
    return found == items.end() ? UnknownEditCode(editCode) : *found;
}

TDictItemArray TSluDictImpl_Memory::Choose(const DictChoice& choice)
{
    if (choice.multiple)
        throw Error("Wybór wielu pozycji ze słownika pamięciowego nie jest zaimplementowany.");
    return RunChooser(DefaultChoosers().memory, choice);
}
