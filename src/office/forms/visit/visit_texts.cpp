// The visit's texts: standard texts, the texts of the previous visit, and visit templates.
#include "office/forms/visit/visit_form.h"

#include "office/forms/standard_texts/pickers.h"
#include "office/logic/previous_visit.h"
#include "office/logic/visit_templates.h"
#include "platform/ui/leaving.h"

void TfGabinetWizyta::PickStandardText(const QString& field, const QString& kind)
{
    // What is still being typed must reach the field first; otherwise `current` would lack it and
    // the assignment below would overwrite it.
    FlushFocusedEditor(this);
    const QString current = Field(field).AsString();
    // Editing starts only after a text has been picked, so leaving the picker without one does not
    // change the row.
    if (const auto text = TPF_Gabinet_FunDod::PickStandardText(kind)) {
        SlaveAutoEdit();
        dsetMain.Edit();
        Field(field) = current.isEmpty() ? *text : current + "\r\n" + *text;
    }
}

void TfGabinetWizyta::CopyPreviousText(const QString& field, bool interview)
{
    FlushFocusedEditor(this);
    const int visit = Field("id_opi").AsInt();
    const QString text = interview ? TPF_Gabinet_FunDod::GetPreviousVisitInterview(visit)
                                   : TPF_Gabinet_FunDod::GetPreviousVisitExamination(visit);
    // Returns before Edit(), so a previous visit without this text leaves the row untouched.
    if (text.isEmpty())
        return;
    const QString current = Field(field).AsString();
    dsetMain.Edit();
    Field(field) = current.isEmpty() ? text : current + "\r\n" + text;
}

void TfGabinetWizyta::FillTemplate(TSchematWizyty& visitTemplate)
{
    FlushFocusedEditor(this);
    visitTemplate.wywiad = Field("wywiad").AsString();
    visitTemplate.badanie_fiz = Field("badanie_fiz").AsString();
    visitTemplate.zalecenia = Field("zalecenia").AsString();
    // With no main diagnosis the template's code becomes empty, which ApplyTemplate reads as "no
    // diagnosis".
    const auto main = dsetRozpoznania.Find([](const DataRow& row) { return row["znacz_chor"] == Diagnosis::kMain; });
    visitTemplate.kod_rozp = main ? (*main)["kod_ch"].AsString() : QString();
}

void TfGabinetWizyta::ApplyTemplate(const TSchematWizyty& visitTemplate)
{
    // Only a visit that may be edited takes a template: a closed one or another doctor's keeps what it has.
    if (!CanEdit())
        return;
    FlushFocusedEditor(this);
    // Decides what an empty template value does: when true it clears the field or the diagnoses,
    // when false they keep what they have.
    const bool empties = visitTemplate.czy_uwzgledniac_puste;
    dsetMain.Edit();
    const std::pair<const char*, const QString*> texts[] = {{"wywiad", &visitTemplate.wywiad},
                                                            {"badanie_fiz", &visitTemplate.badanie_fiz},
                                                            {"zalecenia", &visitTemplate.zalecenia}};
    for (const auto& [field, value] : texts)
        if (!value->isEmpty() || empties)
            Field(field) = *value;
    dsetMain.Post();
    if (!visitTemplate.kod_rozp.isEmpty() || empties) {
        // The template's diagnosis replaces the whole list. The flag keeps the deletions from
        // posting KeepOneMain for rows that are going away, and it is lowered before the new code
        // is added so that changes to that row are handled as usual.
        walking_ = true;
        dsetRozpoznania.DeleteAll();
        walking_ = false;
        if (!visitTemplate.kod_rozp.isEmpty())
            AddDiagnosisByCode(visitTemplate.kod_rozp);
    }
}
