// Keeps the bookable resources and the visit types in step with the registers of staff and units.
#pragma once

#include <QString>

struct StaffName {
    QString surname;
    QString firstNames;
};

struct StaffResource {
    int staffId = 0;
    int userId = 0;
    /// The staff register's code of the profession.
    QString staffKind;
    bool active = true;
    StaffName name;
};

struct VisitTypeOfUnit {
    QString unitCode;
    QString name;
    QString cellNumber;
    QString speciality;
    bool active = true;
};

namespace TPF_Rezerwacje_FunDod {

void InsertStaffResource(const StaffResource& staff, const QString& login);
/// A name that somebody has changed by hand, so that it differs from `oldName`, is kept.
void UpdateStaffResource(const StaffResource& staff, const StaffName& oldName);
/// These two mark a resource that is in use as unavailable instead.
void RemoveStaffResource(int staffId);
void DeletePlaceResource(const QString& place);

void InsertVisitType(const VisitTypeOfUnit& type);
void UpdateVisitType(const VisitTypeOfUnit& type);
/// Retires a visit type that is in use instead.
void DeleteVisitType(const QString& unitCode);

/// Raises when the resource has no user.
int GetResourceUser(const QString& resource);
/// Empty when the user has none; 0 stands for the user who is logged on.
QString GetUserResource(int userId = 0);
/// The unit of the visit type; empty, and nothing asked, for no visit type.
QString GetVisitTypeUnit(const QString& visitType);

} // namespace TPF_Rezerwacje_FunDod
