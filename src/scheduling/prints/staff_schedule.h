// The printouts of a member of the staff's schedule: the windows of a period ("Harmonogram pracy personelu") and the
// plan of visits, which puts the bookings and the free time between them into the windows. Both end before `end`.
#pragma once

#include "forms/reports/report_base.h"

#include <QDate>

class TfTerm_RapHarmonogram_T100 : public TqrRapBase {
public:
    /// The visit type may be empty; then the blocks are printed too.
    TfTerm_RapHarmonogram_T100(QString visitType, QString staff, QDate from, QDate end);

private:
    void Build(report::Document& page) override;

    QString visitType_, staff_;
    QDate from_, end_;
};

class TfTerm_RapHarmonogram_T101 : public TqrRapBase {
public:
    struct Shown {
        bool details = false;
        bool names = false;
        bool times = false;
    };

    /// A booking as the plan prints it.
    struct TRezerwacja {
        QDateTime start;
        QDateTime end;
        QString place;
        QString patient;
    };

    /// A line of the plan: a booking, or free time when the patient is empty.
    struct Line {
        QDateTime start;
        QDateTime end;
        QString place;
        QString patient;
    };

    TfTerm_RapHarmonogram_T101(Shown shown, QString visitType, QString staff, QDate from, QDate end);

    /// The bookings, each once, in the windows in the order of time, with the free time between them when times are
    /// printed. Both lists are sorted by their start.
    static std::vector<Line> AddEntryRows(const std::vector<TRezerwacja>& windows, std::vector<TRezerwacja> bookings,
                                          bool withBookings, bool withTimes);

private:
    void Build(report::Document& page) override;

    Shown shown_;
    QString visitType_, staff_;
    QDate from_, end_;
};
