/*
 * Keeps the elements of a dental chart, works out where each one stands and paints them to the
 * widget or to a bitmap. Placement codes become columns and jaws, and GetElementRect turns those
 * into pixels; PlacementAtPoint goes the other way for the mouse. `Containers` owns the elements
 * while `zOrder_` holds plain pointers to the same objects in painting order, so whatever adds or
 * removes an element must change both. Each element carries a picture made by Redraw, and
 * PaintChart only copies it. A change of mode or view therefore needs RedrawContainers, while the
 * frame, the background image and the validity notice need just update().
 */
#include "dental/forms/chart/dental_chart.h"

#include "platform/ui/dialogs/progress.h"
#include "platform/values/error.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPaintEvent>

namespace {

constexpr int kColumnWidth = 45;
constexpr int kRowHeight = 100;
constexpr int kLabelHeight = 14;

/// The few labels of the chart are laid out once: a history draws hundreds of charts.
const QImage& LabelPicture(const QString& text, QSize size)
{
    static QHash<QString, QImage> labels;
    // The lookup inserts a null image for a new text. The reference points into the hash, so a
    // later call with another text may invalidate it: draw with it at once and don't keep it.
    QImage& picture = labels[text];
    // The key is the text alone, so a label asked for in another size is drawn again and replaces
    // the earlier picture.
    if (picture.isNull() || picture.size() != size) {
        picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        QFont font = QApplication::font();
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(QColor(110, 110, 110));
        painter.drawText(picture.rect(), Qt::AlignCenter, text);
    }
    return picture;
}

} // namespace

// Placements keep their order, and an empty list gives an empty string.
QString TDiag3SymbZebItem::PlacementsText() const
{
    QStringList items;
    for (const TSymbItemUmiejscowienie& placement : Umiejscowienia)
        items << (placement.active ? "_" + placement.code : placement.code);
    return items.join(u';');
}

TDiagramZebowy3::TDiagramZebowy3(QWidget* parent) : QWidget(parent)
{
    // The pixel constants in GetElementRect are laid out for exactly this size, so the widget must
    // not be resized by a layout.
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt reports moves only while a button is held, and resting on a symbol
    // would go unnoticed.
    setMouseTracking(true);
    hintTimer_.setSingleShot(true);
    hintTimer_.callOnTimeout([this] { Guarded([this] { HintTick(); }); });
}

TDiagramZebowy3::~TDiagramZebowy3() = default;

// The pointer is stored without taking ownership. The callback runs after the assignment, so it
// can already read the new value through AttrForClick(), and it fires even when the attribute is
// the same as before.
void TDiagramZebowy3::SetAttrForClick(TDZSymAtrybut* attribute)
{
    attrForClick_ = attribute;
    if (OnAttrForClickChanged)
        OnAttrForClickChanged();
}

void TDiagramZebowy3::SetTryb(Mode mode)
{
    if (mode == tryb_)
        return;
    // The selection is dropped while the old mode still applies; the pictures are composed again
    // only after `tryb_` has changed, because LayerShown reads it.
    DeselectAll();
    tryb_ = mode;
    RedrawContainers();
}

void TDiagramZebowy3::SetWidok(const QString& code)
{
    // A blank code is accepted and means no view. An unknown one throws before `widok_` is
    // touched, so the previous view stays in force.
    if (!code.trimmed().isEmpty() && !gDiag3Config().FindViewByKod(code))
        throw Error("Nieprawidłowy widok !");
    widok_ = code.trimmed().isEmpty() ? QString() : code;
    RedrawContainers();
}

void TDiagramZebowy3::SetValid(bool valid)
{
    if (valid == valid_)
        return;
    valid_ = valid;
    // The notice is drawn by PaintChart and is not part of the element pictures, so a repaint is
    // enough.
    update();
}

void TDiagramZebowy3::SetBackgroundImg(const QImage& image)
{
    background_ = image;
    update();
}

int TDiagramZebowy3::ShowMsg(int kind, const QString& text, int flags) const
{
    return ShowDiagMessage(FDiagPokazWiadomoscHnd, kind, text, flags);
}

// Only the mode decides here: TrybPodst counts in Basic mode and TrybSpec in Special mode, and
// `widok_` is not consulted.
bool TDiagramZebowy3::LayerShown(const TDZWarstwaItem& layer) const
{
    return tryb_ == Mode::Basic ? layer.TrybPodst : layer.TrybSpec;
}

// Geometry

