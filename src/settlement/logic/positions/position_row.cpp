/*
 * Keeps a settlement position as one row in a fixed column order and carries dependent columns
 * along with each edit. SetValue and Assign run in a Batch: StoreAt writes the value to the row
 * and its bound dataset, lets some columns follow at once and marks steps in pending_. When the
 * outermost Batch ends, Recalculate runs those steps until none is left; several of them read
 * plans, catalogues or patient data from the database. Beside the edited row_, read_ holds the
 * values as they were loaded. While a PositionReads lives, all rows share the answers of such
 * reads through one map.
 */
#include "settlement/logic/positions/position_row.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "platform/dataset/dataset.h"
#include "settlement/logic/insurance_basis.h"
#include "settlement/logic/payer_codes.h"

#include <QHash>
#include <QSet>

#include <bit>
#include <set>
#include <string_view>
#include <unordered_map>

namespace {

// A value that does not convert counts as 0, so callers test the result with > 0 or >= 1 instead
// of handling an error. Other exceptions still pass through.
int IntOf(const Variant& value)
{
    try {
        return value.AsInt();
    } catch (const ConversionError&) {
        return 0;
    }
}

// As IntOf, an unconvertible value counts as 0; a caller that must tell it from a real zero checks
// the kind of the variant first.
Decimal DecimalOf(const Variant& value)
{
    try {
        return value.AsDecimal();
    } catch (const ConversionError&) {
        return 0;
    }
}

// An answer must be recalled as exactly the type it was remembered with, for std::any gives its
// content back only as that type: a remembered std::optional<int> cannot be read as an int.
struct SharedReads {
    /// Hashed, not ordered: bulk entry asks some ten questions of each of its thousand patients. Node-based, so that
    /// an answer recalled stays in place while others are remembered.
    std::unordered_map<QString, std::any> answers;
    // The visits taken through ClaimVisitMarks and not released since.
    std::set<int> markedVisits;
};

/// A patient's Barthel data as his row of medical data holds them.
struct StoredBarthel {
    // Raw variants, nulls included, so that SavePatientBarthelData can compare them one by one
    // with what it is about to write. A PatientBarthel could not stand in, as it exists only when
    // there is a score.
    Variant score, care, end;
};

/// The open scope's reads; the program writes positions from one thread.
SharedReads* sharedReads = nullptr;

/// The key of one read: its kind and what it is asked with, apart by NULs. Made in one piece, for a set of a
/// thousand positions looks up some five thousand.
QString ReadKey(const char* kind, std::initializer_list<QString> arguments)
{
    const QLatin1StringView name(kind);
    // One NUL follows the name and one stands between arguments, so n arguments need n separators,
    // and none at all still needs one. "cell" with "A", "2024" and "3" takes 4 + 3 + 6 = 13
    // characters.
    qsizetype size = name.size() + std::max<qsizetype>(1, qsizetype(arguments.size()));
    for (const QString& argument : arguments)
        size += argument.size();
    QString key;
    key.reserve(size);
    key += name;
    key += QChar(0);
    bool first = true;
    for (const QString& argument : arguments) {
        // The separator keeps the arguments "1", "23" apart from "12", "3", which would otherwise
        // give the same key.
        if (!std::exchange(first, false))
            key += QChar(0);
        key += argument;
    }
    return key;
}

QString ArgumentOf(const std::optional<int>& value)
{
    // An absent id becomes an empty text, which stays distinct from the "0" of an id that is zero.
    return value ? QString::number(*value) : QString();
}

/// What the basis of a patient on a day, with the documents that the position prefers, is remembered under.
QString BasisKey(int patient, QDate day, const TPodstUbezpRozl& preferred)
{
    // The preferred documents are arguments of the question, so they belong to the key: the same
    // patient and day may get another basis when the position prefers another document.
    return ReadKey("basis", {QString::number(patient), IsoDateText(day), ArgumentOf(preferred.id_dok_ue),
                             ArgumentOf(preferred.id_dec), ArgumentOf(preferred.id_dok)});
}

/// The multiplicities of this row are kept to 4 places, halves away from zero.
Decimal ToMultiplicity(const Decimal& value)
{
    // For example, 2 / 3 becomes 0.6667 and 0.00005 becomes 0.0001.
    return value.Rounded(4);
}

} // namespace

namespace {

/// The columns in their order: those of the table.
// clang-format off
constexpr const char* kColumns[] = {
    "id_rozliczenia", "nr_wersji", "fl_korekta", "id_rozl_kor", "id_opi", "idk_jos", "umowa_nr", "umowa_rok", "miesiac",
    "kod_pozycji", "kod_prod", "wyroznik", "krotnosc", "kod_jedn", "id_tabeli_proc", "kod_proc", "data_od", "data_do",
    "status_potw", "ue_dok_osoba_st", "umiejsc_uslug", "dok_ue_podst_re", "status_osob", "kod_podstawy_real",
    "sygn_pisma_zgody", "czy_eksport", "czy_usuniete", "id_schematu", "dzien_podania", "typ_param", "wartosc_param",
    "nr_korekty", "czy_rat_zycie", "nr_generacji", "status_rozl", "podane_do_domu", "krotn_fakt", "koszt", "kwalif_uzy",
    "dawka", "spec_rozl", "waga_efekt", "umowa_cena", "krotnosc_schemat", "miesiac_schemat", "rok_rozl", "miesiac_rozl",
    "nr_inst_rum", "podst_ubezp", "id_dec", "id_rozliczenia_ps", "umiejsc_pow", "id_oper_akt_dok", "nfz_oc_status",
    "nfz_oc_nr_pisma", "dializ_pac_typ", "dializ_wart_hem", "dializ_id_leku", "dializ_jed_miary", "dializ_ilosc_leku",
    "opieka_srod_barthel", "opieka_srod_zakw", "opieka_srod_opieka_do", "chem_masa", "chem_pow", "chem_liczba_dni",
    "nr_wersji_grupera", "taryfa", "taryfa_dod", "doplata_pac", "kod_kasa_ch", "uzy_wprow", "uzy_mod", "dt_wprow",
    "dt_mod", "id_dok", "wartosc", "wer_kom_zatw", "stat_wal_d_poz_rozl", "stat_wer_danych", "nr_eksportu_kor",
    "data_odb", "kod_efekt_1", "kod_efekt_2", "nr_wersji_eksp", "dokumenty_dod", "spo_skala_barthel",
    "spo_skala_glasgow", "kod_prod_handl", "ean", "fakt_zak", "id_upraw", "typ_zgody"};
// clang-format on

} // namespace

