/*
 * Describes and writes the purchase invoice message in versions that share one flow. The static
 * formats hold the filters, queries and elements, each later version built as a changed copy of
 * the one before. CanExport checks the two dates; WriteUnit opens an invoice, numbers its
 * positions and hands each one as rounded text to the virtual WritePozFaktury, where 1.04 has its
 * own attributes and refusals. Position values are passed by place, so an element's attribute list
 * and the method that writes it must change together.
 */
#include "payer_export/logic/fzx/fzx_exporter.h"

#include "platform/values/clock.h"
#include "platform/values/decimal.h"

#include <QDate>

namespace {

constexpr Need R = Need::Required;

/// A number of the server's text rounded to `decimals`, with a point and without trailing zeros: "12.34568", "10".
QString Amount(const QString& cell, int decimals)
{
    const std::optional<Decimal> number = Decimal::Parse(cell);
    // A cell that does not parse as a number is passed on unchanged instead of becoming a zero.
    if (!number)
        return cell;
    return number->Rounded(decimals).ToShortestString();
}

/// A value that a 1.04 check reads, with a point or a comma.
std::optional<Decimal> Number(const QString& text)
{
    return Decimal::Parse(text);
}

// The order here is the order of the values in TEksportFZX_1_04::WritePozFaktury: `cena-opak`
// stands between the packages and the pieces, and `ean` comes last.
const ElementSpec kPosition104{"poz-faktury",
                               {{"nr-poz", 0, R, "", "numeru pozycji na fakturze"},
                                {"kod-prod-handl", 0, R, "", "kodu produktu handlowego wg słownika NFZ "},
                                {"ilosc-opak", 0, R, "", "ilości fakturowanego leku w opakowaniach"},
                                // Named with its position when it is missing.
                                {"cena-opak", 0, Need::Optional, "", "ceny opakowania dla pozycji: %1"},
                                {"lb-sztuk", 0, R, "", "sumarycznej liczby sztuk"},
                                {"ilosc-subst", 0, R, "", "sumarycznej liczby substancji czynnej"},
                                {"wartosc", 0, R, "", "wartości pozycji faktury"},
                                {"ean"}}};

} // namespace

const ExportFormat& TEksportFZX::Format101()
{
    // `id_fakt` ties the parts together: the selection returns it, `unitKey` names it, and the
    // read filters and groups its rows by it, so a rename must reach all of them. Both ends of the
    // period are included. `cena_opak` is worked out by the query: a value of 100 for 3 packages
    // gives 33.33.
    static const ExportFormat format{
        .type = "FZX",
        .version = "1.01",
        .packageExtension = ".fzx",
        .mailKey = "SYSTEM.NFZMail\\AdresRozl",
        .header = HeaderKind::Short,
        .filters = {{"DTOD", "Data od", FilterControl::Date,
                     [] {
                         // The default is a function because the format is built once per process:
                         // a date stored here would stay that of the first call.
                         const QDate today = Today();
                         return Variant(QDate(today.year(), today.month(), 1));
                     }},
                    {"DTDO", "Data do", FilterControl::Date,
                     [] {
                         const QDate today = Today();
                         // In February 2024 this gives the 29th, so the default period is the
                         // whole current month.
                         return Variant(QDate(today.year(), today.month(), today.daysInMonth()));
                     }}},
        .selection = {.sql = R"sql(
            SELECT f.id_fakt, f.nip, f.nr_faktury, f.data_wyst
              FROM chem_zak_faktura f
             WHERE f.usunieta <> 'T' AND f.data_wyst BETWEEN :data_od AND :data_do
               AND EXISTS (SELECT FROM chem_zak_faktura_poz fp WHERE fp.id_fakt = f.id_fakt)
             ORDER BY f.data_wyst, f.id_fakt)sql",
                      .parameters = {{"data_od", "DTOD"}, {"data_do", "DTDO"}}},
        .unitKey = "id_fakt",
        // Without a package price for a position of no packages: the value cannot be divided by them, and 1.04
        // refuses such a position by its own check.
        .reads = {{"pozycje", R"sql(
            SELECT fp.id_fakt, fp.nr_poz, fp.kod_prod_handl AS kod_leku, fp.ilosc_opak AS ilosc,
                   fp.lb_sztuk AS liczba_sztuk, fp.ilosc_subst, fp.wartosc,
                   CASE WHEN fp.ilosc_opak = 0 THEN NULL ELSE round(fp.wartosc / fp.ilosc_opak, 2) END AS cena_opak,
                   ph.ean
              FROM chem_zak_faktura_poz fp
              LEFT JOIN ps_sl_prod_handl ph ON ph.kod_leku = fp.kod_prod_handl
             WHERE fp.id_fakt = ANY(:0)
             ORDER BY fp.id_fakt, fp.nr_poz)sql",
                   "id_fakt"}},
        .elements = {{
            {"komunikat",
             {HeaderAttribute("typ"), HeaderAttribute("wersja", 8), HeaderAttribute("oddz-nfz", 2),
              HeaderAttribute("kod-swd"),
              {"id-inst", 38, R, "",
               "iidentyfikatora systemu informatycznego nadawcy komunikatu (parametr SYSTEM.ID_INSTALACJI)"},
              HeaderAttribute("nr-gen"), HeaderAttribute("czas-gen")}},
            {"faktura",
             {{"nip", 13, R, "", "NIPu sprzedającego", "nip"},
              {"nr-faktury", 25, R, "", "numeru faktury", "nr_faktury"},
              {"usunieta", 0, R, "", "czy przekazano informacja o usunięciu faktury"},
              {"data-wyst", 0, Need::Optional, "", nullptr, "data_wyst", ValueKind::Date}}},
            {"poz-faktury",
             {{"nr-poz", 0, R, "", "numeru pozycji na fakturze"},
              {"kod-prod-handl", 0, R, "", "kodu produktu handlowego wg słownika NFZ "},
              {"ilosc-opak", 0, R, "", "ilości fakturowanego leku w opakowaniach"},
              {"lb-sztuk", 0, R, "", "sumarycznej liczby sztuk"},
              {"ilosc-subst", 0, R, "", "sumarycznej liczby substancji czynnej"},
              {"wartosc", 0, R, "", "wartości pozycji faktury"}}},
        }},
        .counts = {.noun = "faktur", .none = "Brak faktur do eksportu."},
    };
    return format;
}

