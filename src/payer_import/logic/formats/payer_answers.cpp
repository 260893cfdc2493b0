/*
 * Turns what the payer's answers say of positions into statements over whole batches. Ids, texts
 * and confirmations travel as parallel arrays that the server unnests, so the same index in a
 * statement's arrays must belong to the same item. TextSet and NamedRows only gather rows in
 * memory: nothing reaches the database before Write, and after a Write that succeeds both are
 * empty and can take the next batch. The other functions keep no state of their own, and the cache
 * of dictionary texts belongs to the caller.
 */
#include "payer_import/logic/formats/payer_answers.h"

#include "data/dictionaries/registry.h"
#include "platform/postgres/database_error.h"
#include "platform/postgres/db.h"
#include "platform/values/error.h"

#include <algorithm>

namespace payer_answers {

// The result has one entry per position, since callers pair the two by index. One position of
// another installation sends the whole list through the query, where our own still get their id
// back unchanged. An own id is neither looked up nor checked against its episode.
std::vector<Variant> LocalPositionIds(const std::vector<NamedPosition>& positions, const QString& providerInstallation)
{
    // Positions of our own are known by their own ids, as they mostly are: the server need not be asked.
    const auto own = [&](const NamedPosition& position) {
        // An empty provider installation matches no named one, so such positions go to the mapping
        // by the server.
        return position.installation.isEmpty() ||
               (!providerInstallation.isEmpty() && position.installation == providerInstallation);
    };
    if (std::all_of(positions.begin(), positions.end(), own)) {
        std::vector<Variant> ids;
        ids.reserve(positions.size());
        for (const NamedPosition& position : positions)
            ids.push_back(position.id);
        return ids;
    }
    Variant::List installations, ids, episodes, bound;
    for (const NamedPosition& position : positions) {
        installations.push_back(position.installation.isEmpty() ? Variant::Null() : Variant(position.installation));
        ids.push_back(position.id);
        episodes.push_back(position.episode.value_or(Variant::Null()));
        // The flag tells "no episode named" from "named but null", which look alike in the array
        // of episodes. With the flag set and a null episode the comparison holds for no row, so
        // the position maps to null.
        bound.push_back(position.episode.has_value());
    }
    if (positions.empty())
        return {};
    // WITH ORDINALITY numbers the unnested rows and the final ORDER BY restores the caller's
    // order. Where several rows match one foreign id, the lowest local id is taken.
    return db::Column<Variant>(R"sql(
        SELECT CASE WHEN u.inst IS NULL OR u.inst = :4 THEN u.id
                    ELSE (SELECT r.id_rozliczenia FROM ps_rozliczenia r
                           WHERE r.id_rozliczenia_ps = u.id AND r.nr_inst_rum = u.inst
                             AND (NOT u.bound OR r.id_opi = u.opieka)
                           ORDER BY r.id_rozliczenia LIMIT 1) END
          FROM unnest(:0::text[], :1::integer[], :2::integer[], :3::boolean[]) WITH ORDINALITY
               AS u (inst, id, opieka, bound, n)
         ORDER BY u.n)sql",
                               Variant(std::move(installations)), Variant(std::move(ids)), Variant(std::move(episodes)),
                               Variant(std::move(bound)), providerInstallation);
}

// Only marks the object's stored texts for deletion. Add does not do so by itself: without this
// call the old texts stay beside the new ones.
void TextSet::Replace(RemarkSubject subject, const Variant& id)
{
    deletedSubjects_.push_back(QString(QChar(static_cast<char>(subject))));
    deletedIds_.push_back(id);
}

void TextSet::Add(RemarkSubject subject, const Variant& id, const ImportProblem& problem, const Variant& version,
                  const QString& weightSuffix)
{
    subjects_.push_back(QString(QChar(static_cast<char>(subject))));
    ids_.push_back(id);
    // Empty parts are stored as NULL. The suffix needs a weight to follow: weight "A" with suffix
    // "x" gives "Ax", an empty weight gives NULL and drops the suffix.
    weights_.push_back(problem.weight.isEmpty() ? Variant::Null() : Variant(problem.weight + weightSuffix));
    codes_.push_back(problem.code.isEmpty() ? Variant::Null() : Variant(problem.code));
    texts_.push_back(problem.text.isEmpty() ? Variant::Null() : Variant(problem.text));
    versions_.push_back(version);
}

void TextSet::Write()
{
    // Deleting comes first whatever the order of the Replace and Add calls, otherwise the texts
    // just inserted for a replaced object would go too. An object replaced twice does no harm.
    if (!deletedIds_.empty())
        db::Execute(R"sql(
            DELETE FROM ps_imp_tekst t
             USING unnest(:0::text[], :1::integer[]) AS u (r_obiektu, id_obiektu)
             WHERE t.r_obiektu = u.r_obiektu AND t.id_obiektu = u.id_obiektu)sql",
                    Variant(std::move(deletedSubjects_)), Variant(std::move(deletedIds_)));
    if (!ids_.empty())
        db::Execute(R"sql(
            INSERT INTO ps_imp_tekst (r_obiektu, id_obiektu, waga, kod, opis, potw_nr_wersji)
            SELECT * FROM unnest(:0::text[], :1::integer[], :2::text[], :3::text[], :4::text[], :5::integer[]))sql",
                    Variant(std::move(subjects_)), Variant(std::move(ids_)), Variant(std::move(weights_)),
                    Variant(std::move(codes_)), Variant(std::move(texts_)), Variant(std::move(versions_)));
    *this = {};
}

NamedRows::NamedRows(QString statement, int columns, std::function<QString(size_t row)> refusal)
    : statement_(std::move(statement)), columns_(static_cast<size_t>(columns)), refusal_(std::move(refusal))
{
}