// The order of this list is the index used throughout: read_, RecordFields, ResultColumns and
// DependenciesByPlace all have one entry per column at the same place.
const QStringList& ps_rozliczenia::Columns()
{
    static const QStringList columns = [] {
        QStringList names;
        for (const char* column : kColumns)
            names << QString::fromLatin1(column);
        return names;
    }();
    return columns;
}

// Looks the name up without building a QString when it is spelled as in kColumns; any other name
// is left to the row's own search.
qsizetype ps_rozliczenia::IndexOf(const char* column) const
{
    // The keys only view the literals of kColumns, which live as long as the program, so nothing
    // is copied or left dangling.
    static const std::unordered_map<std::string_view, qsizetype> places = [] {
        std::unordered_map<std::string_view, qsizetype> found;
        for (qsizetype i = 0; i < qsizetype(std::size(kColumns)); ++i)
            found.emplace(kColumns[i], i);
        return found;
    }();
    if (const auto found = places.find(column); found != places.end())
        return found->second;
    return row_.IndexOf(QString::fromUtf8(column));
}

namespace {

/// Copied for each position, so that the index of its columns is made once: bulk entry makes a thousand rows.
const TSqlBase& BlankRow()
{
    static const TSqlBase blank("ps_rozliczenia", ps_rozliczenia::Columns());
    return blank;
}

} // namespace

// read_ gets its full size here, with blank values, so that it can be indexed by column before
// anything is loaded.
ps_rozliczenia::ps_rozliczenia() : row_(BlankRow()), read_(Columns().size()) {}

ps_rozliczenia::ps_rozliczenia(Dataset& dataset) : ps_rozliczenia()
{
    LoadFromDataSet(dataset);
}

ps_rozliczenia::ps_rozliczenia(Dataset& dataset, const RecordFields& fields) : ps_rozliczenia()
{
    Load(dataset, &fields);
}

// Finds the dataset's fields once, for callers that load many records of it. A column that the
// dataset lacks leaves a null at its place, which keeps the places in step with Columns().
ps_rozliczenia::RecordFields ps_rozliczenia::FieldsOf(const Dataset& dataset)
{
    RecordFields fields;
    fields.reserve(Columns().size());
    for (const QString& column : Columns())
        fields.push_back(dataset.FindField(column));
    return fields;
}

void ps_rozliczenia::LoadFromDataSet(Dataset& dataset)
{
    Load(dataset, nullptr);
}

void ps_rozliczenia::LoadFromDataSet(Dataset& dataset, const RecordFields& fields)
{
    Load(dataset, &fields);
}

void ps_rozliczenia::Load(Dataset& dataset, const RecordFields* fields)
{
    // Only the address is kept, and StoreAt goes on using it, so the caller's list must live until
    // the row is loaded otherwise, cleared or told to forget the dataset.
    fields_ = fields;
    if (fields)
        row_.LoadFromDataSet(dataset, *fields);
    else
        row_.LoadFromDataSet(dataset);
    // A record being inserted has no stored state, so read_ is all blank, whatever defaults the
    // row has taken from it.
    if (!dataset.Active() || dataset.State() == DatasetState::Insert) {
        read_.assign(Columns().size(), Variant());
        return;
    }
    // A record as it was read holds what it read: each cell is converted once.
    const bool asRead = dataset.State() == DatasetState::Browse && dataset.UpdateStatus() == RowStatus::Unmodified;
    const QStringList& columns = Columns();
    read_.resize(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Field* field = fields ? (*fields)[i] : dataset.FindField(columns[i]);
        // For a changed or edited record the row holds the new values, so the stored ones come
        // from OldValue. A column that the dataset lacks reads as blank.
        read_[i] = !field ? Variant() : asRead ? row_.ValueAt(i) : field->OldValue();
    }
}

// The row keeps its values, but later edits no longer reach the dataset. The field list goes too,
// since its pointers belong to that dataset.
void ps_rozliczenia::ForgetDataSet()
{
    row_.ForgetDataSet();
    fields_ = nullptr;
}

// The places of the columns in a query's result, found once for all its rows; a negative place
// marks a column that the query did not select.
ps_rozliczenia::ResultColumns ps_rozliczenia::ColumnsOf(const db::Result& rows)
{
    ResultColumns columns;
    columns.reserve(Columns().size());
    for (const QString& column : Columns())
        columns.push_back(rows.FindColumn(column));
    return columns;
}

// Fills the row and read_ alike from a query. The values go straight into row_ and not through
// StoreAt, so no column follows and no step is marked: a stored position is taken as it is. The
// places must come from ColumnsOf for this same result.
void ps_rozliczenia::LoadRead(const db::Result& rows, int row, const ResultColumns& columns)
{
    ForgetDataSet();
    const qsizetype count = Columns().size();
    read_.resize(count);
    for (qsizetype i = 0; i < count; ++i) {
        if (columns[i] < 0) {
            read_[i] = Variant();
            continue;
        }
        Variant value = rows.Value(row, columns[i]);
        row_.SetValueAt(i, value);
        read_[i] = std::move(value);
    }
}

// Takes over the values and the loaded state only. The patient, the unit's dose and the cached
// contract terms start empty, and edits of the copy do not touch the dataset of the original.
ps_rozliczenia ps_rozliczenia::UnboundCopy() const
{
    ps_rozliczenia copy;
    copy.row_ = row_;
    copy.row_.ForgetDataSet();
    copy.read_ = read_;
    return copy;
}

int ps_rozliczenia::Int(const QString& column) const
{
    return IntOf(GetValue(column));
}

Decimal ps_rozliczenia::Number(const QString& column) const
{
    return DecimalOf(GetValue(column));
}

int ps_rozliczenia::Int(const char* column) const
{
    return IntOf(GetValue(column));
}

Decimal ps_rozliczenia::Number(const char* column) const
{
    return DecimalOf(GetValue(column));
}

// Null, 0 and an unconvertible value all mean that the position corrects nothing.
bool ps_rozliczenia::IsCorrection() const
{
    return Int("id_rozl_kor") >= 1;
}

