// The payer's answer to a services message (P_SWI): for each care episode it read, whether its medical and settlement
// data were taken and validated, the same for each service and settlement position, and the problems found. The
// answer marks the exported episodes confirmed ('P') or wrong ('B'), confirms the positions ('Z') and their archived
// copies, keeps the payer's texts on each object for "Wynik weryfikacji", and records when a deleted position was
// received. Each episode is applied whole or not at all; a batch of episodes is read and written by the set.

#include "data/settings/installation.h"
#include "payer_import/logic/formats/payer_answers.h"
#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/db.h"
#include "settlement/logic/message_values.h"
#include "settlement/logic/reports/monthly_report.h"

#include <QRegularExpression>

#include <map>

namespace {

using namespace payer_answers;

// One settlement position as the payer answered it. The ids and the version stay `Variant`, so
// that an absent number remains NULL and is not taken for 0.
struct Position {
    // Kept as sent, unlike the episode's installation, and handed to `LocalPositionIds` together
    // with the position's id.
    QString installation;
    Variant idPoz;
    Variant version;
    // The codes are kept as texts because an empty one has a meaning of its own: `ApplyPosition`
    // treats an empty validation status like "1" when it decides on reception, and stores NULL for
    // it.
    QString importStatus, validationStatus, verificationStatus;
    std::vector<ImportProblem> problems;
    /// Filled from the database.
    Variant localId;
};

// For an episode of another installation, `ReadPositions` replaces `idSwiad` by the local id, or
// by NULL where the episode does not hold that service.
struct Service {
    Variant idSwiad;
    std::vector<ImportProblem> problems;
    std::vector<Position> positions;
};

// One unit of the file in memory. Problems hang on the level they concern, since errors of an
// episode or a service withhold the confirmation of the positions below them.
struct Episode {
    QString installation, setId;
    // Kept as text: it is compared as text with the exported version, and goes through `AsNumber`
    // where the order of versions matters.
    QString version;
    QString medicalStatus, settlementStatus;
    std::vector<ImportProblem> problems;
    std::vector<Service> services;
};

/// The text after "Identyfikator uprawnienia:" up to the next blank.
QString EntitlementId(const QString& errors)
{
    const QString marker = "Identyfikator uprawnienia:";
    // The first marker in the text counts. Without one the result is empty, which matches neither
    // of the ids that `Apply` looks for.
    const qsizetype at = errors.indexOf(marker);
    if (at < 0)
        return {};
    // Trimming removes the blank that usually follows the colon; otherwise the search below would
    // stop at once. "Identyfikator uprawnienia: 22 dalej" gives "22".
    const QString rest = errors.mid(at + marker.size()).trimmed();
    // Line breaks count as blanks too, so an id at the end of one problem's line does not run into
    // the next line.
    const qsizetype blank = rest.indexOf(QRegularExpression("\\s"));
    return blank < 0 ? rest : rest.left(blank);
}

// " 7 " gives 7; an empty text, one with letters, or a number too large for `int` gives 0.
int AsNumber(const QString& text)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? value : 0;
}

} // namespace

// A batch passes through four steps: `Gather` turns the units into episodes, `ReadEpisodes` and
// `ReadPositions` fetch the database rows for all of them, `Apply` judges each episode and
// collects its changes in `writes_`, and `Write` stores them. The values set in `DoStartDocument`
// serve the whole file, while `writes_` and `positionRows_` belong to one batch.
class TRN_ImportP_SWI : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        return {
            .unit = "potw-zest-swiad",
            .elements = {{"potw-zest-swiad",
                          {{"id-inst"},
                           {"id-zest-swiad"},
                           {"nr-wersji"},
                           {"stat-imp-d-med"},
                           {"stat-wal-d-med"},
                           {"stat-imp-d-rozl"},
                           {"nr-wersji-rozl"}}},
                         {"potw-swiadcz", {{"id-swiad", AttributeKind::Integer}}},
                         {"potw-pozycji-rozl",
                          {{"id-inst"},
                           {"id-poz-rozlicz", AttributeKind::Integer},
                           {"nr-wersji-pr", AttributeKind::Integer},
                           {"stat-imp-d-poz-rozl"},
                           {"stat-wal-d-poz-rozl"},
                           {"stat-wer-d-med"}}},
                         kProblemElement},
            .transaction = UnitTransaction::BatchBySet,
            // Some ten statements write a batch, whatever its size.
            .unitsPerBatch = 2000,
            .countsLine = "Liczba bezbłędnie wczytanych zestawów świadczeń: %1, błędnych: %2",
        };
    }

    void DoStartDocument() override
    {
        // These values must be set before the first batch: `Gather` compares with `ownSystem_`,
        // `ReadEpisodes` searches by `ownInstallation_`, and `Write` stamps confirmed rows with
        // the other two.
        ownInstallation_ = GetInstallationNumber();
        ownSystem_ = GetSystemId();
        // Version 6 with subversion 2 is stored as "6;2" in `wer_kom_zatw` of episodes and
        // positions.
        confirmedVersion_ = Header().version + ";" + Header().subVersion;
        generated_ = TRNFun::XmlDateTimeToVariant(Header().generationTime);
    }

    /// A problem outside every episode is one that this answer cannot place; a service or position outside one is
    /// nobody's.
    void DoElement(const ElementRecord& record) override
    {
        if (qstrcmp(record.Element(), kProblemElement.element) == 0)
            throw Error("Nieznany problem podczas analizy pliku importu skontaktuj się z serwisem.");
    }

    // The outcomes stand in the order of the units, one for each.
    std::vector<UnitOutcome> DoUnits(const std::vector<ImportUnit>& units) override;

