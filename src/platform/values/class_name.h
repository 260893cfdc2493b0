// The name of a class at run time.
#pragma once

#include <QString>

#include <typeinfo>

/// Without its namespaces: `ClassNameOf(typeid(*this))`.
QString ClassNameOf(const std::type_info& type);
