/*
 * Describes the REF message in its versions 2.0, 2.1 and 2.2 and writes one bill into it, as a
 * header and its positions with their capitation lines. The framework's hooks work on shared
 * state: SetSourceId loads the bill, TakeFilters passes its month and number to the run, and
 * SelectUnits settles the flags and counts what there is to write. WriteUnit then walks the
 * batches read by the two queries and keeps the running count for the progress. The base class
 * writes the 2.0 layout, and TEksportREF_2_1 overrides how a position and a capitation line are
 * written.
 */
#include "payer_export/logic/ref/ref_exporter.h"

#include "data/db.h"
#include "data/settings/setting.h"

#include <QSet>

namespace {

constexpr Need Rep = Need::Reported;
constexpr ValueKind Num = ValueKind::Number;

// With any value but "0", positions and capitation lines that a correction left unchanged are sent
// too; "0" is the default.
constexpr TextSetting AllPersonsSetting{"SYSTEM.NFZEXP\\RFX_LBOSOB", "X", "0"};

/// The positions of a batch of bills that the message carries: those whose amount differs from the amount of the
/// position they correct (0 for none); with the setting, also every primary-care position of a non-zero amount. A
/// correction bill carries only its positions that correct one.
constexpr auto kPositions = R"sql(
    SELECT pr.id_rachunku, p.id_pozycji, p.id_pozycji_kor, p.kod_prod, sl.r_dok_weryf_real, sl.typ_spec_rach,
           (SELECT pu.wyroznik FROM ps_plan_umow pu
             WHERE pu.umowa_rok = pr.rok AND pu.miesiac = pr.miesiac AND pu.umowa_nr = pr.umowa_nr
               AND pu.kod_pozycji = p.kod_pozycji
             ORDER BY pu.wyroznik LIMIT 1) AS wyroznik,
           round(p.cena, 2) AS cena, trim_scale(coalesce(rd.ilosc_dekl, p.ilosc)) AS ilosc, w.kwota,
           pk.cena_k, trim_scale(pk.ilosc_k) AS ilosc_k, pk.kwota_k,
           CASE WHEN pk.id_pozycji IS NULL THEN 0 ELSE 1 END AS czy_kor
      FROM ps_rachunek pr
      JOIN ps_rachunek_poz p ON p.id_rachunku = pr.id_rachunku
      LEFT JOIN ps_sl_prod_kontr sl ON sl.kod_prod = p.kod_prod AND sl.rok = pr.rok
      LEFT JOIN LATERAL (
            SELECT sum(d.lb_dekl) AS ilosc_dekl, sum(round(d.umowa_cena * d.waga_efekt, 2) * d.lb_dekl) AS wartosc_dekl
              FROM poz_rachunek_dekl d WHERE d.id_rachunku = p.id_rachunku AND d.id_pozycji = p.id_pozycji) rd ON true
      CROSS JOIN LATERAL (SELECT coalesce(rd.wartosc_dekl, round(p.cena * p.ilosc, 2)) AS kwota) w
      LEFT JOIN LATERAL (
            SELECT k.id_pozycji, round(k.cena, 2) AS cena_k, coalesce(kd.ilosc_dekl, k.ilosc) AS ilosc_k,
                   coalesce(kd.wartosc_dekl, round(k.cena * k.ilosc, 2)) AS kwota_k
              FROM ps_rachunek_poz k
              LEFT JOIN LATERAL (
                    SELECT sum(d.lb_dekl) AS ilosc_dekl,
                           sum(round(d.umowa_cena * d.waga_efekt, 2) * d.lb_dekl) AS wartosc_dekl
                      FROM poz_rachunek_dekl d WHERE d.id_rachunku = k.id_rachunku AND d.id_pozycji = k.id_pozycji) kd
                     ON true
             WHERE k.id_rachunku = pr.id_rachunku_kor AND k.id_pozycji = p.id_pozycji_kor) pk ON true
     WHERE pr.id_rachunku = ANY(:0) AND (pr.id_rachunku_kor IS NULL OR p.id_pozycji_kor IS NOT NULL)
       AND (w.kwota <> coalesce(pk.kwota_k, 0)
            OR :lbosob::integer = 1 AND (pr.czy_poz = 'T' OR pr.czy_rozbicie = 'T') AND w.kwota <> 0)
     ORDER BY pr.id_rachunku, p.id_pozycji)sql";

