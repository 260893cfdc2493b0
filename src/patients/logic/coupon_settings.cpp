/*
 * Turns stored settings into typed answers about coupon printing. A TKuponUstawienia picks its key
 * suffix once, when it is built, and its getters put that suffix into their keys through Text. The
 * copy counts at the end bypass the class: they are kept by kind even when the print format is
 * shared.
 */
#include "patients/logic/coupon_settings.h"

#include "data/settings/setting.h"
#include "platform/values/format.h"

namespace {

constexpr int kLargestCorrection = 50;

QString SuffixOf(CouponKind kind)
{
    // Indexed by the value of CouponKind, so the order must follow the enum.
    constexpr const char* kSuffixes[] = {"", "_EW", "_SK"};
    return kSuffixes[static_cast<int>(kind)];
}

bool SharesPlainSettings(CouponKind kind)
{
    // The switch is read under the kind's own suffix, since it decides whether that suffix is used
    // for the rest.
    return ReadSetting(Format("ORGANIZACJA.KUPON%s\\WSPOLNY_FORMAT", SuffixOf(kind)), "SX") == u"1";
}

/// "A=1^B=2"
QMap<QString, int> ParseNumbers(const QString& text)
{
    QMap<QString, int> numbers;
    // A pair without a readable number counts as 0, and a repeated name keeps its last value.
    for (const QString& pair : text.split('^', Qt::SkipEmptyParts))
        numbers[pair.section('=', 0, 0).trimmed()] = pair.section('=', 1).toInt();
    return numbers;
}

QString CopyCountsKey(CouponKind kind)
{
    return Format("ORGANIZACJA.KUPON%s\\LICZBA", SuffixOf(kind));
}

} // namespace

TKuponUstawienia::TKuponUstawienia(CouponKind kind) : suffix_(SharesPlainSettings(kind) ? "" : SuffixOf(kind)) {}

bool TKuponUstawienia::IsEwCommonFormat()
{
    return SharesPlainSettings(CouponKind::Visit);
}

bool TKuponUstawienia::IsSkCommonFormat()
{
    return SharesPlainSettings(CouponKind::Referral);
}

int TKuponUstawienia::GetDimension(Dimension dimension) const
{
    constexpr const char* kLetters[] = {"V", "L", "P"};
    const int value = ParseNumbers(Text("ORGANIZACJA.KUPON%s_WYMIARY", "USX"))[kLetters[static_cast<int>(dimension)]];
    // A correction beyond 50 either way is dropped, not cut to the limit. "V=5^L=-60" gives 5 for
    // Vertical, 0 for Left and 0 for the missing Right.
    return std::abs(value) <= kLargestCorrection ? value : 0;
}

bool TKuponUstawienia::Option(const QString& name, bool fallback, const char* scopes) const
{
    // The name joins the key before the suffix is filled in: for visits DRUKUJ_NR_UMOWY is read
    // from "ORGANIZACJA.KUPON_EW\DRUKUJ_NR_UMOWY".
    return Text("ORGANIZACJA.KUPON%s\\" + name, scopes, fallback ? "1" : "0") == u"1";
}

QString TKuponUstawienia::Text(const QString& key, const char* scopes, const QString& fallback) const
{
    return ReadSetting(Format(key, suffix_), scopes, fallback);
}

int TKuponUstawienia::Number(const QString& key, const char* scopes, int fallback) const
{
    bool isNumber = false;
    const int value = Text(key, scopes).toInt(&isNumber);
    // The flag tells a stored 0 from a missing or unreadable value; the latter two give the
    // fallback.
    return isNumber ? value : fallback;
}

namespace TPF_Pacjent_FunDod {

QMap<QString, int> GetCouponCopyCounts(CouponKind kind)
{
    return ParseNumbers(ReadSetting(CopyCountsKey(kind)));
}

void SetCouponCopyCount(CouponKind kind, const QString& unit, int count)
{
    // All units share one setting, so the list is read, changed and written back whole. Units at
    // the default are left out: with "A=1^B=3", setting A to 2 stores "B=3", while a count of 0 is
    // stored.
    QMap<QString, int> counts = GetCouponCopyCounts(kind);
    counts[unit] = count;
    QStringList pairs;
    for (const auto& [code, copies] : counts.asKeyValueRange())
        if (copies != kDefaultCouponCopies)
            pairs << Format("%s=%d", code, copies);
    WriteSetting(CopyCountsKey(kind), 'X', pairs.join('^'));
}

} // namespace TPF_Pacjent_FunDod
