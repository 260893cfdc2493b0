#include "core/structured_data.h"

#include "core/text/tokens.h"
#include "platform/values/error.h"
#include "platform/values/format.h"

namespace {

QChar FoldAscii(QChar letter)
{
    return letter.unicode() < 128 ? letter.toLower() : letter;
}

QStringList Steps(const QString& path)
{
    QStringList steps = SplitToList(path, "/");
    for (QString& step : steps)
        step = step.trimmed();
    if (!steps.isEmpty() && steps.first().isEmpty())
        steps.removeFirst();
    return steps;
}

/// The n of "[n]"; nothing when the step is a name.
std::optional<int> Position(const QString& step)
{
    const qsizetype end = step.indexOf(']');
    if (!step.startsWith('[') || end < 0)
        return std::nullopt;
    const QString digits = step.mid(1, end - 1);
    bool isNumber = false;
    const int position = digits.toInt(&isNumber);
    if (!isNumber || digits != digits.trimmed() || position == -1)
        return std::nullopt;
    return position;
}

} // namespace

TStructuredData::TStructuredData(QString name, Variant value) : name_(std::move(name)), value_(std::move(value)) {}

TStructuredData TStructuredData::CreateRecord(QString name, Children children, QString typeName)
{
    TStructuredData record(std::move(name), {});
    record.typeName_ = std::move(typeName);
    record.SetRecord(std::move(children));
    return record;
}

TStructuredData TStructuredData::CreateList(QString name, Children children)
{
    TStructuredData list(std::move(name), {});
    list.SetList(std::move(children));
    return list;
}

bool TStructuredData::IsNamed(const QString& name) const
{
    return std::equal(name_.begin(), name_.end(), name.begin(), name.end(),
                      [](QChar left, QChar right) { return FoldAscii(left) == FoldAscii(right); });
}

const Variant& TStructuredData::GetValue() const
{
    if (!IsSimple())
        throw Error(Format("Obiekt '%s' nie jest wartością prostą", name_));
    return value_;
}

void TStructuredData::SetValue(Variant value)
{
    Become(Kind::Simple, {});
    value_ = std::move(value);
}

void TStructuredData::SetRecord(Children children)
{
    Become(Kind::Record, std::move(children));
}

void TStructuredData::SetList(Children children)
{
    Become(Kind::List, std::move(children));
}

void TStructuredData::Become(Kind kind, Children children)
{
    kind_ = kind;
    value_ = {};
    items_ = std::move(children);
}

const TStructuredData& TStructuredData::GetItem(int index) const
{
    if (IsSimple())
        throw Error(Format("Dana '%s'nie jest typu złożonego", name_));
    if (index < 0 || index >= Count())
        throw Error(Format("Indeks listy poza zakresem (%d)", index));
    return items_[index];
}

const TStructuredData& TStructuredData::ListItem(int position) const
{
    if (!IsList())
        throw Error(Format("Dana '%s' nie jest listą", name_));
    return GetItem(position - 1);
}

TStructuredData& TStructuredData::AddChild(TStructuredData child, int index)
{
    if (IsSimple())
        throw Error("Podrzędne dane mogą wystąpić tylko w liście lub rekordzie");
    return *items_.insert(index < 0 ? items_.end() : items_.begin() + std::min(index, Count()), std::move(child));
}

const TStructuredData* TStructuredData::FindField(const QString& name) const
{
    for (const TStructuredData& child : items_)
        if (child.IsNamed(name))
            return &child;
    return nullptr;
}

const TStructuredData& TStructuredData::FieldByName(const QString& name) const
{
    if (IsSimple())
        throw Error(Format("Dana '%s' nie jest kolekcją", name_));
    if (const TStructuredData* field = FindField(name))
        return *field;
    throw Error(Format("Dana '%s' nie posiada pola '%s'", name_, name));
}

const TStructuredData* TStructuredData::Resolve(const QString& path, QString& failure) const
{
    const TStructuredData* node = this;
    QStringList walked;
    const auto fail = [&](const QString& reason) {
        failure = "\"/" + walked.join('/') + "\" " + reason;
        return nullptr;
    };
    for (const QString& step : Steps(path)) {
        if (node->IsSimple())
            return fail("nie jest daną złożoną");
        if (const auto position = Position(step)) {
            if (*position < 1 || *position > node->Count())
                return fail(Format("nie zawiera elementu nr %d", *position));
            node = &node->ListItem(*position);
        } else if (node = node->FindField(step); !node) {
            return fail("nie zawiera elementu \"" + step + '"');
        }
        walked << step;
    }
    return node;
}

const TStructuredData* TStructuredData::FindPath(const QString& path) const
{
    QString failure;
    return Resolve(path, failure);
}

TStructuredData* TStructuredData::FindPath(const QString& path)
{
    return const_cast<TStructuredData*>(std::as_const(*this).FindPath(path));
}

const TStructuredData& TStructuredData::ByPath(const QString& path) const
{
    QString failure;
    if (const TStructuredData* node = Resolve(path, failure))
        return *node;
    throw Error(Format("Błąd dostępu do danej TStructuredData (%s)\r\n%s.", path, failure));
}

Variant TStructuredData::ValueAt(const QString& path) const
{
    const TStructuredData* node = FindPath(path);
    return node ? node->GetValue() : Variant();
}

TStructuredData& TStructuredData::Put(const QString& path, Variant value)
{
    TStructuredData* node = this;
    for (const QString& step : Steps(path)) {
        if (node->IsSimple())
            node->SetRecord();
        auto* child = const_cast<TStructuredData*>(node->FindField(step));
        node = child ? child : &node->AddChild({step, {}});
    }
    node->SetValue(std::move(value));
    return *this;
}

QString TStructuredData::DumpText(const QString& prefix) const
{
    QString text = prefix + '{' + name_;
    if (IsSimple())
        return text + " = " + (value_.GetKind() < Variant::Kind::Bytes ? value_.AsString() : "...") + '}';
    text += IsList() ? ", list [ \r" : ", record " + typeName_ + " [\r";
    for (const TStructuredData& child : items_)
        text += child.DumpText(prefix + ' ') + '\r';
    return text + prefix + "]}";
}
