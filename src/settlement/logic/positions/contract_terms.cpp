/*
 * Finds what the settlement plan lays down for a position and works out its multiplicity, month,
 * value and JGP tariff. A position row builds a plan key from its columns, and LoadContractTerms
 * takes the terms from the row, from PositionReads or from the database, in that order.
 * ReadContractTermsOfAll and ReadKeysOfEnds fill PositionReads ahead for many keys with one
 * statement, so they help only when run before the rows ask. Grid records use
 * FillContractTermsOfPosition, which finds the position code first, then its price and schemas.
 * Both paths share the rules for schemas and day counts.
 */
#include "settlement/logic/positions/contract_terms.h"

#include "core/rights.h"
#include "data/db.h"
#include "grouper/logic/request_builder.h"
#include "platform/dataset/dataset.h"
#include "settlement/logic/package_coefficient.h"
#include "settlement/logic/periods.h"
#include "settlement/logic/positions/position_row.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <functional>

namespace {

/// The package's schema unless it leaves the choice to the unit.
QString SchemaOf(const Variant& package, const Variant& unit, const char* unitsOwn)
{
    // With "NN" as the marker, a package's "NN" and a unit's "OB" give "OB", while a package's
    // "K1" stays "K1" whatever the unit says. An empty package schema also falls back to the unit.
    const QString own = package.AsString();
    return own.isEmpty() || own == QLatin1String(unitsOwn) ? unit.AsString() : own;
}

// Gives the multiplicity that the schema dictates for the dates, or -1 when it dictates none.
// Callers test for that and then leave the stored multiplicity alone. A count of 4 days gives 1
// under K1, 3 under OB and 4 under OZ; with oneEach all three give 1.
int ActualMultiplicityBySchema(const QString& schema, QDate from, QDate to, bool oneEach)
{
    const int days = TPF_RozlNfz_FunDod::DaysInclusive(from, to);
    if (schema == u"K1")
        return 1;
    // A count of 1 would give 0 by the subtraction, so anything below 2 days is held at 1.
    if (schema == u"OB")
        return oneEach || days < 2 ? 1 : days - 1;
    if (schema == u"OZ")
        return oneEach ? 1 : days;
    return -1;
}

// Accepts a decimal comma as well as a point, so "1,5" reads as 1.5. The fallback stands in for a
// null and for text that is not a number.
double FloatOf(const Variant& value, double fallback)
{
    bool isNumber = false;
    const double number = value.AsString().replace(',', '.').toDouble(&isNumber);
    return value.HasValue() && isNumber ? number : fallback;
}

// A field that cannot be converted reads as 0. For the year, month and distinguisher that is the
// same as missing, because FindContractPositionCode finds nothing for a 0.
int IntOfField(const Dataset& positions, const char* field)
{
    try {
        return positions[field].Value().AsInt();
    } catch (const ConversionError&) {
        return 0;
    }
}

} // namespace