private:
    Episode Gather(const ImportUnit& unit) const;
    /// The episodes' rows, one for each, with their patient and the newest version of their texts.
    db::Result ReadEpisodes(const std::vector<Episode>& episodes) const;
    // `Apply` and its two helpers issue no SQL of their own; they add to `writes_`. The helpers
    // return the error lines for the report, and an empty text from them leaves the episode's
    // outcome as it was.
    UnitOutcome Apply(Episode& episode, const db::Row& row);
    QString ApplyService(Service& service, bool parentErrors, bool replaceTexts);
    QString ApplyPosition(const Position& position, bool parentErrors);
    void ReadPositions(std::vector<Episode>& episodes, const db::Result& found);
    void ToggleDecision(const Variant& episode, const QString& errors, const QString& list);
    void Write();
    void OpenCorrectionReports(const db::Result& confirmed);

    QString ownInstallation_, ownSystem_, confirmedVersion_;
    Variant generated_;

    /// What a batch writes, gathered while its episodes are applied; begun afresh with each batch, since a batch
    /// that failed is applied again unit by unit.
    struct Writes {
        // Texts are queued as a replacement for an object, followed by the new texts of that
        // object.
        TextSet texts;
        // Lists declared together are parallel: entry i of each describes the same object, because
        // `Write` unnests them side by side. Whoever adds to one must add to its companions. An
        // episode may occur twice in the status lists, and then the order counts.
        Variant::List statusIds, statuses, statusConfirmed;
        Variant::List cardHistory, cardId;
        Variant::List decisionIds, decisionLists;
        /// Each position answered: whether it was received deleted, its validation, and its confirmation.
        Variant::List positions, versions, received, validate, validated, verified, confirm;
    } writes_;
    /// The positions of the batch by their local id: their version, deletion, reception and newest text version.
    std::map<int, db::Row> positionRows_;
};

// The elements of a unit come as a flat sequence, and their order alone tells what belongs to
// what. This step needs no database.
Episode TRN_ImportP_SWI::Gather(const ImportUnit& unit) const
{
    Episode episode;
    const ElementRecord& head = unit.Head();
    episode.installation = head.Text("id-inst");
    // The payer may give the system's id in place of the installation number; it is translated so
    // that the search by `nr_inst_rum` can match. The first test keeps an absent installation
    // absent, which `ReadEpisodes` treats as a case of its own.
    if (!episode.installation.isEmpty() && episode.installation == ownSystem_)
        episode.installation = ownInstallation_;
    episode.setId = head.Text("id-zest-swiad");
    episode.version = head.Text("nr-wersji");
    episode.medicalStatus = head.Text("stat-imp-d-med");
    // An absent settlement status is read as "0". An episode with medical status "1" and no
    // settlement status is thus not skipped in `Apply`, which asks for "1" or "2" in both.
    episode.settlementStatus = head["stat-imp-d-rozl"].IsNull() ? QString("0") : head.Text("stat-imp-d-rozl");
    // Both pointers lead into vectors that grow in the loop. They stay valid because each is set
    // anew by the very insertion that could move its elements, and `position` is cleared when a
    // new service begins.
    Service* service = nullptr;
    Position* position = nullptr;
    // Each problem belongs to the position, else the service, else the episode that it follows.
    for (const ElementRecord& record : unit.Elements()) {
        const QLatin1StringView name(record.Element());
        if (name == u"potw-swiadcz") {
            service = &episode.services.emplace_back(Service{.idSwiad = record["id-swiad"]});
            // Without this, a problem of the new service would go to the last position of the
            // service before.
            position = nullptr;
        } else if (name == u"potw-pozycji-rozl") {
            // A position ahead of the first service is passed over, and `position` is still null
            // then, so a problem after it goes to the episode.
            if (!service)
                continue;
            position = &service->positions.emplace_back(Position{
                .installation = record.Text("id-inst"),
                .idPoz = record["id-poz-rozlicz"],
                .version = record["nr-wersji-pr"],
                .importStatus = record.Text("stat-imp-d-poz-rozl"),
                .validationStatus = record.Text("stat-wal-d-poz-rozl"),
                .verificationStatus = record.Text("stat-wer-d-med"),
            });
        } else if (name == u"problem") {
            (position  ? position->problems
             : service ? service->problems
                       : episode.problems)
                .push_back(ProblemOf(record));
        }
    }
    return episode;
}

