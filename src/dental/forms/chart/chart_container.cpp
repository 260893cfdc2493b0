/*
 * Draws one element of the dental chart into its own picture, answers what lies under a point of
 * it, and keeps its symbols and selection. Changes follow one path: the state is altered, the
 * chart is notified, and Redraw() rebuilds the picture and asks the chart to repaint the area. Hit
 * tests read that picture, the symbols' images or a colour mask in which a colour stands for a
 * tooth surface. AddSymbol() first asks Admit(), which changes nothing in the element, and then
 * Place(), which does. The flags for a missing crown or root steer drawing, selection and which
 * symbols may stay.
 */
#include "dental/forms/chart/dental_chart.h"

#include "platform/values/error.h"

#include <QPainter>

#include <map>
#include <queue>

namespace {

using Picture = TDiag3DefObj::Picture;

// A negative index stands for "no picture" and draws nothing, so callers can pass the result of a
// lookup without testing it.
void DrawPicture(QPainter& painter, int index, QPoint at = {})
{
    if (index >= 0)
        painter.drawImage(at, gDiag3ImageList().Drawable(index));
}

// A missing definition gives -1, which DrawPicture() skips; a tooth without a root definition
// therefore needs no special case.
int DefPicture(const TDiag3DefObj* definition, Picture picture, bool upper)
{
    return definition ? definition->PictureOf(picture, upper) : -1;
}

/// y 43 of an upper tooth and y 57 of a lower one divide crown and root; the crown faces the middle of the chart.
int AnchoredY(TDZVAlign anchor, bool upper, int h)
{
    // Upper and lower teeth are mirror images, so "top" of the crown means its biting edge. For a
    // picture 20 high, CrownTop gives y 80 in an upper tooth, ending at 100, and y 0 in a lower
    // one; CrownBottom gives 43 and 37, both touching the dividing line.
    switch (anchor) {
    case TDZVAlign::Tooth:
        return upper ? 43 - h / 2 : 57 - h / 2;
    case TDZVAlign::CrownTop:
        return upper ? 100 - h : 0;
    case TDZVAlign::CrownMiddle:
        return upper ? 72 - h / 2 : 28 - h / 2;
    case TDZVAlign::CrownBottom:
        return upper ? 43 : 57 - h;
    case TDZVAlign::RootTop:
        return upper ? 43 - h : 57;
    case TDZVAlign::RootMiddle:
        return upper ? 21 - h / 2 : 79 - h / 2;
    case TDZVAlign::RootBottom:
        return upper ? 0 : 100 - h;
    default:
        return 0;
    }
}

// For a picture 15 wide in an element 45 wide, Centre gives x 15 and Right gives x 30; other
// alignments use the offset.
int AnchoredX(TDZHAlign anchor, int width, int w, int offset = 0)
{
    return anchor == TDZHAlign::Centre ? (width - w) / 2 : anchor == TDZHAlign::Right ? width - w : offset;
}

// For a missing picture this is Qt's default size, whose width and height are both -1, not zero.
QSize PictureSize(int index)
{
    return index < 0 ? QSize() : gDiag3ImageList().GetImage(index).size();
}

// A point outside the image reads as 0, which has no alpha and so counts as transparent in
// HitTest().
QRgb PixelAt(const QImage& image, QPoint point)
{
    return image.valid(point) ? image.pixel(point) : 0;
}

// The range test has to come first, because QImage::pixel() needs a point inside the image.
bool Opaque(int index, QPoint point)
{
    if (index < 0)
        return false;
    const QImage& image = gDiag3ImageList().Drawable(index);
    return image.valid(point) && qAlpha(image.pixel(point)) != 0;
}

} // namespace

TDiag3BaseContainer::TDiag3BaseContainer(TDiagramZebowy3& chart, TKontenerType kind) : Chart(chart), Rodzaj(kind) {}

QString TDiag3BaseContainer::LabelText() const
{
    return CzyDod ? UmscOd + "-D" : UmscOd;
}

// The label is a strip 14 high on the side facing the middle of the chart: under an upper tooth,
// above a lower one. Other kinds get an empty rectangle, which leaves the bounds unchanged when
// Redraw() unites the two.
QRect TDiag3BaseContainer::LabelRect() const
{
    if (Rodzaj != TKontenerType::Tooth)
        return {};
    const int width = picture_.width();
    return Upper ? QRect(X, Y + picture_.height(), width, 14) : QRect(X, Y - 14, width, 14);
}

const QImage& TDiag3BaseContainer::Mask() const
{
    // Made once for each pair of definitions and jaw: every click asks for it.
    static std::map<std::tuple<const void*, const void*, bool, int, int>, QImage> masks;
    // The key holds the addresses of the definitions, not their contents, so a mask stays as first
    // drawn for as long as the program runs. References into a std::map survive later insertions,
    // which is why one can be returned.
    QImage& mask = masks[{DefZab, DefKorzen, Upper, picture_.width(), picture_.height()}];
    if (mask.isNull()) {
        mask = QImage(picture_.size(), QImage::Format_RGB32);
        // Pixels that neither mask picture covers keep this colour, and SurfaceAtPoint() takes it
        // to mean "no surface".
        mask.fill(kTransparentOlive);
        QPainter painter(&mask);
        DrawPicture(painter, DefPicture(DefZab, Picture::Mask, Upper));
        DrawPicture(painter, DefPicture(DefKorzen, Picture::Mask, Upper));
    }
    return mask;
}