namespace {

using TermsKeyOf = ps_rozliczenia::PlanKey;
using PlanTerms = ps_rozliczenia::PlanTerms;

/// What one statement reads for a key: the terms of its plan, when the plan has them, its cell's payer code in its
/// month, and whether its unit is in the grouper's catalogue in that month.
struct KeyAnswer {
    // Stays empty when the plan has no terms for the key; the other two members are answered even
    // then.
    std::optional<PlanTerms> terms;
    Variant cellCode;
    bool inGrouperCatalogue = false;
};

/// The answers of each key, in the order of the keys, read in one statement.
std::vector<KeyAnswer> ReadKeys(const std::vector<TermsKeyOf>& keys)
{
    // One list per key column, passed as the arrays :0 to :6. unnest pairs them up by place, so
    // every key must add an entry to all seven lists.
    Variant::List years, contracts, products, distinguishers, units, cells, months;
    for (const TermsKeyOf& key : keys) {
        years.push_back(key.year);
        contracts.push_back(key.contract);
        products.push_back(key.product);
        distinguishers.push_back(key.distinguisher);
        units.push_back(key.unit);
        cells.push_back(key.cell);
        months.push_back(key.month);
    }
    // Sized beforehand, because the statement returns one row for each key, with or without terms,
    // and each row names its place.
    std::vector<KeyAnswer> answers(keys.size());
    // The plan's terms and the cell's place are two joins of their own: as one join of seven tables the server spent
    // some 30 ms choosing its order, for a statement that runs in one. A bulk run reads it for each batch, so it is
    // kept prepared: planned anew it took some 4 ms a batch.
    db::Statement read(R"sql(
            WITH keys AS MATERIALIZED (
                SELECT * FROM unnest(CAST(:0 AS integer[]), CAST(:1 AS text[]), CAST(:2 AS text[]),
                                     CAST(:3 AS integer[]), CAST(:4 AS text[]), CAST(:5 AS text[]),
                                     CAST(:6 AS integer[]))
                       WITH ORDINALITY AS key(rok, nr, prod, wyr, jedn, jos, mies, n)),
            terms AS MATERIALIZED (
                SELECT key.n, key.jos, pu.umowa_rok, pu.umowa_nr, pu.miesiac, pu.kod_pozycji, pu.umowa_cena, pp.rok,
                       pp.waga_efekt, pp.krotnosc_schemat AS pp_krotnosc_schemat,
                       pp.miesiac_schemat AS pp_miesiac_schemat, pj.krotnosc_schemat AS pj_krotnosc_schemat,
                       pj.miesiac_schemat AS pj_miesiac_schemat, pp.wspolczynnik, u.model_rozl = 1 AS new_model_rozl,
                       pj.schem_lecz
                  FROM keys key
                  JOIN ps_plan_umow pu
                    ON (pu.umowa_rok, pu.umowa_nr, pu.kod_prod, pu.wyroznik, pu.miesiac)
                     = (key.rok, key.nr, key.prod, key.wyr, key.mies)
                  JOIN ps_pakiety_pozycje pp
                    ON (pp.id_pakietu, pp.rok) = (pu.id_pakietu, pu.umowa_rok) AND pp.kod_jedn = key.jedn
                  JOIN ps_sl_prod_jedn pj ON pj.kod_jedn = pp.kod_jedn AND pj.rok = pu.umowa_rok
                  JOIN ps_umowy u ON (u.umowa_rok, u.umowa_nr) = (pu.umowa_rok, pu.umowa_nr)
                 WHERE pj.status_akt = 'A'),
            found AS (
                SELECT DISTINCT ON (t.n) t.n, t.kod_pozycji, t.umowa_cena, t.waga_efekt, t.pp_krotnosc_schemat,
                       t.pp_miesiac_schemat, t.pj_krotnosc_schemat, t.pj_miesiac_schemat, t.wspolczynnik,
                       t.new_model_rozl, t.schem_lecz
                  FROM terms t
                  JOIN ps_plan_miejsca m
                    ON (m.umowa_rok, m.umowa_nr, m.miesiac, m.kod_pozycji)
                     = (t.umowa_rok, t.umowa_nr, t.miesiac, t.kod_pozycji)
                  JOIN jos_kody_nfz k ON k.kod_nfz = m.kod_nfz AND k.rok = t.rok
                                     AND t.miesiac BETWEEN k.miesiac_od AND k.miesiac_do AND k.idk_jos = t.jos
                 ORDER BY t.n)
            SELECT key.n, f.n IS NOT NULL AS ma_warunki, f.kod_pozycji, f.umowa_cena, f.waga_efekt,
                   f.pp_krotnosc_schemat, f.pp_miesiac_schemat, f.pj_krotnosc_schemat, f.pj_miesiac_schemat,
                   f.wspolczynnik, f.new_model_rozl, f.schem_lecz,
                   (SELECT j.kod_nfz FROM jos_kody_nfz j
                     WHERE j.idk_jos = key.jos AND j.rok = key.rok AND key.mies BETWEEN j.miesiac_od AND j.miesiac_do
                     LIMIT 1) AS kod_nfz_jos,
                   EXISTS (SELECT 1 FROM ps_sl_pj_pm c
                            WHERE c.rok = key.rok AND c.miesiac = key.mies AND c.kod_jedn = key.jedn
                              AND lower(c.kod_katalogu) IN ('1r', '1s', '1a')) AS w_katalogu_jgp
              FROM keys key LEFT JOIN found f ON f.n = key.n
             ORDER BY key.n)sql",
                       Variant(years), Variant(contracts), Variant(products), Variant(distinguishers), Variant(units),
                       Variant(cells), Variant(months));
    read.repeated = true;
    for (const db::Row& row : db::Rows(read)) {
        // WITH ORDINALITY counts from 1, so the row with n = 1 belongs to answers[0].
        KeyAnswer& answer = answers[row["n"].AsInt() - 1];
        // The flag tells a key without terms from one whose terms hold nulls. Terms need an active
        // unit in the package and a plan place whose payer code belongs to the cell in that month.
        // If several places match, DISTINCT ON keeps one of them.
        if (row["ma_warunki"].AsBool())
            answer.terms = PlanTerms{.position = row["kod_pozycji"],
                                     .price = row["umowa_cena"],
                                     .weight = row["waga_efekt"],
                                     .coefficient = row["wspolczynnik"],
                                     .drugProgramme = row["schem_lecz"],
                                     .newModel = row["new_model_rozl"],
                                     .packageMultiplicitySchema = row["pp_krotnosc_schemat"],
                                     .unitMultiplicitySchema = row["pj_krotnosc_schemat"],
                                     .packageMonthSchema = row["pp_miesiac_schemat"],
                                     .unitMonthSchema = row["pj_miesiac_schemat"]};
        // As a lookup of the code alone answers: nothing when the cell has none in the month.
        if (row["kod_nfz_jos"].HasValue())
            answer.cellCode = row["kod_nfz_jos"];
        answer.inGrouperCatalogue = row["w_katalogu_jgp"].AsBool();
    }
    return answers;
}

