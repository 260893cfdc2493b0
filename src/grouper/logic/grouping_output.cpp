/*
 * Merges the payer's answer into a set and writes the set out as the XML that is stored as its
 * grouping output. ApplyPayerAnswer has to run before WriteGroupingOutput, because the merge
 * replaces candidates and confirms settled groups, and the writer decides by those marks what to
 * write and what to leave out. Attributes are collected in the writer before the StartElement they
 * belong to, so each element starts by clearing those of the one before.
 */
#include "grouper/logic/grouping_output.h"

#include "data/db.h"
#include "grouper/logic/xml_texts.h"
#include "platform/xml/xml_writer.h"

namespace {

void WriteAdditionalCatalogues(const TJGP_Jgp& group, TSAXXMLWriter& writer)
{
    for (const TJGP_KatalogDod& catalogue : group.KatalogiDodatkowe) {
        // Clearing inside the loop keeps a value of the previous catalogue from reaching an entry
        // whose own value is empty.
        writer.ClearAttributes();
        writer.AddAttributeIfSet("katalog", catalogue.Katalog);
        writer.AddAttributeIfSet("kod-jedn", catalogue.KodJedn);
        writer.StartElement("katalog-dodatkowy");
        writer.EndElement("katalog-dodatkowy");
    }
}

void WriteProblem(TSAXXMLWriter& writer, const char* grouper, const JgpProblem& problem)
{
    writer.ClearAttributes();
    writer.AddAttribute("gruper", grouper);
    writer.AddAttributeIfSet("waga", problem.waga);
    writer.AddAttributeIfSet("kod", problem.kod);
    // The stored description is cut to 250 characters; the progress report receives the full text.
    writer.AddAttributeIfSet("opis", problem.opis.left(250));
    writer.StartElement("problem");
    writer.EndElement("problem");
}

void Report(const JgpProgress& progress, const QString& text)
{
    // The callback is optional, and calling an empty one would raise.
    if (progress)
        progress(JgpReport::Information, text, 0);
}

} // namespace

JgpProblem TJGPAnalizaXML::ApplyPayerAnswer(const QString& answer, TJGP_Zestaw& set)
{
    JgpProblem problem;
    const auto root = ParseOrNothing(answer);
    // An unreadable answer, a foreign root or a root without children leaves the set untouched and
    // reports no problem.
    if (!root || root->name != "zestaw-swiadczen" || root->children.empty())
        return problem;
    // The first child alone decides how the answer is read: a problem ends the reading,
    // `dane-zestawu` supplies the groups, and anything else is ignored.
    const XmlElement& first = root->children[0];
    if (first.name == "problem") {
        problem = {first.Attribute("waga"), first.Attribute("kod"), first.Attribute("opis")};
        return problem;
    }
    if (first.name != "dane-zestawu")
        return problem;
    for (const XmlElement& element : first.children) {
        if (element.name != "swiadczenie")
            continue;
        // The pointer stays valid through the inner loop, since merging grows the service's own
        // `Grupy` and not `Swiadczenia`. A service that the set does not know is skipped, and
        // among equal ids the last one is taken.
        TJGP_Swiadczenie* service = nullptr;
        for (TJGP_Swiadczenie& candidate : set.Swiadczenia)
            if (candidate.IdSwiad == element.Attribute("id-swiad"))
                service = &candidate;
        if (!service)
            continue;
        for (const XmlElement& payer : element.children) {
            if (payer.name != "jgp")
                continue;
            // Catalogue "1a" makes WriteJgpElement write this group as `jgp`, and status "+" marks
            // it as the payer's, which the product chooser shows as NFZ. A missing additional
            // tariff becomes "0".
            TJGP_Jgp group{.NrWersjiGrupera = payer.Attribute("nr-wersji-grupera"),
                           .KodGrupy = payer.Attribute("kod-grupy"),
                           .ProdJedn = payer.Attribute("prod-jedn"),
                           .Taryfa = payer.Attribute("taryfa"),
                           .TaryfaDod = payer.HasAttribute("taryfa-dod") ? payer.Attribute("taryfa-dod") : "0",
                           .Uwagi = payer.Attribute("uwagi"),
                           .Katalog = "1a",
                           .Status = "+"};
            set.AddPayerGroup(*service, std::move(group));
        }
    }
    return problem;
}

