#include "payer_export/logic/framework/export_filters.h"

#include "core/dates.h"
#include "data/db.h"

namespace {

/// Dates are stored year first whatever the display format; Booleans as "1" and "0".
QString StoredText(const Variant& value)
{
    if (value.GetKind() == Variant::Kind::Date || value.GetKind() == Variant::Kind::DateTime)
        return FormatDateIso(value.AsDate());
    return value.AsString();
}

} // namespace

TExpFilter::TExpFilter(TExpFilters& owner, QString code, QString caption, Variant fallback)
    : owner_(owner), code_(std::move(code)), caption_(std::move(caption)), default_(std::move(fallback))
{
}

Variant TExpFilter::GetValue() const
{
    if (value_.HasValue())
        return value_;
    if (default_.HasValue())
        return default_;
    return QString();
}

void TExpFilter::ControlChanged(const Variant& value)
{
    if (owner_.IsLocked() || StoredText(value) == StoredText(value_))
        return;
    value_ = value;
    if (owner_.onChange)
        owner_.onChange(code_, GetValue());
}

TExpFilters::TExpFilters(int exportId) : exportId_(exportId) {}

TExpFilter* TExpFilters::Add(const QString& code, const QString& caption)
{
    return AddWithDefault(code, caption, Variant::Null());
}

TExpFilter* TExpFilters::AddWithDefault(const QString& code, const QString& caption, const Variant& fallback)
{
    if (code.isEmpty())
        return nullptr;
    auto filter = std::make_unique<TExpFilter>(*this, code, caption, fallback);
    if (exportId_ >= 0)
        filter->SetValue(db::Scalar(R"sql(SELECT wartosc FROM ekspmng_params WHERE id_eksportu = :0 AND kod = :1)sql",
                                    exportId_, code));
    return filters_.emplace_back(std::move(filter)).get();
}

TExpFilter* TExpFilters::Find(const QString& code) const
{
    for (const auto& filter : filters_)
        if (filter->GetCode() == code)
            return filter.get();
    return nullptr;
}

Variant TExpFilters::GetValue(const QString& code) const
{
    const TExpFilter* filter = Find(code);
    return filter ? filter->GetValue() : Variant::Null();
}

void TExpFilters::Save(int exportId)
{
    if (exportId >= 0)
        exportId_ = exportId;
    QStringList codes;
    QStringList values;
    for (const auto& filter : filters_) {
        const QString text = StoredText(filter->GetValue());
        if (text.isEmpty())
            continue;
        codes << filter->GetCode();
        values << text;
    }
    db::InTransaction([&] {
        db::Execute(R"sql(DELETE FROM ekspmng_params WHERE id_eksportu = :0)sql", exportId_);
        db::Execute(R"sql(
            INSERT INTO ekspmng_params (id_eksportu, kod, wartosc)
            SELECT :0::integer, kod, wartosc FROM unnest(:1::text[], :2::text[]) AS f(kod, wartosc))sql",
                    exportId_, codes, values);
    });
}

void TExpFilters::CheckListClick(int index, bool checked)
{
    if (locked_)
        return;
    for (const auto& filter : filters_)
        if (filter->checkListIndex == index) {
            filter->SetValue(checked);
            if (onChange)
                onChange(filter->GetCode(), filter->GetValue());
            return;
        }
}
