/*
 * Turns mouse events on the chart into selection, dragging, menus and hints. A press goes to the
 * open symbol editor first, then to the topmost element under the point, then to the background,
 * and may start a drag or a rubber band. Moves update whichever of the two is running, or look for
 * a hint when neither is; the release carries out the result. The editor's pointers and the drag
 * belong together: a symbol drag exists only while the editor is open, so closing the editor ends
 * it.
 */
#include "dental/forms/chart/dental_chart.h"

#include "platform/values/error.h"

#include <QMenu>
#include <QMouseEvent>

namespace {

QString AttributeCaption(const TDZSymAtrybut& attribute)
{
    return attribute.KodAtrybut + " - " + attribute.Nazwa;
}

void AddMenu(QMenu& menu, const std::vector<ChartMenuEntry>& entries)
{
    for (const ChartMenuEntry& entry : entries) {
        if (!entry.submenu.empty()) {
            // Entries with a submenu are only headings, so they get no data and cannot be run
            // themselves.
            AddMenu(*menu.addMenu(entry.caption), entry.submenu);
            continue;
        }
        QAction* action = menu.addAction(entry.caption);
        // The action keeps the address of the entry, not a copy, so the vectors have to stay
        // unchanged until the chosen entry has run.
        action->setData(QVariant::fromValue(static_cast<const void*>(&entry)));
    }
}

} // namespace

TDiag3BaseContainer* TDiagramZebowy3::ContainerAt(QPoint chartPoint) const
{
    // From the front backwards, so the element on top wins. The pixel test follows the bounds
    // test, which lets a click on a transparent part reach an element beneath.
    for (auto container = zOrder_.rbegin(); container != zOrder_.rend(); ++container)
        if ((*container)->Bounds().contains(chartPoint) &&
            (*container)->HitTest(chartPoint - QPoint((*container)->X, (*container)->Y)))
            return *container;
    return nullptr;
}

void TDiagramZebowy3::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    Guarded([&] {
        // The symbol editor lies over its element.
        if (editorContainer_ && editorSymbol_) {
            const int index = editorSymbol_->Attr->Single(editorContainer_->Upper);
            const QPoint at(editorContainer_->X + editorSymbol_->X, editorContainer_->Y + editorSymbol_->Y);
            const QImage& image = gDiag3ImageList().Drawable(index);
            // The bounds test comes first because pixel() needs a point inside the image. On a
            // transparent part the press goes on to whatever lies below.
            if (QRect(at, image.size()).contains(point) && qAlpha(image.pixel(point - at)) != 0) {
                if (button == Qt::LeftButton)
                    drag_ = Drag{editorContainer_, true, point - at, at, at};
                else if (button == Qt::RightButton) {
                    TDiag3BaseContainer& container = *editorContainer_;
                    TDiag3SymbZebItem& symbol = *editorSymbol_;
                    std::vector<ChartMenuEntry> menu{{"Usuń", [this] {
                                                          DeleteSelected();
                                                          EndJournalStep();
                                                      }}};
                    ChartMenuEntry change{"Zmień atrybut", {}, {}};
                    for (const auto& other : symbol.Symbol().Atrybuty)
                        if (other.get() != symbol.Attr)
                            change.submenu.push_back({AttributeCaption(*other), [this, &container, &symbol,
                                                                                 id = other->IdAtrybut] {
                                                          ChangeAttribute(container, symbol, id);
                                                          EndJournalStep();
                                                      }});
                    // Without another attribute the entry is dropped; AddMenu() would show it as a
                    // command with nothing to run.
                    if (!change.submenu.empty())
                        menu.push_back(std::move(change));
                    ShowMenu(menu, point);
                }
                // A press on the edited symbol ends here whatever the button, so the element below
                // does not react as well.
                return;
            }
        }
        if (TDiag3BaseContainer* container = ContainerAt(point)) {
            if (button == Qt::RightButton)
                ShowElementMenu(*container, point);
            else if (button == Qt::LeftButton)
                ClickElement(*container, point, modifiers);
            return;
        }
        BackgroundMouseDown(point, button);
    });
}