void TJGPAnalizaXML::WriteJgpElement(const TJGP_Jgp& group, TSAXXMLWriter& writer)
{
    writer.ClearAttributes();
    // Rejection is tested before the catalogue, so a rejected group becomes `jgp-neg` whatever its
    // catalogue. It carries only the local version number, together with the conditions attached
    // to it.
    if (group.Negatywna) {
        writer.AddAttribute("nr-wersji-grupera-lokalny", group.NrWersjiGruperaLokalny);
        writer.AddAttribute("typ-grupera", group.TypGrupera);
        writer.AddAttribute("kod-grupy", group.KodGrupy);
        writer.AddAttribute("typ-elem-kier", group.TypElemKier);
        writer.AddAttribute("prod-jedn", group.ProdJedn);
        writer.AddAttribute("taryfa", group.Taryfa);
        writer.AddAttribute("taryfa-dod", group.TaryfaDod);
        writer.AddAttributeIfSet("status-jgp", group.StatusJgp);
        writer.StartElement("jgp-neg");
        for (const TJGP_Warunek& condition : group.Warunki) {
            writer.ClearAttributes();
            writer.AddAttributeIfSet("typ", condition.Typ);
            writer.AddAttributeIfSet("opis", condition.Opis);
            writer.AddAttributeIfSet("kod", condition.Kod);
            writer.AddAttributeIfSet("ogr1", condition.Ogr1);
            writer.AddAttributeIfSet("ogr2", condition.Ogr2);
            // The list's code stands on the condition and is repeated on each entry below, where
            // the entry's text goes into `opis`.
            if (condition.Lista)
                writer.AddAttribute("lista", condition.Lista->Kod);
            writer.StartElement("warunki");
            if (condition.Lista)
                for (const QString& entry : condition.Lista->Pozycje) {
                    writer.ClearAttributes();
                    writer.AddAttributeIfSet("kod", condition.Lista->Kod);
                    writer.AddAttributeIfSet("opis", entry);
                    writer.StartElement("lista");
                    writer.EndElement("lista");
                }
            writer.EndElement("warunki");
        }
        writer.EndElement("jgp-neg");
        return;
    }
    // Catalogue "1a" is enough by itself, while "1r" and "1s" count as groups only together with
    // their grouper type. For example, "1r" with "REH" becomes `jgp`, but "1r" with an empty type
    // becomes `swiadcz-wyk`.
    const bool isGroup = group.Katalog == "1a" || (group.Katalog == "1r" && group.TypGrupera == "REH") ||
                         (group.Katalog == "1s" && group.TypGrupera == "AOS");
    if (!isGroup) {
        // This form has no version, group code or tariff, only the product, its multiplicity,
        // weight and status.
        writer.AddAttributeIfSet("katalog", group.Katalog);
        writer.AddAttributeIfSet("prod-jedn", group.ProdJedn);
        writer.AddAttributeIfSet("krotnosc", group.Krotnosc);
        writer.AddAttributeIfSet("waga", group.Waga);
        writer.AddAttributeIfSet("status-jgp", group.StatusJgp);
        writer.StartElement("swiadcz-wyk");
        WriteAdditionalCatalogues(group, writer);
        writer.EndElement("swiadcz-wyk");
        return;
    }
    writer.AddAttribute("nr-wersji-grupera", group.NrWersjiGrupera);
    writer.AddAttributeIfSet("nr-wersji-grupera-lokalny", group.NrWersjiGruperaLokalny);
    writer.AddAttribute("kod-grupy", group.KodGrupy);
    writer.AddAttribute("typ-elem-kier", group.TypElemKier);
    writer.AddAttribute("prod-jedn", group.ProdJedn);
    writer.AddAttribute("taryfa", group.Taryfa);
    writer.AddAttributeIfSet("taryfa-dod", group.TaryfaDod);
    writer.AddAttributeIfSet("uwagi", group.Uwagi.left(500));
    writer.AddAttribute("katalog", group.Katalog);
    writer.AddAttribute("typ-grupera", group.TypGrupera);
    writer.AddAttributeIfSet("wybrana", group.Wybrana);
    writer.AddAttribute("status", group.Status);
    writer.AddAttributeIfSet("status-lokalny", group.StatusLokalny);
    writer.AddAttributeIfSet("waga", group.Waga);
    writer.AddAttributeIfSet("status-jgp", group.StatusJgp);
    writer.AddAttributeIfSet("krotnosc", group.Krotnosc);
    writer.StartElement("jgp");
    // The call clears the writer's attributes, so it must come after the StartElement that uses
    // those of the group.
    WriteAdditionalCatalogues(group, writer);
    writer.EndElement("jgp");
}

