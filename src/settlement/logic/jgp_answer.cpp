/*
 * Turns the grouper's text answer into one accepted product or a message for the user. Services
 * are split by "^", the first one into elements by "$", and the checks run in a fixed order whose
 * first failure decides the message.
 */
#include "settlement/logic/jgp_answer.h"

#include "platform/dataset/dataset.h"
#include "platform/values/format.h"

JgpProduct ParseJgpAnswer(QString answer, const std::function<bool(const QString& unit)>& alreadyAdded)
{
    if (answer.startsWith('^'))
        answer.remove(0, 1);
    QStringList services = answer.split('^');
    services.removeIf([](const QString& service) { return service.trimmed().isEmpty(); });
    // Nothing chosen is no error: both elements and message stay empty.
    if (services.isEmpty())
        return {};
    // An empty remainder after the last separator is no element: an item whose status is empty has five.
    QStringList elements = services.front().split('$');
    if (elements.last().isEmpty())
        elements.removeLast();
    // The count is checked before elements are read by index below.
    if (elements.size() != 6)
        return {.message = "Niepoprawna ilość elementów zwróconych przez słownik JGP."};
    const QString unit = elements[1];
    if (elements[5] == u"1")
        return {.message = Format("Świadczenie \"%s\" nie występuje w zakresie umowy.", unit)};
    if (alreadyAdded(unit))
        return {.message = Format("Świadczenie \"%s\" zostało już dodane.", unit)};
    // Checked last, so a refusal of the first service is reported ahead of there being too many.
    if (services.size() > 1)
        return {.message = "Zbyt duża liczba wybranych świadczeń JGP.\n\rProszę wybrać tylko jedno świadczenie."};
    return {.elements = elements};
}

JgpProduct ParseJgpAnswer(const QString& answer, Dataset& positions)
{
    return ParseJgpAnswer(answer, [&positions](const QString& unit) {
        // A position marked as deleted does not count, so its unit can be added again.
        return positions
            .Find([&](const DataRow& row) {
                return row["kod_jedn"].AsString() == unit && row["czy_usuniete"].AsString() == u"0";
            })
            .has_value();
    });
}