/// The capitation lines of a batch of bills with those they correct, unless both are worth nothing.
constexpr auto kDeclarations = R"sql(
    SELECT rd.id_rachunku, rd.id_pozycji, rd.nr_pozycji, rd.prod_jedn, rd.waga_efekt, rd.lb_dekl,
           CAST(rd.umowa_cena AS float) AS cena_baz,
           CAST(round(rd.waga_efekt * rd.umowa_cena, 2) AS float) AS umowa_cena,
           CAST(round(rd.umowa_cena * rd.waga_efekt, 2) * rd.lb_dekl AS float) AS wartosc,
           rdk.lb_dekl AS lb_dekl_k, CAST(rdk.umowa_cena AS float) AS cena_baz_k,
           CAST(round(rdk.waga_efekt * rdk.umowa_cena, 2) AS float) AS umowa_cena_k,
           CAST(round(rdk.umowa_cena * rdk.waga_efekt, 2) * rdk.lb_dekl AS float) AS wartosc_k,
           CASE WHEN rdk.lid_pozycji IS NULL THEN 0 ELSE 1 END AS czy_kor, sl.typ_spec_rach
      FROM poz_rachunek_dekl rd
      JOIN ps_rachunek r ON r.id_rachunku = rd.id_rachunku
      JOIN ps_rachunek_poz p ON p.id_rachunku = rd.id_rachunku AND p.id_pozycji = rd.id_pozycji
      LEFT JOIN ps_sl_prod_kontr sl ON sl.kod_prod = rd.prod_kontr AND sl.rok = rd.umowa_rok
      LEFT JOIN poz_rachunek_dekl rdk
             ON rdk.id_rachunku = r.id_rachunku_kor AND rdk.id_pozycji = p.id_pozycji_kor
            AND rdk.nr_pozycji = rd.nr_pozycji_kor
     WHERE rd.id_rachunku = ANY(:0)
       AND (round(rd.umowa_cena * rd.waga_efekt, 2) * rd.lb_dekl <> 0
            OR round(rd.umowa_cena * rd.waga_efekt, 2) * rd.lb_dekl
               <> round(rdk.umowa_cena * rdk.waga_efekt, 2) * rdk.lb_dekl)
     ORDER BY rd.id_rachunku, rd.id_pozycji, rd.nr_pozycji)sql";

