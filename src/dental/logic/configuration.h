// The configuration that dental charts are drawn from: element definitions with their pictures, placements and
// surfaces, symbols with their attributes, layers, views and the surface masks. It is read from the chart
// dictionaries once per logon; a reload makes new lists and keeps the old ones alive, since open charts point into
// them. Pictures live in one store that only grows, and are referred to by index (-1 for none).
#pragma once

#include "dental/logic/chart_codes.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

/// The colour in which the stored pictures leave what lies below them.
inline constexpr QRgb kTransparentOlive = qRgb(128, 128, 0);
/// Outlines and frames of what is selected.
inline constexpr QRgb kSelectionBlue = qRgb(1, 1, 255);

/// Colours are stored as the other programs of the clinic keep them: blue in the high byte, red in the low one.
QColor ColourFromStored(int stored);
int StoredFromColour(const QColor& colour);

/// The one store of every picture the charts use.
class TDiag3ImageList {
public:
    /// A copy of the picture; the index is kept for the life of the program.
    int AddImage(const QImage& image);
    /// As stored: olive where nothing is drawn.
    const QImage& GetImage(int index) const { return images_.at(index).stored; }
    /// The same picture with olive made transparent, ready to be drawn over another.
    const QImage& Drawable(int index) const;
    int Count() const { return static_cast<int>(images_.size()); }

private:
    struct Entry {
        QImage stored;
        mutable QImage drawable;
    };
    std::deque<Entry> images_;
};
TDiag3ImageList& gDiag3ImageList();

/// Pictures are kept in the database as Base64 text of a BMP file. A text that begins with "object", and one that is
/// not a picture, gives a null image.
QImage Base64ToBitmap(const QString& text);
QString BitmapToBase64(const QImage& image);

QImage FlipVertical(const QImage& source);
QImage FlipHorizontal(const QImage& source);
/// The pixels of `colour` and of no other colour become `paint`, all others olive.
QImage KeepColour(const QImage& source, QRgb colour, QRgb paint);

struct TDiag3DefObjPowItem {
    int KonturIdx = -1;
    int KonturSzczIdx = -1;
};

/// A crown, a root or the element of a multi-tooth, free or whole-mouth symbol.
class TDiag3DefObj {
public:
    struct Pictures {
        int glowny = -1, siatka = -1, maska = -1, kontur = -1, brak = -1;
    };
    enum class Picture { Main, Grid, Mask, Outline, Missing };

    int IdDef = 0;
    QString Kod, Nazwa;
    TElementType Rodzaj = TElementType::Crown;
    TRodzajUmiejsc RodzajUmsc = TRodzajUmiejsc::Tooth;
    bool TypUmsc = false;
    bool CzyMleczny = false;
    /// As drawn in the lower jaw; the upper jaw's are mirrored from them on first use.
    Pictures lower;
    QStringList Umiejscowienia;
    /// Surface codes, with their outlines by index.
    QStringList Powierzchnie;
    std::vector<TDiag3DefObjPowItem> powItems;

    bool AppliesTo(const QString& code) const;
    /// The item of a surface of `Powierzchnie`, or none.
    TDiag3DefObjPowItem* GetItemPow(const QString& code);
    void AddPowObj(const QString& code, int kontur, int konturSzcz);
    /// The picture of the jaw, -1 for none; an outline or "missing" picture that the definition lacks is made from
    /// its main picture.
    int PictureOf(Picture picture, bool upper) const;

private:
    mutable Pictures upper_;
    mutable bool upperMade_[5] = {};
    mutable int derivedOutline_ = -2, derivedMissing_ = -2;
};

class TDZSymbolItem;

/// The variant of a symbol that the dentist places: a colour or material, with what it is settled as.
class TDZSymAtrybut {
public:
    TDZSymbolItem* Symbol = nullptr;
    int IdAtrybut = 0;
    QString KodAtrybut, Nazwa;
    QColor Kolor;
    /// A fill pattern, or -1.
    int ObrazIdx = -1;
    /// -1: no expiry.
    int Waznosc = -1;
    QString KodProc, KodJedn;
    int IdUslugi = 0;

    /// The symbol's pictures in the attribute's colour; made once, on first use.
    struct Images {
        int ImgPojId = -1, ImgWielId = -1, ImgPojIdLustro = -1, ImgPojSzcz = -1, ImgWielSzcz = -1,
            ImgPojSzczLustro = -1;
    };
    const Images& BuildImages() const;
    /// The single picture of the jaw.
    int Single(bool upper) const { return upper ? BuildImages().ImgPojSzcz : BuildImages().ImgPojId; }

private:
    mutable Images images_;
    mutable bool ImagesBuilt = false;
};

