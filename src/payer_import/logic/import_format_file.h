// For a format's own file, where its class is complete: the making of its importer, which the file then makes for
// its class alone, so that the dispatcher's table can name it (see import_formats.h).
#pragma once

#include "payer_import/logic/import_formats.h"

#include <memory>

template <class Format>
std::unique_ptr<TRN_Importy> MakeImporter()
{
    return std::make_unique<Format>();
}