// Batches nest: depth_ counts them, and only the end of the outermost one recalculates. Several
// edits thus cause each marked step to run after all of them are in place, not between them.
void ps_rozliczenia::Batch(const std::function<void()>& work)
{
    ++depth_;
    try {
        work();
    } catch (...) {
        // The steps marked so far are dropped, so that they do not run with some later, unrelated
        // edit. Values already stored stay stored.
        --depth_;
        pending_ = 0;
        throw;
    }
    --depth_;
    Recalculate();
}

// The single path by which an edit reaches the row, the dataset and the recalculation.
void ps_rozliczenia::StoreAt(qsizetype index, const Variant& value)
{
    const Variant& stored = ValueAt(index);
    // An unchanged value marks nothing, which lets Recalculate come to an end when steps store
    // what is already there. The kind counts as well, so a Decimal replacing an integer is a
    // change.
    if (stored.GetKind() == value.GetKind() && stored == value)
        return;
    Dataset* dataset = row_.DataSet();
    Field* field = !dataset ? nullptr : fields_ ? (*fields_)[index] : dataset->FindField(Columns()[index]);
    // A bound dataset without this column makes the edit void: the row does not take the value
    // either, and nothing follows from it.
    if (dataset && !field)
        return;
    SetAt(index, value);
    if (field && dataset->Active()) {
        // The dataset is put into edit mode only by a real change, so assigning equal values
        // leaves a browsed record unmodified.
        if (!dataset->Editing())
            dataset->Edit();
        field->SetValue(value);
    }

    // Following columns are stored right here and may mark steps of their own; the column's own
    // steps are only added to pending_ and wait for the outermost Batch to end.
    if (const Dependency& dependency = DependenciesByPlace()[index]; dependency.follow || dependency.steps) {
        if (dependency.follow)
            (this->*dependency.follow)(value);
        pending_ |= dependency.steps;
    }
}

const std::vector<ps_rozliczenia::Dependency>& ps_rozliczenia::DependenciesByPlace()
{
    static const std::vector<Dependency> byPlace = [] {
        std::vector<Dependency> dependencies(Columns().size());
        // Puts the table into column order, so that an edit finds its dependency by index. A
        // column missing from the table gets an empty one, with no steps and nothing to follow.
        for (qsizetype i = 0; i < Columns().size(); ++i)
            dependencies[i] = Dependencies().value(Columns()[i].toLower());
        return dependencies;
    }();
    return byPlace;
}

// Keys must be lower case, as DependenciesByPlace looks them up that way. An end date of
// 2024-03-31, for example, first stores month 3 and year 2024, and these, if they changed, add
// CellCode to the three steps of data_do itself. The multiplicity `krotnosc` has no entry, so the
// steps that store it do not set each other off through it.
const QHash<QString, ps_rozliczenia::Dependency>& ps_rozliczenia::Dependencies()
{
    // What each column calls for once it is assigned: the steps recalculated after the edit, and what follows at once.
    static const QHash<QString, Dependency> dependencies = {
        {"idk_jos", {CellCode}},
        {"umowa_rok", {CellCode}},
        {"miesiac", {CellCode}},
        {"umowa_nr", {ContractTerms}},
        {"kod_prod", {PlanContract | ContractTerms | CostFlag}},
        {"wyroznik", {ContractTerms | UnitDose}},
        {"kod_jedn", {ContractTerms | UnitDose | GrouperTariff}},
        {"data_od", {ActualMultiplicity}},
        {"data_do", {PlanContract | InsuranceBasis | ContractTerms, &ps_rozliczenia::FollowEnd}},
        {"umiejsc_uslug", {0, &ps_rozliczenia::FollowPlace}},
        {"typ_param", {0, &ps_rozliczenia::FollowParameterKind}},
        {"krotn_fakt", {SpecialSettlement | Value}},
        {"spec_rozl", {SpecialSettlement | Value}},
        {"dawka", {DoseMultiplicity}},
        {"podst_ubezp", {CostFlag}},
        {"taryfa", {Value}},
        {"taryfa_dod", {Value}},
        {"wartosc", {ValueMultiplicity}},
        {"kod_prod_handl", {CommercialProduct}},
    };
    return dependencies;
}

/// The position's month and contract year are those of its end.
void ps_rozliczenia::FollowEnd(const Variant& end)
{
    // Without a valid end the month and year stay as they were, so clearing the date does not take
    // the position out of its contract month.
    if (const QDate date = end.HasValue() ? end.AsDate() : QDate(); date.isValid()) {
        Store("miesiac", date.month());
        Store("umowa_rok", date.year());
    }
}

/// A place of service without a district has no surfaces.
void ps_rozliczenia::FollowPlace(const Variant& place)
{
    if (TPF_RozlNfz_FunDod::IsPlaceOfServiceWithoutDistrict(place.AsString()))
        Store("umiejsc_pow", Variant::Null());
}

/// A parameter of these kinds has no value.
void ps_rozliczenia::FollowParameterKind(const Variant& kind)
{
    if (kind == "B" || kind == "I")
        Store("wartosc_param", Variant::Null());
}

void ps_rozliczenia::SetValue(const QString& column, const Variant& value)
{
    Batch([&] { Store(column, value); });
}

// Stores in the order given, and what follows a column is stored before the next pair. A month
// listed after `data_do` therefore wins over the month that the end date brings.
void ps_rozliczenia::Assign(std::initializer_list<std::pair<const char*, Variant>> values)
{
    Batch([&] {
        for (const auto& [column, value] : values)
            Store(column, value);
    });
}

void ps_rozliczenia::Recalculate()
{
    if (depth_ > 0)
        return;
    // Raised while the steps run, so that the SetValue and Batch calls inside them only mark
    // further steps and do not start a second loop within this one.
    ++depth_;
    try {
        // The earliest step first: what a later one changes may call an earlier one again.
        while (pending_) {
            // Isolates the lowest set bit: with pending_ at 6, 6 & -6 gives 2, so that step runs
            // and 4 is left for the next turn. The order of the Recalculation values is thus the
            // order of execution.
            const auto step = static_cast<Recalculation>(pending_ & -pending_);
            // Cleared before the step runs, so that the step can mark itself again.
            pending_ &= ~step;
            RunRecalculation(step);
        }
    } catch (...) {
        --depth_;
        pending_ = 0;
        throw;
    }
    --depth_;
}

