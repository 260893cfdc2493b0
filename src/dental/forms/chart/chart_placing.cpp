/*
 * Places the symbol held in attrForClick_ on the chart's elements, handles which elements are
 * selected, and tells the host about changes through OnNewItem. The placing methods read the
 * selection from Containers, create or reuse elements, and take a newly made element away again
 * when its symbol is refused. The notify methods store what the host was told in Journal and copy
 * its answer on a new symbol back to the chart, where PurgeRejectedSymbols acts on it. Ending a
 * journal step after a placement gives later items a higher step number.
 */
#include "dental/forms/chart/dental_chart.h"

#include <QApplication>

namespace {

// Captures the element's values at the time of the call, so a journal item keeps them when the
// chart changes later. Container is the exception: it still points at the live element. A missing
// DefZab or DefKorzen is written as id 0.
TDiagKontenerDesc DescribeElement(TDiag3BaseContainer& container)
{
    return {.Container = &container,
            .IdElem = container.IdElem,
            .Rodzaj = container.Rodzaj,
            .CzyMleczny = container.CzyMleczny,
            .UmscOd = container.UmscOd,
            .UmscDo = container.UmscDo,
            .CzyDod = container.CzyDod,
            .Lp = container.Lp,
            .DefZabId = container.DefZab ? container.DefZab->IdDef : 0,
            .DefKorzenId = container.DefKorzen ? container.DefKorzen->IdDef : 0,
            .X = container.X,
            .Y = container.Y,
            .PrevX = container.PrevX,
            .PrevY = container.PrevY,
            .BrakKorony = container.BrakKorony,
            .BrakKorzenia = container.BrakKorzenia,
            .PrevBrakKorony = container.PrevBrakKorony,
            .PrevBrakKorzenia = container.PrevBrakKorzenia};
}

} // namespace

// Telling the host

void TDiagramZebowy3::NotifyElement(TDiag3BaseContainer& container, ItemOp op)
{
    // With no host callback nothing is journalled here either, so the step number does not advance
    // for such changes.
    if (!OnNewItem)
        return;
    // Symbols go out before their element on removal and after it on addition, so the host sees a
    // symbol's items while the element is still known to it.
    if (op == ItemOp::ElementRemoved)
        for (const auto& symbol : container.Symbole)
            NotifySymbol(container, *symbol, ItemOp::SymbolRemoved);
    auto item = std::make_unique<TDiag3Item>(TDiag3Item{Journal.Step, op, DescribeElement(container)});
    // Refers to the heap object, not the vector slot, so it stays valid if the callback leads to
    // more items being appended and the vector reallocates.
    TDiag3Item& told = *item;
    Journal.items.push_back(std::move(item));
    OnNewItem(*this, told);
    // IdSkl -1 marks a symbol not yet numbered. Only those are offered, so reporting a changed
    // element does not add its numbered symbols a second time.
    if (op == ItemOp::ElementAdded || op == ItemOp::ElementChanged)
        for (std::size_t index = 0; index < container.Symbole.size(); ++index)
            if (container.Symbole[index]->IdSkl == -1)
                NotifySymbol(container, *container.Symbole[index], ItemOp::SymbolAdded);
}

void TDiagramZebowy3::NotifySymbol(TDiag3BaseContainer& container, TDiag3SymbZebItem& symbol, ItemOp op)
{
    if (!OnNewItem)
        return;
    TDiagSymbolDesc desc{&container, symbol};
    // Only the descriptor's date is blanked. For SymbolAdded the host's value is copied back
    // below, so a date it leaves blank also blanks the one on the chart; for other operations the
    // symbol keeps its date.
    desc.Item.DtWprow = {};
    auto item = std::make_unique<TDiag3Item>(TDiag3Item{Journal.Step, op, std::move(desc)});
    // Read again after the callback returns, so the callback must not clear the journal that owns
    // this item.
    TDiag3Item& told = *item;
    Journal.items.push_back(std::move(item));
    OnNewItem(*this, told);
    if (op == ItemOp::SymbolAdded) {
        // The host numbers, dates or rejects a new symbol in its copy.
        const TDiag3SymbZebItem& copy = told.SymbolDesc()->Item;
        symbol.IdSkl = copy.IdSkl;
        symbol.DtWprow = copy.DtWprow;
        symbol.Rejected = copy.Rejected;
    }
}

