// What the payer is told about a visit, and the archive of what it was told.
#pragma once

#include <QString>

/// A visit's diagnoses in the places that the payer's messages have for them.
struct TRozpoznania {
    /// The referral's when the visit has none of its own.
    QString RozpGlowne;
    QString RozpDod1;
    QString RozpDod2;
    QString RozpDod3;
    QString RozpSkier;

    static TRozpoznania LoadForVisit(int visit);
    /// For diagnoses read with those of other visits: each row of chor_rozp, then Finish.
    void Take(const QString& code, const QString& kind, const QString& role);
    void Finish();
};

namespace TRNFun {

enum class Asking { No, Yes };

/// At most one of a visit's positions may carry a type of advice. Gives the objection, or an empty text when there is
/// none or the user, being asked, accepts the visit all the same.
QString CheckAdviceType(int visit, Asking asking);

/// Copies the position's present version into the archive, unless it is there.
void ArchiveSettlementPosition(int position);

} // namespace TRNFun
