// Must not compile: é has no Big5 code.
#include "core/big5_literal.h"
constexpr auto kBad = "café"_b5;