QRect TDiagramZebowy3::GetElementRect(int first, int last, int lp, bool upper) const
{
    // Column 0 stands for the whole mouth and has no cell in the grid.
    if (first == 0)
        return rect();
    // Columns are 45 pixels wide after a margin of 12: column 1 covers x 12 to 56, and column 16
    // covers 687 to 731, which leaves 12 of the 744 pixels on the right.
    const int left = kColumnWidth * first - 33;
    const int right = kColumnWidth * last + 12;
    // An element goes to the outer row when a tooth with a lower Lp starts in the same column and
    // jaw. An element already in the list never counts against itself, since its own Lp is not
    // lower.
    bool outer = false;
    for (const auto& container : Containers) {
        if (container->Rodzaj != TKontenerType::Tooth || container->Lp >= lp)
            continue;
        const std::optional<PlacementPosition> at = container->Start();
        outer = outer || (at && at->firstColumn == first && at->upper == upper);
    }
    // The inner rows lie next to the horizontal middle at 238: upper 124 to 223, lower 252 to 351.
    // The outer rows are 10 to 109 and 366 to 465, mirrored about that middle.
    const int top = upper ? (outer ? 10 : 124) : (outer ? 366 : 252);
    // QRect built from two points includes both of them, hence the -1 on each side; a single
    // column gives 45 by 100 pixels.
    return QRect(QPoint(left, top), QPoint(right - 1, top + kRowHeight - 1));
}

std::optional<TDiagramZebowy3::PointPlacement> TDiagramZebowy3::PlacementAtPoint(QPoint point, TRodzajUmiejsc kind,
                                                                                  bool milk) const
{
    const bool upper = point.y() < height() / 2;
    // The inverse of the left edge in GetElementRect: x 12 gives 45 / 45 = 1, x 56 gives 89 / 45 =
    // 1 and x 57 gives 2. The left margin yields 0 and the right one 17, and PlacementCode decides
    // whether such a column is valid.
    const int column = (point.x() + 33) / kColumnWidth;
    const PlacementOfColumn placement = PlacementCode(column, upper, kind, milk);
    if (!placement.valid)
        return std::nullopt;
    return PointPlacement{placement.code, upper};
}

// Elements

TDiag3BaseContainer& TDiagramZebowy3::AddElement(const ElementSpec& spec)
{
    const QString from = spec.from.trimmed();
    QString to = spec.to.trimmed();
    // A missing end code means that the element ends where it starts. For a multi-tooth or
    // whole-mouth element that would hide an incomplete span, so it is refused instead.
    if (to.isEmpty()) {
        if (spec.kind == TKontenerType::MultiTooth || spec.kind == TKontenerType::WholeMouth)
            throw Error("Nieprawidłowe umiejscownienie końcowe dla elementu!");
        to = from;
    }
    if (from.isEmpty())
        throw Error("Nie można dodać elementu diagramu bez przypisanego umiejscowienia!");
    const PlacementPosition start = RequirePlacementPosition(from);
    const PlacementPosition end = RequirePlacementPosition(to);

    int lp = spec.lp;
    // -1 asks for the next free order number. With a tooth of Lp 0 already in the column the new
    // one gets 1, and GetElementRect then puts it in the outer row. Elements that are not teeth
    // get 0.
    if (lp == -1) {
        lp = 0;
        if (spec.kind == TKontenerType::Tooth)
            for (const TDiag3BaseContainer* tooth : TeethAt(start.firstColumn, end.upper))
                lp = std::max(lp, tooth->Lp + 1);
    }
    const QRect area = GetElementRect(start.firstColumn, end.lastColumn, lp, end.upper);

    // The object lives on the heap, so `container` and the pointer in `zOrder_` stay valid when
    // ownership moves into `Containers` and when that vector grows.
    auto owned = std::make_unique<TDiag3BaseContainer>(*this, spec.kind);
    TDiag3BaseContainer& container = *owned;
    container.IdElem = spec.id;
    container.UmscOd = from;
    container.UmscDo = to;
    container.start_ = start;
    // The jaw comes from the end code, as it does for the area above, while `start_` keeps the
    // position of the start code.
    container.Upper = end.upper;
    container.CzyMleczny = spec.milk;
    container.CzyDod = spec.supernumerary;
    container.Lp = lp;
    container.DefZab = spec.crown;
    container.DefKorzen = spec.root;
    // Present and previous flags start out equal, so a new element does not look as if its crown
    // or root had just changed.
    container.BrakKorony = container.PrevBrakKorony = spec.crownMissing;
    container.BrakKorzenia = container.PrevBrakKorzenia = spec.rootMissing;
    // A given position replaces only the coordinates; the picture's size and the drag bounds still
    // follow from the placement codes.
    container.X = spec.x.value_or(area.left());
    container.Y = spec.y.value_or(area.top());
    // A free element gets no picture here, so its Bounds() are empty until one is set.
    if (spec.kind != TKontenerType::Free)
        container.picture_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);

    const QRect startArea = GetElementRect(start.firstColumn, start.lastColumn, lp, end.upper);
    const QRect endArea = GetElementRect(end.firstColumn, end.lastColumn, lp, end.upper);
    int top = 0, bottom = height();
    // An element of one jaw may not be dragged over the middle: an upper one is kept to y 0 to
    // 237, a lower one to 238 to 475. Column 0 keeps the full height.
    if (start.firstColumn != 0)
        (end.upper ? bottom : top) = height() / 2;
    container.DragBounds = QRect(QPoint(startArea.left(), top), QPoint(endArea.right(), bottom - 1));

    Containers.push_back(std::move(owned));
    zOrder_.push_back(&container);
    // Drawing comes last, when the fields are filled in and the element is in both lists.
    if (spec.redraw)
        container.Redraw();
    return container;
}

