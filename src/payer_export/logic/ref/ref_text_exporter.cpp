/*
 * Turns one refund bill into sections of text, each a line of column names padded with dashes and
 * the value lines that sit under it. The bill has to be loaded into bill_ first, since the file
 * name, the query for the unit and everything after them depend on it. WriteUnit then reads the
 * positions and declaration lines itself and passes every section through Build and AddColumn,
 * which keep names and values aligned. For a correction, the bill to compare with is settled
 * before any position is read, and changed positions go out as a new line followed by the negated
 * old one.
 */
#include "payer_export/logic/ref/ref_text_exporter.h"

#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "platform/values/decimal.h"

namespace {

/// The maker and the product as the payer's bill programs know them, "maker;product;".
constexpr TextSetting ApplicationDescription{"SYSTEM.NFZExpImp\\APLIKACJA_RACHUNKU", "X", "Tavrel;Tavrel;"};

/// One column of a section: its given width, its name and its value.
struct Column {
    // A minimum: a longer name widens the column, so PLIM, given 1, takes 4 characters.
    int width;
    const char* name;
    QString value;
};

/// A section's names line and value line.
struct Lines {
    // Both texts grow by the same number of characters per column, which is what keeps each value
    // under its name.
    QString names;
    QString values;
};

// The names line depends only on the widths and names, so rows of one section produce the same one
// and callers write it just once.
Lines Build(const std::vector<Column>& columns)
{
    Lines lines;
    for (const Column& column : columns)
        TRN_Eksp_FAKT_KS::AddColumn(lines.names, lines.values, column.width, column.name, column.value);
    return lines;
}

// Text that does not parse counts as zero, so a missing sum falls through to the zero case in
// ValuesOf instead of failing.
Decimal Number(const QString& text)
{
    return Decimal::Parse(text).value_or(Decimal());
}

/// Two decimals with a point.
QString Money(const Decimal& value)
{
    return value.Rounded(2).ToPlainString();
}

/// As few digits as the number needs: "10", "2.5".
QString General(const Decimal& value)
{
    // Zeros are cut only after a decimal point: "2.50" becomes "2.5" and "10.00" becomes "10",
    // while "100" keeps its zeros.
    QString text = value.ToPlainString();
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // Negating a zero quantity can leave a bare minus sign, which must not reach the file.
    return text == u"-0" ? "0" : text;
}

QString WithoutDots(QString text)
{
    return text.remove(u'.');
}

/// Quantity, price and amount of a position: of its declaration lines when it has any.
struct Values {
    Decimal quantity;
    Decimal price;
    Decimal amount;
};

/// The columns of a position's values, its own or those of the position it corrects.
struct ValueColumns {
    // Result column names, so that ValuesOf can read either half of the joined positions row; they
    // must match the aliases in the positions query of WriteUnit.
    const char* quantity;
    const char* price;
    const char* declared;
    const char* declaredAmount;
};
constexpr ValueColumns kOwn{"ilosc", "cena", "ilosc_dekl", "wartosc_dekl"};
constexpr ValueColumns kCorrected{"k_ilosc", "k_cena", "k_ilosc_dekl", "k_wartosc_dekl"};

// Declaration totals win over the position's own quantity and price. The price is then an average:
// 3 units worth 10.00 print as CENA 3.33 with KWTA still 10.00, because the amount is carried over
// and not recomputed from the rounded price. The test for more than zero also guards the division.
Values ValuesOf(const RowRef& row, const ValueColumns& columns)
{
    const Decimal declared = Number(row[columns.declared]);
    if (declared > Decimal()) {
        const Decimal amount = Number(row[columns.declaredAmount]);
        return {declared, amount / declared, amount};
    }
    const Decimal quantity = Number(row[columns.quantity]);
    const Decimal price = Number(row[columns.price]);
    return {quantity, price, price * quantity};
}

/// The bill with its template: a primary-care bill has none, and is of type 1, a correction of document type 2.
constexpr auto kBill = R"sql(
    SELECT r.id_rachunku, r.miesiac, r.umowa_nr, r.nr_rachunku, k.poz,
           CASE WHEN k.poz THEN '0' ELSE s.podtyp_dok END AS podtyp_dok,
           CASE WHEN NOT k.poz THEN s.typ_dok WHEN r.id_rachunku_kor IS NULL THEN '1' ELSE '2' END AS typ_dok,
           r.id_szablonu, rk.nr_rachunku AS nr_rachunku_kor, r.rok_rozl, r.miesiac_rozl, r.data_wyst,
           CASE WHEN k.poz THEN '1' ELSE s.typ_rach END AS typ_rach, r.id_rachunku_kor
      FROM ps_rachunek r
     CROSS JOIN LATERAL (SELECT coalesce(r.czy_poz = 'T', false) AS poz) k
      LEFT JOIN ps_szablon_rach s ON s.id_szablonu = r.id_szablonu AND NOT k.poz
      LEFT JOIN ps_rachunek rk ON rk.id_rachunku = r.id_rachunku_kor
     WHERE r.id_rachunku = :0)sql";

} // namespace

