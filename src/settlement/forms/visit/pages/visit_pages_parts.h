// The visit form's parts of the procedures, POZ and ambulance pages and of the templates.
#pragma once

#include "settlement/forms/visit/pages/visit_pages.h"
#include "settlement/forms/visit/visit_form_part.h"

#include <memory>
#include <vector>

void AddVisitPageParts(TfRozlUzupelnianieSwiadczen& form, std::vector<std::unique_ptr<VisitFormPart>>& parts);