// The pointers are borrowed from `Containers` and become invalid when their element is removed.
// Teeth come in the order in which they were added, not by Lp.
std::vector<TDiag3BaseContainer*> TDiagramZebowy3::TeethAt(int column, bool upper) const
{
    std::vector<TDiag3BaseContainer*> teeth;
    for (const auto& container : Containers) {
        if (container->Rodzaj != TKontenerType::Tooth)
            continue;
        const std::optional<PlacementPosition> at = container->Start();
        if (at && at->firstColumn == column && at->upper == upper)
            teeth.push_back(container.get());
    }
    return teeth;
}

void TDiagramZebowy3::AddTooth(const QString& code, bool supernumerary, bool missing)
{
    // The supernumerary flag is part of the match, so an ordinary and a supernumerary tooth may
    // share one code, but two of the same sort may not.
    if (FindElement(code, code, supernumerary, TKontenerType::Tooth)) {
        ShowMsg(2, "Istnieje już ząb o podanej lokalizacji!\r\nNie można dodać zęba do diagramu.");
        return;
    }
    const bool milk = IsMilkPlacement(code);
    const Diag3Configuration& configuration = gDiag3Config();
    AddElement({.from = code,
                .to = code,
                .kind = TKontenerType::Tooth,
                .crown = configuration.FindToothDef(code, milk),
                .root = configuration.FindRootDef(code, milk),
                .milk = milk,
                .supernumerary = supernumerary,
                .crownMissing = missing,
                .rootMissing = missing});
    EndJournalStep();
}

void TDiagramZebowy3::FillTeeth(bool milk)
{
    const bool progress = isVisible();
    // 32 is 16 columns in two jaws. Columns without a valid code are skipped without a step, so
    // the count can end below it.
    if (progress)
        ShowProgress("Trwa incjowanie diagramu...", 32);
    const Diag3Configuration& configuration = gDiag3Config();
    try {
        for (const bool upper : {true, false})
            for (int column = 1; column <= 16; ++column) {
                const PlacementOfColumn tooth = PlacementCode(column, upper, TRodzajUmiejsc::Tooth, milk);
                if (!tooth.valid)
                    continue;
                AddElement({.from = tooth.code,
                            .to = tooth.code,
                            .crown = configuration.FindToothDef(tooth.code, milk),
                            .root = configuration.FindRootDef(tooth.code, milk),
                            .milk = milk});
                if (progress)
                    StepProgress();
            }
    } catch (...) {
        // The progress display must be closed on failure too; the error then goes on to the
        // caller, and the teeth added so far stay.
        if (progress)
            HideProgress();
        throw;
    }
    if (progress)
        HideProgress();
    // Filling the chart is its starting state, so the journal begins empty after it.
    ClearJournal();
}