// The result has one row for each episode, in the same order, also for an episode not found, whose
// columns are NULL. `DoUnits` and `ReadPositions` pair rows with episodes by index, so a join that
// gave two rows for one episode would shift all the later ones.
db::Result TRN_ImportP_SWI::ReadEpisodes(const std::vector<Episode>& episodes) const
{
    // The rank `k` decides among candidates: 1 for a match with the installation named, and
    // without one 2 for the own installation, 3 for another, 4 for a match by the number `id_opi`.
    // Equal ranks go to the lowest `id_opi`. The pattern admits at most nine digits, so the cast
    // to integer cannot overflow: 999999999 is below 2147483647.
    Variant::List installations, sets;
    for (const Episode& episode : episodes) {
        // Empty texts become NULL because the query tells the cases apart by `IS NULL`; a NULL set
        // id joins with nothing.
        installations.push_back(episode.installation.isEmpty() ? Variant::Null() : Variant(episode.installation));
        sets.push_back(episode.setId.isEmpty() ? Variant::Null() : Variant(episode.setId));
    }
    // Without an installation the episode is first the own installation's, then any with that id, and last an id
    // of ours that the payer knows by its own number (shorter than the ids that the export gives). The candidates of
    // the whole batch are found by two joins and the best of each episode taken by its rank, rather than a union of
    // four searches and a sort for each episode.
    return db::Rows(R"sql(
        WITH u AS (SELECT * FROM unnest(:0::text[], :1::text[]) WITH ORDINALITY AS u (inst, zestaw, n)),
             f AS (
                SELECT DISTINCT ON (c.n) c.n, c.id_opi FROM (
                    SELECT u.n, x.id_opi,
                           CASE WHEN u.inst IS NOT NULL THEN 1 WHEN x.nr_inst_rum = :2 THEN 2 ELSE 3 END AS k
                      FROM u JOIN opieka x ON x.id_swiadczenia_ps = u.zestaw
                     WHERE u.inst IS NULL OR x.nr_inst_rum = u.inst
                    UNION ALL
                    SELECT u.n, x.id_opi, 4 FROM u JOIN opieka x
                        ON x.id_opi = CASE WHEN u.zestaw ~ '^[0-9]{1,9}$' THEN CAST(u.zestaw AS integer) END
                     WHERE u.inst IS NULL AND x.nr_inst_rum = :3) c
                 ORDER BY c.n, c.k, c.id_opi)
        SELECT f.id_opi, w.akt_nr_wersji, w.eksp_nr_wersji, o.czy_aktualna, o.dt_od, o.czy_gmina_teryt,
               p.id_pac, p.imiona, p.nazwisko, p.pesel, h.id_opi AS pobyt, h.ks_glo_rok, h.ks_glo_nr,
               h.ks_glo_nr_rozsz,
               (SELECT max(t.potw_nr_wersji) FROM ps_imp_tekst t
                 WHERE t.r_obiektu = 'O' AND t.id_obiektu = o.id_opi) AS wersja_tekstow
          FROM u
          LEFT JOIN f ON f.n = u.n
          LEFT JOIN opieka o ON o.id_opi = f.id_opi
          LEFT JOIN opieka_eksport w ON w.id_opi = f.id_opi
          LEFT JOIN pacjent p ON p.id_pac = o.id_pac
          LEFT JOIN hospitalizacja h ON h.id_opi = o.id_opi
         ORDER BY u.n)sql",
                    Variant(std::move(installations)), Variant(std::move(sets)), ownInstallation_,
                    Header().providerInstId);
}

