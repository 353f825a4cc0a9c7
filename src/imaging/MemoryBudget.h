#pragma once
// The program's one memory budget: what any single decode or write may take,
// and what the album's thumbnail helpers may hold together. Every limit that
// bounds memory is derived from this number.

#include <QtGlobal>

namespace gw {

inline constexpr qint64 kMemoryBudgetBytes = 1024LL * 1024 * 1024;

}  // namespace gw
