/*
 * Keeps the configuration of the chart in memory and answers questions about it: which definition
 * fits a placement, which picture to draw, how a surface code reads in another notation, whether
 * an attribute is locked. Pictures live in one shared list and are referred to by index, a
 * negative index meaning no picture. Outlines, flipped and coloured variants are made from the
 * stored pictures at first use and their indexes remembered. Finders hand out plain pointers into
 * the configuration, which is why a replaced configuration is retired and not destroyed. The
 * shared stores and caches have no locking.
 */
#include "dental/logic/configuration.h"

#include "core/message_box.h"

#include <QBuffer>

// Red sits in the lowest byte and blue in the third, the reverse of QRgb: 255 is pure red and
// 16711680 (0xFF0000) pure blue. Bits above the third byte are ignored.
QColor ColourFromStored(int stored)
{
    return QColor(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
}

// The inverse of ColourFromStored. Built byte by byte because QColor::rgb() would swap red and
// blue; alpha is not kept.
int StoredFromColour(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// Pictures

int TDiag3ImageList::AddImage(const QImage& image)
{
    // One 32-bit format for all stored pictures lets the pixel loops read lines as QRgb. The
    // drawable form stays null until Drawable is asked for it.
    images_.push_back({image.convertToFormat(QImage::Format_RGB32), {}});
    return Count() - 1;
}

// Makes the picture for painting once and keeps it: pixels of the olive key colour become fully
// transparent. The index must be that of a stored picture, so callers have to sort out negative
// ones beforehand.
const QImage& TDiag3ImageList::Drawable(int index) const
{
    const Entry& entry = images_.at(index);
    if (entry.drawable.isNull()) {
        // The key colour is compared in plain ARGB32, where the channels are still exact, and only
        // the result is turned into the premultiplied form that QPainter draws efficiently.
        QImage drawable = entry.stored.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < drawable.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(drawable.scanLine(y));
            for (int x = 0; x < drawable.width(); ++x)
                if ((line[x] & 0xFFFFFF) == (kTransparentOlive & 0xFFFFFF))
                    line[x] = 0;
        }
        entry.drawable = drawable.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return entry.drawable;
}

// One store for the whole program, apart from any configuration, so indexes held by a retired
// configuration still lead to their pictures after a replacement.
TDiag3ImageList& gDiag3ImageList()
{
    static TDiag3ImageList store;
    return store;
}

QImage Base64ToBitmap(const QString& text)
{
    // Text beginning with "object" is not decoded and gives a null image, as does data that is no
    // readable BMP. Callers must check isNull().
    if (text.startsWith("object"))
        return {};
    return QImage::fromData(QByteArray::fromBase64(text.toLatin1()), "BMP");
}

QString BitmapToBase64(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB888 has no alpha channel, so any transparency in the source is lost in the text.
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return QString::fromLatin1(bytes.toBase64());
}

QImage FlipVertical(const QImage& source)
{
    return source.mirrored(false, true);
}

QImage FlipHorizontal(const QImage& source)
{
    return source.mirrored(true, false);
}

// Pixels of exactly the given colour take the paint and all others the olive that Drawable turns
// transparent. With black as the colour, a pixel of (1, 0, 0) already counts as background.
QImage KeepColour(const QImage& source, QRgb colour, QRgb paint)
{
    QImage result = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF) ? paint : kTransparentOlive;
    }
    return result;
}

// Definitions

bool TDiag3DefObj::AppliesTo(const QString& code) const
{
    return Umiejscowienia.contains(code.trimmed().toUpper(), Qt::CaseInsensitive);
}

// Powierzchnie and powItems run in parallel, so the position of the code in one is the index in
// the other. The code must match exactly; an unknown one gives null. Don't keep the pointer over a
// later AddPowObj, which may move the items.
TDiag3DefObjPowItem* TDiag3DefObj::GetItemPow(const QString& code)
{
    const qsizetype index = Powierzchnie.indexOf(code);
    return index < 0 ? nullptr : &powItems[index];
}

