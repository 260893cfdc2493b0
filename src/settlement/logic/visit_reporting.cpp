/*
 * Sorts a visit's diagnoses into the fixed places of TRozpoznania, checks how many of its
 * positions carry a type of advice, and archives positions. Diagnoses go through Take row by row,
 * and Finish has to follow the last row, because only then is it known whether a main diagnosis
 * came.
 */
#include "settlement/logic/visit_reporting.h"

#include "core/message_box.h"
#include "data/db.h"

namespace {

/// A numbered diagnosis has its own place; another additional one takes the first that is free.
QString* PlaceOf(TRozpoznania& diagnoses, const QString& role)
{
    const std::pair<const char*, QString*> additional[] = {
        {"WS1", &diagnoses.RozpDod1}, {"WS2", &diagnoses.RozpDod2}, {"WS3", &diagnoses.RozpDod3}};
    // With RozpDod1 filled, a DOD diagnosis goes to RozpDod2; with all three filled it gets no
    // place and Take drops it.
    for (const auto& [numbered, place] : additional)
        if (role == numbered || (role == u"DOD" && place->isEmpty()))
            return place;
    return role == u"ZAS" ? &diagnoses.RozpGlowne : nullptr;
}

} // namespace

TRozpoznania TRozpoznania::LoadForVisit(int visit)
{
    TRozpoznania diagnoses;
    for (const db::Row& row :
         db::Rows(R"sql(SELECT kod_ch, id_elecz, znacz_chor FROM chor_rozp WHERE id_opi = :0)sql", visit))
        diagnoses.Take(row["kod_ch"].AsString(), row["id_elecz"].AsString(), row["znacz_chor"].AsString());
    diagnoses.Finish();
    return diagnoses;
}

void TRozpoznania::Take(const QString& code, const QString& kind, const QString& role)
{
    // Of the ROSKI rows only the main one is kept; the other places take ROKON rows alone.
    if (kind == u"ROSKI" && role == u"ZAS")
        RozpSkier = code;
    else if (QString* place = PlaceOf(*this, role); place && kind == u"ROKON")
        *place = code;
}

void TRozpoznania::Finish()
{
    if (RozpGlowne.isEmpty())
        RozpGlowne = RozpSkier;
}

namespace TRNFun {

QString CheckAdviceType(int visit, Asking asking)
{
    const int typed = db::Scalar<int>(R"sql(
        SELECT count(*) FROM ps_rozliczenia r
          JOIN ps_sl_prod_jedn sl ON sl.kod_jedn = r.kod_jedn AND sl.rok = extract(year FROM r.data_od)
         WHERE r.id_opi = :0 AND r.czy_usuniete = '0' AND sl.typ_porady IS NOT NULL)sql",
                                      visit);
    const QString objection = "Do wizyty przypisanych jest kilka świadczeń z wypełnionym typem porady.";
    // The question appears only for two or more such positions, and a refusal returns the same
    // objection as not asking.
    if (typed <= 1 ||
        (asking == Asking::Yes && TMessageBox::Question(objection + " Czy mimo to zatwierdzić dane? ", "Uwaga")))
        return {};
    return objection;
}

void ArchiveSettlementPosition(int position)
{
    // SELECT * relies on both tables having matching columns in the same order.
    db::Execute(R"sql(
        INSERT INTO ps_rozliczenia_arch SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0
        ON CONFLICT (id_rozliczenia, nr_wersji) DO NOTHING)sql",
                position);
}

} // namespace TRNFun