void TDiagramZebowy3::ChangeToothType(TDiag3BaseContainer& container, int kind)
{
    const std::optional<PlacementPosition> at = container.Start();
    if (container.Rodzaj != TKontenerType::Tooth || !at)
        return;
    // RemoveElement destroys the container, so its position and order number are copied first and
    // `container` must not be used afterwards.
    const int lp = container.Lp;
    RemoveElement(container);
    const bool milk = kind == 1;
    // The new code is looked up by column and jaw, because the same place has another code in the
    // other dentition. If that dentition has no tooth there, the element is simply gone.
    const PlacementOfColumn code = PlacementCode(at->firstColumn, at->upper, TRodzajUmiejsc::Tooth, milk);
    if (!code.valid)
        return;
    // The wanted tooth already stands in this column, so none is added. What may be left to do is
    // to close the gap if the removed tooth was the inner one.
    if (FindElement(code.code, code.code, false, TKontenerType::Tooth)) {
        std::vector<TDiag3BaseContainer*> teeth = TeethAt(at->firstColumn, at->upper);
        for (const TDiag3BaseContainer* tooth : teeth)
            if (tooth->Lp < lp)
                return;
        TDiag3BaseContainer* lowest = nullptr;
        for (TDiag3BaseContainer* tooth : teeth)
            if (!lowest || tooth->Lp < lowest->Lp)
                lowest = tooth;
        if (!lowest)
            return;
        // With no lower tooth left, GetElementRect returns the inner row. If Lp 0 was removed and
        // Lp 1 remains in the upper jaw, the latter moves to y 124 and keeps its Lp of 1.
        const QRect area = GetElementRect(at->firstColumn, at->lastColumn, lowest->Lp, at->upper);
        // The old position has to be saved before the new one is set, so that the notification
        // below can carry both.
        lowest->PrevX = lowest->X;
        lowest->PrevY = lowest->Y;
        lowest->X = area.left();
        lowest->Y = area.top();
        lowest->Redraw();
        NotifyElement(*lowest, ItemOp::ElementChanged);
        return;
    }
    const Diag3Configuration& configuration = gDiag3Config();
    // Passing the old order number puts the replacement in the place of the removed tooth instead
    // of after the others in the column.
    AddElement({.from = code.code,
                .to = code.code,
                .crown = configuration.FindToothDef(code.code, milk),
                .root = configuration.FindRootDef(code.code, milk),
                .milk = milk,
                .lp = lp});
    NotifyElements(true);
}

void TDiagramZebowy3::RemoveElement(TDiag3BaseContainer& container)
{
    // The editor points at this element and one of its symbols, so it has to close before they are
    // destroyed.
    if (editorContainer_ == &container)
        CloseSymbolEditor();
    // The loop ends only because RemoveSymbol takes the symbol out of `Symbole`. Redrawing is
    // turned off as the picture is about to go anyway.
    while (!container.Symbole.empty())
        container.RemoveSymbol(*container.Symbole.back(), false);
    // The host is told while the element still exists, after its symbols have been taken off.
    NotifyElement(container, ItemOp::ElementRemoved);
    // The area is taken before the element is destroyed and includes the label, which may lie
    // outside the picture.
    const QRect area = container.Bounds().united(container.LabelRect());
    std::erase(zOrder_, &container);
    std::erase_if(Containers, [&](const auto& owned) { return owned.get() == &container; });
    update(area);
}

void TDiagramZebowy3::ClearContainers()
{
    // The editor closes while its element is still alive, and the plain pointers go before the
    // objects they point to.
    CloseSymbolEditor();
    zOrder_.clear();
    Containers.clear();
    update();
}

// Codes are compared exactly, and AddElement stores them trimmed, so pass them without surrounding
// blanks.
TDiag3BaseContainer* TDiagramZebowy3::FindElement(const QString& from, const QString& to, bool supernumerary,
                                                  TKontenerType kind) const
{
    for (const auto& container : Containers)
        if (container->UmscOd == from && container->UmscDo == to && container->CzyDod == supernumerary &&
            container->Rodzaj == kind)
            return container.get();
    return nullptr;
}

// The symbol is matched by address, so a copy, such as the one in a TDiagSymbolDesc, is not found.
TDiag3BaseContainer* TDiagramZebowy3::FindContainerOfSymbol(const TDiag3SymbZebItem& symbol) const
{
    for (const auto& container : Containers)
        for (const auto& placed : container->Symbole)
            if (placed.get() == &symbol)
                return container.get();
    return nullptr;
}

// Elements without an id hold -1, so asking for -1 returns the first of those rather than nothing.
TDiag3BaseContainer* TDiagramZebowy3::FindContainerById(int id) const
{
    for (const auto& container : Containers)
        if (container->IdElem == id)
            return container.get();
    return nullptr;
}

// The end of `zOrder_` is painted last and so lies on top. `Containers` keeps its order, which the
// Find methods depend on for their first match.
void TDiagramZebowy3::BringToFront(TDiag3BaseContainer& container)
{
    std::erase(zOrder_, &container);
    zOrder_.push_back(&container);
    update(container.Bounds());
}

