// Hash tables kept per thread: the live objects, the ownership set and the
// constants.
#include "runtime/bind.h"

namespace runtime {

namespace {

void release_table(ClientData data) {
    auto& t = *static_cast<BindThreadTable*>(data);
    if (t.release) {
        Tcl_HashSearch search;
        for (Tcl_HashEntry* entry = Tcl_FirstHashEntry(&t.table, &search); entry;
             entry = Tcl_NextHashEntry(&search)) {
            t.release(Tcl_GetHashValue(entry));
        }
    }
    Tcl_DeleteHashTable(&t.table);
    t.ready = false;
}

}  // namespace

Tcl_HashTable& Bind_Table(BindThreadTable& t) {
    if (!t.ready) {
        Tcl_InitHashTable(&t.table, t.key_type);
        t.ready = true;
        Tcl_CreateThreadExitHandler(release_table, &t);
    }
    return t.table;
}

}  // namespace runtime