// Drawing

void TDiag3BaseContainer::Redraw()
{
    // Taken before the picture changes: a free element can get a picture of another size, and the
    // area it leaves has to be repainted as well.
    const QRect before = Bounds().united(LabelRect());
    if (Rodzaj == TKontenerType::Free) {
        // The picture of its one symbol.
        const int index = Symbole.empty() ? -1 : Symbole.front()->Attr->Single(Upper);
        picture_ = index < 0 ? QImage(15, 10, QImage::Format_ARGB32_Premultiplied)
                             : gDiag3ImageList().Drawable(index).copy();
        if (index < 0)
            picture_.fill(Qt::transparent);
    } else {
        picture_.fill(Qt::transparent);
        QPainter painter(&picture_);
        if (Rodzaj == TKontenerType::Tooth) {
            if (BrakKorony)
                DrawPicture(painter, DefPicture(DefZab, Picture::Missing, Upper));
            else {
                DrawPicture(painter, DefPicture(DefZab, Picture::Main, Upper));
                if (Chart.Tryb() == TDiagramZebowy3::Mode::Basic)
                    DrawPicture(painter, DefPicture(DefZab, Picture::Grid, Upper));
            }
            if (BrakKorzenia)
                DrawPicture(painter, DefPicture(DefKorzen, Picture::Missing, Upper));
            else {
                DrawPicture(painter, DefPicture(DefKorzen, Picture::Main, Upper));
                DrawPicture(painter, DefPicture(DefKorzen, Picture::Grid, Upper));
            }
        }
        // Symbols go over the tooth and the selection over the symbols, so an outline is not
        // hidden by what was placed on the tooth.
        DrawSymbols(painter);
        DrawSelection(painter);
    }
    Chart.update(before.united(Bounds().united(LabelRect())));
}

void TDiag3BaseContainer::DrawSymbols(QPainter& painter)
{
    const Diag3Configuration& configuration = gDiag3Config();
    // No view chosen, or a code that the configuration does not know, gives null, and then the
    // layers are not filtered by view.
    const TDZWidokItem* view = Chart.Widok().isEmpty() ? nullptr : configuration.FindViewByKod(Chart.Widok());
    // The order of the layers decides what lies on top; within a layer it is the order of Symbole.
    // SymbolAtPoint() walks both backwards, so a change of order here has to be made there too.
    for (const TDZWarstwaItem& layer : configuration.layers) {
        if ((view && !view->HasLayer(layer.Kod)) || !Chart.LayerShown(layer))
            continue;
        for (const auto& symbol : Symbole) {
            if (!layer.HasSymbol(symbol->Symbol().Kod))
                continue;
            switch (Rodzaj) {
            case TKontenerType::Tooth:
            case TKontenerType::WholeMouth:
                // The symbol being edited is left out because the chart's symbol editor lies over
                // the element; drawn here too, it would stay behind at its old place during a
                // drag.
                if (symbol.get() != EditedItem)
                    DrawSymbol(painter, *symbol);
                break;
            case TKontenerType::MultiTooth:
                DrawMultiToothSymbol(painter, *symbol);
                break;
            // Redraw() has already made the symbol's picture the element's own and does not come
            // here for this kind.
            case TKontenerType::Free:
                break;
            }
        }
    }
}

void TDiag3BaseContainer::DrawSymbol(QPainter& painter, const TDiag3SymbZebItem& symbol)
{
    const TDZSymAtrybut& attribute = *symbol.Attr;
    // Other symbols are pictures at their own position. A filling has no position of its own: it
    // colours those pixels of the mask that belong to its surfaces.
    if (!IsFillingSymbol(symbol.Symbol())) {
        DrawPicture(painter, attribute.Single(Upper), QPoint(symbol.X, symbol.Y));
        return;
    }
    const TDZPowMsk& masks = gDiag3Config().masks;
    std::vector<QRgb> colours;
    // Colours are compared without their alpha byte. A surface for which the masks have no colour
    // is passed over and leaves no trace in the picture.
    for (const QString& surface : symbol.Pow)
        if (const std::optional<QRgb> colour = masks.GetColour(surface))
            colours.push_back(*colour & 0xFFFFFF);
    const QImage& mask = Mask();
    const QImage* pattern = attribute.ObrazIdx >= 0 ? &gDiag3ImageList().GetImage(attribute.ObrazIdx) : nullptr;
    const QRgb paint = attribute.Kolor.rgba();
    QImage filling(mask.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y) {
        // Reading and writing whole rows as QRgb works because both images have 32 bits per pixel;
        // another format for either would break the casts.
        const auto* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(filling.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const bool covered = std::find(colours.begin(), colours.end(), in[x] & 0xFFFFFF) != colours.end();
            // The pattern is repeated over the tooth: with one 8 wide, x 19 takes its column 3.
            // Its pixels are made fully opaque, while uncovered ones stay transparent.
            out[x] = !covered ? 0 : pattern ? pattern->pixel(x % pattern->width(), y % pattern->height()) | 0xFF000000
                                            : paint;
        }
    }
    painter.drawImage(0, 0, filling);
}

