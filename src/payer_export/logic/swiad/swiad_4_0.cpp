// SWIAD 6;4.0: the chemotherapy of a treatment scheme with its drug's EAN code, purchase invoices and tariff, two more
// specialities, and the dates of the patient's additional-entitlement document.
#include "payer_export/logic/swiad/swiad_values.h"
#include "payer_export/logic/swiad/swiad_versions.h"

using namespace swiad;

namespace {

constexpr Need R = Need::Required;

// Starts from the whole 6.3 description and swaps in three elements: the chemotherapy element is
// derived from its previous shape, so it keeps what 6.3 gave it. The previous format is const, so
// 6.3 exports keep their own elements.
ExportFormat Describe640()
{
    const ExportFormat& previous = TEksportSWIAD_6_3_0::Description();
    ExportFormat format =
        previous.Replacing({}, {Reshaped(previous.elements["nfz:chemioterapia"], {{nullptr, {"lek-ean"}}}),
                                {"nfz:faktura-zakup",
                                 {{"nip-sprzedajacego", 13, R, "", "NIP-u sprzedającego faktury zakupowej"},
                                  {"nr-faktury", 25, R, "", "numeru faktury zakupowej"},
                                  {"nr-poz", 0, R, "", "numeru pozycji faktury zakupowej"}}},
                                {"dok-upr-dod",
                                 {{"nazwa", 100, R, "", "nazwy dokumentu potwierdzający uprawnienia dodatkowe"},
                                  {"id-dok"},
                                  {"data-wyst"},
                                  {"data-do"}}}});
    format.version = "6";
    format.subVersion = "4.0";
    return format;
}

/// A unit of a treatment scheme with a tariff of its own.
bool SchemeTariff(const RowRef& position)
{
    return position["schem_lecz"] == u"T" && !position["taryfa"].isEmpty();
}

} // namespace

// Built on the first call and then shared, so the returned reference stays valid until the program
// ends.
const ExportFormat& TEksportSWIAD_6_4_0::Description()
{
    static const ExportFormat format = Describe640();
    return format;
}

// The base constructor has already filled the rules, so this adds to the 6.3 specialities instead
// of replacing them.
TEksportSWIAD_6_4_0::TEksportSWIAD_6_4_0(int exportId, const ExportFormat& format)
    : TEksportSWIAD_6_3_0(exportId, format)
{
    rules.specialities << "SK";
}

// The 6.3 tariff wins. The position's own is taken when that is empty and the position belongs to
// a scheme, with the comma turned into a point: "12,5" becomes "12.5".
QString TEksportSWIAD_6_4_0::Tariff(const RowRef& position) const
{
    if (const QString grouper = TEksportSWIAD_6_3_0::Tariff(position); !grouper.isEmpty() || !SchemeTariff(position))
        return grouper;
    return QString(position["taryfa"]).replace(u',', u'.');
}

// Repeats the choice made in Tariff, so the units are counted from the same tariff that is
// reported.
QString TEksportSWIAD_6_4_0::SettlementUnits(const RowRef& position) const
{
    if (!TEksportSWIAD_6_3_0::Tariff(position).isEmpty() || !SchemeTariff(position))
        return TEksportSWIAD_6_3_0::SettlementUnits(position);
    const auto count = NumberOf(position["krotnosc"]);
    const auto weight = NumberOf(position["waga_efekt"]);
    const auto tariff = NumberOf(position["taryfa"]);
    // The added tariff may be missing and then counts as 0, but without any of these three there
    // is no result. With 2, 1.5, 100 and an added 10 the units are 2 * 1.5 * 110 = 330.
    if (!count || !weight || !tariff)
        return {};
    return Shortest((*count * *weight * (*tariff + NumberOf(position["taryfa_dod"]).value_or(Decimal(0)))).Rounded(4));
}

// The invoices are the position's own, as its consents and documents are.
void TEksportSWIAD_6_4_0::WriteFakturyZakupu(const RowRef& position, QString& errors)
{
    // Records are parted by "|" and fields by "^", so "A^B^1|C^D^2" gives two elements. Empty
    // records are skipped, but empty fields keep their place, and value() gives an empty text for
    // a field that is not there.
    for (const QString& record : position["fakt_zak"].split(u'|', Qt::SkipEmptyParts)) {
        const QStringList fields = record.split(u'^');
        Tags().Write(Element("nfz:faktura-zakup"), {fields.value(0), fields.value(1), fields.value(2)}, errors);
    }
}