void ps_rozliczenia::RunRecalculation(Recalculation step)
{
    switch (step) {
    case CellCode:
        GetCellPayerCode();
        break;
    case PlanContract:
        FindPlanContract();
        break;
    case InsuranceBasis:
        FillInsuranceBasis();
        break;
    case ContractTerms:
        LoadContractTerms();
        break;
    case UnitDose:
        LoadProductUnitDose();
        break;
    case CostFlag:
        LoadCostCalculationFlag();
        break;
    case GrouperTariff:
        // Emptied first, so that the message of an earlier unit does not outlive a unit that is no
        // JGP product or gets its tariff.
        TariffFailure.clear();
        if (IsJgpProductUnit()) {
            try {
                ComputeJgpTariff();
            } catch (const Error& error) {
                // Choosing a unit must not fail for want of a tariff: the position keeps the one it had, and says why.
                TariffFailure = error.Message();
            } catch (const Abort&) {
            }
        }
        break;
    case ActualMultiplicity:
        ComputeActualMultiplicity();
        break;
    case SpecialSettlement: {
        const QString special = Text("spec_rozl");
        // Under these three codes the actual multiplicity is held at 1: entering 5 puts it back to
        // 1. That store marks this step once more, and the second pass finds 1 and stores nothing.
        if (special == u"ZG" || special == u"UE" || special == u"SK") {
            if (GetValue("krotn_fakt") != 1)
                Store("krotn_fakt", 1);
        } else if (const Decimal actual = Number("krotn_fakt"); !actual.IsZero()) {
            // The edit code of the special settlement is read as a percentage: an actual
            // multiplicity of 2 with code "150" gives 2 * 150 / 100 = 3. Without a special
            // settlement, or with a code that is no whole number, 100 percent applies and both
            // multiplicities agree.
            const QString code = special.isEmpty() ? QString() : Slu().GetItemEditCode("QOLT&PS_ROZL_SPEC", special);
            bool isNumber = false;
            const int percent = code.toInt(&isNumber);
            Store("krotnosc", ToMultiplicity(actual * (isNumber ? percent : 100) / 100));
        }
        break;
    }
    case DoseMultiplicity: {
        // The given dose divided by the dose of the unit: 250 / 100 gives 2.5 for both
        // multiplicities. Both must be non-zero decimals, which also rules out a division by zero.
        // A changed `krotn_fakt` marks SpecialSettlement, whose percentage may then still alter
        // `krotnosc`.
        const Variant dose = GetValue("dawka");
        if (dose.GetKind() == Variant::Kind::Decimal && !dose.AsDecimal().IsZero() &&
            Dose.GetKind() == Variant::Kind::Decimal && !Dose.AsDecimal().IsZero()) {
            const Decimal multiplicity = ToMultiplicity(dose.AsDecimal() / Dose.AsDecimal());
            Store("krotnosc", multiplicity);
            Store("krotn_fakt", multiplicity);
        }
        break;
    }
    case ValueMultiplicity: {
        // Works back from an entered value to the multiplicity: 150 at a price of 60 gives 2.5. A
        // missing, zero or negative price leaves the multiplicity as it is.
        const Variant price = GetValue("umowa_cena");
        const Variant value = GetValue("wartosc");
        if (price.IsNumber() && DecimalOf(price) > 0 && value.IsNumber())
            Store("krotnosc", ToMultiplicity(DecimalOf(value) / DecimalOf(price)));
        break;
    }
    case CommercialProduct:
        LoadCommercialProduct();
        break;
    case Value:
        ComputeValue();
        break;
    }
}

void ps_rozliczenia::Clear()
{
    row_.Clear();
    fields_ = nullptr;
    read_.assign(Columns().size(), Variant());
    pending_ = 0;
    PatientId = NewSettlementModel = Variant::Null();
    JgpCacheYear = JgpCacheMonth = -1;
    JgpCacheUnit.clear();
    JgpCacheResult = JgpDataComplete = false;
    // Only the pointers are dropped, not the lists they point to; FindPlanContract does nothing
    // until they are set again.
    ContractItems = DistinguisherItems = nullptr;
    Dose = DoseUnit = Coefficient = CellPayerCode = CachedValue = VisitDateFrom = VisitDateTo = Variant::Null();
    CorrectionReason.clear();
    TariffFailure.clear();
    CostCalculation = BulkByDates = VisitBulkByDates = DrugProgrammeUnit = false;
    // Each cache key has to go together with its value. With a key left behind, GetCellPayerCode
    // would take the emptied CellPayerCode for the answer to the same cell and month.
    cellCodeKey_.reset();
    valueOf_.reset();
    termsOf_.reset();
    termsKey_.clear();
    terms_.reset();
    groupedUnit_.reset();
}

// Scopes nest: the first one creates the shared reads and owns them, and those opened inside it
// use the same ones.
PositionReads::PositionReads()
{
    if (!sharedReads) {
        sharedReads = new SharedReads;
        outer_ = true;
    }
}

PositionReads::~PositionReads()
{
    // An inner scope ends without effect, so its answers serve on until the outermost scope goes.
    if (outer_) {
        delete sharedReads;
        sharedReads = nullptr;
    }
}

// Null when no scope is open or the question was not asked yet. The pointer holds until the key is
// forgotten or the scope ends; remembering the key anew changes the value behind it.
const std::any* PositionReads::Recall(const QString& key)
{
    if (!sharedReads)
        return nullptr;
    const auto found = sharedReads->answers.find(key);
    return found == sharedReads->answers.end() ? nullptr : &found->second;
}

void PositionReads::Remember(const QString& key, std::any answer)
{
    // Without a scope the answer is dropped, so callers need not check whether one is open.
    if (sharedReads)
        sharedReads->answers.insert_or_assign(key, std::move(answer));
}

void PositionReads::Forget(const QString& key)
{
    if (sharedReads)
        sharedReads->answers.erase(key);
}

// True for the first caller per visit in a scope and false for later ones, so the marks of a visit
// shared by many positions are dealt with once. Without a scope each caller gets true.
bool PositionReads::ClaimVisitMarks(int visit)
{
    return !sharedReads || sharedReads->markedVisits.insert(visit).second;
}

// Lets the visit be claimed again within the same scope.
void PositionReads::ReleaseVisitMarks(int visit)
{
    if (sharedReads)
        sharedReads->markedVisits.erase(visit);
}