// The set is not const because settled groups get their code, list type and statuses filled in
// while they are written. `localError` is taken by value because a missing local result can
// replace it below.
QString TJGPAnalizaXML::WriteGroupingOutput(bool answerGiven, TJGP_Zestaw& set, const JgpProblem& payer,
                                            QString localError, const JgpProgress& progress)
{
    TSAXXMLWriter writer;
    writer.Open({}, TSAXXMLWriter::Declaration::Omit);
    // These attributes are given before StartDocument, so they belong to the root element.
    writer.AddAttributeIfSet("id-inst", set.IdInst);
    writer.AddAttributeIfSet("id-zest-swiad", set.IdZestSwiad);
    writer.AddAttribute("nr-wersji", QString::number(set.NrWersji));
    writer.AddAttribute("lb-osobodni", QString::number(set.LbOsobodni));
    writer.StartDocument("zestaw-swiadczen");

    bool localFound = false;
    // The group data is left out only when both groupers failed. If just one failed, the groups of
    // the other are still written, followed by the problem.
    if (payer.opis.isEmpty() || localError.isEmpty()) {
        writer.ClearAttributes();
        writer.StartElement("dane-zestawu");
        for (TJGP_Swiadczenie& service : set.Swiadczenia) {
            writer.ClearAttributes();
            writer.AddAttribute("id-swiad", service.IdSwiad);
            writer.StartElement("swiadczenie");
            for (const TJGP_Jgp& group : service.Grupy)
                if (!group.Negatywna) {
                    // A group that only the payer found has no local version and so does not count
                    // as a local result, though it is written all the same.
                    localFound = localFound || !group.NrWersjiGruperaLokalny.isEmpty();
                    WriteJgpElement(group, writer);
                }
            // Writes the settled "1a" groups that the payer did not confirm; a confirmed one
            // already stands among the candidates through AddPayerGroup. In the query, IS NOT
            // DISTINCT FROM gives false for a version missing from the left join, where a plain
            // comparison would give null, and PostgreSQL sorts nulls first in descending order,
            // ahead of the exact match.
            for (TJGP_Jgp& group : service.GrupyWykonane) {
                if (group.Katalog != "1a" || group.Potwierdzona)
                    continue;
                // The group's own version first, then the newest that lists the product.
                group.KodGrupy = db::Scalar<QString>(R"sql(
                    SELECT k.kod_jgp FROM jgp_pp_katalog k LEFT JOIN jgp_gruper_wersja g ON g.id_gruper = k.id_gruper
                     WHERE k.kod_produktu = :0
                     ORDER BY g.wersja IS NOT DISTINCT FROM :1 DESC, k.id_gruper DESC LIMIT 1)sql",
                                                     group.ProdJedn, group.NrWersjiGrupera);
                // Uses the group code found just above, so the order of the two queries matters.
                // Here the group's own version has to match; there is no fall-back to another one.
                group.TypElemKier = db::Scalar<QString>(R"sql(
                    SELECT p.typ_listy FROM jgp_param_jgp p JOIN jgp_gruper_wersja g ON g.id_gruper = p.id_gruper
                     WHERE g.wersja = :0 AND p.kod_jgp = :1 LIMIT 1)sql",
                                                        group.NrWersjiGrupera, group.KodGrupy);
                group.StatusLokalny = "-";
                // The payer's status turns negative only when the payer has answered; until then
                // the group keeps the status it had.
                if (answerGiven)
                    group.Status = "-";
                WriteJgpElement(group, writer);
            }
            // Settled entries of the other catalogues are written whether confirmed or not.
            for (const TJGP_Jgp& group : service.GrupyWykonane)
                if (group.Katalog != "1a")
                    WriteJgpElement(group, writer);
            for (const TJGP_Jgp& group : service.Grupy)
                if (group.Negatywna)
                    WriteJgpElement(group, writer);
            writer.EndElement("swiadczenie");
        }
        writer.EndElement("dane-zestawu");
    }

    // A payer's problem is recognised by its description alone; a weight or code without one
    // writes nothing.
    if (!payer.opis.isEmpty()) {
        WriteProblem(writer, "N", payer);
        Report(progress, "Wystąpił błąd (gruper NFZ) dla wizyty, id zest. swiad.: " + set.IdZestSwiad + "\r\n" +
                             payer.opis + "\r\n");
    }
    // An engine that ran without error but left no candidate with a local version is reported as a
    // problem too. This is decided after the data block, because `localFound` is set while the
    // groups are written.
    if (localError.isEmpty() && !localFound)
        localError = "Przekazane dane statystyczne opisujące zestaw świadczeń, nie pozwoliły wyznaczyć JGP.";
    if (!localError.isEmpty()) {
        // The weight and code depend on whether local candidates were written in spite of the
        // error. When both groupers failed the data block was skipped, so `localFound` is still
        // false and the pair is "I" and "4100001".
        WriteProblem(writer, "L", {localFound ? "B" : "I", localFound ? "41" : "4100001", localError});
        Report(progress, "Wystąpił błąd (gruper lokalnY) dla wizyty, id zest. swiad.: " + set.IdZestSwiad + "\r\n" +
                             localError + "\r\n");
    }
    writer.EndDocument();
    return writer.GetXML();
}
