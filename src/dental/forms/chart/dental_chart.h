// The dental chart control: 16 tooth columns in an upper and a lower jaw, on which every element of a patient's chart
// (a tooth, an element over several teeth such as a bridge, a free element, the whole mouth) is a picture composed
// off screen from the configuration's pictures and the symbols placed on it. The chart tells its host of every
// change through `OnNewItem` and never writes the database itself.
#pragma once

#include "dental/logic/configuration.h"

#include <QDateTime>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class TDiagramZebowy3;
class TDiag3BaseContainer;

struct TSymbItemUmiejscowienie {
    QString code;
    bool active = true;
    bool operator==(const TSymbItemUmiejscowienie&) const = default;
};
using TSymbItemUmiejscowienia = std::vector<TSymbItemUmiejscowienie>;

/// A symbol placed on an element: one row of diag3_elem_skl.
class TDiag3SymbZebItem {
public:
    int IdSkl = -1;
    TDZSymAtrybut* Attr = nullptr;
    QStringList Pow;
    TSymbItemUmiejscowienia PrevUmiejscowienia, Umiejscowienia;
    int Lp = 0;
    /// -1: to be derived.
    int PrevKrotnosc = -1, Krotnosc = -1;
    int PrevX = 0, PrevY = 0, X = 0, Y = 0;
    /// Set by the host in the copy it is told of: the symbol is taken off again.
    bool Rejected = false;
    QDateTime DtWprow;

    const TDZSymbolItem& Symbol() const { return *Attr->Symbol; }
    /// "_36;37": the form in which placements are stored, "_" marking an active one.
    QString PlacementsText() const;
};

/// A copy of an element as it was when the host was told of it.
struct TDiagKontenerDesc {
    TDiag3BaseContainer* Container = nullptr;
    int IdElem = -1;
    TKontenerType Rodzaj = TKontenerType::Tooth;
    bool CzyMleczny = false;
    QString UmscOd, UmscDo;
    bool CzyDod = false;
    int Lp = 0;
    int DefZabId = 0, DefKorzenId = 0;
    int X = 0, Y = 0, PrevX = 0, PrevY = 0;
    bool BrakKorony = false, BrakKorzenia = false, PrevBrakKorony = false, PrevBrakKorzenia = false;
};

struct TDiagSymbolDesc {
    TDiag3BaseContainer* Container = nullptr;
    /// A copy; the host may number (`IdSkl`), date or reject a new symbol here.
    TDiag3SymbZebItem Item;
};

enum class ItemOp { ElementAdded, ElementChanged, ElementRemoved, SymbolAdded, SymbolChanged, SymbolRemoved };

/// One change, as the journal keeps it and the host is told of it.
struct TDiag3Item {
    int Step = 0;
    ItemOp Op = ItemOp::ElementAdded;
    std::variant<TDiagKontenerDesc, TDiagSymbolDesc> Desc;

    bool IsSymbol() const { return Desc.index() == 1; }
    TDiagKontenerDesc* KontenerDesc() { return std::get_if<TDiagKontenerDesc>(&Desc); }
    TDiagSymbolDesc* SymbolDesc() { return std::get_if<TDiagSymbolDesc>(&Desc); }
};

/// The changes of the chart's life, grouped in steps; there is no undo.
struct TUndoList {
    std::vector<std::unique_ptr<TDiag3Item>> items;
    int Step = 0;
};

/// An element of the chart with the symbols placed on it.
class TDiag3BaseContainer {
public:
    TDiag3BaseContainer(TDiagramZebowy3& chart, TKontenerType kind);

    TDiagramZebowy3& Chart;
    TDiag3DefObj* DefKorzen = nullptr;
    TDiag3DefObj* DefZab = nullptr;
    std::vector<std::unique_ptr<TDiag3SymbZebItem>> Symbole;
    QStringList SelectedPow;
    enum Selection { NotSelected = 0, Whole = 1, Surfaces = 2 };
    int SelState = NotSelected;
    /// Shown by the symbol editor instead of the element.
    TDiag3SymbZebItem* EditedItem = nullptr;
    bool BrakKorony = false, BrakKorzenia = false, PrevBrakKorony = false, PrevBrakKorzenia = false;
    int IdElem = -1;
    bool CzyMleczny = false;
    TKontenerType Rodzaj;
    QString UmscOd, UmscDo;
    bool Upper = false;
    bool CzyDod = false;
    int Lp = 0;
    /// Where the element stands, in the chart's coordinates, and where it stood before the last move.
    int X = 0, Y = 0, PrevX = 0, PrevY = 0;
    QRect DragBounds;