/// The terms of each key, in the order of the keys, read in one statement.
std::vector<std::optional<PlanTerms>> ReadTerms(const std::vector<TermsKeyOf>& keys)
{
    // Keeps only the terms; the cell code and the catalogue answer that came with them are
    // dropped.
    std::vector<std::optional<PlanTerms>> terms;
    for (KeyAnswer& answer : ReadKeys(keys))
        terms.push_back(std::move(answer.terms));
    return terms;
}

// Blank and unreadable values both become 0, which PlanKey::Complete treats as a missing part.
int IntOfValue(const Variant& value)
{
    try {
        return value.IsBlank() ? 0 : value.AsInt();
    } catch (const ConversionError&) {
        return 0;
    }
}

/// The columns of a plan key, in the order of its members.
constexpr std::array<const char*, 7> kKeyColumns = {"umowa_rok", "umowa_nr", "kod_prod", "wyroznik",
                                                    "kod_jedn",  "idk_jos",  "miesiac"};

/// The key of what `value` gives for each of the kKeyColumns, by its place there.
template <class Value>
TermsKeyOf KeyOf(const Value& value)
{
    // The members are filled by place, so a change in the order of kKeyColumns or of the key's
    // members must be made in both and here. Places 0, 3 and 6 are the numeric ones.
    return {IntOfValue(value(0)), value(1).AsString(), value(2).AsString(), IntOfValue(value(3)),
            value(4).AsString(),  value(5).AsString(), IntOfValue(value(6))};
}

} // namespace

namespace TPF_RozlNfz_FunDod {

// Gathers the distinct complete keys of the positions and remembers their terms under the string
// that LoadContractTerms looks up later. Ten positions that share two keys cost one statement with
// two keys in it. Incomplete keys are passed over, since no terms could match them.
void ReadContractTermsOfAll(const db::Result& positions)
{
    if (positions.IsEmpty())
        return;
    std::vector<TermsKeyOf> keys;
    QSet<QString> seen;
    // Found once, so that no position looks its columns up by name.
    std::array<int, kKeyColumns.size()> columns{};
    for (std::size_t i = 0; i < kKeyColumns.size(); ++i)
        columns[i] = positions.ColumnIndex(kKeyColumns[i]);
    for (int row = 0; row < positions.RowCount(); ++row) {
        const TermsKeyOf key = KeyOf([&](std::size_t i) { return positions.Value(row, columns[i]); });
        if (key.Complete()) {
            // Duplicates are recognised by the remembered form, the same string that identifies
            // the key in PositionReads.
            if (QString remembered = key.Remembered(); !seen.contains(remembered)) {
                seen.insert(std::move(remembered));
                keys.push_back(key);
            }
        }
    }
    if (keys.empty())
        return;
    const std::vector<std::optional<PlanTerms>> terms = ReadTerms(keys);
    // Terms and keys run in parallel, so index i belongs to both. A key without terms is
    // remembered too, as an empty optional, which makes the absence itself an answer.
    for (std::size_t i = 0; i < keys.size(); ++i)
        PositionReads::Remembered<std::optional<PlanTerms>>(keys[i].Remembered(), [&] { return terms[i]; });
}

} // namespace TPF_RozlNfz_FunDod