class TDZSymbolItem {
public:
    int IdSymbol = 0;
    QString Kod, Nazwa;
    TSymbRodzaj Rodzaj = TSymbRodzaj::Tooth;
    QString KodWarstwy;
    /// Single and multi-tooth pictures of the lower jaw, the same of the upper one (mirrored from the lower when
    /// missing), and the palette's icon.
    int ObrPojId = -1, ObrWielId = -1, ObrPojSzcz = -1, ObrWielSzcz = -1, ObrIkona = -1;
    /// The element that multi-tooth, free and whole-mouth symbols are placed in.
    TDiag3DefObj* Definicja = nullptr;
    bool CzyBrakZ = false, CzyBrakK = false, WymKorona = false, WymKorzen = false, BlokKorona = false,
         BlokKorzen = false;
    TAlgorytm Algorytm = TAlgorytm::Span;
    bool AutoKrotnosc = false;
    std::vector<std::unique_ptr<TDZSymAtrybut>> Atrybuty;
    /// Codes of the symbols that placing this one removes from the element.
    QStringList Wykluczenia;
    TDZVAlign VAlign = TDZVAlign::None;
    TDZHAlign HAlign = TDZHAlign::None;

    /// The upper-jaw pictures that are missing become mirrors of the lower-jaw ones.
    void MirrorMissingUpperPictures();
    TDZSymAtrybut* ItemByid(int id) const;
    TDZSymAtrybut* ItemByKod(const QString& code) const;
};

inline bool IsFillingSymbol(const TDZSymbolItem& symbol)
{
    return symbol.Rodzaj == TSymbRodzaj::Filling;
}

struct TDZWarstwaItem {
    QString Kod, Nazwa;
    int Priorytet = 0;
    bool TrybPodst = false, TrybSpec = false;
    QStringList Symbole;
    bool HasSymbol(const QString& code) const { return Symbole.contains(code, Qt::CaseInsensitive); }
};

struct TDZWidokItem {
    QString Kod, Nazwa;
    QStringList Warstwy;
    bool HasLayer(const QString& code) const { return Warstwy.contains(code, Qt::CaseInsensitive); }
};

/// How one surface is shown and settled at one placement.
struct TDZPowOznItem {
    QString Umiejscowienie, Pow, KodWysw, KodRozl;
};
struct TDZPowOznacz {
    QString Pow;
    /// The colour of the surface in the definitions' mask pictures.
    QRgb Kolor = 0;
    std::vector<TDZPowOznItem> items;
    const TDZPowOznItem* At(const QString& placement) const;
};

/// Warnings of the surface texts; the chart form shows them in the warning box. The answer as a button number.
using TDiagMessageHandler = std::function<int(int kind, const QString& text, int flags)>;
/// Through the handler, or the internal error that a missing handler is.
int ShowDiagMessage(const TDiagMessageHandler& handler, int kind, const QString& text, int flags = 0);

/// Internal codes (0), display codes (1) and settlement codes (2) of the surfaces.
class TDZPowMsk {
public:
    enum Kind { Internal = 0, Display = 1, Settlement = 2 };

    std::vector<TDZPowOznacz> surfaces;
    TDiagMessageHandler FDiagPokazWiadomoscHnd;

    const TDZPowOznacz* GetOznacz(const QString& code) const;
    std::optional<QRgb> GetColour(const QString& code) const;
    std::optional<QString> FindPowByColour(QRgb colour) const;
    /// The display and settlement codes; none when the surface is unknown or has no entry for the placement.
    const TDZPowOznItem* GetCodes(const QString& placement, const QString& pow) const;
    /// "MO1D" gives M, O1, D; a wrong character is reported, and what came before it is kept.
    bool ParsePowList(const QString& text, QStringList& list) const;
    QString ConvertPow(const QString& placement, const QString& code, Kind to, Kind from) const;
    QString ConvertPowList(const QString& placement, const QString& text, Kind to, Kind from) const;
    static QString JoinCodes(const QStringList& codes);
};

/// One load of the chart dictionaries.
struct Diag3Configuration {
    std::vector<std::unique_ptr<TDiag3DefObj>> definitions;
    std::vector<std::unique_ptr<TDZSymbolItem>> symbols;
    /// By descending priority: the order of drawing.
    std::vector<TDZWarstwaItem> layers;
    std::vector<TDZWidokItem> views;
    TDZPowMsk masks;

    TDiag3DefObj* FindById(int id) const;
    TDiag3DefObj* FindToothDef(const QString& code, bool milk) const;
    TDiag3DefObj* FindRootDef(const QString& code, bool milk) const;
    TDZSymAtrybut* FindAttributeById(int id) const;
    TDZSymbolItem* FindSymbolByKod(const QString& code) const;
    const TDZWarstwaItem* FindLayerByKod(const QString& code) const;
    const TDZWidokItem* FindViewByKod(const QString& code) const;
};

/// The configuration of the last load; empty until the first.
Diag3Configuration& gDiag3Config();
/// The previous configuration is kept alive for the life of the program.
void ReplaceDiag3Config(std::unique_ptr<Diag3Configuration> configuration);
bool& gDiag3ConfigLoaded();

/// Forbids settling an attribute at a placement (and surfaces, "X" for the whole placement). Nothing in the system
/// adds locks yet, so every check passes.
struct TDiag3Blokada {
    int attribute = 0;
    QString placement;
    QStringList surfaces;
};
struct LockCheck {
    bool allowed = true;
    QString lockedPow;
};
LockCheck CheckAllowed(const std::vector<TDiag3Blokada>& locks, int attribute, const QString& placement,
                       const QStringList& surfaces);
std::vector<TDiag3Blokada>& gDiag3Blokady();