void TDiag3DefObj::AddPowObj(const QString& code, int kontur, int konturSzcz)
{
    // Both lists must grow together, or GetItemPow would answer with the contours of another
    // surface. If a code is added twice, the first entry is the one found.
    Powierzchnie << code;
    powItems.push_back({kontur, konturSzcz});
}

// Finds the lower jaw's picture first and, for the upper jaw, flips it top to bottom. Results are
// cached, so a change to the lower pictures after the first request does not reach variants
// already made.
int TDiag3DefObj::PictureOf(Picture picture, bool upper) const
{
    const auto lowerIndex = [&]() -> int {
        switch (picture) {
        case Picture::Main:
            return lower.glowny;
        case Picture::Grid:
            return lower.siatka;
        case Picture::Mask:
            return lower.maska;
        case Picture::Outline:
            // A configured outline wins. With neither an outline nor a main picture the negative
            // index goes back, and nothing is derived.
            if (lower.kontur >= 0 || lower.glowny < 0)
                return lower.kontur;
            // -2 means not yet derived, which keeps it apart from -1 for no picture. The black
            // lines of the main picture are repainted in the selection colour.
            if (derivedOutline_ == -2)
                derivedOutline_ = gDiag3ImageList().AddImage(
                    KeepColour(gDiag3ImageList().GetImage(lower.glowny), qRgb(0, 0, 0), kSelectionBlue));
            return derivedOutline_;
        case Picture::Missing:
            if (lower.brak >= 0 || lower.glowny < 0)
                return lower.brak;
            // Derived like the outline, but in grey, with a cache of its own.
            if (derivedMissing_ == -2)
                derivedMissing_ = gDiag3ImageList().AddImage(
                    KeepColour(gDiag3ImageList().GetImage(lower.glowny), qRgb(0, 0, 0), qRgb(128, 128, 128)));
            return derivedMissing_;
        }
        return -1;
    };
    const int source = lowerIndex();
    if (!upper || source < 0)
        return source;
    // The enum's value is used as an index, so this table must follow the order in which Picture
    // declares its kinds. A new kind needs a place here and in upperMade_.
    const int slot = static_cast<int>(picture);
    int* const uppers[] = {&upper_.glowny, &upper_.siatka, &upper_.maska, &upper_.kontur, &upper_.brak};
    if (!upperMade_[slot]) {
        *uppers[slot] = gDiag3ImageList().AddImage(FlipVertical(gDiag3ImageList().GetImage(source)));
        upperMade_[slot] = true;
    }
    return *uppers[slot];
}

// Symbols and attributes

const TDZSymAtrybut::Images& TDZSymAtrybut::BuildImages() const
{
    // Built once: a later change of Kolor or ObrazIdx shows only if ImagesBuilt is cleared first.
    // Symbol must be set, and MirrorMissingUpperPictures must have run before, or upper pictures
    // still missing are remembered as -1.
    if (ImagesBuilt)
        return images_;
    ImagesBuilt = true;
    TDiag3ImageList& store = gDiag3ImageList();
    const QImage pattern = ObrazIdx >= 0 ? store.GetImage(ObrazIdx) : QImage();
    const QRgb colour = Kolor.rgb();
    // The black parts of the symbol's picture take the attribute's colour or pattern.
    const auto coloured = [&](int source, bool mirrored) {
        if (source < 0)
            return -1;
        QImage picture = store.GetImage(source).convertToFormat(QImage::Format_RGB32);
        // Mirrored before colouring, so that the pattern itself keeps its direction in the
        // mirrored picture.
        if (mirrored)
            picture = FlipHorizontal(picture);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            // The pattern is tiled from the top left corner: with one 8 pixels wide, x = 10 takes
            // its column 2. A pattern takes precedence over the plain colour.
            const QRgb* patternLine =
                pattern.isNull() ? nullptr : reinterpret_cast<const QRgb*>(pattern.constScanLine(y % pattern.height()));
            for (int x = 0; x < picture.width(); ++x)
                if ((line[x] & 0xFFFFFF) == 0)
                    line[x] = patternLine ? patternLine[x % pattern.width()] : colour;
        }
        return store.AddImage(picture);
    };
    images_.ImgPojId = coloured(Symbol->ObrPojId, false);
    images_.ImgPojIdLustro = coloured(Symbol->ObrPojId, true);
    images_.ImgWielId = coloured(Symbol->ObrWielId, false);
    images_.ImgPojSzcz = coloured(Symbol->ObrPojSzcz, false);
    images_.ImgPojSzczLustro = coloured(Symbol->ObrPojSzcz, true);
    images_.ImgWielSzcz = coloured(Symbol->ObrWielSzcz, false);
    return images_;
}