// This must run before `Apply`: it fills in the local ids of services and positions and loads the
// position rows that `ApplyPosition` looks up.
void TRN_ImportP_SWI::ReadPositions(std::vector<Episode>& episodes, const db::Result& found)
{
    // A service of another installation is known here by its episode, where that episode holds it.
    Variant::List serviceIds, serviceEpisodes;
    // The pointers lead into `episodes`, so its vectors must not grow or shrink until the ids are
    // written back below.
    std::vector<Service*> foreign;
    std::vector<NamedPosition> named;
    std::vector<Position*> positions;
    for (size_t index = 0; index < episodes.size(); ++index) {
        // Column 0 is `id_opi`, the first column that `ReadEpisodes` selects; a change of that
        // list has to keep it first.
        const Variant episodeId = found.Value(static_cast<int>(index), 0);
        Episode& episode = episodes[index];
        // An episode that names no installation is not treated as foreign, and its service ids are
        // used as they were sent.
        const bool other = !episode.installation.isEmpty() && episode.installation != Header().providerInstId;
        for (Service& service : episode.services) {
            if (other) {
                serviceIds.push_back(service.idSwiad);
                serviceEpisodes.push_back(episodeId);
                foreign.push_back(&service);
            }
            for (Position& position : service.positions) {
                // `named` and `positions` grow together, so the local id at an index belongs to
                // the position at the same index.
                named.push_back({position.installation, position.idPoz, episodeId});
                positions.push_back(&position);
            }
        }
    }
    if (!foreign.empty()) {
        const std::vector<Variant> known =
            db::Column<Variant>(R"sql(
            SELECT o.id_opi FROM unnest(:0::integer[], :1::integer[]) WITH ORDINALITY AS u (id_ps, id_opi, n)
              LEFT JOIN opieka o ON o.id_ps = u.id_ps AND o.id_opi = u.id_opi
             ORDER BY u.n)sql",
                                Variant(std::move(serviceIds)), Variant(std::move(serviceEpisodes)));
        // The left join keeps the order and the count. A service that its episode does not hold
        // becomes NULL here, and `ApplyService` then stores no texts for it.
        for (size_t index = 0; index < foreign.size(); ++index)
            foreign[index]->idSwiad = known[index];
    }
    const std::vector<Variant> local = LocalPositionIds(named, Header().providerInstId);
    Variant::List ids;
    for (size_t index = 0; index < positions.size(); ++index) {
        positions[index]->localId = local[index];
        // Ids that were not found go in as NULL, which `= ANY` matches with no row.
        ids.push_back(local[index]);
    }
    // Cleared before the early return, so that a batch without positions does not keep the rows of
    // the one before.
    positionRows_.clear();
    if (ids.empty())
        return;
    for (const db::Row& row : db::Rows(R"sql(
            SELECT r.id_rozliczenia, r.nr_wersji, r.czy_usuniete, r.data_odb,
                   (SELECT max(t.potw_nr_wersji) FROM ps_imp_tekst t
                     WHERE t.r_obiektu = 'R' AND t.id_obiektu = r.id_rozliczenia) AS wersja_tekstow
              FROM ps_rozliczenia r WHERE r.id_rozliczenia = ANY(:0::integer[]))sql",
                                       Variant(std::move(ids))))
        positionRows_.emplace(row["id_rozliczenia"].AsInt(), row);
}

// All reading comes before the first `Apply` and all writing after the last. Each episode is
// therefore judged by the database as it stood before the batch, and changes gathered for an
// earlier episode are not seen by a later one.
std::vector<UnitOutcome> TRN_ImportP_SWI::DoUnits(const std::vector<ImportUnit>& units)
{
    writes_ = {};
    std::vector<Episode> episodes;
    episodes.reserve(units.size());
    for (const ImportUnit& unit : units)
        episodes.push_back(Gather(unit));
    const db::Result found = ReadEpisodes(episodes);
    // The episode ids in `found` are needed to recognise services and positions, so the two reads
    // cannot change places.
    ReadPositions(episodes, found);

    std::vector<UnitOutcome> outcomes;
    outcomes.reserve(episodes.size());
    int index = 0;
    for (Episode& episode : episodes)
        outcomes.push_back(Apply(episode, db::Row(found, index++)));
    Write();
    return outcomes;
}