void TDiagramZebowy3::ClickElement(TDiag3BaseContainer& container, QPoint chartPoint, Qt::KeyboardModifiers modifiers)
{
    const QPoint point = chartPoint - QPoint(container.X, container.Y);
    BringToFront(container);
    switch (container.Rodzaj) {
    case TKontenerType::Tooth:
    case TKontenerType::WholeMouth:
        if (TDiag3SymbZebItem* symbol = container.SymbolAtPoint(point)) {
            OpenSymbolEditor(container, *symbol);
            // The symbol was hit on one of its own pixels: it can be dragged at once.
            if (editorSymbol_ == symbol) {
                const QPoint at(container.X + symbol->X, container.Y + symbol->Y);
                drag_ = Drag{&container, true, chartPoint - at, at, at};
            }
            return;
        }
        if (tryb_ == Mode::Special) {
            // In this mode a tooth is selected only as a whole, and a second click takes the
            // selection back.
            if (container.SelState == TDiag3BaseContainer::Whole)
                container.Deselect();
            else
                container.SelectWhole();
        } else if (const std::optional<QString> surface = container.SurfaceAtPoint(point)) {
            if (container.IsSurfaceSelected(*surface))
                container.DeselectSurface(*surface);
            else {
                // Without Ctrl the new surface replaces those selected before; with Ctrl it joins
                // them.
                if (!(modifiers & Qt::ControlModifier))
                    container.SelectedPow.clear();
                const bool onCrown = container.DefZab && container.DefZab->Powierzchnie.contains(*surface);
                const bool present = onCrown ? !container.BrakKorony
                                             : container.DefKorzen &&
                                                   container.DefKorzen->Powierzchnie.contains(*surface) &&
                                                   !container.BrakKorzenia;
                if (present)
                    container.SelectSurface(*surface);
                else if (!(container.BrakKorony || container.BrakKorzenia) ||
                         container.SelState == TDiag3BaseContainer::Whole)
                    container.Deselect();
                else
                    container.SelectWhole();
            }
        }
        break;
    case TKontenerType::MultiTooth:
    case TKontenerType::Free:
        // A second click does not deselect, so an element that is already selected can be picked
        // up and dragged.
        if (container.SelState != TDiag3BaseContainer::Whole)
            container.SelectWhole();
        break;
    }
    // Free elements can be dragged at any time, teeth and multi-tooth elements only with
    // TrybPrzesuw set, and the whole mouth not at all.
    const bool draggable = container.Rodzaj == TKontenerType::Free ||
                           (TrybPrzesuw && (container.Rodzaj == TKontenerType::Tooth ||
                                            container.Rodzaj == TKontenerType::MultiTooth));
    if (draggable) {
        drag_ = Drag{&container, false, point, {container.X, container.Y}, {container.X, container.Y}};
        // A press that starts a drag does not also add the symbol waiting to be placed.
        return;
    }
    if (container.Rodzaj == TKontenerType::Tooth && attrForClick_) {
        const TSymbRodzaj kind = attrForClick_->Symbol->Rodzaj;
        // Permission is asked only for kinds that would be added below, so a mere selection does
        // not trigger the question.
        if ((kind == TSymbRodzaj::Tooth || kind == TSymbRodzaj::Surface || kind == TSymbRodzaj::Filling ||
             kind == TSymbRodzaj::MultiTooth) &&
            !AllowChange())
            return;
        if (kind == TSymbRodzaj::Tooth || kind == TSymbRodzaj::Surface || kind == TSymbRodzaj::Filling)
            AddSymbolToSelection(false);
        else if (kind == TSymbRodzaj::MultiTooth)
            AddSymbolToSelection(true);
    }
}