    /// The composed picture: transparent where nothing is drawn.
    const QImage& Picture() const { return picture_; }
    QRect Bounds() const { return {X, Y, picture_.width(), picture_.height()}; }
    /// Teeth only: "16", "16-D" for a supernumerary tooth.
    QString LabelText() const;
    QRect LabelRect() const;

    void Redraw();

    /// Symbols stored before (an id given) skip every check. False, with the user told why, when it is not placed.
    struct SymbolPlacement {
        QStringList surfaces;
        QDateTime entered;
        std::optional<int> x, y;
        int id = -1;
        int multiplicity = -1;
        int lp = -1;
        TSymbItemUmiejscowienia placements;
        bool redraw = true;
    };
    bool AddSymbol(TDZSymAtrybut& attribute, SymbolPlacement placement);
    /// False when the symbol is not on the element.
    bool RemoveSymbol(TDiag3SymbZebItem& symbol, bool redraw = true);
    void MoveSymbol(TDiag3SymbZebItem& symbol, QPoint to);
    bool SymbolAllowed(const TDZSymbolItem& symbol) const;
    void RemoveDisallowedSymbols();
    void SetCrownPresent(bool present);
    void SetToothPresent(bool present);

    void SelectWhole();
    void SelectSurface(const QString& code);
    void Deselect();
    void DeselectSurface(const QString& code);
    bool IsSurfaceSelected(const QString& code) const { return SelectedPow.contains(code); }
    void SelectInRect();

    /// In the element's own coordinates.
    bool HitTest(QPoint point) const;
    TDiag3SymbZebItem* SymbolAtPoint(QPoint point) const;
    std::optional<QString> SurfaceAtPoint(QPoint point) const;

    /// The crown's and root's masks together, in the jaw's version.
    const QImage& Mask() const;
    /// Where the start code stands; none for a code that is no placement.
    std::optional<PlacementPosition> Start() const { return start_; }

private:
    friend class TDiagramZebowy3;
    struct Admission {
        bool ok = false;
        /// The one filling that the user agreed to replace.
        TDiag3SymbZebItem* replacedFilling = nullptr;
    };
    /// The checks and questions of a new symbol, leaving `ignored` out of the collisions and duplicates.
    Admission Admit(const TDZSymAtrybut& attribute, const SymbolPlacement& placement,
                    const TDiag3SymbZebItem* ignored);
    bool Place(TDZSymAtrybut& attribute, SymbolPlacement placement, TDiag3SymbZebItem* replacedFilling);
    void DrawSymbols(QPainter& painter);
    void DrawSymbol(QPainter& painter, const TDiag3SymbZebItem& symbol);
    void DrawMultiToothSymbol(QPainter& painter, const TDiag3SymbZebItem& symbol);
    void DrawSelection(QPainter& painter);
    int SurfaceOutline(const QString& code);
    QPoint DefaultPosition(const TDZSymAtrybut& attribute) const;
    void DeriveMultiplicity(TDiag3SymbZebItem& symbol) const;
    /// Whether the tooth at a column agrees with a multi-tooth symbol's needs.
    bool ToothAgrees(int column, const TDZSymbolItem& symbol) const;

    QImage picture_;
    std::optional<PlacementPosition> start_;
};

/// What an element's context menu offers; `run` is empty for an entry that only holds a submenu.
struct ChartMenuEntry {
    QString caption;
    std::function<void()> run;
    std::vector<ChartMenuEntry> submenu;
};

class TDiagramZebowy3 : public QWidget {
public:
    static constexpr int kWidth = 744, kHeight = 476;

    explicit TDiagramZebowy3(QWidget* parent = nullptr);
    ~TDiagramZebowy3() override;