void TDZSymbolItem::MirrorMissingUpperPictures()
{
    // Fills only gaps, so a picture configured for the upper jaw is kept and a second call adds
    // nothing to the store.
    TDiag3ImageList& store = gDiag3ImageList();
    if (ObrPojSzcz < 0 && ObrPojId >= 0)
        ObrPojSzcz = store.AddImage(FlipVertical(store.GetImage(ObrPojId)));
    if (ObrWielSzcz < 0 && ObrWielId >= 0)
        ObrWielSzcz = store.AddImage(FlipVertical(store.GetImage(ObrWielId)));
}

TDZSymAtrybut* TDZSymbolItem::ItemByid(int id) const
{
    for (const auto& attribute : Atrybuty)
        if (attribute->IdAtrybut == id)
            return attribute.get();
    return nullptr;
}

// Blanks around the code and its case don't matter, and the first match wins. The attribute stays
// owned by the symbol.
TDZSymAtrybut* TDZSymbolItem::ItemByKod(const QString& code) const
{
    for (const auto& attribute : Atrybuty)
        if (attribute->KodAtrybut.trimmed().toUpper() == code.trimmed().toUpper())
            return attribute.get();
    return nullptr;
}

// Surfaces

const TDZPowOznItem* TDZPowOznacz::At(const QString& placement) const
{
    for (const TDZPowOznItem& item : items)
        if (item.Umiejscowienie == placement)
            return &item;
    return nullptr;
}

int ShowDiagMessage(const TDiagMessageHandler& handler, int kind, const QString& text, int flags)
{
    // The handler's answer is passed back as it is. Without a handler a fixed notice is shown
    // instead and the answer is 0.
    if (handler)
        return handler(kind, text, flags);
    TMessageBox::Info("Błąd wewnętrzny programu!\r\nNie zainicjowany handler obsługi wiadomości!\r\nFDiagPokazWiadomoscHnd");
    return 0;
}

const TDZPowOznacz* TDZPowMsk::GetOznacz(const QString& code) const
{
    for (const TDZPowOznacz& surface : surfaces)
        if (surface.Pow == code)
            return &surface;
    return nullptr;
}

// An empty result tells an unknown surface apart from one whose colour is black.
std::optional<QRgb> TDZPowMsk::GetColour(const QString& code) const
{
    if (const TDZPowOznacz* surface = GetOznacz(code))
        return surface->Kolor;
    return std::nullopt;
}

// The way back from a pixel to its surface. Alpha is left out because a pixel read from an image
// may carry 0xFF there while the configured colour does not. Surfaces need distinct colours, since
// the first match is taken.
std::optional<QString> TDZPowMsk::FindPowByColour(QRgb colour) const
{
    for (const TDZPowOznacz& surface : surfaces)
        if ((surface.Kolor & 0xFFFFFF) == (colour & 0xFFFFFF))
            return surface.Pow;
    return std::nullopt;
}

const TDZPowOznItem* TDZPowMsk::GetCodes(const QString& placement, const QString& pow) const
{
    const TDZPowOznacz* surface = GetOznacz(pow);
    return surface ? surface->At(placement) : nullptr;
}