// Reads ahead the terms this row would have if its year and month were those of each given end
// date, the rest of the key staying as it is. Ends of 15 January, 31 January and 28 February of
// one year make two keys. Invalid dates, incomplete keys and keys already known are left out.
void ps_rozliczenia::ReadKeysOfEnds(const std::vector<QDate>& ends) const
{
    std::vector<TermsKeyOf> keys;
    QSet<QString> seen;
    for (const QDate end : ends) {
        if (!end.isValid())
            continue;
        // Starts again from the row's own key for each date, then replaces only the year and
        // month.
        TermsKeyOf key = KeyOfColumns();
        key.year = end.year();
        key.month = end.month();
        if (!key.Complete() || seen.contains(key.Remembered()) ||
            PositionReads::Known<std::optional<PlanTerms>>(key.Remembered()))
            continue;
        seen.insert(key.Remembered());
        keys.push_back(key);
    }
    if (keys.empty())
        return;
    const std::vector<KeyAnswer> answers = ReadKeys(keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The keys gathered above were not known yet, so this overwrites no earlier terms.
        PositionReads::Remember(keys[i].Remembered(), answers[i].terms);
        // A cell's code depends on fewer parts than the terms do, so another plan key may have
        // brought it in already. What is remembered then stays, and the same goes for the
        // catalogue answer below.
        if (const QString cell = CellKey(keys[i].cell, keys[i].year, keys[i].month);
            !PositionReads::Known<Variant>(cell))
            PositionReads::Remember(cell, answers[i].cellCode);
        if (const QString catalogue = CatalogueKey(keys[i].unit, keys[i].year, keys[i].month);
            !PositionReads::Known<bool>(catalogue))
            PositionReads::Remember(catalogue, answers[i].inGrouperCatalogue);
    }
}

bool ps_rozliczenia::PlanKey::Complete() const
{
    // The read compares all seven parts for equality, so a key lacking one could not find terms.
    // Checking here spares the statement.
    return year > 0 && !contract.isEmpty() && !product.isEmpty() && distinguisher > 0 && !unit.isEmpty() &&
           !cell.isEmpty() && month > 0;
}

QString ps_rozliczenia::PlanKey::Remembered() const
{
    // The zero character keeps neighbouring parts apart: contract "12" with product "3" must not
    // read the same as "1" with "23". The leading word sets these entries apart from other kinds
    // of remembered answers.
    return QStringList{"terms", QString::number(year), contract, product, QString::number(distinguisher), unit,
                       cell,    QString::number(month)}
        .join(QChar(0));
}

ps_rozliczenia::PlanKey ps_rozliczenia::KeyOfColumns() const
{
    // The column places are looked up by name on the first call and then kept for all rows, so the
    // order of Columns() must not change while the program runs.
    static const std::array<qsizetype, kKeyColumns.size()> at = [] {
        std::array<qsizetype, kKeyColumns.size()> found{};
        for (std::size_t i = 0; i < kKeyColumns.size(); ++i)
            found[i] = Columns().indexOf(QLatin1StringView(kKeyColumns[i]));
        return found;
    }();
    // The explicit return type hands out a reference; without it the lambda would copy each
    // Variant.
    return KeyOf([&](std::size_t i) -> const Variant& { return ValueAt(at[i]); });
}

