/*
 * Marks a patient's diseases in indication texts and works out the nesting of ATC codes from their
 * order and length. AtcDepths builds on AtcParents, which in turn compares codes by AtcLevel.
 */
#include "prescriptions/logic/drugs/pharmindex_texts.h"

#include "platform/dataset/dataset.h"

namespace pharmindex {

QString HighlightIndications(const QString& indications, const QStringList& patientCodes)
{
    QStringList groups;
    for (const QString& group : indications.split(u'/')) {
        QStringList codes;
        for (const QString& raw : group.split(u',')) {
            QString code = raw.trimmed();
            const QString bare = code;
            // Compares with the bare code, since code may already carry bold marks from an earlier
            // match. A patient's E11.9 makes E11 bold. Without the empty check, an empty piece
            // would match every patient code.
            for (const QString& patients : patientCodes)
                if (!bare.isEmpty() && patients.length() >= bare.length() && patients.startsWith(bare))
                    code = "<B>" + code + "</B>";
            codes << code;
        }
        groups << codes.join(", ");
    }
    return groups.join(" / ");
}

int AtcLevel(const QString& code)
{
    switch (code.length()) {
    case 1: return 0;
    case 2:
    case 3: return 1;
    case 4: return 2;
    case 5:
    case 6: return 3;
    default: return 4;
    }
}

std::vector<int> AtcParents(const QStringList& codes)
{
    std::vector<int> parents;
    int last = -1;
    for (const QString& code : codes) {
        const int level = AtcLevel(code);
        int parent = last;
        // Climbs from the previous code until a shallower one is found. For A, A01, A01A, A02 the
        // last one passes A01A and A01 and stops at A, giving -1, 0, 1, 0.
        while (parent >= 0 && AtcLevel(codes[parent]) >= level)
            parent = parents[parent];
        parents.push_back(parent);
        last = static_cast<int>(parents.size()) - 1;
    }
    return parents;
}

QHash<QString, int> AtcDepths(const QStringList& codes)
{
    const std::vector<int> parents = AtcParents(codes);
    std::vector<int> depths(parents.size(), 0);
    QHash<QString, int> byCode;
    for (size_t i = 0; i < parents.size(); ++i) {
        // A parent always precedes its child, so its depth is already known. Depth counts actual
        // ancestors: A01AA directly under A gets 1, though its level is 3.
        depths[i] = parents[i] < 0 ? 0 : depths[parents[i]] + 1;
        byCode.insert(codes[static_cast<int>(i)], depths[i]);
    }
    return byCode;
}

QHash<QString, int> AtcDepths(const Dataset& atc)
{
    QStringList codes;
    for (int row = 0; row < atc.RowCount(); ++row)
        codes << atc.RowAt(row)["atc_code"].AsString();
    return AtcDepths(codes);
}

} // namespace pharmindex
