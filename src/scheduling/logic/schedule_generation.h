// Expands work templates into the schedule of a period.
#pragma once

#include <QDate>
#include <QStringList>

#include <functional>
#include <vector>

struct GenerationOrder {
    /// Where two templates collide, the earlier one wins.
    std::vector<int> templateIds;
    /// What the new windows serve, whatever the templates say.
    QString visitType;
    QDate first;
    QDate last;
};

/// Writes every window that collides with nothing, all or none, and returns a message for each collision.
/// `beforeTemplate` hears how many templates are done and may raise to give up.
QStringList GenerateSchedule(const GenerationOrder& order, const std::function<void(int done)>& beforeTemplate = {});
