// What ties controls to a filter record, for the browses and the dictionaries' choosers alike.
#pragma once

#include "data/datasets/query_builder.h"
#include "platform/ui/element.h"

#include <QWidget>

/// Gives the record the field that a control is about to be bound to.
void DeclareField(TBrySQLQryBuilder& record, const ui::Traits& traits);

/// The SQL that controls have given with Where.
class FilterConditions {
public:
    /// Does nothing for a control that has given none.
    void Add(TBrySQLQryBuilder& record, const QWidget& control, const ui::Traits& traits);
    /// Writes into the record, which is being edited, the conditions of the controls that are filled in or ticked.
    void Fill(TBrySQLQryBuilder& record) const;

private:
    struct Condition {
        const QWidget* control;
        Field* value;
        Field* expression;
        QString sql;
    };

    std::vector<Condition> conditions_;
};

/// Enter anywhere in it applies the filter.
class FilterPanel : public QWidget {
public:
    FilterPanel(QWidget* content, Action& apply);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Action& apply_;
};