void TDiagramZebowy3::BackgroundMouseDown(QPoint point, Qt::MouseButton button)
{
    if (focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (button == Qt::RightButton && PopupMenu)
        ShowMenu(PopupMenu(), point);
    if (button != Qt::LeftButton)
        return;
    DeselectAll();
    CloseSymbolEditor();
    if (attrForClick_) {
        const TDZSymbolItem& symbol = *attrForClick_->Symbol;
        // A multi-tooth symbol placed tooth by tooth is not meant here; it is added by clicking
        // teeth or with the rubber band.
        const bool freeOrGroup = symbol.Rodzaj == TSymbRodzaj::Free ||
                                 (symbol.Rodzaj == TSymbRodzaj::MultiTooth && symbol.Definicja &&
                                  symbol.Definicja->RodzajUmsc != TRodzajUmiejsc::Tooth);
        if (freeOrGroup) {
            // Only a free symbol can arrive here without a definition, since the multi-tooth case
            // above already requires one.
            if (!symbol.Definicja) {
                ShowMsg(2, "Nie można dodać symbolu " + symbol.Nazwa +
                               " ze względu na ograniczenia wynikające z konfiguracji elementu!");
                return;
            }
            // If no placement lies at the point, the press goes on and starts a rubber band.
            if (const std::optional<PointPlacement> at = PlacementAtPoint(point, symbol.Definicja->RodzajUmsc, false)) {
                if (!AllowChange())
                    return;
                // After a successful addition the symbol is put down, unless KeepAttr holds it for
                // further clicks.
                if (AddElementWithSymbol(at->code, point.x(), point.y()) && !KeepAttr)
                    SetAttrForClick(nullptr);
                return;
            }
        }
    }
    bandStart_ = point;
    // A release without a move still ends in FinishRubberBand(), with a band of one pixel.
    band_ = QRect(point, point);
}

void TDiagramZebowy3::FinishRubberBand(QRect band)
{
    // A band drawn upwards or to the left has negative sizes, which intersects() should not be
    // given.
    band = band.normalized();
    // The flag stands for the whole loop because SelectInRect() reports a click to the chart for
    // an element, and there may be several.
    selectingMany_ = true;
    for (const auto& container : Containers)
        if (container->Bounds().intersects(band))
            container->SelectInRect();
    selectingMany_ = false;
    // The order of the tests matters: no question without a selected tooth, and no request for
    // permission before the user has said yes.
    if (attrForClick_ && CountSelected(0, TKontenerType::Tooth) > 0 &&
        ShowMsg(3, "Czy dodać symbol \"" + attrForClick_->Symbol->Nazwa + "\" do zaznaczonych pozycji ?") == 6 &&
        AllowChange())
        AddSymbolToSelection(true);
}

void TDiagramZebowy3::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    Guarded([&] {
        if (band_) {
            const QRect before = band_->normalized();
            band_ = QRect(bandStart_, point);
            // The old and the new band are repainted together, one pixel wider on each side, so
            // that no part of the old frame remains.
            update(before.united(band_->normalized()).adjusted(-1, -1, 1, 1));
            return;
        }
        if (!drag_) {
            Hover(point);
            return;
        }
        const TDiag3BaseContainer& container = *drag_->container;
        QSize size = container.Picture().size();
        QRect bounds = container.DragBounds;
        if (drag_->symbol) {
            // editorSymbol_ is set here because CloseSymbolEditor() drops a symbol drag together
            // with it. A symbol has to stay within its element, an element within its DragBounds.
            size = gDiag3ImageList().Drawable(editorSymbol_->Attr->Single(container.Upper)).size();
            bounds = container.Bounds();
        }
        const QRect before(drag_->at, size);
        const int left = point.x() - drag_->grab.x();
        const int top = point.y() - drag_->grab.y();
        // The axes are tested separately, so at a border the item still slides along it.
        // QRect::right() is the last pixel inside, hence the 1: in bounds from 0 to 99, an item 20
        // wide may go up to 80.
        if (left >= bounds.left() && left <= bounds.right() + 1 - size.width())
            drag_->at.setX(left);
        if (top >= bounds.top() && top <= bounds.bottom() + 1 - size.height())
            drag_->at.setY(top);
        // An element moves along with the mouse. A symbol keeps its own coordinates until the
        // release, and just the position in drag_ changes.
        if (!drag_->symbol) {
            TDiag3BaseContainer& moving = *drag_->container;
            const QRect was = moving.Bounds().united(moving.LabelRect());
            moving.X = drag_->at.x();
            moving.Y = drag_->at.y();
            update(was.united(moving.Bounds().united(moving.LabelRect())));
        } else
            update(before.united(QRect(drag_->at, size)).adjusted(-1, -1, 1, 1));
    });
}