QString IsoDateText(QDate day)
{
    int year = 0, month = 0, date = 0;
    day.getDate(&year, &month, &date);
    // Four digits hold the years 0 to 9999; an invalid date or another year gives an empty text.
    if (!day.isValid() || year < 0 || year > 9999)
        return {};
    // Takes the last digit only, so dividing first picks the others: 2024 / 10 = 202 gives 2, and
    // month 3 gives "0" from 3 / 10 and "3" from 3.
    const auto digit = [](int value) { return QChar(u'0' + value % 10); };
    const QChar text[] = {digit(year / 1000),
                          digit(year / 100),
                          digit(year / 10),
                          digit(year),
                          u'-',
                          digit(month / 10),
                          digit(month),
                          u'-',
                          digit(date / 10),
                          digit(date)};
    return QString(text, std::size(text));
}

// Asks for a whole set of patients in one call and remembers the answers under the keys that
// FillInsuranceBasis and the LoadPatient methods look up, so that positions made afterwards in
// this scope find them there.
void PositionReads::ReadPatients(const std::vector<int>& patients,
                                 const std::vector<std::pair<int, QDate>>& patientsOnDays,
                                 const std::vector<std::pair<int, QDate>>& preferringOnDays,
                                 const TPodstUbezpRozl& preferred)
{
    // Without a scope there is nowhere to keep the answers, so the question is not asked.
    if (!sharedReads || (patients.empty() && patientsOnDays.empty() && preferringOnDays.empty()))
        return;
    // The patients whose basis is not asked for come with no day, for their scores alone.
    std::vector<std::pair<int, QDate>> asked = patientsOnDays;
    asked.insert(asked.end(), preferringOnDays.begin(), preferringOnDays.end());
    // One preference per question, at the same index: none for the plain pairs, `preferred` for
    // the preferring ones, none again for those without a day. Two plain pairs, one preferring
    // pair and one patient without a day give none, none, preferred, none.
    std::vector<TPodstUbezpRozl> preferences(patientsOnDays.size());
    preferences.resize(asked.size(), preferred);
    QSet<int> withDay;
    for (const auto& [patient, day] : asked)
        withDay.insert(patient);
    // A patient who already comes with a day gets his scores from that question; withDay also
    // keeps a repeated patient from being asked twice.
    for (const int patient : patients)
        if (!withDay.contains(patient)) {
            asked.emplace_back(patient, QDate());
            withDay.insert(patient);
        }
    preferences.resize(asked.size());
    const QSet<int> scored(patients.begin(), patients.end());
    QSet<int> remembered;
    const auto found = TRNFun::DetermineInsuranceBasesAndScores(asked, preferences);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto& [basis, row] = found[i];
        const auto& [patient, day] = asked[i];
        const QString id = QString::number(patient);
        // Stored under the preference it was asked with, for the same patient and day may occur
        // both with and without preferred documents.
        if (day.isValid())
            Remember(BasisKey(patient, day, preferences[i]), basis);
        // Scores belong to the patient and not to the day, so the first of his answers supplies
        // them and the rest are skipped, as are patients asked about for their basis alone.
        if (!scored.contains(patient) || remembered.contains(patient))
            continue;
        remembered.insert(patient);
        // Tells a patient without a row of medical data from one whose row merely lacks a score;
        // only the former gets an empty `stored_barthel`.
        const bool stored = row["w_danych_med"].HasValue();
        const auto score = [&](const char* column) {
            return row[column].HasValue() ? std::optional(row[column].AsInt()) : std::nullopt;
        };
        // Stays empty without a score, the same rule as in ReadPatientBarthel, since both supply
        // the answer under one key.
        std::optional<PatientBarthel> barthel;
        if (row["wynik_barthel"].HasValue())
            barthel = PatientBarthel{row["wynik_barthel"].AsInt(), row["czy_opieka_srod"].AsBool(),
                                     row["opieka_srod_data_do"].AsDate()};
        // Empty answers are remembered too; otherwise each position of a patient without scores
        // would ask the database again.
        Remember(ReadKey("barthel", {id}), barthel);
        Remember(ReadKey("stored_barthel", {id}),
                 stored ? std::optional(
                              StoredBarthel{row["wynik_barthel"], row["czy_opieka_srod"], row["opieka_srod_data_do"]})
                        : std::nullopt);
        Remember(ReadKey("spo_barthel", {id}), score("spo_skala_barthel"));
        Remember(ReadKey("spo_glasgow", {id}), score("spo_skala_glasgow"));
    }
}

bool ps_rozliczenia::Select()
{
    if (!row_.Select())
        return false;
    // The selected values become the loaded state that later edits are set against. When nothing
    // is selected, read_ stays as it was.
    for (qsizetype i = 0; i < Columns().size(); ++i)
        read_[i] = row_.GetValue(Columns()[i]);
    return true;
}

// Gives a position its patient and, for a position without an id, fills in what is known of him.
// The end or start date should be set before, as the basis cannot be determined without a day.
void ps_rozliczenia::SetPatient(const Variant& patient)
{
    if (PatientId.GetKind() == patient.GetKind() && PatientId == patient)
        return;
    PatientId = patient;
    // A position that has an id keeps the basis and the scores it was stored with; only the
    // patient is noted.
    if (!GetValue("id_rozliczenia").IsNull())
        return;
    Batch([&] {
        FillInsuranceBasis();
        if (patient.HasValue()) {
            LoadPatientBarthelData();
            LoadPatientSpoBarthel();
            LoadPatientSpoGlasgow();
        }
    });
}

// Used by both GetCellPayerCode and ShareReads, so that a code put in by one row is found by the
// others.
QString ps_rozliczenia::CellKey(const QString& cell, int year, int month)
{
    return ReadKey("cell", {cell, QString::number(year), QString::number(month)});
}

QString ps_rozliczenia::CatalogueKey(const QString& unit, int year, int month)
{
    return ReadKey("catalogue", {unit, QString::number(year), QString::number(month)});
}

// Offers what this row has already read to the open scope, for a row that may have been filled
// before the scope began. Answers already there are not replaced.
void ps_rozliczenia::ShareReads() const
{
    if (cellCodeKey_) {
        const auto& [cell, year, month] = *cellCodeKey_;
        if (const QString key = CellKey(cell, year, month); !PositionReads::Known<Variant>(key))
            PositionReads::Remember(key, CellPayerCode);
    }
    if (!termsKey_.isEmpty() && !PositionReads::Known<std::optional<PlanTerms>>(termsKey_))
        PositionReads::Remember(termsKey_, terms_);
}

