/*
 * Withdraws, copies, completes and moves to the next school year many declarations, without
 * committing, so the caller decides about the whole run from the totals. Copying takes one
 * declaration at a time, each under its own savepoint; the other operations send a few statements
 * per batch. A withdrawal batch that the database refuses is repeated key by key to find the
 * declaration at fault. Id and installation together identify a declaration, and withdrawal and
 * copying refuse those of another installation.
 */
#include "declarations/logic/bulk.h"

#include "core/log.h"
#include "data/db.h"
#include "declarations/logic/declarations.h"
#include "platform/values/format.h"

#include <QSet>

namespace TPF_Dekl_FunDod {

namespace {

/// Statements for many declarations at once; one batch is all that is kept in memory besides the keys. Each statement
/// signs the declarations that it changes, looking the account up once.
constexpr std::size_t kBatch = 500;

// Calls work with copies of at most kBatch items in their order, so 1200 items come as 500, 500
// and 200. For an empty list it is not called at all.
template <class Item, class Work>
void InBatches(const std::vector<Item>& items, Work&& work)
{
    for (std::size_t first = 0; first < items.size(); first += kBatch)
        work(std::vector<Item>(items.begin() + first, items.begin() + std::min(items.size(), first + kBatch)));
}

std::vector<int> Ids(const std::vector<DeclarationKey>& keys)
{
    std::vector<int> ids;
    ids.reserve(keys.size());
    for (const DeclarationKey& key : keys)
        ids.push_back(key.id);
    return ids;
}

/// Runs a batch under a savepoint. When the database refuses it, the declarations are tried one by one to name the
/// one at fault, and the error is raised with its key.
void RunBatch(const std::vector<DeclarationKey>& batch, const std::function<void(const std::vector<DeclarationKey>&)>& work,
              const QString& operation)
{
    try {
        // PostgreSQL accepts no further statement in a transaction after an error until it returns
        // to a savepoint, which makes the retries below possible. The work can run more than once,
        // so it must assign its results and not add to them.
        db::UnderSavepoint([&] { work(batch); });
        return;
    } catch (const db::DatabaseError&) {
        for (const DeclarationKey& key : batch) {
            try {
                db::UnderSavepoint([&] { work({key}); });
            } catch (const db::DatabaseError& error) {
                throw Error(Format("Wystąpił błąd przy %s deklaracji %d w instalacji %s: %s", operation, key.id,
                                   key.installation, error.Message()));
            }
        }
        // Each declaration passed alone, so none can be named and the first error goes on to the
        // caller. Either way a refused batch ends the run.
        throw;
    }
}

// Serves both the count and the change, so the two select alike. A school or year of 0 becomes
// NULL, which coalesce replaces with the column itself. The outer join keeps declarations whose
// school type has no row, so that ChangeSchoolYear can refuse them with a reason.
db::Statement SchoolYearSelection(const QString& columns, const SchoolYearScope& scope)
{
    // An empty choice compares the column with itself, so declarations without a school are never moved.
    db::Statement statement(R"frag(
        FROM poz_deklaracja d
        LEFT JOIN ms_szk_tszkoly t ON t.id_szkoly = d.ms_id_szkoly AND t.kod_typu_szkoly = d.ms_typ_szkoly
       WHERE d.st_deklar = '0' AND d.nr_inst_rum = :0 AND d.typ_dekl = :1
         AND d.ms_id_szkoly = coalesce(:2, d.ms_id_szkoly)
         AND d.ms_typ_szkoly = coalesce(:3, d.ms_typ_szkoly)
         AND d.rok_szkolny = coalesce(:4, d.rok_szkolny))frag",
                            scope.installation, scope.list, scope.school > 0 ? Variant(scope.school) : Variant::Null(),
                            scope.schoolType, scope.year > 0 ? Variant(scope.year) : Variant::Null());
    return db::Statement("SELECT " + columns + " ").Append(statement);
}

} // namespace

std::vector<DeclarationKey> DeclarationChoice::Keys(bool everyRowOfFilter) const
{
    // Marks count only when the whole filter was not asked for; with 3 rows marked and
    // everyRowOfFilter set, the filter is run and the marks are ignored.
    if (!everyRowOfFilter && !marked.empty())
        return marked;
    std::vector<DeclarationKey> keys;
    for (const db::Row& row : db::Rows(filter))
        keys.push_back({row[0].AsInt(), row[1].AsString()});
    return keys;
}

