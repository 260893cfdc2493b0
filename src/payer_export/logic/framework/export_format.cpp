/*
 * Builds a later version's description on a copy of its predecessor, which stays unchanged, and
 * finds a mark by name for callers that need its table and columns.
 */
#include "payer_export/logic/framework/export_format.h"

#include "platform/values/clock.h"
#include "platform/values/error.h"

FilterSpec MonthFilter()
{
    return {"MIESIAC", "Miesiąc", FilterControl::Month, [] { return Variant(Today().month()); }};
}

ExportFormat ExportFormat::Replacing(std::vector<BatchRead> replaced, std::vector<ElementSpec> changed) const
{
    ExportFormat format = *this;
    for (BatchRead& read : replaced) {
        // Names are compared as text, since comparing the two pointers would miss equal names held
        // at different addresses.
        const auto same = std::find_if(format.reads.begin(), format.reads.end(),
                                       [&](const BatchRead& old) { return std::string_view(old.name) == read.name; });
        // A replaced read keeps its place and a new one goes last; of two given with the same
        // name, the later wins.
        if (same != format.reads.end())
            *same = read;
        else
            format.reads.push_back(read);
    }
    format.elements = elements.With(std::move(changed));
    return format;
}

// The reference points into this format's own marks, so it must not outlive the format; an unknown
// name raises.
const MarkSpec& ExportFormat::Mark(const char* name) const
{
    for (const MarkSpec& mark : marks)
        if (std::string_view(mark.name) == name)
            return mark;
    throw Error(QString("Komunikat %1 nie zna oznaczenia %2.").arg(type, name));
}
