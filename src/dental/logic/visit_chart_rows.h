// The rows that the dental chart of a visit keeps: the chart's headers, elements and placed symbols, and what the
// symbols brought with them (performed procedures, settlement positions, procedures, commercial services). The chart
// form keeps them in an object of its own and saves them when it is accepted; a form that saves the visit may keep
// them instead, hand them to the chart, and save them with the visit.
#pragma once

#include "platform/dataset/dataset.h"

#include <array>
#include <functional>

class VisitChartRows {
public:
    VisitChartRows();
    ~VisitChartRows();
    VisitChartRows(const VisitChartRows&) = delete;
    VisitChartRows& operator=(const VisitChartRows&) = delete;

    /// The rows whose seven datasets these are, in the order of All(); none when they are not all of one.
    static VisitChartRows* Of(const std::array<Dataset*, 7>& datasets);

    /// The visit's own chart versions and the patient's newest chart, which may come from an earlier visit.
    Dataset headers{"DS_DIAGRAM"};
    /// The elements of those charts.
    Dataset elements{"DS_DIAGELEM"};
    /// Every symbol of every valid chart of the patient, with its surfaces ("M;O"), its places ("_36;37") and the
    /// visit and chart it was placed in.
    Dataset symbols{"DS_DIAGELEMSKL"};
    /// The visit's performed procedures.
    Dataset performed{"DS_USLUGI"};
    /// The visit's settlement positions that performed procedures point to.
    Dataset positions{"DS_ROZL"};
    Dataset procedures{"DS_PROC"};
    /// The visit's commercial services, with whether each has a payment or a bill.
    Dataset services{"DS_USLUGI_KOMER"};

    /// In the order in which they are saved.
    std::array<Dataset*, 7> All();

    /// Reads them for a visit of a patient; without a visit (one still being entered) only the patient's charts.
    void Open(const Variant& patient, const Variant& visit);
    /// Whether they are open for that patient and visit; a visit still being entered is blank.
    bool IsOpenFor(const Variant& patient, const Variant& visit) const;
    bool IsModified();
    /// Writes the changes, inside the caller's transaction. Rows read without a visit go into `visit`, the one that the
    /// caller's save has just made; rolled back, they are without it again.
    void Apply(const Variant& visit = {});
    void CancelUpdates();

    /// For the form that keeps these rows: the chart was accepted with changes that wait for that form's save.
    std::function<void()> onAccepted;

private:
    Variant patient_;
    Variant visit_;
};
