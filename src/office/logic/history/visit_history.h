// The patient's medical record as one report: visits with what was found, prescribed and settled, and cancelled
// bookings, prescriptions without a visit, results and sick notes for care. Built as an XML document, which the style
// sheet of visit_history_style.cpp turns into HTML. Each section is read once for all visits.
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <bitset>
#include <utility>
#include <vector>

/// The sections of the report, in the order of its menu.
enum class HistorySection {
    PhysicalExamination,
    ChronicDiseases,
    Settlement,
    VisitData,
    DentalCharts,
    Comment,
    CancelledVisits,
    Procedures,
    Prescriptions,
    PrescriptionsWithoutVisit,
    Diagnoses,
    Referrals,
    ChronicDrugs,
    CommercialServices,
    TestResults,
    Interview,
    Recommendations,
    SickNotes,
    SickNotesForCare,
};
inline constexpr int kHistorySectionCount = 19;
using HistorySections = std::bitset<kHistorySectionCount>;

struct HistorySectionName {
    const char* code;
    const char* caption;
};
/// By section.
extern const HistorySectionName kHistorySectionNames[kHistorySectionCount];

class THistoriaWizyt {
public:
    /// With a visit: the three earlier visits in its cell, and the cell's comprehensive and prescription visits.
    explicit THistoriaWizyt(int patient, int visit = 0);
    ~THistoriaWizyt();

    void Generate();
    const QString& Html() const { return html_; }
    /// The HTML in parts that a browser takes one after another, so that the first screen shows before the rest is
    /// read: the first part, a whole document, with the first `firstItems` visits and records; then parts of about
    /// `partSize` characters, each with the head of the document, to be inserted at its end. Added together they make
    /// the same document as the whole.
    std::vector<QString> HtmlParts(int firstItems = 16, int partSize = 32'000) const;
    /// The document of the last generation.
    const QString& Xml() const { return xml_; }

    static QString StyleSheet();

    /// Invalid for no bound; the last day is included.
    QDate dateFrom, dateTo;
    /// Empty for all.
    QStringList cells;
    std::vector<int> doctors;
    bool ascending = false;
    HistorySections sections;

    bool Has(HistorySection section) const { return sections.test(static_cast<int>(section)); }

private:
    /// Parts of the document with the stamps by which they are sorted.
    using Dated = std::vector<std::pair<QString, QString>>;

    QString BuildDocument();
    void AddVisits(Dated& dated) const;
    /// The visits' valid dental charts, named by the addresses of their pictures.
    QHash<int, QString> DentalCharts(const QString& visits) const;
    /// Not beside a visit.
    void AddRecordsOutsideVisits(Dated& dated) const;

    int patient_;
    int visit_;
    QString html_;
    QString xml_;
};