void TDiagramZebowy3::SendToBack(TDiag3BaseContainer& container)
{
    std::erase(zOrder_, &container);
    zOrder_.insert(zOrder_.begin(), &container);
    update(container.Bounds());
}

// Pictures

void TDiagramZebowy3::RedrawContainers()
{
    for (const auto& container : Containers)
        container->Redraw();
}

void TDiagramZebowy3::RedrawContainersOfKind(TKontenerType kind)
{
    for (const auto& container : Containers)
        if (container->Rodzaj == kind)
            container->Redraw();
}

// Later steps cover earlier ones: background, notice, frame, middle lines, elements, edited
// symbol, rubber band. `area` limits the white fill and which elements are drawn; the remaining
// parts are drawn in full each time.
void TDiagramZebowy3::PaintChart(QPainter& painter, const QRect& area, bool focused)
{
    painter.fillRect(area, Qt::white);
    if (!background_.isNull())
        painter.drawImage(rect(), background_);
    if (!valid_) {
        QFont font("Arial", 10);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::red);
        painter.drawText(QRect(0, 1, width() - 5, 20), Qt::AlignRight | Qt::AlignTop,
                         "diagram został oznaczony jako nieprawidłowy");
    }
    painter.setPen(focused ? FrameFocusedColor : FrameInactiveColor);
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is made
    // one smaller to keep them within the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QPen cross(QColor(192, 192, 192));
    cross.setStyle(Qt::DotLine);
    painter.setPen(cross);
    painter.drawLine(width() / 2, 4, width() / 2, height() - 4);
    painter.drawLine(4, height() / 2, width() - 4, height() / 2);

    // Each label follows its own element's picture, so an element higher up can cover the label of
    // one below. The two are tested apart because a label may need painting when its picture does
    // not.
    for (const TDiag3BaseContainer* container : zOrder_) {
        if (container->Bounds().intersects(area))
            painter.drawImage(container->X, container->Y, container->Picture());
        const QRect label = container->LabelRect();
        if (!label.isEmpty() && label.intersects(area))
            painter.drawImage(label.topLeft(), LabelPicture(container->LabelText(), label.size()));
    }
    // The edited symbol is drawn above every element, wherever its own element lies in the order.
    if (editorContainer_ && editorSymbol_) {
        const TDiag3BaseContainer& container = *editorContainer_;
        const int index = editorSymbol_->Attr->Single(container.Upper);
        // A negative index means that there is no single picture for this jaw, and nothing is
        // drawn.
        if (index >= 0) {
            const QImage& image = gDiag3ImageList().Drawable(index);
            // During a symbol drag the picture follows the drag position. Otherwise the symbol's
            // offset is added to its element's corner: an element at 12, 124 with a symbol at 5,
            // 10 puts it at 17, 134.
            const QPoint at = drag_ && drag_->symbol ? drag_->at : QPoint(container.X + editorSymbol_->X,
                                                                            container.Y + editorSymbol_->Y);
            painter.drawImage(at, image);
            painter.setPen(QColor(kSelectionBlue));
            painter.drawRect(QRect(at, image.size()).adjusted(0, 0, -1, -1));
        }
    }
    if (band_) {
        painter.setPen(Qt::red);
        painter.setBrush(Qt::NoBrush);
        // Dragging up or to the left gives a rectangle of negative size, which normalized() turns
        // round.
        painter.drawRect(band_->normalized());
    }
}

void TDiagramZebowy3::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    PaintChart(painter, event->rect(), hasFocus());
}

QImage TDiagramZebowy3::PaintToBitmap(const QString& caption)
{
    // The new image has undefined pixels; PaintChart is given the whole rectangle, so its white
    // fill covers them all.
    QImage bitmap(size(), QImage::Format_RGB32);
    QPainter painter(&bitmap);
    // The frame is drawn as unfocused, so the picture does not depend on where the focus happens
    // to be.
    PaintChart(painter, rect(), false);
    if (!caption.isEmpty()) {
        QFont font("Courier New");
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int textHeight = painter.fontMetrics().height();
        painter.drawText(QRect(2, height() - textHeight - 2, width() - 4, textHeight), Qt::AlignLeft, caption);
    }
    return bitmap;
}

// False when the image could not be written.
bool TDiagramZebowy3::SaveToBitmapFile(const QString& fileName, const QString& caption)
{
    return PaintToBitmap(caption).save(fileName, "BMP");
}

void TDiagramZebowy3::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The frame's colour depends on the focus, so gaining or losing it needs a repaint.
    update();
}

void TDiagramZebowy3::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