    // What the host sets.
    /// Kinds 2 (a warning) and 3 (a Yes/No question, 6 being Yes).
    TDiagMessageHandler FDiagPokazWiadomoscHnd;
    std::function<void(TDiagramZebowy3&, TDiag3Item&)> OnNewItem;
    std::function<void()> OnAttrForClickChanged;
    /// A surface outline was made; the host may keep it.
    std::function<void(int definition, const QString& surface, const QImage& picture, bool upper)> OnSavePowBMP;
    /// Half a second after the mouse came to rest on a symbol; hidden four seconds later, or when it leaves.
    std::function<void(TDiagramZebowy3&, const TDiag3SymbZebItem&, QPoint)> OnShowHintWindow;
    std::function<void()> OnHideHintWindow;
    /// Shown on a right click on the background.
    std::function<std::vector<ChartMenuEntry>()> PopupMenu;
    /// Appended to every element's context menu.
    std::function<std::vector<ChartMenuEntry>()> PopupMenuZab;
    /// Asked at the start of each change that the user makes on the chart itself (a drag, a menu entry, a click that
    /// places a symbol); false stops it, as when the host has just put a new version of the chart in its place.
    std::function<bool()> BeforeChange;
    bool AllowChange() const { return !BeforeChange || BeforeChange(); }

    bool KeepAttr = false;
    /// Move mode: teeth and multi-tooth elements can be dragged.
    bool TrybPrzesuw = false;
    QColor FrameFocusedColor = QColor(0, 0, 128), FrameInactiveColor = QColor(192, 192, 192);

    TDZSymAtrybut* AttrForClick() const { return attrForClick_; }
    void SetAttrForClick(TDZSymAtrybut* attribute);
    enum class Mode { Basic = 0, Special = 1 };
    Mode Tryb() const { return tryb_; }
    void SetTryb(Mode mode);
    /// 1 milk, 2 permanent; what new teeth are.
    int TypUzebienia() const { return typUzebienia_; }
    void SetDentition(int kind) { typUzebienia_ = kind; }
    /// An empty code shows every layer; one that is no view raises.
    const QString& Widok() const { return widok_; }
    void SetWidok(const QString& code);
    bool Valid() const { return valid_; }
    void SetValid(bool valid);
    void SetBackgroundImg(const QImage& image);

    int ShowMsg(int kind, const QString& text, int flags = 0) const;

    // Elements.
    std::vector<std::unique_ptr<TDiag3BaseContainer>> Containers;
    struct ElementSpec {
        int id = -1;
        QString from, to;
        TKontenerType kind = TKontenerType::Tooth;
        TDiag3DefObj* crown = nullptr;
        TDiag3DefObj* root = nullptr;
        bool milk = false;
        bool supernumerary = false;
        int lp = -1;
        std::optional<int> x, y;
        bool crownMissing = false, rootMissing = false;
        /// False when symbols follow at once, and the element is drawn after them.
        bool redraw = true;
    };
    TDiag3BaseContainer& AddElement(const ElementSpec& spec);
    void AddTooth(const QString& code, bool supernumerary, bool missing);
    void FillTeeth(bool milk);
    void FillTeethByDentition() { FillTeeth(typUzebienia_ == 1); }
    void ChangeToothType(TDiag3BaseContainer& container, int kind);
    void RemoveElement(TDiag3BaseContainer& container);
    /// At once and without telling the host: before another chart is loaded.
    void ClearContainers();
    TDiag3BaseContainer* FindElement(const QString& from, const QString& to, bool supernumerary,
                                     TKontenerType kind) const;
    TDiag3BaseContainer* FindContainerOfSymbol(const TDiag3SymbZebItem& symbol) const;
    TDiag3BaseContainer* FindContainerById(int id) const;
    /// The tooth elements whose first column is `column` in that jaw.
    std::vector<TDiag3BaseContainer*> TeethAt(int column, bool upper) const;

    // Placing and removing symbols.
    bool AddSymbolToSelection(bool silent);
    bool AddWholeMouthSymbol();
    bool AddElementWithSymbol(const QString& code, std::optional<int> x, std::optional<int> y);
    void ChangeAttribute(TDiag3BaseContainer& container, TDiag3SymbZebItem& symbol, int attribute);
    void DeleteSelected();
    void PurgeRejectedSymbols();

