#include "forms/base/filter_controls.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

void DeclareField(TBrySQLQryBuilder& record, const ui::Traits& traits)
{
    using enum ui::ValueKind;
    static const QMap<ui::ValueKind, FieldType> types{
        {Integer, FieldType::Integer}, {Decimal, FieldType::Decimal}, {Boolean, FieldType::Boolean},
        {Date, FieldType::Date},       {Time, FieldType::Time},       {DateTime, FieldType::DateTime},
    };
    record.AddField(traits.field, types.value(traits.kind, FieldType::String));
}

void FilterConditions::Add(TBrySQLQryBuilder& record, const QWidget& control, const ui::Traits& traits)
{
    if (traits.where.isEmpty())
        return;
    Field& expression = record.AddField(QString("condition%1_EXPR").arg(conditions_.size()));
    conditions_.push_back({&control, &record[traits.field], &expression, traits.where});
}

void FilterConditions::Fill(TBrySQLQryBuilder& record) const
{
    for (const Condition& condition : conditions_) {
        if (&condition.value->Owner() != &record.Record())
            continue;
        const auto* box = qobject_cast<const QAbstractButton*>(condition.control);
        const bool holds = !condition.value->IsBlank() && (!box || box->isChecked());
        *condition.expression = holds ? Variant(condition.sql) : Variant::Null();
    }
}

FilterPanel::FilterPanel(QWidget* content, Action& apply) : apply_(apply)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(content);
}

void FilterPanel::keyPressEvent(QKeyEvent* event)
{
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    event->setAccepted(isEnter && !qobject_cast<QPushButton*>(focusWidget()));
    if (event->isAccepted())
        Guarded([this] { apply_.Execute(); });
}