QString DeclarationErrorText(const QString& operation, const DeclarationKey& declaration, const QString& message)
{
    return Format("Wystąpił błąd przy %s deklaracji nr %d w instalacji %s", operation, declaration.id,
                  declaration.installation) +
           "\r\n" + message;
}

// In each batch the own declarations are deleted or withdrawn first, then every key gets its
// outcome checked for the log. What is neither counts as failed: 10 declarations with 6 withdrawn
// and 3 deleted leave 1.
WithdrawalTotals WithdrawInBulk(const std::vector<DeclarationKey>& declarations, const WithdrawalOrder& order,
                                TLog& log)
{
    static const char* kFailure = "Błąd przy wycofywaniu deklaracji %d w instalacji %s: %s";
    WithdrawalTotals totals{.total = int(declarations.size())};
    const QString own = OwnInstallation();
    InBatches(declarations, [&](const std::vector<DeclarationKey>& batch) {
        // Declarations of another installation stay out of the work and appear only in the log,
        // because the calls below get ids without an installation.
        std::vector<DeclarationKey> ours;
        for (const DeclarationKey& key : batch)
            if (key.installation == own)
                ours.push_back(key);

        QSet<int> deleted, withdrawn;
        RunBatch(
            ours,
            [&](const std::vector<DeclarationKey>& part) {
                std::vector<int> left = Ids(part);
                if (order.deleteUnexported) {
                    // Deletion comes first and its ids leave the list, so only the remaining
                    // declarations go on to withdrawal.
                    const std::vector<int> gone = DeleteUnexportedDeclarations(left);
                    deleted = QSet<int>(gone.begin(), gone.end());
                    std::erase_if(left, [&](int id) { return deleted.contains(id); });
                }
                // Ids that do not come back were not withdrawn; the loop below reports them as
                // withdrawn earlier or filed after the withdrawal date.
                const std::vector<int> done = WithdrawDeclarations(left, order.date, order.status);
                withdrawn = QSet<int>(done.begin(), done.end());
            },
            "wycofywaniu");

        for (const DeclarationKey& key : batch) {
            if (key.installation != own)
                log.Warning(Format(kFailure, key.id, key.installation,
                                   "Bieżący numer instalacji różni się od numeru tej deklaracji"));
            else if (withdrawn.contains(key.id))
                log.Info(Format("Wycofano deklarację %d", key.id));
            else if (!deleted.contains(key.id))
                log.Warning(Format(kFailure, key.id, key.installation,
                                   "Deklaracja została wcześniej wycofana lub data wycofania jest mniejsza od daty "
                                   "złożenia deklaracji"));
            log.Step();
        }
        totals.withdrawn += int(withdrawn.size());
        totals.deleted += int(deleted.size());
    });
    return totals;
}

// A failure undoes only the changes of its own declaration, and the loop goes on with the next. A
// database error is not caught here and stops the run.
int CopyInBulk(const std::vector<DeclarationKey>& declarations, const CopyOrder& order, const Refusal& refused)
{
    // Thrown inside the savepoint of one declaration, to undo the withdrawals already made for it.
    struct Undone {};
    const QString own = OwnInstallation();
    int failed = 0;
    for (const DeclarationKey& key : declarations) {
        if (key.installation != own) {
            refused(key, "kopiowaniu", "Bieżący numer instalacji różni się od numeru tej deklaracji");
            ++failed;
            continue;
        }
        const QString list = !order.list.isEmpty()
                                 ? order.list
                                 : db::Scalar<QString>(R"sql(
                                       SELECT typ_dekl FROM poz_deklaracja WHERE lid_dekl = :0 AND nr_inst_rum = :1)sql",
                                                       key.id, key.installation);
        try {
            db::UnderSavepoint([&] {
                // With onlyConflicting this step is skipped and the original stays active. The
                // refusal is reported before the throw, because the catch below only counts.
                if (!order.onlyConflicting && !ChangeDeclarationStatus(key.id, order.withdrawnOn, DeclarationStatus::kReplaced)) {
                    refused(key, "wycofywaniu",
                            "Deklaracja została wcześniej wycofana lub data wycofania jest mniejsza od daty złożenia "
                            "deklaracji");
                    throw Undone();
                }
                // Looks for the patient's declaration on the target list. A copy within the same
                // list can find the original itself, so the ids are compared to keep it from being
                // withdrawn here.
                const std::optional<DeclarationOnList> target = FindDeclarationOfType(GetDeclarationPatient(key.id), list);
                if (target && target->isActive && target->id != key.id &&
                    !ChangeDeclarationStatus(target->id, order.withdrawnOn, DeclarationStatus::kReplaced)) {
                    refused({target->id, key.installation}, "wycofywaniu",
                            "Deklaracja, która jest kopiowana wymaga wcześniejszego wycofania deklaracji na docelową "
                            "listę aktywną, a wycofywanie tej deklaracji nie powiodło się.");
                    throw Undone();
                }
                VersionChanges changes{.signedOn = order.signedOn, .list = list};
                if (order.staff > 0)
                    changes.staff = order.staff;
                // A result of 0 means that no version was made, so the withdrawals above are
                // undone as well.
                if (CreateDeclarationVersion(key.id, changes) == 0)
                    throw Undone();
            });
        } catch (const Undone&) {
            ++failed;
        }
    }
    return failed;
}