// An element with IdElem -1 is reported as added. The others are reported as changed, and only
// when onlyNew is false; the placing methods pass true to announce just what is new.
void TDiagramZebowy3::NotifyElements(bool onlyNew)
{
    for (std::size_t index = 0; index < Containers.size(); ++index) {
        TDiag3BaseContainer& container = *Containers[index];
        if (container.IdElem == -1)
            NotifyElement(container, ItemOp::ElementAdded);
        else if (!onlyNew)
            NotifyElement(container, ItemOp::ElementChanged);
    }
}

void TDiagramZebowy3::EndJournalStep()
{
    // Derived from the last item rather than incremented, so ending a step twice with nothing
    // journalled in between has no further effect: after an item of step 4 both calls give 5.
    // AddSymbolToSelection relies on this, since AddElementWithSymbol has already ended the step.
    Journal.Step = Journal.items.empty() ? 0 : Journal.items.back()->Step + 1;
}

void TDiagramZebowy3::ClearJournal()
{
    Journal.items.clear();
    Journal.Step = 0;
}

// Selection

void TDiagramZebowy3::ElementClicked(TDiag3BaseContainer& container)
{
    CloseSymbolEditor();
    // Ctrl extends the selection. selectingMany_ does the same while RestoreSelection runs, so
    // that selecting one tooth cannot clear those before it.
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier) && !selectingMany_)
        DeselectAllExcept(&container);
}

void TDiagramZebowy3::DeselectAll()
{
    DeselectAllExcept(nullptr);
    for (const auto& container : Containers)
        if (container->Rodzaj != TKontenerType::Tooth)
            BringToFront(*container);
}

void TDiagramZebowy3::DeselectAllExcept(const TDiag3BaseContainer* keep)
{
    for (const auto& container : Containers)
        if (container.get() != keep)
            container->Deselect();
}

// State 0 is a wildcard for any selected state, not a count of unselected elements. With SelState
// values 0, 1 and 2, asking for 0 gives 2 and asking for 1 gives 1.
int TDiagramZebowy3::SelectedCount(int state) const
{
    int count = 0;
    for (const auto& container : Containers)
        count += state == 0 ? container->SelState != 0 : container->SelState == state;
    return count;
}

int TDiagramZebowy3::CountSelected(int state, TKontenerType kind) const
{
    int count = 0;
    for (const auto& container : Containers)
        if (container->Rodzaj == kind)
            count += state == 0 ? container->SelState != 0 : container->SelState == state;
    return count;
}

// Teeth are recorded by placement codes instead of pointers, so RestoreSelection can look them up
// again even if the containers were rebuilt. Other selected elements are left out.
std::vector<TDiagramZebowy3::TDZSelectedContainer> TDiagramZebowy3::GetSelection() const
{
    std::vector<TDZSelectedContainer> selection;
    for (const auto& container : Containers)
        if (container->Rodzaj == TKontenerType::Tooth && container->SelState != 0)
            selection.push_back({container->Rodzaj, container->UmscOd, container->UmscDo, container->Upper,
                                 container->CzyDod, container->SelectedPow});
    return selection;
}

void TDiagramZebowy3::RestoreSelection(const std::vector<TDZSelectedContainer>& selection)
{
    // Adds to whatever is already selected; nothing is cleared first, and entries whose tooth is
    // not found are skipped.
    selectingMany_ = true;
    for (const TDZSelectedContainer& entry : selection)
        if (TDiag3BaseContainer* tooth = FindElement(entry.UmscOd, entry.UmscDo, entry.CzyDod, entry.Rodzaj)) {
            // Single surfaces are restored only in Basic mode. In other modes, or when no surface
            // was recorded, the whole tooth is selected.
            if (tryb_ == Mode::Basic && !entry.SelectedPow.isEmpty())
                for (const QString& surface : entry.SelectedPow)
                    tooth->SelectSurface(surface);
            else
                tooth->SelectWhole();
        }
    selectingMany_ = false;
}

