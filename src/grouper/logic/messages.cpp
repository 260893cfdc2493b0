/*
 * Chooses stored sets for sending to the payer and takes the payer's answers back in. The export
 * side splits one choice of sets by message version: SelectGroupingRequests gives the statement
 * for those that can go, and RefuseOtherVersions answers the rest on the spot. The import side
 * checks sender and receiver, groups an answered set again in memory, then stores the answer and
 * the output in a transaction of that set alone. A failure or a stop part-way therefore leaves the
 * sets already committed as they are. The message version in the shared context steers both sides.
 */
#include "grouper/logic/messages.h"

#include "data/db.h"
#include "grouper/logic/grouping_run.h"
#include "grouper/logic/xml_texts.h"
#include "platform/values/clock.h"

namespace {

using namespace TJGPAnalizaXML;

// True asks the caller to stop. Without a callback the result is false, so a run with no progress
// goes on to its end.
bool Report(const JgpProgress& progress, JgpReport kind, const QString& text, int value = 0)
{
    return progress && progress(kind, text, value);
}

/// "5" is taken for "05": the payer drops the leading zero of a branch.
bool SameParty(const QString& received, const QString& expected)
{
    return received == expected || "0" + received == expected;
}

/// The problem that answers a set registered under another message version.
QString VersionRefusal(const db::Row& set)
{
    XmlElement problem{.name = "problem",
                       .attributes = {{"waga", "B"},
                                      {"kod", "0"},
                                      {"opis", kVersionRefusal + set["wersja_komunikatu"].AsString() + " (" +
                                                   GetMessageVersion() + ")."}}};
    const XmlElement answer{.name = "zestaw-swiadczen",
                            .attributes = {{"id-inst", set["id_inst"].AsString()},
                                           {"id-zest-swiad", set["id_opi"].AsString()},
                                           {"nr-wersji", set["nr_wersji"].AsString()}},
                            .children = {problem}};
    return WriteXml(answer);
}

} // namespace

namespace {

/// The sets of an export's choice, `j` joined to its stored copy `x`.
db::Statement Chosen(const char* columns, const QString& installation, int mode, const db::Statement& restriction)
{
    db::Statement statement(QString(R"frag(SELECT %1 FROM jgp_zestaw j JOIN jgp_xml x ON x.id = j.xml_faza_0 WHERE )frag")
                                .arg(columns));
    // Each fragment numbers its own values from :0. Mode 17 means set 17 of the installation; with
    // 0 or -1 the installation plays no part, and another negative mode chooses nothing.
    if (mode > 0)
        statement.Append(R"frag(j.id_inst = :0 AND j.id_opi = :1)frag", installation, mode);
    else
        statement.Append(mode == NotSent       ? R"frag(j.dt_wys IS NULL)frag"
                         : mode == NotAnswered ? R"frag(j.dt_odp IS NULL)frag"
                                               : R"frag(false)frag");
    // An empty restriction must add nothing, or its AND would meet the one that the callers
    // append.
    if (mode <= 0 && !restriction.text.isEmpty())
        statement.Append(R"frag( AND )frag").Append(restriction);
    return statement;
}

} // namespace

db::Statement TJGPAnalizaXML::SelectGroupingRequests(const QString& installation, int mode,
                                                     const db::Statement& restriction)
{
    db::Statement sets = Chosen("j.xml_faza_0, j.id_inst, j.id_opi, x.xml", installation, mode, restriction);
    // IS NOT DISTINCT FROM also matches two NULLs. RefuseOtherVersions uses the exact opposite, so
    // a chosen set falls to one of the two and never to both.
    sets.Append(R"frag( AND j.wersja_komunikatu IS NOT DISTINCT FROM :0 ORDER BY j.id_inst, j.id_opi)frag",
                Context().WersjaJgp);
    return sets;
}

QStringList TJGPAnalizaXML::RefuseOtherVersions(const QString& installation, int mode,
                                                const db::Statement& restriction)
{
    QStringList lines;
    const QString version = Context().WersjaJgp;
    db::Statement others =
        Chosen("j.id_inst, j.id_opi, j.nr_wersji, j.wersja_komunikatu, j.xml_odp", installation, mode, restriction);
    others.Append(R"frag( AND j.wersja_komunikatu IS DISTINCT FROM :0 ORDER BY j.id_inst, j.id_opi)frag", version);
    const QDateTime refused = Now();
    for (const db::Row& set : db::Run(others)) {
        db::Transaction transaction;
        const QString refusal = VersionRefusal(set);
        // An answer already stored is overwritten under its own id; otherwise a new text is stored
        // and its id goes into the set.
        Variant answer = set["xml_odp"];
        if (answer.HasValue())
            db::Execute(R"sql(UPDATE jgp_xml SET xml = :1 WHERE id = :0)sql", answer, refusal);
        else
            answer = StoreXml(refusal);
        // With both times filled the set falls under neither NotSent nor NotAnswered, so the next
        // such export leaves it out. Asking for it by its id still finds it.
        db::Execute(R"sql(
            UPDATE jgp_zestaw SET dt_wys = :2, dt_odp = :2, status = 15, xml_odp = :3
             WHERE id_inst = :0 AND id_opi = :1)sql",
                    set["id_inst"], set["id_opi"], refused, answer);
        transaction.Commit();
        lines << "Nie mozna wysłać JGP (" + set["id_opi"].AsString() + "/" + set["id_inst"].AsString() +
                     "). Niepoprawna wersja komunikatu: " + set["wersja_komunikatu"].AsString() + " (" + version +
                     ").";
    }
    return lines;
}