QString ps_rozliczenia::GetCellPayerCode()
{
    const int year = Int("umowa_rok");
    const int month = Int("miesiac");
    const QString cell = Text("idk_jos");
    // With the cell, year or month missing there is no code, and the key is dropped too, so that
    // the next complete set of them is looked up afresh.
    if (year <= 0 || month <= 0 || cell.isEmpty()) {
        CellPayerCode = Variant::Null();
        // The key is compared as a whole, and an empty one differs from any. A cell without a code
        // for the month is also kept under its key, as a null, and not asked for again.
        cellCodeKey_.reset();
    } else if (const auto key = std::tuple(cell, year, month); cellCodeKey_ != key) {
        CellPayerCode =
            PositionReads::Remembered<Variant>(CellKey(cell, year, month), [&] {
                return db::Scalar(R"sql(
                    SELECT kod_nfz FROM jos_kody_nfz
                     WHERE idk_jos = :0 AND rok = :1 AND :2 BETWEEN miesiac_od AND miesiac_do
                     LIMIT 1)sql",
                                  cell, year, month);
            });
        cellCodeKey_ = key;
    }
    return CellPayerCode.AsString();
}

// Answers from what is cached, then from the contract terms, then from the contract itself. When
// none of them knows the model, the answer is false but NewSettlementModel stays blank, so the
// next call tries again.
bool ps_rozliczenia::IsNewSettlementModel()
{
    if (NewSettlementModel.IsBlank())
        LoadContractTerms();
    if (NewSettlementModel.IsBlank() && Int("umowa_rok") > 0 && !Text("umowa_nr").isEmpty()) {
        // A contract keeps its model whether or not its plan still knows the position.
        const auto model = db::FirstRow(
            R"sql(SELECT model_rozl = 1 FROM ps_umowy WHERE umowa_rok = :0 AND umowa_nr = :1)sql", Int("umowa_rok"),
            Text("umowa_nr"));
        if (model)
            NewSettlementModel = (*model)[0].AsBool();
    }
    return NewSettlementModel.HasValue() && NewSettlementModel.AsBool();
}

void ps_rozliczenia::LoadProductUnitDose()
{
    const int year = Int("umowa_rok");
    const QString unit = Text("kod_jedn");
    // Emptied before the read, so that the dose of the former unit cannot remain. A blank is not a
    // Decimal, and DoseMultiplicity then leaves the multiplicities alone.
    Dose = DoseUnit = QString();
    if (year <= 0 || unit.isEmpty())
        return;
    if (const auto row =
            db::FirstRow(R"sql(SELECT dawka, dawka_jm FROM ps_sl_prod_jedn WHERE rok = :0 AND kod_jedn = :1)sql", year,
                         unit)) {
        Dose = (*row)["dawka"];
        DoseUnit = (*row)["dawka_jm"];
    }
}

// The reason comes from the bill template with the highest id that holds this very version of the
// position; a row there without a reason gives "00".
void ps_rozliczenia::GetCorrectionReason()
{
    CorrectionReason = db::Scalar<QString>(R"sql(
        SELECT COALESCE(przyczyna_korekty, '00') FROM ps_szablon_rach_poz
         WHERE id_rozliczenia = :0 AND nr_wersji = :1 ORDER BY id_szablonu DESC LIMIT 1)sql",
                                           GetValue("id_rozliczenia"), GetValue("nr_wersji"));
}

// The outer join returns a known product even when no tariff applies on the start date. A tariff
// without an end is open, because its end is replaced by the start date itself, and without a
// contract month the catalogues of the whole year count.
void ps_rozliczenia::LoadCommercialProduct()
{
    const auto row = db::FirstRow(R"sql(
        SELECT ph.ean, pht.taryfa_bazowa
          FROM ps_sl_prod_handl ph
          LEFT JOIN ps_sl_prod_handl_taryfa pht
            ON ph.kod_leku = pht.kod_leku AND CAST(:4 AS date) BETWEEN pht.data_od AND coalesce(pht.data_do, :4)
           AND pht.kod_katalogu IN (SELECT kod_katalogu FROM ps_sl_pj_pm
                                     WHERE rok = :1 AND (CAST(:2 AS integer) IS NULL OR miesiac = :2) AND kod_jedn = :3)
         WHERE ph.kod_leku = :0
         LIMIT 1)sql",
                                  GetValue("kod_prod_handl"), GetValue("umowa_rok"), GetValue("miesiac"),
                                  GetValue("kod_jedn"), GetValue("data_od"));
    // An unknown product changes neither the tariff nor the EAN.
    if (!row)
        return;
    Batch([&] {
        // Without a base tariff for the day the position keeps the one it has; the EAN is replaced
        // in either case.
        if ((*row)["taryfa_bazowa"].HasValue())
            Store("taryfa", (*row)["taryfa_bazowa"]);
        Store("ean", (*row)["ean"].AsString());
    });
}

// Needs CellPayerCode to be filled already, so GetCellPayerCode has to run first. A contract
// narrows the search when it is given; without one the plans of all contracts count.
void ps_rozliczenia::DetermineProductFromPlan()
{
    const int year = Int("umowa_rok");
    const int month = Int("miesiac");
    if (year <= 0 || month <= 0 || Text("idk_jos").isEmpty() || CellPayerCode.IsBlank() || Text("kod_jedn").isEmpty())
        return;
    const auto row = db::FirstRow(R"sql(
        SELECT count(DISTINCT pr.kod_prod), max(pr.kod_prod)
          FROM ps_sl_prod_kontr pr
          JOIN ps_plan_umow plu ON pr.kod_prod = plu.kod_prod AND pr.rok = plu.umowa_rok
          JOIN ps_plan_miejsca plm ON (plm.umowa_rok, plm.miesiac, plm.umowa_nr, plm.kod_pozycji)
                                    = (plu.umowa_rok, plu.miesiac, plu.umowa_nr, plu.kod_pozycji)
          JOIN ps_pakiety_pozycje pp ON plu.umowa_rok = pp.rok AND plu.id_pakietu = pp.id_pakietu
         WHERE pr.status_akt = 'A' AND pr.rok = :0 AND plu.miesiac = :1
           AND (CAST(:2 AS text) IS NULL OR plu.umowa_nr = :2) AND plm.kod_nfz = :3 AND pp.kod_jedn = :4)sql",
                                  year, month, GetValue("umowa_nr"), CellPayerCode, GetValue("kod_jedn"));
    // max() serves only to fetch the product when it is the only one. With none or several the
    // choice stays open and the position is not changed.
    if (row && (*row)[0].AsInt() == 1)
        SetValue("kod_prod", (*row)[1]);
}

