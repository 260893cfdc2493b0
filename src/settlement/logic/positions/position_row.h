// A settlement position: one row of ps_rozliczenia, the service that the clinic bills the payer for. Every screen and
// routine reads, fills, checks and writes positions through this row, so that the contract terms, the multiplicity,
// the insurance basis and the status-aware writes come out the same everywhere.
//
//     ps_rozliczenia row(positions);          // the current record, and the dataset stays bound
//     row.SetPatient(patient);
//     row.Assign({{"data_od", from}, {"data_do", to}});
//     if (const QString errors = row.Validate(); !errors.isEmpty()) ...
//     row.Update();
//
// Assigning a column fills what depends on it (the cell's payer code, the plan's contract, the insurance basis, the
// terms, the multiplicities, the value). However many columns an edit assigns, and however far their consequences
// reach, each lookup runs once, after the last assignment, with the row as it then stands.
#pragma once

#include "data/table_row.h"
#include "settlement/logic/insurance_basis.h"
#include "settlement/logic/positions/position_answers.h"
#include "platform/postgres/result.h"

#include <QHash>

#include <any>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class Dataset;
class Field;

/// The columns that a position takes from its own patient: a copy for another patient is filled from his data.
inline constexpr const char* kPatientOwnColumns[] = {
    "dok_ue_podst_re",
    "id_dec",
    "id_dok",
    "opieka_srod_barthel",
    "opieka_srod_zakw",
    "opieka_srod_opieka_do",
    "spo_skala_barthel",
    "spo_skala_glasgow",
    "ue_dok_osoba_st",
};

/// Built over a TSqlBase rather than derived from it: its writes answer with ids, and loading a stored row takes the
/// row as it is stored.
class ps_rozliczenia {
public:
    /// Every column unassigned.
    ps_rozliczenia();
    /// Takes the current record's columns as they are and stays bound to the dataset: what is assigned afterwards is
    /// written through to the record, and a column that the dataset lacks cannot be assigned.
    explicit ps_rozliczenia(Dataset& dataset);

    /// The columns in their order.
    static const QStringList& Columns();

    /// A record's fields that are the row's columns, in the order of Columns(); null where it has none.
    using RecordFields = std::vector<Field*>;
    static RecordFields FieldsOf(const Dataset& dataset);
    /// As above, with the record's fields found beforehand: the many rows that a bulk entry makes over one record then
    /// look none of them up by name. They must stay the dataset's while the row lives.
    ps_rozliczenia(Dataset& dataset, const RecordFields& fields);
    /// The places of the row's columns among those of a statement's rows, in the order of Columns(); -1 where it has
    /// none.
    using ResultColumns = std::vector<int>;
    static ResultColumns ColumnsOf(const db::Result& rows);

    /// Stores the value, writes it through to the bound record and recalculates what depends on it. The same value
    /// again changes nothing.
    void SetValue(const QString& column, const Variant& value);
    /// Several columns of one edit: what depends on them is recalculated once, after the last.
    void Assign(std::initializer_list<std::pair<const char*, Variant>> values);
    const Variant& GetValue(const QString& column) const { return row_.GetValue(column); }
    /// As above for a name written in the code, found without making a text of it: a bulk run asks thousands of times
    /// a second.
    const Variant& GetValue(const char* column) const { return row_.ValueAt(IndexOf(column)); }
    /// The value of the column at this place in Columns().
    const Variant& ValueAt(qsizetype index) const { return row_.ValueAt(index); }
    QString Text(const QString& column) const { return GetValue(column).AsString(); }
    QString Text(const char* column) const { return GetValue(column).AsString(); }
    /// 0 for what is no number.
    int Int(const QString& column) const;
    int Int(const char* column) const;
    Decimal Number(const QString& column) const;
    Decimal Number(const char* column) const;

