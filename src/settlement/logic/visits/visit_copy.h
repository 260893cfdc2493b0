// The copy of a visit that the completion form carries into the next one, and the visit templates stored from it.
// A copy is six tables; a template keeps each of them as a text. The fields of each table stand in a fixed order,
// which is the stored format of the templates: a field is only ever added at the end of its table.
#pragma once

#include "platform/dataset/dataset.h"

#include <array>
#include <vector>

namespace VisitCompletion {

class VisitCopy {
public:
    VisitCopy();

    /// The panel, the diagnoses and the ordering data; one row.
    Dataset basic{"memDaneSwiadczKopiowanie"};
    Dataset procedures{"memProcKopiowanie"};
    /// The positions with the fields of the form's positions.
    Dataset positions{"memDaneRozlKopiowanie"};
    /// One row: "type$code$count," for each additional POZ service done.
    Dataset pozServices{"memDodSwiadczPoz"};
    Dataset tests{"memBadaniaPozKopiowanie"};
    /// One row, without the entry's number.
    Dataset ambulance{"memRatowKopiowanie"};

    using Texts = std::array<QString, 6>;
    /// In the order of the template's columns.
    Texts ToTexts();
    /// Each table is emptied; a blank text loads nothing.
    void FromTexts(const Texts& texts);
    /// Opens every table, empty.
    void Clear();
    bool IsEmpty() const { return empty_; }
    void SetFilled() { empty_ = false; }

private:
    bool empty_ = true;
};

/// The fields of the position table, in the stored order.
const std::vector<const char*>& CopiedPositionFields();

/// What a pasted position never takes over from the one it copies: it is a new, unsent, unsettled service.
const std::vector<const char*>& PositionFieldsNotPasted();

/// The additional POZ services of the copy: type, code and count of each.
struct PozServiceCount {
    QString type;
    QString code;
    QString count;
};
QString PozServicesText(const std::vector<PozServiceCount>& services);
std::vector<PozServiceCount> ParsePozServices(const QString& text);

struct VisitTemplate {
    int id = 0;
    QString name;
    QString styledName;
    VisitCopy::Texts texts;
    bool skipEmpty = false;
};

/// The public templates and the user's private ones, by name.
std::vector<VisitTemplate> LoadVisitTemplates(int user);
/// False when there was no such template.
bool DeleteVisitTemplate(int id);

/// The template's name as the picker shows it: bold inside italic inside underline, in a FONT tag with both colours
/// when either is not the default (an empty name for a default colour).
struct TemplateStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString textColour = {};
    QString backColour = {};
};
QString StyledTemplateName(const QString& name, const TemplateStyle& style);
TemplateStyle ReadTemplateStyle(const QString& styledName);

/// The user's default template; 0 when none.
int GetDefaultVisitSchemeId();
void SetDefaultVisitSchemeId(int id);

} // namespace VisitCompletion