    // Selection.
    void DeselectAll();
    void DeselectAllExcept(const TDiag3BaseContainer* keep);
    int SelectedCount(int state = 0) const;
    int CountSelected(int state, TKontenerType kind) const;
    bool NoneSelected(int state = 0) const { return SelectedCount(state) == 0; }
    struct TDZSelectedContainer {
        TKontenerType Rodzaj;
        QString UmscOd, UmscDo;
        bool Upper, CzyDod;
        QStringList SelectedPow;
    };
    std::vector<TDZSelectedContainer> GetSelection() const;
    void RestoreSelection(const std::vector<TDZSelectedContainer>& selection);
    /// An element was selected: the others are deselected unless Ctrl is held or several are being selected.
    void ElementClicked(TDiag3BaseContainer& container);

    // Telling the host.
    TUndoList Journal;
    void NotifyElement(TDiag3BaseContainer& container, ItemOp op);
    void NotifySymbol(TDiag3BaseContainer& container, TDiag3SymbZebItem& symbol, ItemOp op);
    void NotifyElements(bool onlyNew);
    void EndJournalStep();
    void ClearJournal();

    // Geometry.
    /// For a span of columns, an order number and a jaw; the whole control for column 0.
    QRect GetElementRect(int first, int last, int lp, bool upper) const;
    struct PointPlacement {
        QString code;
        bool upper = false;
    };
    std::optional<PointPlacement> PlacementAtPoint(QPoint point, TRodzajUmiejsc kind, bool milk) const;

    // Pictures.
    void RedrawContainers();
    void RedrawContainersOfKind(TKontenerType kind);
    /// The whole chart as the visit history and the printout show it; the caption at the bottom left.
    QImage PaintToBitmap(const QString& caption = {});
    bool SaveToBitmapFile(const QString& fileName, const QString& caption = {});
    /// The area of the chart that changed since the last paint; empty when nothing did.
    void Invalidate(const QRect& area) { update(area); }

    // The mouse: clicks, the rubber band, dragging and the symbol editor.
    std::vector<ChartMenuEntry> ElementMenu(TDiag3BaseContainer& container, QPoint chartPoint);
    TDiag3BaseContainer* ContainerAt(QPoint chartPoint) const;
    /// Over the background: starts the rubber band, or places a free symbol.
    void BackgroundMouseDown(QPoint point, Qt::MouseButton button);
    void ClickElement(TDiag3BaseContainer& container, QPoint chartPoint, Qt::KeyboardModifiers modifiers);
    void FinishRubberBand(QRect band);
    TDiag3BaseContainer* SymbolEditorContainer() const { return editorContainer_; }
    void OpenSymbolEditor(TDiag3BaseContainer& container, TDiag3SymbZebItem& symbol);
    void CloseSymbolEditor();

    /// The symbol under a point of the chart, for its hint.
    const TDiag3SymbZebItem* SymbolForHint(QPoint chartPoint) const;
    /// Whether a symbol of this code is drawn in the current view and mode.
    bool LayerShown(const TDZWarstwaItem& layer) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class TDiag3BaseContainer;
    void PaintChart(QPainter& painter, const QRect& area, bool focused);
    void BringToFront(TDiag3BaseContainer& container);
    void SendToBack(TDiag3BaseContainer& container);
    void ShowElementMenu(TDiag3BaseContainer& container, QPoint chartPoint);
    void ShowMenu(const std::vector<ChartMenuEntry>& entries, QPoint chartPoint);
    void Hover(QPoint point);
    void HintTick();
    void PlaceMultiToothOverSelection(TDZSymAtrybut& attribute, bool silent, bool& failed);

    TDZSymAtrybut* attrForClick_ = nullptr;
    Mode tryb_ = Mode::Basic;
    int typUzebienia_ = 0;
    QString widok_;
    bool valid_ = true;
    QImage background_;
    /// Bottom first.
    std::vector<TDiag3BaseContainer*> zOrder_;
    bool selectingMany_ = false;

    TDiag3BaseContainer* editorContainer_ = nullptr;
    TDiag3SymbZebItem* editorSymbol_ = nullptr;

    // The mouse.
    struct Drag {
        TDiag3BaseContainer* container = nullptr;
        bool symbol = false;
        QPoint grab;
        QPoint at;
        QPoint start;
    };
    std::optional<Drag> drag_;
    std::optional<QRect> band_;
    QPoint bandStart_;

    QTimer hintTimer_;
    const TDiag3SymbZebItem* pendingHint_ = nullptr;
    const TDiag3SymbZebItem* shownHint_ = nullptr;
    QPoint lastPoint_;
};