bool TDiag3BaseContainer::ToothAgrees(int column, const TDZSymbolItem& symbol) const
{
    const auto tooth = [&](bool milk) -> const TDiag3BaseContainer* {
        const PlacementOfColumn code = PlacementCode(column, Upper, TRodzajUmiejsc::Tooth, milk);
        return Chart.FindElement(code.code, code.code, false, TKontenerType::Tooth);
    };
    // The tooth that is not a milk tooth is looked for first, and the milk tooth is the fallback
    // for the same column.
    const TDiag3BaseContainer* found = tooth(false);
    if (!found)
        found = tooth(true);
    // No tooth at all counts as one without crown and root. It therefore fails a symbol that
    // requires a crown, but passes one that is blocked by a crown.
    const bool crown = found && !found->BrakKorony;
    const bool root = found && !found->BrakKorzenia;
    return !((symbol.WymKorona && !crown) || (symbol.WymKorzen && !root) || (symbol.BlokKorona && crown) ||
             (symbol.BlokKorzen && root));
}

void TDiag3BaseContainer::DrawMultiToothSymbol(QPainter& painter, const TDiag3SymbZebItem& placed)
{
    const TDZSymbolItem& symbol = placed.Symbol();
    const TDZSymAtrybut::Images& images = placed.Attr->BuildImages();
    // The upper jaw has its own set of pictures, so the choice is made once here and the
    // algorithms below need not know the jaw.
    const int single = Upper ? images.ImgPojSzcz : images.ImgPojId;
    const int mirrored = Upper ? images.ImgPojSzczLustro : images.ImgPojIdLustro;
    const int multi = Upper ? images.ImgWielSzcz : images.ImgWielId;
    const auto draw = [&](int index, int x, bool rightAligned = false) {
        if (index < 0)
            return;
        const QSize size = PictureSize(index);
        DrawPicture(painter, index,
                    QPoint(rightAligned ? picture_.width() - size.width() : x,
                           AnchoredY(symbol.VAlign, Upper, size.height())));
    };
    const std::optional<PlacementPosition> start = GetPlacementPosition(UmscOd);
    const std::optional<PlacementPosition> end = GetPlacementPosition(UmscDo);
    // Without both ends there is no first column to measure from, so nothing is drawn.
    if (!start || !end)
        return;
    switch (symbol.Algorytm) {
    case TAlgorytm::Span:
        draw(single, 0);
        draw(mirrored, 0, true);
        // Columns are 45 apart. A span from column 3 to column 6 has its end pictures at the left
        // and right edges and asks about k 1 and 2, which are columns 4 and 5 at x 45 and 90.
        for (int k = 1; k <= end->lastColumn - start->firstColumn - 1; ++k)
            if (ToothAgrees(start->firstColumn + k, symbol))
                draw(multi, 45 * k);
        break;
    case TAlgorytm::MissingCrowns:
        // Measured from the element's own first column, as the other algorithms are.
        for (const TSymbItemUmiejscowienie& placement : placed.Umiejscowienia)
            if (const std::optional<PlacementPosition> at = GetPlacementPosition(placement.code))
                draw(placement.active ? single : multi, 45 * (at->firstColumn - start->firstColumn));
        break;
    case TAlgorytm::HealthyTeeth:
    case TAlgorytm::HealthyTeethByEight:
        for (const TSymbItemUmiejscowienie& placement : placed.Umiejscowienia)
            if (const std::optional<PlacementPosition> at = GetPlacementPosition(placement.code))
                if (placement.active && ToothAgrees(at->firstColumn, symbol))
                    draw(single, 45 * (at->firstColumn - start->firstColumn));
        break;
    }
}

