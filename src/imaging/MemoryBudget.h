#pragma once
// The program's one memory budget: what any single decode or write may take,
// and what the album's thumbnail helpers may hold together. Every limit that
// bounds memory is derived from this number.

// Free of Qt (a long long is a qint64): the launcher reads files within it too.

namespace gw {

inline constexpr long long kMemoryBudgetBytes = 1024LL * 1024 * 1024;

}  // namespace gw