const ExportFormat& TEksportFZX::Format102()
{
    static const ExportFormat format = [] {
        // Works on a copy, since Format101 returns a reference to the one shared description.
        ExportFormat copy = Format101();
        copy.version = "1.02";
        return copy;
    }();
    return format;
}

const ExportFormat& TEksportFZX_1_04::Format104()
{
    static const ExportFormat format = [] {
        // Only the position's description is exchanged; the queries carry over, because the read
        // of 1.01 already supplies `cena_opak` and `ean`.
        ExportFormat copy = Format102().Replacing({}, {kPosition104});
        copy.version = "1.04";
        return copy;
    }();
    return format;
}

TEksportFZX::TEksportFZX(int exportId, const ExportFormat& format) : TRN_Eksporty(format, exportId) {}

QDate TEksportFZX::From()
{
    return GetFilters().GetValue("DTOD").AsDate();
}

QDate TEksportFZX::To()
{
    return GetFilters().GetValue("DTDO").AsDate();
}

bool TEksportFZX::CanExport(const ExportProgress& progress)
{
    // Returns false in every case, so a check can report and refuse in one statement; without a
    // progress receiver the refusal still holds, only untold.
    const auto refuse = [&progress](const char* text) {
        if (progress)
            progress(ProgressKind::Information, text, 0);
        return false;
    };
    if (!From().isValid())
        return refuse("Podaj początek okresu w którym wystąpił rozchód leku.");
    if (!To().isValid())
        return refuse("Podaj koniec okresu w którym wystąpił rozchód leku.");
    // Both dates are known to be valid by now. Equal dates pass and make a period of one day.
    if (From() > To())
        return refuse("Podaj poprawny zakres dat dla okresu w którym wystąpił rozchód leku.");
    return true;
}

QString TEksportFZX::WriteUnit(int unit)
{
    QString errors;
    const ElementSpec& invoice = Element("faktura");
    // `usunieta` is the one attribute of `faktura` that names no column, and "N" is its value: the
    // selection has already left out invoices marked 'T'. If the start fails, neither positions
    // nor an end tag are written.
    if (!Tags().Start(invoice, ElementValues{UnitRow(unit), {"N"}}, errors))
        return errors;
    const RowSet& positions = Batch("pozycje");
    int number = 1;
    // Positions are renumbered from 1 in the order of the query, which sorts by `nr_poz`: stored
    // numbers 2 and 5 go out as 1 and 2. An error in one position does not stop the loop, so the
    // invoice's errors are gathered together.
    for (const int row : RowsOf("pozycje", unit)) {
        const RowRef position(positions, row);
        WritePozFaktury({.number = QString::number(number++),
                         .product = position["kod_leku"],
                         .packages = Amount(position["ilosc"], 5),
                         .packagePrice = Amount(position["cena_opak"], 2),
                         .pieces = Amount(position["liczba_sztuk"], 5),
                         .substance = Amount(position["ilosc_subst"], 5),
                         .value = Amount(position["wartosc"], 5),
                         .ean = position["ean"]},
                        errors);
    }
    Tags().End(invoice);
    return errors;
}

void TEksportFZX::WritePozFaktury(const Position& position, QString& errors)
{
    // `packagePrice` and `ean` are filled for every version but left out here, as this element has
    // no attributes for them.
    Tags().Write(
        Element("poz-faktury"),
        {position.number, position.product, position.packages, position.pieces, position.substance, position.value},
        errors);
}

void TEksportFZX_1_04::WritePozFaktury(const Position& position, QString& errors)
{
    QString refusals;
    // The attribute is declared optional, so its absence is told here, where the number is known:
    // for position 3 the description becomes "ceny opakowania dla pozycji: 3".
    if (position.packagePrice.isEmpty())
        refusals += MissingText(QString::fromUtf8(Element("poz-faktury").Describe(u"cena-opak")).arg(position.number));
    const std::optional<Decimal> pieces = Number(position.pieces);
    const std::optional<Decimal> packages = Number(position.packages);
    const std::optional<Decimal> price = Number(position.packagePrice);
    // A text that is not a number leaves its optional empty and skips the comparisons that need
    // it. The checks do not exclude each other: 0 pieces in 2 packages brings both this text and
    // the one about fewer pieces than packages.
    if (pieces && pieces->IsZero())
        refusals += "Liczba sztuk nie może być równa zero. ";
    if (packages && packages->IsZero())
        refusals += "Ilość opakowań nie może być równa zero. ";
    // A price can be zero through rounding alone: a value of 0.04 for 10 packages is 0.004, which
    // the query rounds to 0.00.
    if (price && price->IsZero())
        refusals += "Cena opakowania nie może być równa zero. ";
    // Equal amounts pass, as with packages of one piece: 10 pieces in 10 packages is accepted, 5
    // pieces in 10 is not.
    if (pieces && packages && *pieces < *packages)
        refusals += "Liczba sztuk nie może być mniejsza od ilości opakowań. ";
    Tags().Write(Element("poz-faktury"),
                 {position.number, position.product, position.packages, position.packagePrice, position.pieces,
                  position.substance, position.value, position.ean},
                 errors, refusals);
}
