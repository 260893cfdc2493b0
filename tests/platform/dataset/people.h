// A small memory table for the tests of this folder.
#pragma once

#include "platform/dataset/data_link.h"
#include "platform/dataset/row_walk.h"
#include "support/expectations.h"
#include "support/printers.h"

/// The field's texts in the order shown, joined by commas.
inline QString Listed(Dataset& dataset, const QString& field = "nazwisko")
{
    QStringList texts;
    for (const DataRow row : dataset)
        texts << row.DisplayText(field);
    return texts.join(',');
}

class PeopleTest : public testing::Test {
protected:
    PeopleTest()
    {
        people.AddField("id", FieldType::Integer);
        people.AddField("nazwisko", FieldType::String, 10);
        people.AddField("saldo", FieldType::Decimal).SetDigits(8, 2);
        people.Open();
        int id = 0;
        for (const char* name : {"Nowak", "Łuczak", "Lis", "Żak"}) {
            ++id;
            people.AppendRow({{"id", id}, {"nazwisko", name}, {"saldo", id * 10}});
        }
        people.MergeChangeLog();
        people.First();
    }

    /// A handler that notes its name in `heard`.
    std::function<void()> Note(const QString& name)
    {
        return [this, name] { heard << name; };
    }
    QString Heard() { return std::exchange(heard, {}).join(' '); }

    QStringList heard;
    Dataset people{"osoby"};
};