const ExportFormat& TRN_Eksp_FAKT_KS::Format()
{
    static const ExportFormat format{
        .type = "REF",
        .version = "txt",
        .logVersion = "4",
        .packageExtension = ".ref",
        .fileName = "{source}{number}",
        .fileExtension = ".TMP",
        .header = HeaderKind::None,
        .output = {ExportOutput::Kind::Text, CodePage::Windows1250},
        .unitKey = "id_rachunku",
    };
    // The static object lives until the program ends, so references to it stay valid for any
    // exporter.
    return format;
}

TRN_Eksp_FAKT_KS::TRN_Eksp_FAKT_KS(int exportId) : TRN_Eksporty(Format(), exportId) {}

void TRN_Eksp_FAKT_KS::AddColumn(QString& names, QString& values, int width, const QString& name,
                                 const QString& value)
{
    // With width 6, "TypDok" and "6" give "-TypDok" and " 6     ". That name fills its column, so
    // the next one gets a separator; a padded name such as IdInst already ends in "-", and the
    // column after it starts at once, without a blank in the value line either.
    const int effective = std::max(width, int(name.size()));
    if (names.isEmpty() || !names.endsWith(u'-')) {
        names += u'-';
        values += u' ';
    }
    names += name.leftJustified(effective, u'-', true);
    values += value.leftJustified(effective, u' ', true);
}

QString TRN_Eksp_FAKT_KS::MapTransactionType(const QString& billType)
{
    // The codes do not follow from the type by a formula: "3" gives "23" but "4" gives "26", and
    // "10" gives "25". A type not listed, an empty one included, gives "0".
    static const std::pair<const char*, const char*> codes[] = {{"2", "22"}, {"3", "23"}, {"4", "26"},
                                                                {"5", "27"}, {"6", "28"}, {"7", "29"},
                                                                {"8", "30"}, {"9", "31"}, {"10", "25"}};
    for (const auto& [type, code] : codes)
        if (billType == QLatin1StringView(type))
            return code;
    return "0";
}

void TRN_Eksp_FAKT_KS::TakeFilters()
{
    month = bill_.MonthText();
    contractNumber.clear();
    year.clear();
    // The contract becomes the {source} part of the file name, where a slash would act as a path
    // separator: "05/12" becomes "05_12". The replacement works on a copy, so bill_ keeps the
    // contract as it was.
    source = QString(bill_.contract).replace(u'/', u'_');
}

std::optional<db::Statement> TRN_Eksp_FAKT_KS::SelectUnits(const ExportParameters&)
{
    db::Statement bill(kBill, bill_.id);
    // The query is run here just to make sure that the bill exists, so a missing one stops the
    // export with an error instead of yielding an empty selection. The parameters play no part, as
    // the bill is already chosen.
    if (db::Run(bill).IsEmpty())
        throw Error("Błąd odczytu danych rachunku");
    return bill;
}

