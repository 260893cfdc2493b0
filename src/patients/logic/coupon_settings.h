// How coupons are printed. Each of the three kinds has its own settings, unless it is told to share the plain kind's.
#pragma once

#include <QMap>
#include <QString>

/// For prescriptions, for visits (keys with "_EW") and for referrals ("_SK").
enum class CouponKind { Plain, Visit, Referral };

class TKuponUstawienia {
public:
    /// The corrections of the print's position, in millimetres.
    enum class Dimension { Vertical, Left, Right };

    explicit TKuponUstawienia(CouponKind kind = CouponKind::Plain);

    static bool IsEwCommonFormat();
    static bool IsSkCommonFormat();

    /// The number of the print format, 0 to 5.
    int PrintOnSheet() const { return Number("SYSTEM.KUP%s_WYDR_KARTKA", "S", 0); }
    int GetDimension(Dimension dimension) const;
    QString GetPrinter() const { return Text("SYSTEM.DRUKARKA\\KUPONY%s", "US"); }
    int GetPrinterTray() const { return Number("SYSTEM.DRUKARKA_ZAS\\KUPONY%s", "US", 0); }
    bool PrintFullSize() const { return Text("SYSTEM.KUPON%s_WYDRUK_100", "X", "1") == u"1"; }
    bool IsOverprint() const { return Text("SYSTEM.KUPON%s\\WYDR_SPOSOB", "S", "NADRUK") == u"NADRUK"; }
    bool WithoutPrintout() const { return Text("SYSTEM.KUPON%s_BEZWYDRUKU", "X") == u"1"; }

    bool PrintDoctorData() const { return Option("DRUKUJ_DANE_LEKARZA", true); }
    bool PrintPatientGuardian() const { return Option("DRUKUJ_OPIEKUNA_PAC", false); }
    bool PrintProviderData() const { return Option("DRUKUJ_DANE_SWIADCZ", true); }
    bool PrintBirthAndSex() const { return Option("DRUKUJ_UR_I_PLEC_PAC", false); }
    bool PrintLicenceBarcode() const { return Option("DRUKUJ_KOD_KRES_NPWZ", true, "USX"); }
    bool PrintPeselBarcode() const { return Option("DRUKUJ_KOD_KRES_PESEL", true); }
    bool PrintRegonBarcode() const { return Option("DRUKUJ_KOD_KRES_REGON", true); }
    bool PrintResortCodePart8() const { return Option("DRUKUJ_KOD_RES_8", false); }
    bool PrintContractNumber() const { return Option("DRUKUJ_NR_UMOWY", true); }
    bool PrintDescriptiveFields() const { return Option("DRUKUJ_POLA_OPISOWE", false); }

    int GetDataTextSize() const { return Number("ORGANIZACJA.KUPON%s\\ROZMIAR_TEKSTU_DANYCH", "SX", 9); }
    int GetHeaderTextSize() const { return Number("ORGANIZACJA.KUPON%s\\ROZMIAR_TEKSTU_NAGL", "SX", 8); }
    int GetPatientTextSize() const { return Number("ORGANIZACJA.KUPON%s\\ROZMIAR_TEKSTU_PAC", "SX", 8); }

    /// The switch "ORGANIZACJA.KUPON\name" of this kind.
    bool Option(const QString& name, bool fallback, const char* scopes = "SX") const;

private:
    /// "%s" in the key stands for the kind's suffix.
    QString Text(const QString& key, const char* scopes, const QString& fallback = {}) const;
    int Number(const QString& key, const char* scopes, int fallback) const;

    QString suffix_;
};

namespace TPF_Pacjent_FunDod {

/// What a unit prints that GetCouponCopyCounts does not list.
inline constexpr int kDefaultCouponCopies = 2;

/// By unit.
QMap<QString, int> GetCouponCopyCounts(CouponKind kind);
void SetCouponCopyCount(CouponKind kind, const QString& unit, int count);

} // namespace TPF_Pacjent_FunDod