// The element table of 2.0, from which the later versions are derived. An attribute that names a
// column is filled from the row being written. One that names none gets its value from the code
// that writes the element, by its place among such attributes, so adding, removing or moving one
// here means changing the matching list of values in WriteUnit, WritePozycja or EndPozycja.
ElementTable Elements20()
{
    constexpr Need R = Need::Required;
    return {{
        // In the message's own namespace alone, sent by the provider.
        {"komunikat",
         {TRN_Eksporty::HeaderAttribute("xmlns"),
          TRN_Eksporty::HeaderAttribute("typ"),
          TRN_Eksporty::HeaderAttribute("wersja"),
          TRN_Eksporty::HeaderAttribute("id-odb", 16),
          {"id-swd", 16, R, "", "identyfikatora świadczeniodawcy (parametr SYSTEM.KOD_SWIADCZENIODAWCY)"},
          TRN_Eksporty::HeaderAttribute("czas-gen"),
          {"info-aplik-nad", 40},
          {"info-kontakt-nad", 100}}},
        {"naglowek-dok",
         {{"numer-dok", 25, Rep, "", "numeru dokumentu", "nr_rachunku"},
          {"typ-dok", 0, Rep, "", "typu dokumentu"},
          {"typ-rach", 0, Rep, "", "typu rachunku", "typ_rach"},
          {"numer-dok-koryg", 25},
          {"umowa-oddzial", 0, Rep, "", "identyfikatora oddziału z którym jest zawarta umowa"},
          {"nr-umowy", 0, Rep, "", "numeru umowy", "umowa_nr"},
          {"opis", 250},
          {"rok-rozlicz", 0, Rep, "", "roku rozliczeniowego", "rok_rozl"},
          {"miesiac-rozlicz", 0, Rep, "", "miesiąca rozliczeniowego"},
          {"data-wystawienia", 0, Rep, "", "daty wystawienia dokumentu", "data_wyst", ValueKind::Date},
          {"miesiac-sprzedazy", 0, Rep, "", "miesiąca sprawozdawczego"},
          {"rok-sprzedazy", 0, Rep, "", "roku sprawozdawczego", "rok"},
          {"kwota", 0, Rep, "", "kwoty dokumentu", "kwota", Num, 2}}},
        {"na-podst-szablonu", {{"id-szablonu", 0, Rep, "", "identyfikatora szablonu", "id_szablonu"}}},
        {"pozycja",
         {{"lp", 0, Rep, "",
           "liczby porządkowej pozycji na rachunku przekazywanym w formie papierowej do płatnika"}}},
        {"rozlicz-ilosc-poz-umowy",
         {{"zakres-swiadcz", 0, Rep, "", "kodu zakresu swiadczeń dla pozycji", "kod_prod"},
          {"wyroznik", 0, Rep, "", "wyróżnika dla pozycji", "wyroznik"},
          {"kapitacja", 0, Rep, "", "kapitacji dla pozycji"}}},
        {"rozlicz-ilosc-wart-akt",
         {{"cena-stawka", 0, Rep, "", "ceny 1 jednostki rozliczeniowej/stawka bazowa dla deklaracji", "cena", Num, 2},
          {"lb-jedn-rozlicz", 0, Rep, "",
           "liczby wykonanych jednostek rozliczeniowych/liczba osób objętych opieką kapitacyjną", "ilosc"},
          {"oplata-plat", 0, Rep, "", "kwoty refundacji NFZ", "kwota", Num, 2},
          {"doplata-pacj", 0, Rep, "", "kwoty dopłat pacjentów"}}},
        {"rozlicz-ilosc-wart-pierw",
         {{"cena-stawka", 0, Rep, "", "ceny 1 jednostki rozliczeniowej/stawka bazowa dla deklaracji dla korekty",
           "cena_k", Num, 2},
          {"lb-jedn-rozlicz", 0, Rep, "",
           "liczby wykonanych jednostek rozliczeniowych/liczba osób objętych opieką kapitacyjną dla korekty",
           "ilosc_k"},
          {"oplata-plat", 0, Rep, "", "kwoty refundacji NFZ dla korekty", "kwota_k", Num, 2},
          {"doplata-pacj", 0, Rep, "", "kwoty dopłat pacjentów dla korekty"}}},
        {"swiadczenie",
         {{"kod-swiadcz", 0, Rep, "", "kodu świadczenia z pakietu dla rozliczenia kapitacji w POZ", "prod_jedn"}}},
        {"swiadcz-wart-akt",
         {{"wsp-koryg", 0, Rep, "", "współczynnika korygującego stawkę bazową dla rozliczenia kapitacji w POZ",
           "waga_efekt"},
          {"stawka-kapitacyjna", 0, Rep, "", "stawki kapitacyjnej dla rozliczenia kapitacji w POZ", "umowa_cena"},
          {"lb-osob", 0, Rep, "", "liczby osób objętych opieką dla rozliczenia kapitacji w POZ", "lb_dekl"},
          {"oplata-plat", 0, Rep, "", "kwoty refundacji NFZ dla rozliczenia kapitacji w POZ", "wartosc"}}},
        {"swiadcz-wart-pierw",
         {{"wsp-koryg", 0, Rep, "",
           "współczynnika korygującego stawkę bazową dla korekty rozliczenia kapitacji w POZ", "waga_efekt"},
          {"stawka-kapitacyjna", 0, Rep, "", "stawki kapitacyjnej dla korekty rozliczenia kapitacji w POZ",
           "umowa_cena_k"},
          {"lb-osob", 0, Rep, "", "liczby osób objętych opieką dla korekty rozliczenia kapitacji w POZ", "lb_dekl_k"},
          {"oplata-plat", 0, Rep, "", "kwoty refundacji NFZ dla korekty rozliczenia kapitacji w POZ",
           "wartosc_k"}}},
    }};
}

