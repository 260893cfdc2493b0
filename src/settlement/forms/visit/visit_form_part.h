// A part of the visit form written in a file of its own: a page or a panel with its data. The form builds it with its
// own layout, opens, validates, saves and clears it with the visit, and hands its selection on. A new part is a class
// derived from VisitFormPart and one line in visit_form_parts.cpp.
#pragma once

#include "core/structured_data.h"
#include "forms/base/form_query.h"
#include "platform/ui/element.h"
#include "settlement/logic/visits/visit_writes.h"

#include <QStringList>

#include <memory>
#include <vector>

class TfRozlUzupelnianieSwiadczen;

class VisitFormPart {
public:
    /// Where the part's layout goes.
    enum class Place {
        /// A panel above the coupon, such as the visit's templates.
        AbovePanel,
        /// A page of the realisation beside "1.1. Dane podstawowe": POZ, medical rescue...
        RealisationPage,
        /// A page below the visit's basic data, before "2. Rozpoznania": procedures...
        BasicDataPage,
        /// A page of the form after "&4.  Dane techniczne".
        FormPage,
    };

    explicit VisitFormPart(TfRozlUzupelnianieSwiadczen& form) : form_(form) {}
    virtual ~VisitFormPart() = default;
    VisitFormPart(const VisitFormPart&) = delete;
    VisitFormPart& operator=(const VisitFormPart&) = delete;

    virtual Place Where() const = 0;
    /// In the form's Build, before any layout: the part's queries (Detail below).
    virtual void Build() {}
    /// The caption of a page; a panel has none.
    virtual QString Title() const { return {}; }
    /// The content of the page, or the panel.
    virtual ui::Element Layout() = 0;
    /// The visit has been read or a new one started.
    virtual void Opened() {}
    /// A value of the visit that others follow was changed: "dt_od", "dt_opi_do", "idk_jos", "r_wizyty",
    /// "tryb_przyj_skier", or "data_wizyty", the day that the desk gives new visits.
    virtual void FieldChanged(const QString& /*field*/) {}
    /// In the form's validation: Refuse and Require of the form, through the helpers below.
    virtual void Validate() {}
    /// In the save's transaction, once the visits of `Visits()` exist and before the form's datasets are written.
    virtual void Save() {}
    /// The form is cleared for the next coupon, or its changes were cancelled.
    virtual void Cleared() {}
    /// F7 (a new row) and Shift+F8 (delete the row) on the realisation page: the part whose rows are there does it and
    /// says so.
    virtual bool AddRow() { return false; }
    virtual bool DeleteRow() { return false; }
    /// The lines that a coupon printed for the visit says of the part's data, before those of the positions.
    virtual void AddPrintedLines(QStringList& /*lines*/) {}
    /// What the part hands to the screens started from the form.
    virtual void AddSelection(TStructuredData& /*selection*/) {}

protected:
    TfRozlUzupelnianieSwiadczen& Form() const { return form_; }
    /// A dataset opened, saved and cancelled with the visit; its changes are the form's.
    FormQuery Query(Dataset& detail, const QString& sql);
    /// A value of the form that belongs to no table.
    ::Field& Input(const QString& name);
    /// The visits that the save writes: one, or those of a bulk save. Their ids are known in Save.
    const std::vector<VisitCompletion::TWizyta>& Visits() const;
    bool IsBulk() const;
    int PatientId() const;
    /// "R" prescription, "Z" referral, anything else a realisation.
    QString DataKind() const;
    bool IsRealisation() const;
    /// The pages may be edited: the coupon was accepted (or the visit has none yet) and the visit is not withdrawn.
    bool IsOpenToEdit() const;
    /// Something the part keeps outside the form's datasets was changed: the form then has changes to save.
    void MarkChanged();
    void Refuse(bool wrong, const QString& control, const QString& message);

private:
    TfRozlUzupelnianieSwiadczen& form_;
};

/// The parts of the form, in the order of their places.
std::vector<std::unique_ptr<VisitFormPart>> VisitFormParts(TfRozlUzupelnianieSwiadczen& form);