// Copies the plan's terms into the row and returns whether the plan has any. A correction or an
// incomplete key returns false before anything in the row is touched. When a complete key has no
// terms, the earlier column values stay but the value is still marked for recalculation.
bool ps_rozliczenia::LoadContractTerms()
{
    PlanKey of = KeyOfColumns();
    if (IsCorrection() || !of.Complete())
        return false;

    // The row keeps the terms of its last key, so loading again with unchanged key columns needs
    // neither PositionReads nor the database.
    if (termsOf_ != of) {
        // The same plan key has the same terms for every position of one run.
        termsKey_ = of.Remembered();
        terms_ = PositionReads::Remembered<std::optional<PlanTerms>>(termsKey_, [&] {
            // One key gives exactly one answer, so front() is valid. The same read settles whether
            // the unit is in the grouper's catalogue; keeping that for the row and in
            // PositionReads spares IsJgpProductUnitIn a statement of its own.
            KeyAnswer answer = ReadKeys({of}).front();
            catalogueOf_ = std::tuple(of.year, of.month, of.unit, answer.inGrouperCatalogue);
            PositionReads::Remember(CatalogueKey(of.unit, of.year, of.month), answer.inGrouperCatalogue);
            return std::move(answer.terms);
        });
        // Set only after the read, so that a read that throws does not leave the new key paired
        // with the old terms.
        termsOf_ = std::move(of);
    }

    Batch([&] {
        if (terms_) {
            const PlanTerms& terms = *terms_;
            Store("kod_pozycji", terms.position);
            Store("umowa_cena", terms.price);
            Store("waga_efekt", terms.weight);
            Coefficient = terms.coefficient;
            DrugProgrammeUnit = terms.drugProgramme == "T";
            // Both schemas have to be stored before the steps below, which read them back from the
            // columns.
            Store("krotnosc_schemat", SchemaOf(terms.packageMultiplicitySchema, terms.unitMultiplicitySchema, "NN"));
            Store("miesiac_schemat", SchemaOf(terms.packageMonthSchema, terms.unitMonthSchema, "N"));
            ComputeActualMultiplicity();
            // Schemas E and K take the month of the visit's end and keep the present month while
            // that end is blank. Schema P takes the month of data_do: with data_do on 2 April a
            // position of March moves to 4, and without data_do the month is emptied. The month is
            // part of the plan key, so the next load sees a different key from the one in
            // termsOf_.
            const QString monthSchema = Text("miesiac_schemat");
            if ((monthSchema == u"E" || monthSchema == u"K") && !VisitDateTo.IsBlank())
                Store("miesiac", VisitDateTo.AsDate().month());
            else if (monthSchema == u"P")
                Store("miesiac", GetValue("data_do").HasValue() ? Variant(GetValue("data_do").AsDate().month())
                                                                : Variant::Null());
            NewSettlementModel = terms.newModel.AsBool();
        }
        // Outside the branch on purpose of order: the value is marked whether or not terms were
        // found.
        pending_ |= Value;
    });
    return terms_.has_value();
}

// Works from the stored schema and dates, so they must be in the row first. Either of the two bulk
// flags makes OB and OZ count 1 instead of days.
void ps_rozliczenia::ComputeActualMultiplicity()
{
    const int actual =
        ActualMultiplicityBySchema(Text("krotnosc_schemat"), GetValue("data_od").AsDate(),
                                   GetValue("data_do").AsDate(), BulkByDates || VisitBulkByDates);
    // A negative answer means that the schema does not set the multiplicity, and krotn_fakt keeps
    // what it holds.
    if (actual >= 0)
        SetValue("krotn_fakt", actual);
}