// Placing

bool TDiagramZebowy3::AddSymbolToSelection(bool silent)
{
    TDZSymAtrybut* attribute = attrForClick_;
    if (!attribute || NoneSelected())
        return false;
    const TSymbRodzaj kind = attribute->Symbol->Rodzaj;
    bool done = false;
    bool failed = false;
    switch (kind) {
    case TSymbRodzaj::Tooth:
    case TSymbRodzaj::Surface:
    case TSymbRodzaj::Filling: {
        std::vector<TDiag3BaseContainer*> teeth;
        for (const auto& container : Containers) {
            if (container->Rodzaj != TKontenerType::Tooth) {
                // Elements other than teeth cannot take these symbols, so they drop out of the
                // selection. A Surface or Filling symbol also skips teeth that have no surface
                // selected.
                if (container->SelState != 0)
                    container->Deselect();
            } else if (container->SelState != 0 && (kind == TSymbRodzaj::Tooth || !container->SelectedPow.isEmpty()))
                teeth.push_back(container.get());
        }
        // Runs on the gathered list, so AddSymbol is not called while Containers is being
        // iterated.
        for (TDiag3BaseContainer* tooth : teeth) {
            TDiag3BaseContainer::SymbolPlacement placement;
            if (kind != TSymbRodzaj::Tooth)
                placement.surfaces = tooth->SelectedPow;
            tooth->AddSymbol(*attribute, placement);
        }
        done = !teeth.empty();
        break;
    }
    case TSymbRodzaj::MultiTooth:
        PlaceMultiToothOverSelection(*attribute, silent, failed);
        done = !failed;
        break;
    // These kinds are not placed from a selection; AddWholeMouthSymbol handles the second.
    case TSymbRodzaj::Free:
    case TSymbRodzaj::WholeMouth:
        return false;
    }
    if (failed)
        return false;
    PurgeRejectedSymbols();
    NotifyElements(true);
    EndJournalStep();
    // The attribute is used up by one successful placement unless KeepAttr is set.
    if (done && !KeepAttr)
        SetAttrForClick(nullptr);
    return done;
}

void TDiagramZebowy3::PlaceMultiToothOverSelection(TDZSymAtrybut& attribute, bool silent, bool& failed)
{
    const TDZSymbolItem& symbol = *attribute.Symbol;
    // Failure is assumed up front, so every early return reports it; only the two completed paths
    // below clear it.
    failed = true;
    std::optional<bool> upper;
    // Starts as an empty range that any column narrows: teeth in columns 5 and 3 give first 3 and
    // last 5, whatever their order in Containers.
    int first = 17, last = 0;
    for (const auto& container : Containers) {
        if (container->SelState == 0)
            continue;
        if (container->Rodzaj != TKontenerType::Tooth) {
            container->Deselect();
            continue;
        }
        const std::optional<PlacementPosition> start = container->Start();
        const std::optional<PlacementPosition> end = GetPlacementPosition(container->UmscDo);
        if (!start || !end)
            continue;
        // The first usable tooth fixes the jaw, and one from the other jaw ends the placement
        // before any element is made.
        if (!upper)
            upper = start->upper;
        else if (*upper != start->upper) {
            if (!silent)
                ShowMsg(2, "Nie można dodać symbolu " + symbol.Kod +
                               " do wybranych umiejscowień!\r\nWskazane elementy muszą znajdować się w jednej szczęce!");
            return;
        }
        first = std::min(first, start->firstColumn);
        last = std::max(last, end->firstColumn);
    }
    if (!upper)
        return;
    if (!symbol.Definicja) {
        // A symbol saved without its element cannot be placed.
        ShowMsg(2, "Nie można dodać symbolu " + symbol.Nazwa +
                       " ze względu na ograniczenia wynikające z konfiguracji elementu!");
        return;
    }
    const TRodzajUmiejsc placementKind = symbol.Definicja->RodzajUmsc;
    // When the element is not placed tooth by tooth, each distinct code in the range gets its own
    // element. If columns 3 and 4 share a code and 5 has another, two elements are made. A single
    // selected tooth is enough here.
    if (placementKind != TRodzajUmiejsc::Tooth) {
        QStringList codes;
        for (int column = first; column <= last; ++column) {
            const PlacementOfColumn code = PlacementCode(column, *upper, placementKind, false);
            if (code.valid && !codes.contains(code.code))
                codes << code.code;
        }
        if (codes.isEmpty())
            return;
        // AddElementWithSymbol takes its symbol from attrForClick_, not from the attribute
        // parameter, so the two must be the same, as they are when AddSymbolToSelection calls.
        for (const QString& code : codes)
            if (!AddElementWithSymbol(code, std::nullopt, std::nullopt))
                return;
        failed = false;
        return;
    }
    // An element spanning teeth needs two different end columns.
    if (first == last) {
        if (!silent)
            ShowMsg(2, "Nie można dodać symbolu wielozębowego " + symbol.Kod +
                           " do wybranych (tych samych) umiejscowień!");
        return;
    }
    const bool milk = typUzebienia_ == 1;
    const PlacementOfColumn from = PlacementCode(first, *upper, TRodzajUmiejsc::Tooth, milk);
    const PlacementOfColumn to = PlacementCode(last, *upper, TRodzajUmiejsc::Tooth, milk);
    if (!from.valid || !to.valid)
        return;
    TDiag3BaseContainer& element = AddElement(
        {.from = from.code, .to = to.code, .kind = TKontenerType::MultiTooth, .crown = symbol.Definicja});
    // Announced before AddSymbol, so the host knows the element by the time its symbol is placed.
    NotifyElement(element, ItemOp::ElementAdded);
    if (!element.AddSymbol(attribute, {})) {
        // An element without its symbol is not left on the chart.
        RemoveElement(element);
        return;
    }
    failed = false;
}