// Good means that no error line was left from the episode, its services or its positions. Stored
// warnings alone do not make it Bad.
UnitOutcome TRN_ImportP_SWI::Apply(Episode& episode, const db::Row& row)
{
    const QString suffix = episode.installation.isEmpty() ? QString() : "/" + episode.installation;
    const Variant episodeId = row["id_opi"];
    // The return for an unknown episode waits until the payer's problems have been reported.
    if (episodeId.IsNull())
        Report(ProgressKind::Error, "Nie można odnaleźć zestawu świadczeń " + episode.setId + suffix);

    // The payer's problems are reported as they come, whether or not their objects are known.
    const auto report = [&](const ImportProblem& problem, const QString& where) {
        Report(ReportKindOf(problem.weight), where + ", " + UnknownWeight(problem.weight) + ProblemLine(problem));
    };
    const QString setLabel = "Id zestawu świadczeń " + episode.setId + "/" + episode.installation;
    for (const ImportProblem& problem : episode.problems)
        report(problem, setLabel);
    for (const Service& service : episode.services) {
        for (const ImportProblem& problem : service.problems)
            report(problem, setLabel + ", id wizyty: " + service.idSwiad.AsString());
        for (const Position& position : service.positions)
            for (const ImportProblem& problem : position.problems)
                report(problem, "Id rozliczenia: " + position.idPoz.AsString());
    }
    if (episodeId.IsNull())
        return UnitOutcome::Bad;

    // No value means that no versioned text is stored for this episode yet, so there is nothing
    // that an older answer could overwrite.
    const std::optional<int> textVersion = row["wersja_tekstow"].As<std::optional<int>>();
    QString description;
    // This branch builds the words by which the reports name the episode. A current one needs its
    // patient; one that is no longer current is named by the payer's id, so its patient is not
    // asked for.
    if (row["czy_aktualna"].AsBool()) {
        if (row["id_pac"].IsNull()) {
            Report(ProgressKind::Error, "Nie można odnaleźć danych wizyty o identyfikatorze: " + episodeId.AsString());
            return UnitOutcome::Bad;
        }
        const QString patient =
            row["imiona"].AsString() + " " + row["nazwisko"].AsString() + " PESEL:" + row["pesel"].AsString();
        // `pobyt` comes from a left join and is filled just where the episode has a hospital stay.
        if (!row["pobyt"].IsNull())
            description = "hospitalizacji: numer KG " + row["ks_glo_rok"].AsString() + "/" +
                          row["ks_glo_nr"].AsString() + "/" + QString::number(row["ks_glo_nr_rozsz"].AsInt()) + " " +
                          patient + ", id zest. swiad.: " + episodeId.AsString();
        else
            description = "wizyty: " + patient + ", z dnia:" + row["dt_od"].AsString() +
                          ", id zest. swiad.:" + episodeId.AsString();
    } else {
        description = "epizodu usunięty id: " + episode.setId + suffix;
    }

    // Stays true when three versions agree: the current one, the exported one and the one
    // answered. With current 4, exported 3 and answered 3 the first test fails. The episode's
    // status is then left alone, but its services and positions are still applied.
    bool unchanged = true;
    if (row["akt_nr_wersji"] != row["eksp_nr_wersji"]) {
        Report(ProgressKind::Information, "Dane zostały zmienione dla " + description);
        unchanged = false;
    }
    if (row["eksp_nr_wersji"].AsString() != episode.version) {
        Report(ProgressKind::Information, "Inny numer wersji dla " + description + ", wysłana wersja to: " +
                                              row["eksp_nr_wersji"].AsString() + " odebrana to: " + episode.version);
        unchanged = false;
    }
    const auto taken = [](const QString& status) { return status == u"1" || status == u"2"; };
    // Nothing has been added to `writes_` for this episode so far, so returning here leaves its
    // stored texts, its status and its positions as they were.
    if (taken(episode.medicalStatus) && taken(episode.settlementStatus)) {
        Report(ProgressKind::Information, "Pominięcie podczas importu " + description);
        return UnitOutcome::Bad;
    }

    // An answer older than the texts already stored does not replace them.
    const bool replaceTexts = unchanged || !textVersion || AsNumber(episode.version) >= *textVersion;
    QString errors;
    // With texts of version 5 stored and an episode changed since, an answer to version 4 leaves
    // them and one to version 5 replaces them. The replacement is queued even when the answer
    // brings no problems. When texts are kept, the episode's own problems are not counted as
    // errors either.
    if (replaceTexts) {
        writes_.texts.Replace(RemarkSubject::Visit, episodeId);
        for (const ImportProblem& problem : episode.problems) {
            writes_.texts.Add(RemarkSubject::Visit, episodeId, problem, AsNumber(episode.version));
            // Every weight is stored, but "B" alone counts as an error.
            if (problem.weight == u"B")
                errors += ProblemLine(problem) + "\r\n";
        }
    }
    QString all;
    if (!errors.isEmpty()) {
        // `startsWith` looks at the first error line collected, while `contains` searches all of
        // them. The entitlement id then decides which of two flags `Write` reverses; another id
        // reverses neither.
        if (GetDepartmentCode() == u"12" && errors.startsWith("2040506") && errors.contains("ubezp_nr_karty")) {
            const QString entitlement = EntitlementId(errors);
            if (entitlement == u"1")
                writes_.cardHistory.push_back(episodeId);
            else if (entitlement == u"22")
                writes_.cardId.push_back(episodeId);
        }
        // Called for every department; the method tests the error text itself and does nothing
        // when it does not apply.
        ToggleDecision(episodeId, errors, row["czy_gmina_teryt"].AsString());
        all = errors;
    } else if (unchanged) {
        writes_.statusIds.push_back(episodeId);
        writes_.statuses.push_back("P");
        writes_.statusConfirmed.push_back(true);
    }
    // Errors of the episode are passed down because they keep its positions from being confirmed,
    // even those without a problem of their own.
    for (Service& service : episode.services)
        all += ApplyService(service, !errors.isEmpty(), replaceTexts);
    if (all.isEmpty())
        return UnitOutcome::Good;
    Report(ProgressKind::Information, "Błędy dla " + description);
    Report(ProgressKind::Error, all.trimmed());
    // An episode without errors of its own but with a wrong position has two entries by now, ("P",
    // true) and ("B", false). `Write` takes the last status, "B", and the confirmation from either
    // entry, so `wer_kom_zatw` is still set. With an error of the episode itself there is just
    // ("B", false), and no confirmation.
    if (unchanged) {
        // The mark 'B' follows the confirmation of the episode itself, whose version stays.
        writes_.statusIds.push_back(episodeId);
        writes_.statuses.push_back("B");
        writes_.statusConfirmed.push_back(false);
    }
    return UnitOutcome::Bad;
}