int TDiag3BaseContainer::SurfaceOutline(const QString& code)
{
    // A surface that both definitions list is the crown's, and so is its outline.
    TDiag3DefObj* owner = DefZab && DefZab->Powierzchnie.contains(code) ? DefZab
                          : DefKorzen && DefKorzen->Powierzchnie.contains(code) ? DefKorzen
                                                                                : nullptr;
    if (!owner)
        return -1;
    TDiag3DefObjPowItem& item = *owner->GetItemPow(code);
    // The outline is made on first use and its index kept in the definition's surface item, so
    // other teeth with the same definition reuse it.
    if (item.KonturIdx < 0) {
        const std::optional<QRgb> colour = gDiag3Config().masks.GetColour(code);
        if (!colour)
            return -1;
        // The lower jaw's outline; the upper one is its mirror.
        TDiag3BaseContainer lowerTwin(Chart, Rodzaj);
        // Mask() depends on the two definitions, the jaw and the picture size, so this temporary
        // element needs nothing else.
        lowerTwin.DefZab = DefZab;
        lowerTwin.DefKorzen = DefKorzen;
        lowerTwin.picture_ = QImage(picture_.size(), QImage::Format_ARGB32_Premultiplied);
        QImage mask = lowerTwin.Mask().copy();
        const QRgb surface = *colour & 0xFFFFFF;
        const auto isSurface = [&](int x, int y) { return (mask.pixel(x, y) & 0xFFFFFF) == surface; };
        // Everything outside the surface becomes olive: a fill from the corner up to the surface's border.
        std::vector<bool> outside(mask.width() * mask.height());
        std::queue<QPoint> pending;
        // The fill moves in four directions and stops at the surface. A hole enclosed by the
        // surface is not reached, so it stays unmarked and gets no line.
        pending.push({0, 0});
        while (!pending.empty()) {
            const QPoint p = pending.front();
            pending.pop();
            // The range test has to stand first: the index into outside and the pixel read are
            // both valid only inside the mask.
            if (!mask.valid(p) || outside[p.y() * mask.width() + p.x()] || isSurface(p.x(), p.y()))
                continue;
            outside[p.y() * mask.width() + p.x()] = true;
            pending.push({p.x() + 1, p.y()});
            pending.push({p.x() - 1, p.y()});
            pending.push({p.x(), p.y() + 1});
            pending.push({p.x(), p.y() - 1});
        }
        QImage outline(mask.size(), QImage::Format_RGB32);
        outline.fill(kTransparentOlive);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                if (!outside[y * mask.width() + x])
                    continue;
                bool touches = false;
                // All eight neighbours are tried, corners too, so the line is closed on slanted
                // borders. It runs one pixel outside the surface and does not cover it.
                for (int dy = -1; dy <= 1 && !touches; ++dy)
                    for (int dx = -1; dx <= 1 && !touches; ++dx)
                        touches = mask.valid(x + dx, y + dy) && isSurface(x + dx, y + dy);
                if (touches)
                    outline.setPixel(x, y, kSelectionBlue);
            }
        item.KonturIdx = gDiag3ImageList().AddImage(outline);
        item.KonturSzczIdx = gDiag3ImageList().AddImage(FlipVertical(outline));
        if (Chart.OnSavePowBMP) {
            Chart.OnSavePowBMP(owner->IdDef, code, outline, false);
            Chart.OnSavePowBMP(owner->IdDef, code, gDiag3ImageList().GetImage(item.KonturSzczIdx), true);
        }
    }
    // Serves an item that already had a lower outline but no upper one; after the block above both
    // indexes are set.
    if (Upper && item.KonturSzczIdx < 0)
        item.KonturSzczIdx = gDiag3ImageList().AddImage(FlipVertical(gDiag3ImageList().GetImage(item.KonturIdx)));
    return Upper ? item.KonturSzczIdx : item.KonturIdx;
}

void TDiag3BaseContainer::DrawSelection(QPainter& painter)
{
    if (SelState == Whole) {
        if (Rodzaj == TKontenerType::Tooth) {
            DrawPicture(painter, DefPicture(DefZab, Picture::Outline, Upper));
            DrawPicture(painter, DefPicture(DefKorzen, Picture::Outline, Upper));
        } else {
            painter.setPen(QColor(kSelectionBlue));
            painter.setBrush(Qt::NoBrush);
            // drawRect() with a one-pixel pen reaches one pixel past the rectangle's width and
            // height, so without this the right and bottom lines would fall outside the picture.
            painter.drawRect(picture_.rect().adjusted(0, 0, -1, -1));
        }
        return;
    }
    if (SelState != Surfaces)
        return;
    for (const QString& code : SelectedPow) {
        // The crown wins when both definitions list the code, as in SurfaceOutline(); the two
        // choices have to agree.
        const bool crownSurface = DefZab && DefZab->Powierzchnie.contains(code);
        const bool rootSurface = !crownSurface && DefKorzen && DefKorzen->Powierzchnie.contains(code);
        // A missing part has no single surfaces to show, so the outline of the whole part is drawn
        // in their place.
        if (crownSurface && BrakKorony)
            DrawPicture(painter, DefPicture(DefZab, Picture::Outline, Upper));
        else if (rootSurface && BrakKorzenia)
            DrawPicture(painter, DefPicture(DefKorzen, Picture::Outline, Upper));
        else
            DrawPicture(painter, SurfaceOutline(code));
    }
}

// Hit tests

bool TDiag3BaseContainer::HitTest(QPoint point) const
{
    if (qAlpha(PixelAt(picture_, point)) != 0)
        return true;
    // A missing crown or root may leave transparent pixels where it was. The mask still knows its
    // surfaces, so the gap can be clicked.
    return (BrakKorony || BrakKorzenia) && SurfaceAtPoint(point).has_value();
}