    /// Every column Null and every member below reset.
    void Clear();
    /// Loads the stored row of the assigned id as it is stored: nothing is recalculated. False when there is none.
    bool Select();
    /// Takes the current record's columns as they are, and binds the dataset. What the record held when it was read
    /// is what an update compares with: only the columns changed since are written, and each of them must still be
    /// stored as it was read, or the update is refused as a row changed by another user.
    void LoadFromDataSet(Dataset& dataset);
    /// As above, with the record's fields found beforehand (see FieldsOf): a run over many records of one dataset
    /// looks none of them up by name. They must stay the dataset's while the row lives.
    void LoadFromDataSet(Dataset& dataset, const RecordFields& fields);
    Dataset* DataSet() const { return row_.DataSet(); }
    /// Keeps the columns, as read and as they stand, and writes nothing more through to the record: a run that only
    /// reads its records writes what it decides as a set.
    void ForgetDataSet();
    /// Takes a stored position as a statement read it, bound to no record, as LoadFromDataSet and ForgetDataSet would
    /// from a record of the same rows: a bulk run that only reads its positions converts each cell once, with nothing
    /// between the statement's rows and the row's columns. A column that the rows lack keeps its value, unread.
    void LoadRead(const db::Result& rows, int row, const ResultColumns& columns);
    /// A row that holds this one's columns, as read and as they stand, but is bound to no record and knows nothing else
    /// of this one, as if it had just been loaded: the many copies of one record that bulk entry writes are made
    /// without reading the record again, and without writing each of them through to it.
    ps_rozliczenia UnboundCopy() const;

    /// For a new position (no id yet) also fills the insurance basis and the patient's Barthel and SPO scores.
    void SetPatient(const Variant& patient);
    /// What the row has read for its own keys, its cell's payer code and its plan's terms, is what the rows of the
    /// PositionReads scope that lives find for the same keys: the copies of a typed position write what it was
    /// computed from, as the position itself does.
    void ShareReads() const;
    /// For the copies of this row that differ from it in their end alone, as a bulk entry makes them: the terms of
    /// their plan keys, their cell's payer codes and their unit's place in the grouper's catalogue in the months of
    /// the `ends`, read in one statement for the PositionReads scope that lives.
    void ReadKeysOfEnds(const std::vector<QDate>& ends) const;

    // Writes, by the position's status and its contract's model. Each is one transaction, or joins the open one.

    /// The new id.
    int Insert();
    /// 0, or the id of the position that now stands in place of an old-model confirmed one.
    int Update();
    void Delete();

    /// Every objection, each ended by a line break; empty when the position may be saved. The few questions go to
    /// `answers`; a declined one ends the save with the silent Abort.
    QString Validate(const PositionAnswers& answers = PositionAnswers::User());

    // Lookups and fillers on the row's current columns.

    QString GetCellPayerCode();
    /// The contract's model: the terms' answer, or else that of ps_umowy by year and contract.
    bool IsNewSettlementModel();
    /// False when the plan has no terms for the row's contract, product, unit, cell and month.
    bool LoadContractTerms();
    void ComputeActualMultiplicity();
    void ComputeValue();
    void LoadProductUnitDose();
    void GetCorrectionReason();
    void LoadCommercialProduct();
    void DetermineProductFromPlan();
    /// Whether the unit is a JGP product; `dataComplete` tells whether grouper version and both tariffs are filled.
    bool IsJgpProductUnit(bool* dataComplete = nullptr);
    /// The same for a unit in a month that the row may not hold yet; the answer is kept for when it does.
    bool IsJgpProductUnitIn(int year, int month, const QString& unit);
    /// Raises what the grouper raises.
    void ComputeJgpTariff();
    void LoadCostCalculationFlag();
    void LoadPatientBarthelData();
    void LoadPatientSpoBarthel();
    void LoadPatientSpoGlasgow();
    void SavePatientBarthelData();
    void SavePatientSpoBarthel();
    void SavePatientSpoGlasgow();
    void FillInsuranceBasis();
    /// The documents that the row names, which its insurance basis prefers while they are valid.
    TPodstUbezpRozl PreferredDocuments() const;
    /// Fills the two lists when both are attached, and the contract and distinguisher when the plan allows one.
    void FindPlanContract();

    // What the row knows beside its columns. The position dialog reads and sets several of them.

