// SWIAD 3;1.3: the set's character, the grouper's version and tariff of a position, its entitlement by what it
// carries rather than by its basis code, more specialities, chemotherapy by the product's treatment scheme.
#include "payer_export/logic/swiad/swiad_values.h"
#include "payer_export/logic/swiad/swiad_versions.h"

using namespace swiad;

namespace {

constexpr Need R = Need::Required;

ExportFormat Describe313()
{
    const ElementTable& old = TEksportSWIAD_base::Format312().elements;
    // The empty first list leaves the reads of Format312 as they are; this version changes
    // elements only.
    ExportFormat format = TEksportSWIAD_base::Format312().Replacing(
        {}, {{"dane-zestawu", {{"nfz:charakter", 0, Need::Always, "0"}}},
             Reshaped(old["nfz:dane-poz-rozl"],
                      {{"id-upraw", {"nr-wersji-grupera"}},
                       {"waga-pkt", {"taryfa", 0, Need::Optional, "", "taryfy dla grupera JGP"}}}),
             {"nfz:chemioterapia",
              {{"id-schematu", 10},
               {"grupa-subst", 13},
               {"dzien-podania"},
               {"typ-param", 0, R, "",
                "typu wartości na podstawie którego wyznaczono krotność dawki produktu "
                "leczniczego do podania pacjentowi"},
               {"masa", 0, Need::Optional, "", "masy ciała pacjenta (chemioterapia)"},
               {"powierzchnia", 0, Need::Optional, "", "powierzchni ciała pacjenta (chemioterapia)"},
               {"podane-do-domu", 0, R, "", "flagi podania leków do domu"},
               {"liczba-dni", 0, Need::Optional, "", "liczby dni, na które wydano pacjentowi leki do zażycia w domu"},
               {"il-subst-cz", 0, R, "", "ilości podanej substancji czynnej"}}}});
    format.subVersion = "1.3";
    return format;
}

/// The grouper's tariff of a position, its additional tariff added; none without a grouper's version.
std::optional<Decimal> GrouperTariff(const RowRef& position)
{
    // No tariff and a tariff of 0 are different results: the first makes SettlementUnits leave the
    // factor out, the second makes the units 0. With a version, an empty tariff and an additional
    // 5, the result is 0 + 5 = 5.
    if (position["nr_wersji_grupera"].isEmpty() || (position["taryfa"].isEmpty() && position["taryfa_dod"].isEmpty()))
        return std::nullopt;
    return NumberOf(position["taryfa"]).value_or(Decimal(0)) + NumberOf(position["taryfa_dod"]).value_or(Decimal(0));
}

} // namespace

const ExportFormat& TEksportSWIAD_3_1_3::Description()
{
    static const ExportFormat format = Describe313();
    return format;
}

TEksportSWIAD_3_1_3::TEksportSWIAD_3_1_3(int exportId, const ExportFormat& format)
    : TEksportSWIAD_base(exportId, format)
{
    // The base constructor has already run, so these values replace its own; classes derived from
    // this one start from them.
    rules.specialities = {"UJ1", "UJ2", "UJ3", "UW1", "UW2", "UW3", "UW4", "SZ1", "WD1", "WD2", "UE", "ZD"};
    rules.deletedKeepsVersion = true;
    rules.chemotherapyByScheme = true;
    rules.toothSurfaces = false;
    rules.referralOfOrderingEpisode = true;
}

QString TEksportSWIAD_3_1_3::GetTytulUprawnienia(const Episode& episode, const RowRef& position) const
{
    // What the position carries decides before its basis code.
    for (const char* carried : {"dok_ue_podst_re", "id_dec"})
        if (!position[carried].isEmpty())
            return position[carried];
    const QString basis = position["podst_ubezp"];
    // Branch "07" gives 7 + 10 = "17".
    if (basis == u"U")
        return QString::number(position["kod_kasa_ch"].toInt() + 10);
    if (const QString listed = BasisEntitlementId(basis); !listed.isEmpty())
        return listed;
    // The last resort: "1" is given only if the visit's entitlement has been written, otherwise
    // the position names none.
    return episode.visitEntitlementWritten ? "1" : QString();
}

QString TEksportSWIAD_3_1_3::SettlementUnits(const RowRef& position) const
{
    const std::optional<Decimal> tariff = GrouperTariff(position);
    const auto count = NumberOf(position["krotnosc"]);
    const auto weight = NumberOf(position["waga_efekt"]);
    if (!count || !weight)
        return {};
    return Shortest(tariff ? (*count * *weight * *tariff).Rounded(4) : (*count * weight->Rounded(4)).Rounded(4));
}

QString TEksportSWIAD_3_1_3::Tariff(const RowRef& position) const
{
    return Shortest(GrouperTariff(position));
}
