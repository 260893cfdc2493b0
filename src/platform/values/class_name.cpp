/*
 * Demangles the type's name and keeps what follows the last "::"; the demangler allocates with
 * malloc, hence std::free.
 */
#include "platform/values/class_name.h"

#include <cxxabi.h>
#include <memory>

QString ClassNameOf(const std::type_info& type)
{
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    return QString(name.get()).section("::", -1);
}