// Multiplies multiplicity, weight and the sum of both tariffs. A multiplicity of 2, a weight of
// 1.5, an empty tariff and an additional tariff of 0.2 give 2 * 1.5 * (1 + 0.2) = 3.6. A missing
// multiplicity or weight counts as 0 and makes the whole value 0.
void ps_rozliczenia::ComputeValue()
{
    std::array<Variant, 4> of{GetValue("krotnosc"), GetValue("waga_efekt"), GetValue("taryfa"), GetValue("taryfa_dod")};
    // A position is recalculated once more as it is saved, mostly from what it already holds.
    if (valueOf_ && std::ranges::equal(*valueOf_, of, [](const Variant& left, const Variant& right) {
            // The kinds must match as well as the values, because an empty tariff counts as 1
            // while a stored 0 counts as 0.
            return left.GetKind() == right.GetKind() && left == right;
        }))
        return;
    // What the settlement reports sum in SQL: an empty tariff counts as 1, an empty additional one as 0.
    CachedValue = FloatOf(of[0], 0) * FloatOf(of[1], 0) * (FloatOf(of[2], 1) + FloatOf(of[3], 0));
    // Remembers the inputs of CachedValue, so it has to follow the calculation; the move leaves
    // the local array unusable.
    valueOf_ = std::move(of);
}

// Answers two separate questions: the result says whether the unit is a JGP product, and the flag
// whether grouper version and both tariffs are filled in. The flag is kept in JgpDataComplete even
// when the caller passes no pointer.
bool ps_rozliczenia::IsJgpProductUnit(bool* dataComplete)
{
    const bool complete = !GetValue("nr_wersji_grupera").IsBlank() && !GetValue("taryfa").IsBlank() &&
                          !GetValue("taryfa_dod").IsBlank();
    if (dataComplete)
        *dataComplete = complete;
    JgpDataComplete = complete;
    return IsJgpProductUnitIn(Int("umowa_rok"), Int("miesiac"), Text("kod_jedn"));
}

// Tries the cheapest source first: the last answer, the catalogue answer that came with the row's
// terms, PositionReads, and then the database. A unit not found in the catalogue can still qualify
// through TJGPHalvent, which is also the only source asked when the year, month or unit is
// missing.
bool ps_rozliczenia::IsJgpProductUnitIn(int year, int month, const QString& unit)
{
    if (year == JgpCacheYear && month == JgpCacheMonth && unit == JgpCacheUnit)
        return JgpCacheResult;

    bool isJgp = false;
    if (year > 0 && month > 0 && !unit.isEmpty()) {
        // The row's own read of its terms, or a set's of the terms of its months, has read it.
        if (catalogueOf_ && std::get<0>(*catalogueOf_) == year && std::get<1>(*catalogueOf_) == month &&
            std::get<2>(*catalogueOf_) == unit)
            isJgp = std::get<3>(*catalogueOf_);
        else
            isJgp = PositionReads::Remembered<bool>(CatalogueKey(unit, year, month), [&] {
                return db::Exists(R"sql(
                    SELECT 1 FROM ps_sl_pj_pm
                     WHERE rok = :0 AND miesiac = :1 AND kod_jedn = :2 AND lower(kod_katalogu) IN ('1r', '1s', '1a'))sql",
                                  year, month, unit);
            });
    }
    if (!isJgp) {
        // This answer depends on the unit alone, so it is kept apart from the month's cache. Going
        // through twelve months of one unit asks TJGPHalvent at most once.
        if (!groupedUnit_ || groupedUnit_->first != unit)
            groupedUnit_ = std::pair(unit, TJGPHalvent::IsJgpProduct(unit));
        isJgp = groupedUnit_->second;
    }
    // A negative answer is kept too, so repeated questions about a unit that is not JGP cost
    // nothing more.
    JgpCacheYear = year;
    JgpCacheMonth = month;
    JgpCacheUnit = unit;
    JgpCacheResult = isJgp;
    return isJgp;
}

