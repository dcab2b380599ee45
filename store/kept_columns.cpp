// The whole series a store keeps.
#include "store/kept_columns.h"

// Looks slots up by exact key and claims them. Both stamp the slot from a rising clock, so the
// smallest stamp is the least recently used and 0 means free.
const KeptColumns::Series* KeptColumns::find(const std::vector<unsigned char>& key,
                                             std::uint64_t rewrites, std::size_t bars) {
    for (Series& s : slots_) {
        if (s.used && s.key == key && s.rewrites == rewrites && s.bars >= bars) {
            s.used = ++clock_;
            return &s;
        }
    }
    return nullptr;
}

KeptColumns::Series& KeptColumns::slot(const std::vector<unsigned char>& key, bool& known) {
    Series* chosen = &slots_[0];
    known = false;
    for (Series& s : slots_) {
        if (s.used && s.key == key) {
            chosen = &s;
            known = true;
            break;
        }
        // The strict comparison keeps the earliest slot on ties, and a free slot wins over used
        // ones.
        if (s.used < chosen->used) chosen = &s;
    }
    if (!known) {
        *chosen = Series{};
        chosen->key = key;
    }
    chosen->used = ++clock_;
    return *chosen;
}
