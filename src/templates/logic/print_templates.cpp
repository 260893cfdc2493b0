/*
 * Answers both print calls with the same notice and with false, whatever view, parameter code or
 * keys the caller hands over.
 */
#include "templates/logic/print_templates.h"

#include "core/message_box.h"

namespace TPF_WykPis {

namespace {

bool SayThereAreNone()
{
    TMessageBox::Info("Dla tych danych nie zdefiniowano żadnego szablonu wydruku.");
    return false;
}

} // namespace

bool PrintTemplateForView(const QString&, const Variant::List&)
{
    return SayThereAreNone();
}

bool PrintTemplateByParamCode(const QString&, const Variant::List&)
{
    return SayThereAreNone();
}

} // namespace TPF_WykPis