// Picks one of three tariff calculations by the unit and the catalogue, then stores version and
// tariffs together. Without the right to group, the row keeps its present tariff.
void ps_rozliczenia::ComputeJgpTariff()
{
    if (!Rights().HasRight(Right::GroupJgp, Refusal::Shown))
        return;
    const QString unit = Text("kod_jedn");
    QString kind = "SZP";
    // The unit's prefix decides first and spares the query; "5.30." at the start gives AOS
    // whatever the catalogue holds. Otherwise a '1r' entry gives REH, looked for in the whole year
    // when the month is null, and SZP remains for the rest.
    if (unit.startsWith(u"5.30.") || unit.startsWith(u"5.31."))
        kind = "AOS";
    else if (db::Exists(R"sql(
                 SELECT 1 FROM ps_sl_pj_pm
                  WHERE rok = :0 AND (CAST(:1 AS integer) IS NULL OR miesiac = :1) AND kod_jedn = :2
                    AND kod_katalogu = '1r')sql",
                        GetValue("umowa_rok"), GetValue("miesiac"), unit))
        kind = "REH";

    QString version = Text("nr_wersji_grupera");
    // A version that the table of grouper versions does not list is dropped, and the calculation
    // gets an empty one.
    if (!version.isEmpty() && !db::Exists(R"sql(SELECT 1 FROM jgp_gruper_wersja WHERE wersja = :0)sql", version))
        version.clear();
    const QDate from = GetValue("data_od").AsDate();
    const QDate to = GetValue("data_do").AsDate();
    // The hospital calculation works from the stay's id, while the other two need the cell's payer
    // code and the dates.
    const JgpTariff tariff =
        kind == u"AOS"   ? TJGPHalvent::ComputeOutpatientTariff(CellPayerCode.AsString(), unit, from, to, version)
        : kind == u"REH" ? TJGPHalvent::ComputeRehabilitationTariff(CellPayerCode.AsString(), unit, from, to, version)
                         : TJGPHalvent::ComputeHospitalTariff(Int("id_opi"), unit, version);
    Assign({{"nr_wersji_grupera", tariff.version.isEmpty() ? Variant::Null() : Variant(tariff.version)},
            {"taryfa", tariff.tariff},
            {"taryfa_dod", tariff.additional}});
    JgpDataComplete = true;
}

namespace TPF_RozlNfz_FunDod {

// Looks for a plan position whose package contains the unit and whose place has a payer code
// belonging to the cell in that month. A code valid for months 1 to 6 does not match month 7. If
// several positions qualify, one is taken without a set order.
QString FindContractPositionCode(int year, const QString& contract, const QString& product, int distinguisher,
                                 const QString& unit, const QString& cell, int month)
{
    if (year <= 0 || contract.isEmpty() || product.isEmpty() || distinguisher <= 0 || unit.isEmpty() ||
        cell.isEmpty() || month < 1 || month > 12)
        return {};
    // Packages and cell codes of another year must not pick the plan position.
    return db::Scalar<QString>(R"sql(
        SELECT u.kod_pozycji
          FROM ps_plan_umow u
          JOIN ps_pakiety_pozycje pp ON pp.id_pakietu = u.id_pakietu AND pp.rok = u.umowa_rok
          JOIN ps_plan_miejsca m ON (m.umowa_rok, m.umowa_nr, m.miesiac, m.kod_pozycji)
                                  = (u.umowa_rok, u.umowa_nr, u.miesiac, u.kod_pozycji)
          JOIN jos_kody_nfz k ON k.kod_nfz = m.kod_nfz AND k.rok = u.umowa_rok
         WHERE u.umowa_rok = :0 AND u.umowa_nr = :1 AND u.kod_prod = :2 AND u.wyroznik = :3 AND pp.kod_jedn = :4
           AND k.idk_jos = :5 AND u.miesiac = :6 AND u.miesiac BETWEEN k.miesiac_od AND k.miesiac_do
         LIMIT 1)sql",
                               year, contract, product, distinguisher, unit, cell, month);
}

