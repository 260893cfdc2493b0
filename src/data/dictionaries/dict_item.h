// The words that every user of a dictionary shares: an item, the parameters of a question, the errors.
#pragma once

#include "platform/values/error.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <vector>

/// What the last lookup made of an item.
enum class DictStatus {
    Current,    ///< also an empty code and a freshly chosen item
    NotCurrent, ///< found, but no longer offered
    Added,      ///< made by a control without asking the dictionary
    NotFound,
    Ambiguous,
};

struct TDictItem {
    QString code{};     ///< the key that referencing rows store
    QString editCode{}; ///< what people type
    QString name{};
    QString shortName{};
    QString altName{};
    QString descr{};
    DictStatus status = DictStatus::Current;

    /// A chooser may also ask on which day the item applies, as that of the procedures does.
    QDate date{};

    bool Found() const { return status == DictStatus::Current || status == DictStatus::NotCurrent; }
};

using TDictItemArray = std::vector<TDictItem>;

inline QStringList CodesOf(const TDictItemArray& items)
{
    QStringList codes;
    for (const TDictItem& item : items)
        codes << item.code;
    return codes;
}

/// By code.
using DictNames = QHash<QString, QString>;

/// The values of :par1 to :par3 in a dictionary's queries; an empty text is "not given".
struct DictParams {
    QString par1{};
    QString par2{};
    QString par3{};

    bool IsEmpty() const { return par1.isEmpty() && par2.isEmpty() && par3.isEmpty(); }
    bool operator==(const DictParams&) const = default;
};

enum class DictOrder { Code, Name, EditCode };

class ESluError : public Error {
public:
    ESluError(const QString& message, QString id) : Error(message), dictId(std::move(id)) {}

    QString dictId;
};

/// Lookups never raise it; it is for those who cannot go on without the item.
class ESluDictItemNotFound : public ESluError {
public:
    ESluDictItemNotFound(const QString& message, QString itemCode, QString id)
        : ESluError(message, std::move(id)), code(std::move(itemCode))
    {
    }

    QString code;
};