/// 2.1: a position without its ordinal and capitation mark, capitation lines with their base rate.
std::vector<ElementSpec> Changed21()
{
    const char* baseRate = "stawki bazowej dla rozliczenia kapitacji w POZ";
    ElementTable base = Elements20();
    ElementSpec current = base["swiadcz-wart-akt"];
    // The base rate goes second, right after "wsp-koryg". It names its column, so the code that
    // writes the element passes no extra value for it.
    current.attributes.insert(current.attributes.begin() + 1,
                              {"cena-stawka-baz", 0, Rep, "", baseRate, "cena_baz"});
    // The corrected line's base rate is described as the current one's.
    ElementSpec previous = base["swiadcz-wart-pierw"];
    previous.attributes.insert(previous.attributes.begin() + 1,
                               {"cena-stawka-baz", 0, Rep, "", baseRate, "cena_baz_k"});
    ElementSpec range = base["rozlicz-ilosc-poz-umowy"];
    // Drops "kapitacja", which must therefore stay the last attribute of this element in the 2.0
    // table. The two that remain both come from columns, and so 2.1 writes the element from the
    // row alone.
    range.attributes.pop_back();
    return {{"pozycja"}, range, current, previous};
}

// The capitation lines are read only when the bill is a primary-care one. Their condition casts
// the run to TEksportREF_base, so this format and those derived from it may be given only to
// exporters of that class. Both reads are keyed by the bill's id, the same column that identifies
// the unit.
ExportFormat Describe20()
{
    return {
        .type = "REF",
        .version = "2.0",
        .packageExtension = ".rfx",
        .nfzSchema = {"SYSTEM.NFZxsd\\REF", "SX"},
        .fileName = "{source}{_month}_{type}{number}",
        .header = HeaderKind::Short,
        .unitKey = "id_rachunku",
        .reads = {{"pozycje", kPositions, "id_rachunku"},
                  {"deklaracje", kDeclarations, "id_rachunku",
                   [](const TRN_Eksporty& run) { return static_cast<const TEksportREF_base&>(run).IsPrimaryCare(); }}},
        .elements = Elements20(),
    };
}

/// A month of one digit gets a leading "0".
QString TwoDigits(const QString& month)
{
    // "5" gives "05" and "12" stays; an empty month also stays empty.
    return month.size() == 1 ? "0" + month : month;
}

/// The bill's number as a file name holds it.
QString FileNamePart(const QString& number)
{
    // The ends are trimmed first, so that no underscore stands at either end for an outer space;
    // the spaces still inside after the sanitizing become underscores.
    return TRN_Eksporty::SanitizeFileNamePart(number.trimmed()).replace(u' ', u'_');
}

} // namespace

const ExportFormat& TEksportREF_base::Format20()
{
    // Built on the first call and kept until the program ends, so exporters may hold the
    // reference.
    static const ExportFormat format = Describe20();
    return format;
}

const ExportFormat& TEksportREF_2_1::Format21()
{
    static const ExportFormat format = [] {
        // Starts from 2.0 and exchanges only the elements that Changed21 gives; the queries, the
        // file name and the schema setting stay the same.
        ExportFormat later = Describe20().Replacing({}, Changed21());
        later.version = "2.1";
        return later;
    }();
    return format;
}

const ExportFormat& TEksportREF_2_1::Format22()
{
    static const ExportFormat format = [] {
        // Built on 2.1, so it has that version's changes as well. The template element is given
        // whole, its old attribute included, because it takes the place of the earlier one. The
        // added id is optional: a template that corrects none leaves the column null, and that is
        // no error.
        ExportFormat later = Format21().Replacing(
            {}, {{"na-podst-szablonu",
                  {{"id-szablonu", 0, Rep, "", "identyfikatora szablonu", "id_szablonu"},
                   {"id-szablonu-kor", 0, Need::Optional, "", nullptr, "id_szablonu_kor"}}}});
        later.version = "2.2";
        return later;
    }();
    return format;
}

TEksportREF_base::TEksportREF_base(int exportId, const ExportFormat& format) : TRN_Eksporty(format, exportId) {}

// Must come before TakeFilters and SelectUnits, which read the bill loaded here. An empty key
// gives false, but an id without a bill still gives true and is caught later by the missing
// number.
bool TEksportREF_base::SetSourceId(const Variant& key, const QString&)
{
    return bill_.Load(key);
}

void TEksportREF_base::TakeFilters()
{
    // The run's row keeps the bill's month alone; the file is named after the bill.
    month = bill_.MonthText();
    contractNumber.clear();
    year.clear();
    source = FileNamePart(bill_.number);
}

