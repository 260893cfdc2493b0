// The pages take their places on the visit form as its parts: the templates above the coupon, the procedures below
// the basic data, the POZ and ambulance pages beside it. One object holds their data; the first part answers for all
// of them to the form.
#include "settlement/forms/visit/pages/visit_pages_parts.h"

#include "settlement/forms/visit/visit_form.h"

namespace {

// Lets several places on the form share one VisitPages. Calls that must happen once for the whole
// object are forwarded only by the part whose answers_ is set; otherwise Build would add the
// queries and actions and wrap the insert handler once per part.
class VisitPagesPart : public VisitFormPart {
public:
    using Content = std::function<ui::Element(VisitPages&)>;

    VisitPagesPart(TfRozlUzupelnianieSwiadczen& form, std::shared_ptr<VisitPages> pages, Place place, QString title,
                   Content content, bool answers)
        : VisitFormPart(form),
          pages_(std::move(pages)),
          place_(place),
          title_(std::move(title)),
          content_(std::move(content)),
          answers_(answers)
    {
    }

    // Constant for the part but not for the pages: callers get an object that they may change.
    VisitPages& Pages() const { return *pages_; }

    Place Where() const override { return place_; }
    QString Title() const override { return title_; }
    // Not tied to answers_, because each part lays out its own content.
    ui::Element Layout() override { return content_(*pages_); }
    void Build() override
    {
        if (answers_)
            pages_->Build();
    }
    void Opened() override
    {
        if (answers_)
            pages_->ShowVisitTemplates();
    }
    void FieldChanged(const QString& field) override
    {
        if (answers_)
            pages_->FieldChanged(field);
    }
    void Validate() override
    {
        if (answers_)
            pages_->Validate();
    }
    void Save() override
    {
        // Runs before the details are written, within the save's transaction.
        if (answers_)
            pages_->BeforeDetailsSaved();
    }
    void AddSelection(TStructuredData& selection) override
    {
        if (answers_)
            pages_->AddSelection(selection);
    }
    /// F7 and Shift+F8 on the realisation page work on its procedures.
    bool AddRow() override
    {
        // Decided by place and not by answers_, since the part holding the procedures is not the
        // one that answers. False means that the part did not handle the call.
        if (place_ != Place::BasicDataPage)
            return false;
        pages_->AddProcedures();
        return true;
    }
    bool DeleteRow() override
    {
        if (place_ != Place::BasicDataPage)
            return false;
        pages_->DeleteProcedure();
        // True even if the list was empty or the user declined the deletion: the call was still
        // handled here.
        return true;
    }

private:
    std::shared_ptr<VisitPages> pages_;
    Place place_;
    QString title_;
    Content content_;
    bool answers_;
};

} // namespace

void AddVisitPageParts(TfRozlUzupelnianieSwiadczen& form, std::vector<std::unique_ptr<VisitFormPart>>& parts)
{
    using Place = VisitFormPart::Place;
    // Each part holds a share, so the object lives until the last part is gone. It keeps a plain
    // reference to the form, which must outlive the parts.
    auto pages = std::make_shared<VisitPages>(form);
    const auto add = [&](Place place, const char* title, VisitPagesPart::Content content, bool answers = false) {
        parts.push_back(std::make_unique<VisitPagesPart>(form, pages, place, title, std::move(content), answers));
    };
    // The only part added with answers set; exactly one must have it.
    add(Place::AbovePanel, "", [](VisitPages& shown) { return shown.TemplatePanel(); }, true);
    add(Place::BasicDataPage, "1. Procedury", [](VisitPages& shown) { return shown.ProceduresPanel(); });
    add(Place::RealisationPage, "1.2. POZ", [](VisitPages& shown) { return shown.PozPage(); });
    add(Place::RealisationPage, "1.3. Ratownictwo medyczne", [](VisitPages& shown) { return shown.AmbulancePage(); });
}

// Any matching part will do, since they share the same pages. The cast passes over parts of other
// kinds, and the error is raised if AddVisitPageParts has not filled the list.
VisitPages& TfRozlUzupelnianieSwiadczen::Pages()
{
    for (const std::unique_ptr<VisitFormPart>& part : parts_)
        if (const auto* pages = dynamic_cast<const VisitPagesPart*>(part.get()))
            return pages->Pages();
    throw Error("Formularz nie ma stron wizyty.");
}
