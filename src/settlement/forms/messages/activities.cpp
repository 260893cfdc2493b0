/*
 * Declares the message screen, with the list above and the full text below, and the activity that
 * marks the selected message as read. When that activity returns, the main list is refreshed, so
 * the new time of reading shows and marking is no longer offered.
 */
#include "settlement/activities.h"

#include "settlement/forms/messages/payer_messages.h"

namespace {

constexpr int kMarkRead = 1524;

/// A failure leaves the message unread and says nothing.
void MarkRead(TBryRunningActivity& activity)
{
    const Variant message = activity.Required("SMS/ID_SMS", "Brak identyfikatora komunikatu.");
    bool number = false;
    const int id = message.AsString().toInt(&number);
    TPF_RozlNFZ::MarkSmsRead(number ? id : 0);
}

} // namespace

Activities PayerMessageActivities()
{
    return {
        {.id = 1529,
         .start = StartEntry{Section::PayerExchange, "Komunikaty", "Komunikaty tekstowe od płatnika"},
         .opens = {Main<TfROZLSms>({}, Op::Refresh, Op::Refresh), Lower<TfROZLKomunikatSms_aux>({}, Op::Refresh, Op::Refresh)},
         .callables = {{kMarkRead, "Oznacz jako przeczytane"}},
         .returns = {{{kMarkRead}, RefreshMain()}}},
        {.id = kMarkRead, .opens = {MarkRead}},
    };
}