void NamedRows::Add(std::vector<Variant> row)
{
    // A row gives one value per column, in the order of the statement's parameters; this keeps
    // equal indexes in all columns on the same row.
    Q_ASSERT(row.size() == columns_.size());
    for (size_t column = 0; column < row.size(); ++column)
        columns_[column].push_back(std::move(row[column]));
}

void NamedRows::Write()
{
    // The rows are taken out before anything runs, leaving the same number of empty columns, so
    // the batch is gone from the object even when Write raises.
    const std::vector<Variant::List> columns = std::exchange(columns_, std::vector<Variant::List>(columns_.size()));
    if (columns.empty() || columns.front().empty())
        return;
    // Binds the same slice of each column as one array parameter, so a single row is written by
    // the very statement that writes the batch.
    const auto run = [&](size_t from, size_t count) {
        db::Statement statement;
        statement.text = statement_;
        for (const Variant::List& column : columns)
            statement.params.Add(Variant(Variant::List(column.begin() + static_cast<qsizetype>(from),
                                                       column.begin() + static_cast<qsizetype>(from + count))));
        db::Run(statement);
    };
    try {
        // PostgreSQL refuses further statements in a transaction after an error until it is rolled
        // back to a savepoint; this one makes the retry below possible.
        db::UnderSavepoint([&] { run(0, columns.front().size()); });
        return;
    } catch (const db::ConnectionError&) {
        // A lost connection says nothing about the rows, so it is passed on instead of being
        // retried or reported as a refused row.
        throw;
    } catch (const db::DatabaseError&) {
    }
    // With three rows of which the second is refused, row 0 is written, row 1 raises refusal_(1)
    // and row 2 is not tried. The index counts from the first row added since the last Write. If
    // each row passes alone, Write ends normally.
    for (size_t row = 0; row < columns.front().size(); ++row) {
        try {
            db::UnderSavepoint([&] { run(row, 1); });
        } catch (const db::ConnectionError&) {
            throw;
        } catch (const db::DatabaseError&) {
            throw Error(refusal_(row));
        }
    }
}

db::Result ConfirmPositions(Variant::List ids, Variant::List versions, const QString& confirmedBy,
                            const Variant& received)
{
    // Both updates use the same arrays, so they are wrapped once and passed on by reference.
    const Variant idList(std::move(ids)), versionList(std::move(versions));
    // The status condition makes a repeated confirmation harmless: a position already at 'Z' is
    // not touched and not returned. The rows returned come from ps_rozliczenia alone, so positions
    // found only in the archive are confirmed but not reported.
    db::Result confirmed = db::Rows(R"sql(
        UPDATE ps_rozliczenia r SET status_potw = 'Z', wer_kom_zatw = :2, data_odb = CAST(:3 AS timestamp)
          FROM unnest(:0::integer[], :1::integer[]) AS u (id, wersja)
         WHERE r.id_rozliczenia = u.id AND r.nr_wersji = u.wersja AND r.status_potw IN ('N', 'B')
        RETURNING r.id_rozliczenia, r.id_rozl_kor)sql",
                                    idList, versionList, confirmedBy, received);
    ConfirmArchivedPositions(idList, versionList, confirmedBy, received);
    return confirmed;
}

void ConfirmArchivedPositions(const Variant& ids, const Variant& versions, const QString& confirmedBy,
                              const Variant& received)
{
    db::Execute(R"sql(
        UPDATE ps_rozliczenia_arch r SET status_potw = 'Z', wer_kom_zatw = :2, data_odb = CAST(:3 AS timestamp)
          FROM unnest(:0::integer[], :1::integer[]) AS u (id, wersja)
         WHERE r.id_rozliczenia = u.id AND r.nr_wersji = u.wersja AND r.status_potw IN ('N', 'B'))sql",
                ids, versions, confirmedBy, received);
}

Decimal NumberOf(const ElementRecord& record, const char* attribute)
{
    const std::optional<Decimal> number = Decimal::Parse(QStringView(record.Text(attribute)).trimmed());
    if (!number)
        throw Error(QString("Niepoprawna wartość \"%1\" atrybutu %2 elementu %3 (linia %4).")
                        .arg(record.Text(attribute), attribute, record.Element())
                        .arg(record.Line()));
    return *number;
}

QString ProblemLine(const ImportProblem& problem)
{
    return problem.code + " - " + problem.text;
}

} // namespace payer_answers

namespace payer_answers {

std::vector<HeaderCheck> DeclarationAnswerChecks()
{
    std::vector<HeaderCheck> checks;
    // The message type is known only when a check runs, so each standard check is wrapped instead
    // of being left out here. The wrapper owns its copy of the check, and an empty result means no
    // objection.
    for (HeaderCheck check : header_checks::Standard())
        checks.push_back([check = std::move(check)](const MessageHeader& header) -> std::optional<QString> {
            if (header.type.endsWith(u"_TV"))
                return std::nullopt;
            return check(header);
        });
    return checks;
}

QString BeyondDictionaryText(const QString& code, const QString& text, std::map<QString, QString>& known)
{
    if (code.isEmpty())
        return text;
    // Each code is looked up once, even when the dictionary has no text for it. Only an equal text
    // is dropped: if the dictionary says "A", then "A" gives an empty string, while "A b" stays
    // whole.
    auto found = known.find(code);
    if (found == known.end())
        found = known.emplace(code, Slu().GetItemName("QOLT&POZ_KOD_PROBLEMU", code)).first;
    return text == found->second ? QString() : text;
}

} // namespace payer_answers