TDiag3SymbZebItem* TDiag3BaseContainer::SymbolAtPoint(QPoint point) const
{
    // Multi-tooth and free elements are selected as a whole, so their symbols are not offered one
    // by one.
    if (Rodzaj != TKontenerType::Tooth && Rodzaj != TKontenerType::WholeMouth)
        return nullptr;
    const Diag3Configuration& configuration = gDiag3Config();
    const TDZWidokItem* view = Chart.Widok().isEmpty() ? nullptr : configuration.FindViewByKod(Chart.Widok());
    // Backwards through layers and symbols, so that the symbol drawn last, the one on top, is
    // found first.
    for (auto layer = configuration.layers.rbegin(); layer != configuration.layers.rend(); ++layer) {
        if ((view && !view->HasLayer(layer->Kod)) || !Chart.LayerShown(*layer))
            continue;
        for (auto symbol = Symbole.rbegin(); symbol != Symbole.rend(); ++symbol) {
            const TDiag3SymbZebItem& placed = **symbol;
            // Fillings have no picture at a position to test; they are reached through the surface
            // under the point.
            if (IsFillingSymbol(placed.Symbol()) || !layer->HasSymbol(placed.Symbol().Kod))
                continue;
            if (Opaque(placed.Attr->Single(Upper), point - QPoint(placed.X, placed.Y)))
                return symbol->get();
        }
    }
    return nullptr;
}

std::optional<QString> TDiag3BaseContainer::SurfaceAtPoint(QPoint point) const
{
    if (Rodzaj != TKontenerType::Tooth)
        return std::nullopt;
    const QImage& mask = Mask();
    if (!mask.valid(point) || (mask.pixel(point) & 0xFFFFFF) == (kTransparentOlive & 0xFFFFFF))
        return std::nullopt;
    const TDZPowMsk& masks = gDiag3Config().masks;
    const std::optional<QString> surface = masks.FindPowByColour(mask.pixel(point));
    // The colour alone is not enough: the surface must also have codes for this element's
    // placement, or the point counts as lying on no surface.
    if (!surface || !masks.GetCodes(UmscOd, *surface))
        return std::nullopt;
    return surface;
}

// Symbols

bool TDiag3BaseContainer::SymbolAllowed(const TDZSymbolItem& symbol) const
{
    // The crown and root flags describe a single tooth, so the restrictions are not applied to
    // other kinds.
    if (Rodzaj != TKontenerType::Tooth)
        return true;
    // A symbol that removes the crown itself may also require one. Place() has then set
    // BrakKorony, and PrevBrakKorony still says that the crown was there, so the symbol is not
    // thrown out by its own effect. The root below works the same way.
    if (symbol.WymKorona && BrakKorony && (!symbol.CzyBrakZ || PrevBrakKorony))
        return false;
    if (symbol.WymKorzen && BrakKorzenia && (!symbol.CzyBrakK || PrevBrakKorzenia))
        return false;
    if (symbol.BlokKorona && !BrakKorony)
        return false;
    return !(symbol.BlokKorzen && !BrakKorzenia);
}

QPoint TDiag3BaseContainer::DefaultPosition(const TDZSymAtrybut& attribute) const
{
    const TDZSymbolItem& symbol = *attribute.Symbol;
    if (Rodzaj == TKontenerType::Tooth) {
        const QSize size = PictureSize(attribute.Single(Upper));
        return {AnchoredX(symbol.HAlign, picture_.width(), size.width()),
                AnchoredY(symbol.VAlign, Upper, size.height())};
    }
    // Multi-tooth and free elements draw their symbol without using its position, so the origin
    // will do.
    if (Rodzaj != TKontenerType::WholeMouth)
        return {};
    if (symbol.VAlign != TDZVAlign::Upper && symbol.VAlign != TDZVAlign::Lower && symbol.VAlign != TDZVAlign::None)
        return {2, 0};
    // One row after another from the top or the bottom edge of the chart.
    const bool top = symbol.VAlign != TDZVAlign::Lower;
    const QSize size = PictureSize(attribute.BuildImages().ImgPojId);
    const int w = size.width(), h = size.height();
    const int half = Chart.height() / 2;
    int x = 2;
    int y = top ? 2 : Chart.height() - h - 2;
    for (const auto& placed : Symbole) {
        // Symbols in the other half of the chart belong to the other edge's rows and are passed
        // over.
        if ((placed->Y < half) != top)
            continue;
        // A symbol further from the edge moves the search to its row; one in the same row moves x
        // behind it. With pictures 30 wide, the first goes to x 2 and the second to x 34.
        if (top ? placed->Y > y : placed->Y < y) {
            y = placed->Y;
            x = placed->X + w + 2;
        } else if (placed->Y == y && placed->X >= x)
            x = placed->X + w + 2;
        // No room left in this row: start the next one, downwards from the top edge or upwards
        // from the bottom.
        if (x + w > Chart.width()) {
            x = 2;
            y += top ? h + 2 : -(h + 2);
        }
    }
    return {x, y};
}

