// SPDX-License-Identifier: Proprietary
#include "layouts/Layouts.h"

namespace simce::layouts {

// The set is built once, by a lambda run on the first call, and each later call returns that same
// object. AddOrc and AddLco assign by code, so a later family registering an existing code
// replaces the earlier entry.
const engine::LayoutSet& All() {
    static const engine::LayoutSet set = [] {
        engine::LayoutSet s;
        AddBas(s);
        AddOrc(s);
        AddDcd(s);
        AddBal(s);
        AddDcr(s);
        AddCtr(s);
        AddDcdNotas(s);
        AddDcdExtra(s);
        AddCrd(s);
        AddOut(s);
        AddOse(s);
        AddPat(s);
        AddContratos(s);
        AddLco(s);
        AddRpp(s);
        AddFolha(s);
        return s;
    }();
    return set;
}

}  // namespace simce::layouts
