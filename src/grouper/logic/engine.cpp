/*
 * Hands a set to the installed grouping engine and merges the payer's groups into its candidates.
 * Without an engine the local grouping raises, while the summation is skipped silently.
 */
#include "grouper/logic/engine.h"

void TJGP_Zestaw::RunLocalGrouping()
{
    if (!Outside<JgpEngine>::IsInstalled())
        throw Error("Lokalny grouper JGP nie jest dostępny.");
    Outside<JgpEngine>::Get().RunLocalGrouping(*this);
}

bool TJGP_Zestaw::AddPayerGroup(TJGP_Swiadczenie& service, TJGP_Jgp group)
{
    bool settled = false;
    // All settled entries of the product are confirmed, which stops WriteGroupingOutput from
    // writing them a second time.
    for (TJGP_Jgp& done : service.GrupyWykonane)
        if (done.ProdJedn == group.ProdJedn) {
            done.Potwierdzona = true;
            settled = true;
        }
    if (settled)
        group.Wybrana = "T";
    group.Potwierdzona = settled;
    for (TJGP_Jgp& candidate : service.Grupy)
        if (!candidate.Negatywna && candidate.ProdJedn == group.ProdJedn) {
            // The payer's group replaces the whole candidate, so the local version and status are
            // carried over first; WriteGroupingOutput tells by that version whether the local
            // grouper found anything.
            group.NrWersjiGruperaLokalny = candidate.NrWersjiGruperaLokalny;
            group.StatusLokalny = candidate.StatusLokalny;
            candidate = std::move(group);
            return true;
        }
    service.Grupy.push_back(std::move(group));
    return true;
}

void TJGP_Zestaw::ApplySummation()
{
    if (Outside<JgpEngine>::IsInstalled())
        Outside<JgpEngine>::Get().ApplySummation(*this);
}