void TDiagramZebowy3::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    Guarded([&] {
        if (band_) {
            const QRect band = band_->normalized();
            band_.reset();
            update(band.adjusted(-1, -1, 1, 1));
            FinishRubberBand(QRect(bandStart_, point));
            return;
        }
        if (!drag_)
            return;
        // Copied before the reset, because the calls below may clear or replace drag_ while its
        // values are still needed.
        const Drag drag = *drag_;
        drag_.reset();
        if ((drag.symbol || drag.at != drag.start) && !AllowChange())
            return;
        TDiag3BaseContainer& container = *drag.container;
        if (drag.symbol) {
            if (editorSymbol_) {
                // The reference has to be taken before the editor closes, since closing clears
                // editorSymbol_ but leaves the symbol itself in place.
                TDiag3SymbZebItem& symbol = *editorSymbol_;
                CloseSymbolEditor();
                // Drags use chart coordinates and symbols those of their element: a drop at (140,
                // 80) on an element at (90, 50) becomes (50, 30).
                container.MoveSymbol(symbol, drag.at - QPoint(container.X, container.Y));
                EndJournalStep();
            }
            return;
        }
        if (drag.at == drag.start)
            return;
        // The position was already changed during the drag, so the one before it comes from the
        // start of the drag.
        container.PrevX = drag.start.x();
        container.PrevY = drag.start.y();
        container.X = drag.at.x();
        container.Y = drag.at.y();
        container.Redraw();
        // An element without a positive id is moved on the screen, but no change is reported and
        // no journal step ends.
        if (container.IdElem > 0) {
            NotifyElement(container, ItemOp::ElementChanged);
            EndJournalStep();
        }
    });
}

void TDiagramZebowy3::OpenSymbolEditor(TDiag3BaseContainer& container, TDiag3SymbZebItem& symbol)
{
    CloseSymbolEditor();
    DeselectAll();
    // A symbol without a picture cannot be shown in the editor, which stays closed; the previous
    // editor and the selection are gone by then.
    if (symbol.Attr->Single(container.Upper) < 0)
        return;
    editorContainer_ = &container;
    editorSymbol_ = &symbol;
    container.EditedItem = &symbol;
    // With EditedItem set, this draws the element without the symbol.
    container.Redraw();
}

void TDiagramZebowy3::CloseSymbolEditor()
{
    if (!editorContainer_)
        return;
    TDiag3BaseContainer& container = *editorContainer_;
    // Ends the drag first: mouseMoveEvent() reads editorSymbol_ during a symbol drag and would
    // meet a null pointer.
    if (drag_ && drag_->symbol)
        drag_.reset();
    container.EditedItem = nullptr;
    editorContainer_ = nullptr;
    editorSymbol_ = nullptr;
    // Has to follow the clearing of EditedItem, or the symbol would be missing from the element's
    // picture.
    container.Redraw();
}