// A code is a letter with at most one digit, and separators are optional: "MOV1D" gives M, O, V1,
// D. After a digit the code is closed, so the 2 in "V12" is refused as a first character. On
// failure the list keeps the codes read up to that point.
bool TDZPowMsk::ParsePowList(const QString& text, QStringList& list) const
{
    list.clear();
    QString current;
    const auto isLetter = [](QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    for (const QChar c : text) {
        if (c == ',' || c == ';')
            continue;
        if (current.isEmpty()) {
            if (!isLetter(c)) {
                ShowDiagMessage(FDiagPokazWiadomoscHnd, 2,
                                "Pierwszy znak oznaczenia powierzchni musi być literą a jest " + QString(c) + " !");
                return false;
            }
            current = c;
        } else if (isLetter(c)) {
            list << current;
            current = c;
        } else if (c.isDigit()) {
            list << current + c;
            current.clear();
        } else {
            ShowDiagMessage(FDiagPokazWiadomoscHnd, 2,
                            "Nieprawidłowy znak w oznaczeniu powierzchni - drugi znak musi być cyfrą a jest " +
                                QString(c) + "!");
            return false;
        }
    }
    // A last letter without a digit is still pending when the text ends.
    if (!current.isEmpty())
        list << current;
    return true;
}

// Translates in two steps, from the given notation to the internal code and from there to the
// wanted one, both for the given placement. Equal notations return the code unchecked.
QString TDZPowMsk::ConvertPow(const QString& placement, const QString& code, Kind to, Kind from) const
{
    if (to == from)
        return code;
    QString internal;
    if (from == Internal)
        internal = code;
    else
        for (const TDZPowOznacz& surface : surfaces)
            for (const TDZPowOznItem& item : surface.items)
                if (internal.isEmpty() && item.Umiejscowienie == placement &&
                    (from == Display ? item.KodWysw : item.KodRozl) == code)
                    internal = item.Pow;
    // An unknown code is reported and gives an empty text. A known internal code that has no entry
    // for this placement gives an empty text below without a message.
    if (internal.isEmpty()) {
        ShowDiagMessage(FDiagPokazWiadomoscHnd, 2, "Nieprawidłowe oznaczenie powierzchni: " + code);
        return {};
    }
    const TDZPowOznItem* item = GetCodes(placement, internal);
    if (!item)
        return {};
    return to == Internal ? internal : to == Display ? item->KodWysw : item->KodRozl;
}

QString TDZPowMsk::ConvertPowList(const QString& placement, const QString& text, Kind to, Kind from) const
{
    // The result of the parsing is not looked at: after a bad character the codes read before it
    // are still converted. Codes that can't be converted become empty and vanish when joined.
    QStringList codes;
    ParsePowList(text, codes);
    for (QString& code : codes)
        code = ConvertPow(placement, code, to, from);
    return JoinCodes(codes);
}

// No separator is needed, as each code starts with a letter: M and O1 become "MO1", which
// ParsePowList splits again.
QString TDZPowMsk::JoinCodes(const QStringList& codes)
{
    QString text;
    for (const QString& code : codes)
        text += code.trimmed();
    return text;
}

// The lists

TDiag3DefObj* Diag3Configuration::FindById(int id) const
{
    for (const auto& definition : definitions)
        if (definition->IdDef == id)
            return definition.get();
    return nullptr;
}

namespace {

// Kind, milk flag and placement must all fit. Where several definitions cover a placement, the
// earliest in the list is used, so their order matters.
TDiag3DefObj* FindDef(const Diag3Configuration& configuration, TElementType type, const QString& code, bool milk)
{
    for (const auto& definition : configuration.definitions)
        if (definition->Rodzaj == type && definition->CzyMleczny == milk && definition->AppliesTo(code))
            return definition.get();
    return nullptr;
}

} // namespace

TDiag3DefObj* Diag3Configuration::FindToothDef(const QString& code, bool milk) const
{
    return FindDef(*this, TElementType::Crown, code, milk);
}

TDiag3DefObj* Diag3Configuration::FindRootDef(const QString& code, bool milk) const
{
    return FindDef(*this, TElementType::Root, code, milk);
}

// Searches across all symbols, so an id shared by two of them would give the attribute of the
// earlier symbol.
TDZSymAtrybut* Diag3Configuration::FindAttributeById(int id) const
{
    for (const auto& symbol : symbols)
        if (TDZSymAtrybut* attribute = symbol->ItemByid(id))
            return attribute;
    return nullptr;
}

TDZSymbolItem* Diag3Configuration::FindSymbolByKod(const QString& code) const
{
    for (const auto& symbol : symbols)
        if (symbol->Kod.trimmed().toUpper() == code.trimmed().toUpper())
            return symbol.get();
    return nullptr;
}

// Points into the list of layers itself, so the pointer should not be kept while layers are being
// added.
const TDZWarstwaItem* Diag3Configuration::FindLayerByKod(const QString& code) const
{
    for (const TDZWarstwaItem& layer : layers)
        if (layer.Kod.trimmed().toUpper() == code.trimmed().toUpper())
            return &layer;
    return nullptr;
}

const TDZWidokItem* Diag3Configuration::FindViewByKod(const QString& code) const
{
    for (const TDZWidokItem& view : views)
        if (view.Kod.trimmed().toUpper() == code.trimmed().toUpper())
            return &view;
    return nullptr;
}

namespace {

struct Configurations {
    // Starts as an empty configuration, so gDiag3Config has something to refer to before anything
    // is loaded.
    std::unique_ptr<Diag3Configuration> current = std::make_unique<Diag3Configuration>();
    /// Open charts, their palettes and their placed symbols still point into these.
    std::vector<std::unique_ptr<Diag3Configuration>> retired;
    bool loaded = false;
};

Configurations& AllConfigurations()
{
    static Configurations configurations;
    return configurations;
}

} // namespace

// The reference is to the configuration current at this moment. One kept over ReplaceDiag3Config
// goes on showing the retired configuration.
Diag3Configuration& gDiag3Config()
{
    return *AllConfigurations().current;
}

// The new configuration must not be null, since gDiag3Config dereferences it unchecked. Old ones
// are kept until the program ends, so each replacement adds to the memory held. The loaded flag is
// not touched here.
void ReplaceDiag3Config(std::unique_ptr<Diag3Configuration> configuration)
{
    Configurations& all = AllConfigurations();
    all.retired.push_back(std::move(all.current));
    all.current = std::move(configuration);
}

// Returned by reference so that the caller can set it as well as read it.
bool& gDiag3ConfigLoaded()
{
    return AllConfigurations().loaded;
}

// Refuses at the first surface that a lock for the same attribute and placement lists, and names
// it: with O locked at 36, asking for M and O gives a refusal naming O. Without surfaces it looks
// for a lock on "X" and names none.
LockCheck CheckAllowed(const std::vector<TDiag3Blokada>& locks, int attribute, const QString& placement,
                       const QStringList& surfaces)
{
    const auto matches = [&](const QString& surface) {
        for (const TDiag3Blokada& lock : locks)
            if (lock.attribute == attribute && lock.placement == placement &&
                (surface.isEmpty() ? lock.surfaces.isEmpty() || lock.surfaces.contains("X")
                                   : lock.surfaces.contains(surface)))
                return true;
        return false;
    };
    if (surfaces.isEmpty())
        return matches("X") ? LockCheck{false, {}} : LockCheck{};
    for (const QString& surface : surfaces)
        if (matches(surface))
            return {false, surface};
    return {};
}

// The shared list of locks, open to changes by its callers. CheckAllowed does not read it by
// itself; the list has to be passed in.
std::vector<TDiag3Blokada>& gDiag3Blokady()
{
    static std::vector<TDiag3Blokada> locks;
    return locks;
}
