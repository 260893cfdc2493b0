// Which grouper version applies, and the specialties whose stays the grouping leaves out.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace TJGPAnalizaXML {

/// A row of jgp_gruper_wersja.
struct GrouperVersion {
    int id = -1;
    QString name;
    int algorithm = 0;
};

/// By name (the newest of that name) when one is given, else the newest of `type` ("SZP", "REH", "AOS") valid on
/// `date`.
std::optional<GrouperVersion> ChooseVersion(const QString& name, QDate date, const QString& type);

/// False when the specialty (or the service of that specialty) is left out of the grouping in that version.
bool StayNotExcluded(QDate date, const QString& specialty, const QString& service, const QString& version);
/// The diagnoses that leave a stay of the specialty out, as "^A01^B02^"; "^" when there are none.
QString ExclusionDiagnoses(const QString& specialty, const QString& version, QDate date, const QString& service);

} // namespace TJGPAnalizaXML
