#include "level/kinds.h"
// "ball" in a comment is no lookup
void f(World& w) { w.count("ball"); }