void TDiag3BaseContainer::DeriveMultiplicity(TDiag3SymbZebItem& placed) const
{
    const TDZSymbolItem& symbol = placed.Symbol();
    switch (symbol.Rodzaj) {
    case TSymbRodzaj::WholeMouth:
        return;
    case TSymbRodzaj::MultiTooth:
        break;
    default:
        // A multiplicity of -1 asks for it to be worked out; another value is kept. These kinds
        // belong to one place, so the list of placements is emptied.
        if (placed.Krotnosc == -1)
            placed.Krotnosc = 1;
        placed.Umiejscowienia.clear();
        return;
    }
    const bool derive = placed.Krotnosc == -1;
    // A known multiplicity comes with its own placements, and teeth that changed later must not
    // rewrite them.
    if (!derive)
        return;
    // The value that stays when the symbol does not count automatically, unless no tooth
    // qualifies.
    placed.Krotnosc = 1;
    const PlacementPosition start = RequirePlacementPosition(UmscOd);
    const PlacementPosition end = RequirePlacementPosition(UmscDo);
    const auto teethPresent = [&](int column, bool needRoot) {
        const std::vector<TDiag3BaseContainer*> teeth = Chart.TeethAt(column, start.upper);
        return std::any_of(teeth.begin(), teeth.end(), [&](const TDiag3BaseContainer* tooth) {
            return needRoot ? !tooth->BrakKorony && !tooth->BrakKorzenia : !tooth->BrakKorony;
        });
    };
    const auto code = [&](int column) {
        return PlacementCode(column, start.upper, TRodzajUmiejsc::Tooth, false).code;
    };
    placed.Umiejscowienia.clear();
    int count = 0;
    switch (symbol.Algorytm) {
    case TAlgorytm::Span:
        if (symbol.AutoKrotnosc)
            placed.Krotnosc = end.lastColumn - start.firstColumn + 1;
        return;
    case TAlgorytm::MissingCrowns:
        // Columns 1 and 16 are left out even if the element reaches them. A column qualifies when
        // no tooth in it has a crown, and that includes a column with no tooth.
        for (int column = std::max(start.firstColumn, 2); column <= std::min(end.lastColumn, 15); ++column)
            if (!teethPresent(column, false))
                placed.Umiejscowienia.push_back({code(column), true});
        count = static_cast<int>(placed.Umiejscowienia.size());
        if (symbol.AutoKrotnosc)
            placed.Krotnosc = count;
        break;
    case TAlgorytm::HealthyTeeth:
    case TAlgorytm::HealthyTeethByEight: {
        for (int column = start.firstColumn; column <= end.lastColumn; ++column) {
            // A column without a healthy tooth: every tooth there has its crown and root.
            const std::vector<TDiag3BaseContainer*> teeth = Chart.TeethAt(column, start.upper);
            // An empty column does not count as healthy; without the first test none_of() would be
            // true for it.
            const bool healthy = !teeth.empty() && std::none_of(teeth.begin(), teeth.end(), [](const auto* t) {
                return t->BrakKorony || t->BrakKorzenia;
            });
            if (healthy)
                placed.Umiejscowienia.push_back({code(column), true});
        }
        count = static_cast<int>(placed.Umiejscowienia.size());
        if (symbol.AutoKrotnosc)
            placed.Krotnosc = symbol.Algorytm == TAlgorytm::HealthyTeeth ? (count + 3) / 4 : (count + 4) / 8;
        break;
    }
    }
    // No qualifying tooth gives 0 even without automatic counting. Span has returned before this,
    // so its multiplicity is not touched.
    if (count == 0)
        placed.Krotnosc = 0;
}

TDiag3BaseContainer::Admission TDiag3BaseContainer::Admit(const TDZSymAtrybut& attribute,
                                                           const SymbolPlacement& placement,
                                                           const TDiag3SymbZebItem* ignored)
{
    const TDZSymbolItem& symbol = *attribute.Symbol;
    // A symbol that already has an id is accepted as it is, with no check and no question.
    if (placement.id != -1)
        return {true};
    if (!SymbolAllowed(symbol)) {
        Chart.ShowMsg(2, "Nie można dodać symbolu " + symbol.Nazwa + " w umiejscowieniu " + UmscOd +
                             " ze względu na ograniczenia wynikające z konfiguracji elementu!");
        return {};
    }
    if (symbol.Rodzaj == TSymbRodzaj::MultiTooth && symbol.Algorytm != TAlgorytm::Span) {
        // A trial on a temporary item shows whether any tooth qualifies, before the user is asked
        // anything. The cast is needed for the field's type; the derivation does not write to the
        // attribute.
        TDiag3SymbZebItem trial;
        trial.Attr = const_cast<TDZSymAtrybut*>(&attribute);
        trial.Krotnosc = placement.multiplicity;
        trial.Umiejscowienia = placement.placements;
        DeriveMultiplicity(trial);
        if (trial.Krotnosc == 0)
            return {};
    }
    if (IsFillingSymbol(symbol)) {
        std::vector<TDiag3SymbZebItem*> colliding;
        for (const auto& placed : Symbole)
            if (placed.get() != ignored && IsFillingSymbol(placed->Symbol()) &&
                std::any_of(placed->Pow.begin(), placed->Pow.end(),
                            [&](const QString& pow) { return placement.surfaces.contains(pow); }))
                colliding.push_back(placed.get());
        // Just one filling with a single surface can be replaced. If the new surfaces meet two
        // fillings, or one that covers two surfaces, the user has to remove them first.
        if (colliding.size() > 1 || (colliding.size() == 1 && colliding.front()->Pow.size() >= 2)) {
            Chart.ShowMsg(2, "W wybranej lokalizacji istnieją juz inne symbole wypełnień!\r\nProszę najpierw usunąć "
                             "kolidujące wypełnienia i spróbować ponownie.");
            return {};
        }
        if (colliding.size() == 1) {
            if (Chart.ShowMsg(3, "Istnieje już wypełnienie w podanej lokalizacji.\r\nCzy podmienić symbol wypełnienia ?") != 6)
                return {};
            // The old filling is handed back, not removed here, so asking for admission leaves the
            // element unchanged.
            return {true, colliding.front()};
        }
    } else if (std::any_of(Symbole.begin(), Symbole.end(), [&](const auto& placed) {
                   // The same symbol with another attribute raises no question. A caller can pass
                   // a symbol in ignored to keep it from colliding with its own successor.
                   return placed.get() != ignored && placed->Attr->IdAtrybut == attribute.IdAtrybut;
               })) {
        if (Chart.ShowMsg(3, "Istnieje już taki symbol w podanej lokalizacji.\r\nCzy dodac mimo to ?") != 6)
            return {};
    }
    return {true};
}