// The value for `:lbosob` in the query of positions. It reflects the setting only after
// SelectUnits has read it.
db::Params TEksportREF_base::ReadParameters() const
{
    return {{"lbosob", allPersons_ ? 1 : 0}};
}

// Follows the corrections back to the bill that corrects none: if 30 corrects 20 and 20 corrects
// 10, the answer for 30 is 10. A bill that is no correction gives itself.
int TEksportREF_base::GetFirstBillId(int bill)
{
    QSet<int> seen;
    for (int current = bill;;) {
        seen.insert(current);
        const int corrected = db::Scalar<int>(
            R"sql(SELECT coalesce(id_rachunku_kor, 0) FROM ps_rachunek WHERE id_rachunku = :0)sql", current);
        // Bills that correct each other in a ring would keep the loop going for ever. With 30
        // correcting 20 and 20 correcting 30, the walk from 30 ends at 20.
        if (corrected == 0 || seen.contains(corrected))
            return current;
        current = corrected;
    }
}

// Prepares the run and gives the statement that selects the bill, or nothing when no position
// qualifies. The flags are set first, because the count below and the later reads and writing
// depend on them.
std::optional<db::Statement> TEksportREF_base::SelectUnits(const ExportParameters&)
{
    allPersons_ = AllPersonsSetting() != u"0";
    // Holds for the bill as a whole: it decides whether the capitation lines are read, counted and
    // written at all.
    primaryCare_ = db::Exists(R"sql(
        SELECT FROM ps_rachunek WHERE id_rachunku = :0 AND (czy_poz = 'T' OR czy_rozbicie = 'T'))sql",
                              bill_.id);
    // The amount is the bill's, or for a correction its difference to the bill it corrects directly.
    db::Statement bill(R"sql(
        SELECT r.id_rachunku, r.rok, r.miesiac, r.umowa_nr, r.nr_rachunku, r.id_szablonu, s.id_szablonu_kor,
               r.rok_rozl, r.miesiac_rozl, r.data_wyst, r.id_rachunku_kor, coalesce(s.typ_rach, '1') AS typ_rach,
               coalesce(s.podtyp_dok, '0') AS podtyp_dok,
               CASE WHEN r.czy_poz = 'T' OR r.czy_rozbicie = 'T'
                    THEN coalesce((SELECT sum(round(d.umowa_cena * d.waga_efekt, 2) * d.lb_dekl)
                                     FROM poz_rachunek_dekl d WHERE d.id_rachunku = r.id_rachunku), 0)
                         - CASE WHEN r.id_rachunku_kor IS NULL THEN 0
                                ELSE coalesce((SELECT sum(round(d.umowa_cena * d.waga_efekt, 2) * d.lb_dekl)
                                                 FROM poz_rachunek_dekl d WHERE d.id_rachunku = r.id_rachunku_kor), 0)
                           END
                    ELSE coalesce((SELECT sum(round(p.cena * p.ilosc, 2))
                                     FROM ps_rachunek_poz p WHERE p.id_rachunku = r.id_rachunku), 0)
                         - CASE WHEN r.id_rachunku_kor IS NULL THEN 0
                                ELSE coalesce((SELECT sum(round(p.cena * p.ilosc, 2))
                                                 FROM ps_rachunek_poz p WHERE p.id_rachunku = r.id_rachunku_kor), 0)
                           END
               END AS kwota
          FROM ps_rachunek r
          LEFT JOIN ps_szablon_rach s ON s.id_szablonu = r.id_szablonu
         WHERE r.id_rachunku = :0)sql",
                       bill_.id);
    // Run here to report the parameters and to find a missing bill early; the same statement is
    // returned as the selection of units. For a correction `kwota` is a difference: a bill of
    // 1200.00 that corrects one of 1000.00 gives 200.00, and a lowered bill gives a negative
    // amount.
    const db::Result found = db::Run(bill);
    if (found.IsEmpty())
        throw Error("[Błąd krytyczny] Błąd odczytu danych rachunku");
    const db::Row row = found[0];
    Report(ProgressKind::Information, "Parametry eksportu:");
    Report(ProgressKind::Information, "  Umowa: " + row["umowa_nr"].AsString());
    Report(ProgressKind::Information, "  Miesiąc: " + row["miesiac_rozl"].AsString());
    Report(ProgressKind::Information, "  Nr dokumentu: " + row["nr_rachunku"].AsString());

    // Each position counts once and each of its capitation lines once more.
    db::Statement count(QString(R"frag(
        SELECT (SELECT count(*) FROM (%1) p)
               + CASE WHEN :poz::integer = 1
                      THEN (SELECT count(*) FROM (%2) d
                             WHERE (d.id_rachunku, d.id_pozycji) IN (SELECT id_rachunku, id_pozycji FROM (%1) p))
                      ELSE 0 END)frag")
                            .arg(kPositions, kDeclarations),
                        std::vector<int>{bill_.id});
    // The position query inside the count needs `:lbosob`, and `:poz` switches the capitation part
    // on. A primary-care bill with 3 positions and 5 capitation lines under them counts 8, any
    // other bill with 3 positions counts 3. Lines whose position was filtered out are left out, as
    // WriteDeklaracje never reaches them.
    count.params.Add(ReadParameters());
    count.params.Add(db::Param{"poz", primaryCare_ ? 1 : 0});
    toWrite_ = db::Scalar<int>(count);
    written_ = 0;
    // A bill can exist and still have nothing to send, for example a correction that changed no
    // amount while the setting is "0".
    if (toWrite_ == 0) {
        Report(ProgressKind::Information, "Brak pozycji do eksportu");
        return std::nullopt;
    }
    return bill;
}