// Sections are added in file order, and the declaration lines come after all positions instead of
// under their own. Corrections follow a separate path in both loops, decided by whether the bill
// names a corrected one.
QString TRN_Eksp_FAKT_KS::WriteUnit(int unit)
{
    const RowRef bill = UnitRow(unit);
    const int id = UnitKey(unit);
    const bool primary = bill.IsTrue("poz");
    const bool correction = !bill.IsNull("id_rachunku_kor");
    const QString branch = RecipientBranch();

    const Lines file = Build({{6, "TypDok", "6"},
                              {6, "Wersja", "6"},
                              {38, "IdInst", GetInstallationNumber()},
                              {100, "Aplikacja", ApplicationDescription() + AppCtxGeneral().GetAppVersion(4)},
                              {10, "DataGen", Generated().toString("yyyy-MM-dd")}});
    AddLine(file.names);
    AddLine(file.values);

    // The bill corrected: of a primary-care bill the one named; else the latest of that bill and of its other
    // corrections made from earlier templates.
    int corrected = 0;
    // Starts as the number of the bill named in the record and is replaced together with
    // `corrected`, so that KSMB and the compared positions refer to the same bill.
    QString correctedNumber = bill["nr_rachunku_kor"];
    if (correction) {
        corrected = bill.Int("id_rachunku_kor");
        if (!primary) {
            // Say bill 100 was corrected by 120 from template 7 and by 130 from template 9, and
            // the present bill is also from template 9. The result is 120, because 130 does not
            // have an earlier template. Without an earlier correction the query returns 100
            // itself.
            const int latest = db::Scalar<int>(R"sql(
                SELECT id_rachunku FROM ps_rachunek
                 WHERE id_rachunku = :0 OR id_rachunku IN (SELECT id_rachunku FROM ps_rachunek
                                                            WHERE id_rachunku_kor = :0 AND id_szablonu < :1)
                 ORDER BY id_rachunku DESC LIMIT 1)sql",
                                               corrected, bill.Int("id_szablonu"));
            if (latest != 0 && latest != corrected) {
                corrected = latest;
                correctedNumber =
                    db::Scalar<QString>(R"sql(SELECT nr_rachunku FROM ps_rachunek WHERE id_rachunku = :0)sql", latest);
            }
        }
    }
    const QString billType = bill["typ_rach"];
    // Looked up only for bill type "2", the same test that sets UslugiUE to 1. If the template's
    // settlements involve several countries, the first code in sort order is taken; for other
    // types the column stays blank.
    const QString country = billType == u"2" ? db::Scalar<QString>(R"sql(
        SELECT w.kod FROM ps_szablon_rach_poz srp
          JOIN ps_rozliczenia pr ON pr.id_rozliczenia = srp.id_rozliczenia
          JOIN dokument_ue du ON du.id_dok_ue = pr.dok_ue_podst_re
          JOIN wart_kodowa w ON w.slownik = 'PANSTWO_UE_KSSWD' AND w.dane_dod1 = du.inst_ue_kraj
         WHERE srp.id_szablonu = :0 AND du.inst_ue_kraj IS NOT NULL
         ORDER BY w.kod LIMIT 1)sql",
                                                                                  bill.Int("id_szablonu"))
                                             : QString();
    const QString documentType = bill["typ_dok"];
    // The bill number appears twice, in SRAR up to 30 characters and in SYMB cut to 15. The
    // settlement year and month likewise fill two pairs of columns. A bill that names a corrected
    // one gets TRAR 2 whatever its template says, and an empty document type counts as 1.
    const Lines header = Build({
        {30, "SRAR", bill["nr_rachunku"]},
        {9, "IRGN", {}},
        {9, "ISWU", GetServiceProviderCode()},
        {1, "UslugiUE", billType == u"2" ? "1" : "0"},
        {1, "TRAR", correction ? "2" : documentType.isEmpty() ? "1" : documentType},
        {1, "PLIM", "0"},
        {8, "ISZN", QString::number(bill.Int("id_szablonu"))},
        {18, "IZAM", bill["umowa_nr"]},
        {15, "SYMB", bill["nr_rachunku"]},
        {15, "KSMB", correctedNumber},
        {4, "ROKR", bill["rok_rozl"]},
        {2, "OKRS", bill["miesiac_rozl"]},
        {4, "KROK", bill["rok_rozl"]},
        {2, "KOKR", bill["miesiac_rozl"]},
        {1, "MITN", "0"},
        {4, "NTRN", MapTransactionType(billType)},
        {10, "DATW", bill["data_wyst"].left(10)},
        {1, "WKRK", documentType == u"2" || correction ? "2" : "0"},
        {3, "PanstwoWlasciwe", country},
    });
    AddLine(header.names);
    AddLine(header.values);

    // The positions, each with its declaration lines' totals, and the position it corrects with theirs.
    const RowSet positions(db::Rows(R"sql(
        SELECT p.id_pozycji, p.id_pozycji_kor, p.kod_pozycji, p.kod_prod, p.ilosc, p.cena, d.ilosc_dekl, d.wartosc_dekl,
               k.id_pozycji AS k_id_pozycji, k.ilosc AS k_ilosc, k.cena AS k_cena, k.ilosc_dekl AS k_ilosc_dekl,
               k.wartosc_dekl AS k_wartosc_dekl
          FROM ps_rachunek_poz p
          LEFT JOIN LATERAL (
                SELECT sum(d.lb_dekl) AS ilosc_dekl, sum(round(d.umowa_cena * d.waga_efekt, 2) * d.lb_dekl) AS wartosc_dekl
                  FROM poz_rachunek_dekl d WHERE d.id_rachunku = p.id_rachunku AND d.id_pozycji = p.id_pozycji) d ON true
          LEFT JOIN LATERAL (
                SELECT rp.id_pozycji, rp.ilosc, rp.cena, sum(rd.lb_dekl) AS ilosc_dekl,
                       sum(round(rd.umowa_cena * rd.waga_efekt, 2) * rd.lb_dekl) AS wartosc_dekl
                  FROM ps_rachunek_poz rp
                  LEFT JOIN poz_rachunek_dekl rd ON rd.id_rachunku = rp.id_rachunku AND rd.id_pozycji = rp.id_pozycji
                 WHERE rp.id_rachunku = :1 AND rp.id_pozycji = p.id_pozycji_kor
                 GROUP BY rp.id_pozycji, rp.ilosc, rp.cena) k ON true
         WHERE p.id_rachunku = :0 AND (p.ilosc * p.cena <> 0 OR p.id_pozycji_kor IS NOT NULL)
         ORDER BY p.id_pozycji)sql",
                                           id, corrected),
                           "id_pozycji");
    // Wider than `correction`: a template of document type 2 whose bill names no corrected bill
    // still fills KPSR, but its positions are written as plain lines without a negated partner.
    const bool namesCorrection = correction || documentType == u"2";
    for (int i = 0; i < positions.Count(); ++i) {
        const RowRef row(positions, i);
        const Values values = ValuesOf(row, kOwn);
        // A negative sign turns quantity and amount but leaves the price positive. The product and
        // position codes come from the new position's row even when the line shows the corrected
        // position's values.
        const auto line = [&](const QString& nrpr, const QString& kpsr, const char* rdpr, const Values& shown,
                              int sign) {
            return Build({{21, "NRPR", nrpr},
                          {21, "KPSR", kpsr},
                          {2, "RROZ", "1"},
                          {1, "RDPR", rdpr},
                          {4, "PKUM", row["kod_pozycji"]},
                          {14, "IBUM", "4" + WithoutDots(row["kod_prod"])},
                          {2, "IRKC", branch},
                          {4, "OSWB", branch + "00"},
                          {14, "CENA", Money(shown.price)},
                          {12, "LBUS", General(sign < 0 ? -shown.quantity : shown.quantity)},
                          {14, "KWTA", Money(sign < 0 ? -shown.amount : shown.amount)},
                          {14, "DPSB", "0"}});
        };
        const Lines own =
            line(row["id_pozycji"], namesCorrection ? QString::number(row.Int("id_pozycji_kor")) : "0", "0", values, 1);
        // Written before the checks below can skip the row, so a correction without changed
        // positions still has its names line, while a bill with no selected positions has none.
        if (i == 0)
            AddLine(own.names);
        if (!correction) {
            AddLine(own.values);
            continue;
        }
        // The corrected position is searched for only in the bill settled on above; without a
        // match there is nothing to set this position against, and it is left out.
        if (row.IsNull("k_id_pozycji"))
            continue;
        // Compares the positions' own price times quantity, not the declaration totals that
        // ValuesOf may print. Thus 2 at 10.00 against 4 at 5.00 counts as unchanged.
        const Decimal before = Number(row["k_cena"]) * Number(row["k_ilosc"]);
        if (before == Number(row["cena"]) * Number(row["ilosc"]))
            continue;
        // A drop from 10 to 8 units at 5.00 gives 8 and 40.00 with RDPR 0, then -10 and -50.00
        // with RDPR 1, so the two sum to the change of -10.00. A position reduced to zero is
        // selected too if it names a corrected one, and so still gets its pair.
        AddLine(own.values);
        AddLine(line(row["id_pozycji"], row["k_id_pozycji"], "1", ValuesOf(row, kCorrected), -1).values);
    }

    // The declaration lines, joined to their own position; a correction's with the lines they correct.
    const RowSet lines(db::Rows(R"sql(
        SELECT p.id_pozycji, rd.nr_pozycji, rd.nr_pozycji_kor, p.id_pozycji_kor, rd.prod_jedn, rd.lb_dekl,
               rd.waga_efekt, CAST(round(rd.umowa_cena * rd.waga_efekt, 2) AS float) AS umowa_cena,
               rd.lb_dekl * round(rd.waga_efekt * rd.umowa_cena, 2) AS wartosc
          FROM ps_rachunek_poz p
          JOIN poz_rachunek_dekl rd ON rd.id_rachunku = p.id_rachunku AND rd.id_pozycji = p.id_pozycji
         WHERE p.id_rachunku = :0 AND (p.ilosc * p.cena <> 0 OR p.id_pozycji_kor IS NOT NULL)
         ORDER BY p.id_pozycji, rd.nr_pozycji)sql",
                                       id),
                       "id_pozycji");
    // Takes no sign, unlike the position's helper: the query for corrected lines already negates
    // quantity and amount. Both queries must therefore return the same column names.
    const auto declarationLine = [&](const RowRef& row, const char* rdpr) {
        return Build({{21, "NRPR", row["id_pozycji"]},
                      {21, "NRPU", row["nr_pozycji"]},
                      {1, "RDPR", rdpr},
                      {15, "IUSZ", WithoutDots(row["prod_jedn"])},
                      {4, "OSWB", branch + "00"},
                      {12, "LBUS", row["lb_dekl"]},
                      {14, "CELP", row["waga_efekt"]},
                      {14, "CENA", row["umowa_cena"]},
                      {14, "WART", row["wartosc"]}});
    };
    for (int i = 0; i < lines.Count(); ++i) {
        const RowRef row(lines, i);
        const Lines own = declarationLine(row, "0");
        // As with the positions, the names line depends on there being a row, not on that row
        // being written.
        if (i == 0)
            AddLine(own.names);
        if (!correction) {
            AddLine(own.values);
            continue;
        }
        if (row.IsNull("id_pozycji_kor"))
            continue;
        // The old line is found by three keys: the settled corrected bill, the corrected position
        // and the corrected line number. If none matches, the loop below does not run and the new
        // line is not written either.
        const RowSet corrections(db::Rows(R"sql(
                 SELECT id_pozycji, nr_pozycji, prod_jedn, -rd.lb_dekl AS lb_dekl, rd.waga_efekt,
                        CAST(round(rd.waga_efekt * rd.umowa_cena, 2) AS float) AS umowa_cena,
                        -rd.lb_dekl * round(rd.waga_efekt * rd.umowa_cena, 2) AS wartosc
                   FROM poz_rachunek_dekl rd WHERE id_rachunku = :0 AND id_pozycji = :1 AND nr_pozycji = :2)sql",
                                          corrected, row.Int("id_pozycji_kor"), row.Int("nr_pozycji_kor")),
                                 "id_pozycji");
        for (int k = 0; k < corrections.Count(); ++k) {
            const RowRef before(corrections, k);
            if (before["wartosc"] == row["wartosc"])
                continue;
            // The new line has to come first, with RDPR 0, and the old one after it with RDPR 1,
            // the same order as for positions.
            AddLine(own.values);
            AddLine(declarationLine(before, "1").values);
        }
    }
    // The empty text means no errors for the unit; a failure in here leaves only as an exception.
    return {};
}
