/*
 * Takes a request apart into sets, stores each one and writes its grouping output. GroupRequest
 * checks the sender and recipient, compares each set with what is stored and builds its phase-0
 * copy; RegisterAndGroup then updates the row and calls GroupSet for the output. Each set has its
 * own transaction, so a failure in a later set leaves the earlier ones committed. Failed checks
 * come back as a JgpResult, while a failed grouping leaves RegisterAndGroup as an exception.
 */
#include "grouper/logic/grouping_run.h"

#include "data/db.h"
#include "grouper/logic/grouping_output.h"
#include "grouper/logic/set_loading.h"
#include "grouper/logic/xml_texts.h"
#include "platform/values/clock.h"

namespace {

using namespace TJGPAnalizaXML;

std::optional<XmlElement> WithFirstVersion(const QString& xml)
{
    // Both sides of a comparison get version 1, so a stored copy with version 3 and a fresh one
    // with 4 are equal when nothing else differs.
    auto root = ParseOrNothing(xml);
    if (root && root->HasAttribute("nr-wersji"))
        root->SetAttribute("nr-wersji", "1");
    return root;
}

/// Steps of one set of the request, in its own transaction.
void RegisterAndGroup(const QString& installation, int setId, const QString& xml, const QString& phase0,
                      int version, const QDateTime& registered, bool unchanged, bool firstOption, bool secondOption)
{
    db::Transaction transaction;
    // The row lock lasts until the transaction ends, so another run that reaches the same stored
    // input waits here.
    db::Rows(R"sql(
        SELECT * FROM jgp_xml WHERE id IN (SELECT xml_wej FROM jgp_zestaw WHERE id_inst = :0 AND id_opi = :1)
           FOR UPDATE)sql",
             installation, setId);
    const QString messageVersion = GetMessageVersion();
    bool phase0Kept = false;
    Variant oldOutput;
    const auto row = db::FirstRow(R"sql(
        SELECT xml_wej, xml_faza_0, xml_odp, xml_wyj, nr_wersji, status FROM jgp_zestaw
         WHERE id_inst = :0 AND id_opi = :1)sql",
                                  installation, setId);
    // GroupRequest sets `unchanged` only for a row it found, hence the unchecked access. Input and
    // phase-0 copy stay as they are; the old output is remembered and deleted once the new one is
    // in place.
    if (unchanged) {
        oldOutput = (*row)[3];
    } else {
        if (row) {
            const Variant input = (*row)[0], copy = (*row)[1], answer = (*row)[2], output = (*row)[3];
            phase0Kept = copy.HasValue() && SameSetXml(StoredXml(copy), phase0);
            // A set that the export refused for its message version is sent again once it is grouped under the
            // right one, even when its phase-0 copy has not changed.
            if (phase0Kept && IsVersionRefusal(StoredXml(answer)))
                phase0Kept = false;
            if (phase0Kept) {
                // GroupRequest passes the stored number plus one, but this branch does not raise
                // nr_wersji: stored 3 arrives as 4 and goes back to 3.
                --version;
                db::Execute(R"sql(
                    UPDATE jgp_zestaw SET dt_wej = :2, xml_wej = NULL, xml_wyj = NULL, wersja_komunikatu = :3
                     WHERE id_inst = :0 AND id_opi = :1)sql",
                            installation, setId, registered, messageVersion);
                // The columns were set to NULL first, so the set never points at a deleted text.
                DeleteStoredXml({input, output});
            } else {
                // A changed phase-0 copy makes a new version of the set, so the sending date and
                // the answer, which belong to the old one, are cleared with it.
                db::Execute(R"sql(
                    UPDATE jgp_zestaw SET status = 1, nr_wersji = nr_wersji + 1, dt_wej = :2, xml_wej = NULL,
                           xml_faza_0 = NULL, xml_odp = NULL, xml_wyj = NULL, dt_wys = NULL, dt_odp = NULL,
                           wersja_komunikatu = :3
                     WHERE id_inst = :0 AND id_opi = :1)sql",
                            installation, setId, registered, messageVersion);
                DeleteStoredXml({input, output, copy, answer});
            }
        } else {
            db::Execute(R"sql(
                INSERT INTO jgp_zestaw (status, id_inst, id_opi, nr_wersji, dt_wej, wersja_komunikatu)
                VALUES (1, :0, :1, 1, :2, :3))sql",
                        installation, setId, registered, messageVersion);
        }
        const int input = StoreXml(xml);
        // The kept phase-0 copy is still referenced by the row, so only the input is linked anew.
        if (phase0Kept)
            db::Execute(R"sql(UPDATE jgp_zestaw SET xml_wej = :2 WHERE id_inst = :0 AND id_opi = :1)sql",
                        installation, setId, input);
        else
            db::Execute(R"sql(UPDATE jgp_zestaw SET xml_wej = :2, xml_faza_0 = :3 WHERE id_inst = :0 AND id_opi = :1)sql",
                        installation, setId, input, StoreXml(phase0));
    }

    // Read after the update on purpose: a set that became a new version has just lost its answer,
    // and the old groups must not be merged into it.
    const QString answer = StoredXml(db::Scalar(R"sql(
        SELECT xml_odp FROM jgp_zestaw WHERE id_inst = :0 AND id_opi = :1)sql",
                                                installation, setId));
    QString output;
    // The third engine option is switched off here, although its default is true.
    const JgpResult grouped =
        GroupSet(installation, setId, version, xml, answer, output, {}, {firstOption, secondOption, false});
    // Leaving by exception skips the Commit, so the row changes above are not kept without an
    // output.
    if (!grouped.Ok())
        throw Error(grouped.error);
    // Read as SetState flags, 5 is Stored with HasOutput and 15 is all four. The latter goes to a
    // set whose phase-0 copy was kept, as its sending and answer columns were not cleared.
    db::Execute(R"sql(UPDATE jgp_zestaw SET xml_wyj = :2, status = :3 WHERE id_inst = :0 AND id_opi = :1)sql",
                installation, setId, StoreXml(output), phase0Kept ? 15 : 5);
    DeleteStoredXml({oldOutput});
    transaction.Commit();
}

} // namespace