// The flag can become true only for the "UE" basis; for any other the catalogue is not asked.
void ps_rozliczenia::LoadCostCalculationFlag()
{
    CostCalculation = false;
    if (Text("podst_ubezp") == u"UE" && Int("umowa_rok") > 0 && !Text("kod_prod").isEmpty())
        CostCalculation = db::Scalar<QString>(R"sql(
            SELECT r.kalk_koszt FROM ps_sl_prod_kontr p
              JOIN ps_sl_jedn_rozlicz r ON r.kod_jedn_rozlicz = p.kod_jedn_rozlicz AND r.rok = p.rok
             WHERE p.rok = :0 AND p.kod_prod = :1 LIMIT 1)sql",
                                                  Int("umowa_rok"), Text("kod_prod")) == u"T";
    const Dataset* dataset = DataSet();
    // A cost that no longer applies is erased while the record is being edited, or when no dataset
    // is bound. With a dataset in another state, such as Insert, the cost stays.
    if (!CostCalculation && (!dataset || dataset->State() == DatasetState::Edit))
        SetValue("koszt", Variant::Null());
}

// Only ids above 0 count as a preference, so a null or 0 in the row leaves the choice open.
TPodstUbezpRozl ps_rozliczenia::PreferredDocuments() const
{
    TPodstUbezpRozl preferred;
    if (Int("dok_ue_podst_re") > 0)
        preferred.id_dok_ue = Int("dok_ue_podst_re");
    if (Int("id_dec") > 0)
        preferred.id_dec = Int("id_dec");
    if (Int("id_dok") > 0)
        preferred.id_dok = Int("id_dok");
    return preferred;
}

// Determines the basis on the last day of the position and writes it together with the document it
// rests on. It runs when the end date or the patient changes.
void ps_rozliczenia::FillInsuranceBasis()
{
    // A correction keeps the basis it has, and without a patient there is nobody to ask about.
    if (IsCorrection() || IntOf(PatientId) == 0)
        return;
    // A position still without an end is judged by its start; with neither date nothing changes.
    const Variant end = GetValue("data_do").HasValue() ? GetValue("data_do") : GetValue("data_od");
    if (!end.HasValue())
        return;
    const TPodstUbezpRozl preferred = PreferredDocuments();
    const int patient = IntOf(PatientId);
    const QDate date = end.AsDate();
    const TPodstUbezpRozl basis = PositionReads::Remembered<TPodstUbezpRozl>(
        BasisKey(patient, date, preferred), [&] { return TRNFun::DetermineInsuranceBasis(patient, date, preferred); });

    Batch([&] {
        const Variant none = Variant::Null();
        // The first document present decides: the EU document, then the decision, then the other
        // document. Each of these three branches clears the ids of the other two, so that the
        // position does not name documents of different kinds.
        if (basis.id_dok_ue.value_or(0) >= 1)
            Assign({{"podst_ubezp", "UE"}, {"dok_ue_podst_re", *basis.id_dok_ue}, {"id_dec", none}, {"id_dok", none},
                    {"ue_dok_osoba_st", "P"}});
        else if (basis.id_dec.value_or(0) >= 1)
            Assign({{"podst_ubezp", "N"}, {"id_dec", *basis.id_dec}, {"dok_ue_podst_re", none}, {"id_dok", none},
                    {"ue_dok_osoba_st", none}});
        else if (basis.id_dok.value_or(0) >= 1)
            Assign({{"podst_ubezp", basis.podst_ubezp}, {"id_dok", *basis.id_dok}, {"id_dec", none},
                    {"dok_ue_podst_re", none}, {"ue_dok_osoba_st", none}});
        else
            Assign({{"podst_ubezp", basis.podst_ubezp}, {"dok_ue_podst_re", none}, {"id_dec", none},
                    {"ue_dok_osoba_st", none}});
        Store("kod_kasa_ch", basis.kod_kasa_ch);
        // Has to come after the branches: a "UE" basis without a document id takes the last
        // branch, which has just cleared this column.
        if (basis.podst_ubezp == u"UE")
            Store("ue_dok_osoba_st", "P");
    });
}

// Offers the contracts and distinguishers under which the plan has this cell and product, and
// picks one where there is no choice. It works only after a caller has set both lists.
void ps_rozliczenia::FindPlanContract()
{
    if (!ContractItems || !DistinguisherItems || Text("idk_jos").isEmpty() || Int("umowa_rok") <= 0)
        return;
    const int month = Int("miesiac");
    const QString product = Text("kod_prod");
    // A month of 0 or less stands for the whole year. The pairs come sorted by contract, so the
    // contract list is in order as well.
    const db::Result pairs = db::Rows(R"sql(
        SELECT p.umowa_nr, p.wyroznik
          FROM ps_plan_miejsca p
          JOIN jos_kody_nfz j ON p.umowa_rok = j.rok AND j.kod_nfz = p.kod_nfz
                             AND p.miesiac BETWEEN j.miesiac_od AND j.miesiac_do
         WHERE j.idk_jos = :0 AND j.rok = :1 AND (:2 <= 0 OR p.miesiac = :2)
           AND (CAST(:3 AS text) IS NULL OR p.kod_prod = :3)
         GROUP BY p.umowa_nr, p.wyroznik ORDER BY p.umowa_nr, p.wyroznik)sql",
                                      Text("idk_jos"), Int("umowa_rok"), month, product);
    ContractItems->clear();
    DistinguisherItems->clear();
    for (const db::Row& pair : pairs) {
        // Pairs repeat their halves, so each list takes a value once: (A, 1), (A, 2) give one
        // contract and two distinguishers.
        if (const QString contract = pair[0].AsString(); !ContractItems->contains(contract))
            ContractItems->append(contract);
        if (const QString distinguisher = pair[1].AsString(); !DistinguisherItems->contains(distinguisher))
            DistinguisherItems->append(distinguisher);
    }
    // Each list decides for itself: in that example contract A is stored and the distinguisher is
    // left to the user. The batch lets ContractTerms see both stores together.
    Batch([&] {
        if (ContractItems->size() == 1)
            Store("umowa_nr", ContractItems->front());
        if (DistinguisherItems->size() == 1)
            Store("wyroznik", DistinguisherItems->front().toInt());
    });
}

// The patient's medical data.

bool ps_rozliczenia::HasBarthelData() const
{
    // One filled cell of the three is enough.
    return GetValue("opieka_srod_barthel").HasValue() || GetValue("opieka_srod_zakw").HasValue() ||
           GetValue("opieka_srod_opieka_do").HasValue();
}