// `count` is the number of bills selected and serves only as the condition; the number told is
// that of positions and capitation lines.
void TEksportREF_base::ReportSelection(int count)
{
    if (count > 0)
        Report(ProgressKind::Information, "Liczba pozycji do wyeksportowania: " + QString::number(toWrite_));
}

void TEksportREF_base::ReportTally(const UnitTally& tally)
{
    // A bill held back by its positions' errors sent none of them.
    if (tally.selected > 0)
        Report(ProgressKind::Information,
               "Liczba pozycji wyeksportowanych poprawnie: " + QString::number(tally.kept > 0 ? written_ : 0));
}

// Writes the header, the template and the positions of one bill. The result holds the errors of
// the positions alone; those of the header are reported on the spot and kept out of it, so that
// they do not hold the bill back.
QString TEksportREF_base::WriteUnit(int unit)
{
    const RowRef bill = UnitRow(unit);
    // Starts again from zero, so that the percentage and the final tally belong to this writing of
    // the bill.
    written_ = 0;
    QString corrected;
    // The number sent is that of the first bill in the chain, while the amounts are compared with
    // the bill corrected directly. If 30 corrects 20 and 20 corrects 10, the header names 10 and
    // `kwota` is the difference to 20.
    if (bill.Int("id_rachunku_kor") >= 1)
        corrected = db::Scalar<QString>(R"sql(SELECT nr_rachunku FROM ps_rachunek WHERE id_rachunku = :0)sql",
                                        GetFirstBillId(UnitKey(unit)));

    // What the header lacks is told, and the bill is sent all the same.
    QString headerErrors;
    const ElementSpec& header = Element("naglowek-dok");
    // The row fills the attributes bound to columns. The list fills the six others in the order of
    // the table: "typ-dok", "numer-dok-koryg", "umowa-oddzial", "opis", "miesiac-rozlicz" and
    // "miesiac-sprzedazy". The empty fourth value is the description, which is not required.
    Tags().Start(header,
                 {bill,
                  {bill.IsNull("id_rachunku_kor") ? "P" : "K", corrected, RecipientBranch(), {},
                   TwoDigits(bill["miesiac_rozl"]), TwoDigits(bill["miesiac"])}},
                 headerErrors);
    if (!bill.IsNull("id_szablonu")) {
        Tags().Write(Element("na-podst-szablonu"), bill, headerErrors);
    }
    Tags().End(header);
    if (!headerErrors.isEmpty())
        Report(ProgressKind::Error, headerErrors);

    QString errors;
    const RowSet& positions = Batch("pozycje");
    int ordinal = 0;
    for (const int row : RowsOf("pozycje", unit)) {
        WritePozycja(RowRef(positions, row), ++ordinal, errors);
        ++written_;
        // Whole percent, rounded down: 3 of 8 gives 37. The 100 for an empty total avoids a
        // division by zero.
        Report(ProgressKind::Percent, {}, toWrite_ ? written_ * 100 / toWrite_ : 100);
    }
    return errors;
}

