#pragma once
// "ball" in a comment is no lookup
inline int balls(carom::World& w) { return w.count("ball"); }