std::vector<ChartMenuEntry> TDiagramZebowy3::ElementMenu(TDiag3BaseContainer& container, QPoint chartPoint)
{
    // An element that was not selected is selected first, because the commands work on the
    // selection.
    if (container.SelState == 0)
        container.SelectInRect();
    std::vector<ChartMenuEntry> menu;
    // The actions refer to the element and the symbol themselves, so they are usable only while
    // both exist.
    const auto changeAttribute = [&](TDiag3SymbZebItem& symbol) {
        ChartMenuEntry change{"Zmień atrybut", {}, {}};
        for (const auto& other : symbol.Symbol().Atrybuty)
            if (other.get() != symbol.Attr)
                change.submenu.push_back({AttributeCaption(*other), [this, &container, &symbol, id = other->IdAtrybut] {
                                              ChangeAttribute(container, symbol, id);
                                              EndJournalStep();
                                          }});
        if (!change.submenu.empty())
            menu.push_back(std::move(change));
    };
    const auto remove = [this] {
        DeleteSelected();
        EndJournalStep();
    };
    // The entries for symbols concern one element, so with several selected only those from
    // PopupMenuZab remain.
    if (SelectedCount() == 1) {
        switch (container.Rodzaj) {
        case TKontenerType::Tooth: {
            for (const auto& placed : container.Symbole) {
                TDiag3SymbZebItem& symbol = *placed;
                QString caption = symbol.Symbol().Nazwa + "-" + symbol.Attr->KodAtrybut;
                const bool filling = IsFillingSymbol(symbol.Symbol());
                if (filling && !symbol.Pow.isEmpty())
                    caption += " powierzchnia: " + symbol.Pow.join(", ");
                menu.push_back({caption, [this, &container, &symbol, filling] {
                                    // A filling has no picture to edit; choosing it marks its
                                    // surfaces, and the next menu can then change or delete it.
                                    if (!filling) {
                                        OpenSymbolEditor(container, symbol);
                                        return;
                                    }
                                    container.SelectedPow = symbol.Pow;
                                    container.SelState = symbol.Pow.isEmpty() ? 0 : TDiag3BaseContainer::Surfaces;
                                    container.Redraw();
                                }});
            }
            // With exactly one surface selected, the first filling that covers it gets the
            // commands; with more it would be unclear which one is meant.
            if (container.SelState == TDiag3BaseContainer::Surfaces && container.SelectedPow.size() == 1)
                for (const auto& placed : container.Symbole)
                    if (IsFillingSymbol(placed->Symbol()) && placed->Pow.contains(container.SelectedPow.front())) {
                        changeAttribute(*placed);
                        menu.push_back({"Usuń", remove});
                        break;
                    }
            break;
        }
        case TKontenerType::MultiTooth:
        case TKontenerType::Free: {
            container.SelectWhole();
            menu.push_back({"Usuń", remove});
            if (container.Symbole.size() == 1 && container.Symbole.front()->Symbol().Algorytm == TAlgorytm::MissingCrowns) {
                TDiag3SymbZebItem& symbol = *container.Symbole.front();
                if (const std::optional<PointPlacement> at = PlacementAtPoint(chartPoint, TRodzajUmiejsc::Tooth, false))
                    for (std::size_t index = 0; index < symbol.Umiejscowienia.size(); ++index) {
                        if (symbol.Umiejscowienia[index].code != at->code)
                            continue;
                        const bool active = symbol.Umiejscowienia[index].active;
                        menu.push_back({(active ? "Zmniejsz krotność o umiejscowienie " : "Zwiększ krotność o umiejscowienie ") +
                                            at->code + ".",
                                        [this, &container, &symbol, index, active] {
                                            if (active && symbol.Krotnosc < 1)
                                                throw Error("Nie można zmniejszyć krotności - krotność nie może być mniejsza od zera.");
                                            // Both old values are saved before the change, so that
                                            // listeners can compare. A multiplicity of 4 becomes 3
                                            // when an active placement is switched off and 5 when
                                            // an inactive one is switched on; without automatic
                                            // counting only the flag changes.
                                            symbol.PrevKrotnosc = symbol.Krotnosc;
                                            symbol.PrevUmiejscowienia = symbol.Umiejscowienia;
                                            if (symbol.Symbol().AutoKrotnosc)
                                                symbol.Krotnosc += active ? -1 : 1;
                                            symbol.Umiejscowienia[index].active = !active;
                                            NotifySymbol(container, symbol, ItemOp::SymbolChanged);
                                            container.Redraw();
                                            EndJournalStep();
                                        }});
                    }
            }
            if (!container.Symbole.empty()) {
                container.EditedItem = nullptr;
                changeAttribute(*container.Symbole.front());
            }
            break;
        }
        case TKontenerType::WholeMouth:
            break;
        }
    }
    if (PopupMenuZab)
        for (ChartMenuEntry& entry : PopupMenuZab())
            menu.push_back(std::move(entry));
    return menu;
}