// Derives from the columns being written which declarations may take the values. Each condition
// starts with AND, numbers its own parameter from :0 and expects poz_deklaracja under the alias d.
CompletionConditions ConditionsOfCompletion(const std::vector<Completion>& completions)
{
    CompletionConditions conditions;
    const auto add = [&](const QString& sql, const QString& description, std::optional<Variant> value = {}) {
        if (value)
            conditions.sql.Append(" AND " + sql, *value);
        else
            conditions.sql.Append(" AND " + sql);
        conditions.descriptions << description;
    };
    const auto valueOf = [&](const char* column) -> std::optional<Variant> {
        for (const Completion& completion : completions)
            if (completion.column == column)
                return completion.value;
        return std::nullopt;
    };
    if (const auto staff = valueOf("id_pers")) {
        add("d.typ_dekl NOT IN ('H','C')", "wymagające personelu czyli wszystkie oprócz KAOS");
        const QString profession =
            db::Scalar<QString>(R"sql(SELECT r_personelu FROM lekarz WHERE id_lekarza = :0)sql", *staff);
        add("d.typ_dekl = ANY(:0)", "odpowiadające listą aktywną wybranemu personelowi",
            Variant(ProfessionCodeToListTypes(profession)));
    }
    // Statuses B, D, U and C go with the PESEL of eleven zeros, the others with a different
    // number, so status B is not written to a declaration with a filled PESEL.
    if (const auto status = valueOf("status_nr_pesel")) {
        if (QStringList{"B", "D", "U", "C"}.contains(status->AsString()))
            add("d.pesel = '00000000000'", "z zerowym peselem podopiecznego");
        else
            add("d.pesel <> '00000000000'", "z niezerowym peselem podopiecznego");
    }
    // Class 8 is written where the school's maks_klasa is 8, but not where it is 6. A declaration
    // without a matching school fails the test as well.
    if (const auto klass = valueOf("ms_klasa"))
        add(R"frag(EXISTS (SELECT 1 FROM ms_szk_tszkoly t WHERE t.id_szkoly = d.ms_id_szkoly
                     AND t.kod_typu_szkoly = d.ms_typ_szkoly AND t.maks_klasa >= :0::integer))frag",
            "ze szkołą, dla której wprowadzona klasa nie jest większa od klasy najwyższej", *klass);
    if (const auto year = valueOf("rok_szkolny"))
        add("extract(year FROM d.d_podpisania) <= :0::integer", "z datą podpisania nie późniejszą niż wybrany rok szkolny",
            *year);
    // One of these categories or one school column is enough to limit the run to list S; the flag
    // adds the condition only once.
    const auto category = valueOf("typ_podopiecz");
    bool school = category && QStringList{"11", "12", "2", "3A", "3B", "3C"}.contains(category->AsString());
    for (const char* column : {"ms_id_szkoly", "ms_typ_szkoly", "ms_czy_prof_fluor", "ms_klasa_symbol", "ms_klasa",
                               "rok_szkolny"})
        school |= valueOf(column).has_value();
    if (school)
        add("d.typ_dekl = 'S'", "na listę aktywną Medycyna Szkolna");
    return conditions;
}

