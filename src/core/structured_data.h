// The tree of named values in which activities take their input and give their output, and forms their selection.
#pragma once

#include "platform/values/variant.h"

/// A node is a simple value, a record (children by name) or a list (children by position). A copy is deep.
/// A path is steps joined by "/": a name, whatever the case of its ASCII letters, or "[n]" counted from 1.
class TStructuredData {
public:
    using Children = std::vector<TStructuredData>;

    TStructuredData() = default;
    TStructuredData(QString name, Variant value);
    static TStructuredData CreateRecord(QString name, Children children = {}, QString typeName = {});
    static TStructuredData CreateList(QString name, Children children = {});

    const QString& Name() const { return name_; }
    void SetName(QString name) { name_ = std::move(name); }
    /// Compares as the steps of a path do.
    bool IsNamed(const QString& name) const;
    const QString& TypeName() const { return typeName_; }

    bool IsSimple() const { return kind_ == Kind::Simple; }
    bool IsRecord() const { return kind_ == Kind::Record; }
    bool IsList() const { return kind_ == Kind::List; }
    /// Nobody has put anything into it.
    bool IsEmpty() const { return IsSimple() && value_.IsUnassigned(); }

    /// Raises for a record or a list.
    const Variant& GetValue() const;
    // Each of these drops the children that the node had.
    void SetValue(Variant value);
    void SetRecord(Children children = {});
    void SetList(Children children = {});
    void Clear() { *this = {}; }

    int Count() const { return static_cast<int>(items_.size()); }
    const Children& Items() const { return items_; }
    /// Counted from 0.
    const TStructuredData& GetItem(int index) const;
    /// Counted from 1.
    const TStructuredData& ListItem(int position) const;
    /// At the end unless an index is given. The reference holds until this node gets another child.
    TStructuredData& AddChild(TStructuredData child, int index = -1);

    // Find... gives null where ...By... raises.
    const TStructuredData* FindField(const QString& name) const;
    const TStructuredData& FieldByName(const QString& name) const;
    const TStructuredData* FindPath(const QString& path) const;
    TStructuredData* FindPath(const QString& path);
    const TStructuredData& ByPath(const QString& path) const;

    /// Unassigned when the path leads nowhere.
    Variant ValueAt(const QString& path) const;
    /// Sets the value at a path of names, making records on the way: `selection.Put("pacjent/id_pac", id)`.
    TStructuredData& Put(const QString& path, Variant value);

    /// For people to read; lines end in CR.
    QString ToText() const { return DumpText({}); }

private:
    enum class Kind { Simple, Record, List };

    void Become(Kind kind, Children children);
    const TStructuredData* Resolve(const QString& path, QString& failure) const;
    QString DumpText(const QString& prefix) const;

    QString name_;
    QString typeName_;
    Kind kind_ = Kind::Simple;
    Variant value_;
    Children items_;
};