void TDiagramZebowy3::ShowElementMenu(TDiag3BaseContainer& container, QPoint chartPoint)
{
    ShowMenu(ElementMenu(container, chartPoint), chartPoint);
}

void TDiagramZebowy3::ShowMenu(const std::vector<ChartMenuEntry>& entries, QPoint chartPoint)
{
    if (entries.empty())
        return;
    QMenu popup(this);
    AddMenu(popup, entries);
    // Permission is asked after a choice, so the menu can be looked at without it. A menu closed
    // without a choice gives null and runs nothing.
    if (QAction* chosen = popup.exec(mapToGlobal(chartPoint)))
        if (AllowChange())
            static_cast<const ChartMenuEntry*>(chosen->data().value<const void*>())->run();
}

const TDiag3SymbZebItem* TDiagramZebowy3::SymbolForHint(QPoint point) const
{
    if (editorContainer_ && editorSymbol_) {
        const QPoint at(editorContainer_->X + editorSymbol_->X, editorContainer_->Y + editorSymbol_->Y);
        const QImage& image = gDiag3ImageList().Drawable(editorSymbol_->Attr->Single(editorContainer_->Upper));
        // The edited symbol comes first because it lies over its element.
        if (image.valid(point - at) && qAlpha(image.pixel(point - at)) != 0)
            return editorSymbol_;
    }
    for (auto container = zOrder_.rbegin(); container != zOrder_.rend(); ++container)
        if ((*container)->Bounds().contains(point))
            if (const TDiag3SymbZebItem* symbol = (*container)->SymbolAtPoint(point - QPoint((*container)->X, (*container)->Y)))
                return symbol;
    return nullptr;
}

void TDiagramZebowy3::Hover(QPoint point)
{
    lastPoint_ = point;
    const TDiag3SymbZebItem* symbol = SymbolForHint(point);
    if (!symbol) {
        if (OnHideHintWindow)
            OnHideHintWindow();
        hintTimer_.stop();
        // Both pointers are cleared, so coming back to the same symbol starts a new wait.
        pendingHint_ = shownHint_ = nullptr;
        return;
    }
    // Movement within the same symbol neither restarts the wait nor brings back a hint that has
    // timed out.
    if (symbol == shownHint_ || symbol == pendingHint_)
        return;
    hintTimer_.stop();
    shownHint_ = nullptr;
    pendingHint_ = symbol;
    hintTimer_.start(500);
}

// One timer serves two purposes. The first tick, with a pending symbol, shows its hint and starts
// the timer again; the second finds none pending and merely hides the hint.
void TDiagramZebowy3::HintTick()
{
    hintTimer_.stop();
    if (OnHideHintWindow)
        OnHideHintWindow();
    if (!pendingHint_)
        return;
    // The symbol may have gone since the mouse came to it.
    if (!FindContainerOfSymbol(*pendingHint_)) {
        pendingHint_ = nullptr;
        return;
    }
    if (OnShowHintWindow)
        OnShowHintWindow(*this, *pendingHint_, lastPoint_);
    // Stays set after the hint is hidden, which lets Hover() recognise the symbol until the mouse
    // moves off it.
    shownHint_ = pendingHint_;
    pendingHint_ = nullptr;
    hintTimer_.start(4000);
}
