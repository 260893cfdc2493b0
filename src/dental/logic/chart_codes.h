// The codes of the dental chart: the kinds stored in its tables, and the placements (FDI tooth numbers and the codes
// of groups of teeth) with the columns of the chart that they take.
#pragma once

#include <QString>

#include <optional>

/// diag3_def.rodzaj: crown, root, an element over several teeth, an element placed anywhere.
enum class TElementType { Crown, Root, MultiTooth, Free };
/// diag3_elem.rodzaj: "Z" tooth, "M" multi-tooth, "F" free, "B" the whole mouth (placement "00").
enum class TKontenerType { Tooth, MultiTooth, Free, WholeMouth };
/// diag3_def.rodzaj_umsc; the stored "3" is the jaw and "4" the group of four.
enum class TRodzajUmiejsc { Tooth, Quadrant, Sextant, GroupOfFour, Jaw, WholeMouth };
/// diag3_symbol.rodzaj: on the whole tooth, on surfaces, a filling, over several teeth, anywhere, on the whole mouth.
enum class TSymbRodzaj { Tooth, Surface, Filling, MultiTooth, Free, WholeMouth };
/// How a multi-tooth symbol finds the teeth it covers and its multiplicity.
enum class TAlgorytm { Span, MissingCrowns, HealthyTeeth, HealthyTeethByEight };
/// The anchor of a symbol's picture: on the tooth ("Z" centre of the tooth, "ZG", "ZS", "ZD" top, middle and bottom of
/// the crown, "KG", "KS", "KD" of the root) or on the whole mouth ("G" upper half, "D" lower half).
enum class TDZVAlign { None, Tooth, CrownTop, CrownMiddle, CrownBottom, RootTop, RootMiddle, RootBottom, Upper, Lower };
enum class TDZHAlign { None, Left, Centre, Right };

/// The conversions of stored codes compare exactly and raise on an unknown code; the anchors give None instead.
TElementType StrToElementType(const QString& code);
TKontenerType StrToKontenerType(const QString& code);
QString KontenerTypeToStr(TKontenerType kind);
TRodzajUmiejsc StrToRodzajUmiejsc(const QString& code);
TSymbRodzaj StrToSymbRodzaj(const QString& code);
TAlgorytm IntToAlgorytm(int value);
TDZVAlign StrToVAlign(const QString& code);
TDZHAlign StrToHAlign(const QString& code);

/// Columns 1 to 16, left to right as the dentist faces the patient; the whole mouth is column 0 of the lower jaw.
struct PlacementPosition {
    int firstColumn = 0;
    bool upper = false;
    int lastColumn = 0;
};
/// Without regard to surrounding blanks and case; none for a code that is no placement.
std::optional<PlacementPosition> GetPlacementPosition(const QString& code);
/// Raises, naming the code, where an element or a symbol needs the position.
PlacementPosition RequirePlacementPosition(const QString& code);

struct PlacementOfColumn {
    QString code;
    /// False where the kind has no placement there (a milk tooth outside columns 4 to 13); the code is made anyway.
    bool valid = false;
};
PlacementOfColumn PlacementCode(int column, bool upper, TRodzajUmiejsc kind, bool milk);
/// Groups of four are not told apart from other codes.
std::optional<TRodzajUmiejsc> GetPlacementKind(const QString& code);
bool IsMilkPlacement(const QString& code);