// Opens the position and its range and leaves both open; EndPozycja writes what is inside and
// closes them. An override has to open the same two elements.
void TEksportREF_base::WritePozycja(const RowRef& position, int ordinal, QString& errors)
{
    Tags().Start(Element("pozycja"), {QString::number(ordinal)}, errors);
    // A position counts as capitation when the whole bill is primary care or when its own product
    // is marked "D"; only the first case gets capitation lines.
    const bool capitation = IsPrimaryCare() || position["r_dok_weryf_real"] == u"D";
    const ElementSpec& range = Element("rozlicz-ilosc-poz-umowy");
    Tags().Start(range, {position, {capitation ? "T" : "N"}}, errors);
    EndPozycja(position, true, errors);
}

// The shared end of a position in the versions written here: current values, corrected values,
// capitation lines, then the two closing tags from the inside out. With `withValues` false the
// position carries no amounts of its own.
void TEksportREF_base::EndPozycja(const RowRef& position, bool withValues, QString& errors)
{
    if (withValues) {
        // The "0" is the patient's payment, the one attribute of these two elements without a
        // column.
        Tags().Write(Element("rozlicz-ilosc-wart-akt"), {position, {"0"}}, errors);
        // Set by the query only when the corrected position was found; without it the columns
        // ending in "_k" are null and there is nothing to write.
        if (position.Int("czy_kor") == 1)
            Tags().Write(Element("rozlicz-ilosc-wart-pierw"), {position, {"0"}}, errors);
    }
    if (IsPrimaryCare())
        WriteDeklaracje(position, errors);
    Tags().End(Element("rozlicz-ilosc-poz-umowy"));
    Tags().End(Element("pozycja"));
}

void TEksportREF_base::WriteDeklaracje(const RowRef& position, QString& errors)
{
    const RowSet& lines = Batch("deklaracje");
    for (const int row : lines.Of(position.Int("id_rachunku"))) {
        // The batch is indexed by bill only, so each position goes through all the capitation
        // lines of its bill and picks its own.
        if (lines.Int(row, "id_pozycji") != position.Int("id_pozycji"))
            continue;
        WriteDeklaracja(RowRef(lines, row), errors);
        // Counted even when an override of WriteDeklaracja leaves the line out, as the total from
        // SelectUnits includes such lines too; otherwise the progress would stop short of 100.
        ++written_;
        Report(ProgressKind::Percent, {}, toWrite_ ? written_ * 100 / toWrite_ : 100);
    }
}

void TEksportREF_base::WriteDeklaracja(const RowRef& line, QString& errors)
{
    Tags().Start(Element("swiadczenie"), line, errors);
    Tags().Write(Element("swiadcz-wart-akt"), line, errors);
    // The corrected values stand beside the current ones in the same element, and only when the
    // line has a counterpart in the corrected bill.
    if (line.Int("czy_kor") == 1)
        Tags().Write(Element("swiadcz-wart-pierw"), line, errors);
    Tags().End(Element("swiadczenie"));
}

// The ordinal is not used, as "pozycja" has no attributes from 2.1 on, and the range takes both of
// its values from the row.
void TEksportREF_2_1::WritePozycja(const RowRef& position, int, QString& errors)
{
    Tags().Start(Element("pozycja"), ElementValues{}, errors);
    const ElementSpec& range = Element("rozlicz-ilosc-poz-umowy");
    Tags().Start(range, position, errors);
    // A capitation product's values are those of its declaration lines.
    EndPozycja(position, position["typ_spec_rach"] != u"PP", errors);
}

void TEksportREF_2_1::WriteDeklaracja(const RowRef& line, QString& errors)
{
    // Only lines of a "PP" product are written, which are the products whose positions go without
    // values of their own above.
    if (line["typ_spec_rach"] != u"PP")
        return;
    // Without the setting, a line is sent only if the number of persons changed: 120 corrected to
    // 125 is written, 120 that stayed 120 is not, even if its rate differs. With the setting both
    // are sent.
    if (!AllPersons() && line.Int("lb_dekl_k") == line.Int("lb_dekl"))
        return;
    TEksportREF_base::WriteDeklaracja(line, errors);
}
