#include "grouper/logic/messages.h"

#include "data/db.h"
#include "grouper/logic/grouping_run.h"
#include "grouper/logic/xml_texts.h"
#include "platform/values/clock.h"
#include "platform/xml/xml_writer.h"

namespace {

using namespace TJGPAnalizaXML;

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

JgpResult TJGPAnalizaXML::ExportGroupingRequests(const QString& installation, int mode,
                                                 const db::Statement& restriction, ExportRun& run,
                                                 const JgpProgress& progress)
{
    run.read = run.sent = 0;
    QString error;
    if (!CheckContext(1, error))
        return {1, error};
    const QDateTime started = Now();
    if (run.generation == 0)
        run.generation = db::NextId("nrgendbsequence");
    if (mode < NotAnswered)
        return {31, "Brak danych do eksportu."};

    db::Statement count(R"frag(SELECT count(1) FROM jgp_zestaw j WHERE )frag");
    db::Statement sets(R"frag(
        SELECT j.id_inst, j.id_opi, j.nr_wersji, j.wersja_komunikatu, j.xml_odp, x.xml FROM jgp_zestaw j
          JOIN jgp_xml x ON x.id = j.xml_faza_0 WHERE )frag");
    for (db::Statement* statement : {&count, &sets}) {
        if (mode > 0)
            statement->Append(R"frag(j.id_inst = :0 AND j.id_opi = :1)frag", installation, mode);
        else
            statement->Append(mode == NotSent ? R"frag(j.dt_wys IS NULL)frag" : R"frag(j.dt_odp IS NULL)frag");
        if (mode <= 0 && !restriction.text.isEmpty())
            statement->Append(R"frag( AND )frag").Append(restriction);
    }
    sets.Append(R"frag( ORDER BY j.id_inst, j.id_opi)frag");
    const int total = mode > 0 ? 1 : db::Scalar<int>(count);
    if (total > 0)
        Report(progress, JgpReport::Information, "Liczba zestawów świadczeń do wyeksportowania: " + QString::number(total));

    const TJGP_USTAWIENIA& context = Context();
    XmlElement message{.name = "komunikat",
                       .attributes = {{"typ", "JGP"},
                                      {"wersja", context.WersjaJgp},
                                      {"id-odb", context.IdOdb},
                                      {"id-inst-odb", context.IdInstOdb},
                                      {"id-nad", context.IdNad},
                                      {"id-inst-nad", context.IdInstNad},
                                      {"nr-gen", QString::number(run.generation)},
                                      {"czas-gen", started.toString("yyyy-MM-ddTHH:mm:ss")}}};
    JgpResult result;
    int index = 0;
    for (const db::Row& set : db::Run(sets)) {
        ++run.read;
        const QString id = set["id_opi"].AsString();
        const auto root = ParseOrNothing(set["xml"].AsString());
        if (!root) {
            result = {21, "Błąd podczas odczytu danych w formacie xml (" + id + ")."};
            break;
        }
        try {
            db::Transaction transaction;
            if (set["wersja_komunikatu"].AsString() == context.WersjaJgp) {
                db::Execute(R"sql(UPDATE jgp_zestaw SET dt_wys = :2, status = 7 WHERE id_inst = :0 AND id_opi = :1)sql",
                            set["id_inst"], set["id_opi"], started);
                transaction.Commit();
                message.children.push_back(*root);
                ++run.sent;
            } else {
                const QString refusal = VersionRefusal(set);
                Variant answer = set["xml_odp"];
                if (answer.HasValue())
                    db::Execute(R"sql(UPDATE jgp_xml SET xml = :1 WHERE id = :0)sql", answer, refusal);
                else
                    answer = StoreXml(refusal);
                db::Execute(R"sql(
                    UPDATE jgp_zestaw SET dt_wys = :2, dt_odp = :2, status = 15, xml_odp = :3
                     WHERE id_inst = :0 AND id_opi = :1)sql",
                            set["id_inst"], set["id_opi"], started, answer);
                transaction.Commit();
                Report(progress, JgpReport::Information,
                       "Nie mozna wysłać JGP (" + id + "/" + set["id_inst"].AsString() +
                           "). Niepoprawna wersja komunikatu: " + set["wersja_komunikatu"].AsString() + " (" +
                           context.WersjaJgp + ").");
            }
        } catch (const std::exception& failure) {
            result = {21, ErrorText(failure) + " (" + id + ")"};
            break;
        }
        if (Report(progress, JgpReport::Percent, {}, (++index) * 100 / std::max(total, 1)))
            break;
    }
    if (total > 0)
        Report(progress, JgpReport::Information,
               "Liczba zestawów świadczeń wyeksportowanych poprawnie: " + QString::number(run.sent));
    if (run.sent == 0) {
        // A failed set keeps its own error: read as "nothing to send" it would stop every later run unexplained.
        if (result.Ok())
            result = {31, "Brak danych do eksportu."};
        return result;
    }
    TSAXXMLWriter writer;
    writer.Open({}, progress ? TSAXXMLWriter::Declaration::Omit : TSAXXMLWriter::Declaration::Write);
    for (const auto& [name, value] : message.attributes)
        writer.AddAttribute(name, value);
    writer.StartDocument(message.name);
    for (const XmlElement& set : message.children)
        writer.WriteRaw(WriteXml(set));
    writer.EndDocument();
    run.message = writer.GetXML();
    return result;
}

JgpResult TJGPAnalizaXML::ImportGroupingResults(const QString& message, ImportRun& run, const JgpProgress& progress,
                                                bool firstOption, bool secondOption)
{
    QString error;
    if (!CheckContext(0, error))
        return {1, error};
    const QDateTime started = Now();
    const auto root = ParseOrNothing(message);
    if (!root)
        return {21, "Błąd podczas odczytu danych w formacie xml."};
    const TJGP_USTAWIENIA& context = Context();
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
            TJGP_USTAWIENIA& shared = Context();
            const QString previous = shared.WersjaJgp;
            shared.WersjaJgp = (*stored)[0].AsString();
            grouped = GroupSet(installation, setId, version, (*stored)[1].AsString(), answerXml, output, progress,
                               {firstOption, secondOption, false});
            shared.WersjaJgp = previous;
        }
        if (!grouped.Ok())
            return {22, "Format xml-a niezgodny z komunikatem JGZ."};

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
        if ((*row)[2].AsInt() != version) {
            Report(progress, JgpReport::Information, "Zestaw pominięty, id zest. swiad.: " + QString::number(setId));
            ++skipped;
            continue;
        }
        db::Execute(R"sql(
            UPDATE jgp_zestaw SET status = 15, dt_odp = :2, xml_odp = :3, xml_wyj = :4 WHERE id_inst = :0 AND id_opi = :1)sql",
                    installation, setId, started, StoreXml(answerXml), StoreXml(output));
        DeleteStoredXml({(*row)[0], (*row)[1]});
        transaction.Commit();
        ++run.loaded;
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