    Variant PatientId;
    /// Boolean once the terms or the contract were read.
    Variant NewSettlementModel;
    int JgpCacheYear = -1;
    int JgpCacheMonth = -1;
    QString JgpCacheUnit;
    bool JgpCacheResult = false;
    bool JgpDataComplete = false;
    /// Not owned; FindPlanContract fills them only while both are attached.
    QStringList* ContractItems = nullptr;
    QStringList* DistinguisherItems = nullptr;
    Variant Dose;
    Variant DoseUnit;
    Variant Coefficient;
    Variant CellPayerCode;
    QString CorrectionReason;
    /// Why the JGP tariff of the unit last chosen could not be computed, so that the position kept the one it had;
    /// empty when it was computed or the unit needs none.
    QString TariffFailure;
    bool CostCalculation = false;
    Variant CachedValue;
    /// Of the visit or stay that the position belongs to; set by the caller.
    Variant VisitDateFrom;
    Variant VisitDateTo;
    /// One position for each chosen date: multiplicities by days become 1.
    bool BulkByDates = false;
    /// The visit itself was added for several dates.
    bool VisitBulkByDates = false;
    /// The unit follows a treatment schema: the drug data are required.
    bool DrugProgrammeUnit = false;

private:
    enum Recalculation : unsigned {
        CellCode = 1u << 0,
        PlanContract = 1u << 1,
        InsuranceBasis = 1u << 2,
        ContractTerms = 1u << 3,
        UnitDose = 1u << 4,
        CostFlag = 1u << 5,
        GrouperTariff = 1u << 6,
        ActualMultiplicity = 1u << 7,
        SpecialSettlement = 1u << 8,
        DoseMultiplicity = 1u << 9,
        ValueMultiplicity = 1u << 10,
        CommercialProduct = 1u << 11,
        Value = 1u << 12,
    };

    struct Dependency {
        unsigned steps = 0;
        void (ps_rozliczenia::*follow)(const Variant& value) = nullptr;
    };
    static const QHash<QString, Dependency>& Dependencies();
    /// What the column at each place in Columns() calls for.
    static const std::vector<Dependency>& DependenciesByPlace();
    /// The place of the column in Columns(), whatever its case; raises when there is none.
    qsizetype IndexOf(const QString& column) const { return row_.IndexOf(column); }
    qsizetype IndexOf(const char* column) const;
    void FollowEnd(const Variant& end);
    void FollowPlace(const Variant& place);
    void FollowParameterKind(const Variant& kind);

    /// Runs `work` and then, unless an outer edit is still assigning, what its assignments call for.
    void Batch(const std::function<void()>& work);
    void Store(const QString& column, const Variant& value) { StoreAt(IndexOf(column), value); }
    void Store(const char* column, const Variant& value) { StoreAt(IndexOf(column), value); }
    void StoreAt(qsizetype index, const Variant& value);
    void Recalculate();
    void RunRecalculation(Recalculation step);
    bool IsCorrection() const;
    bool HasBarthelData() const;

    /// Runs one write. When it fails, the row and its bound record hold again what they held before it, so that the
    /// same write may be tried again.
    int Keeping(const std::function<int()>& write);
    /// What a write that runs has changed, so that a failing one puts the row back without a copy of the whole row made
    /// for each write: each column's value before the write first changed it, and what was read before the write
    /// wrote the row.
    struct Undo {
        Undo* outer = nullptr;
        std::vector<bool> kept;
        std::vector<std::pair<qsizetype, Variant>> values;
        std::optional<std::vector<Variant>> read;
    };
    /// The innermost write that runs; a copy of the row runs none.
    struct Writing {
        Undo* innermost = nullptr;
        Writing() = default;
        Writing(const Writing&) {}
        Writing& operator=(const Writing&) { return *this; }
    };
    /// Stores the value of the column at this place, as the writes that run will undo it.
    void SetAt(qsizetype index, const Variant& value);
    /// What was read becomes `read`, as the writes that run will undo it.
    void Reread(std::vector<Variant> read);
    void PrepareInsert();
    void PrepareUpdate();
    void UpdateNormally();
    /// The columns changed since the row was read, each guarded by what was read, and the version raised on the
    /// stored one; a column never read is written as it is. Gathered into the set that lives.
    void WriteChanges();
    /// The changes of the columns other than the key and the version.
    std::vector<ColumnChange> Changes() const;
    int ReplaceConfirmed();
    void InsertCorrectionOf(int position);
    void DeleteNormally();
    void MarkVisitEventsSettled();

    void Load(Dataset& dataset, const RecordFields* fields);

