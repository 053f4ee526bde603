// Must not compile: é has no Big5 code.
#include "core/big5_literal.h"
using namespace valdane;
constexpr auto kBad = "café"_b5;