// Returns the error lines of the service and its positions, or an empty text when there are none.
QString TRN_ImportP_SWI::ApplyService(Service& service, bool parentErrors, bool replaceTexts)
{
    // Texts need a local service to hang on. Without one the problems still count as errors, but
    // are not stored.
    const bool stored = replaceTexts && !service.idSwiad.IsNull();
    if (stored)
        writes_.texts.Replace(RemarkSubject::Service, service.idSwiad);
    QString lines;
    for (const ImportProblem& problem : service.problems) {
        if (problem.weight == u"B")
            lines += ProblemLine(problem) + "\r\n";
        if (stored)
            writes_.texts.Add(RemarkSubject::Service, service.idSwiad, problem);
    }
    QString text = lines.isEmpty() ? QString() : "Błędy na poziomie świadczenia:\r\n" + lines;
    // A service's own errors join those of the episode, so either keeps its positions unconfirmed.
    for (const Position& position : service.positions)
        text += ApplyPosition(position, parentErrors || !lines.isEmpty());
    return text.isEmpty() ? text : text + "\r\n";
}

// Decides what one position gets and returns its error text. The caller adds that text to the
// episode's, so any text returned here makes the episode Bad.
QString TRN_ImportP_SWI::ApplyPosition(const Position& position, bool parentErrors)
{
    const auto found = position.localId.IsNull() ? positionRows_.end() : positionRows_.find(position.localId.AsInt());
    // A position not known here adds no text and no entry, and so does not change the outcome;
    // `Apply` has already reported its problems.
    if (found == positionRows_.end())
        return {};
    const db::Row& row = found->second;
    const Variant& id = position.localId;
    const QString label = "Pozycja rozliczeniowa o Id: " + position.idPoz.AsString();
    const int current = row["nr_wersji"].AsInt();
    const std::optional<int> textVersion = row["wersja_tekstow"].As<std::optional<int>>();

    // The seven lists get their entry at once, with values that change nothing, and later steps
    // overwrite entry `at`. Every early return below thus leaves the lists equally long.
    const size_t at = writes_.positions.size();
    writes_.positions.push_back(id);
    writes_.versions.push_back(position.version);
    // Reception is noted for a deleted position not yet marked as received, if the payer did not
    // call its version older and its validation status is "1" or empty.
    writes_.received.push_back(row["czy_usuniete"].AsString() == u"1" && row["data_odb"].IsNull() &&
                               position.importStatus != u"2" &&
                               (position.validationStatus == u"1" || position.validationStatus.isEmpty()));
    writes_.validate.push_back(false);
    writes_.validated.push_back(Variant::Null());
    writes_.verified.push_back(Variant::Null());
    writes_.confirm.push_back(false);
    QString text;
    if (position.version != row["nr_wersji"]) {
        text = label + ", posiada wyższy numer wersji niż wyeksportowany, aktualny: " + QString::number(current) +
               ", wyeksportowany: " + position.version.AsString() + ".\r\n";
        // Returning here leaves the stored texts of the position in place; its entry can still
        // record the reception.
        if (textVersion && current < *textVersion)
            return text;
    }
    // With either status the entry stays without effect, since both also rule out the reception
    // above, and the stored texts are kept. When both apply, the message names both reasons.
    if (position.importStatus == u"2" || position.validationStatus == u"0")
        return label + (position.importStatus == u"2" ? ", przesłano starszą wersję" : "") +
               (position.validationStatus == u"0" ? ", nie została zwalidowana" : "") + ".\r\n";
    // The statuses are stored only for the version that the payer read. An empty one is stored as
    // NULL and so clears an older value.
    if (position.version == row["nr_wersji"]) {
        writes_.validate[at] = true;
        writes_.validated[at] =
            position.validationStatus.isEmpty() ? Variant::Null() : Variant(position.validationStatus);
        writes_.verified[at] =
            position.verificationStatus.isEmpty() ? Variant::Null() : Variant(position.verificationStatus);
    }
    writes_.texts.Replace(RemarkSubject::Position, id);
    QString lines;
    for (const ImportProblem& problem : position.problems) {
        writes_.texts.Add(RemarkSubject::Position, id, problem, position.version);
        if (problem.weight == u"B")
            lines += ProblemLine(problem) + "\r\n";
    }
    // The error list takes the place of the note about differing versions, so one position gives
    // one kind of message.
    if (!lines.isEmpty())
        text = label + " zawiera następujące błądy walidacji:\r\n" + lines;
    // The version is not tested here: the update in `Write` compares it with the stored row, so a
    // position of another version is not confirmed even if this is true.
    writes_.confirm[at] = lines.isEmpty() && !parentErrors && position.validationStatus != u"3";
    return text;
}