    TSqlBase row_;
    /// The bound record's fields, when they were found beforehand.
    const RecordFields* fields_ = nullptr;
    /// Each column as it was read, in the order of Columns(); unassigned where it was not.
    std::vector<Variant> read_;
    Writing writing_;
    unsigned pending_ = 0;
    int depth_ = 0;
    // The last answers of the two lookups that most edits repeat.
    std::optional<std::tuple<QString, int, int>> cellCodeKey_;
    /// What the payer code of the cell in the month is remembered under for a run.
    static QString CellKey(const QString& cell, int year, int month);
    /// What the unit's place in the grouper's catalogue in the month is remembered under for a run.
    static QString CatalogueKey(const QString& unit, int year, int month);
    /// The year, month and unit of the terms last read for this row, and whether the unit is in the grouper's
    /// catalogue then: the read of the terms answers that too.
    std::optional<std::tuple<int, int, QString, bool>> catalogueOf_;

public:
    /// A plan key: year, contract, product, distinguisher, unit, cell and month.
    struct PlanKey {
        int year = 0;
        QString contract, product;
        int distinguisher = 0;
        QString unit, cell;
        int month = 0;

        bool operator==(const PlanKey&) const = default;
        bool Complete() const;
        /// What the terms are remembered under for a run.
        QString Remembered() const;
    };
    /// What the plan's terms give a position of its key, as read: taken apart once for each key, not again for each
    /// position that has it.
    struct PlanTerms {
        Variant position, price, weight, coefficient, drugProgramme, newModel;
        Variant packageMultiplicitySchema, unitMultiplicitySchema, packageMonthSchema, unitMonthSchema;
    };

private:
    PlanKey KeyOfColumns() const;

    /// The key whose terms were last taken, and what it is remembered under.
    std::optional<PlanKey> termsOf_;
    QString termsKey_;
    std::optional<PlanTerms> terms_;
    /// What the value was last computed from: the same again gives the same value.
    std::optional<std::array<Variant, 4>> valueOf_;
    /// Whether the grouper's catalogue names the unit, which holds for every month.
    std::optional<std::pair<QString, bool>> groupedUnit_;
};

/// The day as the server and the shared reads write it, yyyy-MM-dd, as QDate::toString(Qt::ISODate) does, without
/// its formatting of a text for each day: a set of a thousand positions writes and looks up some five thousand days.
QString IsoDateText(QDate day);

/// While one lives, the new positions of one save or one bulk run read once what is the same for each of them: the
/// insurance basis and the scores of one patient at one date, the terms of one plan key, and the marks of one visit's
/// events. It never outlives the run, so that the next one sees what another desk changed meanwhile. A scope opened
/// within another shares the outer one.
class PositionReads {
public:
    PositionReads();
    ~PositionReads();
    PositionReads(const PositionReads&) = delete;
    PositionReads& operator=(const PositionReads&) = delete;

    /// What `read` answers, asked once a scope for each key; outside a scope, every time.
    template <class T, class Read>
    static T Remembered(const QString& key, Read read)
    {
        if (const std::any* known = Recall(key))
            return std::any_cast<const T&>(*known);
        T answer = read();
        Remember(key, answer);
        return answer;
    }
    /// What the scope knows of the key; null when it has not asked, or outside a scope.
    template <class T>
    static const T* Known(const QString& key)
    {
        const std::any* known = Recall(key);
        return known ? &std::any_cast<const T&>(*known) : nullptr;
    }
    /// The next read of the key asks again: what it answered was just written.
    static void Forget(const QString& key);
    /// Whether the visit's events are still to be marked in this scope; true outside one.
    static bool ClaimVisitMarks(int visit);
    /// The marks were rolled back: the next position of the visit makes them again.
    static void ReleaseVisitMarks(int visit);
    /// For a bulk run, in one statement: the Barthel and SPO scores of the `patients`, the insurance bases of the
    /// `patientsOnDays`, each on his day and with no document preferred, and those of the `preferringOnDays`, each
    /// on his day preferring the `preferred` documents.
    static void ReadPatients(const std::vector<int>& patients,
                             const std::vector<std::pair<int, QDate>>& patientsOnDays,
                             const std::vector<std::pair<int, QDate>>& preferringOnDays = {},
                             const TPodstUbezpRozl& preferred = {});

    /// What the key answers from now on in this scope; nothing outside one.
    static void Remember(const QString& key, std::any answer);

private:
    static const std::any* Recall(const QString& key);

    bool outer_ = false;
};

// The readers of the patient's medical data that the visit forms also use. False when the patient has none.

struct PatientBarthel {
    int score = 0;
    bool environmentalCare = false;
    /// Invalid when none.
    QDate careEnd;
};
std::optional<PatientBarthel> ReadPatientBarthel(const Variant& patient);
std::optional<int> ReadPatientSpoBarthel(const Variant& patient);
std::optional<int> ReadPatientSpoGlasgow(const Variant& patient);
