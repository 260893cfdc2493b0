// The hospital statistical card: every hospital stay discharged within a reporting period, in one XML message of the
// health ministry's format for its public-health statistics (type SZP11, version 1.03).
#pragma once

#include "platform/values/error.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace TPF_RozlNfz_FunDod {

/// A reporting period: "A01" to "A24" half-months, "M01" to "M12" months, "Q1" to "Q4" quarters, "R" the year.
struct StatCardPeriod {
    /// "P", "M", "K" or "R".
    QString type;
    /// The code without its letter; kept even when out of range.
    int number = 0;
    QDate first;
    QDate last;
};

/// Nothing for an unknown code, a number out of its range or a year outside 1 to 9999.
std::optional<StatCardPeriod> StatCardPeriodOf(int year, const QString& code);

/// "0" for 9 characters, "2" for 11, "1" for 12, else "9".
QString RegonKind(const QString& regon);

/// The file of the report date in `folder` (ending in a separator), the first name not taken: the provider's code and
/// the installation's with characters that no file name takes replaced by "-".
QString StatCardFileName(const QString& folder, const QDate& reportDate);

struct StatCardRequest {
    QString fileName;
    int year = 0;
    StatCardPeriod period;
    QString senderRegon;
    QString receiverRegon;
    /// Every general book when not given.
    std::optional<QString> book;
};

/// Gets the stays written and their number; false stops the export with the silent Abort.
using StatCardProgress = std::function<bool(int written, int total)>;

/// Writes the message and returns how many stays it holds. The file is written under a temporary name and takes its
/// own only when it is complete; a failure or a stop leaves no file. A failure to write raises StatCardFileError.
int ExportStatCard(const StatCardRequest& request, const StatCardProgress& progress);

class StatCardFileError : public Error {
public:
    using Error::Error;
};

} // namespace TPF_RozlNfz_FunDod