bool TDiag3BaseContainer::AddSymbol(TDZSymAtrybut& attribute, SymbolPlacement placement)
{
    const Admission admission = Admit(attribute, placement, nullptr);
    return admission.ok && Place(attribute, std::move(placement), admission.replacedFilling);
}

bool TDiag3BaseContainer::Place(TDZSymAtrybut& attribute, SymbolPlacement placement,
                                TDiag3SymbZebItem* replacedFilling)
{
    const TDZSymbolItem& symbol = *attribute.Symbol;
    const bool isNew = placement.id == -1;
    // Done first, so that the old filling no longer counts when the position and the next Lp are
    // worked out.
    if (replacedFilling)
        RemoveSymbol(*replacedFilling, false);
    const QPoint position = DefaultPosition(attribute);
    int lp = placement.lp;
    if (lp == -1) {
        lp = 0;
        // One more than the highest number in use: 0, 1 and 4 give 5, and an empty element gives
        // 0.
        for (const auto& placed : Symbole)
            lp = std::max(lp, placed->Lp + 1);
    }
    auto owned = std::make_unique<TDiag3SymbZebItem>();
    // The item lives on the heap, so this reference stays good when the pointer moves into Symbole
    // and when that vector grows.
    TDiag3SymbZebItem& placed = *owned;
    placed.IdSkl = placement.id;
    placed.Attr = &attribute;
    placed.Pow = placement.surfaces;
    placed.Umiejscowienia = placed.PrevUmiejscowienia = placement.placements;
    placed.Lp = lp;
    placed.Krotnosc = placed.PrevKrotnosc = placement.multiplicity;
    placed.X = placed.PrevX = placement.x.value_or(position.x());
    placed.Y = placed.PrevY = placement.y.value_or(position.y());
    placed.DtWprow = placement.entered;
    Symbole.push_back(std::move(owned));
    DeriveMultiplicity(placed);
    if (symbol.Rodzaj == TSymbRodzaj::MultiTooth && symbol.Algorytm != TAlgorytm::Span && placed.Krotnosc == 0) {
        // No tooth qualifies, so the symbol is taken out again before the chart hears of it and
        // before a flag changes.
        Symbole.pop_back();
        return false;
    }

    if (isNew) {
        // An element without an id is reported as a whole, its symbol included; one that has an id
        // reports just the new symbol.
        if (IdElem == -1)
            Chart.NotifyElement(*this, ItemOp::ElementAdded);
        else
            Chart.NotifySymbol(*this, placed, ItemOp::SymbolAdded);
    }
    const bool crownBefore = BrakKorony, rootBefore = BrakKorzenia;
    if (symbol.CzyBrakZ) {
        // The earlier state has to be saved before the flag is set: SymbolAllowed() needs it to
        // let this symbol stay.
        PrevBrakKorony = BrakKorony;
        BrakKorony = true;
    }
    if (symbol.CzyBrakK) {
        PrevBrakKorzenia = BrakKorzenia;
        BrakKorzenia = true;
    }
    if (isNew) {
        // Backwards, because RemoveSymbol() shortens the vector; the items still to come keep
        // their indexes.
        for (std::size_t index = Symbole.size(); index-- > 0;) {
            TDiag3SymbZebItem& other = *Symbole[index];
            if (&other != &placed && symbol.Wykluczenia.contains(other.Symbol().Kod, Qt::CaseInsensitive))
                RemoveSymbol(other, false);
        }
        // Comes after the flags are set, so that symbols needing the crown or root just removed go
        // too.
        RemoveDisallowedSymbols();
    }
    if (crownBefore != BrakKorony || rootBefore != BrakKorzenia || IdElem == -1)
        Chart.NotifyElement(*this, ItemOp::ElementChanged);
    if (placement.redraw)
        Redraw();
    return true;
}

