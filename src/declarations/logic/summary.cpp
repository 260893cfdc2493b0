/*
 * Builds the text of an SQL query that counts declarations grouped by the attributes a caller
 * picks. SummaryAttributes is the list of permitted columns with their labels,
 * FindSummaryAttribute searches it, and SummaryQuery keeps only names found there. Nothing is
 * executed here: the result is text, with a WHERE_COND marker inside it where conditions can go.
 */
#include "declarations/logic/summary.h"

namespace TPF_Dekl_FunDod {

namespace {

/// The latest verification of the declaration; "-" when it has none.
QString LatestVerification(const QString& value, const QString& cast)
{
    // Starts with a comma because it extends the select list of the inner query, and refers to
    // that query's alias d. Year sorts before month, so 2024/2 is later than 2023/11. The cast is
    // applied inside coalesce, since a number could not share it with '-'.
    return QString(R"frag(, coalesce((SELECT %1 FROM poz_weryf_wyniki w, poz_weryf_nagl n
                           WHERE w.lid_dekl = d.lid_dekl AND w.lid_pozycji = n.lid_pozycji
                           ORDER BY n.rok_weryf DESC, n.miesiac_weryf DESC LIMIT 1)%2, '-'))frag")
        .arg(value, cast);
}

} // namespace

const std::vector<SummaryAttribute>& SummaryAttributes()
{
    // Each column named here must also be produced by the inner query of SummaryQuery. The list is
    // static, so the pointers given by FindSummaryAttribute stay valid.
    static const std::vector<SummaryAttribute> attributes{
        {"d_podpisania", "Wg daty podpisania", "Data podpisania", ""},
        {"st_deklar", "Wg statusu deklaracji", "Status deklaracji", "QOLT&POZ_ST_DEKL"},
        {"typ_podopiecz", "Wg typu podopiecznego", "Podopieczny", "QOLT&POZ_TYP_PODOP"},
        {"plec", "Wg płci podopiecznego", "Płeć", "QOLT&PLEC"},
        {"id_pers", "Wg personelu", "Personel", "QOLT&PERSONEL_NRP"},
        {"rok_szkolny", "Wg roku szkolnego", "Rok szkolny", ""},
        {"ms_typ_szkoly", "Wg typu szkoły", "Typ szkoły", "QOLT&MS_TYP_SZKOLY"},
        {"regon", "Wg numeru REGON szkoły", "Szkoła", ""},
        {"idk_jos_zloz", "Wg placówki", "Placówka", "QOLT&JOS"},
        {"typ_dekl", "Wg rodzaju listy aktywnej", "Lista aktywna", "QOLT&POZ_TYP_DEKL"},
        {"ms_klasa", "Wg klasy", "Klasa", ""},
        {"st_weryf", "Wg statusu weryfikacji", "Status weryfikacji", "QOLT&POZ_ST_WERYF"},
        {"miesiac_weryf", "Wg miesiąca weryfikacji", "Miesiąc weryfikacji", ""},
        {"rok_weryf", "Wg roku weryfikacji", "Rok weryfikacji", ""},
        {"st_exp", "Wg statusu eksportu", "Status eksportu", "QOLT&SL_ST_EXP"},
        {"ms_czy_prof_fluor", "Wg profilaktyki fluorkowej", "Profilaktyka fluorkowa", "QOLT&TAK_NIE_10"},
        {"rok_urodz", "Wg roku urodzenia", "Rok urodzenia", ""},
        {"ms_klasa_symbol", "Wg symbolu klasy", "Symbol klasy", ""},
        {"kod_miejsc", "Wg miejscowości zamieszkania", "Miejscowość zamieszkania", "QOLT&MIEJSC"},
    };
    return attributes;
}

const SummaryAttribute* FindSummaryAttribute(const QString& column)
{
    for (const SummaryAttribute& attribute : SummaryAttributes())
        if (column == attribute.column)
            return &attribute;
    return nullptr;
}

QString SummaryQuery(const QStringList& order)
{
    QStringList columns;
    // These names are joined into the SQL unbound, so unlisted ones are dropped, as are repeats:
    // plec, xyz, plec, ms_klasa leaves plec, ms_klasa. The order is kept and sets the grouping and
    // sorting.
    for (const QString& column : order)
        if (FindSummaryAttribute(column) && !columns.contains(column))
            columns << column;

    // The subqueries run for each declaration, so they are added only for the attributes asked
    // for.
    QString verification;
    if (columns.contains("rok_weryf"))
        verification += LatestVerification("n.rok_weryf", "::varchar(11)") + " AS rok_weryf";
    if (columns.contains("miesiac_weryf"))
        verification += LatestVerification("n.miesiac_weryf", "::varchar(11)") + " AS miesiac_weryf";
    if (columns.contains("st_weryf"))
        verification += LatestVerification("w.st_weryf", "") + "::varchar(1) AS st_weryf";

    // The left joins keep declarations without a patient, carer or school in the count. The marker
    // is an SQL comment, so the line break after it must stay, or the closing bracket would be
    // commented out.
    const QString inner = QString(R"frag(
        SELECT d.lid_dekl, d.nr_inst_rum, p.pesel AS pesel_podop, z.pesel AS pesel_zglasz,
               d.d_wycof::varchar(12) AS d_wycof, d.d_podpisania::varchar(12) AS d_podpisania,
               extract(year FROM d.d_urodz)::varchar(4) AS rok_urodz, d.st_deklar, d.typ_podopiecz, d.typ_dekl,
               d.idk_jos_zloz, d.st_exp, d.ms_typ_szkoly, d.rok_szkolny, d.ms_klasa, d.ms_klasa_symbol,
               d.ms_czy_prof_fluor, p.plec, p.kod_miejsc, l.id_lekarza::varchar(11) AS id_pers,
               s.nazwa || ' (' || s.regon || ')' AS regon %1
          FROM poz_deklaracja d
          LEFT JOIN pacjent p ON p.id_pac = d.id_pac_podop
          LEFT JOIN pacjent z ON z.id_pac = d.id_pac_zglasz
          LEFT JOIN lekarz l ON l.id_lekarza = d.id_pers
          LEFT JOIN ms_szkola s ON s.id_szkoly = d.ms_id_szkoly
         WHERE 1=1 --WHERE_COND
        )frag")
                              .arg(verification);
    // With no usable attribute the query gives a single row with the total.
    if (columns.isEmpty())
        return "SELECT count(*)::integer AS cnt FROM (" + inner + ") q";
    QStringList shown;
    for (const QString& column : columns)
        shown << column + "::varchar AS " + column;
    const QString list = columns.join(", ");
    // For plec and ms_klasa this selects both as varchar under their own names, then cnt, grouped
    // and ordered by plec, ms_klasa.
    return "SELECT " + shown.join(", ") + ", count(*)::integer AS cnt FROM (" + inner + ") q GROUP BY " + list +
           " ORDER BY " + list;
}

} // namespace TPF_Dekl_FunDod