// Keeps two kinds of failure apart: a missing argument gives no result at all, while a plan
// without a matching row gives a result of zeros and empty schemas. FillContractTermsOfPosition
// stops at the first and writes the second into the record.
std::optional<ContractPriceAndSchemas> GetContractPriceAndSchemas(int year, const QString& contract,
                                                                  const QString& position, int month,
                                                                  const QString& unit)
{
    if (contract.isEmpty() || position.isEmpty() || unit.isEmpty())
        return {};
    const auto row = db::FirstRow(R"sql(
        SELECT pu.umowa_cena, pp.waga_efekt,
               pp.krotnosc_schemat AS pp_krotnosc_schemat, pp.miesiac_schemat AS pp_miesiac_schemat,
               pj.krotnosc_schemat AS pj_krotnosc_schemat, pj.miesiac_schemat AS pj_miesiac_schemat
          FROM ps_plan_umow pu
          JOIN ps_pakiety_pozycje pp ON pp.id_pakietu = pu.id_pakietu AND pp.rok = pu.umowa_rok
          JOIN ps_sl_prod_jedn pj ON pj.kod_jedn = pp.kod_jedn AND pj.rok = pp.rok
         WHERE pu.umowa_rok = :0 AND pu.umowa_nr = :1 AND pu.kod_pozycji = :2 AND pu.miesiac = :3
           AND pp.kod_jedn = :4
         LIMIT 1)sql",
                                  year, contract, position, month, unit);
    if (!row)
        return ContractPriceAndSchemas{};
    return ContractPriceAndSchemas{
        .price = (*row)["umowa_cena"].AsDouble(),
        .weight = (*row)["waga_efekt"].AsDouble(),
        .multiplicitySchema = SchemaOf((*row)["pp_krotnosc_schemat"], (*row)["pj_krotnosc_schemat"], "NN"),
        .monthSchema = SchemaOf((*row)["pp_miesiac_schemat"], (*row)["pj_miesiac_schemat"], "N"),
    };
}

// Writes to the record in steps, each using what the one before it found. The lookups use the
// month the record had on entry; only the last step may change it.
bool FillContractTermsOfPosition(Dataset& positions, const QDateTime& date)
{
    if (!positions.Editing())
        return false;
    // Reads the record anew at each call, so a value written further down is seen by later reads.
    const auto value = [&](const char* field) { return positions[field].Value(); };
    const int year = IntOfField(positions, "UMOWA_ROK");
    const int month = IntOfField(positions, "MIESIAC");
    const QString position =
        FindContractPositionCode(year, value("UMOWA_NR").AsString(), value("KOD_PROD").AsString(),
                                 IntOfField(positions, "WYROZNIK"), value("KOD_JEDN").AsString(),
                                 value("IDK_JOS").AsString(), month);
    // Written even when empty, so that a code from an earlier key does not remain in the record.
    positions["KOD_POZYCJI"].SetValue(position);
    positions["WSPOLCZYNNIK"].SetValue(
        Decimal::FromDouble(GetPackageCoefficient(year, value("UMOWA_NR").AsString(), position, month,
                                                  value("KOD_JEDN").AsString())));
    const auto terms =
        GetContractPriceAndSchemas(year, value("UMOWA_NR").AsString(), position, month, value("KOD_JEDN").AsString());
    // An empty position code ends here, after the code and coefficient were written but before
    // price, weight and schemas are touched.
    if (!terms)
        return false;
    positions["UMOWA_CENA"].SetValue(Decimal::FromDouble(terms->price));
    positions["WAGA_EFEKT"].SetValue(Decimal::FromDouble(terms->weight));
    positions["KROTNOSC_SCHEMAT"].SetValue(terms->multiplicitySchema);
    positions["MIESIAC_SCHEMAT"].SetValue(terms->monthSchema);
    // The record's dates are counted in full here, as the one-each rule is switched off.
    if (const int actual = ActualMultiplicityBySchema(terms->multiplicitySchema, value("DATA_OD").AsDate(),
                                                      value("DATA_DO").AsDate(), false);
        actual >= 0)
        positions["KROTN_FAKT"].SetValue(actual);
    // Starts from the present month, which stays for other schemas and for E or K without a valid
    // visit end. Under P the month follows DATA_DO and becomes null without it.
    Variant newMonth = value("MIESIAC");
    if ((terms->monthSchema == u"E" || terms->monthSchema == u"K") && date.isValid())
        newMonth = date.date().month();
    else if (terms->monthSchema == u"P")
        newMonth = value("DATA_DO").HasValue() ? Variant(value("DATA_DO").AsDate().month()) : Variant::Null();
    // An unchanged month is not written again, so the field is touched only when there is
    // something new.
    if (newMonth != value("MIESIAC"))
        positions["MIESIAC"].SetValue(newMonth);
    return true;
}

bool IsFixedMultiplicitySchema(const QString& schema)
{
    // K1, OB and OZ are fixed in this sense; with KN, KC or no schema the user types the
    // multiplicity.
    return !schema.isEmpty() && schema != u"KN" && schema != u"KC";
}

} // namespace TPF_RozlNfz_FunDod