int CompleteInBulk(const std::vector<DeclarationKey>& declarations, const std::vector<Completion>& completions)
{
    static const QStringList kColumns{"id_pers",       "status_nr_pesel", "idk_jos_zloz",      "kapitacja",
                                      "typ_podopiecz", "ms_id_szkoly",    "ms_typ_szkoly",     "ms_czy_prof_fluor",
                                      "ms_klasa_symbol", "ms_klasa",      "rok_szkolny"};
    db::Statement update(
        R"frag(UPDATE poz_deklaracja d SET m_mod = localtimestamp, uzy_mod = (SELECT get_dbap_user()))frag");
    for (const Completion& completion : completions) {
        // Column names go into the SQL as text, so only those listed are accepted; another raises
        // an error before the first update.
        if (!kColumns.contains(completion.column))
            throw Error("Nieznana kolumna deklaracji: " + completion.column);
        update.Append(", " + completion.column + " = :0", completion.value);
    }
    const CompletionConditions conditions = ConditionsOfCompletion(completions);
    int completed = 0;
    InBatches(declarations, [&](const std::vector<DeclarationKey>& batch) {
        // Parallel to the ids: unnest pairs the two lists by position, so both must come from the
        // batch in the same order.
        QStringList installations;
        for (const DeclarationKey& key : batch)
            installations << key.installation;
        // A copy, because the prepared UPDATE serves every batch and must not gather their
        // conditions.
        db::Statement statement = update;
        statement.Append(R"frag( FROM unnest(:0::integer[], :1::text[]) k (id, inst)
                                 WHERE d.lid_dekl = k.id AND d.nr_inst_rum = k.inst)frag",
                         ToList(Ids(batch)), Variant(installations));
        statement.Append(conditions.sql);
        completed += db::Execute(statement);
    });
    return completed;
}

int CountSchoolYearDeclarations(const SchoolYearScope& scope)
{
    return db::Scalar<int>(SchoolYearSelection("count(*)", scope));
}

// The whole list is read before the first update, since the update changes the school year that
// the scope selects by, and a moved declaration could otherwise be picked again.
SchoolYearTotals ChangeSchoolYear(const SchoolYearScope& scope, const SchoolYearOrder& order,
                                  const std::function<void(const DeclarationKey&, const QString&)>& refused,
                                  const std::function<void(int done)>& progress)
{
    struct Pupil {
        DeclarationKey key;
        // True when the class equals the highest one of the school: 8 of 8 is withdrawn, 7 of 8
        // moves to class 8.
        bool last;
    };
    std::vector<Pupil> pupils;
    SchoolYearTotals totals;
    for (const db::Row& row : db::Rows(SchoolYearSelection("d.lid_dekl, d.nr_inst_rum, d.ms_klasa, t.maks_klasa", scope))) {
        ++totals.total;
        const DeclarationKey key{row[0].AsInt(), row[1].AsString()};
        if (key.installation != scope.installation)
            refused(key, "Bieżący numer instalacji różni się od numeru tej deklaracji");
        else if (row[2].IsNull() || row[3].IsNull())
            refused(key, "Deklaracja lub szkoła której dotyczy nie posiada pełnych informacji o rodzaju szkoły i "
                         "ilości klas");
        else
            pupils.push_back({key, row[2].AsInt() == row[3].AsInt()});
    }

    int done = 0;
    InBatches(pupils, [&](const std::vector<Pupil>& batch) {
        std::vector<int> leaving, staying;
        for (const Pupil& pupil : batch)
            (pupil.last ? leaving : staying).push_back(pupil.key.id);
        // Only the ids that come back are counted, so a declaration that was not withdrawn shows
        // up in Failed().
        totals.withdrawn += int(WithdrawDeclarations(leaving, order.withdrawnOn, DeclarationStatus::kReplaced).size());
        if (!staying.empty())
            totals.moved += db::Execute(R"sql(
                UPDATE poz_deklaracja
                   SET rok_szkolny = rok_szkolny + 1, ms_klasa = ms_klasa + 1,
                       d_podpisania = coalesce(:2, d_podpisania),
                       m_mod = localtimestamp, uzy_mod = (SELECT get_dbap_user())
                 WHERE lid_dekl = ANY(:0) AND nr_inst_rum = :1)sql",
                                        ToList(staying), scope.installation, order.signedOn);
        done += int(batch.size());
        if (progress)
            progress(done);
    });
    return totals;
}

} // namespace TPF_Dekl_FunDod