bool TDiag3BaseContainer::RemoveSymbol(TDiag3SymbZebItem& symbol, bool redraw)
{
    const auto found = std::find_if(Symbole.begin(), Symbole.end(), [&](const auto& p) { return p.get() == &symbol; });
    if (found == Symbole.end())
        return false;
    // The chart's editor points to this symbol and has to let go before it is destroyed.
    if (EditedItem == &symbol)
        Chart.CloseSymbolEditor();
    // Listeners get the symbol while it still exists; after the erase below, the caller's
    // reference is no longer valid.
    Chart.NotifySymbol(*this, symbol, ItemOp::SymbolRemoved);
    // Looked up again because the calls into the chart ran in between and the earlier iterator is
    // not relied on.
    Symbole.erase(std::find_if(Symbole.begin(), Symbole.end(), [&](const auto& p) { return p.get() == &symbol; }));
    if (redraw)
        Redraw();
    return true;
}

void TDiag3BaseContainer::MoveSymbol(TDiag3SymbZebItem& symbol, QPoint to)
{
    if (QPoint(symbol.X, symbol.Y) == to)
        return;
    symbol.PrevX = symbol.X;
    symbol.PrevY = symbol.Y;
    symbol.X = to.x();
    symbol.Y = to.y();
    // A move is reported only when both the element and the symbol have ids.
    if (IdElem > 0 && symbol.IdSkl > 0)
        Chart.NotifySymbol(*this, symbol, ItemOp::SymbolChanged);
    Redraw();
}

void TDiag3BaseContainer::RemoveDisallowedSymbols()
{
    for (std::size_t index = Symbole.size(); index-- > 0;)
        if (index < Symbole.size() && !SymbolAllowed(Symbole[index]->Symbol()))
            RemoveSymbol(*Symbole[index], false);
}

void TDiag3BaseContainer::SetCrownPresent(bool present)
{
    PrevBrakKorony = BrakKorony;
    BrakKorony = !present;
    // The flags have to be set before this call, since it judges the symbols by them. The picture
    // is drawn after it, so the removed symbols are gone from it.
    RemoveDisallowedSymbols();
    Redraw();
    Chart.NotifyElement(*this, ItemOp::ElementChanged);
    Chart.RedrawContainersOfKind(TKontenerType::MultiTooth);
}

void TDiag3BaseContainer::SetToothPresent(bool present)
{
    PrevBrakKorzenia = BrakKorzenia;
    BrakKorzenia = !present;
    // A tooth cannot keep its crown without the root, so both go. In the other direction only the
    // root returns: a crown that was missing stays missing until SetCrownPresent() is called.
    if (!present) {
        PrevBrakKorony = BrakKorony;
        BrakKorony = true;
    }
    RemoveDisallowedSymbols();
    Redraw();
    Chart.NotifyElement(*this, ItemOp::ElementChanged);
    Chart.RedrawContainersOfKind(TKontenerType::MultiTooth);
}

// Selection

void TDiag3BaseContainer::SelectWhole()
{
    if (SelState == Whole) {
        // The chart still hears of the click, but the picture is already right and is not drawn
        // again.
        Chart.ElementClicked(*this);
        return;
    }
    SelState = Whole;
    SelectedPow.clear();
    Chart.ElementClicked(*this);
    Redraw();
}

void TDiag3BaseContainer::SelectSurface(const QString& code)
{
    // Adds to the surfaces already chosen; a caller that wants just this one clears SelectedPow
    // first.
    if (!SelectedPow.contains(code))
        SelectedPow << code;
    SelState = Surfaces;
    Chart.ElementClicked(*this);
    Redraw();
}

void TDiag3BaseContainer::Deselect()
{
    if (SelState == NotSelected)
        return;
    SelectedPow.clear();
    SelState = NotSelected;
    if (Rodzaj == TKontenerType::Tooth)
        Chart.SendToBack(*this);
    Redraw();
}

void TDiag3BaseContainer::DeselectSurface(const QString& code)
{
    SelectedPow.removeAll(code);
    // With its last surface gone the element is no longer selected; a whole selection is not ended
    // here.
    if (SelState == Surfaces && SelectedPow.isEmpty())
        SelState = NotSelected;
    if (Rodzaj == TKontenerType::Tooth)
        Chart.SendToBack(*this);
    Redraw();
}

void TDiag3BaseContainer::SelectInRect()
{
    SelectedPow.clear();
    // Surfaces are selectable one by one in teeth outside the special mode; everything else is
    // taken whole.
    if (Chart.Tryb() == TDiagramZebowy3::Mode::Special || Rodzaj != TKontenerType::Tooth) {
        SelectWhole();
        return;
    }
    QStringList surfaces;
    if (DefZab && !BrakKorony)
        surfaces << DefZab->Powierzchnie;
    if (DefKorzen && !BrakKorzenia)
        surfaces << DefKorzen->Powierzchnie;
    // A code listed by both crown and root would otherwise appear twice, and DeselectSurface()
    // counts on an empty list to end the selection.
    surfaces.removeDuplicates();
    if (surfaces.isEmpty()) {
        // Resets the state so that SelectWhole() does not leave early for an element already
        // selected, and draws it again.
        SelState = NotSelected;
        SelectWhole();
        return;
    }
    SelectedPow = surfaces;
    SelState = Surfaces;
    Chart.ElementClicked(*this);
    Redraw();
}
