// Whose schedule a printout shows.
#pragma once

#include <QString>

/// A staff member or a place is given; any code may be empty.
struct ScheduleScope {
    QString staff = {};
    QString place = {};
    /// ter_r_wydarz.id_r_wyd
    QString cell = {};

    bool IsOfStaff() const { return !staff.isEmpty(); }
    /// "Osoba:" or "Miejsce:"
    QString OwnerLabel() const { return IsOfStaff() ? "Osoba:" : "Miejsce:"; }
    /// "code - name"
    QString OwnerText() const;
    /// A person's schedule tells the place of each row, and a place's the person.
    QString CounterpartTitle() const { return IsOfStaff() ? "Miejsce" : "Osoba"; }
    const char* CounterpartField() const { return IsOfStaff() ? "idk_zas_miejsca" : "idk_zas"; }
    QString CellName() const;
};