/// The decisions whose municipality code the services export sends: the one that the payer named is taken off the
/// list, or put on it.
void TRN_ImportP_SWI::ToggleDecision(const Variant& episode, const QString& errors, const QString& list)
{
    // The same test of the first error line as for the cards in `Apply`, but for another field
    // name and without regard to the department.
    if (!errors.startsWith("2040506") || !errors.contains("ubezp_decyzja_kod_ter"))
        return;
    const QString decision = EntitlementId(errors);
    // Every entry in the list ends with "#", so a plain split would give an empty last part.
    QStringList entries = list.split(u'#', Qt::SkipEmptyParts);
    // `removeAll` returns how many entries it removed, and 0 means that the decision was not
    // listed. From "12#15#", decision 15 gives "12#", while 17 gives "12#15#17#".
    if (!entries.removeAll(decision))
        entries << decision;
    writes_.decisionIds.push_back(episode);
    writes_.decisionLists.push_back(entries.isEmpty() ? QString() : entries.join(u'#') + "#");
}

// Each kind of change goes out as one statement for the whole batch, and a kind without entries is
// left out.
void TRN_ImportP_SWI::Write()
{
    writes_.texts.Write();
    // `take` empties the list it hands over, so a list can be used once, and its test for
    // emptiness must come before.
    const auto take = [](Variant::List& list) { return Variant(std::exchange(list, {})); };
    // An episode with two entries is first reduced to one row: an `UPDATE` joined with several
    // rows would use an unpredictable one of them. `n` is the order in which entries were added,
    // so the descending sort puts the last status first, and `bool_or` keeps a confirmation from
    // any of them.
    if (!writes_.statusIds.empty())
        db::Execute(R"sql(
            WITH u AS (SELECT id_opi, (array_agg(status ORDER BY n DESC))[1] AS status, bool_or(potw) AS potw
                         FROM unnest(:0::integer[], :1::text[], :2::boolean[])
                              WITH ORDINALITY AS v (id_opi, status, potw, n)
                        GROUP BY id_opi),
                 potwierdzone AS (UPDATE opieka o SET wer_kom_zatw = :3 FROM u
                                   WHERE o.id_opi = u.id_opi AND u.potw AND o.wer_kom_zatw IS DISTINCT FROM :3)
            UPDATE opieka_eksport w SET status_eksp = u.status FROM u WHERE w.id_opi = u.id_opi)sql",
                    take(writes_.statusIds), take(writes_.statuses), take(writes_.statusConfirmed), confirmedVersion_);
    // The flag is reversed, not set, and `= ANY` changes a row once even if its id is listed
    // twice.
    if (!writes_.cardHistory.empty())
        db::Execute(
            R"sql(UPDATE opieka SET czy_karta_upraw_hist = NOT czy_karta_upraw_hist WHERE id_opi = ANY(:0::integer[]))sql",
            take(writes_.cardHistory));
    if (!writes_.cardId.empty())
        db::Execute(
            R"sql(UPDATE opieka SET czy_karta_upraw_id = NOT czy_karta_upraw_id WHERE id_opi = ANY(:0::integer[]))sql",
            take(writes_.cardId));
    if (!writes_.decisionIds.empty())
        db::Execute(R"sql(
            UPDATE opieka o SET czy_gmina_teryt = u.lista
              FROM unnest(:0::integer[], :1::text[]) AS u (id_opi, lista) WHERE o.id_opi = u.id_opi)sql",
                    take(writes_.decisionIds), take(writes_.decisionLists));
    // The steps below deal with changed positions alone, so a batch without any ends here.
    if (writes_.positions.empty())
        return;
    // Each position is written once: the version the payer read is confirmed when it is new or was wrong.
    const db::Result changed =
        db::Rows(R"sql(
        UPDATE ps_rozliczenia r
           SET stat_wal_d_poz_rozl = CASE WHEN u.walid THEN u.wal ELSE r.stat_wal_d_poz_rozl END,
               stat_wer_danych = CASE WHEN u.walid THEN u.wer ELSE r.stat_wer_danych END,
               status_potw = CASE WHEN u.zatw THEN 'Z' ELSE r.status_potw END,
               wer_kom_zatw = CASE WHEN u.zatw THEN :7 ELSE r.wer_kom_zatw END,
               data_odb = CASE WHEN u.zatw OR u.odebrana THEN CAST(:8 AS timestamp) ELSE r.data_odb END
          FROM (SELECT v.*, v.potw AND x.nr_wersji = v.wersja AND x.status_potw IN ('N', 'B') AS zatw
                  FROM unnest(:0::integer[], :1::integer[], :2::boolean[], :3::boolean[], :4::text[], :5::text[],
                              :6::boolean[]) AS v (id, wersja, odebrana, walid, wal, wer, potw)
                  JOIN ps_rozliczenia x ON x.id_rozliczenia = v.id) u
         WHERE r.id_rozliczenia = u.id AND (u.odebrana OR u.walid OR u.zatw)
        RETURNING r.id_rozliczenia, r.id_rozl_kor, r.nr_wersji, u.zatw)sql",
                 take(writes_.positions), take(writes_.versions), take(writes_.received), take(writes_.validate),
                 take(writes_.validated), take(writes_.verified), take(writes_.confirm), confirmedVersion_, generated_);
    // The update also returns rows that were merely received or validated, so `zatw` has to be
    // tested. It was computed from the row as it stood before: status "N" or "B" and the same
    // version. A position already at "Z" therefore comes back with `zatw` false, and its archived
    // copies and correction report are not dealt with again.
    Variant::List confirmedIds, confirmedVersions;
    for (const db::Row& position : changed)
        if (position["zatw"].AsBool()) {
            confirmedIds.push_back(position["id_rozliczenia"]);
            confirmedVersions.push_back(position["nr_wersji"]);
        }
    if (confirmedIds.empty())
        return;
    // The archived copies are addressed by id and version together, and get the same message
    // version and time as the positions.
    ConfirmArchivedPositions(Variant(std::move(confirmedIds)), Variant(std::move(confirmedVersions)), confirmedVersion_,
                             generated_);
    OpenCorrectionReports(changed);
}