std::optional<QString> TJGPAnalizaXML::GroupingRequestXml(const QString& stored)
{
    // The copy is parsed and written anew instead of being passed on as text, so an unreadable one
    // is noticed here.
    const auto root = ParseOrNothing(stored);
    if (!root)
        return std::nullopt;
    return WriteXml(*root);
}

JgpResult TJGPAnalizaXML::ImportGroupingResults(const QString& message, ImportRun& run, const JgpProgress& progress,
                                                bool firstOption, bool secondOption)
{
    QString error;
    if (!CheckContext(0, error))
        return {1, error};
    // Taken once, so the sets loaded by one run share the same dt_odp.
    const QDateTime started = Now();
    const auto root = ParseOrNothing(message);
    if (!root)
        return {21, "Błąd podczas odczytu danych w formacie xml."};
    const TJGP_USTAWIENIA& context = Context();
    // The parties are crossed: the receiver of the answer is compared with the sender in our
    // settings, and its sender with our receiver.
    if (!root->HasAttribute("id-odb") || !root->HasAttribute("id-nad") ||
        !SameParty(root->Attribute("id-odb"), context.IdNad) || !SameParty(root->Attribute("id-nad"), context.IdOdb))
        return {31, "Nazgodny nadawca lub odbiorca komunikatu."};

    run.total = static_cast<int>(root->children.size());
    if (run.total > 0)
        Report(progress, JgpReport::Information, "Liczba zestawów świadczeń do wczytania: " + QString::number(run.total));
    int counted = 0, skipped = 0;
    for (const XmlElement& answer : root->children) {
        ++counted;
        if (!answer.HasAttribute("id-zest-swiad") || !answer.HasAttribute("nr-wersji"))
            return {22, "Format xml-a niezgodny z komunikatem JGZ."};
        const QString installation = answer.HasAttribute("id-inst") ? answer.Attribute("id-inst") : context.IdInstNad;
        const int setId = answer.Attribute("id-zest-swiad").toInt();
        const int version = answer.Attribute("nr-wersji").toInt();
        // The version number has to match as well: an answer to an older version of the set finds
        // no row and is skipped with a notice.
        const auto stored = db::FirstRow(R"sql(
            SELECT z.wersja_komunikatu, x.xml FROM jgp_zestaw z LEFT JOIN jgp_xml x ON x.id = z.xml_wej
             WHERE z.id_inst = :0 AND z.id_opi = :1 AND z.nr_wersji = :2)sql",
                                         installation, setId, version);
        if (!stored) {
            Report(progress, JgpReport::Information, "Zestaw pominięty, id zest. swiad.: " + QString::number(setId));
            ++skipped;
            continue;
        }
        // The set is grouped again under the message version it was registered with, whatever the importer's.
        const QString answerXml = WriteXml(answer);
        QString output;
        JgpResult grouped;
        {
            // A reference, because the change must reach the shared context itself. The previous
            // version is put back before the result is examined, so the early return below does
            // not leave the set's version in force.
            TJGP_USTAWIENIA& shared = Context();
            const QString previous = shared.WersjaJgp;
            shared.WersjaJgp = (*stored)[0].AsString();
            grouped = GroupSet(installation, setId, version, (*stored)[1].AsString(), answerXml, output, progress,
                               {firstOption, secondOption, false});
            shared.WersjaJgp = previous;
        }
        if (!grouped.Ok())
            return {22, "Format xml-a niezgodny z komunikatem JGZ."};

        // The grouping is already done at this point, so the lock is held only while the result is
        // stored.
        db::Transaction transaction;
        db::Rows(R"sql(
            SELECT * FROM jgp_xml WHERE id IN (SELECT xml_wej FROM jgp_zestaw WHERE id_inst = :0 AND id_opi = :1)
               FOR UPDATE)sql",
                 installation, setId);
        // Read under the lock: a run on another desk may have registered a new version meanwhile.
        const auto row = db::FirstRow(R"sql(
            SELECT xml_odp, xml_wyj, nr_wersji FROM jgp_zestaw WHERE id_inst = :0 AND id_opi = :1)sql",
                                      installation, setId);
        if (!row)
            return {31, "Dane nie zostały odnalezione w systemie."};
        // The set moved on to another version during the grouping, so this output no longer
        // belongs to it. Nothing has been written yet in this transaction.
        if ((*row)[2].AsInt() != version) {
            Report(progress, JgpReport::Information, "Zestaw pominięty, id zest. swiad.: " + QString::number(setId));
            ++skipped;
            continue;
        }
        db::Execute(R"sql(
            UPDATE jgp_zestaw SET status = 15, dt_odp = :2, xml_odp = :3, xml_wyj = :4 WHERE id_inst = :0 AND id_opi = :1)sql",
                    installation, setId, started, StoreXml(answerXml), StoreXml(output));
        // These ids were read before the update, so the replaced texts are deleted and not the
        // ones just stored.
        DeleteStoredXml({(*row)[0], (*row)[1]});
        transaction.Commit();
        ++run.loaded;
        // The third of eight answers reports 300 / 8 = 37. A stop asked for here ends the run
        // without an error and without the closing summary; the sets stored so far stay.
        if (Report(progress, JgpReport::Percent, {}, counted * 100 / run.total))
            return {};
    }
    if (run.total > 0) {
        Report(progress, JgpReport::Percent, {}, 100);
        Report(progress, JgpReport::Information,
               "Liczba zestawów świadczeń wczytanych poprawnie: " + QString::number(counted - skipped) +
                   ", pominiętych: " + QString::number(skipped));
    }
    return {};
}