bool TJGPAnalizaXML::IsVersionRefusal(const QString& answer)
{
    const auto root = ParseOrNothing(answer);
    if (!root)
        return false;
    const XmlElement* problem = root->Child("problem");
    // Only the beginning of the description is compared, so the refusal may carry further text
    // after it.
    return problem && problem->Attribute("waga") == "B" && problem->Attribute("kod") == "0" &&
           problem->Attribute("opis").startsWith(kVersionRefusal);
}

bool TJGPAnalizaXML::SameSetXml(const QString& stored, const QString& fresh)
{
    const auto a = WithFirstVersion(stored);
    const auto b = WithFirstVersion(fresh);
    // A text that cannot be parsed equals nothing, not even itself, so such a set is handled as
    // changed.
    return a && b && ElementsEqual(*a, *b);
}

JgpResult TJGPAnalizaXML::GroupSet(const QString& installation, int set, int version, const QString& xml,
                                   const QString& answer, QString& output, const JgpProgress& progress,
                                   JgpEngineOptions options)
{
    Q_UNUSED(installation);
    Q_UNUSED(set);
    try {
        TJGP_Zestaw engineSet{.options = options};
        if (JgpResult loaded = LoadSet(xml, version, engineSet); !loaded.Ok())
            return loaded;
        QString localError;
        // The engine's error is caught separately so that the payer's groups can still be merged
        // and written; it ends up as a problem in the output. Errors outside this block end the
        // grouping with code 41.
        try {
            engineSet.RunLocalGrouping();
        } catch (const std::exception& error) {
            localError = ErrorText(error);
        }
        const JgpProblem payer = answer.isEmpty() ? JgpProblem{} : ApplyPayerAnswer(answer, engineSet);
        // Follows the merge because the summation works on the candidates including the payer's
        // groups.
        engineSet.ApplySummation();
        output = WriteGroupingOutput(!answer.isEmpty(), engineSet, payer, localError, progress);
        return {};
    } catch (const std::exception& error) {
        return {41, ErrorText(error)};
    }
}

JgpResult TJGPAnalizaXML::GroupRequest(const QString& request, bool firstOption, bool secondOption)
{
    QString error;
    if (!CheckContext(0, error))
        return {1, error};
    const QDateTime registered = Now();
    const auto root = ParseOrNothing(request);
    if (!root)
        return {21, "Błąd podczas odczytu danych w formacie xml."};
    const TJGP_USTAWIENIA& context = Context();
    // Presence is tested as well as equality, so a missing attribute cannot pass as equal to a
    // context field that is still empty.
    if (!root->HasAttribute("id-odb") || !root->HasAttribute("id-nad") || root->Attribute("id-odb") != context.IdOdb ||
        root->Attribute("id-nad") != context.IdNad)
        return {31, "Niezgodny nadawca lub odbiorca komunikatu."};

    for (XmlElement element : root->children) {
        if (!element.HasAttribute("id-zest-swiad"))
            return {22, "Format xml-a niezgodny z komunikatem JGP_WEJ."};
        // The stored input always carries version 1; the real number travels separately in
        // `version`.
        element.SetAttribute("nr-wersji", "1");
        const QString xml = WriteXml(element);
        const QString installation =
            element.HasAttribute("id-inst") ? element.Attribute("id-inst") : context.IdInstNad;
        const int setId = element.Attribute("id-zest-swiad").toInt();

        const auto row = db::FirstRow(R"sql(
            SELECT z.nr_wersji, z.wersja_komunikatu, wej.xml, wyj.xml FROM jgp_zestaw z
              LEFT JOIN jgp_xml wej ON wej.id = z.xml_wej LEFT JOIN jgp_xml wyj ON wyj.id = z.xml_wyj
             WHERE z.id_inst = :0 AND z.id_opi = :1)sql",
                                      installation, setId);
        // Repeating the same input counts as unchanged only if its last output had no problem and
        // the message version is still the same; otherwise the set is registered again.
        const bool unchanged = row && SameSetXml((*row)[2].AsString(), xml) && !HasProblem((*row)[3].AsString()) &&
                               (*row)[1].AsString() == GetMessageVersion();
        const int version = row ? (*row)[0].AsInt() + 1 : 1;
        QString phase0;
        // Runs before this set is written, so a failed rule leaves its row alone, but it also ends
        // the request and the remaining sets are not processed.
        if (JgpResult checked = GeneratePhase0(xml, phase0, version); !checked.Ok())
            return checked;
        RegisterAndGroup(installation, setId, xml, phase0, version, registered, unchanged, firstOption,
                         secondOption);
    }
    return {};
}
