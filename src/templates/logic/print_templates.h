// Printing a record with a template of the clinic's own design. Tavrel has no template designer, so there are none,
// and both calls tell the user so.
#pragma once

#include "platform/values/variant.h"

namespace TPF_WykPis {

/// Whether something was printed.
bool PrintTemplateForView(const QString& view, const Variant::List& keys);
bool PrintTemplateByParamCode(const QString& parameterCode, const Variant::List& keys);

} // namespace TPF_WykPis
