// The name of an item that must exist.
#pragma once

#include "data/dictionaries/dict_item.h"

/// Unlike TSlu::GetItemName it raises ESluDictItemNotFound for an unknown code. An empty code gives an empty name.
QString GetDictItemName(const QString& dictId, const QString& code, const DictParams& params = {});
