// A statement's text together with the values of its parameters.
#pragma once

#include "platform/values/variant.h"

#include <initializer_list>
#include <vector>

namespace db {

/// The value of ":name". An empty text travels as NULL, a Boolean as 1 or 0, a list as an array (`id = ANY(:0)`).
struct Param {
    QString name;
    Variant value;
    /// Shown as '***' wherever statements are traced.
    bool secret = false;
};

/// Marks a password among the numbered values: `db::Execute(sql, login, db::Secret{password})`.
struct Secret {
    Variant value;
};

/// Names are matched without regard to case.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<Param> params) : params_(params) {}

    /// Plain values become ":0", ":1", ...; a Param or Params among them keeps its names.
    template <class... Values>
    static Params Of(const Values&... values)
    {
        Params params;
        (params.Add(values), ...);
        return params;
    }

    void Set(const QString& name, const Variant& value);
    const Param* Find(QStringView name) const;
    /// How many values were given by position. Each of these must occur in the text; a spare named one is ignored.
    int NumberedCount() const { return numbered_; }

    void Add(const Variant& value);
    void Add(const Secret& secret);
    void Add(const Param& param);
    void Add(const Params& params);

    auto begin() const { return params_.begin(); }
    auto end() const { return params_.end(); }

private:
    std::vector<Param> params_;
    int numbered_ = 0;
};

/// A parameter of the text that is given no value is NULL.
struct Statement {
    QString text;
    Params params;
    /// Kept prepared on its connection and planned once there, for a statement that a bulk job sends for each batch.
    bool repeated = false;

    Statement() = default;
    template <class... Values>
    explicit Statement(QString sql, const Values&... values) : text(std::move(sql)), params(Params::Of(values...))
    {
    }

    /// Adds a fragment built at run time, which numbers its own values from ":0":
    /// `query.Append(R"frag( AND id_pac = :0)frag", patient)`.
    template <class... Values>
    Statement& Append(const QString& fragment, const Values&... values)
    {
        return Append(Statement(fragment, values...));
    }
    Statement& Append(const Statement& fragment);
};

} // namespace db
