#include "declarations/logic/bulk.h"

#include "core/log.h"
#include "data/db.h"
#include "declarations/logic/declarations.h"
#include "platform/values/format.h"

#include <QSet>

namespace TPF_Dekl_FunDod {

namespace {

/// Statements for many declarations at once; one batch is all that is kept in memory besides the keys.
constexpr std::size_t kBatch = 500;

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
        throw;
    }
}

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

WithdrawalTotals WithdrawInBulk(const std::vector<DeclarationKey>& declarations, const WithdrawalOrder& order,
                                TLog& log)
{
    static const char* kFailure = "Błąd przy wycofywaniu deklaracji %d w instalacji %s: %s";
    WithdrawalTotals totals{.total = int(declarations.size())};
    const QString own = OwnInstallation();
    InBatches(declarations, [&](const std::vector<DeclarationKey>& batch) {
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
                    const std::vector<int> gone = DeleteUnexportedDeclarations(left);
                    deleted = QSet<int>(gone.begin(), gone.end());
                    std::erase_if(left, [&](int id) { return deleted.contains(id); });
                }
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

int CountSchoolYearDeclarations(const SchoolYearScope& scope)
{
    return db::Scalar<int>(SchoolYearSelection("count(*)", scope));
}

SchoolYearTotals ChangeSchoolYear(const SchoolYearScope& scope, const SchoolYearOrder& order,
                                  const std::function<void(const DeclarationKey&, const QString&)>& refused,
                                  const std::function<void(int done)>& progress)
{
    struct Pupil {
        DeclarationKey key;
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
        totals.withdrawn += int(WithdrawDeclarations(leaving, order.withdrawnOn, DeclarationStatus::kReplaced).size());
        if (!staying.empty())
            totals.moved += db::Execute(R"sql(
                UPDATE poz_deklaracja
                   SET rok_szkolny = rok_szkolny + 1, ms_klasa = ms_klasa + 1,
                       d_podpisania = coalesce(:2, d_podpisania)
                 WHERE lid_dekl = ANY(:0) AND nr_inst_rum = :1)sql",
                                        ToList(staying), scope.installation, order.signedOn);
        done += int(batch.size());
        if (progress)
            progress(done);
    });
    return totals;
}

} // namespace TPF_Dekl_FunDod