// A row of medical data without a score counts as no data, even if it has care or an end date.
std::optional<PatientBarthel> ReadPatientBarthel(const Variant& patient)
{
    if (patient.IsBlank())
        return {};
    const auto row = db::FirstRow(R"sql(
        SELECT czy_opieka_srod, opieka_srod_data_do, wynik_barthel FROM pac_dane_med
         WHERE id_pac = :0 AND wynik_barthel IS NOT NULL)sql",
                                  patient);
    if (!row)
        return {};
    return PatientBarthel{(*row)["wynik_barthel"].AsInt(), (*row)["czy_opieka_srod"].AsBool(),
                          (*row)["opieka_srod_data_do"].AsDate()};
}

std::optional<int> ReadPatientSpoBarthel(const Variant& patient)
{
    if (patient.IsBlank())
        return {};
    return db::Scalar<std::optional<int>>(
        R"sql(SELECT spo_skala_barthel FROM pac_dane_med WHERE id_pac = :0 AND spo_skala_barthel IS NOT NULL)sql",
        patient);
}

std::optional<int> ReadPatientSpoGlasgow(const Variant& patient)
{
    if (patient.IsBlank())
        return {};
    return db::Scalar<std::optional<int>>(
        R"sql(SELECT spo_skala_glasgow FROM pac_dane_med WHERE id_pac = :0 AND spo_skala_glasgow IS NOT NULL)sql",
        patient);
}

// The three columns are filled together or not at all, so that values entered on the position are
// not mixed with those of the patient.
void ps_rozliczenia::LoadPatientBarthelData()
{
    if (HasBarthelData())
        return;
    if (const auto barthel = PositionReads::Remembered<std::optional<PatientBarthel>>(
            ReadKey("barthel", {PatientId.AsString()}), [&] { return ReadPatientBarthel(PatientId); }))
        Assign({{"opieka_srod_barthel", barthel->score},
                {"opieka_srod_zakw", barthel->environmentalCare},
                {"opieka_srod_opieka_do", barthel->careEnd}});
}

// A score already on the position stays. The key is that of ReadPatients, so in bulk entry the
// answer is usually there already.
void ps_rozliczenia::LoadPatientSpoBarthel()
{
    if (!GetValue("spo_skala_barthel").HasValue())
        if (const auto score = PositionReads::Remembered<std::optional<int>>(
                ReadKey("spo_barthel", {PatientId.AsString()}), [&] { return ReadPatientSpoBarthel(PatientId); }))
            SetValue("spo_skala_barthel", *score);
}

void ps_rozliczenia::LoadPatientSpoGlasgow()
{
    if (!GetValue("spo_skala_glasgow").HasValue())
        if (const auto score = PositionReads::Remembered<std::optional<int>>(
                ReadKey("spo_glasgow", {PatientId.AsString()}), [&] { return ReadPatientSpoGlasgow(PatientId); }))
            SetValue("spo_skala_glasgow", *score);
}

// Carries the position's values back to the patient, nulls included, so a cleared score is cleared
// for him too.
void ps_rozliczenia::SavePatientBarthelData()
{
    if (PatientId.IsBlank())
        return;
    const Variant score = GetValue("opieka_srod_barthel");
    const Variant care = GetValue("opieka_srod_zakw");
    const Variant end = GetValue("opieka_srod_opieka_do");
    // The copies of a bulk run mostly bring each patient his own data back, as they were just read: nothing to write.
    const QString stored = ReadKey("stored_barthel", {PatientId.AsString()});
    // Skips the write only when a row is known to exist and all three values agree. An empty
    // answer means that the patient has no row yet, and then the write goes ahead.
    if (const auto* known = PositionReads::Known<std::optional<StoredBarthel>>(stored);
        known && *known && SameStored(score, (*known)->score) && SameStored(care, (*known)->care) &&
        SameStored(end, (*known)->end))
        return;
    // The old answer would otherwise be given to the next position of this patient in the same
    // scope.
    PositionReads::Forget(ReadKey("barthel", {PatientId.AsString()}));
    // Renewed only where it was known before; the next save then compares with the values of this
    // one.
    if (PositionReads::Known<std::optional<StoredBarthel>>(stored))
        PositionReads::Remember(stored, std::optional(StoredBarthel{score, care, end}));
    // An update that touches no row means that the patient has no medical data yet, so a row is
    // inserted for him.
    if (db::Execute(R"sql(
            UPDATE pac_dane_med SET wynik_barthel = :0, czy_opieka_srod = :1, opieka_srod_data_do = :2
             WHERE id_pac = :3)sql",
                    score, care, end, PatientId) == 0)
        db::Execute(R"sql(
            INSERT INTO pac_dane_med (wynik_barthel, czy_opieka_srod, opieka_srod_data_do, id_pac)
            VALUES (:0, :1, :2, :3))sql",
                    score, care, end, PatientId);
}

// Writes without comparing first, unlike SavePatientBarthelData, as no stored value is remembered
// for this score.
void ps_rozliczenia::SavePatientSpoBarthel()
{
    if (PatientId.IsBlank())
        return;
    PositionReads::Forget(ReadKey("spo_barthel", {PatientId.AsString()}));
    if (db::Execute(R"sql(UPDATE pac_dane_med SET spo_skala_barthel = :0 WHERE id_pac = :1)sql",
                    GetValue("spo_skala_barthel"), PatientId) == 0)
        db::Execute(R"sql(INSERT INTO pac_dane_med (spo_skala_barthel, id_pac) VALUES (:0, :1))sql",
                    GetValue("spo_skala_barthel"), PatientId);
}

void ps_rozliczenia::SavePatientSpoGlasgow()
{
    if (PatientId.IsBlank())
        return;
    // Forgotten so that LoadPatientSpoGlasgow reads the new score for the patient's next position.
    PositionReads::Forget(ReadKey("spo_glasgow", {PatientId.AsString()}));
    if (db::Execute(R"sql(UPDATE pac_dane_med SET spo_skala_glasgow = :0 WHERE id_pac = :1)sql",
                    GetValue("spo_skala_glasgow"), PatientId) == 0)
        db::Execute(R"sql(INSERT INTO pac_dane_med (spo_skala_glasgow, id_pac) VALUES (:0, :1))sql",
                    GetValue("spo_skala_glasgow"), PatientId);
}