/// A confirmed correction of a month whose reports are all closed calls for a correction report of that month.
void TRN_ImportP_SWI::OpenCorrectionReports(const db::Result& confirmed)
{
    // Takes the full result of the update, so rows that were not confirmed are passed over here
    // once more, along with positions that correct nothing.
    for (const db::Row& position : confirmed) {
        if (!position["zatw"].AsBool() || position["id_rozl_kor"].IsNull())
            continue;
        // Month, year and contract come from the position being corrected, not from the
        // correction, because it is that month's report that needs correcting.
        const std::optional<db::Row> corrected = db::FirstRow(R"sql(
            SELECT miesiac_rozl, rok_rozl, umowa_nr FROM ps_rozliczenia WHERE id_rozliczenia = :0)sql",
                                                              position["id_rozl_kor"]);
        // A report of that month and contract with status "N" is still open, so no new one is
        // made. The test runs anew for each correction.
        if (!corrected || db::Exists(R"sql(
                SELECT 1 FROM ps_sprawozdania
                 WHERE miesiac = :0 AND umowa_rok = :1 AND umowa_nr = :2 AND status_potw = 'N')sql",
                                     (*corrected)["miesiac_rozl"], (*corrected)["rok_rozl"], (*corrected)["umowa_nr"]))
            continue;
        // The import cannot wait for an answer: a refusal is reported, and a question to go on is answered Yes.
        const TRNSprawozdanie::Asking asking{
            .tell = [this](const QString& text) { Report(ProgressKind::Warning, text); },
            .ask = [](const QString&) { return true; },
        };
        TRNSprawozdanieImpl reports;
        // The message appears when the call reports success; a refusal has already come through
        // `tell` as a warning, and the import goes on.
        if (reports.NoweSprawozdanie((*corrected)["miesiac_rozl"].AsInt(), (*corrected)["umowa_nr"].AsString(), asking,
                                     (*corrected)["rok_rozl"].AsInt()))
            Report(ProgressKind::Information, "Dla pozycji korygującej \"" + position["id_rozliczenia"].AsString() +
                                                  "\" zostało utworzone nowe sprawozdanie korygujące.");
    }
}

template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportP_SWI>();