bool TDiagramZebowy3::AddWholeMouthSymbol()
{
    TDZSymAtrybut* attribute = attrForClick_;
    if (!attribute || attribute->Symbol->Rodzaj != TSymbRodzaj::WholeMouth)
        return false;
    TDiag3BaseContainer* mouth = nullptr;
    for (const auto& container : Containers)
        if (!mouth && container->Rodzaj == TKontenerType::WholeMouth)
            mouth = container.get();
    // Remembers whether the element was created here. An existing one may carry other symbols and
    // must survive a refusal.
    const bool made = !mouth;
    if (made)
        mouth = &AddElement({.from = "00",
                             .to = "00",
                             .kind = TKontenerType::WholeMouth,
                             .crown = attribute->Symbol->Definicja});
    const bool placed = mouth->AddSymbol(*attribute, {});
    if (!placed && made)
        RemoveElement(*mouth);
    NotifyElements(true);
    if (placed && !KeepAttr)
        SetAttrForClick(nullptr);
    return placed;
}

bool TDiagramZebowy3::AddElementWithSymbol(const QString& code, std::optional<int> x, std::optional<int> y)
{
    TDZSymAtrybut* attribute = attrForClick_;
    if (!attribute)
        return false;
    const TDZSymbolItem& symbol = *attribute->Symbol;
    if (!symbol.Definicja) {
        ShowMsg(2, "Nie można dodać symbolu " + symbol.Nazwa +
                       " ze względu na ograniczenia wynikające z konfiguracji elementu!");
        return false;
    }
    // Coordinates apply only to free elements; for the rest x and y are dropped and the code alone
    // gives the position.
    const bool free = symbol.Definicja->Rodzaj == TElementType::Free;
    TDiag3BaseContainer& element =
        AddElement({.from = code,
                    .to = code,
                    .kind = free ? TKontenerType::Free : TKontenerType::MultiTooth,
                    .crown = symbol.Definicja,
                    .x = free ? x : std::nullopt,
                    .y = free ? y : std::nullopt});
    if (!element.AddSymbol(*attribute, {})) {
        RemoveElement(element);
        return false;
    }
    NotifyElements(true);
    // Must follow the notification, because that is where the host's Rejected answer reaches the
    // symbol. The purge can remove the new element, so the reference is not to be used afterwards.
    PurgeRejectedSymbols();
    EndJournalStep();
    return true;
}

