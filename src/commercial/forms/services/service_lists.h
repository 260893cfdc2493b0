// The two lists of services that the settlement and the registration of a visit both show.
#pragma once

#include "commercial/logic/chosen_service.h"
#include "forms/base/form_query.h"
#include "platform/ui/element.h"

class DataGrid;

/// The rows of opieka_wyk_uslugi of one visit, with their grid and the rules of price and discount. A detail of its
/// form: `Query(services, services.Sql()).Link("idopi", "id_opi", "id_opi")`.
///
/// A new row holds the negated service id as its key until it is stored, which draws the real one. Storing refuses a
/// row that another desk has settled meanwhile. Beside the table's columns there are kod, nazwa, czy_platna_z_gory,
/// czy_wymaga_skier, czy_platnosc (settled), czy_rabat_kwotowy, rabat_wartosc, sum_oplata_pac and sum_oplata_kontr.
class VisitServices : public Detail {
public:
    VisitServices();
    static QString Sql();

    ui::Element Grid();
    void FocusColumn(const QString& field);

    /// The current row is paid or billed, and so can no longer be changed.
    bool IsSettled() const;
    bool HasSettled(int serviceId);
    /// Appends one unit of the service, in place of a row that it already has.
    void Put(const TWybranaUsluga& service);
    /// Asks first.
    void DeleteCurrent();
    /// Refuses a price or a discount of the current row that is not allowed; for the form's Validate.
    void ValidateServiceRow();

private:
    void Recompute();
    void BeforeStoring(RowUpdate& update);

    DataGrid* grid_ = nullptr;
};

/// What a patient has not paid for, in all visits: `Query(unpaid, unpaid.Sql()).Link("idpac", "id_pac")`.
class UnpaidServices : public Detail {
public:
    UnpaidServices();
    static QString Sql();

    /// "Zaległe płatności": it unfolds whenever the list is opened with rows, and folds when it has none.
    ui::Element Panel();

private:
    bool unfolded_ = false;
};

/// Tells the user and returns false when the service comes from a closed contract that does not list the patient.
bool CheckBeneficiary(const TWybranaUsluga& service, int patientId);
