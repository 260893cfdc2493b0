// The parts of the visit form that live in files of their own, and what the form lends them.
#include "settlement/forms/visit/pages/visit_pages_parts.h"
#include "settlement/forms/visit/visit_form.h"

std::vector<std::unique_ptr<VisitFormPart>> VisitFormParts(TfRozlUzupelnianieSwiadczen& form)
{
    std::vector<std::unique_ptr<VisitFormPart>> parts;
    // One line for each part, in the order of its place: parts.push_back(std::make_unique<Part>(form));
    AddVisitPageParts(form, parts);
    return parts;
}

FormQuery VisitFormPart::Query(Dataset& detail, const QString& sql)
{
    return form_.Query(detail, sql);
}

::Field& VisitFormPart::Input(const QString& name)
{
    return form_.Input(name);
}

const std::vector<VisitCompletion::TWizyta>& VisitFormPart::Visits() const
{
    return form_.visitsToSave_;
}

bool VisitFormPart::IsBulk() const
{
    return form_.IsBulk();
}

int VisitFormPart::PatientId() const
{
    return form_.patient_.AsInt();
}

QString VisitFormPart::DataKind() const
{
    return form_.dataKind_;
}

bool VisitFormPart::IsRealisation() const
{
    return form_.IsRealisation();
}

bool VisitFormPart::IsOpenToEdit() const
{
    return form_.PagesOpen();
}

void VisitFormPart::MarkChanged()
{
    form_.MarkChanged();
}

void VisitFormPart::Refuse(bool wrong, const QString& control, const QString& message)
{
    form_.Refuse(wrong, control, message);
}