void TDiagramZebowy3::ChangeAttribute(TDiag3BaseContainer& container, TDiag3SymbZebItem& symbol, int attributeId)
{
    CloseSymbolEditor();
    TDZSymAtrybut* attribute = gDiag3Config().FindAttributeById(attributeId);
    if (!attribute)
        return;
    // Carries over the old symbol's surfaces, multiplicity, order and placements. It is filled
    // before RemoveSymbol, after which symbol must not be read.
    TDiag3BaseContainer::SymbolPlacement placement{.surfaces = symbol.Pow,
                                                   .multiplicity = symbol.Krotnosc,
                                                   .lp = symbol.Lp,
                                                   .placements = symbol.Umiejscowienia};
    // Every check and question comes first, without the symbol being replaced; a refusal changes nothing.
    const TDiag3BaseContainer::Admission admission = container.Admit(*attribute, placement, &symbol);
    if (!admission.ok)
        return;
    container.RemoveSymbol(symbol, false);
    container.Place(*attribute, placement, admission.replacedFilling);
}

void TDiagramZebowy3::DeleteSelected()
{
    // A symbol open in the editor on a tooth or the whole mouth takes precedence: it alone is
    // deleted and selected surfaces are left as they are.
    if (editorContainer_ && editorSymbol_ &&
        (editorContainer_->Rodzaj == TKontenerType::Tooth || editorContainer_->Rodzaj == TKontenerType::WholeMouth)) {
        // Bound before the editor is closed, so the deletion does not depend on the editor's
        // pointers afterwards.
        TDiag3BaseContainer& container = *editorContainer_;
        TDiag3SymbZebItem& symbol = *editorSymbol_;
        CloseSymbolEditor();
        container.RemoveSymbol(symbol);
    } else if (std::any_of(Containers.begin(), Containers.end(), [](const auto& c) {
                   return c->Rodzaj == TKontenerType::Tooth && c->SelState == TDiag3BaseContainer::Surfaces;
               })) {
        for (const auto& container : Containers) {
            if (container->SelState == 0)
                continue;
            // Walks backwards so that a removal does not shift the symbols still to be checked.
            // One shared surface is enough: a filling on two surfaces goes entirely when only one
            // of them is selected.
            for (std::size_t index = container->Symbole.size(); index-- > 0;) {
                TDiag3SymbZebItem& placed = *container->Symbole[index];
                if (IsFillingSymbol(placed.Symbol()) &&
                    std::any_of(placed.Pow.begin(), placed.Pow.end(),
                                [&](const QString& pow) { return container->SelectedPow.contains(pow); }))
                    container->RemoveSymbol(placed, false);
            }
            container->Redraw();
        }
    }
    // Runs after either branch above. Teeth and the whole-mouth element are never removed, and the
    // pointers are collected first because RemoveElement changes Containers.
    std::vector<TDiag3BaseContainer*> removed;
    for (const auto& container : Containers)
        if (container->SelState != 0 &&
            (container->Rodzaj == TKontenerType::MultiTooth || container->Rodzaj == TKontenerType::Free))
            removed.push_back(container.get());
    for (TDiag3BaseContainer* container : removed)
        RemoveElement(*container);
}

void TDiagramZebowy3::PurgeRejectedSymbols()
{
    std::vector<TDiag3BaseContainer*> emptied;
    for (const auto& container : Containers) {
        const std::size_t before = container->Symbole.size();
        // Erases directly instead of through RemoveSymbol, so no SymbolRemoved item is sent from
        // here for a symbol the host itself turned down.
        std::erase_if(container->Symbole, [](const auto& symbol) { return symbol->Rejected; });
        if (container->Symbole.size() == before)
            continue;
        container->Redraw();
        // Teeth stay on the chart without symbols, while other elements go once their last one is
        // purged. An element that was already empty is skipped by the size check above.
        if (container->Symbole.empty() && container->Rodzaj != TKontenerType::Tooth)
            emptied.push_back(container.get());
    }
    for (TDiag3BaseContainer* container : emptied)
        RemoveElement(*container);
}
